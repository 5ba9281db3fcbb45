# SPDX-License-Identifier: MIT
# Read by cpack before each package is made. Two packages of the same commit have the same bytes:
# every time stamp in them is the commit's (SOURCE_DATE_EPOCH, unless the caller sets it), or the
# latest changelog entry's where the sources are not a git checkout.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(COMMAND git -C "${CPACK_BN_SOURCE_DIR}" log -1 --format=%ct
                  OUTPUT_VARIABLE bn_epoch OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE bn_rc ERROR_QUIET)
  if(NOT bn_rc EQUAL 0 OR bn_epoch STREQUAL "")
    execute_process(COMMAND dpkg-parsechangelog -l "${CPACK_BN_SOURCE_DIR}/dist/changelog" -STimestamp
                    OUTPUT_VARIABLE bn_epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
  if(NOT bn_epoch STREQUAL "")
    set(ENV{SOURCE_DATE_EPOCH} "${bn_epoch}")
  endif()
endif()
