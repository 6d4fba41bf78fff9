# SPDX-License-Identifier: MIT
# Read by cpack before it builds the package: the Debian package's files under /usr, and
# SOURCE_DATE_EPOCH, the one time stamp of every file and archive member (source_time.cmake).
if(DEFINED CPACK_SOURCE_TOPLEVEL_TAG)  # cpack --config CPackSourceConfig.cmake
  message(FATAL_ERROR "The source release is made by: cmake --build BUILD_FOLDER --target source-release")
endif()
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
endif()
include("${CMAKE_CURRENT_LIST_DIR}/source_time.cmake")
source_time("${CPACK_DOSGAMES_SOURCE_DIR}" "${CPACK_DOSGAMES_RELEASE_DATE}" epoch)
set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
