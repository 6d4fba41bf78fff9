# SPDX-License-Identifier: MIT
# Window front end (SDL2, video subsystem only).
find_package(SDL2 REQUIRED)
add_library(pc_window STATIC ${CMAKE_CURRENT_LIST_DIR}/window.cpp ${CMAKE_CURRENT_LIST_DIR}/window_frame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_keys.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_scale.cpp)
target_link_libraries(pc_window PUBLIC pc PRIVATE SDL2::SDL2)
set_property(GLOBAL APPEND PROPERTY PC_LIVE_FRONT_ENDS pc_window)
