// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "ExcelExport.h"

#include "AppSettings.h"
#include "CAccelChannel.h"
#include "CBlowRecord.h"
#include "CCaseCalc.h"
#include "DrivingRecordJob.h"
#include "CChannelSettings.h"
#include "COfficeExcel.h"
#include "DepthOrderMark.h"
#include "CStrainChannel.h"
#include "CW01File.h"
#include "DataFileType.h"
#include "DateText.h"
#include "FileErrorMessage.h"
#include "ForceUnit.h"
#include "FrameState.h"
#include "LengthText.h"
#include "MessageSink.h"
#include "ResultSummary.h"
#include "StaticCapacity.h"
#include "WaveSelection.h"
#include "X01Record.h"

#include <algorithm>
#include <charconv>
#include <ctime>
#include <sstream>
#include <string>

namespace {

// The full-width colon of the Chinese header lines.
constexpr const char* kColon = "\xEF\xBC\x9A";

// printf's "%.Nf" with a point, whatever the C locale says.
std::string Fixed(double value, int digits)
{
    char text[64];
    const std::to_chars_result written =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, digits);
    return std::string(text, written.ec == std::errc() ? written.ptr : text);
}

// The blow's time of day in local time; an empty cell when the seconds do
// not break down.
void SetBlowClock(COfficeExcel& excel, int row, int column, std::int32_t seconds)
{
    const std::time_t t = seconds;
    std::tm local{};
    if (localtime_r(&t, &local) != nullptr)
        excel.SetClockTime(row, column, local);
}

} // namespace

bool WritePileDrivingTable(COfficeExcel& excel, const std::string& sheet, const CTestInfo& info,
                           const TestParamBlock& params, const std::string& forceUnit,
                           const std::vector<DrivingTableRow>& rows)
{
    if (!excel.OpenSheet(sheet))
        return false;
    const bool english = g_UiLanguage == 1;
    const auto line = [&](const char* en, const char* zh, const std::string& value) {
        // A full-width colon is Chinese punctuation: English takes its own.
        return std::string(english ? en : zh) + (english ? ":" : kColon) + value;
    };
    const std::array<std::string, 11> header = {
        line("Project", "工程名称", info.m_strProjectName),
        line("Dept. Testing", "检测单位", info.m_strTestCompany),
        line("Tested By", "检测人员", info.m_strOperator),
        line("Date Const.", "灌注日期", DocumentDateText(info.m_strConstructionDate)),
        line("Date Testing", "检测日期", DocumentDateText(info.m_strTestDate)),
        line("Pile ID", "桩号", info.m_strPileId),
        line("Length(m)", "桩长(m)", Fixed(params.pileLength, 2)),
        line("LP(m)", "测桩下桩长(m)", Fixed(params.testLength, 2)),
        line("Area(m²)", "截面积(m²)", Fixed(params.area, 4)),
        line("Wave Speed(m/s)", "弹性波速(m/s)", Fixed(static_cast<double>(params.waveSpeed) * 1000.0, 0)),
        line("Calculated Speed(m/s)", "平均波速(m/s)",
             Fixed(static_cast<double>(params.overallWaveSpeed) * 1000.0, 0)),
    };
    for (std::size_t r = 0; r < header.size(); ++r)
        excel.SetCell(static_cast<int>(r) + 1, 1, header[r]);
    excel.SetSheetAlignment(COfficeExcel::kAlignCentre, COfficeExcel::kAlignMiddle);

    const std::string unit = "(" + forceUnit + ")";
    const std::array<std::string, 15> titles = {
        english ? " Date " : " 日期 ",
        english ? " Time " : " 时间 ",
        english ? "LP\n(m)" : "入土桩长\n(m)",
        english ? "BN\n" : "锤击号\n",
        " RSP \n" + unit,
        " RMX \n" + unit,
        "RSU\n" + unit,
        "FMX\n" + unit,
        "CSX\n(MPa)",
        "TSX\n(MPa)",
        "EMX\n(kN.m)",
        "DMX\n(mm)",
        "β",
        "DFN\n(mm)",
        "Jc",
    };
    for (std::size_t c = 0; c < titles.size(); ++c)
        excel.SetCell(12, static_cast<int>(c) + 1, titles[c]);

    // A length out of the depth order of the drive (typed off) is marked
    // as the monitor's tables mark it.
    std::vector<PileDrivingBlowRecord> lengths;
    for (const DrivingTableRow& row : rows) {
        PileDrivingBlowRecord b;
        b.blowNumber = row.blow;
        b.embeddedLength = row.embeddedLength;
        lengths.push_back(b);
    }
    const std::vector<std::int32_t> outOfOrder = OutOfDepthOrderBlows(lengths);
    int r = 13;
    for (const DrivingTableRow& row : rows) {
        excel.SetDate(r, 1, DocumentDateText(info.m_strTestDate));
        SetBlowClock(excel, r, 2, row.time);
        if (std::binary_search(outOfOrder.begin(), outOfOrder.end(), row.blow))
            excel.SetNumberMarkedAfter(r, 3, row.embeddedLength, LengthDecimals(row.embeddedLength), OutOfDepthOrderMark());
        else
            excel.SetNumber(r, 3, row.embeddedLength, LengthDecimals(row.embeddedLength));
        excel.SetNumber(r, 4, row.blow, 0);
        // Columns E to O, two decimals each.
        const std::array<double, 11> values = {row.rsp, row.rmx, row.rsu, row.fmx,  row.csx,  row.tsx,
                                               row.emx, row.dmx, row.beta, row.dfn, params.jc};
        for (std::size_t c = 0; c < values.size(); ++c)
            excel.SetNumber(r, static_cast<int>(c) + 5, values[c], 2);
        if (row.rmxAtLeast)
            excel.SetMarkedNumber(r, 6, row.rmx, 2, kAtLeastMark);
        ++r;
    }
    // The notes stand one row under the table, each across it, so that the
    // column fit leaves the dates' column its width.
    int noteRow = r + 1;
    const auto note = [&excel, &noteRow, &titles](const std::string& text) {
        excel.SetCell(noteRow, 1, text);
        excel.MergeRow(noteRow++, 1, static_cast<int>(titles.size()), COfficeExcel::kAlignLeft,
                       COfficeExcel::kAlignMiddle);
    };
    // RMX of a scan the record cut short is the least it can be.
    std::vector<PileDrivingBlowRecord> cut;
    for (const DrivingTableRow& row : rows) {
        PileDrivingBlowRecord b;
        b.blowNumber = row.blow;
        b.rmxAtLeast = row.rmxAtLeast;
        b.rmxScannedMs = row.rmxScannedMs;
        b.rmxFullMs = row.rmxFullMs;
        cut.push_back(b);
    }
    if (const std::string text = DrivingRmxAtLeastNote(cut, !english); !text.empty())
        note(text);
    // The blows worked without a channel that recorded nothing, named.
    std::vector<BlowSilentChannels> silent;
    for (const DrivingTableRow& row : rows)
        silent.push_back({row.blow, row.silent});
    // A row of its own for each blow's line.
    std::istringstream lines(SilentChannelsBlowsText(silent, !english));
    for (std::string blowLine; std::getline(lines, blowLine);)
        note(blowLine);
    if (!outOfOrder.empty())
        note(OutOfDepthOrderNote(!english));
    // Every CASE value of the table is read from ZV: the blows whose drift
    // correction moved it far are named under the table, as the report
    // names them.
    std::vector<BlowDriftNotice> drift;
    for (const DrivingTableRow& row : rows)
        drift.push_back({row.blow, row.drift});
    if (const std::string text = DriftNoticeBlowsText(drift, !english); !text.empty())
        note(text);
    excel.SetPrintTitleRows(12, 12);

    for (int h = 1; h <= 11; ++h)
        excel.MergeRow(h, 1, 6, COfficeExcel::kAlignLeft, COfficeExcel::kAlignMiddle);
    // The fit covers the merged header's columns; G to O keep width 10.
    excel.AutoFitColumns(1, 6);
    return true;
}

bool WriteOriginalSamples(COfficeExcel& excel, const std::string& sheet, const std::array<std::string, 4>& names,
                          const std::array<std::vector<float>, 4>& curves)
{
    if (!excel.OpenSheet(sheet))
        return false;
    excel.SetCell(1, 1, g_UiLanguage == 1 ? "No" : "序号");
    for (int c = 0; c < 4; ++c)
        excel.SetCell(1, c + 2, names[static_cast<std::size_t>(c)]);
    std::size_t rows = 0;
    for (const std::vector<float>& curve : curves)
        rows = std::max(rows, curve.size());
    for (int i = 0; i < static_cast<int>(rows); ++i) {
        excel.SetNumber(i + 2, 1, i, 0);
        for (int c = 0; c < 4; ++c) {
            const std::vector<float>& curve = curves[static_cast<std::size_t>(c)];
            const float v = static_cast<std::size_t>(i) < curve.size() ? curve[static_cast<std::size_t>(i)] : 0.0f;
            excel.SetNumber(i + 2, c + 2, v, 6);
        }
    }
    excel.SetPrintTitleRows(1, 1);
    excel.AutoFitColumns(1, 5);
    return true;
}

bool WriteOriginalStats(COfficeExcel& excel, const std::string& sheet, const RawBlowSamples& s)
{
    if (!excel.OpenSheet(sheet))
        return false;
    const std::array<const char*, 7> titles = {g_UiLanguage == 1 ? "No" : "序号", "orgF1", "orgF2", "orgFAvg", "orgV1", "orgV2", "orgVAvg"};
    for (std::size_t c = 0; c < titles.size(); ++c)
        excel.SetCell(1, static_cast<int>(c) + 1, titles[c]);

    // The maxima are of the values as written in each column: whole counts
    // for the channels, the averages to two decimals.
    const int n = std::clamp(s.count, 0, RawBlowSamples::kSamples);
    std::array<float, 6> largest{};
    for (int i = 0; i < n; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const std::array<float, 6> v = {
            s.force1[k], s.force2[k], (s.force1[k] + s.force2[k]) / 2.0f,
            s.velocity1[k], s.velocity2[k], (s.velocity1[k] + s.velocity2[k]) / 2.0f,
        };
        excel.SetNumber(i + 2, 1, i, 0);
        for (std::size_t c = 0; c < v.size(); ++c) {
            excel.SetNumber(i + 2, static_cast<int>(c) + 2, v[c], c == 2 || c == 5 ? 2 : 0);
            if (i == 0 || v[c] > largest[c])
                largest[c] = v[c];
        }
    }
    const std::array<const char*, 6> maxTitles = {"orgF1Max", "orgF2Max", "orgFAvgMax",
                                                  "orgV1Max", "orgV2Max", "orgVAvgMax"};
    for (std::size_t c = 0; c < maxTitles.size(); ++c) {
        excel.SetCell(1, static_cast<int>(c) + 8, maxTitles[c]);
        excel.SetNumber(2, static_cast<int>(c) + 8, largest[c], c == 2 || c == 5 ? 2 : 0);
    }
    excel.SetPrintTitleRows(1, 1);
    excel.AutoFitColumns(1, 13);
    return true;
}

// --- The export ---

ExcelExport::ExcelExport(const FrameState& frame, ExcelExportKind kind)
    : m_Kind(kind),
      m_nLanguage(g_UiLanguage),
      m_strPath(frame.GetFilePath()),
      m_nFileType(DataFileType::GetPathType(frame.GetFilePath())),
      m_strForceUnit(GetForceUnitText().toStdString()),
      m_TestInfo(frame.GetTestInfo()),
      m_Params(frame.GetTestParams()),
      m_pCaseCalc(std::make_unique<CCaseCalc>(frame.GetCaseCalc()))
{
    if (kind == ExcelExportKind::Driving)
        PrepareDriving(frame);
    else
        PrepareSamples(frame);
}

ExcelExport::~ExcelExport() = default;

bool ExcelExport::Applies(const FrameState& frame, ExcelExportKind kind)
{
    const int type = DataFileType::GetPathType(frame.GetFilePath());
    return kind != ExcelExportKind::Force || (type != DataFileType::X01 && type != DataFileType::W01);
}

void ExcelExport::Fail(const std::string& english, const std::string& chinese)
{
    if (m_strError.empty())
        m_strError = m_nLanguage == 1 ? english : chinese;
}

void ExcelExport::PrepareDriving(const FrameState& frame)
{
    const int count = m_TestInfo.m_nBlowCount;
    if (!RecordSwitchesBlows(m_nFileType, count)) {
        // A record of one blow: its row comes from the blow shown.
        if (frame.IsBlowValid(1))
            AddRow(frame, 1);
        m_nRows = static_cast<int>(m_Rows.size());
        return;
    }
    for (int blow = 1; blow <= count; ++blow) {
        if (frame.IsBlowValid(blow))
            m_Blows.push_back(blow);
    }
    if (m_Blows.empty())
        return;

    // The blows as the monitor computes them: the one shown from the frame,
    // the others on a copy of the record as the frame holds it.
    if (frame.IsBlowValid(frame.GetCurrentBlow())) {
        m_nShownBlow = frame.GetCurrentBlow();
        m_ShownRow = ComputeRow(frame, m_nShownBlow, &m_strShownNoCase);
    }
    m_pCopy = std::make_unique<FrameState>();
    frame.CopyRecordInto(*m_pCopy);
}

bool ExcelExport::RunStep(int index)
{
    if (Failed() || index < 0 || index >= StepCount() || m_pCopy == nullptr)
        return false;
    const int blow = m_Blows[static_cast<std::size_t>(index)];
    if (blow == m_nShownBlow) {
        if (m_strShownNoCase.empty())
            m_Rows.push_back(m_ShownRow);
        else
            m_LeftOut.push_back(NoCaseLeftOut(blow, m_strShownNoCase, m_nLanguage));
        m_nRows = static_cast<int>(m_Rows.size());
        return true;
    }
    FirstMessageSink kept;
    // The copy starts at the blow shown without holding it: every other
    // blow is a switch.
    if (!m_pCopy->SelectHammerBlow(blow, 0)) {
        const std::string why = kept.First();
        // A damaged blow hides none of the others: it is left out of the
        // table and named, as the monitor's table leaves it out.
        if (m_pCopy->IsHammerMarkedInvalid(blow)) {
            m_LeftOut.push_back({blow, why});
            return true;
        }
        Fail("Blow " + std::to_string(blow) + " could not be read" + (why.empty() ? "." : ": " + why),
             "无法读取第" + std::to_string(blow) + "锤" + (why.empty() ? "。" : ": " + why));
        return false;
    }
    AddRow(*m_pCopy, blow);
    m_nRows = static_cast<int>(m_Rows.size());
    return true;
}

void ExcelExport::AddRow(const FrameState& from, int blow)
{
    std::string noCase;
    const DrivingTableRow row = ComputeRow(from, blow, &noCase);
    if (noCase.empty())
        m_Rows.push_back(row);
    else
        m_LeftOut.push_back(NoCaseLeftOut(blow, noCase, m_nLanguage));
}

std::string ExcelExport::LeftOutText() const
{
    return DrivingLeftOutText(m_LeftOut, m_Rows.size(), m_nLanguage);
}

DrivingTableRow ExcelExport::ComputeRow(const FrameState& from, int blow, std::string* noCase) const
{
    // The copy's rows take the force unit the export was made with.
    const ThreadSettingsScope own(from.GetOwnSettings());
    // The monitor's routine, so that both tables show the same numbers.
    const DrivingBlowValues v = ComputeDrivingBlow(from, *m_pCaseCalc, noCase);
    DrivingTableRow row;
    row.blow = blow;
    row.time = static_cast<std::int32_t>(v.time);
    row.embeddedLength = v.tableEmbeddedLength;
    // Only forces take the display unit; stresses, energy and lengths keep
    // theirs.
    row.rsp = ToDisplayForce(v.rsp);
    row.rmx = ToDisplayForce(v.rmx);
    row.rmxAtLeast = v.rmxAtLeast;
    row.rmxScannedMs = v.rmxScannedMs;
    row.rmxFullMs = v.rmxFullMs;
    row.rsu = ToDisplayForce(v.rsu);
    row.fmx = ToDisplayForce(v.fmx);
    row.csx = v.csx;
    row.tsx = v.tsx;
    row.emx = v.emx;
    row.dmx = v.dmx;
    row.beta = v.beta;
    row.dfn = v.dfn;
    row.drift = v.drift;
    row.silent = v.silent;
    return row;
}

void ExcelExport::PrepareSamples(const FrameState& frame)
{
    const int blow = frame.GetCurrentBlow();
    if (m_Kind == ExcelExportKind::Original
        && (m_nFileType == DataFileType::X01 || m_nFileType == DataFileType::W01)) {
        // The statistics sheet holds the counts as the file stores them.
        m_pRaw = std::make_unique<RawBlowSamples>();
        FirstMessageSink kept;
        bool read = false;
        if (m_nFileType == DataFileType::X01) {
            auto rec = std::make_unique<X01Record>();
            CX01File file;
            file.m_bRawCounts = true;
            file.m_strPath = m_strPath;
            read = file.Read(*rec, blow - 1);
            if (read) {
                m_pRaw->force1 = rec->fCh[0];
                m_pRaw->force2 = rec->fCh[1];
                m_pRaw->velocity1 = rec->fCh[2];
                m_pRaw->velocity2 = rec->fCh[3];
            }
        } else {
            auto rec = std::make_unique<W01Record>();
            CW01File file;
            file.m_bRawCounts = true;
            file.m_strPath = m_strPath;
            read = blow >= 1 && file.Read(*rec, blow);
            if (read) {
                // The samples the blow holds, as its reader counts them:
                // the largest count a channel states, up to 1,024; the
                // positions past it hold no sample.
                const W01Blow& b = rec->blow;
                m_pRaw->count = std::min<int>(
                    std::max({b.nAccelCount[0], b.nAccelCount[1], b.nStrainCount[0], b.nStrainCount[1]}),
                    RawBlowSamples::kSamples);
                m_pRaw->force1 = rec->blow.fCh[2];
                m_pRaw->force2 = rec->blow.fCh[3];
                m_pRaw->velocity1 = rec->blow.fCh[0];
                m_pRaw->velocity2 = rec->blow.fCh[1];
            }
        }
        if (!read) {
            m_pRaw.reset();
            Fail("Blow " + std::to_string(blow) + " could not be read.",
                 "无法读取第" + std::to_string(blow) + "锤。");
        } else {
            m_nRows = m_pRaw->count;
        }
        return;
    }

    const bool original = m_Kind == ExcelExportKind::Original;
    // Each column names its unit: the raw strain in microstrain, the raw
    // acceleration in m/s², force and ZV in the chosen force unit. With
    // accelerometers in the strain places (sensor mode 1) those columns
    // hold accelerations, as the a-ε page shows them.
    const std::string force = "(" + m_strForceUnit + ")";
    const bool strainIsAccel = appSettings().m_nSensorMode == 1;
    const std::string strainUnit = strainIsAccel ? "(m/s²)" : "(µε)";
    m_Names = original ? std::array<std::string, 4>{"orgE1" + strainUnit, "orgE2" + strainUnit, "orgA1(m/s²)",
                                                    "orgA2(m/s²)"}
                       : std::array<std::string, 4>{"F1" + force, "F2" + force, "ZV1" + force, "ZV2" + force};
    // The strain curves hold thousandths (force = c² rho A strain with c in
    // km/s): a thousand times that is microstrain.
    const float strainScale = strainIsAccel ? 1.0f : 1000.0f;
    // Every sample of the blow, however many it holds: a sheet cut to
    // 1,024 rows would hand on a blow of 1,324 without its last 300 and
    // say nothing of it.
    const CBlowRecord& record = frame.GetBlowRecord();
    const int count = std::clamp(record.GetCount(), 0, CBlowRecord::kMaxSamples);
    for (int k = 0; k < 2; ++k) {
        const CStrainChannel* strain = record.GetStrainChannel(k);
        const CAccelChannel* accel = record.GetAccelChannel(k);
        const CCurveRef* first = strain == nullptr ? nullptr : original ? strain->GetStrainCurve() : strain->GetForceCurve();
        const CCurveRef* second = accel == nullptr ? nullptr : original ? accel->GetAccelCurve() : accel->GetZvCurve();
        for (const auto& [curve, column] : {std::pair{first, k}, std::pair{second, k + 2}}) {
            std::vector<float>& out = m_Curves[static_cast<std::size_t>(column)];
            out.assign(static_cast<std::size_t>(count), 0.0f);
            if (curve == nullptr)
                continue;
            const CWaveSeries& series = *curve->GetSeries();
            for (int i = 0; i < count; ++i) {
                const float v = i < series.GetCount() ? series.ValueAt(i) : 0.0f;
                // Force and ZV are both forces; the raw curves keep their
                // units, the strain in microstrain.
                const float raw = column < 2 ? v * strainScale : v;
                out[static_cast<std::size_t>(i)] = original ? raw : ToDisplayForce(v);
            }
        }
    }
    m_nRows = count;
}

bool ExcelExport::Save(const std::string& path)
{
    // A driving table without a blow is nothing to write: refused with why,
    // as the monitor and the driving report refuse it, rather than an empty
    // workbook given as done.
    if (m_Kind == ExcelExportKind::Driving && m_Rows.empty()) {
        if (m_LeftOut.empty())
            Fail("The pile-driving records show no blow: no blow of the record is valid.",
                 "打桩记录没有可显示的锤：记录中没有有效的锤。");
        else
            Fail(LeftOutText(), LeftOutText());
    }
    if (Failed())
        return false;
    COfficeExcel excel;
    excel.Create();
    const std::string sheet = "sheet1";
    if (m_Kind == ExcelExportKind::Driving)
        WritePileDrivingTable(excel, sheet, m_TestInfo, m_Params, m_strForceUnit, m_Rows);
    else if (m_pRaw != nullptr)
        WriteOriginalStats(excel, sheet, *m_pRaw);
    else
        WriteOriginalSamples(excel, sheet, m_Names, m_Curves);
    int error = 0;
    std::string failed;
    if (!excel.SaveAs(path, error, &failed)) {
        m_strError = WriteErrorText(failed, error);
        return false;
    }
    return true;
}
