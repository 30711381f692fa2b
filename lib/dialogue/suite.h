// The whole library's state in one call, for tests: every layer back to its start values.
#pragma once
#include "lib/dialogue/dialogue_layer.h"

void suite_reset();
