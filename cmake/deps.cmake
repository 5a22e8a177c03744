# Every outside library, found once and offered as an imported target.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
# The display gamma is set on the X server's CRTCs.
pkg_check_modules(XRANDR REQUIRED IMPORTED_TARGET x11 xrandr)
pkg_check_modules(GL REQUIRED IMPORTED_TARGET gl)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(OPENMPT REQUIRED IMPORTED_TARGET libopenmpt)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(JPEG REQUIRED IMPORTED_TARGET libjpeg)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
# Lua 5.2 by name: plain "lua" may resolve to another version.
pkg_check_modules(LUA REQUIRED IMPORTED_TARGET lua5.2)
pkg_check_modules(LUABIND REQUIRED IMPORTED_TARGET luabind)
# The online highscore table: the game's HTTP client, and the server's HTTP
# library and store (tools/scores).
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)

# lib3ds 1.3 ships no pkg-config file.
find_library(LIB3DS_LIBRARY NAMES 3ds REQUIRED)
find_path(LIB3DS_INCLUDE_DIR lib3ds/file.h REQUIRED)
add_library(lib3ds INTERFACE)
target_link_libraries(lib3ds INTERFACE ${LIB3DS_LIBRARY} m)
target_include_directories(lib3ds INTERFACE ${LIB3DS_INCLUDE_DIR})

if(VOK_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(VOK_BENCH)
  find_package(benchmark QUIET)
  if(NOT benchmark_FOUND)
    set(VOK_BENCH OFF)
  endif()
endif()
