# SPDX-FileCopyrightText: 2026 Velmaris Technology
# SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
# The files that the unity build (TARVEX_UNITY) compiles on their own. Each
# shares a name in its anonymous namespace with another file of its library
# (a constant such as kTol, kEps or kOrigin; a helper such as Text, English,
# Tr, UiText, SlotSeries or ParseOptions; a local alias such as `using C`),
# or uses a name that another file's `using namespace` would make
# ambiguous, so that one compile of both fails. These names are each file's
# own business: the file is left out rather than renaming them.
# A shared name that still compiles, an overload with other parameters, is
# the risk the unity build brings: a call could pick the other file's
# helper. Those that remain (LocalClockText, ParseOptions, SlotSeries) take
# parameters of types that do not convert into one another.
set(tarvex_unity_skip
  analysis/CBndSetDlg.cpp
  analysis/CCmpSetDlg.cpp
  analysis/CSWDlg.cpp
  analysis/CTvxResTabView.cpp
  analysis/CUwDwDlg.cpp
  analysis/SoilModelPanel.cpp
  core/CCaseCalcBeta.cpp
  core/CPileDrivingMonitor.cpp
  core/CTvxModel.cpp
  draw/DrawWaveTool.cpp
  files/CFitFile.cpp
  files/CPdaTextConverter.cpp
  files/PdaFrameOps.cpp
  files/SaveAsCopyChannels.cpp
  files/SideInfoCommit.cpp
  output/CDlgPrintPage.cpp
  platform/CWaitView.cpp
  platform/CprogressDlg.cpp
  reports_case/CCaseHeadSetSaveDlg.cpp
  reports_case/CCaseHeadSetdlg.cpp
  reports_case/CCaseResPSDlg.cpp
  reports_case/CReportFour.cpp
  reports_case/CaseReportWordOutput.cpp
  reports_integrity/CDlgPileDrivingReportSettings.cpp
  reports_integrity/CDrawIntergrityReport.cpp
  reports_integrity/CIntergrityReport.cpp
  reports_integrity/CPileDrivingPrintContent.cpp
  reports_integrity/CReportDictionary.cpp
  reports_integrity/IntegrityWordExport.cpp
  shell/CPILEINFODlg.cpp
  shell/CPRJINFODlg.cpp
  shell/CSenAdjustDlg.cpp
  shell/CSenINFODlg.cpp
  shell/CSideInfoResGroup.cpp
  shell/CommandTable.cpp
  shell/CurvePrintPages.cpp
  shell/MainFrameModeCommands.cpp
  shell/PileSetDlg.cpp
  shell/ReportModeBatch.cpp
  shell/SideInfoView.cpp
  tools/query/CaseReportCommand.cpp
  tools/query/PictureCommand.cpp
  tools/query/ReportBatchCommand.cpp
  tools/query/ReportIntegrityCommand.cpp
  waves/CFEPage.cpp
  waves/CFZVPage.cpp
  waves/CVFEDPage.cpp
  waves/SCFZVED.cpp
  waves/VFOPSetDlg.cpp
  waves/WaveSelDlg.cpp
)
# The builds of the core alone (sanitizers) leave some folders out.
set(folders ${PROJECT_SOURCE_DIR})
set(known "")
while(folders)
  list(POP_FRONT folders dir)
  list(APPEND known ${dir})
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  list(APPEND folders ${subdirs})
endwhile()
foreach(file IN LISTS tarvex_unity_skip)
  get_filename_component(dir ${PROJECT_SOURCE_DIR}/${file} DIRECTORY)
  if(dir IN_LIST known)
    set_source_files_properties(${PROJECT_SOURCE_DIR}/${file} DIRECTORY ${dir}
      PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
endforeach()
