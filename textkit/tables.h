// Texts shared by textkit's windows.
#pragma once

// The Enter symbol of the key lines: a left arrow head on a line ending in a corner.
#define ENTER_SYMBOL "\x11\xC4\xC4\xD9"

// The key line of the file forms.
inline constexpr char file_keys[] = "ESC-Cancel             F1-Help             " ENTER_SYMBOL " Select";
