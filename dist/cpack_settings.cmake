# SPDX-License-Identifier: MIT
# Read by cpack before each package it builds: the Debian package's files under /usr (the
# source release has the source folder at its top), and SOURCE_DATE_EPOCH, the one time
# stamp of every file and archive member (from the environment, the last commit, or the
# release).
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
endif()
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  return()
endif()
set(epoch "")
find_program(GIT git)
if(GIT AND EXISTS "${CPACK_DOSGAMES_SOURCE_DIR}/.git")
  execute_process(COMMAND ${GIT} -C "${CPACK_DOSGAMES_SOURCE_DIR}" log -1 --format=%ct
                  OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
if(NOT epoch MATCHES "^[0-9]+$")
  execute_process(COMMAND date -u -d "${CPACK_DOSGAMES_RELEASE_DATE} 12:00" +%s
                  OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
endif()
set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
