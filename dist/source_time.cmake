# SPDX-License-Identifier: MIT
# The time of a source: what the package and the source release are dated by.
set(SOURCE_TIME_FILE dist/source_date_epoch)  # in a source release, which has no git

# source_time(SOURCE_DIR RELEASE_DATE VAR): SOURCE_DATE_EPOCH from the environment when
# set; else the time of the last commit when SOURCE_DIR is a git checkout; else the time
# that the source release carries in SOURCE_TIME_FILE (that of its commit); else noon of
# RELEASE_DATE.
function(source_time source_dir release_date var)
  set(epoch "$ENV{SOURCE_DATE_EPOCH}")
  if(NOT epoch MATCHES "^[0-9]+$" AND EXISTS "${source_dir}/.git")
    find_program(GIT git)
    if(GIT)
      execute_process(COMMAND "${GIT}" -C "${source_dir}" log -1 --format=%ct
                      OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    endif()
  endif()
  if(NOT epoch MATCHES "^[0-9]+$" AND EXISTS "${source_dir}/${SOURCE_TIME_FILE}")
    file(STRINGS "${source_dir}/${SOURCE_TIME_FILE}" epoch LIMIT_COUNT 1 REGEX "^[0-9]+$")
  endif()
  if(NOT epoch MATCHES "^[0-9]+$")
    execute_process(COMMAND date -u -d "${release_date} 12:00" +%s
                    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  endif()
  set(${var} ${epoch} PARENT_SCOPE)
endfunction()
