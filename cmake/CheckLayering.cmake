# SPDX-FileCopyrightText: 2026 Velmaris Technology
# SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
cmake_minimum_required(VERSION 3.25)
# Run with cmake -DSOURCE_DIR=... -P: fails when a library includes a header
# of a library above it. Views reach the frame through the function-view
# interface of draw/; including the shell instead would tie every view to
# the main window and make the shell impossible to put on top.

# folder: the folders whose headers it must not include.
set(rules
  "draw:shell,waves,analysis,output,reports_case,reports_integrity"
  "waves:shell,reports_case,reports_integrity"
  "analysis:shell,reports_case,reports_integrity"
  "output:shell,reports_case,reports_integrity"
  "reports_case:shell,reports_integrity"
  "reports_integrity:shell,reports_case")

set(failures "")
foreach(rule IN LISTS rules)
  string(REPLACE ":" ";" parts "${rule}")
  list(GET parts 0 folder)
  list(GET parts 1 forbidden)
  string(REPLACE "," ";" forbidden "${forbidden}")
  if(NOT IS_DIRECTORY "${SOURCE_DIR}/${folder}")
    continue()
  endif()
  set(headers "")
  foreach(above IN LISTS forbidden)
    file(GLOB found RELATIVE "${SOURCE_DIR}/${above}" "${SOURCE_DIR}/${above}/*.h")
    foreach(header IN LISTS found)
      # A header of the folder itself with the same name is its own.
      if(NOT EXISTS "${SOURCE_DIR}/${folder}/${header}")
        list(APPEND headers "${header}")
        set(owner_${header} "${above}")
      endif()
    endforeach()
  endforeach()
  file(GLOB_RECURSE sources "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" name "${line}")
      get_filename_component(name "${name}" NAME)
      if(name IN_LIST headers)
        file(RELATIVE_PATH shown "${SOURCE_DIR}" "${source}")
        string(APPEND failures "  ${shown} includes ${owner_${name}}/${name}\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(failures)
  message(FATAL_ERROR "A library includes a library above it:\n${failures}")
endif()
message(STATUS "Every library includes only the libraries below it")
