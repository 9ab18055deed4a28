# Cross-builds Boxhound for 32-bit Windows with Debian's MinGW-w64 and runs what it builds under
# Wine (through cmake/wine-run.sh), so CTest can run the Windows tests on Linux.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(BOXHOUND_MINGW i686-w64-mingw32)
find_program(CMAKE_C_COMPILER ${BOXHOUND_MINGW}-gcc-posix ${BOXHOUND_MINGW}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER ${BOXHOUND_MINGW}-g++-posix ${BOXHOUND_MINGW}-g++ REQUIRED)
find_program(CMAKE_RC_COMPILER ${BOXHOUND_MINGW}-windres REQUIRED)

set(CMAKE_FIND_ROOT_PATH /usr/${BOXHOUND_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# SSE2 arithmetic, as on 64-bit builds: x87 excess precision would move the matching thresholds.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")

# One file, no DLL beside it: the C and C++ runtimes and winpthread are linked in.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh)
