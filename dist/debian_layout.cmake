# SPDX-License-Identifier: MIT
# Run by CPack on the staged files before it builds the Debian package: the programs go
# to /usr/games, where Debian keeps games, instead of the bin folder of a plain install,
# and their debugging data goes to the files of tarnok-dbgsym (deb_finish.cmake builds it).
# Nothing else names /usr/games: the menu entries find the programs on the PATH, and
# tarnok-desktop finds tarnok beside itself.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
set(usr "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(NOT IS_DIRECTORY "${usr}/bin" OR EXISTS "${usr}/games")
  message(FATAL_ERROR "Expected the staged programs in ${usr}/bin and no ${usr}/games")
endif()
file(RENAME "${usr}/bin" "${usr}/games")

# As Debian's packages have them: each program's debugging data in a file of its own,
# /usr/lib/debug/.build-id/XX/REST.debug by the program's build id (where gdb looks), and
# the program stripped of its symbols, debugging data and the compilers' notes, keeping a
# .gnu_debuglink to that file. A build without debugging data has no dbgsym package.
set(dbgsym "${CPACK_TOPLEVEL_DIRECTORY}/dbgsym")
file(REMOVE_RECURSE "${dbgsym}")
foreach(program ${CPACK_DOSGAMES_PROGRAMS})
  set(path "${usr}/games/${program}")
  execute_process(COMMAND "${CPACK_DOSGAMES_READELF}" --notes --section-headers "${path}"
                  OUTPUT_VARIABLE about COMMAND_ERROR_IS_FATAL ANY)
  if(about MATCHES "\\.debug_info" AND about MATCHES "Build ID: ([0-9a-f][0-9a-f])([0-9a-f]+)")
    set(debug_dir "${dbgsym}/usr/lib/debug/.build-id/${CMAKE_MATCH_1}")
    set(debug_file "${debug_dir}/${CMAKE_MATCH_2}.debug")
    file(MAKE_DIRECTORY "${debug_dir}")
    execute_process(COMMAND "${CPACK_DOSGAMES_OBJCOPY}" --only-keep-debug --compress-debug-sections
                            "${path}" "${debug_file}" COMMAND_ERROR_IS_FATAL ANY)
  else()
    message(STATUS "${program} has no debugging data or no build id: no debugging symbols for it")
    unset(debug_file)
  endif()
  execute_process(COMMAND "${CPACK_DOSGAMES_STRIP}" --remove-section=.comment --remove-section=.note "${path}"
                  COMMAND_ERROR_IS_FATAL ANY)
  if(DEFINED debug_file)
    execute_process(COMMAND "${CPACK_DOSGAMES_OBJCOPY}" "--add-gnu-debuglink=${debug_file}" "${path}"
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()
