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
  endif()
endforeach()
foreach(asset index.html pc.js page.css)
  configure_file(${WEB_ASSETS}/${asset} ${SITE_DIR}/${asset} COPYONLY)
endforeach()
