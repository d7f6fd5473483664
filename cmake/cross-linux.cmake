# What the cross toolchain files share: Debian's cross compiler for
# DV_CROSS_TRIPLE, static executables with that compiler's own C and C++
# libraries (so the executables run on any Linux of the target), run here
# through qemu-user.
#
# The terminal presenter needs the target's curses. Give it a folder holding
# the target's libncurses-dev unpacked (scripts/cross makes one with
# `apt-get download` and `dpkg-deb -x`, so nothing of the target is
# installed on the build host):
#   -DDVBULLET_CROSS_CURSES=/path/to/folder
# Without it the build goes without the terminal presenter.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${DV_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${DV_CROSS_TRIPLE}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${DV_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
# Static all through: the terminal's curses is linked in too, not loaded.
set(DVBULLET_STATIC ON CACHE BOOL "Link dvbullet statically, C and curses libraries included")
set(CMAKE_CROSSCOMPILING_EMULATOR ${DV_CROSS_EMULATOR})
# try_compile projects read this file again and need the folder too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES DVBULLET_CROSS_CURSES)
if(DVBULLET_CROSS_CURSES)
  list(APPEND CMAKE_FIND_ROOT_PATH ${DVBULLET_CROSS_CURSES})
  # pkg-config finds only the target's .pc files and puts the folder
  # before every path they name.
  set(ENV{PKG_CONFIG_LIBDIR}
      "${DVBULLET_CROSS_CURSES}/usr/lib/${DV_CROSS_TRIPLE}/pkgconfig:${DVBULLET_CROSS_CURSES}/usr/share/pkgconfig")
  set(ENV{PKG_CONFIG_SYSROOT_DIR} ${DVBULLET_CROSS_CURSES})
  # Their headers are in /usr/include, which the .pc files leave unsaid and
  # the cross compiler would take from the build host's own packages.
  set(CMAKE_CXX_FLAGS_INIT "-isystem ${DVBULLET_CROSS_CURSES}/usr/include")
  set(DVBULLET_TERMINAL ON CACHE BOOL "Show the windows on a terminal through curses")
else()
  set(DVBULLET_TERMINAL OFF CACHE BOOL "Show the windows on a terminal through curses")
endif()
