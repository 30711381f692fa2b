// Every header of lib/dialogue includes this first. The library is built in layers that use
// only those below them (lib/format <- lib/io <- lib/screen <- lib/dialogue <- the programs),
// and each layer's target defines its TESSALY_LAYER_ macro: a file of lib/format, lib/io or
// lib/screen that includes a header of lib/dialogue stops here.
#pragma once

#if defined(TESSALY_LAYER_FORMAT) || defined(TESSALY_LAYER_IO) || defined(TESSALY_LAYER_SCREEN)
#error \
    "a header of lib/dialogue included from a layer below it (lib/format, lib/io, lib/screen): the layers include downward only"
#endif
