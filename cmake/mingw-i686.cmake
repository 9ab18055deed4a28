# Cross-builds Boxhound for 32-bit Windows, the program we ship, with Debian's MinGW-w64.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(BOXHOUND_MINGW i686-w64-mingw32)

# SSE2 arithmetic, as on 64-bit builds: x87 excess precision would move the matching thresholds.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")

include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
