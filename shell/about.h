// about.h: the About box, with the program's picture and its OK button.
#pragma once

#include <windows.h>

// Shows the About box over `owner` and returns when it is closed.
void show_about_box(HWND owner);
