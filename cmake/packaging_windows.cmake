# What the Windows build installs, and its package (included by
# CMakeLists.txt in place of packaging.cmake): `cpack -G ZIP` in the build
# folder gives the zip a sysop unpacks into a door's folder, the programs
# stripped, the licence and a README for Windows with CR LF line ends. No
# manual pages, crontab or systemd units: none of that serves on Windows.
install(CODE "set(CMAKE_INSTALL_DO_STRIP TRUE)")
install(TARGETS dvbullet dvconfig RUNTIME DESTINATION .)
configure_file(doc/README.windows ${CMAKE_BINARY_DIR}/doc/README.TXT @ONLY NEWLINE_STYLE CRLF)
install(FILES LICENSE ${CMAKE_BINARY_DIR}/doc/README.TXT DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME dvbullet)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_SYSTEM_NAME win64)
set(CPACK_STRIP_FILES ON)
# Unpacked straight into the folder it is unpacked in.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
include(CPack)
