# The browser front end (Emscripten): the screen on the page's canvas, keys from the page.
# The games link pc_front_ends, which here is the browser's choice and nothing else: no
# SDL, no curses.
add_library(pc_web STATIC ${CMAKE_CURRENT_LIST_DIR}/web.cpp)
target_link_libraries(pc_web PUBLIC pc)
# The program's waits yield to the browser (Asyncify), the WebAssembly rides inside the
# JavaScript so the page opens from disk too, and each run of a game is a fresh instance
# made by one factory function, createGame.
target_link_options(pc_web INTERFACE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sSINGLE_FILE -sMODULARIZE -sEXPORT_NAME=createGame
  -sEXIT_RUNTIME -sALLOW_MEMORY_GROWTH -sFORCE_FILESYSTEM -lidbfs.js
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=FS,ENV,addRunDependency,removeRunDependency
  -sENVIRONMENT=web)

add_library(pc_front_ends INTERFACE)
target_link_libraries(pc_front_ends INTERFACE pc_web)
