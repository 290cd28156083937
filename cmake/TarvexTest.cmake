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
function(tarvex_add_test name)
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  # Helpers that tests of several folders share (tests/support).
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock tarvex_warnings)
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
endfunction()
