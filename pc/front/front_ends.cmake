# The live front ends, each in its own file with its own library.
include(${CMAKE_CURRENT_LIST_DIR}/window.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/terminal.cmake)
