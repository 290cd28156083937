// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// Every path that brings a ranged value in holds it to the one range the
// program keeps for it: each reader that stores it, each dialog and box the
// engineer types it into, each option of the command-line tool. The cases
// are made from the table of ranges: for every path, the value at both ends
// of its range, just past them, NaN, the infinities, 1e30 and, where it is
// typed, a comma decimal. A path is one entry of the list below; a value
// added to the table is tested by adding its paths there.
#include "CCaseAnTabView.h"
#include "CCaseResTabView.h"
#include "CMainFrame.h"
#include "CPILEINFODlg.h"
#include "CSideInfoPileDriving.h"
#include "FrameState.h"
#include "MessageSink.h"
#include "OpenFixture.h"
#include "PileParamCheck.h"
#include "PileSetDlg.h"
#include "QueryToolRun.h"
#include "SWTabView.h"
#include "ShownButtons.h"
#include "SideInfoView.h"
#include "TestPaths.h"
#include "VFOPSetDlg.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace {

// What a path did with a value: whether it holds the value now, and what
// it told the engineer (its messages, or the tool's stderr).
struct Outcome {
    bool taken = false;
    std::string told;
};

// One path that brings a value in. Its range is the table's, unless the
// record or the other values of the path narrow it (a pile of 21 m bounds
// the last embedded length); apply gives the path the value, as a number a
// file stores or as the text the engineer types.
struct Path {
    std::string name;
    PileParam param;
    bool typed = false;
    std::string field; // what a refusal names
    float low = 0.0f;
    float high = 0.0f;
    std::function<Outcome(float value, const std::string& text)> apply;
    // Whether the comma decimal is tried: every typed path but one whose
    // box does not yet read its whole text.
    bool comma = true;
};

// The text of a value as the engineer types it.
std::string Typed(float value)
{
    return PileParamCheck::Number(value);
}

// The value held is the one given, within a float's rounding of a unit
// (a dimension stored in mm); no value is a NaN's or an infinity's.
bool Same(float held, float value)
{
    return std::isfinite(value) && std::fabs(held - value) <= 2e-6f * std::fabs(value);
}

std::string Told(const RecordingMessageSink& sink)
{
    std::string all;
    for (const auto& m : sink.messages())
        all += m.text + "\n";
    return all;
}

// --- Readers: a record written byte by byte, one value set in it --------

// A record of 1024 samples at 200 µs with c_L = 10000 m/s: its waves reach
// 0.2 x 1024 x 10 / 2 = 1024 m, so that a pile of every length the table
// has fits it. Blow 1's pile is 21 m, embedded 16 m.
vmdfix::Image LongReachVmd()
{
    vmdfix::Image img = openfix::MakeVmd({});
    const std::size_t h = vmdfix::BlowStart(vmdfix::Layout{}, 1);
    img.PutI32(h + vmdfix::kInterval, 200);
    img.PutF32(h + vmdfix::kOverallWaveSpeed, 10000.0f);
    return img;
}

Outcome OpenImage(const vmdfix::Image& img, const char* name, const std::function<float(const FrameState&)>& held,
                  float value)
{
    const openfix::TempFolder folder;
    const std::string path = folder / name;
    vmdfix::WriteFile(path, img.bytes);
    RecordingMessageSink sink;
    FrameState frame;
    const bool opened = frame.OpenDataFile(path);
    return {opened && Same(held(frame), value), Told(sink)};
}

Path VmdHeader(const char* name, PileParam param, std::size_t offset, float scale, const char* field,
               std::function<float(const FrameState&)> held, float pileLength = 21.0f, float embedded = 16.0f)
{
    const PileParamRange r = PileParamCheck::Range(param);
    Path p{name, param, false, field, r.low, r.high, {}};
    if (param == PileParam::PileLength)
        p.low = std::max(r.low, embedded);
    if (param == PileParam::EmbeddedLength)
        p.high = std::min(r.high, pileLength);
    p.apply = [=](float value, const std::string&) {
        vmdfix::Image img = LongReachVmd();
        const std::size_t h = vmdfix::BlowStart(vmdfix::Layout{}, 1);
        img.PutF32(h + vmdfix::kPileLength, pileLength);
        img.PutF32(h + vmdfix::kEmbedded, embedded);
        img.PutF32(h + offset, value * scale);
        return OpenImage(img, "blow.VMD", held, value);
    };
    return p;
}

// The pile-driving step a VMDX keeps behind its tag after the file header,
// held to the range of a step and to blow 1's pile of 21 m.
Path KeptDrivingStep()
{
    Path p{"VmdxKeptStep", PileParam::DrivingStep, false, "increment",
           PileParamCheck::Range(PileParam::DrivingStep).low, 21.0f, {}};
    p.apply = [](float value, const std::string&) {
        vmdfix::Image img = openfix::MakeVmd({});
        img.PutBytes(22, "DSTP");
        img.PutF32(26, value);
        return OpenImage(img, "blow.VMDX", [](const FrameState& f) { return f.GetSavedDrivingStep(); }, value);
    };
    return p;
}

// The VMD fixture saved by the program as QTV or W01, then changed where
// its tag ("TVX1 " at the start of a QTV head's blanks, "TVXS" before a W01
// section item) begins, and opened: whether the frame then holds the value.
Outcome OpenSavedAndChanged(bool qtv, const std::function<void(std::uint8_t* tag)>& change,
                            const std::function<float(const FrameState&)>& held, float value)
{
    const openfix::TempFolder folder;
    vmdfix::WriteFile(folder / "blow.VMD", openfix::MakeVmd({}).bytes);
    FrameState source;
    const std::string saved = folder / (qtv ? "saved.QTV" : "saved.W01");
    if (!source.OpenDataFile(folder / "blow.VMD")
        || !(qtv ? source.SaveAsQtvFile(saved, 0, 1, 0, 1) : source.SaveAsW01File(saved, 0, 1, 0, 1)))
        return Outcome{false, "the fixture is not saved"};
    std::vector<std::uint8_t> bytes = vmdfix::ReadFile(saved);
    const std::string tag = qtv ? "TVX1 " : "TVXS";
    const auto at = std::search(bytes.begin(), bytes.end(), tag.begin(), tag.end());
    if (at == bytes.end())
        return Outcome{false, "no section tag"};
    change(&*at);
    vmdfix::WriteFile(saved, bytes);
    RecordingMessageSink sink;
    FrameState frame;
    const bool opened = frame.OpenDataFile(saved);
    return Outcome{opened && Same(held(frame), value), Told(sink)};
}

// The head's 64 blanks of a QTV: the program's tag.
void PutQtvTag(std::uint8_t* at, std::string text)
{
    text.resize(64, ' ');
    std::memcpy(at, text.data(), text.size());
}

float PerimeterOf(const FrameState& f)
{
    return f.GetTestParams().perimeter;
}

// A QTV or W01 the program wrote, its section's perimeter then set: in the
// tag of a section of shape "other", or after the W01 item's tag, shape
// (i32) and four dimensions (f64), as an f64.
Path SavedSectionPerimeter(const char* name, bool qtv)
{
    const PileParamRange r = PileParamCheck::Range(PileParam::Perimeter);
    Path p{name, PileParam::Perimeter, false, "perimeter", r.low, r.high, {}};
    p.apply = [qtv](float value, const std::string&) {
        const auto change = [&](std::uint8_t* tag) {
            if (qtv) {
                PutQtvTag(tag, "TVX1 N1024 S4 0 0 0 0 P" + PileParamCheck::Number(value));
            } else {
                const double stored = static_cast<double>(value);
                std::memcpy(tag + 4 + 4 + 4 * 8, &stored, sizeof stored);
            }
        };
        return OpenSavedAndChanged(qtv, change, PerimeterOf, value);
    };
    return p;
}

// A QTV the program wrote, its section's first dimension set in the tag
// (shape "other", perimeter 5 m).
Path QtvSectionDimension()
{
    const PileParamRange r = PileParamCheck::Range(PileParam::SectionDimension);
    Path p{"QtvSectionDimension", PileParam::SectionDimension, false, "section dimension 1", r.low, r.high, {}};
    p.apply = [](float value, const std::string&) {
        const auto change = [&](std::uint8_t* tag) {
            PutQtvTag(tag, "TVX1 N1024 S4 " + PileParamCheck::Number(value) + " 0 0 0 P5");
        };
        return OpenSavedAndChanged(
            true, change, [](const FrameState& f) { return f.GetTestParams().sectionDims[0]; }, value);
    };
    return p;
}

// A QTV the program wrote, its hammer set in the head: the weight and the
// drop (f32) lie 160 and 164 bytes after the start of the head's blanks,
// where the program's tag begins.
Path QtvHammer(const char* name, PileParam param, std::size_t offset, const char* field,
               std::function<float(const FrameState&)> held)
{
    const PileParamRange r = PileParamCheck::Range(param);
    Path p{name, param, false, field, r.low, r.high, {}};
    p.apply = [=](float value, const std::string&) {
        const auto change = [&](std::uint8_t* tag) { std::memcpy(tag + offset, &value, sizeof value); };
        return OpenSavedAndChanged(true, change, held, value);
    };
    return p;
}

// A CASE result record's hammer.
Path CasHammer(const char* name, PileParam param, std::size_t offset, const char* field,
               std::function<float(const FrameState&)> held)
{
    const PileParamRange r = PileParamCheck::Range(param);
    Path p{name, param, false, field, r.low, r.high, {}};
    p.apply = [=](float value, const std::string&) {
        vmdfix::Image img = openfix::MakeCas("2024-3-5", "7:8:9", 0);
        img.PutF32(256 + offset, value);
        return OpenImage(img, "result.cas", held, value);
    };
    return p;
}

// --- Boxes: the text typed into the widget ------------------------------

// The pile-driving side panel on blow 1 of the VMD fixture (a pile of
// 21 m), with initial 0, last 10 and increment 0.5 m before the entry.
Path SidePanelLength(const char* name, CSideInfoPileDriving::FieldId id, PileParam param, const char* field,
                     float low, float high)
{
    Path p{name, param, true, field, low, high, {}};
    p.apply = [id](float value, const std::string& text) {
        const openfix::TempFolder folder;
        vmdfix::WriteFile(folder / "blow.VMD", openfix::MakeVmd({}).bytes);
        FrameState state;
        if (!state.OpenDataFile(folder / "blow.VMD"))
            return Outcome{false, "the fixture does not open"};
        state.GetPileDrivingLengths() = {false, 0.0f, 10.0f, 0.5f};
        CSideInfoPileDriving page(state);
        page.InitFields();
        page.show();
        RecordingMessageSink sink;
        QLineEdit* edit = page.Field(id);
        edit->setFocus();
        edit->setText(QString::fromStdString(text));
        QTest::keyClick(edit, Qt::Key_Return);
        const float held = *page.GetFieldValue(id);
        return Outcome{Same(held, value), Told(sink)};
    };
    return p;
}

// A pile value typed into the side panel of the window on P07 (a pile of
// 20 m, 19 m below the gauges), in the unit the field shows.
Path SidePanelPileValue(const char* name, const char* objectName, PileParam param, const char* field,
                        std::function<float(const TestParamBlock&)> held, float low, float high)
{
    Path p{name, param, true, field, low, high, {}};
    p.apply = [=](float value, const std::string& text) {
        CMainFrame frame;
        SWTabView::InstallInto(frame);
        CCaseAnTabView::InstallInto(frame);
        CCaseResTabView::InstallInto(frame);
        frame.resize(1366, 768);
        frame.show();
        if (!frame.OpenDataFile(QString::fromStdString(Sample("P07.VMDX"))))
            return Outcome{false, "the sample does not open"};
        auto& panel = *static_cast<SideInfoView*>(frame.GetSidePanel());
        panel.GetProjectTab()->setCurrentIndex(1);
        auto* edit = panel.GetPilePage()->findChild<QLineEdit*>(QString::fromLatin1(objectName));
        if (edit == nullptr)
            return Outcome{false, "no such field"};
        RecordingMessageSink sink;
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, QString::fromStdString(text));
        QTest::keyClick(edit, Qt::Key_Return);
        return Outcome{Same(held(frame.frameState().GetTestParams()), value), Told(sink)};
    };
    return p;
}

// Pile Setting on a square pile of 0.4 m with a 60 kN hammer dropped from
// 1.5 m, forces shown in kN.
Path PileSettingNumber(const char* name, int fieldIndex, PileParam param, const char* field,
                       std::function<float(const FrameState&)> held)
{
    const PileParamRange r = PileParamCheck::Range(param);
    Path p{name, param, true, field, r.low, r.high, {}};
    p.apply = [=](float value, const std::string& text) {
        appSettings().m_nForceUnit = 0;
        FrameState state;
        TestParamBlock block;
        block.sectionShape = 2;
        block.sectionDims = {0.4f, 0.4f, 0.0f, 0.0f};
        block.area = 0.16f;
        block.perimeter = 1.6f;
        block.dropHeight = 1.5f;
        block.hammerWeight = 60.0f;
        state.ApplyTestParams(block);
        PileSetDlg dialog(state);
        dialog.show();
        dialog.GetField(fieldIndex)->setText(QString::fromStdString(text));
        RecordingMessageSink sink;
        ClickShownButton(dialog, QStringLiteral("OK"));
        const bool accepted = dialog.result() == QDialog::Accepted;
        return Outcome{accepted && Same(held(state), value), Told(sink)};
    };
    return p;
}

// Operation Setting's g, in the English interface where it is shown.
Path OperationSettingGravity()
{
    const PileParamRange r = PileParamCheck::Range(PileParam::Gravity);
    Path p{"OperationSettingGravity", PileParam::Gravity, true, "g(m/s2)", r.low, r.high, {}};
    p.apply = [](float value, const std::string& text) {
        appSettings().m_fGravity = 9.8f;
        VFOPSetDlg dialog;
        dialog.show();
        RecordingMessageSink sink;
        dialog.findChild<QLineEdit*>(QStringLiteral("edit1379"))->setText(QString::fromStdString(text));
        ClickBoxButton(dialog, QDialogButtonBox::AcceptRole);
        return Outcome{Same(appSettings().m_fGravity, value), Told(sink)};
    };
    return p;
}

// --- The command-line tool ----------------------------------------------

// tarvex-inspect driving on P07 (20 blows of a 20 m pile) with the other
// two lengths given.
Path DrivingOption(const char* name, const char* option, PileParam param, std::vector<std::string> others,
                   float low, float high)
{
    Path p{name, param, true, option, low, high, {}};
    p.apply = [option, others](float, const std::string& text) {
        QStringList args{QStringLiteral("driving"), QString::fromStdString(Sample("P07.VMDX"))};
        for (const std::string& o : others)
            args << QString::fromStdString(o);
        args << QStringLiteral("--%1").arg(QString::fromLatin1(option)) << QString::fromStdString(text);
        const ToolRun run = RunQueryTool(args);
        return Outcome{run.exitCode == 0, run.err};
    };
    return p;
}

const float& FieldOf(const FrameState& f, float TestParamBlock::*member)
{
    return f.GetTestParams().*member;
}

std::vector<Path> Paths()
{
    using Id = CSideInfoPileDriving::FieldId;
    const auto param = [](float TestParamBlock::*member) {
        return [member](const FrameState& f) { return FieldOf(f, member); };
    };
    return {
        // Readers.
        VmdHeader("VmdPileLength", PileParam::PileLength, vmdfix::kPileLength, 1.0f, "pile length",
                  param(&TestParamBlock::pileLength), 21.0f, 0.0f),
        VmdHeader("VmdEmbeddedLength", PileParam::EmbeddedLength, vmdfix::kEmbedded, 1.0f, "embedded length",
                  param(&TestParamBlock::embeddedLength), 1000.0f, 0.0f),
        // On blow 1's own pile of 21 m.
        VmdHeader("VmdEmbeddedOnItsPile", PileParam::EmbeddedLength, vmdfix::kEmbedded, 1.0f, "embedded length",
                  param(&TestParamBlock::embeddedLength), 21.0f, 0.0f),
        VmdHeader("VmdDropHeight", PileParam::DropHeight, vmdfix::kDropHeight, 1.0f, "drop height",
                  param(&TestParamBlock::dropHeight)),
        VmdHeader("VmdHammerWeight", PileParam::HammerWeight, vmdfix::kHammerWeight, 1.0f, "hammer weight",
                  param(&TestParamBlock::hammerWeight)),
        // Stored in mm.
        VmdHeader("VmdSectionDimension", PileParam::SectionDimension, vmdfix::kDims, 1000.0f, "section dimension 1",
                  [](const FrameState& f) { return f.GetTestParams().sectionDims[0]; }),
        KeptDrivingStep(),
        SavedSectionPerimeter("QtvSectionPerimeter", true),
        SavedSectionPerimeter("W01SectionPerimeter", false),
        QtvSectionDimension(),
        QtvHammer("QtvDropHeight", PileParam::DropHeight, 164, "drop height", param(&TestParamBlock::dropHeight)),
        QtvHammer("QtvHammerWeight", PileParam::HammerWeight, 160, "hammer weight",
                  param(&TestParamBlock::hammerWeight)),
        CasHammer("CasDropHeight", PileParam::DropHeight, 20, "drop height", param(&TestParamBlock::dropHeight)),
        CasHammer("CasHammerWeight", PileParam::HammerWeight, 24, "hammer weight",
                  param(&TestParamBlock::hammerWeight)),
        // Boxes. Initial 0, last 10, increment 0.5 on a pile of 21 m.
        SidePanelLength("PanelInitial", Id::kInitialField, PileParam::EmbeddedLength, "Initial Embedded Length",
                        0.0f, 9.5f),
        SidePanelLength("PanelLast", Id::kLastField, PileParam::EmbeddedLength, "Last Embedded Length", 0.5f,
                        21.0f),
        SidePanelLength("PanelIncrement", Id::kIncrementField, PileParam::DrivingStep, "Increment",
                        PileParamCheck::Range(PileParam::DrivingStep).low, 10.0f),
        // The side panel's pile values on P07; its test length of 19 m
        // bounds the pile from below, the pile the embedded length.
        SidePanelPileValue("PanelArea", "Area", PileParam::Area, "CSA(m²)",
                           [](const TestParamBlock& b) { return b.area; }, 1e-4f, 20.0f),
        SidePanelPileValue("PanelDensity", "Density", PileParam::Density, "Density(kg/m³)",
                           [](const TestParamBlock& b) { return b.density; }, 100.0f, 23000.0f),
        SidePanelPileValue("PanelWaveSpeed", "WaveSpeed", PileParam::WaveSpeed, "Wave Speed(m/s)",
                           [](const TestParamBlock& b) { return b.waveSpeed * 1000.0f; }, 1500.0f, 10000.0f),
        SidePanelPileValue("PanelJc", "Jc", PileParam::Jc, "Jc", [](const TestParamBlock& b) { return b.jc; }, 0.0f,
                           1.0f),
        SidePanelPileValue("PanelEmbeddedLength", "EmbeddedLength", PileParam::EmbeddedLength, "Embedded Length(m)",
                           [](const TestParamBlock& b) { return b.embeddedLength; }, 0.0f, 20.0f),
        PileSettingNumber("PileSettingDropHeight", 5, PileParam::DropHeight, "Drop Height(m)",
                          param(&TestParamBlock::dropHeight)),
        PileSettingNumber("PileSettingHammerWeight", 6, PileParam::HammerWeight, "Hammer Weight",
                          param(&TestParamBlock::hammerWeight)),
        OperationSettingGravity(),
        // Tool options, on a pile of 20 m.
        DrivingOption("DrivingInitial", "initial", PileParam::EmbeddedLength, {"--last", "10", "--increment", "0.5"},
                      0.0f, 9.5f),
        DrivingOption("DrivingLast", "last", PileParam::EmbeddedLength, {"--initial", "0", "--increment", "0.5"},
                      0.5f, 20.0f),
        DrivingOption("DrivingIncrement", "increment", PileParam::DrivingStep, {"--initial", "0", "--last", "10"},
                      PileParamCheck::Range(PileParam::DrivingStep).low, 10.0f),
    };
}

void PrintTo(const Path& path, std::ostream* os)
{
    *os << path.name;
}

struct Value {
    std::string what;
    float value;
    std::string text;
    bool inRange;
};

// The values every path is tried with, from its range.
std::vector<Value> ValuesFor(const Path& p)
{
    const auto past = [](float edge) { return std::max(std::fabs(edge) * 0.01f, 1e-6f); };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<Value> values = {
        {"its low end", p.low, Typed(p.low), true},
        {"its high end", p.high, Typed(p.high), true},
        {"just below", p.low - past(p.low), Typed(p.low - past(p.low)), false},
        {"just above", p.high + past(p.high), Typed(p.high + past(p.high)), false},
        {"NaN", nan, "nan", false},
        {"inf", inf, "inf", false},
        {"-inf", -inf, "-inf", false},
        {"1e30", 1e30f, "1e30", false},
    };
    return values;
}

class RangeTableTest : public ::testing::TestWithParam<Path> {
protected:
    void SetUp() override
    {
        g_UiLanguage = 1;
        InitGlobalTables();
    }
    void TearDown() override
    {
        appSettings() = AppSettings();
    }
    const openfix::TimeZoneScope zone;
    const openfix::GlobalsGuard globals;
};

TEST_P(RangeTableTest, TakesTheRangeAndRefusesTheRestNamingTheField)
{
    const Path& path = GetParam();
    for (const Value& v : ValuesFor(path)) {
        SCOPED_TRACE(v.what + " " + v.text);
        const Outcome out = path.apply(v.value, v.text);
        EXPECT_EQ(out.taken, v.inRange) << out.told;
        if (!v.inRange) {
            // Refused with the field it names, never left unsaid.
            EXPECT_NE(out.told.find(path.field), std::string::npos) << out.told;
        }
    }
}

using TypedRangeTest = RangeTableTest;

// A comma decimal is no number in a desktop language that writes a point:
// refused, or read whole, never cut at the comma (9,81 read as 9).
TEST_P(TypedRangeTest, ACommaDecimalIsNeverCutAtTheComma)
{
    const Path& path = GetParam();
    // A value of two decimals inside the range, not a whole number.
    float value = std::round((path.low + (path.high - path.low) * 0.37f) * 100.0f) / 100.0f;
    if (value == std::round(value))
        value += 0.25f;
    std::array<char, 32> digits{};
    std::snprintf(digits.data(), digits.size(), "%.2f", static_cast<double>(value));
    std::string text = digits.data();
    text[text.find('.')] = ',';
    SCOPED_TRACE(text);
    const Outcome out = path.apply(value, text);
    if (!out.taken) {
        EXPECT_NE(out.told.find(path.field), std::string::npos) << out.told;
    }
}

std::string PathName(const ::testing::TestParamInfo<Path>& info)
{
    return info.param.name;
}

std::vector<Path> TypedPaths()
{
    std::vector<Path> typed = Paths();
    std::erase_if(typed, [](const Path& p) { return !p.typed || !p.comma; });
    return typed;
}

INSTANTIATE_TEST_SUITE_P(EveryPath, RangeTableTest, ::testing::ValuesIn(Paths()), PathName);
INSTANTIATE_TEST_SUITE_P(EveryTypedPath, TypedRangeTest, ::testing::ValuesIn(TypedPaths()), PathName);

} // namespace
