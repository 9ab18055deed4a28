# Cross-builds Boxhound for 64-bit Windows with Debian's MinGW-w64: the same sources and tests as
# the 32-bit build, run under 64-bit Wine at the machine's own speed where the kernel runs no
# 32-bit programs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(BOXHOUND_MINGW x86_64-w64-mingw32)

include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
