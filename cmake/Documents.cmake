# What a distribution asks of the package besides the programs, made in the build folder
# under packaging/ and installed with the rest:
#   P/share/doc/traylets/copyright      the licence in Debian's machine-readable form
#   P/share/doc/traylets/changelog.gz   the release history, in Debian's changelog form
#   P/share/man/man1/                   a manual page for each command
#   P/share/metainfo/                   AppStream metainfo, one component per tool
# Compressed files are made with gzip -9n: best compression, no name or time stamp inside,
# so the same sources give the same bytes.

# This version's release day, for the manual pages, the changelog and the metainfo.
set(TRAYLETS_RELEASE_DATE 2026-12-13)
set(TRAYLETS_RELEASE_DATE_RFC2822 "Sun, 13 Dec 2026 12:00:00 +0000")
set(TRAYLETS_CONTACT "The Traylets developers <traylets@example.org>")
set(TRAYLETS_DOC_DIR share/doc/traylets)

find_program(TRAYLETS_GZIP gzip REQUIRED)

# The copyright holder and the permission text both come from LICENSE, so the package's
# copyright file cannot drift from it.
set(license_file ${PROJECT_SOURCE_DIR}/LICENSE)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${license_file})
file(READ ${license_file} license)
if(NOT license MATCHES "\nCopyright \\(c\\) ([^\n]+)\n\n(Permission is hereby granted.*)$")
  message(FATAL_ERROR "LICENSE: expected a \"Copyright (c) ...\" line followed by the permission text")
endif()
set(TRAYLETS_COPYRIGHT_HOLDER "${CMAKE_MATCH_1}")
set(permission "${CMAKE_MATCH_2}")
# Debian's form: every line indented by one space, an empty line written as " .".
string(STRIP "${permission}" permission)
string(REGEX REPLACE "\n\n" "\n.\n" permission "${permission}")
string(REGEX REPLACE "\n" "\n " TRAYLETS_LICENSE_TEXT " ${permission}")
# The About box and the splash show TRAYLETS_COPYRIGHT: it should end with the same holder.
string(LENGTH "${TRAYLETS_COPYRIGHT}" shown_length)
string(LENGTH "${TRAYLETS_COPYRIGHT_HOLDER}" holder_length)
string(FIND "${TRAYLETS_COPYRIGHT}" "${TRAYLETS_COPYRIGHT_HOLDER}" holder_at REVERSE)
math(EXPR holder_end "${holder_at} + ${holder_length}")
if(holder_at LESS 0 OR NOT holder_end EQUAL shown_length)
  message(WARNING "TRAYLETS_COPYRIGHT (\"${TRAYLETS_COPYRIGHT}\") does not name the copyright of "
                  "LICENSE (\"${TRAYLETS_COPYRIGHT_HOLDER}\")")
endif()

set(doc_dir ${TRAYLETS_PACKAGING_DIR}/doc)
configure_file(packaging/debian/copyright.in ${doc_dir}/copyright @ONLY)
configure_file(packaging/debian/changelog.in ${doc_dir}/changelog @ONLY)
install(FILES ${doc_dir}/copyright ${doc_dir}/changelog.gz DESTINATION ${TRAYLETS_DOC_DIR})

set(compressed ${doc_dir}/changelog.gz)
set(TRAYLETS_MAN_PAGES Sumlet Glyphlet Datelet sumlet-eval)
foreach(page ${TRAYLETS_MAN_PAGES})
  configure_file(man/${page}.1.in ${TRAYLETS_PACKAGING_DIR}/man/${page}.1 @ONLY)
  list(APPEND compressed ${TRAYLETS_PACKAGING_DIR}/man/${page}.1.gz)
  install(FILES ${TRAYLETS_PACKAGING_DIR}/man/${page}.1.gz DESTINATION share/man/man1)
endforeach()

foreach(file ${compressed})
  string(REGEX REPLACE "\\.gz$" "" plain ${file})
  add_custom_command(OUTPUT ${file}
    COMMAND ${TRAYLETS_GZIP} -9nkf ${plain}
    DEPENDS ${plain}
    VERBATIM)
endforeach()
add_custom_target(documents ALL DEPENDS ${compressed})

foreach(tool ${TRAYLETS_TOOLS})
  string(TOLOWER ${tool} name)
  set(metainfo org.example.traylets.${name}.metainfo.xml)
  configure_file(packaging/metainfo/${metainfo}.in ${TRAYLETS_PACKAGING_DIR}/metainfo/${metainfo} @ONLY)
  install(FILES ${TRAYLETS_PACKAGING_DIR}/metainfo/${metainfo} DESTINATION share/metainfo)
endforeach()
