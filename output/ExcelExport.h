// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CTestInfo.h"
#include "DriftNotice.h"
#include "RecordedNothing.h"
#include "DrivingRecordJob.h"
#include "TestParamBlock.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CCaseCalc;
class COfficeExcel;
class FrameState;

// What the spreadsheet commands write.
enum class ExcelExportKind {
    // The pile-driving table: header lines, column titles, a row per blow.
    Driving,
    // The blow's raw samples: the statistics sheet for X01 and W01 records,
    // else the strain and acceleration curves of the first two channels.
    Original,
    // Force and ZV of the first two channel pairs, in the display unit.
    Force,
};

// One row of the pile-driving table, in the units it is shown in.
struct DrivingTableRow {
    int blow = 0;
    std::int32_t time = 0; // seconds since 1970
    float embeddedLength = 0.0f;
    // In the display force unit.
    float rsp = 0.0f, rmx = 0.0f, rsu = 0.0f, fmx = 0.0f;
    // The record cut RMX's scan short: rmx is the least, over the span given.
    bool rmxAtLeast = false;
    float rmxScannedMs = 0.0f, rmxFullMs = 0.0f;
    float csx = 0.0f, tsx = 0.0f; // MPa
    float emx = 0.0f;             // kN.m
    float dmx = 0.0f, dfn = 0.0f; // mm
    float beta = 0.0f;
    // How far the velocity drift correction moved the blow's ZV.
    DriftNotice drift;
    // The chosen channels that recorded nothing and were left out.
    SilentChannels silent;
};

// The samples of the statistics sheet, as stored in the file: an X01 or
// W01 blow holds up to 1,024 a channel, count of them its own.
struct RawBlowSamples {
    static constexpr int kSamples = 1024;
    int count = kSamples;
    std::array<float, kSamples> force1{}, force2{}, velocity1{}, velocity2{};
};

// The sheet writers. Each opens "sheet1" first; false when it cannot.
bool WritePileDrivingTable(COfficeExcel& excel, const std::string& sheet, const CTestInfo& info,
                           const TestParamBlock& params, const std::string& forceUnit,
                           const std::vector<DrivingTableRow>& rows);
// names: the four column titles; curves: four series of samples, written
// "%f" a row for every sample of the longest (0 past a shorter one's end):
// a blow of 4,096 samples fills 4,096 rows, which any sheet holds.
bool WriteOriginalSamples(COfficeExcel& excel, const std::string& sheet, const std::array<std::string, 4>& names,
                          const std::array<std::vector<float>, 4>& curves);
bool WriteOriginalStats(COfficeExcel& excel, const std::string& sheet, const RawBlowSamples& samples);

// One spreadsheet export of the open record, in three stages so that the
// long parts run where they must:
//  - the constructor takes copies of what it needs from the frame (GUI
//    thread);
//  - RunStep(0), RunStep(1) ... load and compute one listed blow each, on a
//    copy of the record opened for the export, so that the blow the frame
//    shows never changes (GUI thread: the readers report through the
//    program's message boxes);
//  - Save builds the sheet and writes the workbook from the copies alone,
//    so it may run on a worker.
// A failure at any stage leaves no file at the chosen path; Failed() and
// ErrorText() tell why.
class ExcelExport {
public:
    ExcelExport(const FrameState& frame, ExcelExportKind kind);
    ~ExcelExport();
    ExcelExport(const ExcelExport&) = delete;
    ExcelExport& operator=(const ExcelExport&) = delete;

    ExcelExportKind Kind() const { return m_Kind; }
    // The steps RunStep takes; 0 when the export computes nothing per blow.
    int StepCount() const { return static_cast<int>(m_Blows.size()); }
    // Computes step index; false when it failed (the export then stops).
    bool RunStep(int index);
    // Builds the workbook and writes it to path; false on failure, and for
    // a driving table without a blow to write (every blow left out, or none
    // valid), which ErrorText then explains.
    bool Save(const std::string& path);

    bool Failed() const { return !m_strError.empty(); }
    // The message for the engineer, in the interface language.
    const std::string& ErrorText() const { return m_strError; }
    // Rows of data written (blows, or samples: every sample of the blow).
    int Rows() const { return m_nRows; }
    // The driving table's blows without a CASE value (their toe reflection
    // returns at or past their record's end) or whose record is damaged,
    // left out of it, named with why; empty when none was.
    std::string LeftOutText() const;
    const std::vector<DrivingLeftOutBlow>& LeftOut() const { return m_LeftOut; }
    // True when the frame's record can be exported as kind at all (the
    // force kind has nothing for X01 and W01 records).
    static bool Applies(const FrameState& frame, ExcelExportKind kind);

private:
    void Fail(const std::string& english, const std::string& chinese);
    void PrepareDriving(const FrameState& frame);
    void PrepareSamples(const FrameState& frame);
    // The blow's row, or none when the blow has no CASE value (then named
    // in m_LeftOut).
    void AddRow(const FrameState& from, int blow);
    DrivingTableRow ComputeRow(const FrameState& from, int blow, std::string* noCase) const;

    ExcelExportKind m_Kind;
    int m_nLanguage = 0;
    std::string m_strPath;
    int m_nFileType = -1;
    std::string m_strForceUnit;
    CTestInfo m_TestInfo;
    TestParamBlock m_Params;
    std::unique_ptr<CCaseCalc> m_pCaseCalc;
    // A copy of the record as the frame holds it (edits not saved
    // included): the other blows switch here.
    std::unique_ptr<FrameState> m_pCopy;
    // The blow the frame shows and its row, computed from the frame.
    int m_nShownBlow = 0;
    DrivingTableRow m_ShownRow;
    std::string m_strShownNoCase;
    // Blow numbers still listed; for a one-blow record the blow shown.
    std::vector<int> m_Blows;
    std::vector<DrivingTableRow> m_Rows;
    std::vector<DrivingLeftOutBlow> m_LeftOut;
    // The sample sheet.
    std::array<std::string, 4> m_Names;
    std::array<std::vector<float>, 4> m_Curves;
    // The statistics sheet (X01 and W01).
    std::unique_ptr<RawBlowSamples> m_pRaw;
    std::string m_strError;
    int m_nRows = 0;
};

// Runs the export while the progress window shows how far it is: the blows
// in steps on the GUI thread, the workbook on a worker. The window closes
// whatever the outcome. True when the file was written.
bool RunExcelExport(ExcelExport& job, const std::string& path);
