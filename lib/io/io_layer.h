// Every header of lib/io includes this first. The library is built in layers that use only
// those below them (lib/format <- lib/io <- lib/screen <- lib/dialogue <- the programs), and
// each layer's target defines its TESSALY_LAYER_ macro: a file of lib/format that includes a
// header of lib/io stops here.
#pragma once

#if defined(TESSALY_LAYER_FORMAT)
#error \
    "a header of lib/io included from a layer below it (lib/format): the layers include downward only"
#endif
