# SPDX-License-Identifier: MIT
# The source release NAME.tar.xz (`cmake --build build --target source-release`): the files
# of the source's last commit (git archive), or, out of git, the files of the source folder
# but its build folders, all under NAME/, and SOURCE_TIME_FILE holding the source's time.
# Members sorted by name, root as owner, 0755 for folders and programs, 0644 for the rest,
# every time the source's: the same bytes whoever makes it, with whatever umask, and the
# same again when made from the unpacked release.
# usage: cmake -D SOURCE_DIR=... -D WORK_DIR=... -D NAME=... -D RELEASE_DATE=... -P source_release.cmake
foreach(v SOURCE_DIR WORK_DIR NAME RELEASE_DATE)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "source_release.cmake needs -D ${v}=...")
  endif()
endforeach()
include("${CMAKE_CURRENT_LIST_DIR}/source_time.cmake")
find_program(TAR tar REQUIRED)
find_program(XZ xz REQUIRED)

set(stage "${WORK_DIR}/source-release")
set(tree "${stage}/${NAME}")
file(REMOVE_RECURSE "${stage}")
file(MAKE_DIRECTORY "${tree}")
if(EXISTS "${SOURCE_DIR}/.git")
  find_program(GIT git REQUIRED)
  execute_process(COMMAND "${GIT}" -C "${SOURCE_DIR}" status --porcelain --untracked-files=no
                  OUTPUT_VARIABLE changed COMMAND_ERROR_IS_FATAL ANY)
  if(changed)
    message(WARNING "Changes not committed are not in the source release:\n${changed}")
  endif()
  execute_process(COMMAND "${GIT}" -C "${SOURCE_DIR}" archive --format=tar HEAD
                  COMMAND "${TAR}" -C "${tree}" -xf -
                  COMMAND_ERROR_IS_FATAL ANY)
else()
  # What .gitignore keeps out of git stays out here too.
  file(GLOB top RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*")
  foreach(entry ${top})
    if(entry MATCHES "^(build[^/]*|dumps)$" AND IS_DIRECTORY "${SOURCE_DIR}/${entry}")
      continue()
    endif()
    file(COPY "${SOURCE_DIR}/${entry}" DESTINATION "${tree}" PATTERN "*.sav" EXCLUDE PATTERN "*~" EXCLUDE)
  endforeach()
endif()
source_time("${SOURCE_DIR}" "${RELEASE_DATE}" epoch)
file(WRITE "${tree}/${SOURCE_TIME_FILE}" "${epoch}\n")

set(tarball "${WORK_DIR}/${NAME}.tar.xz")
file(REMOVE "${tarball}")
# a+rX: folders and files that some may run become 0755, the others 0644.
execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C
                        "${TAR}" --sort=name --format=gnu --owner=root:0 --group=root:0 --mode=u+rw,go-w,a+rX
                        "--mtime=@${epoch}" -C "${stage}" -cf - "${NAME}"
                COMMAND "${XZ}" -6 --threads=1 -c
                OUTPUT_FILE "${tarball}"
                RESULTS_VARIABLE statuses)
if(NOT statuses STREQUAL "0;0")
  file(REMOVE "${tarball}")
  message(FATAL_ERROR "tar and xz ended with ${statuses}: no ${tarball}")
endif()
file(REMOVE_RECURSE "${stage}")
message(STATUS "The source release: ${tarball}")
