# The part of the MinGW-w64 toolchain files that both Windows builds share: the cross compilers
# named by BOXHOUND_MINGW (set by the file that includes this one), the static runtime, and Wine
# (through cmake/wine-run.sh) to run what is built, so CTest can run the Windows tests on Linux.
find_program(CMAKE_C_COMPILER ${BOXHOUND_MINGW}-gcc-posix ${BOXHOUND_MINGW}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER ${BOXHOUND_MINGW}-g++-posix ${BOXHOUND_MINGW}-g++ REQUIRED)
find_program(CMAKE_RC_COMPILER ${BOXHOUND_MINGW}-windres REQUIRED)

set(CMAKE_FIND_ROOT_PATH /usr/${BOXHOUND_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# One file, no DLL beside it: the C and C++ runtimes and winpthread are linked in.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run.sh)
