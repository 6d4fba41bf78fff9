# SPDX-License-Identifier: MIT
# The browser front end (Emscripten): the screen on the page's canvas, keys from the page.
# The games link pc_front_ends, which here is the browser's choice and nothing else: no
# SDL, no curses.
add_library(pc_web STATIC ${CMAKE_CURRENT_LIST_DIR}/web.cpp ${CMAKE_CURRENT_LIST_DIR}/web_picture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_scale.cpp)
target_link_libraries(pc_web PUBLIC pc)
# The program's waits yield to the browser (Asyncify), the WebAssembly rides inside the
# JavaScript so the page opens from disk too, and each run of a game is a fresh instance
# made by one factory function, createGame. A file's fsync waits for the page to keep
# the folder in the browser's storage (web/library.js), so a save that is not kept fails.
target_link_options(pc_web INTERFACE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
  -sSINGLE_FILE -sMODULARIZE -sEXPORT_NAME=createGame
  -sEXIT_RUNTIME -sALLOW_MEMORY_GROWTH -sFORCE_FILESYSTEM
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_web_place_picture,_web_scale_picture
  --js-library=${CMAKE_CURRENT_LIST_DIR}/web/library.js
  -sEXPORTED_RUNTIME_METHODS=FS,ENV,addRunDependency,removeRunDependency
  -sENVIRONMENT=web)

add_library(pc_front_ends INTERFACE)
target_link_libraries(pc_front_ends INTERFACE pc_web)
