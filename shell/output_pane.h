// output_pane.h: the output pane, which takes text in batches, and helpers for the window's
// edit boxes.
//
// Appending at the end of a large edit box is slow, and slower per call than per character, so
// the worker's text does not go to the pane one report at a time: it collects in a pending
// buffer that the worker fills without waiting for the window thread, and the window thread
// moves it into the pane in large pieces, on a short timer and when the buffer passes a size.
// Whatever shows the user something in its place (text written by the window thread, a message
// box, the end of a run, saving or clearing the pane) moves the pending text in first.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

// The message that moves the next piece of pending text into the pane of the window it is sent
// or posted to; it returns 1 when text is still pending after that piece.
constexpr UINT WM_FLUSH_OUTPUT = WM_APP + 1;
// The timer of the main window that moves pending text into the pane during a run.
constexpr UINT_PTR outputTimerId = 1;
// How often the timer fires; the pending size at which the worker asks for a piece between two
// ticks; and the largest piece moved at once, which bounds how long the window thread is busy
// with one. Chosen by measurement (tests/window/pane_append_benchmark.cpp).
constexpr UINT outputTimerMs = 100;
constexpr std::size_t outputFlushSize = 256 * 1024;
constexpr std::size_t outputPieceSize = 256 * 1024;

// Adds `text` to the pane of the main window `window`, after all text appended before it, and
// returns at once. From the window thread it gives the pane the focus and puts `text` in the
// pane, or, when text is pending, behind it; from any other thread it adds `text` to the
// pending text without waiting for the window thread.
void append_to_pane(HWND window, const char* text);
// Moves the next piece of pending text into the pane of `window`, with the pane's redraw held
// off meanwhile; true when text is still pending. Window thread only.
bool flush_output(HWND window);
// Returns once the pane of `window` holds all text appended before the call: the window thread
// moves it all; any other thread asks the window thread for it piece by piece and waits.
void flush_output_now(HWND window);
// Starts the flush timer of a run; the timer stops itself once no run is going and nothing is
// pending. Window thread only.
void start_output_timer(HWND window);
// The tick of the flush timer. Window thread only.
void on_output_timer(HWND window);

// Selects the whole text of an edit control and deletes it.
void clear_control(HWND control);
// The whole text of a window or control.
std::string window_text(HWND window);
