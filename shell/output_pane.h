// output_pane.h: the output pane, which takes the worker's text in batches, the title the worker
// shows, and helpers for the window's edit boxes.
//
// Every append to an edit box costs time that grows with the text already there, and an append
// from the worker used to wait for the window thread three times, so the worker's text does not
// go to the pane one report at a time: it collects in a pending buffer that the worker fills
// without waiting for the window thread, and the window thread moves it into the pane in large
// pieces, with the pane's redraw held off, on a short timer and when the buffer passes a size.
// Whatever shows the user something in its place (text written by the window thread, a message
// box, the end of a run, saving or clearing the pane) moves the pending text in first.
//
// The pane takes text more slowly than a search can write it (each new line of an edit box is
// measured in its font), so the buffer has a limit: above it the worker pauses until the pane
// has caught up, and a stopped run's last text is never more than that behind.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

// Posted by the worker when the pending text has passed outputFlushSize: the window it is posted
// to moves the next piece into its pane.
constexpr UINT WM_FLUSH_OUTPUT = WM_APP + 1;
// Sent by the worker before it shows a message box: the window moves all pending text into its
// pane.
constexpr UINT WM_FLUSH_ALL_OUTPUT = WM_APP + 2;
// Posted by the worker when it has a new title for the window.
constexpr UINT WM_SHOW_TITLE = WM_APP + 3;
// The timer of the main window that moves pending text into the pane during a run.
constexpr UINT_PTR outputTimerId = 1;
// How often the timer fires; the pending size at which the worker asks for a piece between two
// ticks; the largest piece moved at once, which bounds how long the window thread is busy with
// one (and so how soon it sees Stop Search); and the pending size above which the worker pauses
// until the window has caught up, unless a stop was asked for, which bounds how long a stopped
// run's text takes to reach the pane. Chosen by measurement
// (tests/window/pane_append_benchmark.cpp, tests/window/run_window_benchmark.sh).
constexpr UINT outputTimerMs = 100;
constexpr std::size_t outputFlushSize = 64 * 1024;
constexpr std::size_t outputPieceSize = 256 * 1024;
constexpr std::size_t outputPendingLimit = 512 * 1024;

// Adds `text` to the pane of the main window `window`, after all text appended before it. From
// the window thread it moves the pending text in, gives the pane the focus and puts `text` at its
// end; from any other thread it adds `text` to the pending text and returns without waiting for
// the window thread, except that it pauses while more than outputPendingLimit bytes are pending
// and no stop has been asked for.
void append_to_pane(HWND window, const char* text);
// Moves the next piece of pending text into the pane of `window`; true when text is still
// pending after it. Window thread only.
bool move_output_piece(HWND window);
// Returns once the pane of `window` holds all text appended before the call. The window thread
// moves it in one piece; any other thread asks the window thread to and waits for it.
void flush_output_now(HWND window);
// Shows `title` on `window`. From another thread it returns at once and the window thread shows
// the newest title it was given; the idle title, which ends a run, shows once the pane holds all
// of the run's text.
void show_title(HWND window, const char* title);
// Shows the newest title the worker gave. Window thread only.
void on_show_title(HWND window);
// Starts the flush timer of a run; the timer stops itself once no run is going and nothing is
// pending. Window thread only.
void start_output_timer(HWND window);
// The tick of the flush timer. Window thread only.
void on_output_timer(HWND window);

// Selects the whole text of an edit control and deletes it.
void clear_control(HWND control);
// The whole text of a window or control.
std::string window_text(HWND window);
