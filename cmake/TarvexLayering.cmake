# SPDX-FileCopyrightText: 2026 Velmaris Technology
# SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
# Dependencies point down the list of libraries and never up. Checked when
# the project is configured, so that a link that would tie a view library to
# the shell fails the build at once (the include rule is a test, see
# CheckLayering.cmake).

# Every target that target links, directly or through others.
function(_tarvex_linked_targets target out)
  set(seen "")
  set(queue "${target}")
  while(queue)
    list(POP_FRONT queue current)
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(libs ${current} ${property})
      if(NOT libs)
        continue()
      endif()
      foreach(lib IN LISTS libs)
        if(TARGET ${lib} AND NOT lib IN_LIST seen)
          list(APPEND seen ${lib})
          list(APPEND queue ${lib})
        endif()
      endforeach()
    endforeach()
  endwhile()
  set(${out} "${seen}" PARENT_SCOPE)
endfunction()

# tarvex_check_no_link(target forbidden...): fails when target links one of
# the forbidden targets. Targets not built in this configuration are skipped.
function(tarvex_check_no_link target)
  if(NOT TARGET ${target})
    return()
  endif()
  _tarvex_linked_targets(${target} linked)
  foreach(forbidden IN LISTS ARGN)
    if(forbidden IN_LIST linked)
      message(FATAL_ERROR "${target} links ${forbidden}, a library above it")
    endif()
  endforeach()
endfunction()

tarvex_check_no_link(tarvex_draw tarvex_shell tarvex_waves tarvex_output)
tarvex_check_no_link(tarvex_waves tarvex_shell)
tarvex_check_no_link(tarvex_output tarvex_shell)
tarvex_check_no_link(tarvex_case_commands tarvex_shell tarvex_waves)
tarvex_check_no_link(tarvex_analysis_case tarvex_shell tarvex_waves)
tarvex_check_no_link(tarvex_analysis_match tarvex_shell tarvex_waves)
tarvex_check_no_link(tarvex_case_result_values tarvex_shell tarvex_waves)
tarvex_check_no_link(tarvex_analysis_case_result tarvex_shell tarvex_waves)
tarvex_check_no_link(tarvex_reports_case_items tarvex_shell tarvex_waves tarvex_analysis_case tarvex_output)
tarvex_check_no_link(tarvex_reports_case tarvex_shell)
tarvex_check_no_link(tarvex_reports_case_draw tarvex_shell tarvex_waves)
tarvex_check_no_link(tarvex_reports_case_record tarvex_shell tarvex_waves tarvex_analysis_case tarvex_analysis_match)
tarvex_check_no_link(tarvex_reports_case_word tarvex_shell tarvex_waves)
tarvex_check_no_link(tarvex_reports_integrity tarvex_shell tarvex_reports_case)
