# SPDX-License-Identifier: MIT
# Copies the games' icons that a native build made (FROM/SIZExSIZE/GAME.png) into the
# site as TO/GAME-SIZE.png: cmake -DFROM=... -DTO=... -P copy_icons.cmake
file(MAKE_DIRECTORY ${TO})
foreach(game tarnok gusherquest)
  foreach(size 32 256)
    set(icon ${FROM}/${size}x${size}/${game}.png)
    if(EXISTS ${icon})
      file(COPY_FILE ${icon} ${TO}/${game}-${size}.png ONLY_IF_DIFFERENT)
    else()
      message(WARNING "${icon} is missing: build the native tree first (cmake --build build) for the site's icons")
    endif()
  endforeach()
endforeach()
