# How dvbullet and dvconfig are linked (included by CMakeLists.txt).

# The static build links everything into both programs where the libraries'
# archives are installed (Debian ships them in libc6-dev, libstdc++-dev and
# libncurses-dev). Otherwise the C and curses libraries are the system's
# shared ones; the C++ runtime is linked in unless DVBULLET_BUNDLE_CXX_RUNTIME
# is off, since relocating the shared one costs a nightly job about as much
# as the program's own work.
if(NOT DVBULLET_SANITIZE)
  if(DVBULLET_STATIC)
    include(CheckCXXSourceCompiles)
    set(CMAKE_REQUIRED_LINK_OPTIONS -static)
    check_cxx_source_compiles("#include <string>\nint main(int c, char** v) { return std::string(v[0]).size() == 0; }"
                              DVBULLET_CAN_LINK_STATIC)
    unset(CMAKE_REQUIRED_LINK_OPTIONS)
    if(NOT DVBULLET_CAN_LINK_STATIC)
      message(FATAL_ERROR "DVBULLET_STATIC: the C and C++ libraries' archives are missing (libc6-dev, libstdc++-dev)")
    endif()
    target_link_options(dvbullet PRIVATE -static)
    target_link_options(dvconfig PRIVATE -static)
  else()
    if(DVBULLET_BUNDLE_CXX_RUNTIME)
      target_link_options(dvbullet PRIVATE -static-libstdc++ -static-libgcc)
      target_link_options(dvconfig PRIVATE -static-libstdc++ -static-libgcc)
    endif()
    # The C++ runtime linked in brings thousands of relative relocations;
    # packed, the loader applies them in a fraction of the time.
    if(NOT WIN32)
      include(CheckLinkerFlag)
      check_linker_flag(CXX "LINKER:-z,pack-relative-relocs" DVBULLET_CAN_PACK_RELOCS)
      if(DVBULLET_CAN_PACK_RELOCS)
        target_link_options(dvbullet PRIVATE "LINKER:-z,pack-relative-relocs")
      endif()
    endif()
  endif()
endif()

# dvhello (scripts/bench) is linked as the default dvbullet is: what any such
# program costs to start.
if(NOT DVBULLET_SANITIZE AND NOT WIN32)
  target_link_options(dvhello PRIVATE -static-libstdc++ -static-libgcc)
  if(DVBULLET_CAN_PACK_RELOCS)
    target_link_options(dvhello PRIVATE "LINKER:-z,pack-relative-relocs")
  endif()
endif()

# What nothing calls is left out (the sections CMakeLists.txt asks for), and
# every symbol is bound at the start: a run calls most of what it imports
# anyway, and the table of bindings is then read-only for the rest of it.
if(NOT DVBULLET_SANITIZE AND NOT WIN32 AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  foreach(program dvbullet dvconfig dvhello)
    target_link_options(${program} PRIVATE "LINKER:--gc-sections" "LINKER:-z,now")
  endforeach()
endif()
