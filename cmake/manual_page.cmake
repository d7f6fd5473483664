# One manual page made from its template doc/NAME.in, with the version and
# its date, naming the folders the program and its documentation are
# installed in, and compressed as Debian keeps it:
#   cmake -DDV_SOURCE=doc/dvbullet.1.in -DDV_WORK=DIR -DDV_GZIP=gzip
#         -DPROJECT_VERSION=1.20 "-DDVBULLET_DATE=January 2027"
#         -DDVBULLET_BINDIR=/usr/bin -DDVBULLET_DOCDIR=/usr/share/doc/dvbullet
#         -P cmake/manual_page.cmake
# writes DIR/dvbullet.1 and DIR/dvbullet.1.gz.
get_filename_component(page ${DV_SOURCE} NAME_WLE)
configure_file(${DV_SOURCE} ${DV_WORK}/${page} @ONLY)
# -n: no name and no time stamp in the header, so the same page gives the
# same bytes.
execute_process(COMMAND ${DV_GZIP} -9nc ${DV_WORK}/${page} OUTPUT_FILE ${DV_WORK}/${page}.gz
                COMMAND_ERROR_IS_FATAL ANY)
