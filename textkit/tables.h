// Texts shared by textkit's windows.
#pragma once

#include "lib/screen/dialog_tables.h"

// The key line of the file forms.
inline constexpr char file_keys[] =
    "ESC-Cancel             F1-Help             " ENTER_SYMBOL " Select";
