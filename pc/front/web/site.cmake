# SPDX-License-Identifier: MIT
# The site: build-web/site/ with index.html, one page per game and the files they share.
# Each game's program (GAME.js, the WebAssembly inside) lands beside its page.
set(SITE_DIR ${CMAKE_BINARY_DIR}/site)
set(WEB_ASSETS ${CMAKE_CURRENT_LIST_DIR})

# game, its title on the page, its save file (empty: none), a line on what it is.
set(SITE_GAMES
  "tarnok|tarnok|tarnok.sav|Peg solitaire on the 37-hole board."
  "gusherquest|gusherquest||Oil exploration: maps, drilling, well logs and a cash balance.")

foreach(entry ${SITE_GAMES})
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 GAME)
  list(GET fields 1 GAME_TITLE)
  list(GET fields 2 SAVE_FILE)
  list(GET fields 3 GAME_BLURB)
  if(TARGET ${GAME})
    set_target_properties(${GAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${SITE_DIR})
    configure_file(${WEB_ASSETS}/game.html.in ${SITE_DIR}/${GAME}.html @ONLY)
    configure_file(${WEB_ASSETS}/game.webmanifest.in ${SITE_DIR}/${GAME}.webmanifest @ONLY)
  endif()
endforeach()
foreach(asset index.html pc.js store.js touch.js reader.js page.css)
  configure_file(${WEB_ASSETS}/${asset} ${SITE_DIR}/${asset} COPYONLY)
endforeach()

# The service worker with the list of the site's files (after everything else is built).
set(SITE_GAME_NAMES "")
foreach(entry ${SITE_GAMES})
  string(REGEX REPLACE "\\|.*" "" game "${entry}")
  list(APPEND SITE_GAME_NAMES ${game})
endforeach()
string(REPLACE ";" "\\;" site_game_list "${SITE_GAME_NAMES}")
add_custom_target(site_files ALL
  COMMAND ${CMAKE_COMMAND} -DSITE_DIR=${SITE_DIR} -DSW_SOURCE=${WEB_ASSETS}/sw.js "-DGAMES=${site_game_list}"
          -P ${WEB_ASSETS}/site_files.cmake
  COMMENT "Listing the site's files for its service worker")
foreach(target ${SITE_GAME_NAMES} site_icons hint-solver hint-solver-threads)
  if(TARGET ${target})
    add_dependencies(site_files ${target})
  endif()
endforeach()

# The pages' icons (favicon, installed app) are the ones the native build makes from the
# games' screens (dist/): copied from that build at every build of the site.
set(PC_NATIVE_BUILD ${CMAKE_SOURCE_DIR}/build CACHE PATH "The native build whose icons the site uses")
add_custom_target(site_icons ALL
  COMMAND ${CMAKE_COMMAND} -DFROM=${PC_NATIVE_BUILD}/dist/pictures -DTO=${SITE_DIR}/icons
          -P ${WEB_ASSETS}/copy_icons.cmake
  COMMENT "Copying the games' icons into the site")

# A page has no window icon: each game links a one-pixel stand-in for the icon that a
# native build makes from the game's own screen (dist/).
foreach(game tarnok gusherquest)
  set(icon_dir ${CMAKE_BINARY_DIR}/generated/icons)
  file(GENERATE OUTPUT ${icon_dir}/${game}_icon.h CONTENT
"#pragma once\n\n#include <cstdint>\n\nnamespace icons {\n\n\
inline constexpr int ${game}_size = 1;\n\
extern const std::uint8_t ${game}_rgba[${game}_size * ${game}_size * 4];\n\n}  // namespace icons\n")
  file(GENERATE OUTPUT ${icon_dir}/${game}_icon.cpp CONTENT
"#include \"${game}_icon.h\"\n\nnamespace icons {\n\nconst std::uint8_t ${game}_rgba[4] = {0, 0, 0, 0};\n\n}  // namespace icons\n")
  add_library(${game}_icon_pixels STATIC ${icon_dir}/${game}_icon.cpp)
  target_include_directories(${game}_icon_pixels PUBLIC ${CMAKE_BINARY_DIR}/generated)
endforeach()
