// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// Every path that brings a ranged value in holds it to the one range the
// program keeps for it: each reader that stores it, each dialog and box the
// engineer types it into, each option of the command-line tool. The cases
// are made from the table of ranges: for every path, the value at both ends
// of its range, just past them, NaN, the infinities, 1e30 (a whole number's
// neighbours and INT_MIN for a code) and, where it is typed, a comma
// decimal. The side panel's fields, the pile-driving box's and the tool's
// driving options come from the program's own lists of them, each with the
// row of the table it is held to: a field added there is tried here.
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
#include "DrivingCommand.h"
#include "SideInfoCommit.h"
#include "SWTabView.h"
#include "ShownButtons.h"
#include "SideInfoView.h"
#include "TestPaths.h"
#include "VFOPSetDlg.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdint>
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
    // A whole number (a shape code): tried one past each end and at
    // INT_MIN, as a file stores it.
    bool whole = false;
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

// A VMD's section shape code, with blow 1's round section of 600 mm.
Path VmdSectionShape()
{
    Path p{"VmdSectionShape", PileParam::SectionShape, false, "section shape", 0.0f, 8.0f, {}};
    p.whole = true;
    p.apply = [](float value, const std::string&) {
        vmdfix::Image img = LongReachVmd();
        const std::size_t h = vmdfix::BlowStart(vmdfix::Layout{}, 1);
        img.PutI32(h + vmdfix::kShape, static_cast<std::int32_t>(value));
        return OpenImage(
            img, "blow.VMD", [](const FrameState& f) { return static_cast<float>(f.GetTestParams().sectionShape); },
            value);
    };
    return p;
}

// A CASE result record's pile block: its pile of 10 m embedded 9 m, then a
// round section of 400 mm, one value set in it (lengths in m, the shape's
// code, a dimension stored in mm).
constexpr std::size_t kCasParams = 164689;
vmdfix::Image CasWithSection()
{
    vmdfix::Image img = openfix::MakeCas("2024-3-5", "7:8:9", 0);
    img.PutI32(kCasParams + 8, 1);
    img.PutF32(kCasParams + 12, 400.0f);
    for (std::size_t i = 1; i < 4; ++i)
        img.PutF32(kCasParams + 12 + 4 * i, 0.0f);
    return img;
}

Path CasPileBlock(const char* name, PileParam param, std::size_t offset, const char* field, float low, float high,
                  std::function<float(const FrameState&)> held, float embedded = 9.0f)
{
    Path p{name, param, false, field, low, high, {}};
    p.whole = param == PileParam::SectionShape;
    p.apply = [=](float value, const std::string&) {
        vmdfix::Image img = CasWithSection();
        img.PutF32(kCasParams + 4, embedded);
        if (param == PileParam::SectionShape)
            img.PutI32(kCasParams + offset, static_cast<std::int32_t>(value));
        else
            img.PutF32(kCasParams + offset, param == PileParam::SectionDimension ? value * 1000.0f : value);
        return OpenImage(img, "result.cas", held, value);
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

// A QTV or W01 the program wrote, its section's shape code set (the QTV
// tag's, or the W01 item's after its tag).
Path SavedSectionShape(const char* name, bool qtv)
{
    Path p{name, PileParam::SectionShape, false, "section shape", 0.0f, 8.0f, {}};
    p.whole = true;
    p.apply = [qtv](float value, const std::string&) {
        const auto code = static_cast<std::int32_t>(value);
        const auto change = [&](std::uint8_t* tag) {
            if (qtv)
                PutQtvTag(tag, "TVX1 N1024 S" + std::to_string(code) + " 0.4 0.4 0 0 P1.6");
            else
                std::memcpy(tag + 4, &code, sizeof code);
        };
        return OpenSavedAndChanged(
            qtv, change, [](const FrameState& f) { return static_cast<float>(f.GetTestParams().sectionShape); },
            value);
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
// 21 m), with initial 0, last 10 and increment 0.5 m before the entry:
// each field of its list, in the span the other two leave it.
Path SidePanelLength(const CSideInfoPileDriving::RangedField& f)
{
    using Id = CSideInfoPileDriving::FieldId;
    const PileParamRange r = PileParamCheck::Range(f.param);
    // Initial 0 to 10 - 0.5; last 0 + 0.5 to the pile's 21 m; increment
    // from the table's least to 10 - 0.
    const float low = f.id == Id::kLastField ? 0.5f : r.low;
    const float high = f.id == Id::kInitialField ? 9.5f : f.id == Id::kLastField ? 21.0f : 10.0f;
    const char* name = f.id == Id::kInitialField ? "PanelInitial" : f.id == Id::kLastField ? "PanelLast" : "PanelIncrement";
    const char* field = f.id == Id::kInitialField ? "Initial Embedded Length"
                        : f.id == Id::kLastField  ? "Last Embedded Length"
                                                  : "Increment";
    Path p{name, f.param, true, field, low, high, {}};
    const int id = f.id;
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

// A value typed into a field of the side panel of the window on P07, in
// the unit the field shows. P07 is a pile of 20 m, 19 m of it below the
// gauges and 7.5 m in the ground at blow 1, recorded on A1, A2, e1 and e2
// with 1,024 samples at 20 kHz and c_L = 4,000 m/s: its waves reach
// 0.05 ms x 1024 x 4 km/s / 2 = 102.4 m. The pile is at least its 19 m
// below the gauges and no longer than that reach; the lengths it holds are
// no longer than it. The fields of A3, A4, e3 and e4 are greyed on it.
Path SidePanelValue(const PanelRangedField& f)
{
    const std::string object = f.objectName;
    const PileParamRange r = PileParamCheck::Range(f.param);
    float low = (r.ofMagnitude ? 0.0f : r.low) * f.divisor;
    float high = r.high * f.divisor;
    if (f.param == PileParam::PileLength) {
        low = 19.0f;
        high = 102.4f;
    } else if (f.param == PileParam::TestLength || f.param == PileParam::EmbeddedLength) {
        high = 20.0f;
    }
    Path p{"Panel" + object, f.param, true, f.english, low, high, {}};
    p.apply = [object](float value, const std::string& text) {
        CMainFrame frame;
        SWTabView::InstallInto(frame);
        CCaseAnTabView::InstallInto(frame);
        CCaseResTabView::InstallInto(frame);
        frame.resize(1366, 768);
        frame.show();
        if (!frame.OpenDataFile(QString::fromStdString(Sample("P07.VMDX"))))
            return Outcome{false, "the sample does not open"};
        auto& panel = *static_cast<SideInfoView*>(frame.GetSidePanel());
        auto* edit = panel.findChild<QLineEdit*>(QString::fromStdString(object));
        if (edit == nullptr)
            return Outcome{false, "no field " + object};
        // The page the field is on, shown as the engineer shows it.
        for (QWidget* w = edit->parentWidget(); w != nullptr; w = w->parentWidget()) {
            if (auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr)) {
                const int index = tabs->indexOf(w);
                if (index >= 0)
                    tabs->setCurrentIndex(index);
            }
        }
        RecordingMessageSink sink;
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, QString::fromStdString(text));
        QTest::keyClick(edit, Qt::Key_Return);
        TestParamBlock held = frame.frameState().GetTestParams();
        for (const PanelRangedField& listed : PanelRangedFields()) {
            if (listed.objectName == object)
                return Outcome{Same(listed.word(held) * listed.divisor, value), Told(sink)};
        }
        return Outcome{false, "no such field in the list"};
    };
    return p;
}

// The channels P07 records: the fields of the others are greyed.
bool RecordedOnP07(const PanelRangedField& f)
{
    const std::string name = f.objectName;
    for (const char* absent : {"2", "3", "6", "7"}) {
        if ((name == std::string("Sensitivity") + absent) || (name == std::string("ReplayFactor") + absent))
            return false;
    }
    return true;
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
// two lengths given (initial 0, last 10, increment 0.5 m): each option of
// its list, in the span the other two leave it.
Path DrivingOption(const DrivingRangedOption& o)
{
    const std::string option = o.name;
    const float low = option == "last" ? 0.5f : PileParamCheck::Range(o.param).low;
    const float high = option == "initial" ? 9.5f : option == "last" ? 20.0f : 10.0f;
    Path p{"Driving_" + option, o.param, true, option, low, high, {}};
    p.apply = [option](float, const std::string& text) {
        QStringList args{QStringLiteral("driving"), QString::fromStdString(Sample("P07.VMDX"))};
        const std::pair<const char*, const char*> others[] = {{"initial", "0"}, {"last", "10"}, {"increment", "0.5"}};
        for (const auto& [name, given] : others) {
            if (option != name)
                args << QStringLiteral("--%1").arg(QString::fromLatin1(name)) << QString::fromLatin1(given);
        }
        args << QStringLiteral("--%1").arg(QString::fromStdString(option)) << QString::fromStdString(text);
        const ToolRun run = RunQueryTool(args);
        return Outcome{run.exitCode == 0, run.err};
    };
    return p;
}

// P07.VMDX, its 20 blows driven from 7.5 to 17 m into a pile of 20 m,
// keeping a pile-driving step: the drive has room for a step of the
// table's least to its 9.5 m. tarvex-inspect driving groups the blows by
// the step where it takes it, and names it where it leaves it out, as the
// window does.
Path KeptStepInTheDrive()
{
    Path p{"VmdxKeptStepInTheDrive", PileParam::DrivingStep, false, "increment",
           PileParamCheck::Range(PileParam::DrivingStep).low, 9.5f, {}};
    p.apply = [](float value, const std::string&) {
        std::vector<std::uint8_t> bytes = vmdfix::ReadFile(Sample("P07.VMDX"));
        std::memcpy(&bytes[22], "DSTP", 4);
        std::memcpy(&bytes[26], &value, sizeof value);
        const openfix::TempFolder folder;
        vmdfix::WriteFile(folder / "drive.VMDX", bytes);
        const ToolRun run = RunQueryTool({QStringLiteral("driving"), QString::fromStdString(folder / "drive.VMDX")});
        // Taken: the groups are made with the step, no estimate.
        const std::string step = "\"increment\": " + PileParamCheck::Number(value);
        const bool taken = run.exitCode == 0 && run.out.find(step) != std::string::npos
                           && run.out.find("\"increment_estimated\": false") != std::string::npos;
        return Outcome{taken, run.err};
    };
    return p;
}

const float& FieldOf(const FrameState& f, float TestParamBlock::*member)
{
    return f.GetTestParams().*member;
}

std::vector<Path> Paths()
{
    const auto param = [](float TestParamBlock::*member) {
        return [member](const FrameState& f) { return FieldOf(f, member); };
    };
    const auto dim1 = [](const FrameState& f) { return f.GetTestParams().sectionDims[0]; };
    const auto shape = [](const FrameState& f) { return static_cast<float>(f.GetTestParams().sectionShape); };
    std::vector<Path> paths{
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
                  dim1),
        VmdSectionShape(),
        KeptDrivingStep(),
        KeptStepInTheDrive(),
        SavedSectionPerimeter("QtvSectionPerimeter", true),
        SavedSectionPerimeter("W01SectionPerimeter", false),
        QtvSectionDimension(),
        SavedSectionShape("QtvSectionShape", true),
        SavedSectionShape("W01SectionShape", false),
        QtvHammer("QtvDropHeight", PileParam::DropHeight, 164, "drop height", param(&TestParamBlock::dropHeight)),
        QtvHammer("QtvHammerWeight", PileParam::HammerWeight, 160, "hammer weight",
                  param(&TestParamBlock::hammerWeight)),
        CasHammer("CasDropHeight", PileParam::DropHeight, 20, "drop height", param(&TestParamBlock::dropHeight)),
        CasHammer("CasHammerWeight", PileParam::HammerWeight, 24, "hammer weight",
                  param(&TestParamBlock::hammerWeight)),
        // The pile block of a pile of 10 m embedded 9 m: the 9 m in the
        // ground lie in the 10 m pile. A pile standing on the ground is as
        // long as the record's waves reach after its first peak, c_L x
        // (1023 x 0.05 - 1) ms / 2 = 4 km/s x 50.15 ms / 2 = 100.3 m.
        CasPileBlock("CasPileLength", PileParam::PileLength, 0, "pile length", 1.0f, 100.3f,
                     param(&TestParamBlock::pileLength), 0.0f),
        CasPileBlock("CasEmbeddedLength", PileParam::EmbeddedLength, 4, "embedded length", 0.0f, 10.0f,
                     param(&TestParamBlock::embeddedLength)),
        CasPileBlock("CasSectionShape", PileParam::SectionShape, 8, "section shape", 0.0f, 8.0f, shape),
        CasPileBlock("CasSectionDimension", PileParam::SectionDimension, 12, "section dimension 1", 0.0f, 20.0f,
                     dim1),
        // Dialogs.
        PileSettingNumber("PileSettingDropHeight", 5, PileParam::DropHeight, "Drop Height(m)",
                          param(&TestParamBlock::dropHeight)),
        PileSettingNumber("PileSettingHammerWeight", 6, PileParam::HammerWeight, "Hammer Weight",
                          param(&TestParamBlock::hammerWeight)),
        OperationSettingGravity(),
    };
    // Boxes and tool options, from the program's lists of them.
    for (const PanelRangedField& f : PanelRangedFields()) {
        if (RecordedOnP07(f))
            paths.push_back(SidePanelValue(f));
    }
    for (const CSideInfoPileDriving::RangedField& f : CSideInfoPileDriving::kRangedFields)
        paths.push_back(SidePanelLength(f));
    for (const DrivingRangedOption& o : kDrivingRangedOptions)
        paths.push_back(DrivingOption(o));
    return paths;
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
    if (p.whole) {
        const auto code = [](float v) { return std::to_string(static_cast<long long>(v)); };
        const float least = static_cast<float>(std::numeric_limits<std::int32_t>::min());
        return {
            {"its low end", p.low, code(p.low), true},
            {"its high end", p.high, code(p.high), true},
            {"one below", p.low - 1.0f, code(p.low - 1.0f), false},
            {"one above", p.high + 1.0f, code(p.high + 1.0f), false},
            {"INT_MIN", least, code(least), false},
        };
    }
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
    // A size has nothing below 0: a replay factor's sign turns its channel
    // round, and is kept.
    if (PileParamCheck::Range(p.param).ofMagnitude)
        std::erase_if(values, [](const Value& v) { return v.what == "just below"; });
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
