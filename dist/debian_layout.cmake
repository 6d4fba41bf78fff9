# SPDX-License-Identifier: MIT
# Run by CPack on the staged files before it builds the Debian package: the programs go
# to /usr/games, where Debian keeps games, instead of the bin folder of a plain install.
# Nothing else names that folder: the menu entries find the programs on the PATH, and
# tarnok-desktop finds tarnok beside itself.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()  # the source release is the source as it is
endif()
set(usr "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(NOT IS_DIRECTORY "${usr}/bin" OR EXISTS "${usr}/games")
  message(FATAL_ERROR "Expected the staged programs in ${usr}/bin and no ${usr}/games")
endif()
file(RENAME "${usr}/bin" "${usr}/games")

# Stripped of their symbols, debugging data and the compilers' notes, as Debian's own
# packages are.
foreach(program ${CPACK_DOSGAMES_PROGRAMS})
  execute_process(COMMAND "${CPACK_DOSGAMES_STRIP}" --remove-section=.comment --remove-section=.note
                          "${usr}/games/${program}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
