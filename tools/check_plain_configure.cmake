# SPDX-License-Identifier: MIT
# Configures the tree in WORK the way a packager or a newcomer does (`cmake -S SOURCE -B WORK`, no
# preset and no options) and fails unless the result is a release build: BN_DEVELOPMENT_BUILD off,
# so the executable keeps the release ad rules, backend values and save names.
# Run: cmake -DSOURCE=<tree> -DWORK=<empty folder> -P tools/check_plain_configure.cmake
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${WORK} -DBN_BUILD_TESTS=OFF
  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "plain configure failed: ${err}")
endif()
file(STRINGS ${WORK}/CMakeCache.txt flag REGEX "^BN_DEVELOPMENT_BUILD:")
file(REMOVE_RECURSE ${WORK})
if(NOT flag STREQUAL "BN_DEVELOPMENT_BUILD:BOOL=OFF")
  message(FATAL_ERROR "a plain configure gives '${flag}', not a release build")
endif()
message(STATUS "plain configure: ${flag}")
