# The Debian package: `cpack -G DEB` in the build folder (or `make deb`)
# makes kolbax2_<version>_<arch>.deb from the install rules, for /usr. The
# library dependencies come from the program itself (dpkg-shlibdeps); the
# OpenGL driver and the sound back end are the system's.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kolbax2)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tavrel")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "3D brick-breaker game")
# The summary is the synopsis line; CPack indents the rest.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"A single-player brick-breaker in 3D. Move the bat along the bottom of the
field with the mouse, the arrow keys or a game pad and keep your balls in
play: break bricks of many kinds, catch the bonuses they drop, fight the
robots that come out of gates and the bosses at the end of some levels.
Levels come in themes; between levels you spend upgrade points.")
set(KOLBAX_MAINTAINER "Kolbax 2 maintainers <maintainers@kolbax2.example.org>"
  CACHE STRING "The Debian package's maintainer")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${KOLBAX_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://kolbax2.example.org/")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The software renderer when no GPU driver is installed.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
# Debian keeps games in /usr/games: the package moves the program there
# (the data stays at the same place relative to it, ../share/kolbax2).
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/package_games.cmake)
# Only the program and what it installs: no test or tool files.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};ALL;/")
include(CPack)
