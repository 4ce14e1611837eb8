# The Debian package: cpack -G DEB (from the build folder) writes traylets_<version>_<arch>.deb,
# installing under /usr.

set(CPACK_PACKAGE_NAME traylets)
set(CPACK_PACKAGE_VENDOR "The Traylets developers")
set(CPACK_PACKAGE_CONTACT "${TRAYLETS_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Tray calculator, character map and calendar")
set(CPACK_PACKAGE_DESCRIPTION "Three small utilities that live in the notification area:
Sumlet, a calculator that keeps its last sums (with sumlet-eval for the
command line); Glyphlet, a character map that copies picked characters;
and Datelet, a month calendar. A click on a tool's icon opens its panel
beside the pointer.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
if(CMAKE_OBJCOPY)
  set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/PackageStrip.cmake)
endif()
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${TRAYLETS_WEB_ADDRESS}")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# What the linker sees (Qt, xcb, the C++ runtime) dpkg-shlibdeps works out with versions.
# What is loaded at run time it cannot see: the xcb platform plugin, the SVG icon plugin,
# and the Arial-compatible fonts the layouts name.
set(TRAYLETS_RUNTIME_DEPENDS "qt6-qpa-plugins, libqt6svg6, fonts-liberation")
find_program(TRAYLETS_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(TRAYLETS_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${TRAYLETS_RUNTIME_DEPENDS}")
else()
  message(STATUS "dpkg-shlibdeps not found (package dpkg-dev): the package lists its libraries by hand")
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libqt6core6 (>= 6.4), libqt6gui6 (>= 6.4), libqt6widgets6 (>= 6.4), libxcb1, libxcb-keysyms1, ${TRAYLETS_RUNTIME_DEPENDS}")
endif()

include(CPack)
