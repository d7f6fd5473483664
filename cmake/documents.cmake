# The manual pages, the users' README and the changelog, made at build time
# (included by CMakeLists.txt).

# debian/changelog is the one changelog of every form of the program (the
# Debian package, cpack's, an install): its newest entry must be of the
# project's version, and gives the manual pages their date.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/debian/changelog
                                                               ${CMAKE_SOURCE_DIR}/debian/control)
file(READ ${CMAKE_SOURCE_DIR}/debian/changelog dv_changelog)
if(NOT dv_changelog MATCHES "^dvbullet \\(([^)]+)\\)")
  message(FATAL_ERROR "debian/changelog does not begin with an entry of dvbullet")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "debian/changelog's newest entry is of version ${CMAKE_MATCH_1}, the project's is "
                      "${PROJECT_VERSION}: add an entry for it (dch -v ${PROJECT_VERSION})")
endif()
if(NOT dv_changelog MATCHES "\n -- [^\n]+>  [A-Z][a-z][a-z], +[0-9]+ ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "debian/changelog's newest entry has no date")
endif()
set(dv_months Jan January Feb February Mar March Apr April May May Jun June Jul July Aug August Sep September
              Oct October Nov November Dec December)
list(FIND dv_months ${CMAKE_MATCH_1} dv_month)
math(EXPR dv_month "${dv_month} + 1")
list(GET dv_months ${dv_month} dv_month)
set(DVBULLET_DATE "${dv_month} ${CMAKE_MATCH_2}")

# The maintainer of debian/control is cpack's package's too.
file(STRINGS ${CMAKE_SOURCE_DIR}/debian/control dv_maintainer REGEX "^Maintainer: " LIMIT_COUNT 1)
string(REGEX REPLACE "^Maintainer: *" "" dv_maintainer "${dv_maintainer}")
set(DVBULLET_MAINTAINER "${dv_maintainer}" CACHE STRING "Maintainer field of cpack's Debian package")

# The manual pages compressed as Debian keeps them (no name, no time stamp
# in the header, so every build gives the same bytes). They carry the
# version and its date, and name the folders the program and its
# documentation are installed in: the build's prefix here, and again at install time for the prefix the
# install really uses (/usr for the package).
find_program(DV_GZIP gzip REQUIRED)
set(DV_PAGES dvbullet.1 dvconfig.1)
set(DV_PAGE_DEFINITIONS -DPROJECT_VERSION=${PROJECT_VERSION} "-DDVBULLET_DATE=${DVBULLET_DATE}" -DDV_GZIP=${DV_GZIP})
set(dv_pages)
foreach(page ${DV_PAGES})
  set(compressed ${CMAKE_BINARY_DIR}/man/${page}.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -DDV_SOURCE=${CMAKE_SOURCE_DIR}/doc/${page}.in -DDV_WORK=${CMAKE_BINARY_DIR}/man
            ${DV_PAGE_DEFINITIONS} -DDVBULLET_BINDIR=${CMAKE_INSTALL_FULL_BINDIR}
            -DDVBULLET_DOCDIR=${CMAKE_INSTALL_FULL_DOCDIR}
            -P ${CMAKE_SOURCE_DIR}/cmake/manual_page.cmake
    DEPENDS ${CMAKE_SOURCE_DIR}/doc/${page}.in ${CMAKE_SOURCE_DIR}/cmake/manual_page.cmake VERBATIM)
  list(APPEND dv_pages ${compressed})
endforeach()
add_custom_target(manual_pages ALL DEPENDS ${dv_pages})

# The changelog and the users' README, compressed as Debian keeps files in
# /usr/share/doc (the README is over 4 kB).
set(dv_documents)
foreach(document debian/changelog doc/README)
  get_filename_component(name ${document} NAME)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/doc/${name}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/doc
    COMMAND sh -c "\"$0\" -9nc \"$1\" > \"$2\"" ${DV_GZIP} ${CMAKE_SOURCE_DIR}/${document}
            ${CMAKE_BINARY_DIR}/doc/${name}.gz
    DEPENDS ${CMAKE_SOURCE_DIR}/${document} VERBATIM)
  list(APPEND dv_documents ${CMAKE_BINARY_DIR}/doc/${name}.gz)
endforeach()
add_custom_target(documents ALL DEPENDS ${dv_documents})
