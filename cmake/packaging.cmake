# Desktop entry, icon and the Debian package.
#
# The desktop entry and the icons are generated once by tools/icon/make_icon.py and kept under
# data/, so a build needs nothing beyond CMake to install them. Their names follow the
# executable: a desktop finds "mervatil.desktop" and the icon "mervatil" in the hicolor theme.

install(FILES ${PROJECT_SOURCE_DIR}/data/mervatil.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/icons/hicolor
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# `cpack -G DEB` in the build folder (`make package`) writes mervatil_<version>_<arch>.deb there.
# The package installs under the build's own prefix: the program finds its assets beside itself
# (<prefix>/bin/../share/Mervatil), but names its installed README by the full path the build
# was configured with, so a package under any other prefix would point the crash report at a
# file it does not hold. `make package` configures the build for /usr, as a Debian package
# needs. Its dependencies are read off the linked libraries by dpkg-shlibdeps (package dpkg-dev).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME mervatil)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quorvel's Puzzle team")
set(CPACK_PACKAGE_CONTACT "Quorvel's Puzzle team")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Jigsaw puzzles of 40 photos in six grid sizes")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)  # the build keeps its debug information; the package does not

set(CPACK_DEBIAN_PACKAGE_NAME mervatil)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Quorvel's Puzzle team")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# CPack puts the summary in front as the first line and indents these lines as Debian wants.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Quorvel's Puzzle cuts photos into pieces with interlocking tabs, from 5 x 6
to 10 x 11 pieces. Drag the pieces onto the board; one dropped close to its
own place snaps there. Optional rotation, zoom and pan, undo, three ways to
lay out the loose pieces, autosave and resume, a gallery of past solves and
22 languages.")

include(CPack)
