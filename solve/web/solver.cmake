# SPDX-License-Identifier: MIT
# tarnok-solve's search for tarnok's page (the browser build): the same sources, built twice
# into the site beside the page's hint worker (hint_worker.js), which loads one of them only
# when a player first asks. hint-solver.js runs on the worker's one thread; hint-solver-threads.js,
# for pages that may share memory (cross-origin isolated), runs the search on one thread a
# core. Both may take up to 1 GiB: the cap the worker gives the search.
set(SOLVER_WEB_SOURCES ${SOLVE_SEARCH_SOURCES} web_solver.cpp ${CMAKE_SOURCE_DIR}/pc/quoted.cpp)
set(SOLVER_WEB_LINK
  -sMODULARIZE -sEXPORT_NAME=createSolver -sENVIRONMENT=worker
  -sALLOW_MEMORY_GROWTH -sMAXIMUM_MEMORY=1GB -sINITIAL_MEMORY=64MB
  -sEXPORTED_FUNCTIONS=_hint_answer,_hint_cancel_flag -sEXPORTED_RUNTIME_METHODS=ccall)

add_executable(hint-solver ${SOLVER_WEB_SOURCES})
target_include_directories(hint-solver PRIVATE ${CMAKE_SOURCE_DIR})
target_link_options(hint-solver PRIVATE ${SOLVER_WEB_LINK})

# Every object of a program that shares its memory among threads is built for it.
add_executable(hint-solver-threads ${SOLVER_WEB_SOURCES})
target_include_directories(hint-solver-threads PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_options(hint-solver-threads PRIVATE -pthread)
# One thread a core, made when the solver loads: a thread made while the search waits on it
# would never start in a browser.
# Memory that grows while threads share it costs JavaScript's reads of it a little, and the
# search reads none.
target_link_options(hint-solver-threads PRIVATE ${SOLVER_WEB_LINK} -pthread -Wno-pthreads-mem-growth
  -sPTHREAD_POOL_SIZE=navigator.hardwareConcurrency)

set_target_properties(hint-solver hint-solver-threads PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/site)
configure_file(${CMAKE_CURRENT_LIST_DIR}/hint_worker.js ${CMAKE_BINARY_DIR}/site/hint_worker.js COPYONLY)
