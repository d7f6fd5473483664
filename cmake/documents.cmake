# The manual pages and the changelog, made at build time (included by
# CMakeLists.txt).

# The manual pages compressed as Debian keeps them (no name, no time stamp
# in the header, so every build gives the same bytes). They name the folder
# the program is installed in: the build's prefix here, and again at install
# time for the prefix the install really uses (/usr for the package).
find_program(DV_GZIP gzip REQUIRED)
set(DV_PAGES dvbullet.1 dvconfig.1)
set(dv_pages)
foreach(page ${DV_PAGES})
  set(compressed ${CMAKE_BINARY_DIR}/man/${page}.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -DDV_SOURCE=${CMAKE_SOURCE_DIR}/doc/${page}.in -DDV_WORK=${CMAKE_BINARY_DIR}/man
            -DDV_GZIP=${DV_GZIP} -DDVBULLET_BINDIR=${CMAKE_INSTALL_FULL_BINDIR}
            -P ${CMAKE_SOURCE_DIR}/cmake/manual_page.cmake
    DEPENDS ${CMAKE_SOURCE_DIR}/doc/${page}.in ${CMAKE_SOURCE_DIR}/cmake/manual_page.cmake VERBATIM)
  list(APPEND dv_pages ${compressed})
endforeach()
add_custom_target(manual_pages ALL DEPENDS ${dv_pages})

# The package's changelog, as Debian keeps it beside the README.
set(DVBULLET_MAINTAINER "dvbullet maintainers <dvbullet@example.org>" CACHE STRING
    "Maintainer field of the Debian package")
configure_file(cmake/changelog.in ${CMAKE_BINARY_DIR}/doc/changelog @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/doc/changelog.gz
  COMMAND sh -c "\"$0\" -9nc \"$1\" > \"$2\"" ${DV_GZIP} ${CMAKE_BINARY_DIR}/doc/changelog
          ${CMAKE_BINARY_DIR}/doc/changelog.gz
  DEPENDS ${CMAKE_BINARY_DIR}/doc/changelog VERBATIM)
add_custom_target(changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/doc/changelog.gz)
