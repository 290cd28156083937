// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CSideInfoResGroup.h"

#include "AppSettings.h"
#include "CBlowRecord.h"
#include "CCaseCalc.h"
#include "FrameState.h"
#include "ResultSummary.h"
#include "TestParamBlock.h"
#include "TestPaths.h"
#include "WaveSelection.h"
#include "WheelGuard.h"
#include "../files/SampleBlow.h"
#include "../support/UiLanguageScope.h"
#include "RigidToeBlow.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

class CSideInfoResGroupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        appSettings() = AppSettings();
        sampleblow::LoadSampleBlow(*m_Frame);
        auto sel = std::make_unique<WaveSelection>();
        sel->Init(&m_Frame->GetCaseCalc(), &m_Frame->GetBlowRecord());
        const TestParamBlock& p = m_Frame->GetTestParams();
        ASSERT_TRUE(sel->ApplyToCaseCalc(p.jc, p.dropHeight, p.hammerWeight));
    }
    void TearDown() override { appSettings() = AppSettings(); }

    CCaseCalc& Calc() { return m_Frame->GetCaseCalc(); }
    static QString Text(const CSideInfoResGroup& box, CSideInfoResGroup::Field f) { return box.GetField(f)->text(); }

    std::unique_ptr<FrameState> m_Frame = std::make_unique<FrameState>();
};

// In the CASE mode the box shows the CASE analysis, forces in the unit
// chosen, with the labels and the description in the interface language.
TEST_F(CSideInfoResGroupTest, ShowsTheCaseAnalysisInTheChosenUnitInBothLanguages)
{
    appSettings().m_nForceUnit = 1;
    appSettings().m_fGravity = 9.8f;
    m_Frame->SetCurrentBlow(3);
    const struct {
        int language;
        const char* description;
        const char* classLabel;
    } languages[] = {{kEnglish, "Description", "Integrity Category"}, {kChinese, "描述", "桩类别"}};
    for (const auto& l : languages) {
        SCOPED_TRACE(l.language);
        LanguageScope scope(l.language);
        CSideInfoResGroup box(*m_Frame);
        box.RefreshResults(FrameState::ModeCaseAnalysis);
        EXPECT_EQ(box.GetLabel(CSideInfoResGroup::Rmx)->text(), QStringLiteral("RMX(t)"));
        EXPECT_EQ(box.GetLabel(CSideInfoResGroup::Fmx)->text(), QStringLiteral("FMX(t)"));
        EXPECT_EQ(box.GetLabel(CSideInfoResGroup::Vmx)->text(), QStringLiteral("VMX(m/s)"));
        EXPECT_EQ(Text(box, CSideInfoResGroup::Blow), QStringLiteral("3"));
        // The sample blow's force peaks at 0.925 x 1920 kN = 1776 kN (EA of
        // 7680 MN, the four channels reading 100 % down to 85 %): 181.22 t.
        EXPECT_EQ(Text(box, CSideInfoResGroup::Fmx), QStringLiteral("181.22"));
        EXPECT_EQ(Text(box, CSideInfoResGroup::Tsn), Text(box, CSideInfoResGroup::Tsx));
        EXPECT_EQ(box.GetDescription()->toPlainText(),
                  l.language == kEnglish ? QStringLiteral("Integrity") : QStringLiteral("桩身完整"));
        EXPECT_EQ(box.GetClassCombo()->currentIndex(), 0);
        bool labelled = false;
        bool described = false;
        for (const QLabel* label : box.findChildren<QLabel*>()) {
            labelled = labelled || label->text() == QString::fromUtf8(l.classLabel);
            described = described || label->text() == QString::fromUtf8(l.description);
        }
        EXPECT_TRUE(labelled);
        EXPECT_TRUE(described);
    }
}

// The closed-form blow of a toe that holds rigid up to 1200 kN, scaled so
// that it holds 1960 kN: 200 t at g = 9.8.
TEST_F(CSideInfoResGroupTest, RmxOf1960KiloNewtonsShows200Tonnes)
{
    std::ifstream csv(TestData("case_rigid_plastic_toe.csv"));
    ASSERT_TRUE(csv.good());
    std::string line;
    std::getline(csv, line);
    std::vector<float> force;
    std::vector<float> zv;
    constexpr float kScale = 1960.0f / 1200.0f;
    while (std::getline(csv, line)) {
        std::istringstream row(line);
        std::string t, f, v;
        std::getline(row, t, ',');
        std::getline(row, f, ',');
        std::getline(row, v, ',');
        force.push_back(kScale * std::stof(f));
        zv.push_back(kScale * std::stof(v));
    }
    CCaseCalc& calc = Calc();
    ASSERT_TRUE(calc.SetPileParams(2048.0f, 4.0f, 4.0f, 0.125f, 0.3f, 1.0f, 10000.0f));
    ASSERT_TRUE(calc.SetData(force.data(), zv.data(), static_cast<int>(force.size()), 0.125f));
    calc.SetPileLength(20.0f);
    ASSERT_NEAR(calc.CalcRMX(), 1960.0f, 0.01f);

    appSettings().m_nForceUnit = 1;
    appSettings().m_fGravity = 9.8f;
    CSideInfoResGroup box(*m_Frame);
    box.RefreshResults(FrameState::ModeCaseAnalysis);
    EXPECT_EQ(Text(box, CSideInfoResGroup::Rmx), QStringLiteral("200.00"));
    appSettings().m_nForceUnit = 0;
    box.RefreshResults(FrameState::ModeCaseAnalysis);
    EXPECT_EQ(Text(box, CSideInfoResGroup::Rmx), QStringLiteral("1960.00"));
    EXPECT_EQ(box.GetLabel(CSideInfoResGroup::Rmx)->text(), QStringLiteral("RMX(kN)"));
}

// A 35 m pile recorded at 50 µs for 1,024 samples: the record ends 24 ms
// after t2 = 9.65 + 17.5 ms. Its toe holds rigid up to R = 1500 kN under a
// blow of P = 2400 kN (RigidToeBlow.h): the box shows RMX = R at Jc 0 as
// the least RMX can be (the record cuts its scan short), the
// compression P / A = 19.20 MPa and the tension the toe lets through,
// (P - R) / A = 7.20 MPa, on A = 0.125 m². A new section of 0.0001 m², the
// smallest the program takes, scales the forces with the area and keeps
// the strain: the stresses stay.
TEST_F(CSideInfoResGroupTest, CaseValuesOfALongPileOnAShortRecord)
{
    const RigidToeBlow blow{.dt = 0.05f, .count = 1024, .apex = 9.65f, .length = 35.0f};
    const std::vector<float> force = blow.Force();
    const std::vector<float> zv = blow.Zv();
    CCaseCalc& calc = Calc();
    ASSERT_TRUE(calc.SetPileParams(RigidToeBlow::kDensity, RigidToeBlow::kWaveSpeed, RigidToeBlow::kWaveSpeed,
                                   RigidToeBlow::kArea, 0.0f, 1.0f, 10000.0f));
    ASSERT_TRUE(calc.SetData(force.data(), zv.data(), blow.count, blow.dt));
    calc.SetPileLength(blow.length);
    CSideInfoResGroup box(*m_Frame);
    box.RefreshResults(FrameState::ModeCaseAnalysis);
    EXPECT_EQ(Text(box, CSideInfoResGroup::Rsp), QStringLiteral("1500.00"));
    // RMX's 30 ms scan past t2 ends with the record, 24 ms after t2: what it
    // found is the least RMX can be, and the box says so with the span.
    EXPECT_EQ(Text(box, CSideInfoResGroup::Rmx), QStringLiteral("\u2265 1500.00"));
    const QString note = box.GetDescription()->toPlainText();
    for (const QString& part : {QStringLiteral("\u2265 RMX"), QStringLiteral(" 24 ms"), QStringLiteral(" 30 ms")})
        EXPECT_TRUE(note.contains(part)) << note.toStdString();
    EXPECT_EQ(Text(box, CSideInfoResGroup::Csx), QStringLiteral("19.20"));
    EXPECT_EQ(Text(box, CSideInfoResGroup::Tsx), QStringLiteral("7.20"));

    calc.SetPileSection(RigidToeBlow::kDensity, RigidToeBlow::kWaveSpeed, 0.0001f);
    box.RefreshResults(FrameState::ModeCaseAnalysis);
    EXPECT_EQ(Text(box, CSideInfoResGroup::Rmx), QStringLiteral("\u2265 1.20"));
    EXPECT_EQ(Text(box, CSideInfoResGroup::Csx), QStringLiteral("19.20"));
    EXPECT_EQ(Text(box, CSideInfoResGroup::Tsx), QStringLiteral("7.20"));
}

// The engineer's choice of class forces the class of the CASE analysis;
// a class of 4 shows the last item. While the frame saves, the values stay
// as they are.
TEST_F(CSideInfoResGroupTest, ChosenClassForcesTheAnalysisAndSavingFreezesTheBox)
{
    CSideInfoResGroup box(*m_Frame);
    box.RefreshResults(FrameState::ModeCaseAnalysis);
    ASSERT_EQ(box.GetClassCombo()->currentIndex(), 0);
    // Chosen with the keyboard: three steps down to class 4.
    QComboBox* classes = box.GetClassCombo();
    classes->setFocus();
    for (int step = 0; step < 3; ++step)
        QTest::keyClick(classes, Qt::Key_Down);
    EXPECT_EQ(Calc().GetIntegrityClass(), 4);
    box.RefreshResults(FrameState::ModeCaseAnalysis);
    EXPECT_EQ(box.GetClassCombo()->currentIndex(), 3);

    const QString rmx = Text(box, CSideInfoResGroup::Rmx);
    m_Frame->SetSaving(true);
    Calc().SetIntegrityClass(1);
    Calc().SetJc(Calc().GetJc() + 0.3f);
    appSettings().m_nForceUnit = 1;
    box.RefreshResults(FrameState::ModeCaseAnalysis);
    EXPECT_EQ(box.GetClassCombo()->currentIndex(), 3);
    EXPECT_EQ(Text(box, CSideInfoResGroup::Rmx), rmx);
    EXPECT_EQ(box.GetLabel(CSideInfoResGroup::Rmx)->text(), QStringLiteral("RMX(kN)"));

    m_Frame->SetSaving(false);
    for (const int mode : {3, 4, 5, 6}) {
        box.RefreshResults(mode);
        EXPECT_EQ(box.GetClassCombo()->currentIndex(), 3) << mode;
    }
    box.RefreshResults(FrameState::ModeCaseAnalysis);
    EXPECT_EQ(box.GetClassCombo()->currentIndex(), 0);
    EXPECT_NE(Text(box, CSideInfoResGroup::Rmx), rmx);
}

// The wheel turned over the class box on the way down the panel leaves the
// class alone and goes on to the panel, which scrolls; a choice made with
// the keyboard still forces the class.
TEST_F(CSideInfoResGroupTest, WheelOverTheClassGoesToThePanel)
{
    // The program's frame puts the guard on before its first window.
    WheelGuard::Install();
    CSideInfoResGroup box(*m_Frame);
    box.show();
    box.RefreshResults(FrameState::ModeCaseAnalysis);
    QComboBox* combo = box.GetClassCombo();
    ASSERT_EQ(combo->currentIndex(), 0);
    const int classBefore = Calc().GetIntegrityClass();

    const QPoint at = combo->rect().center();
    QWheelEvent wheel(at, combo->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(combo, &wheel);
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(Calc().GetIntegrityClass(), classBefore);
    // Not taken: the window passes it on to the scrolling panel.
    EXPECT_FALSE(wheel.isAccepted());

    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(Calc().GetIntegrityClass(), 2);
}

} // namespace
