# SPDX-License-Identifier: MIT
# The live front ends, each in its own file with its own library, and pc_front_ends:
# the factories and the choice by PC_DISPLAY, which only the games link.
include(${CMAKE_CURRENT_LIST_DIR}/window.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/terminal.cmake)

add_library(pc_front_ends STATIC ${CMAKE_CURRENT_LIST_DIR}/front_ends.cpp)
target_link_libraries(pc_front_ends PUBLIC pc PRIVATE pc_window pc_terminal)
