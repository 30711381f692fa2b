// One include, compiled with the flags of a library file (and, when the probe defines a layer's
// macro, as a file of that layer): it builds only when the header named by PROBE_HEADER may be
// used there.
#include PROBE_HEADER
