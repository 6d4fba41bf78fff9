# Window front end (SDL2, video subsystem only).
find_package(SDL2 REQUIRED)
target_sources(pc PRIVATE ${CMAKE_CURRENT_LIST_DIR}/window.cpp ${CMAKE_CURRENT_LIST_DIR}/window_keys.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_scale.cpp)
target_link_libraries(pc PRIVATE SDL2::SDL2)
