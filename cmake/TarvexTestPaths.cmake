# SPDX-FileCopyrightText: 2026 Velmaris Technology
# SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
# tarvex_test_paths: where the tests, benchmarks and fuzz targets find the
# checkout's samples, data and templates and the build's programs
# (tests/support/TestPaths.h).
#
# The paths are written into one small source of the build tree instead of
# onto each compile line as definitions: ccache keys a compile by its command
# line, and rewrites the paths of the sources and include folders relative to
# CCACHE_BASEDIR, but not a path inside a definition. A CI run from a clone in
# another folder then compiles this one small file anew and finds every test
# in the cache. Included after the program's folder (shell/): whether the
# build makes the program is known only then.
set(_paths ${PROJECT_BINARY_DIR}/TestPathsOfThisBuild.cpp)
set(_program "")
if(TARGET tarvex)
  set(_program "$<TARGET_FILE:tarvex>")
endif()
# Raw string literals: a folder's name may hold a quote or a backslash.
file(GENERATE OUTPUT ${_paths} CONTENT "// Written by CMake (cmake/TarvexTestPaths.cmake): the paths of this build.
#include \"TestPathsOfThisBuild.h\"

const char* const kTestSourceFolder = R\"tarvex(${PROJECT_SOURCE_DIR})tarvex\";
const char* const kTestInspectProgram = R\"tarvex($<TARGET_FILE:tarvex-inspect>)tarvex\";
const char* const kTestSampleGenProgram = R\"tarvex($<TARGET_FILE:tarvex-samplegen>)tarvex\";
const char* const kTestTarvexProgram = R\"tarvex(${_program})tarvex\";
")
add_library(tarvex_test_paths STATIC EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/tests/support/TestPaths.cpp ${_paths})
target_include_directories(tarvex_test_paths PUBLIC ${PROJECT_SOURCE_DIR}/tests/support)
target_link_libraries(tarvex_test_paths PRIVATE tarvex_warnings)
# The unity build would put the two files into one compile that misses in
# every clone. Built only for what links it (tests, benchmarks, fuzz targets).
set_target_properties(tarvex_test_paths PROPERTIES UNITY_BUILD OFF)
