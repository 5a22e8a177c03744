# vok_module(<name> [DEPS ...]): one static library per source folder, made of
# every .cpp in it. DEPS lists what the folder's code includes and links:
# other libraries of the tree and packages. Libraries form layers: a library
# may only include the folders of libraries it reaches through its DEPS, and
# no two libraries may depend on each other, directly or around a circle.
# The check (cmake/check_modules.cmake) runs on every build before any
# library compiles, so a new include that breaks the layers fails the next
# build.
#
# After the last vok_module, the top-level CMakeLists calls
# vok_write_module_list() to hand the libraries and their DEPS to the check.

set(VOK_MODULE_LIST ${CMAKE_BINARY_DIR}/vok_modules.txt)
add_custom_target(check_modules
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DMODULES=${VOK_MODULE_LIST}
          -P ${PROJECT_SOURCE_DIR}/cmake/check_modules.cmake
  COMMENT "Checking the layers of the libraries"
  VERBATIM)

function(vok_module name)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  if(NOT srcs)
    # An empty folder still yields a library so that dependants link.
    set(srcs ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${M_DEPS})
  add_dependencies(${name} check_modules)
  # The libraries of the tree among the DEPS, for the check.
  set(own "")
  foreach(d ${M_DEPS})
    if(d MATCHES "^(engine|game)_")
      list(APPEND own ${d})
    endif()
  endforeach()
  file(RELATIVE_PATH dir ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE ";" "," own "${own}")
  set_property(GLOBAL APPEND PROPERTY VOK_MODULES "${name}|${dir}|${own}")
endfunction()

function(vok_write_module_list)
  get_property(lines GLOBAL PROPERTY VOK_MODULES)
  string(REPLACE ";" "\n" text "${lines}")
  file(WRITE ${VOK_MODULE_LIST}.new "${text}\n")
  # Rewritten only when it changes, so that nothing rebuilds for nothing.
  configure_file(${VOK_MODULE_LIST}.new ${VOK_MODULE_LIST} COPYONLY)
endfunction()
