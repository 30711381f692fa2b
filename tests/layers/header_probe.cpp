// One include, compiled with the flags of a library file: it builds only when the header named
// by PROBE_HEADER may be used outside the stand-in PC.
#include PROBE_HEADER
