// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CRecordReport.h"
#include "WordXml.h"

#include "AppSettings.h"
#include "CBlowRecord.h"
#include "CCaseCalc.h"
#include "CStagedFit.h"
#include "CTestInfo.h"
#include "CTvxModel.h"
#include "CaseReportValues.h"
#include "DateText.h"
#include "DriftNotice.h"
#include "ForceUnit.h"
#include "ProgramUtils.h"
#include "ResultSummary.h"
#include "TestParamBlock.h"
#include "TextMeasurer.h"
#include "WordTableBuilder.h"
#include "StaticCapacity.h"

#include <QImageReader>
#include <QString>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <utility>

namespace {

__attribute__((format(printf, 1, 2))) std::string Fmt(const char* format, ...)
{
    char buffer[512];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return n < 0 ? std::string() : std::string(buffer);
}

// Every report text is double, as the values are printed.
double D(float value)
{
    return static_cast<double>(value);
}

RunFormat Font(const std::string& name, int halfPoints)
{
    RunFormat format;
    format.eastAsiaFont = name;
    format.asciiFont = name;
    format.otherFont = name;
    format.halfPoints = halfPoints;
    format.bold = false;
    return format;
}

// The size at which the longest stretch a line must not break (a word, a
// Chinese character) of every caption fits its column on one line, from
// the table's 10 pt down to 6 pt, so that a caption wraps between its
// words only.
int CaptionHalfPoints(const std::vector<std::string>& captions, float columnPt, const std::string& face)
{
    std::vector<std::string> words;
    for (const std::string& caption : captions) {
        const std::vector<std::string> runs = UnbreakableRuns(caption);
        words.insert(words.end(), runs.begin(), runs.end());
    }
    // Less the word processor's own padding, 0.19 cm each side of the text.
    const int fitted =
        FittingHalfPoints(ScreenTextMeasurer(), words, static_cast<double>(columnPt) - 2.0 * 5.4, face, false, 20, 12);
    return fitted > 0 ? fitted : 12;
}

std::string UnitText()
{
    return GetForceUnitText().toStdString();
}

// The counterpart of a compared curve: the measured curve whose
// simulation gives it.
char DrivingCurve(char compared)
{
    switch (compared) {
    case 'F':
        return 'V';
    case 'V':
        return 'F';
    case 'U':
        return 'D';
    case 'D':
        return 'U';
    default:
        return compared;
    }
}

} // namespace

std::string CRecordReport::MatchedCurvesText(char matchCurve)
{
    return Fmt("%c->%c", DrivingCurve(matchCurve), matchCurve);
}

std::vector<std::string> CaseQuantityEntries(int blowCount, const CBlowRecord& record, const CCaseCalc& calc)
{
    const float c = calc.GetMaterialWaveSpeed();
    const float rho = calc.GetDensity();
    const float area = calc.GetArea();
    const float impedance = c * rho * area;
    // A pile without impedance has no velocity to show.
    const float velocity = impedance > 0.0f ? calc.GetZVSeries().PeakValue() / impedance : 0.0f;
    const std::string force = GetForceUnitText().toStdString();
    // Each quantity with its unit and the decimals the CASE result view and
    // the capacity report give it.
    const auto entry = [](const char* name, float value, int decimals, const std::string& unit) {
        std::string text = Fmt("%s:%.*f", name, decimals, D(value));
        return unit.empty() ? text : text + " " + unit;
    };
    // A static capacity below 0 is marked as none; the note under the
    // summary says why.
    const auto capacity = [&force](const char* name, float value, bool atLeast = false) {
        return std::string(name) + ":" + AtLeastText(atLeast, CapacityText(value)) + " " + force;
    };
    const CCaseCalc::RmxScan rmx = calc.CalcRMXScan(-1.0f, -1.0f, -1.0f);
    std::vector<std::string> entries = {
        Fmt("NOBN:%d", blowCount),
        entry("LGPI", 0.0f, 2, "m"),
        entry("LTPI", record.GetPileLength(), 2, "m"),
        entry("JCCA", calc.GetJc(), 2, ""),
        capacity("RPCA", ToDisplayForce(calc.CalcRSP(-1.0f, -1.0f, -1.0f))),
        // An RMX whose scan the record cut short is the least it can be.
        capacity("RXCA", ToDisplayForce(rmx.value), rmx.cut),
        capacity("RUCA", ToDisplayForce(calc.CalcRSU(-1.0f, -1.0f, -1.0f))),
        // The fourth bar of the capacity chart: 0 where the record states no
        // hammer, as it gives none.
        entry("RSYB", ToDisplayForce(calc.CalcEnergyFormula(-1.0f)), 2, force),
        entry("FCMX", ToDisplayForce(calc.GetForceSeries().PeakValue()), 2, force),
        // kPa to MPa, J to kN.m.
        entry("CSMX", calc.CalcMaxCompressionStress() / 1000.0f, 2, "MPa"),
        entry("TSMX", calc.CalcMaxTensionStress() / 1000.0f, 2, "MPa"),
        entry("ENMX", calc.GetEnergySeries().PeakValue() / 1000.0f, 2, "kN.m"),
        entry("VCMX", velocity, 2, "m/s"),
        entry("DPMX", calc.GetDisplacementSeries().PeakValue(), 2, "mm"),
        // A set below 0 is none, marked as a capacity below 0 is.
        Fmt("STPI:%.2f%s mm", D(calc.GetDisplacementSeries().TailMean()),
            IsNoSet(calc.GetDisplacementSeries().TailMean()) ? kNoCapacityMark : ""),
        entry("RSHY", 0.0f, 2, force),
        entry("ARPI", area, 4, "m²"),
        entry("DNPI", rho, 0, "kg/m³"),
        // rho c² with c in km/s is MPa; the report gives the modulus in GPa.
        entry("EMPI", c * rho * c / 1000.0f, 2, "GPa"),
        // The material wave speed of the impedance and the modulus, and the
        // overall wave speed that links the pile length with 2L/c.
        entry("WSPI", c * 1000.0f, 0, "m/s"),
        entry("WCPI", calc.GetWaveSpeed() * 1000.0f, 0, "m/s"),
        // One decimal: with two the text fills its column on the printed
        // page to the line.
        entry("EA/C", ToDisplayForce(impedance), 1, force + ".s/m"),
    };
    // The values a record begun inside its blow cannot give are none: the
    // dash before the unit.
    const BegunValues none = BegunValuesOf(BlowRecordBeginning(calc, appSettings().m_nFileType));
    const std::pair<const char*, CaseValue> begun[] = {
        {"RPCA", CaseValue::RSP}, {"RXCA", CaseValue::RMX}, {"RUCA", CaseValue::RSU},
        {"RSYB", CaseValue::EnergyFormula}, {"FCMX", CaseValue::FMX}, {"CSMX", CaseValue::CSX},
        {"TSMX", CaseValue::TSX}, {"ENMX", CaseValue::EMX}, {"VCMX", CaseValue::VMX},
        {"DPMX", CaseValue::DMX}, {"STPI", CaseValue::DFN}};
    for (std::string& text : entries) {
        const std::size_t colon = text.find(':');
        for (const auto& [name, of] : begun) {
            if (text.compare(0, colon, name) != 0 || !none.IsNone(of))
                continue;
            const std::size_t unit = text.rfind(' ');
            text = std::string(name) + ":" + kNoValueMark + (unit == std::string::npos ? "" : text.substr(unit));
        }
    }
    return entries;
}

std::vector<std::string> CRecordReport::BlowSummaryEntries(const CTestInfo& info, const CBlowRecord& record,
                                                           const CCaseCalc& calc)
{
    return CaseQuantityEntries(info.m_nBlowCount, record, calc);
}

float CRecordReport::TextWidth()
{
    CWordPageLayout layout;
    ReadPageLayout(&layout);
    return layout.m_fPageWidth - layout.m_fLeftMargin - layout.m_fRightMargin;
}

bool CRecordReport::PictureInCell(tinyxml2::XMLElement* cell, const std::string& path)
{
    int start = 0, end = 0;
    if (path.empty() || m_wdDoc == nullptr || !m_wdDoc->CellSpan(cell, start, end))
        return false;
    const tinyxml2::XMLElement* tcPr = cell->FirstChildElement("w:tcPr");
    const tinyxml2::XMLElement* tcW = tcPr != nullptr ? tcPr->FirstChildElement("w:tcW") : nullptr;
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
    m_wdDoc->CellPadding(cell, left, right, top, bottom);
    const float room = (tcW != nullptr ? static_cast<float>(WordXml::IntAttribute(tcW, "w:w", 0)) / 20.0f : 0.0f) - left - right;
    const QSize size = QImageReader(QString::fromStdString(path)).size();
    const float own = static_cast<float>(size.width()) * 0.75f;
    m_wdSel->SetRange(start, start);
    return InsertPictureAtSelection(path, room > 0.0f && own > room ? room : 0.0f);
}

bool CRecordReport::PictureAtSelection(const std::string& path)
{
    if (path.empty())
        return false;
    const QSize size = QImageReader(QString::fromStdString(path)).size();
    const float own = static_cast<float>(size.width()) * 0.75f;
    const float room = TextWidth();
    return InsertPictureAtSelection(path, room > 0.0f && own > room ? room : 0.0f);
}

void CRecordReport::WriteBlowSummary(const CTestInfo* info, const TestParamBlock* params, const CBlowRecord* record,
                                     const CCaseCalc* calc, const std::string& wavePicture,
                                     const std::string& capacityPicture)
{
    if (m_wdSel == nullptr || info == nullptr || params == nullptr || record == nullptr || calc == nullptr)
        return;
    m_wdSel->TypeParagraph();
    m_wdSel->EndKey(WordSelection::kStory, 0);
    m_wdSel->SetAlignment(0);
    const RunFormat font = Font("Verdana", 16);
    m_wdSel->SetFont(font);

    const float width = TextWidth();
    const float w = kSummaryShift;
    WordTableBuilder table(24, 2, width);
    table.AddWidth(1, 1, w);
    table.SetText(1, 1, "Project:" + info->m_strProjectName);
    table.AddWidth(1, 2, -w);
    table.SetText(1, 2, "Model:" + info->m_strInstrumentModel);
    table.AddWidth(2, 1, w);
    table.SetText(2, 1, "Pile No:" + info->m_strPileId);
    table.AddWidth(2, 2, -w);
    // The day the report is written, named so that nobody reads it as the
    // test date, and written as the other reports write dates.
    const CalendarDate today = TodayDate();
    table.SetText(2, 2, Fmt("Written:%04d-%02d-%02d", today.year, today.month, today.day));
    const std::vector<std::string> entries = BlowSummaryEntries(*info, *record, *calc);
    for (int k = 0; k < static_cast<int>(entries.size()); ++k) {
        table.AddWidth(k + 3, 1, -w);
        table.SetText(k + 3, 1, entries[static_cast<std::size_t>(k)]);
        table.AddWidth(k + 3, 2, w);
    }
    for (int row = 4; row <= 24; ++row)
        table.Merge(3, 2, row, 2);

    // The channel factors: a table added right below the summary, which the
    // word processor joins to it. A record without channels asks for none.
    std::vector<std::string> factors, replays;
    for (std::size_t a = 0; a < 4; ++a)
        if (params->accelPair[a]) {
            factors.push_back(Fmt("CFA%zu:%.1f", a, D(params->accelSensitivity[a])));
            replays.push_back(Fmt("RPA%zu:%.1f", a, D(params->accelReplay[a])));
        }
    for (std::size_t e = 0; e < 4; ++e)
        if (params->strainPair[e]) {
            factors.push_back(Fmt("CFE%zu:%.1f", e, D(params->strainSensitivity[e])));
            replays.push_back(Fmt("RPE%zu:%.1f", e, D(params->strainReplay[e])));
        }
    const int channels = static_cast<int>(factors.size());
    if (channels > 0) {
        table.AppendTable(channels, 3, width);
        for (int k = 0; k < channels; ++k) {
            const int row = 25 + k;
            table.AddWidth(row, 1, -39.0f);
            table.SetText(row, 1, factors[static_cast<std::size_t>(k)]);
            table.AddWidth(row, 2, -39.0f);
            table.SetText(row, 2, replays[static_cast<std::size_t>(k)]);
            table.AddWidth(row, 3, 78.0f);
        }
        for (int row = 26; row <= 24 + channels; ++row)
            table.Merge(25, 3, row, 3);
    }

    tinyxml2::XMLElement* placed = table.Insert(*m_wdDoc, m_wdSel->Start(), font, 0);
    if (placed == nullptr)
        return;
    PictureInCell(table.CellElement(placed, 3, 2), wavePicture);
    if (channels > 0) {
        PictureInCell(table.CellElement(placed, 25, 3), capacityPicture);
        m_wdSel->EndKey(WordSelection::kStory, 0);
    } else {
        // Without the channel rows the capacity picture goes below the table.
        m_wdSel->EndKey(WordSelection::kStory, 0);
        PictureAtSelection(capacityPicture);
    }
    for (const std::string& note :
         CaseValueNotes(*record, *calc, ShownQuantityEntries(entries), appSettings().m_nFileType)) {
        m_wdSel->EndKey(WordSelection::kStory, 0);
        m_wdSel->TypeParagraph();
        m_wdSel->TypeText(note);
    }
}

void CRecordReport::WriteTarvexTables(const CTvxModel* model, const CTestInfo* info, const DriftNotice& drift,
                                      const std::string& resultPicture)
{
    if (m_wdSel == nullptr || model == nullptr || info == nullptr)
        return;
    m_wdSel->TypeParagraph();
    m_wdSel->EndKey(WordSelection::kStory, 0);
    m_wdSel->SetAlignment(0);
    const std::string face = g_UiLanguage == 1 ? "Arial" : "宋体";
    const RunFormat font = Font(face, 20);
    m_wdSel->SetFont(font);

    const std::string unit = UnitText();
    // A toe the blow did not settle gives the least the toe and the pile
    // carry, marked as such, and the sentences below say why.
    const ToeMobilisation verdict = FindToeMobilisation(*model);
    const char* atLeast = verdict.mobilised ? "" : "\u2265";
    // A toe on its upper bound leaves the total no least value: unmarked.
    const char* totalAtLeast = verdict.totalIsFloor ? atLeast : "";
    const float toe = ToDisplayForce(verdict.mobilised ? model->GetToeResistance() : verdict.resistance);
    const float total = ToDisplayForce(model->GetShaftResistance()) + toe;
    m_wdSel->TypeText(Fmt("Trial %d, Rult= %s%.1f + 0.0 %s %s", info->m_nBlowCount, totalAtLeast, D(total), unit.c_str(),
                          MatchedCurvesText(model->GetMatchCurve()).c_str()));
    m_wdSel->EndKey(WordSelection::kStory, 0);
    m_wdSel->TypeParagraph();
    // The table's toe row gives the model's toe; this one the least.
    m_wdSel->TypeText(Fmt("Total Tarvex Capacity:%s%.1f;Along Shaft:%.1f;At Toe:%s%.1f %s%s", totalAtLeast, D(total),
                          D(ToDisplayForce(model->GetShaftResistance())), atLeast, D(toe), unit.c_str(),
                          verdict.mobilised        ? ""
                          : verdict.totalIsFloor ? ", the least the blow shows"
                                                 : ", the toe the least the blow shows"));
    const FitVerdictNotes notes = FitVerdictSentences(verdict, drift, g_UiLanguage != 1);
    for (const std::string& sentence : {notes.toe, notes.bounds, notes.mismatch, notes.drift}) {
        if (sentence.empty())
            continue;
        m_wdSel->EndKey(WordSelection::kStory, 0);
        m_wdSel->TypeParagraph();
        m_wdSel->TypeText(sentence);
    }

    // The segment table: one row a soil segment between the captions and
    // the rows of the shaft's averages and of the toe.
    const int n = model->GetSegmentCount() > 0 ? model->GetSegmentCount() : 0;
    const float length = model->GetSegmentLength();
    const float width = TextWidth();
    WordTableBuilder segments(n + 3, 9, width);
    const std::vector<std::string> captions = {"Soil Sgmnt No.",
                                               "Dist. Below Gages m",
                                               "Depth Below Grade m",
                                               "Ru " + unit,
                                               "Force in Pile " + unit,
                                               "Sum of Ru " + unit,
                                               "Unit Resist (Depth) " + unit + "/m",
                                               "Unit Resist (Area) " + unit + "/m\xC2\xB2",
                                               "Smith Damping Factor s/m"};
    for (int c = 0; c < 9; ++c)
        segments.SetText(1, c + 1, captions[static_cast<std::size_t>(c)]);
    segments.SetRowFormat(1, Font(face, CaptionHalfPoints(captions, width / 9.0f, face)));
    for (const auto& [row, label] :
         {std::pair{n + 2, "Avg. Shaft"}, std::pair{n + 3, verdict.mobilised ? "Toe" : "Toe (model)"}}) {
        segments.SetText(row, 1, label);
        segments.Merge(row, 1, row, 2);
        segments.Merge(row, 1, row, 2);
    }
    float sum = 0.0f, sumPerDepth = 0.0f, sumPerArea = 0.0f, sumDamping = 0.0f;
    for (int i = 0; i < n; ++i) {
        const float r = model->GetSegmentValue('R', i);
        const float c = model->GetSegmentValue('C', i);
        const float j = model->GetSegmentValue('J', i);
        const float d = model->GetSegmentDepth(i);
        const float ru = c * r * length;
        sum += ru;
        sumPerDepth += c * r;
        sumPerArea += r;
        sumDamping += j;
        const int row = i + 2;
        segments.SetText(row, 1, Fmt("%d", i));
        segments.SetText(row, 2, Fmt("%.1f", D(d)));
        segments.SetText(row, 3, Fmt("%.1f", D(model->GetDepthBelowGrade(i))));
        segments.SetText(row, 4, Fmt("%.1f", D(ToDisplayForce(ru))));
        segments.SetText(row, 5, Fmt("%.1f", D(ToDisplayForce(model->GetTotalResistance() - sum))));
        segments.SetText(row, 6, Fmt("%.1f", D(ToDisplayForce(sum))));
        segments.SetText(row, 7, Fmt("%.1f", D(ToDisplayForce(c * r))));
        segments.SetText(row, 8, Fmt("%.1f", D(ToDisplayForce(r))));
        // Smith damping factors are a few tenths: two decimals keep them.
        segments.SetText(row, 9, Fmt("%.2f", D(j)));
    }
    // A model without segments has no shaft to average.
    if (n > 0) {
        const float count = static_cast<float>(n);
        segments.SetText(n + 2, 2, Fmt("%.1f", D(ToDisplayForce(sum) / count)));
        segments.SetText(n + 2, 5, Fmt("%.1f", D(ToDisplayForce(sumPerDepth) / count)));
        segments.SetText(n + 2, 6, Fmt("%.1f", D(ToDisplayForce(sumPerArea) / count)));
        segments.SetText(n + 2, 7, Fmt("%.2f", D(sumDamping / count)));
    }
    segments.SetText(n + 3, 2, Fmt("%.1f", D(ToDisplayForce(model->GetToeValue('R')))));
    segments.SetText(n + 3, 7, Fmt("%.2f", D(model->GetToeValue('J'))));
    m_wdSel->EndKey(WordSelection::kStory, 0);
    // Its captions never end a page without a row under them.
    WordDocument::KeepFirstRowWithNext(segments.Insert(*m_wdDoc, m_wdSel->Start(), font, 0));

    m_wdSel->EndKey(WordSelection::kStory, 0);
    m_wdSel->TypeParagraph();
    WordTableBuilder soil(7, 3, width);
    const char* const labels[7] = {"Soil Model Parameters/Extensions",
                                   "Quake",
                                   "Case Damping Quake\t\t(mm)",
                                   "Unloading Quake\t\t(% of loading quake)",
                                   "Reloading Level\t\t(% of Ru)",
                                   "Uploading Level\t\t(% of Ru)",
                                   // The model keeps the plug's mass in kg.
                                   "Soil Plug Weight\t\t(kg)"};
    for (int row = 1; row <= 7; ++row)
        soil.SetText(row, 1, labels[row - 1]);
    soil.SetText(1, 2, "shaft");
    soil.SetText(1, 3, "Toe");
    if (n > 0)
        soil.SetText(2, 2, Fmt("%.3f", D(model->GetSegmentValue('Q', 0))));
    soil.SetText(3, 2, "0");
    // The model keeps these levels as fractions; the rows give percent.
    soil.SetText(4, 2, Fmt("%.1f", D(100.0f * model->GetShaftQuRatio())));
    soil.SetText(5, 2, Fmt("%.1f", D(100.0f * model->GetShaftRnRatio())));
    soil.SetText(6, 2, Fmt("%.1f", D(100.0f * model->GetShaftRuRatio())));
    soil.SetText(2, 3, Fmt("%.3f", D(model->GetToeValue('Q'))));
    soil.SetText(3, 3, "0");
    soil.SetText(4, 3, Fmt("%.1f", D(100.0f * model->GetToeQuRatio())));
    soil.SetText(5, 3, Fmt("%.1f", D(100.0f * model->GetToeRnRatio())));
    soil.SetText(7, 3, Fmt("%.2f", D(model->GetToeValue('M'))));
    for (int row = 1; row <= 7; ++row) {
        soil.AddWidth(row, 1, 60.0f);
        soil.AddWidth(row, 2, -30.0f);
        soil.AddWidth(row, 3, -30.0f);
    }
    soil.Insert(*m_wdDoc, m_wdSel->Start(), font, 0);

    m_wdSel->EndKey(WordSelection::kStory, 0);
    m_wdSel->TypeParagraph();
    PictureAtSelection(resultPicture);
}
