// controls.h: the main window's child controls: what each one is, where a window size puts it,
// and which option a checkbox toggles.
#pragma once

#include <windows.h>

#include <cstdint>

// Creates the child controls of `window`, in their tab order, placed for a window of `width` by
// `height` pixels, with `editFont` in the edit boxes, the percentage list filled and the
// checkboxes marked from searchOptions.
void create_controls(HWND window, HINSTANCE instance, HFONT editFont, int width, int height);
// Moves and sizes the controls that follow the window's size to their places for a window of
// `width` by `height` pixels.
void place_controls(HWND window, int width, int height);
// The option of SearchOptions that the checkbox `id` toggles, or null for other ids.
int32_t* checkbox_option(int id);
