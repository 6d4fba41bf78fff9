# The live front ends. Each brings its own library; without it the factory says
# that the front end cannot be opened.
target_sources(pc PRIVATE ${CMAKE_CURRENT_LIST_DIR}/window_stub.cpp ${CMAKE_CURRENT_LIST_DIR}/terminal_stub.cpp)
