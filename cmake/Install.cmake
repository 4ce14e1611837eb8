# Install layout (prefix P, /usr for the Debian package):
#   P/lib/traylets/   the tray programs, each with its help text beside it, README.TXT, and
#                     in modules/ the module Datelet reads calendar files with
#   P/bin/            Sumlet, Glyphlet, Datelet as relative links into lib/traylets, and sumlet-eval
#   P/share/applications, P/share/icons/hicolor   menu entries and icons
#   P/share/doc/traylets/examples/autostart       autostart entries to copy, not active
#   P/share/lintian/overrides/traylets            what lintian is told to expect
#   and the copyright, changelog, manual pages and metainfo (cmake/Documents.cmake)

set(TRAYLETS_TOOLS Sumlet Glyphlet Datelet)
set(TRAYLETS_LIBEXEC_DIR lib/traylets)

install(TARGETS ${TRAYLETS_TOOLS} RUNTIME DESTINATION ${TRAYLETS_LIBEXEC_DIR})
# Datelet loads its reader of calendar files from modules/ beside itself, once it has files
# to read. In a folder of its own, below lib/, it is no library for the system to know of.
install(TARGETS datelet-calendar-files LIBRARY DESTINATION ${TRAYLETS_LIBEXEC_DIR}/modules)
install(TARGETS sumlet-eval RUNTIME DESTINATION bin)
install(FILES resources/README.TXT DESTINATION ${TRAYLETS_LIBEXEC_DIR})

foreach(tool ${TRAYLETS_TOOLS})
  string(TOLOWER ${tool} icon)
  install(FILES resources/help/${tool}.txt DESTINATION ${TRAYLETS_LIBEXEC_DIR})

  # The command on the PATH: a relative link, so the tree works under any prefix. The
  # program finds its help through its own real path, not through the link.
  file(MAKE_DIRECTORY ${TRAYLETS_PACKAGING_DIR}/links)
  file(CREATE_LINK ../${TRAYLETS_LIBEXEC_DIR}/${tool} ${TRAYLETS_PACKAGING_DIR}/links/${tool} SYMBOLIC)
  install(FILES ${TRAYLETS_PACKAGING_DIR}/links/${tool} DESTINATION bin)

  install(FILES packaging/${icon}.desktop DESTINATION share/applications)
  install(FILES packaging/autostart/${icon}.desktop DESTINATION share/doc/traylets/examples/autostart)
  install(FILES resources/icons/${icon}.svg DESTINATION share/icons/hicolor/scalable/apps)
endforeach()

# Sumlet's help text is in Windows-1252, which lintian reports unless told so.
install(FILES packaging/lintian-overrides DESTINATION share/lintian/overrides RENAME traylets)

# PNG icons for the hicolor theme, rendered from the SVGs at build time (cmake/ToolIcons.cmake).
set(rendered_icons)
foreach(tool ${TRAYLETS_TOOLS})
  string(TOLOWER ${tool} icon)
  traylets_render_icon(${icon} ${TRAYLETS_PACKAGING_DIR}/icons outputs)
  list(APPEND rendered_icons ${outputs})
endforeach()
add_custom_target(icons ALL DEPENDS ${rendered_icons})
install(DIRECTORY ${TRAYLETS_PACKAGING_DIR}/icons/ DESTINATION share/icons/hicolor)

include(cmake/Documents.cmake)
include(cmake/Packaging.cmake)
