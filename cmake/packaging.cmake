# What an install puts where, and the Debian package of it (included by
# CMakeLists.txt).

# Both programs, stripped: a sysop installs the program, not its debugging
# information. debhelper strips them itself, keeping that information for
# the -dbgsym package (and not at all under DEB_BUILD_OPTIONS=nostrip).
if(NOT DVBULLET_DEBHELPER_INSTALL)
  install(CODE "set(CMAKE_INSTALL_DO_STRIP TRUE)")
endif()
install(TARGETS dvbullet dvconfig RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(CODE "
  foreach(page ${DV_PAGES})
    execute_process(COMMAND \"${CMAKE_COMMAND}\" -DDV_SOURCE=${CMAKE_SOURCE_DIR}/doc/\${page}.in
      -DDV_WORK=${CMAKE_BINARY_DIR}/man/installed -DDV_GZIP=${DV_GZIP}
      -DPROJECT_VERSION=${PROJECT_VERSION} \"-DDVBULLET_DATE=${DVBULLET_DATE}\"
      \"-DDVBULLET_BINDIR=\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\"
      \"-DDVBULLET_DOCDIR=\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DOCDIR}\"
      -P ${CMAKE_SOURCE_DIR}/cmake/manual_page.cmake COMMAND_ERROR_IS_FATAL ANY)
    file(INSTALL ${CMAKE_BINARY_DIR}/man/installed/\${page}.gz
         DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_MANDIR}/man1\")
  endforeach()")
# The user's documentation: the README for sysops (not this one, which is
# the developers'), examples for cron and systemd, the licence in Debian's
# machine-readable copyright format, and the changelog (the last two
# debhelper installs from the same files).
if(WIN32)  # compressed as Debian keeps it, but for Windows, which opens no .gz
  install(FILES doc/README DESTINATION ${CMAKE_INSTALL_DOCDIR})
else()
  install(FILES ${CMAKE_BINARY_DIR}/doc/README.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()
if(NOT DVBULLET_DEBHELPER_INSTALL)
  install(FILES debian/copyright ${CMAKE_BINARY_DIR}/doc/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()
install(FILES doc/examples/crontab doc/examples/dvbullet@.service doc/examples/dvbullet@.timer
        DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

# `cpack -G DEB` in the build folder: a Debian package of the above.
set(CPACK_PACKAGE_NAME dvbullet)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${DVBULLET_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "bulletins about a running Drevik door game for a BBS")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "dvbullet reads the data files of a Drevik door game and writes a bulletin
about the running game twice, as plain text and as ANSI colour text in code
page 437, for the BBS to show its callers: the traders ranked, the planets
and their Citadels, the credits and the fighters in the game. It runs from
cron without a terminal, or draws DOS-style text windows on one.
dvconfig writes and checks its configuration from scripts.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION comm)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${DVBULLET_MAINTAINER})
if(DVBULLET_TERMINAL AND NOT DVBULLET_STATIC AND NOT WIN32)
  # Loaded when a terminal is taken, so no dependency dpkg-shlibdeps sees.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS libncursesw6)
endif()
if(CMAKE_CROSSCOMPILING)
  # Static executables of another architecture: no shared libraries to ask about.
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
  elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^arm")
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE armhf)
  endif()
else()
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
include(CPack)

