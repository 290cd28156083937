// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

// The ids of the main frame's menu and toolbar commands. The numbers are the
// ones the program has always used; views and tests name commands by them.
namespace CommandIds {

// File
constexpr int kOpenWaveFile = 32773;
constexpr int kOpenCaseFile = 32881;
// Carried by no menu or toolbar.
constexpr int kOpenFitFile = 32882;
constexpr int kSaveAs = 40046;
constexpr int kSaveAsQtv = 40101;
constexpr int kSaveResultRecord = 32880;
constexpr int kSaveAsVmdx = 40097;
constexpr int kOutputChannelSetting = 40080;
constexpr int kExcelFormat1 = 40076;
constexpr int kOutputOriginalToExcel = 40099;
// The force and ZV samples as a spreadsheet; carried by no menu or toolbar.
constexpr int kOutputExcelSamples = 40100;
constexpr int kIntegrityReport = 40102;
constexpr int kCapacityReport = 40104;
constexpr int kOutputImage = 32884;
constexpr int kCurvePrint = 32893;
constexpr int kCurvePrintPreview = 32895;
// The record report into Word; carried by no menu or toolbar.
constexpr int kRecordReport = 32883;
constexpr int kExit = 57665;

// Function switch
constexpr int kOriginalWave = 32805;
constexpr int kCaseAnalysis = 32806;
constexpr int kHolvanAnalysis = 32807;
constexpr int kPileDrivingMode = 40160;
constexpr int kYAxisLock = 40079;
constexpr int kDefectAutoAnalysis = 40111;
constexpr int kAnalysisInterface = 32808;
constexpr int kResultInterface = 32809;
constexpr int kParameterPanel = 40050;
constexpr int kLanguageChinese = 40106;
constexpr int kLanguageEnglish = 40107;

// Wave adjust (the curves of the original-wave pages)
constexpr int kWaveMoveUp = 32783;
constexpr int kWaveMoveDown = 32784;
constexpr int kWaveMoveLeft = 32785;
constexpr int kWaveMoveRight = 32786;
constexpr int kWaveRotateUp = 32789;
constexpr int kWaveRotateDown = 32790;
constexpr int kWaveReverse = 32791;
constexpr int kWaveFilter = 32793;
constexpr int kWaveZero = 40064;
constexpr int kWaveRestore = 32796;
constexpr int kWaveRotateZero = 40082;
// The last button of the wave-adjust toolbar; no part of the program
// handles it.
constexpr int kWaveAdjustSpare = 40039;

// CASE analysis: method and marker lock
constexpr int kMethodRsp = 32836;
constexpr int kMethodRmx = 32837;
constexpr int kMethodRmn = 32838;
constexpr int kMethodRsu = 32839;
constexpr int kFixLength = 32834;
constexpr int kFixWaveSpeed = 32835;

// CASE analysis: velocity curve adjust
constexpr int kVelocityAdjustLabel = 40027;
constexpr int kVelocityMoveUp = 32841;
constexpr int kVelocityMoveDown = 32842;
constexpr int kVelocityMoveLeft = 32843;
constexpr int kVelocityMoveRight = 32844;
constexpr int kVelocityMagnify = 32845;
constexpr int kVelocityReduce = 32846;
constexpr int kVelocityRotateUp = 32850;
constexpr int kVelocityRotateDown = 32851;
constexpr int kVelocityRestore = 32847;
constexpr int kVelocityRotateZero = 40042;
constexpr int kVelocityFilter = 40087;

// CASE analysis: force curve adjust
constexpr int kForceAdjustLabel = 40017;
constexpr int kForceMoveUp = 32853;
constexpr int kForceMoveDown = 32854;
constexpr int kForceMoveLeft = 32855;
constexpr int kForceMoveRight = 32856;
constexpr int kForceMagnify = 32857;
constexpr int kForceReduce = 32858;
constexpr int kForceRotateUp = 32859;
constexpr int kForceRotateDown = 32860;
constexpr int kForceRestore = 32861;
constexpr int kForceRotateZero = 40043;
constexpr int kForceFilter = 40086;

// CASE analysis: view stretch
constexpr int kDecreaseTimeScale = 40054;
constexpr int kIncreaseTimeScale = 40055;

// Setting
constexpr int kPileSetting = 32885;
constexpr int kOperationSetting = 40091;
constexpr int kCurveSetting = 40098;
constexpr int kStandard1 = 40172;
constexpr int kStandard2 = 40173;
constexpr int kStandard3 = 40174;

// Help
constexpr int kAbout = 40060;

// Pile-driving toolbar (handled by the pile-driving monitor)
constexpr int kPileReportSettings = 40167;
constexpr int kPileReportToWord = 40168;
constexpr int kPileReportPreview = 40169;
constexpr int kPileReportPrint = 40170;

} // namespace CommandIds
