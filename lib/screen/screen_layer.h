// Every header of lib/screen includes this first. The library is built in layers that use only
// those below them (lib/format <- lib/io <- lib/screen <- lib/dialogue <- the programs), and
// each layer's target defines its TESSALY_LAYER_ macro: a file of lib/format or lib/io that
// includes a header of lib/screen stops here.
#pragma once

#if defined(TESSALY_LAYER_FORMAT) || defined(TESSALY_LAYER_IO)
#error \
    "a header of lib/screen included from a layer below it (lib/format, lib/io): the layers include downward only"
#endif
