# SPDX-FileCopyrightText: 2026 Velmaris Technology
# SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
include(GoogleTest)

# tarvex_add_test(name SOURCES ... LIBS ... [GUI])
# Builds one test executable and registers its cases with CTest. GUI tests run
# on Qt's offscreen platform so they need no display, and share one main()
# that makes the QApplication (tests/platform/GuiTestMain.cpp).
#
# Each test belongs to its folder under tests/: the target tests-<folder>
# builds the folder's tests and CTest labels their cases <folder>, so that
# `make check-<folder>` rebuilds and reruns just them after an edit.
#
# A good part of a test file's compile is spent parsing GoogleTest, the same
# headers every time: the tests without Qt reuse a precompiled header of them
# (tarvex_finish_tests, called once every test is known, picks them out).
function(tarvex_add_test name)
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  # Helpers that tests of several folders share (tests/support).
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock tarvex_warnings)
  _tarvex_test_warnings(${name})
  if(ARG_GUI)
    target_link_libraries(${name} PRIVATE tarvex_gui_test_main)
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()

  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  if(NOT TARGET tests-${folder})
    add_custom_target(tests-${folder})
  endif()
  add_dependencies(tests-${folder} ${name})

  set(env "TZ=UTC")
  if(ARG_GUI)
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "${env}" LABELS ${folder})
  set_property(GLOBAL APPEND PROPERTY TARVEX_TESTS ${name})
endfunction()

# GCC 12 warns falsely of bounds and overlaps inside std::string's own
# concatenation once it is inlined (fixed in GCC 13); a test's strings built
# from a folder and a name meet it wherever the precompiled header changes
# what is inlined.
function(_tarvex_test_warnings target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-restrict -Wno-stringop-overflow)
  endif()
endfunction()

# Whether target links Qt, directly or through its libraries.
function(_tarvex_links_qt target out)
  set(found OFF)
  set(seen "")
  set(pending ${target})
  while(pending)
    list(POP_FRONT pending current)
    # $<LINK_ONLY:lib> and the like: the library inside.
    string(REGEX REPLACE "^\\$<[A-Z_]+:(.*)>$" "\\1" current "${current}")
    if(current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    if(current MATCHES "^Qt6?::")
      set(found ON)
      break()
    endif()
    if(NOT TARGET ${current})
      continue()
    endif()
    get_target_property(libs ${current} INTERFACE_LINK_LIBRARIES)
    if(libs)
      list(APPEND pending ${libs})
    endif()
    get_target_property(imported ${current} IMPORTED)
    get_target_property(type ${current} TYPE)
    if(NOT imported AND NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(libs ${current} LINK_LIBRARIES)
      if(libs)
        list(APPEND pending ${libs})
      endif()
    endif()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The tests that do not link Qt reuse one precompiled header of GoogleTest,
# gmock and the standard headers they pull in: it takes a quarter off such a
# test's compile. The tests that link Qt go without: most of their compile
# is Qt and the code they make, and with GCC 12 loading a header that holds
# Qt Widgets (some 300 MB), or GoogleTest alone, cost as much as the parsing
# it spared. A header is also refused where a test's compile lacks a macro
# it was made with, so it holds only what the tests share.
function(tarvex_finish_tests)
  get_property(tests GLOBAL PROPERTY TARVEX_TESTS)
  set(anchor ${CMAKE_CURRENT_BINARY_DIR}/TestPchAnchor.cpp)
  file(WRITE ${anchor} "// Makes the tests' precompiled header.\n")
  add_library(tarvex_test_pch OBJECT ${anchor})
  target_link_libraries(tarvex_test_pch PRIVATE GTest::gtest GTest::gmock tarvex_warnings)
  target_precompile_headers(tarvex_test_pch PRIVATE
    <gtest/gtest.h> <gmock/gmock.h> <algorithm> <cmath> <cstdint> <functional> <map> <memory> <string> <vector>)
  _tarvex_test_warnings(tarvex_test_pch)
  set(with_pch "")
  foreach(test IN LISTS tests)
    set(qt OFF)
    if(NOT TARVEX_CORE_ONLY)
      _tarvex_links_qt(${test} qt)
    endif()
    if(NOT qt)
      target_precompile_headers(${test} REUSE_FROM tarvex_test_pch)
      list(APPEND with_pch ${test})
    endif()
  endforeach()
  # ccache caches a compile that includes a precompiled header only when
  # told that the header's macros and times may be taken as they are (the
  # header itself is hashed with the source); only these compiles are told.
  if(CMAKE_CXX_COMPILER_LAUNCHER)
    set_property(TARGET tarvex_test_pch ${with_pch} PROPERTY CXX_COMPILER_LAUNCHER
      ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${CMAKE_CXX_COMPILER_LAUNCHER})
  endif()
endfunction()
