# What the cross toolchain files share: Debian's cross compiler for
# DV_CROSS_TRIPLE, static executables with that compiler's own C and C++
# libraries (so nothing of the target architecture is installed on the build
# host, and the executables run on any Linux of the target), run here
# through qemu-user. There is no curses library of the target, so the build
# goes without the terminal presenter unless told otherwise.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${DV_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${DV_CROSS_TRIPLE}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${DV_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
set(CMAKE_CROSSCOMPILING_EMULATOR ${DV_CROSS_EMULATOR})
set(DVBULLET_TERMINAL OFF CACHE BOOL "Show the windows on a terminal through curses")
