# Terminal front end (ncursesw). Until it is built, a stub that can never be opened.
target_sources(pc PRIVATE ${CMAKE_CURRENT_LIST_DIR}/terminal_stub.cpp)
