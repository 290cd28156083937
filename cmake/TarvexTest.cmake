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
# A test file's compile is mostly the parsing of GoogleTest and Qt, the same
# headers every time: the tests reuse a precompiled header of them
# (tarvex_finish_tests, called once every test is known, picks them out).
# They compile without optimisation (tarvex_test_code): the code they test
# is the libraries', optimised as the program ships it.
function(tarvex_add_test name)
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  # Helpers that tests of several folders share (tests/support), with the
  # paths of the checkout's files and the built programs (TestPaths.h).
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} tarvex_test_paths GTest::gtest GTest::gmock tarvex_warnings
                        tarvex_test_code)
  _tarvex_test_warnings(${name})
  # Linked as an object, not from an archive: nothing refers to the check, it
  # registers itself (tests/support/TempFolderCheck.cpp).
  if(NOT TARGET tarvex_test_temp_check)
    add_library(tarvex_test_temp_check OBJECT EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/tests/support/TempFolderCheck.cpp)
    target_link_libraries(tarvex_test_temp_check PRIVATE GTest::gtest tarvex_warnings tarvex_test_code)
  endif()
  target_link_libraries(${name} PRIVATE tarvex_test_temp_check)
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

  set(cost 0)
  if(DEFINED _tarvex_test_cost_${name})
    set(cost ${_tarvex_test_cost_${name}})
  endif()
  set(properties ENVIRONMENT TZ=UTC LABELS ${folder} COST ${cost})
  # One variable a property: gtest_discover_tests passes the properties on as
  # one flat list, in which a second variable of ENVIRONMENT would be read as
  # a property's name and shift the label and the cost out of place.
  if(ARG_GUI)
    list(APPEND properties ENVIRONMENT_MODIFICATION QT_QPA_PLATFORM=set:offscreen)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ${properties})
  set_property(GLOBAL APPEND PROPERTY TARVEX_TESTS ${name})
endfunction()

# The test executables whose longest case takes seconds (the office suite's
# conversions, runs of tarvex-inspect, fits of whole blows), with about those
# seconds on two cores. CTest starts the costliest cases first, so that a run
# on few cores does not end with one job waiting out a long case alone. It
# goes by the times it measured once a build tree has run its tests; these
# serve a fresh one, as CI's is.
set(_tarvex_test_costs
  PageSettingsDocumentsTest=60 DocumentTextsTest=35 PrintedCellsTest=25 IntegrityMarkersOnCurvesTest=22 ExcelExportTest=20 LongestTextReportTest=12
  CapacityReportLibreOfficeTest=8 IntegrityWordLibreOfficeTest=7 RecordReportLibreOfficeTest=6
  WordPagesLibreOfficeTest=6 WordLibreOfficeTest=6 OutputTargetToolTest=5 PictureLibreOfficeTest=5
  CDrawIntergrityReportTest=5 DamagedRecordToolTest=4 CStagedFitTest=3 PdfWriteToolTest=2
  BedBlowInTheWindowTest=2 GbkPathToolTest=2 ReportToolTest=2)
# The Word documents and workbooks read on the office suite's pages.
list(APPEND _tarvex_test_costs WordCellsTest=50 IntegrityWordPagesTest=30 WorkbookCellsTest=25)
foreach(entry IN LISTS _tarvex_test_costs)
  string(REPLACE "=" ";" entry "${entry}")
  list(GET entry 0 test)
  list(GET entry 1 seconds)
  set(_tarvex_test_cost_${test} ${seconds})
endforeach()

# The tests' own code compiles at -O0: a tenth to a fifth less time per test
# file than at -O2, and a test's own code is seldom where its run time goes.
# Linked after tarvex_warnings, so that its -O0 also follows the sanitizer
# build's -O1. The precompiled headers take it too: GCC refuses a header made
# with another level of optimisation (__OPTIMIZE__).
add_library(tarvex_test_code INTERFACE)
target_compile_options(tarvex_test_code INTERFACE -O0)
# QtTest defines the test's build and source folders for QFINDTESTDATA, which
# the tests do not use (they find their files through TestPaths.h). The
# folders differ in every checkout, and ccache keys a compile by its command
# line: without them undefined and left out of that key (tarvex_finish_tests),
# no widget test compile is found again from a clone in another folder.
target_compile_options(tarvex_test_code INTERFACE -UQT_TESTCASE_BUILDDIR -UQT_TESTCASE_SOURCEDIR)

# GCC 12 warns falsely of bounds and overlaps inside std::string's own
# concatenation once it is inlined (fixed in GCC 13); a test's strings built
# from a folder and a name meet it wherever the precompiled header changes
# what is inlined.
function(_tarvex_test_warnings target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-restrict -Wno-stringop-overflow)
  endif()
endfunction()

# Whether target links a library whose name matches pattern (Qt6::Widgets,
# any Qt6::), directly or through its libraries.
function(_tarvex_links target pattern out)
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
    if(current MATCHES "${pattern}")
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

# Two precompiled headers serve the tests: one of GoogleTest, gmock and the
# standard headers for those without Qt, and one that adds the Qt headers the
# widget tests include most for those that link Qt Widgets: it takes a
# quarter off a widget test's compile at -O0. QtTest's headers stay out: they
# use QT_TESTCASE_BUILDDIR, which differs by folder, and GCC refuses a header
# made with a macro that a compile defines otherwise. The other Qt tests (Qt
# Core or Gui alone, too few to pay for a third header) go without.
function(_tarvex_test_pch target)
  set(anchor ${CMAKE_CURRENT_BINARY_DIR}/${target}.cpp)
  file(WRITE ${anchor} "// Makes a precompiled header of the tests.\n")
  add_library(${target} OBJECT ${anchor})
  target_link_libraries(${target} PRIVATE GTest::gtest GTest::gmock ${ARGN} tarvex_warnings tarvex_test_code)
  target_precompile_headers(${target} PRIVATE
    <gtest/gtest.h> <gmock/gmock.h> <algorithm> <cmath> <cstdint> <functional> <map> <memory> <string> <vector>)
  _tarvex_test_warnings(${target})
endfunction()

function(tarvex_finish_tests)
  get_property(tests GLOBAL PROPERTY TARVEX_TESTS)
  # A renamed or removed test would silently lose its place at the front.
  foreach(entry IN LISTS _tarvex_test_costs)
    string(REGEX REPLACE "=.*" "" test "${entry}")
    if(NOT test IN_LIST tests AND NOT TARVEX_CORE_ONLY)
      message(FATAL_ERROR "The test costs name ${test}, which is no test")
    endif()
  endforeach()
  _tarvex_test_pch(tarvex_test_pch)
  set(pch_targets tarvex_test_pch)
  if(NOT TARVEX_CORE_ONLY)
    _tarvex_test_pch(tarvex_test_qt_pch Qt6::Widgets)
    target_precompile_headers(tarvex_test_qt_pch PRIVATE
      <QAction> <QApplication> <QCheckBox> <QComboBox> <QDir> <QFile> <QGroupBox> <QImage> <QLabel>
      <QLineEdit> <QPainter> <QPushButton> <QString> <QTemporaryDir> <QTimer> <QWidget>)
    list(APPEND pch_targets tarvex_test_qt_pch)
  endif()
  set(with_pch "")
  foreach(test IN LISTS tests)
    set(qt OFF)
    set(widgets OFF)
    if(NOT TARVEX_CORE_ONLY)
      _tarvex_links(${test} "^Qt6?::" qt)
      _tarvex_links(${test} "^Qt6?::Widgets$" widgets)
    endif()
    if(widgets)
      target_precompile_headers(${test} REUSE_FROM tarvex_test_qt_pch)
      list(APPEND with_pch ${test})
    elseif(NOT qt)
      target_precompile_headers(${test} REUSE_FROM tarvex_test_pch)
      list(APPEND with_pch ${test})
    endif()
  endforeach()
  # The tests' compiles tell ccache what a precompiled header needs (see
  # cmake/ccache-compile).
  if(CCACHE_PROGRAM)
    set_property(TARGET ${pch_targets} ${tests} PROPERTY CXX_COMPILER_LAUNCHER
      ${PROJECT_SOURCE_DIR}/cmake/ccache-compile --tests ${CCACHE_PROGRAM})
  endif()
endfunction()
