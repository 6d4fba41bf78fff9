# Window front end (SDL2). Until it is built, a stub that can never be opened.
target_sources(pc PRIVATE ${CMAKE_CURRENT_LIST_DIR}/window_stub.cpp)
