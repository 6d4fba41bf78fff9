# SPDX-License-Identifier: MIT
# Run by CPack after it has built the Debian package: the package rebuilt by dpkg-deb so
# that its bytes depend on nothing but the staged files and SOURCE_DATE_EPOCH (fixed
# modes, root as owner, control.tar.xz, Installed-Size counted as dpkg counts it), and
# tarnok-dbgsym built beside it from the debugging data that debian_layout.cmake kept.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
find_program(DPKG_DEB dpkg-deb REQUIRED)

# fixed_modes(ROOT): 0755 for folders and the programs in usr/games, 0644 for the other
# files, whatever the umask of whoever built or unpacked them.
function(fixed_modes root)
  file(GLOB_RECURSE entries LIST_DIRECTORIES true "${root}/*")
  file(CHMOD "${root}" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                             WORLD_READ WORLD_EXECUTE)
  foreach(entry ${entries})
    file(RELATIVE_PATH relative "${root}" "${entry}")
    if(IS_SYMLINK "${entry}")
      continue()  # a link has no mode of its own
    elseif(IS_DIRECTORY "${entry}" OR relative MATCHES "^usr/games/")
      file(CHMOD "${entry}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                        WORLD_READ WORLD_EXECUTE)
    else()
      file(CHMOD "${entry}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    endif()
  endforeach()
endfunction()

# installed_size(ROOT VAR): the files' sizes in KiB, each rounded up, and 1 for every
# folder (ROOT included, DEBIAN not), as dpkg-gencontrol counts them; a link counts its
# target's name. Independent of the file system, unlike the blocks it takes.
function(installed_size root var)
  file(GLOB_RECURSE entries LIST_DIRECTORIES true "${root}/*")
  set(kib 1)
  foreach(entry ${entries})
    file(RELATIVE_PATH relative "${root}" "${entry}")
    if(relative MATCHES "^DEBIAN(/|$)")
      continue()
    elseif(IS_SYMLINK "${entry}")
      file(READ_SYMLINK "${entry}" target)
      string(LENGTH "${target}" bytes)
    elseif(IS_DIRECTORY "${entry}")
      set(bytes 1024)
    else()
      file(SIZE "${entry}" bytes)
    endif()
    math(EXPR kib "${kib} + (${bytes} + 1023) / 1024")
  endforeach()
  set(${var} ${kib} PARENT_SCOPE)
endfunction()

# build_deb(ROOT DEB): ROOT (with its DEBIAN folder) as DEB, by dpkg-deb in one thread so
# that xz compresses the same way on every machine.
function(build_deb root deb)
  fixed_modes("${root}")
  execute_process(COMMAND "${DPKG_DEB}" --root-owner-group -Zxz --threads-max=1 --build "${root}" "${deb}"
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
endfunction()

# md5sums(ROOT): DEBIAN/md5sums of the files under ROOT (not the links), as dpkg writes it.
function(md5sums root)
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${root}" "${root}/*")
  list(SORT files)
  set(sums "")
  foreach(f ${files})
    if(NOT f MATCHES "^DEBIAN/" AND NOT IS_SYMLINK "${root}/${f}")
      file(MD5 "${root}/${f}" sum)
      string(APPEND sums "${sum}  ${f}\n")
    endif()
  endforeach()
  file(WRITE "${root}/DEBIAN/md5sums" "${sums}")
endfunction()

list(FILTER CPACK_PACKAGE_FILES INCLUDE REGEX "\\.deb$")
if(NOT CPACK_PACKAGE_FILES MATCHES "^[^;]+$")
  message(FATAL_ERROR "Expected one Debian package from CPack, got: ${CPACK_PACKAGE_FILES}")
endif()
set(deb "${CPACK_PACKAGE_FILES}")
set(work "${CPACK_TOPLEVEL_DIRECTORY}/finish")
file(REMOVE_RECURSE "${work}")
file(MAKE_DIRECTORY "${work}")

# The package, rebuilt.
set(root "${work}/package")
execute_process(COMMAND "${DPKG_DEB}" --raw-extract "${deb}" "${root}" COMMAND_ERROR_IS_FATAL ANY)
installed_size("${root}" kib)
file(READ "${root}/DEBIAN/control" control)
string(REGEX REPLACE "\nInstalled-Size: [0-9]+\n" "\nInstalled-Size: ${kib}\n" control "${control}")
file(WRITE "${root}/DEBIAN/control" "${control}")
file(REMOVE "${deb}")
build_deb("${root}" "${deb}")

# tarnok-dbgsym, as Debian's build tools make a -dbgsym package: the debugging data by
# build id, for this very version of tarnok. CPack copies its own package out afterwards;
# this one goes there at once (and one of an earlier build goes away when there is none).
string(REGEX MATCH "\nArchitecture: ([^\n]+)" _ "\n${control}")
set(arch "${CMAKE_MATCH_1}")
set(name "${CPACK_DEBIAN_PACKAGE_NAME}")
if(NOT name)
  string(TOLOWER "${CPACK_PACKAGE_NAME}" name)
endif()
set(version "${CPACK_PACKAGE_VERSION}")
set(dbgsym_deb "${CPACK_PACKAGE_DIRECTORY}/${name}-dbgsym_${version}_${arch}.deb")
file(REMOVE "${dbgsym_deb}")
set(dbgsym "${CPACK_TOPLEVEL_DIRECTORY}/dbgsym")
if(NOT IS_DIRECTORY "${dbgsym}/usr/lib/debug/.build-id")
  return()
endif()
file(GLOB debug_files RELATIVE "${dbgsym}/usr/lib/debug/.build-id" "${dbgsym}/usr/lib/debug/.build-id/*/*.debug")
set(build_ids "")
foreach(f ${debug_files})
  string(REGEX REPLACE "^(..)/(.*)\\.debug$" "\\1\\2" id "${f}")
  list(APPEND build_ids ${id})
endforeach()
list(SORT build_ids)
list(JOIN build_ids " " build_ids)
set(root "${work}/dbgsym")
file(COPY "${dbgsym}/usr" DESTINATION "${root}")
# Debian's dbgsym packages keep their documents under the name of the package they serve.
file(MAKE_DIRECTORY "${root}/usr/share/doc")
file(CREATE_LINK "${name}" "${root}/usr/share/doc/${name}-dbgsym" SYMBOLIC)
installed_size("${root}" kib)
file(MAKE_DIRECTORY "${root}/DEBIAN")
file(WRITE "${root}/DEBIAN/control" "Package: ${name}-dbgsym
Source: ${name}
Version: ${version}
Auto-Built-Package: debug-symbols
Architecture: ${arch}
Maintainer: ${CPACK_PACKAGE_CONTACT}
Installed-Size: ${kib}
Depends: ${name} (= ${version})
Section: debug
Priority: optional
Description: debug symbols for ${name}
Build-Ids: ${build_ids}
")
md5sums("${root}")
build_deb("${root}" "${dbgsym_deb}")
message(STATUS "CPack: - package: ${dbgsym_deb} generated.")
