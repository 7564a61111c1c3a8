# The layers as targets. A kit or a folder of the system compiles against its own headers and
# those of the layers it names below it, nothing else, so that an include that runs upward
# fails to build. Each folder's sources are globbed: a new file joins its layer by itself.

# verbarium_kit(<name> [BELOW <kits...>] [LIBS <libraries...>] [EXCLUDE <regex>])
# kits/<name> as the target kit_<name>: its folder is its public include path; the kits below
# it and the libraries are private to it.
function(verbarium_kit name)
  cmake_parse_arguments(K "" "EXCLUDE" "BELOW;LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/kits/${name}/*.cpp)
  if(K_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${K_EXCLUDE}")
  endif()
  add_library(kit_${name} STATIC ${sources})
  target_include_directories(kit_${name} PUBLIC ${CMAKE_SOURCE_DIR}/kits/${name})
  list(TRANSFORM K_BELOW PREPEND kit_)
  target_link_libraries(kit_${name} PRIVATE ${K_BELOW} ${K_LIBS})
endfunction()

# verbarium_layer(<folder> [BELOW <folders...>] [KITS <kits...>] [LIBS <libraries...>])
# A folder of the system as the target verbarium_<folder>. Its sources include "folder/File.h"
# from the source root; the root each layer compiles against is a folder of links that holds
# only its own folder, the folders below it and app/Constants.h, the constants every layer
# shares. app/main.cpp and app/SanitizerOptions.cpp belong to the program, and app/ProgramStart.cpp
# to verbarium-start, not to the layer.
function(verbarium_layer name)
  cmake_parse_arguments(L "" "" "BELOW;KITS;LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${name}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/app/(main|SanitizerOptions|ProgramStart)\\.cpp$")
  add_library(verbarium_${name} STATIC ${sources})

  set(root ${CMAKE_BINARY_DIR}/layers/${name})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root})
  foreach(seen ${name} ${L_BELOW})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${seen} ${root}/${seen} SYMBOLIC)
  endforeach()
  if(NOT name STREQUAL "app")
    file(MAKE_DIRECTORY ${root}/app)
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/app/Constants.h ${root}/app/Constants.h SYMBOLIC)
  endif()
  target_include_directories(verbarium_${name} PRIVATE ${root})

  list(TRANSFORM L_BELOW PREPEND verbarium_)
  list(TRANSFORM L_KITS PREPEND kit_)
  target_link_libraries(verbarium_${name} PRIVATE ${L_BELOW} ${L_KITS} ${L_LIBS})
endfunction()
