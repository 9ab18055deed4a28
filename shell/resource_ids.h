// resource_ids.h: the ids of the window's controls and of the program's resources, and the
// main window's class name, shared by the code, the resource script and the window tests.
#pragma once

// The class of the main window: tools (and the window tests) find the window by it.
#define MAIN_WINDOW_CLASS "myWindowClass"

#define IDI_BOXHOUND 201
#define IDD_ABOUT 213
#define IDB_ABOUT_PICTURE 214

#define IDC_OUTPUT 101
#define IDC_LABEL 200
#define IDC_BEGIN_SEARCH 202
#define IDC_PATTERN 203
#define IDC_BROWSE 204
#define IDC_IGNORE_SPACE 205
#define IDC_PERCENTAGE 206
#define IDC_IGNORE_INVALID 207
#define IDC_STOP_SEARCH 208
#define IDC_FIRST_MATCH 209
#define IDC_THRESHOLD 210
#define IDC_ABOUT 211
#define IDC_SEARCH_PATH 212
#define IDC_CLEAR_OUTPUT 215
#define IDC_SAVE_OUTPUT 216
#define IDC_OPEN_PATTERN 217
#define IDC_CLEAR_PATTERN 218
#define IDC_DEBUG 219
#define IDC_OUTPUT_LABEL 221
#define IDC_PERCENTAGE_LABEL 222
#define IDC_ADD_WALL 223
#define IDC_HTML 224
#define IDC_LURD_MATCH 225
#define IDC_NORMALIZE 226
