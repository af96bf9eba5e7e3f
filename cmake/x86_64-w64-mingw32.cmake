# Cross-building for 64-bit Windows with Debian's g++-mingw-w64-x86-64-posix
# (the posix thread model, which has std::thread); the programs and tests run
# on this machine under wine.
#   cmake --preset windows   (see CMakePresets.json)
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# Libraries and headers of the target only; programs of the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C and C++ runtimes and winpthreads linked in: each .exe imports only
# DLLs that ship with Windows, so the folder runs wherever it is unpacked.
# Address space layout randomisation with 64-bit addresses, and no code run
# from data pages: ld's defaults, stated so that they stay
# (packaging_windows_archive checks them).
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-static -static-libgcc -static-libstdc++ -Wl,--dynamicbase -Wl,--high-entropy-va -Wl,--nxcompat")

set(CMAKE_CROSSCOMPILING_EMULATOR wine)
