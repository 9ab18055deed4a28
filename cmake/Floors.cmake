# Floors.cmake: one static library per folder of the core, each seeing only the folders on the
# floors below it. A library's include folder holds links to its own folder and to the folders
# it may include, and nothing else, so an include that points up or sideways does not build.
#
#   boxhound_floor(NAME folder SOURCES ... BELOW floor ...)
#
# makes boxhound_<folder> from the sources, linked to the libraries of the floors named in BELOW.
function(boxhound_floor folder)
  cmake_parse_arguments(FLOOR "" "" "SOURCES;BELOW" ${ARGN})
  set(view ${CMAKE_BINARY_DIR}/floors/${folder})
  file(MAKE_DIRECTORY ${view})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${view}/${folder} SYMBOLIC)
  add_library(boxhound_${folder} STATIC ${FLOOR_SOURCES})
  target_include_directories(boxhound_${folder} PUBLIC ${view})
  foreach(below ${FLOOR_BELOW})
    target_link_libraries(boxhound_${folder} PUBLIC boxhound_${below})
  endforeach()
endfunction()
