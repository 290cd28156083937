// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// Numbers typed into the program's boxes, as an engineer on a desktop that
// writes decimals with a comma types them. Operation Setting took g "9,81"
// as 9.00 without a word (every force in tonnes 9 % high), the ordinate
// maximum "5000,5" as 5000, the side panel worked the elastic modulus from
// a density of "2,45" as from 2; other boxes refused the comma. Every box
// now reads the whole text or refuses it naming what was typed, the same
// on any desktop: the cases run here and again in a child of this program
// on a German desktop (LANG=de_DE.UTF-8).
#include "BtmSetTabPage.h"
#include "CBndSetDlg.h"
#include "CDlgYMaxSet.h"
#include "CPILEINFODlg.h"
#include "CTvxAnView.h"
#include "CTvxModel.h"
#include "CommandIds.h"
#include "FrameState.h"
#include "MessageSink.h"
#include "SideInfoView.h"
#include "../support/FrameCommand.h"
#include "../support/ProgramWindow.h"
#include "../support/ShownButtons.h"
#include "../support/UiLanguageScope.h"
#include "../support/WhenDialogOpens.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Set in the child that runs the cases on a comma-decimal desktop.
constexpr const char* kChildMark = "TARVEX_TYPED_NUMBERS_ON_A_COMMA_DESKTOP";

using Program = ProgramWindow;

// A box of the program: typed into the engineer's way, it returns the
// value that stands after (the setting, the model's or the record's).
struct Box {
    const char* name;
    const char* record;
    std::function<float(Program&, const char* typed)> type;
};

// A dialog the command opens: the text typed into its box, then OK (a
// dialog still open after OK is cancelled).
void InDialog(Program& program, int command, const char* box, const char* typed)
{
    WhenDialogOpens<QDialog>([box, typed](QDialog& dialog) {
        QApplication::setActiveWindow(&dialog);
        QLineEdit* edit = dialog.findChild<QLineEdit*>(QString::fromLatin1(box));
        if (edit == nullptr) {
            ADD_FAILURE() << "no box " << box;
        } else {
            TypeIntoBox(edit, typed);
            ClickBoxButton(dialog, QDialogButtonBox::AcceptRole);
        }
        if (dialog.isVisible())
            dialog.reject();
    });
    RunFrameCommand(program.Frame(), command);
}

std::vector<Box> Boxes()
{
    return {
        {"Operation Setting, g(m/s2)", "P07.VMDX",
         [](Program& program, const char* typed) {
             InDialog(program, CommandIds::kOperationSetting, "edit1379", typed);
             return appSettings().m_fGravity;
         }},
        {"Pile Setting, Drop Height(m)", "P07.VMDX",
         [](Program& program, const char* typed) {
             InDialog(program, CommandIds::kPileSetting, "PileSetField5", typed);
             return program.State().GetTestParams().dropHeight;
         }},
        {"Pile Setting, Hammer Weight(kN)", "P07.VMDX",
         [](Program& program, const char* typed) {
             InDialog(program, CommandIds::kPileSetting, "PileSetField6", typed);
             return program.State().GetTestParams().hammerWeight;
         }},
        {"Ordinate Settings, the maximum", nullptr,
         [](Program&, const char* typed) {
             CDlgYMaxSet dialog;
             dialog.m_strPrompt = QStringLiteral("Force-Max Ordinate(kN)");
             dialog.m_strValue = QStringLiteral("1100.00");
             dialog.show();
             QApplication::setActiveWindow(&dialog);
             TypeIntoBox(dialog.findChild<QLineEdit*>(QStringLiteral("value")), typed);
             ClickBoxButton(dialog, QDialogButtonBox::AcceptRole);
             return dialog.result() == QDialog::Accepted ? dialog.m_fValue : 1100.0f;
         }},
        {"the side panel, Density(kg/m³)", "P07.VMDX",
         [](Program& program, const char* typed) {
             QLineEdit* density = program.Panel().GetPilePage()->findChild<QLineEdit*>(QStringLiteral("Density"));
             TypeIntoBox(density, typed);
             QTest::keyClick(density, Qt::Key_Return);
             return program.State().GetTestParams().density;
         }},
        {"Bottom Set, Gap(mm)", "P07-20.fit",
         [](Program& program, const char* typed) {
             QLineEdit* gap = program.Match().ToePage()->Edit(0);
             TypeIntoBox(gap, typed);
             QTest::keyClick(gap, Qt::Key_Return);
             return program.State().GetTvxModel().GetToeValue('G');
         }},
        {"Border Set, Ql Upper limit", "P07-20.fit",
         [](Program& program, const char* typed) {
             WhenDialogOpens<CBndSetDlg>([typed](CBndSetDlg& dialog) {
                 QApplication::setActiveWindow(&dialog);
                 TypeIntoBox(dialog.BottomEdit(2), typed);
                 QTest::keyClick(dialog.BottomEdit(2), Qt::Key_Return);
                 dialog.reject();
             });
             QTest::mouseClick(program.Match().Button(3), Qt::LeftButton);
             return program.State().GetTvxModel().GetDefaultUpper('Q');
         }},
    };
}

// What each box is given: a number with a comma, then the same with a
// point (a value each box takes).
struct Typed {
    const char* box;
    const char* comma;
    const char* point;
    float value;
};
const Typed kTyped[] = {
    {"Operation Setting, g(m/s2)", "9,81", "9.81", 9.81f},
    {"Pile Setting, Drop Height(m)", "1,5", "1.5", 1.5f},
    // A filter of the keys typed made "22,5" 225 kN without a word.
    {"Pile Setting, Hammer Weight(kN)", "22,5", "22.5", 22.5f},
    {"Ordinate Settings, the maximum", "5000,5", "5000.5", 5000.5f},
    {"the side panel, Density(kg/m³)", "2,45", "2450", 2450.0f},
    {"Bottom Set, Gap(mm)", "1,5", "1.5", 1.5f},
    {"Border Set, Ql Upper limit", "4,5", "4.5", 4.5f},
};

void TypeIntoEveryBox()
{
    LanguageScope english(kEnglish);
    for (const Box& box : Boxes()) {
        SCOPED_TRACE(box.name);
        const Typed* typed = nullptr;
        for (const Typed& t : kTyped) {
            if (std::string(t.box) == box.name)
                typed = &t;
        }
        ASSERT_NE(typed, nullptr);
        Program program;
        if (box.record != nullptr) {
            ASSERT_TRUE(program.Open(box.record));
        }
        RecordingMessageSink sink;
        const float before = box.type(program, "");
        sink.clear();
        // The comma: refused, naming what was typed; the value stands.
        EXPECT_EQ(box.type(program, typed->comma), before);
        ASSERT_GE(sink.count(), 1u) << "refused without a word";
        EXPECT_NE(sink.messages()[0].text.find(typed->comma), std::string::npos) << sink.messages()[0].text;
        // The point: taken.
        sink.clear();
        EXPECT_FLOAT_EQ(box.type(program, typed->point), typed->value);
        EXPECT_EQ(sink.count(), 0u) << sink.messages()[0].text;
    }
}

} // namespace

TEST(TypedNumbersTest, EveryBoxReadsTheWholeTextOrRefusesItNamingIt)
{
    TypeIntoEveryBox();
    if (qEnvironmentVariableIsSet(kChildMark))
        return;
    // Again on a desktop that writes decimals with a comma.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LC_ALL", "LC_NUMERIC", "LC_MESSAGES", "LANGUAGE"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("LANG"), QStringLiteral("de_DE.UTF-8"));
    env.insert(QString::fromLatin1(kChildMark), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=TypedNumbersTest.EveryBoxReadsTheWholeTextOrRefusesItNamingIt")});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QString output = QString::fromUtf8(child.readAll());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

// The elastic modulus beside the density follows what is typed, from
// numbers read whole: with "2,45" typed and a menu opened (which takes no
// value), it is no modulus of 2 kg/m³; the density and modulus stored
// stand.
TEST(TypedNumbersTest, TheModulusIsNeverWorkedFromPartOfAText)
{
    LanguageScope english(kEnglish);
    Program program;
    ASSERT_TRUE(program.Open("P07.VMDX"));
    RecordingMessageSink sink;
    CPILEINFODlg* page = program.Panel().GetPilePage();
    QLineEdit* density = page->findChild<QLineEdit*>(QStringLiteral("Density"));
    const QString modulus = page->GetModulusEdit()->text();
    ASSERT_FALSE(modulus.isEmpty());
    TypeIntoBox(density, "2,45");
    QTest::keyClick(density, Qt::Key_F, Qt::AltModifier);
    QCoreApplication::processEvents();
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    // E = ρc²: 2 kg/m³ at any wave speed of a pile is far below 0.01 GPa.
    EXPECT_TRUE(page->GetModulusEdit()->text().isEmpty() || page->GetModulusEdit()->text() == modulus)
        << page->GetModulusEdit()->text().toStdString();
    QApplication::setActiveWindow(&program.Frame());
    QTest::keyClick(density, Qt::Key_Return);
    ASSERT_EQ(sink.count(), 1u);
    EXPECT_NE(sink.messages()[0].text.find("\"2,45\""), std::string::npos) << sink.messages()[0].text;
    EXPECT_EQ(page->GetModulusEdit()->text(), modulus);
}
