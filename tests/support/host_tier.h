#pragma once
// Which forms of the host files the build uses: Linux's own calls (the
// default on Linux), or the POSIX forms any other POSIX host builds
// (DVBULLET_LINUX_CALLS off). A test of what only Linux's calls give skips
// in the second, saying so.

#ifndef DV_LINUX_CALLS
#error "the tests' build says which host forms it uses (DV_LINUX_CALLS)"
#endif
inline constexpr bool kLinuxCalls = DV_LINUX_CALLS != 0;
