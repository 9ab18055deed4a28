// frontend.h: the window as the search's front end: the core passes it to the platform
// routines, which send output, titles and message boxes to its window.
#pragma once

#include <windows.h>

#include <string>

struct Frontend {
    HWND window = nullptr;
    // The folder of the last Begin Search or Browse..., kept in the settings file.
    std::string searchPath;
};
// The main window's front end; its window is set when the window is created.
extern Frontend mainFrontend;
