// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// "Parameter Setting": the checks of the section, the computed area and
// perimeter, and what OK stores.
#include "PileSetDlg.h"

#include "AppSettings.h"
#include "FrameState.h"
#include "GlobalTables.h"
#include "MessageSink.h"
#include "PileSetCheck.h"
#include "ShownButtons.h"
#include "UiLanguageScope.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <array>
#include <numbers>
#include <string>

using PileSetCheck::Section;
using PileSetCheck::Texts;

namespace {

class PileSetDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitGlobalTables();
        g_UiLanguage = 1;
    }
    void TearDown() override { appSettings() = AppSettings(); }

    // The pile the dialog opens on: its section, a 60 kN hammer dropped
    // from 1.5 m.
    void SetSection(int shape, std::array<float, 4> dims, float area, float perimeter)
    {
        TestParamBlock p;
        p.sectionShape = shape;
        p.sectionDims = dims;
        p.area = area;
        p.perimeter = perimeter;
        p.dropHeight = 1.5f;
        p.hammerWeight = 60.0f;
        state.ApplyTestParams(p);
    }

    FrameState state;
};

} // namespace

// Each shape's checks and results as the engineer meets them: the refusal
// with its exact message and the field it puts back or limits, or the
// area and perimeter in the fields' formats.
TEST_F(PileSetDlgTest, ChecksAndComputesEachShape)
{
    struct Case {
        const char* name;
        int code;
        Texts typed;
        const char* message; // empty: passes
        Texts shown;
    };
    const Case cases[] = {
        {"hollow circle, hole wider than the pile", 0, {{"0.5", "0", "0.6"}, "", ""},
         "The inner diameter must be less than 0.50m!", {{"0.5", "0", "0.50"}, "", ""}},
        {"H pile as thick as wide", 8, {{"0.3", "0.3", "0.3"}, "", ""},
         "The side a or b must be greater than the thickness!", {{"0.3", "0.3", "0.3"}, "", ""}},
        // The inscribed circle of a hexagon of side 0.3 is 0.5196 m across.
        {"hexagon, hole of 0.52", 6, {{"0.3", "0", "0.52"}, "", ""},
         "The inner diameter must be less than 0.52m!", {{"0.3", "0", "0.51"}, "", ""}},
        {"hexagon, hole of 0.51", 6, {{"0.3", "0", "0.51"}, "", ""}, "",
         {{"0.30", "0.00", "0.51"}, "0.0295", "1.80000"}},
        {"square", 2, {{"0.4", "0.4", "0"}, "", ""}, "", {{"0.40", "0.40", "0.00"}, "0.1600", "1.60000"}},
        {"solid circle without a diameter", 1, {{"0", "0", "0"}, "", ""},
         "Diameter D(m) must be a positive number!", {{"1.00", "0", "0"}, "", ""}},
        {"side that is no number", 2, {{"abc", "0.4", "0"}, "", ""},
         "\"abc\" is not a number. Side a(m) keeps its value.", {{"1.00", "0.4", "0"}, "", ""}},
        {"other, typed values stand", 4, {{"0", "0", "0"}, "2.5", "6"}, "",
         {{"0.00", "0.00", "0.00"}, "2.5000", "6.00000"}},
        {"other, no perimeter", 4, {{"0", "0", "0"}, "2.5", "0"},
         "The area and perimeter must be positive numbers!", {{"0", "0", "0"}, "2.5", "3.00000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Section section;
        section.area = 0.5f;
        section.perimeter = 3.0f;
        Texts texts = c.typed;
        RecordingMessageSink sink;
        const bool ok = PileSetCheck::Compute(c.code, section, texts);
        EXPECT_EQ(ok, std::string(c.message).empty());
        if (!ok) {
            ASSERT_EQ(sink.count(), 1u);
            EXPECT_EQ(sink.messages()[0].text, c.message);
            EXPECT_EQ(sink.messages()[0].type & MsgBox::MB_ICONMASK, MsgBox::MB_ICONWARNING);
        }
        EXPECT_EQ(texts.dims, c.shown.dims);
        if (!std::string(c.shown.area).empty()) {
            EXPECT_EQ(texts.area, c.shown.area);
            EXPECT_EQ(texts.perimeter, c.shown.perimeter);
        }
    }

    // The stored range: 5 m sides give 25 m2, shown, never stored; a side
    // of 250 m is no pile's before its area is.
    const struct {
        const char* side;
        const char* area;
        const char* told;
    } stored[] = {
        {"5", "25.0000", "CSA(m²) 25.0000 is outside 0.0001 to 20: no pile has it."},
        {"250", "62500.0000", "Side a(m) 250.00 is outside 0 to 20: no pile has it."},
    };
    for (const auto& c : stored) {
        SCOPED_TRACE(c.side);
        Section big;
        Texts texts{{c.side, c.side, "0"}, "", ""};
        ASSERT_TRUE(PileSetCheck::Compute(2, big, texts));
        EXPECT_EQ(texts.area, c.area);
        RecordingMessageSink sink;
        EXPECT_FALSE(PileSetCheck::CheckStoredRange(2, big));
        ASSERT_EQ(sink.count(), 1u);
        EXPECT_EQ(sink.messages()[0].text, c.told);
    }

    g_UiLanguage = 0;
    RecordingMessageSink sink;
    Texts hollow{{"0.5", "0", "0.6"}, "", ""};
    Section s;
    PileSetCheck::Compute(0, s, hollow);
    EXPECT_EQ(sink.messages().back().text, "内径d(m)必须小于0.50m");
}

TEST_F(PileSetDlgTest, ShapeRowsAndLabels)
{
    for (int code = 0; code <= 8; ++code)
        EXPECT_EQ(PileSetCheck::RowToShape(PileSetCheck::ShapeToRow(code)), code) << code;
    EXPECT_EQ(PileSetCheck::ShapeToRow(4), 8);
    EXPECT_EQ(PileSetCheck::ShapeToRow(5), 4);
    EXPECT_EQ(PileSetCheck::ShapeToRow(12), 8);
    EXPECT_EQ(PileSetCheck::FieldLabel(8, 2), "Thick H(m)");
    EXPECT_EQ(PileSetCheck::FieldLabel(0, 0), "Diameter D(m)");
    EXPECT_EQ(PileSetCheck::FieldLabel(3, 2), "Inside Dia.(m)");
}

// The dialog: a shape switch gives an unused b the value of a; a refused
// section keeps the dialog open and the state as it was; OK stores the
// section, the hammer, the drop height, the belled text and the model.
TEST_F(PileSetDlgTest, OkStoresWhatTheDialogShowsAndChecks)
{
    SetSection(1, {0.6f, 0.0f, 0.0f, 0.0f}, 0.2827f, 1.88496f);
    RecordingMessageSink sink;

    PileSetDlg dialog(state);
    dialog.show();
    EXPECT_EQ(dialog.GetShapeCombo()->currentIndex(), 1);
    EXPECT_EQ(dialog.GetField(1)->text(), QStringLiteral("0.00"));
    EXPECT_FALSE(dialog.GetField(1)->isEnabled());
    EXPECT_EQ(dialog.GetField(6)->text(), QStringLiteral("60.00"));
    EXPECT_EQ(dialog.GetDimensionLabel(0)->text(), QStringLiteral("Diameter D(m)"));

    dialog.GetShapeCombo()->setCurrentIndex(PileSetCheck::ShapeToRow(2));
    EXPECT_EQ(dialog.GetField(1)->text(), QStringLiteral("0.60"));
    EXPECT_EQ(dialog.GetField(3)->text(), QStringLiteral("0.3600"));
    EXPECT_TRUE(dialog.GetField(3)->isReadOnly());

    dialog.GetShapeCombo()->setCurrentIndex(PileSetCheck::ShapeToRow(0));
    dialog.GetField(0)->setText(QStringLiteral("0.5"));
    dialog.GetField(2)->setText(QStringLiteral("0.6"));
    sink.clear();
    ClickShownButton(dialog, QStringLiteral("OK"));
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(sink.count(), 1u);
    EXPECT_EQ(dialog.GetField(2)->text(), QStringLiteral("0.50"));
    EXPECT_EQ(state.GetTestParams().sectionShape, 1);

    dialog.GetShapeCombo()->setCurrentIndex(PileSetCheck::ShapeToRow(2));
    dialog.GetField(0)->setText(QStringLiteral("250"));
    dialog.GetField(1)->setText(QStringLiteral("250"));
    sink.clear();
    ClickShownButton(dialog, QStringLiteral("OK"));
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetField(3)->text(), QStringLiteral("62500.0000"));
    EXPECT_FLOAT_EQ(state.GetTestParams().area, 0.2827f);

    dialog.GetShapeCombo()->setCurrentIndex(PileSetCheck::ShapeToRow(0));
    dialog.GetField(0)->setText(QStringLiteral("0.5"));
    dialog.GetField(2)->setText(QStringLiteral("0.3"));
    dialog.GetField(5)->setText(QStringLiteral("2.0"));
    dialog.GetField(6)->setText(QStringLiteral("80"));
    dialog.GetField(7)->setText(QStringLiteral("belled to 1.2 m"));
    dialog.GetModelCombo()->setCurrentIndex(3);
    sink.clear();
    ClickShownButton(dialog, QStringLiteral("OK"));
    EXPECT_EQ(sink.count(), 0u);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const TestParamBlock& stored = state.GetTestParams();
    EXPECT_EQ(stored.sectionShape, 0);
    EXPECT_FLOAT_EQ(stored.sectionDims[0], 0.5f);
    EXPECT_FLOAT_EQ(stored.sectionDims[2], 0.3f);
    EXPECT_FLOAT_EQ(stored.sectionDims[3], 0.0f);
    EXPECT_NEAR(stored.area, std::numbers::pi * (0.25 - 0.09) / 4.0, 1e-6);
    EXPECT_NEAR(stored.perimeter, std::numbers::pi * 0.5, 1e-6);
    EXPECT_FLOAT_EQ(stored.dropHeight, 2.0f);
    EXPECT_FLOAT_EQ(stored.hammerWeight, 80.0f);
    EXPECT_EQ(state.GetBelledInfo(), "belled to 1.2 m");
    EXPECT_EQ(state.GetTestInfo().m_strInstrumentModel, g_InstrumentModels[3]);
}

// The drop height and the hammer weight give the energy and the transfer
// ratio: a value outside its range or not a number is refused with its
// field's name, the field shows the stored value again and nothing is
// stored.
TEST_F(PileSetDlgTest, DropHeightAndHammerWeightRefuseBadValues)
{
    SetSection(2, {0.4f, 0.4f, 0.0f, 0.0f}, 0.16f, 1.6f);
    const struct {
        int field;
        const char* name;
        QString kept;
    } fields[] = {{5, "Drop Height(m)", QStringLiteral("1.50")}, {6, "Hammer Weight", QStringLiteral("60.00")}};
    for (const auto& f : fields) {
        for (const char* bad : {"-1", "0", "1e30", "xyz", ""}) {
            SCOPED_TRACE(testing::Message() << f.name << " = \"" << bad << "\"");
            PileSetDlg dialog(state);
            dialog.show();
            dialog.GetField(f.field)->setText(QString::fromLatin1(bad));
            RecordingMessageSink sink;
            ClickShownButton(dialog, QStringLiteral("OK"));
            EXPECT_NE(dialog.result(), QDialog::Accepted);
            ASSERT_EQ(sink.count(), 1u);
            EXPECT_NE(sink.messages()[0].text.find(f.name), std::string::npos) << sink.messages()[0].text;
            EXPECT_EQ(dialog.GetField(f.field)->text(), f.kept);
            EXPECT_FLOAT_EQ(state.GetTestParams().dropHeight, 1.5f);
            EXPECT_FLOAT_EQ(state.GetTestParams().hammerWeight, 60.0f);
        }
    }
}

// Parameter Setting took an area of 25 m² (it allowed up to 10000) which
// the side panel and every reader refuse: the record then showed FMX
// 117,249 kN and Save As VMDX wrote a file the program would not open
// again. The dialog holds the area and the perimeter to the ranges a pile
// has, as the side panel and the readers do: up to 20 m² (beyond the
// largest bored pile, 5 m across, 19.6 m²) and 0.01 to 100 m round.
TEST_F(PileSetDlgTest, AreaAndPerimeterHoldToTheRangesOfAPile)
{
    const struct {
        const char* area;
        const char* perimeter;
        const char* refusal; // empty: taken
    } cases[] = {
        {"25", "18", "CSA(m²) 25.0000 is outside 0.0001 to 20: no pile has it."},
        {"20.001", "16", "CSA(m²) 20.0010 is outside 0.0001 to 20: no pile has it."},
        // Shown to four places it read "20.0000", inside the range.
        {"20.00004", "16", "CSA(m²) 20.00004 is outside 0.0001 to 20: no pile has it."},
        {"20", "15.9", ""},
        {"0.16", "150", "Circumference(m) 150.00000 is outside 0.01 to 100: no pile has it."},
        {"0.0004", "0.005", "Circumference(m) 0.00500 is outside 0.01 to 100: no pile has it."},
        {"0.0004", "0.08", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.area << " m², " << c.perimeter << " m");
        SetSection(2, {0.4f, 0.4f, 0.0f, 0.0f}, 0.16f, 1.6f);
        PileSetDlg dialog(state);
        dialog.show();
        dialog.GetShapeCombo()->setCurrentIndex(PileSetCheck::ShapeToRow(4));
        dialog.GetField(3)->setText(QString::fromLatin1(c.area));
        dialog.GetField(4)->setText(QString::fromLatin1(c.perimeter));
        RecordingMessageSink sink;
        ClickShownButton(dialog, QStringLiteral("OK"));
        const bool taken = std::string(c.refusal).empty();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, taken);
        if (taken) {
            EXPECT_EQ(sink.count(), 0u) << sink.messages().at(0).text;
            EXPECT_FLOAT_EQ(state.GetTestParams().area, std::stof(c.area));
            EXPECT_FLOAT_EQ(state.GetTestParams().perimeter, std::stof(c.perimeter));
        } else {
            ASSERT_EQ(sink.count(), 1u);
            EXPECT_EQ(sink.messages()[0].text, c.refusal);
            EXPECT_FLOAT_EQ(state.GetTestParams().area, 0.16f);
            EXPECT_FLOAT_EQ(state.GetTestParams().perimeter, 1.6f);
        }
    }
}

// The section shapes are listed in the interface's language: the English
// window named them in Chinese.
TEST_F(PileSetDlgTest, ShapesAreNamedInTheInterfaceLanguage)
{
    for (const bool english : {true, false}) {
        LanguageScope language(english ? kEnglish : kChinese);
        PileSetDlg dialog(state);
        dialog.show();
        QComboBox* shapes = dialog.GetShapeCombo();
        ASSERT_EQ(shapes->count(), 9);
        for (int row = 0; row < shapes->count(); ++row) {
            const QString name = shapes->itemText(row);
            bool chinese = false;
            for (const QChar c : name)
                chinese = chinese || (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF);
            EXPECT_EQ(chinese, !english) << name.toStdString();
        }
        EXPECT_EQ(shapes->itemText(PileSetCheck::ShapeToRow(4)),
                  english ? QStringLiteral("Other pile type") : QStringLiteral("其他桩型"));
    }
}
