# SPDX-License-Identifier: MIT
# The live front ends, each in its own file with its own library, and pc_front_ends:
# the factories and the choice by PC_DISPLAY, which only the games link. Every *.cmake
# here but this one and the browser's web.cmake is a live front end's: it makes its
# library and adds it to PC_LIVE_FRONT_ENDS, so that a new one is its files and its row
# in front_end_list.h.
file(GLOB live_front_end_files CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cmake)
list(REMOVE_ITEM live_front_end_files ${CMAKE_CURRENT_LIST_FILE} ${CMAKE_CURRENT_LIST_DIR}/web.cmake)
foreach(file ${live_front_end_files})
  include(${file})
endforeach()
get_property(live_front_ends GLOBAL PROPERTY PC_LIVE_FRONT_ENDS)

add_library(pc_front_ends STATIC ${CMAKE_CURRENT_LIST_DIR}/front_ends.cpp)
target_link_libraries(pc_front_ends PUBLIC pc PRIVATE ${live_front_ends})
