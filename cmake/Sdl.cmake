# The SDL that the sdl backend links, as the target verbarium_sdl2.
#
# Debian's libSDL2 links its sound drivers, and with them the sound and codec libraries, libdbus
# and libsystemd: nearly half of the libraries the program loads, about 10 MB that a cold start
# reads from the disk before main runs. Its SDL_Init also connects to the session and system
# buses, for a screen saver the program leaves alone and for input methods that SDL reaches
# through X's as well. So where scripts/fetch-sdl-source has put Debian's source of the same
# version in build-sources/, the program links its own static SDL built from it with video
# alone: X11 and Wayland, their libraries loaded when SDL picks the driver, as Debian's own
# are. Without that source, or with VERBARIUM_SYSTEM_SDL, it links Debian's library.
option(VERBARIUM_SYSTEM_SDL "Link Debian's libSDL2 even where SDL's source has been fetched" OFF)

# Looked for again at every build: a source fetched after the first configure is taken up.
file(GLOB sdl_sources LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/build-sources/libsdl2-*)
list(SORT sdl_sources)
list(POP_BACK sdl_sources sdl_source)

if(VERBARIUM_SYSTEM_SDL OR NOT sdl_source OR NOT EXISTS ${sdl_source}/CMakeLists.txt)
  message(STATUS "SDL: Debian's libSDL2 (scripts/fetch-sdl-source fetches the source of a leaner one)")
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
  add_library(verbarium_sdl2 ALIAS PkgConfig::SDL2)
  return()
endif()

message(STATUS "SDL: built from ${sdl_source}")
include(ExternalProject)
set(sdl_prefix ${CMAKE_BINARY_DIR}/sdl2)
set(sdl_off AUDIO JOYSTICK HAPTIC HIDAPI SENSOR POWER DBUS IBUS KMSDRM VULKAN TEST SHARED)
list(TRANSFORM sdl_off REPLACE "(.+)" "-DSDL_\\1=OFF")
ExternalProject_Add(sdl2_build
  SOURCE_DIR ${sdl_source}
  INSTALL_DIR ${sdl_prefix}
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=<INSTALL_DIR>
    -DCMAKE_INSTALL_LIBDIR=lib -DCMAKE_C_COMPILER=${CMAKE_C_COMPILER} -DSDL_STATIC=ON
    -DSDL_STATIC_PIC=ON ${sdl_off} "-DCMAKE_C_FLAGS=-ffunction-sections -fdata-sections"
  BUILD_BYPRODUCTS ${sdl_prefix}/lib/libSDL2.a ${sdl_prefix}/include/SDL2/SDL_config.h
  EXCLUDE_FROM_ALL TRUE)
# An imported target's include folder must exist when the build is generated.
file(MAKE_DIRECTORY ${sdl_prefix}/include/SDL2)
add_library(verbarium_sdl2 STATIC IMPORTED)
set_target_properties(verbarium_sdl2 PROPERTIES IMPORTED_LOCATION ${sdl_prefix}/lib/libSDL2.a
  INTERFACE_INCLUDE_DIRECTORIES ${sdl_prefix}/include/SDL2
  INTERFACE_LINK_LIBRARIES "m;${CMAKE_DL_LIBS};Threads::Threads")
add_dependencies(verbarium_sdl2 sdl2_build)
# Names the libraries that SDL opens itself, which verbarium-start reads ahead too.
set(VERBARIUM_SDL_CONFIG ${sdl_prefix}/include/SDL2/SDL_config.h)
# What this SDL opens when it picks its driver, which the package's shared-library scan does
# not see: X11's extension libraries, and Wayland's, without which it falls back to X11.
set(VERBARIUM_SDL_DEPENDS "libx11-6, libxcursor1, libxext6, libxfixes3, libxi6, libxrandr2, libxss1")
set(VERBARIUM_SDL_RECOMMENDS "libwayland-client0, libwayland-cursor0, libwayland-egl1, libxkbcommon0, libdecor-0-0")
