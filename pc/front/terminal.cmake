# SPDX-License-Identifier: MIT
# Terminal front end (ncursesw): the screen cell for cell, keys from the terminal.
set(CURSES_NEED_WIDE TRUE)
set(CURSES_NEED_NCURSES TRUE)
find_package(Curses REQUIRED)
add_library(pc_terminal STATIC
  ${CMAKE_CURRENT_LIST_DIR}/terminal.cpp
  ${CMAKE_CURRENT_LIST_DIR}/terminal_restore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/terminal_query.cpp
  ${CMAKE_CURRENT_LIST_DIR}/escape_decoder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/braille.cpp
  ${CMAKE_CURRENT_LIST_DIR}/terminal_cells.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sixel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sixel_picture.cpp)
# Only terminal.cpp sees the curses headers (the compiler finds /usr/include itself;
# naming it again would hide the C++ library's wrappers of the C headers).
set(TERMINAL_CURSES_INCLUDES ${CURSES_INCLUDE_DIRS})
list(REMOVE_ITEM TERMINAL_CURSES_INCLUDES /usr/include)
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/terminal.cpp APPEND PROPERTY
  INCLUDE_DIRECTORIES ${TERMINAL_CURSES_INCLUDES})
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/terminal.cpp APPEND PROPERTY
  COMPILE_OPTIONS ${CURSES_CFLAGS})
target_link_libraries(pc_terminal PUBLIC pc PRIVATE ${CURSES_LIBRARIES})
set_property(GLOBAL APPEND PROPERTY PC_LIVE_FRONT_ENDS pc_terminal)
