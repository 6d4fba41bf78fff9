# SPDX-License-Identifier: MIT
# Writes the site's service worker (SITE_DIR/sw.js from SW_SOURCE) with the build's list (JSON) of
# files and their SHA-256, so that it stores only the files this build made, and with the
# files that belong to one game only (GAMES: its names), fetched when that game is played:
#   cmake -DSITE_DIR=... -DSW_SOURCE=.../sw.js -DGAMES="tarnok;gusherquest" -P site_files.cmake
file(GLOB_RECURSE paths RELATIVE ${SITE_DIR} LIST_DIRECTORIES false ${SITE_DIR}/*)
list(REMOVE_ITEM paths sw.js)
list(SORT paths)
set(files "")
set(all "")
foreach(path ${paths})
  file(SHA256 ${SITE_DIR}/${path} hash)
  string(APPEND files "\n    \"${path}\": \"${hash}\",")
  string(APPEND all "${path}=${hash};")
endforeach()
string(REGEX REPLACE ",$" "" files "${files}")
# A game's own files: its program and what comes with it, named after the game (its page and
# manifest are small and stay with the shared files).
set(games "")
foreach(game ${GAMES})
  set(own "")
  foreach(path ${paths})
    if(path MATCHES "^${game}[.-]" AND NOT path MATCHES "\\.(html|webmanifest)$")
      string(APPEND own "\"${path}\", ")
    endif()
  endforeach()
  string(REGEX REPLACE ", $" "" own "${own}")
  string(APPEND games "\n    \"${game}\": [${own}],")
endforeach()
string(REGEX REPLACE ",$" "" games "${games}")
string(SHA256 stamp "${all}")
string(SUBSTRING ${stamp} 0 16 stamp)
file(READ ${SW_SOURCE} source)
set(list "const site = {\n  \"stamp\": \"${stamp}\",\n  \"files\": {${files}\n  },\n  \"games\": {${games}\n  }\n};")
string(REPLACE "const site = {stamp: '', files: {}, games: {}};  // the build's list" "${list}" source "${source}")
# Written only when it changed, so that an unchanged build leaves the worker as it was.
set(target ${SITE_DIR}/sw.js)
set(old "")
if(EXISTS ${target})
  file(READ ${target} old)
endif()
if(NOT old STREQUAL source)
  file(WRITE ${target} "${source}")
endif()
