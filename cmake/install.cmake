# Installing the game like any other program of the desktop, and the Debian
# package made from the same rules (cpack -G DEB):
#   bin/kolbax2                         the program
#   share/kolbax2/                      the game data, read only
#   share/applications/kolbax2.desktop  the menu entry
#   share/metainfo/<id>.metainfo.xml    what software centres show
#   share/icons/hicolor/NxN/apps/       the icons (tools/texgen)
#   share/man/man6/kolbax2.6.gz         the manual page
#   share/doc/kolbax2/                  copyright and changelog
# The generated data and icons are installed from the build folder, so the
# build must run before installing. The program writes nothing under the
# prefix: everything it stores goes to the user's folders.
# Installing and packing build nothing themselves (make install and make deb
# build first): the package test must not relink programs that other tests
# are running.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(VOK_DIST_SOURCE ${CMAKE_SOURCE_DIR}/dist)
set(VOK_APPSTREAM_ID net.tavrel.kolbax2)

# Text files packed as Debian keeps them: gzip -9 without name or time, so
# that the bytes do not change from build to build.
find_program(GZIP_PROGRAM gzip REQUIRED)
configure_file(${VOK_DIST_SOURCE}/kolbax2.6 ${VOK_DIST_DIR}/kolbax2.6 @ONLY)
set(packed "")
foreach(pair "kolbax2.6|${VOK_DIST_DIR}/kolbax2.6" "changelog|${VOK_DIST_SOURCE}/changelog")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 name)
  list(GET pair 1 source)
  add_custom_command(OUTPUT ${VOK_DIST_DIR}/${name}.gz
    COMMAND ${GZIP_PROGRAM} -9 -n -c ${source} > ${VOK_DIST_DIR}/${name}.gz
    DEPENDS ${source}
    COMMENT "Packing ${name}")
  list(APPEND packed ${VOK_DIST_DIR}/${name}.gz)
endforeach()
add_custom_target(dist_files ALL DEPENDS ${packed})

# Plain permissions whatever the umask: directories 755, files 644.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(data_permissions OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

install(TARGETS kolbax2 RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The data folder's README is for developers, not players.
install(DIRECTORY ${VOK_DATA_DIR}/ DESTINATION ${VOK_INSTALL_DATADIR}
  FILE_PERMISSIONS ${data_permissions}
  DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE
  PATTERN README.md EXCLUDE)
install(FILES ${VOK_DIST_SOURCE}/kolbax2.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications
  PERMISSIONS ${data_permissions})
install(FILES ${VOK_DIST_SOURCE}/${VOK_APPSTREAM_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
  PERMISSIONS ${data_permissions})
install(DIRECTORY ${VOK_DIST_DIR}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons
  FILE_PERMISSIONS ${data_permissions})
install(FILES ${VOK_DIST_DIR}/kolbax2.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 PERMISSIONS ${data_permissions})
install(FILES ${VOK_DIST_SOURCE}/copyright ${VOK_DIST_DIR}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR} PERMISSIONS ${data_permissions})

include(cmake/package.cmake)
