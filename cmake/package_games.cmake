# Run by CPack on the staged tree before the Debian package is made: the
# program moves from usr/bin to usr/games, as Debian's policy has it.
file(GLOB_RECURSE programs LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/kolbax2")
foreach(program ${programs})
  get_filename_component(bin ${program} DIRECTORY)
  get_filename_component(usr ${bin} DIRECTORY)
  file(MAKE_DIRECTORY ${usr}/games)
  file(RENAME ${program} ${usr}/games/kolbax2)
  file(REMOVE_RECURSE ${bin})
endforeach()
if(NOT programs)
  message(FATAL_ERROR "package: no staged usr/bin/kolbax2 under ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
