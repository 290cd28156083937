// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "AppSettings.h"
#include "CBndSetDlg.h"
#include "CCmpSetDlg.h"
#include "CEditListCtrl.h"
#include "CListCtrlEdit.h"
#include "CPileSoilModel.h"
#include "CTvxModel.h"
#include "MessageSink.h"
#include "ShownButtons.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override { g_UiLanguage = 1; }
    void TearDown() override { g_PileSoilModel.Free(); }
    // The model's pile made L long with a cross-section of area, a solid
    // round pile: its toe bears on the section (a circle of 0.2 m² is
    // 1.585 m round; 1.5 m keeps the bearing area the section's).
    void SetPile(float L, float area)
    {
        CTvxModel& m = *model;
        m.SetPileParams(m.GetDensity(), m.GetWaveSpeed(), m.GetWaveSpeed(), L, area, 1.5f, 1024, 0.05f);
    }
    // The bounds dialog on the model, its table filled with the defaults of
    // a pile L long.
    void OpenWithDefaults(CBndSetDlg& dlg, float L)
    {
        SetPile(L, 0.2f);
        dlg.SetModel(model.get());
        dlg.show();
        QTest::mouseClick(dlg.DefaultButton(), Qt::LeftButton);
    }
    // A right click on the bounds table, then a click on "Add Soil Layer"
    // in the menu it opens; false when no menu opened.
    static bool AddLayerFromTheMenu(CBndSetDlg& dlg)
    {
        bool chosen = false;
        QTimer::singleShot(0, [&chosen] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu == nullptr)
                return;
            for (QAction* action : menu->actions()) {
                if (action->text() == QLatin1String("Add Soil Layer")) {
                    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
                    chosen = true;
                    return;
                }
            }
            menu->close();
        });
        RightClickGrid(dlg);
        return chosen;
    }
    static void RightClickGrid(CBndSetDlg& dlg)
    {
        QWidget* grid = dlg.Grid()->viewport();
        QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5), grid->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(grid, &menu);
    }
    QString Cell(const CBndSetDlg& dlg, int row, int column) const
    {
        const QTableWidgetItem* item = dlg.Grid()->item(row, column);
        return item != nullptr ? item->text() : QString();
    }

    RecordingMessageSink sink;
    std::unique_ptr<CTvxModel> model = std::make_unique<CTvxModel>();
};

} // namespace

// The simple shaft model has no unloading ratios: their boxes are unticked
// and grey whatever the model holds, and OK switches both groups off.
TEST_F(DialogTest, FitSettingSimpleShaftGreysTheRatios)
{
    model->SetOptimiseFlag('r', true);
    model->SetOptimiseFlag('q', true);
    model->SetShaftModel('S');
    CCmpSetDlg dlg;
    dlg.SetModel(model.get());
    dlg.LoadFromModel();
    for (int k : {4, 5}) {
        EXPECT_FALSE(dlg.Check(k)->isChecked()) << k;
        EXPECT_FALSE(dlg.Check(k)->isEnabled()) << k;
    }
    EXPECT_EQ(dlg.Check(0)->isChecked(), model->IsOptimised('R'));
    // Shown, it reads the model again; the engineer unticks R and clicks OK.
    dlg.show();
    if (dlg.Check(0)->isChecked())
        QTest::mouseClick(dlg.Check(0), Qt::LeftButton, Qt::NoModifier, QPoint(6, dlg.Check(0)->height() / 2));
    ASSERT_FALSE(dlg.Check(0)->isChecked());
    QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
    EXPECT_FALSE(model->IsOptimised('r'));
    EXPECT_FALSE(model->IsOptimised('q'));
    EXPECT_FALSE(model->IsOptimised('R'));

    // The extended model offers them and stores what is ticked.
    model->SetShaftModel('I');
    dlg.LoadFromModel();
    EXPECT_TRUE(dlg.Check(4)->isEnabled());
    dlg.Check(4)->setChecked(true);
    dlg.Check(0)->setChecked(true);
    dlg.StoreToModel();
    EXPECT_TRUE(model->IsOptimised('r'));
    EXPECT_FALSE(model->IsOptimised('q'));
    EXPECT_TRUE(model->IsOptimised('R'));
}

TEST_F(DialogTest, FitSettingCancelStoresNothing)
{
    const bool before = model->IsOptimised('J');
    CCmpSetDlg dlg;
    dlg.SetModel(model.get());
    dlg.SetWindowFit(true);
    dlg.LoadFromModel();
    EXPECT_TRUE(dlg.WindowRadio()->isChecked());
    dlg.Check(2)->setChecked(!before);
    ClickButton(dlg.WholePileRadio());
    ClickButton(dlg.CancelButton());
    EXPECT_EQ(model->IsOptimised('J'), before);
    EXPECT_EQ(dlg.WindowFit(), 1);
}

// Default on a 20 m pile: 12 layers (13 rows with the header), the toe
// bounds from the area; nothing reaches the model before OK.
TEST_F(DialogTest, BoundsDefaultTableIsOnlyShown)
{
    const int layersBefore = model->GetLayerCount();
    CBndSetDlg dlg;
    OpenWithDefaults(dlg, 20.0f);
    EXPECT_EQ(dlg.GridRows(), 13);
    EXPECT_EQ(Cell(dlg, 0, 2), "300.00");
    EXPECT_EQ(Cell(dlg, 9, 1), "0.00");
    EXPECT_EQ(Cell(dlg, 11, 2), "300.00");
    EXPECT_EQ(dlg.BottomEdit(0)->text(), "4000"); // 20 MPa x 0.2 m2
    EXPECT_EQ(model->GetLayerCount(), layersBefore);

    ClickButton(dlg.OkButton());
    EXPECT_EQ(model->GetLayerCount(), 12);
    EXPECT_FLOAT_EQ(model->GetLayerUpper('R', 1), 300.0f);
    EXPECT_FLOAT_EQ(model->GetDefaultUpper('R'), 4000.0f);
    EXPECT_TRUE(sink.messages().empty());
}

// A cell that would put a lower bound above its upper one is refused with
// its message; a text that is no number with the column's.
TEST_F(DialogTest, BoundsCellRefusals)
{
    CBndSetDlg dlg;
    OpenWithDefaults(dlg, 20.0f); // row 1: Rl 0 to 300, Ql 0.5 to 6
    struct Case {
        int column;
        const char* text;
        bool taken;
        const char* message; // start of the message, when refused
    };
    const Case cases[] = {
        {1, "350", false, "Pile Side Setting Error! Row 2: RlMin 350 is above RlMax 300."},
        {4, "0.4", false, "Pile Side Setting Error! Row 2: QlMax 0.4 is below QlMin 0.50."},
        {0, "abc", false, "Thickness:"},
        {2, "600", false, "RlMax:"}, // the model keeps no bound that high
        {2, "25", true, nullptr},
        {1, "3.5", true, nullptr},
        {3, "7", false, "Pile Side Setting Error! Row 2: QlMin 7 is above QlMax 6."},
        {0, "3", true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in column " + std::to_string(c.column));
        sink.clear();
        EXPECT_EQ(dlg.CommitCellEdit(1, c.column, QString::fromLatin1(c.text)), c.taken);
        if (c.taken) {
            EXPECT_EQ(sink.count(), 0u);
            continue;
        }
        ASSERT_EQ(sink.count(), 1u);
        EXPECT_EQ(sink.messages()[0].text.rfind(c.message, 0), 0u) << sink.messages()[0].text;
        if (c.message[0] == 'P') {
            EXPECT_EQ(sink.messages()[0].caption, "Error");
        }
    }
}

// Enter while a cell is being edited commits it and stores everything; the
// dialog stays open.
TEST_F(DialogTest, BoundsEnterInACellStoresAndStaysOpen)
{
    CBndSetDlg dlg;
    OpenWithDefaults(dlg, 20.0f);
    dlg.show();
    CEditListCtrl* grid = dlg.Grid();
    grid->setCurrentCell(0, 2);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(0, 2)).center());
    ASSERT_TRUE(grid->Editor()->isVisible());
    grid->Editor()->setText("40");
    QTest::keyClick(grid->Editor(), Qt::Key_Return);
    EXPECT_EQ(Cell(dlg, 0, 2), "40");
    EXPECT_FLOAT_EQ(model->GetLayerUpper('R', 0), 40.0f);
    EXPECT_EQ(model->GetLayerCount(), 12);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_FALSE(grid->Editor()->isVisible());
}

// Toe bounds with a lower bound above its upper one are refused; nothing is
// stored and the dialog stays open.
TEST_F(DialogTest, BoundsBottomCheck)
{
    CBndSetDlg dlg;
    dlg.SetModel(model.get());
    const float before = model->GetDefaultLower('Q');
    dlg.show();
    dlg.BottomEdit(2)->setText("5");
    dlg.BottomEdit(3)->setText("7"); // Ql lower above its upper
    QTest::keyClick(dlg.BottomEdit(3), Qt::Key_Return);
    ASSERT_EQ(sink.count(), 1u);
    EXPECT_EQ(sink.messages()[0].text, "Bottom Setting Error");
    EXPECT_FLOAT_EQ(model->GetDefaultLower('Q'), before);
    EXPECT_TRUE(dlg.isVisible());

    sink.clear();
    dlg.BottomEdit(3)->setText("two");
    ClickButton(dlg.OkButton());
    ASSERT_EQ(sink.count(), 1u);
    EXPECT_EQ(sink.messages()[0].text.rfind("Ql Lower limit:", 0), 0u) << sink.messages()[0].text;
    EXPECT_TRUE(dlg.isVisible());
    // The refused text went on showing; the field shows the value kept.
    EXPECT_FLOAT_EQ(dlg.BottomEdit(3)->text().toFloat(), before);

    dlg.BottomEdit(3)->setText("2");
    // Each toe edit takes only what a toe can hold: no negative resistance,
    // quake or damping, no resistance of a billion kN.
    struct Refused {
        int edit;
        const char* text;
        const char* message;
    };
    for (const Refused& r : {Refused{0, "1e9", "Rl Upper limit:"}, Refused{1, "-200", "Rl Lower limit:"},
                             Refused{3, "-1", "Ql Lower limit:"}, Refused{5, "-0.5", "Js Lower limit:"}}) {
        SCOPED_TRACE(r.text);
        sink.clear();
        const QString kept = dlg.BottomEdit(r.edit)->text();
        dlg.BottomEdit(r.edit)->setText(QString::fromLatin1(r.text));
        ClickButton(dlg.OkButton());
        ASSERT_EQ(sink.count(), 1u);
        EXPECT_EQ(sink.messages()[0].text.rfind(r.message, 0), 0u) << sink.messages()[0].text;
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_NE(dlg.BottomEdit(r.edit)->text(), QString::fromLatin1(r.text));
        dlg.BottomEdit(r.edit)->setText(kept);
    }

    ClickButton(dlg.OkButton());
    EXPECT_FLOAT_EQ(model->GetDefaultLower('Q'), 2.0f);
    EXPECT_FALSE(dlg.isVisible());
}

// A 120 m pile fills the grid to its 52 rows: 50 layers, the last 22 m, and
// one empty row; no layer can be added then.
TEST_F(DialogTest, BoundsRowLimit)
{
    CBndSetDlg dlg;
    OpenWithDefaults(dlg, 120.0f);
    EXPECT_EQ(dlg.GridRows(), 52);
    EXPECT_EQ(Cell(dlg, 49, 0), "22.00");
    EXPECT_EQ(Cell(dlg, 50, 0), "");
    // At the limit a right click on the table says so instead of offering
    // the layer.
    RightClickGrid(dlg);
    ASSERT_EQ(sink.count(), 1u);
    for (const auto& m : sink.messages()) {
        EXPECT_EQ(m.text, "Can't Append Layer Any More!");
        EXPECT_EQ(m.caption, "Error");
    }
    EXPECT_EQ(dlg.GridRows(), 52);
    ClickButton(dlg.OkButton());
    EXPECT_EQ(model->GetLayerCount(), 50);
    EXPECT_FLOAT_EQ(model->GetLayerThickness(49), 22.0f);

    // Below the limit a layer row is appended with the usual bounds.
    SetPile(20.0f, 0.2f);
    QTest::mouseClick(dlg.DefaultButton(), Qt::LeftButton);
    ASSERT_TRUE(AddLayerFromTheMenu(dlg));
    EXPECT_EQ(dlg.GridRows(), 14);
    const std::array<const char*, 7> added = {"2.00", "0.00", "300.00", "0.50", "6.00", "0.10", "1.50"};
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(Cell(dlg, 12, c), added[static_cast<std::size_t>(c)]) << c;
}
