// The duplicate finder's one state and its reset.
#include "twinsift/state.h"

#include "twinsift/twinsift.h"

twinsift_state ts;

void twinsift_reset() { ts = {}; }
