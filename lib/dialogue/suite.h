// The whole library's state in one call, for tests: every layer back to its start values.
#pragma once

void suite_reset();
