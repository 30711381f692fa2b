// The one instance of textkit's state.
#include "textkit/state.h"

textkit_state tk;
