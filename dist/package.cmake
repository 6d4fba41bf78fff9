# SPDX-License-Identifier: MIT
# The Debian packages, tarnok_VERSION_ARCH.deb and tarnok-dbgsym_VERSION_ARCH.deb: `cpack
# -G DEB` in the build folder (the files `cmake --install` installs, under /usr, the
# programs in /usr/games), or `cpack --preset release`.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarnok)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The dosgames developers")
set(CPACK_PACKAGE_CONTACT ${PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "peg solitaire and an oil exploration game from DOS")
set(CPACK_PACKAGE_DESCRIPTION
"Two classic DOS keyboard games rebuilt for Linux, each in a window, in a
terminal or headless.

tarnok is peg solitaire on the 37-hole board: the standard game, built-in
boards and endgame patterns, a board editor, a move log with look-back and one
saved game. tarnok-solve tells whether a board can still be won, and how.

gusherquest is an oil exploration business game: random reservoirs shown as
contour maps and wire frames, drilling, well logs, completion and a running
cash balance.")
# The programs are stripped as Debian strips them, their debugging data kept for
# tarnok-dbgsym (debian_layout.cmake); the package is then rebuilt with fixed modes and
# sizes, and tarnok-dbgsym built beside it (deb_finish.cmake).
set(CPACK_STRIP_FILES OFF)
set(CPACK_DOSGAMES_STRIP ${CMAKE_STRIP})
set(CPACK_DOSGAMES_OBJCOPY ${CMAKE_OBJCOPY})
set(CPACK_DOSGAMES_READELF ${CMAKE_READELF})
set(CPACK_DOSGAMES_PROGRAMS tarnok gusherquest tarnok-solve)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# The same package from the same source, wherever and whenever it is built: every time in
# it is SOURCE_DATE_EPOCH, taken when cpack runs (source_time.cmake).
set(CPACK_DOSGAMES_SOURCE_DIR ${CMAKE_SOURCE_DIR})
set(CPACK_DOSGAMES_RELEASE_DATE ${DOSGAMES_RELEASE_DATE})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/cpack_settings.cmake)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${DOSGAMES_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian_layout.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/deb_finish.cmake)

# The source release, tarnok-VERSION.tar.xz, in the build folder (source_release.cmake).
# CPack's own source package would take the folder as it stands, untracked files and all:
# cpack_settings.cmake refuses it.
add_custom_target(source-release
  COMMAND ${CMAKE_COMMAND} -D SOURCE_DIR=${CMAKE_SOURCE_DIR} -D WORK_DIR=${CMAKE_BINARY_DIR}
          -D NAME=tarnok-${PROJECT_VERSION} -D RELEASE_DATE=${DOSGAMES_RELEASE_DATE}
          -P ${CMAKE_CURRENT_LIST_DIR}/source_release.cmake
  VERBATIM)
# The values above go into the CPack files as they are written here.
set(CPACK_VERBATIM_VARIABLES ON)
include(CPack)
