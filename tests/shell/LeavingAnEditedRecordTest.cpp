// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// Every command of the window that changes the record is asked about
// before the record is left: closing, the language restart and opening
// another record name it and offer Yes (save what the window shows), No
// (leave without it, the record's file untouched) and Cancel (stay, every
// edit kept). The commands come from the frame's own command table, so that
// a command declared as changing the record is tried here without anyone
// touching this test; each is chosen from the window's menu as the engineer
// does, its dialog worked through its boxes and buttons, the question
// answered through its buttons, and the file the save wrote read back.
#include "LeavingAnEditedRecord.h"
#include "StartedProgram.h"

using namespace leavingrecord;

// Every command of the table that changes the record, then the window's
// close: Cancel keeps the window with the edit, Yes then saves it (the
// whole record, as .VMDX) and the file read back shows the blow as the
// window showed it; No closes without it. The record's own file keeps its
// bytes whatever the answer.
TEST_F(LeavingAnEditedRecordTest, ClosingAsksAboutEveryCommandThatChangesTheRecord)
{
    const std::vector<const CommandRow*> commands = ChangingCommands();
    ASSERT_FALSE(commands.empty());
    for (const CommandRow* row : commands) {
        SCOPED_TRACE(row->english);
        if (Ways().count(row->id) == 0) {
            ADD_FAILURE() << "\"" << row->english << "\" changes the record; this test does not know how to choose it";
            continue;
        }
        for (const bool keep : {true, false}) {
            SCOPED_TRACE(keep ? "Cancel, then Yes" : "No");
            FreshRecord();
            auto frame = MakeFrame();
            frame->show();
            ASSERT_TRUE(frame->OpenDataFile(Record()));
            FileDialogAnswer dialog([this](FileDialogs::Request& request) { return Kept(request); });
            const ShownBlow before = Choose(*frame, row->id);
            const ShownBlow edited = Shown(frame->frameState());
            ASSERT_FALSE(SameBlow(before, edited)) << "the command changed nothing the window shows";
            // A save the command needed first is no save of its change.
            const std::map<QString, QByteArray> savedBefore = KeptBytes();
            const std::string name = RecordName();
            if (keep) {
                {
                    Engineer engineer(QMessageBox::Cancel);
                    EXPECT_FALSE(frame->close());
                    ExpectNamesTheRecord(engineer, name);
                }
                EXPECT_TRUE(frame->isVisible());
                EXPECT_TRUE(SameBlow(Shown(frame->frameState()), edited)) << "Cancel keeps every edit";
                EXPECT_EQ(KeptBytes(), savedBefore) << "Cancel saved";
                Engineer engineer(QMessageBox::Yes);
                EXPECT_TRUE(frame->close());
                ExpectNamesTheRecord(engineer, name);
                EXPECT_FALSE(frame->isVisible());
                // What Yes wrote (the record's copy, the analysis as a
                // result record, or both) shows what the window showed, and
                // what the command changed is in a file that keeps it: the
                // record's waves or values in its copy, the CASE analysis in
                // a CASE result record.
                ExpectKeptWhereItBelongs(before, edited, savedBefore);
            } else {
                Engineer engineer(QMessageBox::No);
                RunFrameCommand(*frame, kExit);
                ExpectNamesTheRecord(engineer, name);
                EXPECT_FALSE(frame->isVisible());
                EXPECT_EQ(KeptBytes(), savedBefore) << "No saved";
            }
            EXPECT_EQ(Bytes(Record()), m_Sample) << "the record's own file was written";
        }
    }
}

// A command that changes nothing marks nothing: the window closes at once.
TEST_F(LeavingAnEditedRecordTest, ACommandThatChangesNothingIsNotAskedAbout)
{
    struct Case {
        const char* name;
        std::function<void(CMainFrame&)> make;
    };
    const std::vector<Case> cases = {
        {"Restore of a wave never edited",
         [](CMainFrame& f) {
             ChooseA1(f);
             RunFrameCommand(f, kWaveRestore);
         }},
        {"Move Up, then Restore",
         [](CMainFrame& f) {
             ChooseA1(f);
             RunFrameCommand(f, kWaveMoveUp);
             RunFrameCommand(f, kWaveRestore);
         }},
        {"Move Up, then Move Down",
         [](CMainFrame& f) {
             ChooseA1(f);
             RunFrameCommand(f, kWaveMoveUp);
             RunFrameCommand(f, kWaveMoveDown);
         }},
        // A rotation and its inverse about the same time: added and taken
        // away again in floats, the ramp left the curve a rounding off.
        {"Rotate Up, then Rotate Down",
         [](CMainFrame& f) {
             ChooseA1(f);
             RunFrameCommand(f, kWaveRotateUp);
             RunFrameCommand(f, kWaveRotateUp);
             RunFrameCommand(f, kWaveRotateDown);
             RunFrameCommand(f, kWaveRotateDown);
         }},
        {"a CASE curve rotated up, then down",
         [](CMainFrame& f) {
             EnterCase(f);
             RunFrameCommand(f, kForceRotateUp);
             RunFrameCommand(f, kForceRotateDown);
         }},
        {"a CASE curve moved up, then down",
         [](CMainFrame& f) {
             EnterCase(f);
             RunFrameCommand(f, kVelocityMoveUp);
             RunFrameCommand(f, kVelocityMoveDown);
         }},
        {"a CASE curve magnified, then reduced",
         [](CMainFrame& f) {
             EnterCase(f);
             RunFrameCommand(f, kForceMagnify);
             RunFrameCommand(f, kForceReduce);
         }},
        {"Reverse twice",
         [](CMainFrame& f) {
             ChooseA1(f);
             RunFrameCommand(f, kWaveReverse);
             RunFrameCommand(f, kWaveReverse);
         }},
        {"the filter dialog cancelled",
         [](CMainFrame& f) {
             ChooseA1(f);
             WhenDialogOpens<FilterDlg>([](FilterDlg& dialog) {
                 auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("edit1091"));
                 ASSERT_NE(field, nullptr);
                 field->selectAll();
                 QTest::keyClicks(field, QStringLiteral("500"));
                 QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("button1128")), Qt::LeftButton);
                 ClickShownButton(dialog, QStringLiteral("Cancel"));
             });
             RunFrameCommand(f, kWaveFilter);
         }},
        {"CASE Analysis of every channel", EnterCase},
        {"a CASE curve moved up, then restored",
         [](CMainFrame& f) {
             EnterCase(f);
             RunFrameCommand(f, kVelocityMoveUp);
             RunFrameCommand(f, kVelocityRestore);
         }},
        {"Pile Setting confirmed as it was",
         [](CMainFrame& f) {
             WhenDialogOpens<PileSetDlg>(
                 [](PileSetDlg& dialog) { ClickShownButton(dialog, QStringLiteral("OK")); });
             RunFrameCommand(f, kPileSetting);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto frame = MakeFrame();
        frame->show();
        ASSERT_TRUE(frame->OpenDataFile(Record()));
        c.make(*frame);
        Engineer engineer(QMessageBox::Cancel);
        EXPECT_TRUE(frame->close());
        EXPECT_TRUE(engineer.Questions().empty()) << engineer.Questions().front();
    }
}

// Edits made outside the menu are the record's as well: a blow deleted with
// Del, a channel ticked off on the replay-factor page. Closing asks about
// them; Cancel keeps them, No closes with the record's file untouched.
TEST_F(LeavingAnEditedRecordTest, EditsOutsideTheMenuAreAskedAboutToo)
{
    struct Case {
        const char* name;
        std::function<void(CMainFrame&, Engineer&)> make;
    };
    // Del on the blow shown, its own question answered by its button.
    const auto pressDel = [](CMainFrame& f) {
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        QTest::keyClick(f.windowHandle(), Qt::Key_Delete);
    };
    const std::vector<Case> cases = {
        {"blow 1 deleted with Del",
         [pressDel](CMainFrame& f, Engineer& engineer) {
             pressDel(f);
             ASSERT_EQ(engineer.Others().size(), 1u);
             EXPECT_NE(engineer.Others().front().find("delete the data of Hammer 1"), std::string::npos);
             EXPECT_FALSE(f.frameState().IsBlowValid(1));
         }},
        {"A2 ticked off",
         [](CMainFrame& f, Engineer&) {
             auto* panel = static_cast<SideInfoView*>(f.GetSidePanel());
             QTabWidget* tabs = panel->GetSensorTab();
             QWidget* page = panel->GetReplayFactorPage();
             const int index = tabs->indexOf(page);
             ASSERT_GE(index, 0);
             QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(index).center());
             auto* box = page->findChild<QCheckBox*>(QStringLiteral("ReplayCheck1"));
             ASSERT_TRUE(box != nullptr && box->isVisible() && box->isChecked());
             QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->height() / 2, box->height() / 2));
             EXPECT_FALSE(box->isChecked());
             EXPECT_EQ(f.frameState().GetChannelSettings().GetBlowAccelChoice(0), 1) << "A1 alone";
         }},
    };
    for (const Case& c : cases) {
        for (const auto answer : {QMessageBox::Cancel, QMessageBox::No}) {
            SCOPED_TRACE(testing::Message() << c.name << ", answer " << answer);
            FreshRecord();
            auto frame = MakeFrame();
            frame->show();
            ASSERT_TRUE(frame->OpenDataFile(Record()));
            {
                Engineer engineer(QMessageBox::Cancel);
                c.make(*frame, engineer);
            }
            if (HasFatalFailure())
                return;
            {
                Engineer engineer(answer);
                EXPECT_EQ(frame->close(), answer != QMessageBox::Cancel);
                ExpectNamesTheRecord(engineer);
            }
            EXPECT_EQ(frame->isVisible(), answer == QMessageBox::Cancel);
            EXPECT_EQ(Bytes(Record()), m_Sample) << "the record's own file was written";
            if (answer == QMessageBox::Cancel) {
                Engineer again(QMessageBox::No);
                EXPECT_TRUE(frame->close());
                EXPECT_EQ(again.Questions().size(), 1u) << "the edit went with Cancel";
            }
        }
    }
}

// The language restart and opening another record (File > Open, a file
// dropped on the window) ask the same question, after every command of the
// table that changes the record. Yes: the restart opens the file the save
// wrote last, and the other record opens after the save; No: the record's
// file is untouched and the restart opens it, or the other record opens;
// Cancel: the window stays with the edit and the language, or the record,
// as they were.
namespace {

enum class Leave { Restart, OpenCommand, Drop };

class LeavingForAnotherTest : public LeavingAnEditedRecordTest, public ::testing::WithParamInterface<Leave> {};

} // namespace

TEST_P(LeavingForAnotherTest, TheRestartAndOpeningAnotherRecordAskToo)
{
    ConfigHomeScope config;
    const QString other = m_Dir.filePath(QStringLiteral("P12.VMD"));
    ASSERT_TRUE(QFile::copy(QString::fromStdString(Sample("P12.VMD")), other));
    const Leave leave = GetParam();
    for (const CommandRow* row : ChangingCommands()) {
        if (Ways().count(row->id) == 0)
            continue; // the closing test names it
        {
            for (const auto answer : {QMessageBox::Cancel, QMessageBox::No, QMessageBox::Yes}) {
                SCOPED_TRACE(testing::Message() << row->english << ", answer " << answer);
                appSettings() = AppSettings();
                FreshRecord();
                // The program starts in English.
                CTarvexApp app;
                CMainFrame* frame = nullptr;
                ASSERT_TRUE(StartProgramOn(app, frame, Record(), true, &MakeFrame));
                frame->resize(1366, 768);
                FileDialogAnswer dialog(
                    [&](FileDialogs::Request& request) { return request.save ? Kept(request) : other; });
                Choose(*frame, row->id);
                if (HasFatalFailure())
                    return;
                const ShownBlow edited = Shown(frame->frameState());
                const std::map<QString, QByteArray> savedBefore = KeptBytes();
                // The file the record is kept in: its copy where the way
                // of making the command change it saved it as VMDX.
                const std::string name = RecordName();
                const QString keptIn = QFile::exists(Saved()) ? Saved() : Record();
                Engineer engineer(answer);
                switch (leave) {
                case Leave::Restart:
                    RunFrameCommand(*frame, kLanguageChinese);
                    break;
                case Leave::OpenCommand:
                    RunFrameCommand(*frame, kOpenWaveFile);
                    break;
                case Leave::Drop: {
                    QMimeData data;
                    data.setUrls({QUrl::fromLocalFile(other)});
                    QDragEnterEvent enter(QPoint(200, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                    QApplication::sendEvent(frame, &enter);
                    ASSERT_TRUE(enter.isAccepted());
                    QDropEvent drop(QPointF(200, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
                    QApplication::sendEvent(frame, &drop);
                    break;
                }
                }
                ASSERT_TRUE(QTest::qWaitFor([&] { return !engineer.Questions().empty(); }, 5000));
                QApplication::processEvents();
                ExpectNamesTheRecord(engineer, name);
                if (leave == Leave::Restart) {
                    EXPECT_NE(engineer.Questions().front().find("restarted"), std::string::npos);
                } else {
                    EXPECT_NE(engineer.Questions().front().find("P12.VMD"), std::string::npos)
                        << "the record to be opened is named";
                }
                const std::string path = frame->frameState().GetFilePath();
                if (answer == QMessageBox::Cancel) {
                    EXPECT_EQ(QString::fromStdString(path), Record());
                    EXPECT_TRUE(SameBlow(Shown(frame->frameState()), edited)) << "Cancel keeps every edit";
                    EXPECT_FALSE(appSettings().m_bRestart);
                } else if (leave == Leave::Restart) {
                    EXPECT_TRUE(appSettings().m_bRestart);
                } else {
                    EXPECT_EQ(QString::fromStdString(path), other) << "the other record is open";
                }
                // What Yes wrote shows what the window showed; the record
                // analysed, where both were written, is reopened last.
                QString written;
                for (const auto& [kept, bytes] : KeptBytes()) {
                    if (bytes == savedBefore.at(kept))
                        continue;
                    EXPECT_EQ(answer, QMessageBox::Yes) << "saved without a Yes: " << kept.toStdString();
                    EXPECT_TRUE(SameBlow(Reopened(kept), edited)) << "Yes saves what the window showed";
                    if (written.isEmpty() || !kept.endsWith(QLatin1String(".VMDX")))
                        written = kept;
                }
                if (answer == QMessageBox::Yes) {
                    EXPECT_FALSE(written.isEmpty()) << "Yes saved nothing";
                }
                EXPECT_EQ(Bytes(Record()), m_Sample) << "the record's own file was written";
                app.ExitInstance();
                QStringList arguments{QStringLiteral("none")};
                const bool restarted = CTarvexApp::RestartIfRequested([&](const QString&, const QStringList& a) {
                    arguments = a;
                    return true;
                });
                EXPECT_EQ(restarted, leave == Leave::Restart && answer != QMessageBox::Cancel);
                if (restarted) {
                    EXPECT_EQ(arguments, QStringList{answer == QMessageBox::Yes ? written : keptIn});
                }
            }
        }
    }
    appSettings() = AppSettings();
}

INSTANTIATE_TEST_SUITE_P(Leaving, LeavingForAnotherTest,
                         ::testing::Values(Leave::Restart, Leave::OpenCommand, Leave::Drop),
                         [](const ::testing::TestParamInfo<Leave>& param) {
                             switch (param.param) {
                             case Leave::Restart:
                                 return std::string("LanguageRestart");
                             case Leave::OpenCommand:
                                 return std::string("FileOpen");
                             default:
                                 return std::string("FileDropped");
                             }
                         });

namespace {

// The signal-matching model as the window shows it and a fit record keeps
// it: every segment's Rl, Ql and Js, the toe, the soil layers' bounds and
// the toe's, what Auto Calculate may change, the comparison and the fit
// window.
struct ShownModel {
    std::vector<float> values;
    std::string letters;
    ::testing::AssertionResult operator==(const ShownModel& other) const
    {
        if (letters != other.letters)
            return ::testing::AssertionFailure() << "\"" << letters << "\" / \"" << other.letters << "\"";
        if (values.size() != other.values.size())
            return ::testing::AssertionFailure() << values.size() << " / " << other.values.size() << " values";
        for (std::size_t k = 0; k < values.size(); ++k) {
            if (values[k] != other.values[k])
                return ::testing::AssertionFailure() << "value " << k << ": " << values[k] << " / " << other.values[k];
        }
        return ::testing::AssertionSuccess();
    }
};

ShownModel ShownFit(const FrameState& state)
{
    const CTvxModel& m = state.GetTvxModel();
    ShownModel shown;
    for (const char letter : {'R', 'Q', 'J'})
        for (int i = 0; i < m.GetSegmentCount(); ++i)
            shown.values.push_back(m.GetSegmentValue(letter, i));
    for (const char letter : {'G', 'R', 'Q', 'J', 'M', 'm', 'j'})
        shown.values.push_back(m.GetToeValue(letter));
    for (const float ratio : {m.GetShaftRuRatio(), m.GetShaftRnRatio(), m.GetShaftQuRatio(), m.GetToeRnRatio(),
                              m.GetToeQuRatio()})
        shown.values.push_back(ratio);
    for (int i = 0; i < m.GetLayerCount(); ++i) {
        shown.values.push_back(m.GetLayerThickness(i));
        for (const char letter : {'R', 'Q', 'J'}) {
            shown.values.push_back(m.GetLayerUpper(letter, i));
            shown.values.push_back(m.GetLayerLower(letter, i));
        }
    }
    for (const char letter : {'R', 'Q', 'J'}) {
        shown.values.push_back(m.GetDefaultUpper(letter));
        shown.values.push_back(m.GetDefaultLower(letter));
    }
    const FrameState::MatchViewState& view = state.GetMatchView();
    shown.values.push_back(static_cast<float>(view.firstSegment));
    shown.values.push_back(static_cast<float>(view.lastSegment));
    shown.letters.push_back(m.GetMatchCurve());
    shown.letters.push_back(m.GetShaftModel());
    shown.letters.push_back(m.GetToeModel());
    shown.letters.push_back(view.fitWindow ? 'W' : 'P');
    for (const char letter : {'R', 'Q', 'J', 'B', 'r', 'q'})
        shown.letters.push_back(m.IsOptimised(letter) ? letter : '-');
    return shown;
}

ShownModel ReopenedFit(const QString& path)
{
    FrameState state;
    EXPECT_TRUE(state.OpenDataFile(QFile::encodeName(path).toStdString())) << path.toStdString();
    return ShownFit(state);
}

QString TwoDecimals(float value)
{
    return QString::number(static_cast<double>(value), 'f', 2);
}

// A cell of the soil-model grid: a double click opens its editor, the text
// is typed over what it holds and Enter stores it.
void TypeIntoGridCell(CTvxAnView& view, int row, int column, const QString& text)
{
    CEditListCtrl* grid = view.SoilPanel()->Grid();
    grid->setCurrentCell(row, column);
    grid->scrollToItem(grid->item(row, column));
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(row, column)).center());
    QWidget* editor = grid->Editor();
    ASSERT_TRUE(editor != nullptr && editor->isVisible());
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
}

// A toe field typed over and entered.
void TypeIntoToeField(CTvxAnView& view, int row, const QString& text)
{
    view.Tabs()->setCurrentIndex(0);
    QLineEdit* field = view.ToePage()->Edit(row);
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(field->width() - 3, field->height() / 2));
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

// One way the engineer changes the model in the window, by its name.
struct ModelEdit {
    std::string name;
    std::function<void(CMainFrame&)> make;
};

// The ways of changing the model: every column of the grid the program
// lets him type into, every toe field, the bounds, the fit's settings, the
// comparison from the wave panel's menu and the slider over a segment.
std::vector<ModelEdit> ModelEdits()
{
    std::vector<ModelEdit> edits;
    for (int column = 0; column < SoilModelLogic::kGridColumns; ++column) {
        const char letter = SoilModelLogic::GridColumnLetter(column);
        if (letter == 'N')
            continue;
        edits.push_back({std::string("grid column ") + letter, [column, letter](CMainFrame& f) {
                             const CTvxModel& m = f.frameState().GetTvxModel();
                             const int k = m.GetSegmentCount() / 2;
                             TypeIntoGridCell(MatchView(f), k, column, TwoDecimals(m.GetSegmentValue(letter, k) + 0.25f));
                         }});
    }
    const std::array<char, 4> toeLetters = {'G', 'R', 'Q', 'J'};
    for (int row = 0; row < static_cast<int>(toeLetters.size()); ++row) {
        const char letter = toeLetters[static_cast<std::size_t>(row)];
        edits.push_back({std::string("toe field ") + letter, [row, letter](CMainFrame& f) {
                             const CTvxModel& m = f.frameState().GetTvxModel();
                             // Within the toe's bounds, where it has them.
                             const float value = letter == 'G'
                                                     ? m.GetToeValue('G') + 0.5f
                                                     : (m.GetDefaultLower(letter) + m.GetDefaultUpper(letter)) / 2.0f;
                             ASSERT_NE(TwoDecimals(value), TwoDecimals(m.GetToeValue(letter)));
                             TypeIntoToeField(MatchView(f), row, TwoDecimals(value));
                         }});
    }
    edits.push_back({"Border Set, the toe's upper Rt", [](CMainFrame& f) {
                         const CTvxModel& m = f.frameState().GetTvxModel();
                         const float floor = std::max(m.GetToeValue('R'), m.GetDefaultLower('R'));
                         const float upper = std::round(floor + (m.GetDefaultUpper('R') - floor) / 2.0f);
                         WhenDialogOpens<CBndSetDlg>([upper](CBndSetDlg& dialog) {
                             dialog.BottomEdit(0)->selectAll();
                             QTest::keyClicks(dialog.BottomEdit(0), QString::number(static_cast<double>(upper)));
                             QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
                         });
                         QTest::mouseClick(MatchView(f).Button(3), Qt::LeftButton);
                     }});
    edits.push_back({"Fit Setting, Js ticked the other way", [](CMainFrame& f) {
                         WhenDialogOpens<CCmpSetDlg>([](CCmpSetDlg& dialog) {
                             QCheckBox* js = dialog.Check(2);
                             QTest::mouseClick(js, Qt::LeftButton, {}, QPoint(6, js->height() / 2));
                             QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
                         });
                         QTest::mouseClick(MatchView(f).Button(2), Qt::LeftButton);
                     }});
    edits.push_back({"the other comparison from the wave panel's menu", [](CMainFrame& f) {
                         const bool zv = f.frameState().GetTvxModel().GetMatchCurve() == 'V';
                         QWidget* panel = MatchView(f).WavePanel();
                         ASSERT_TRUE(ChooseFromContextMenu(panel, QPoint(10, 10),
                                                           zv ? QStringLiteral("ZV->F") : QStringLiteral("F->ZV"))
                                         .chosen);
                     }});
    edits.push_back({"the model page's toe Extension ticked the other way", [](CMainFrame& f) {
                         CTvxAnView& view = MatchView(f);
                         view.Tabs()->setCurrentIndex(1);
                         QCheckBox* toe = view.ModelPage()->findChildren<QCheckBox*>().back();
                         QTest::mouseClick(toe, Qt::LeftButton, {}, QPoint(5, toe->height() / 2));
                     }});
    edits.push_back({"a bar of the chart chosen and the slider moved to its top", [](CMainFrame& f) {
                         SoilModelPanel& soil = *MatchView(f).SoilPanel();
                         QWidget* chart = soil.Chart();
                         const int n = f.frameState().GetTvxModel().GetSegmentCount();
                         const int pw = chart->width() - 60;
                         const int k = n / 2;
                         const QPoint bar((k * pw / n + (k + 1) * pw / n) / 2 + 30, chart->height() / 2);
                         QTest::mousePress(chart, Qt::LeftButton, {}, bar);
                         QTest::mouseRelease(chart, Qt::LeftButton, {}, bar);
                         soil.Slider()->setFocus();
                         QTest::keyClick(soil.Slider(), Qt::Key_End);
                         QTest::keyClick(soil.Slider(), Qt::Key_Home);
                     }});
    return edits;
}

class LeavingAnEditedModelTest : public LeavingAnEditedRecordTest {
protected:
    QString Fit() const { return m_Dir.filePath(QStringLiteral("P07-20.fit")); }
    QString KeptFit() const { return m_Dir.filePath(QStringLiteral("P07 kept.fit")); }
    void FreshFit()
    {
        QFile::remove(Fit());
        QFile::remove(KeptFit());
        ASSERT_TRUE(QFile::copy(QString::fromStdString(Sample("P07-20.fit")), Fit()));
        QFile(Fit()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    void TearDown() override
    {
        LeavingAnEditedRecordTest::TearDown();
        g_PileSoilModel.Free();
    }
};

} // namespace

// Every way of changing the signal-matching model of a fit record, then the
// window's close: the question names the record; Cancel keeps the window
// with the model as edited, Yes saves it as a fit record that reopens with
// that model, No closes and leaves the record's bytes as they were.
TEST_F(LeavingAnEditedModelTest, ClosingAsksAboutEveryEditOfTheModel)
{
    const QByteArray sample = Bytes(QString::fromStdString(Sample("P07-20.fit")));
    for (const ModelEdit& edit : ModelEdits()) {
        SCOPED_TRACE(edit.name);
        for (const auto answer : {QMessageBox::Cancel, QMessageBox::No}) {
            SCOPED_TRACE(answer == QMessageBox::Cancel ? "Cancel, then Yes" : "No");
            FreshFit();
            auto frame = MakeFrame();
            frame->show();
            ASSERT_TRUE(frame->OpenDataFile(Fit()));
            ASSERT_EQ(frame->frameState().GetFunctionMode(), FrameState::ModeMatchAnalysis);
            FileDialogAnswer dialog(KeptFit());
            const ShownModel before = ShownFit(frame->frameState());
            edit.make(*frame);
            if (HasFatalFailure())
                return;
            const ShownModel edited = ShownFit(frame->frameState());
            ASSERT_FALSE(before == edited) << "the edit changed nothing";
            {
                Engineer engineer(answer);
                EXPECT_EQ(frame->close(), answer == QMessageBox::No);
                ASSERT_EQ(engineer.Questions().size(), 1u);
                EXPECT_NE(engineer.Questions().front().find("P07-20.fit has changes that are not saved"),
                          std::string::npos)
                    << engineer.Questions().front();
            }
            EXPECT_FALSE(QFile::exists(KeptFit())) << "saved without a Yes";
            EXPECT_EQ(Bytes(Fit()), sample) << "the record's own file was written";
            if (answer == QMessageBox::No) {
                EXPECT_FALSE(frame->isVisible());
                continue;
            }
            EXPECT_TRUE(frame->isVisible());
            EXPECT_TRUE(ShownFit(frame->frameState()) == edited) << "Cancel keeps the model as edited";
            Engineer engineer(QMessageBox::Yes);
            EXPECT_TRUE(frame->close());
            EXPECT_EQ(engineer.Questions().size(), 1u);
            EXPECT_FALSE(frame->isVisible());
            ASSERT_TRUE(QFile::exists(KeptFit()));
            EXPECT_TRUE(ReopenedFit(KeptFit()) == edited) << "Yes saves the model the window shows";
            EXPECT_EQ(Bytes(Fit()), sample);
        }
    }
}

// What leaves the model as it was is no edit: Calculate of the model as
// opened, the dialogs confirmed as they open, the slider moved with no bar
// chosen. The window closes at once.
TEST_F(LeavingAnEditedModelTest, WhatChangesNoModelIsNotAskedAbout)
{
    const std::vector<ModelEdit> cases = {
        {"Calculate", [](CMainFrame& f) { QTest::mouseClick(MatchView(f).Button(0), Qt::LeftButton); }},
        {"Border Set confirmed as it opens",
         [](CMainFrame& f) {
             WhenDialogOpens<CBndSetDlg>(
                 [](CBndSetDlg& dialog) { QTest::mouseClick(dialog.OkButton(), Qt::LeftButton); });
             QTest::mouseClick(MatchView(f).Button(3), Qt::LeftButton);
         }},
        {"Fit Setting confirmed as it opens",
         [](CMainFrame& f) {
             WhenDialogOpens<CCmpSetDlg>(
                 [](CCmpSetDlg& dialog) { QTest::mouseClick(dialog.OkButton(), Qt::LeftButton); });
             QTest::mouseClick(MatchView(f).Button(2), Qt::LeftButton);
         }},
        {"the model page's shaft Extension ticked off and on again",
         [](CMainFrame& f) {
             CTvxAnView& view = MatchView(f);
             view.Tabs()->setCurrentIndex(1);
             QCheckBox* shaft = view.ModelPage()->findChildren<QCheckBox*>().front();
             for (int click = 0; click < 2; ++click)
                 QTest::mouseClick(shaft, Qt::LeftButton, {}, QPoint(5, shaft->height() / 2));
         }},
        {"the slider moved with no bar chosen",
         [](CMainFrame& f) {
             QSlider* slider = MatchView(f).SoilPanel()->Slider();
             slider->setFocus();
             QTest::keyClick(slider, Qt::Key_Home);
         }},
    };
    for (const ModelEdit& c : cases) {
        SCOPED_TRACE(c.name);
        FreshFit();
        auto frame = MakeFrame();
        frame->show();
        ASSERT_TRUE(frame->OpenDataFile(Fit()));
        const ShownModel before = ShownFit(frame->frameState());
        c.make(*frame);
        EXPECT_TRUE(ShownFit(frame->frameState()) == before);
        Engineer engineer(QMessageBox::Cancel);
        EXPECT_TRUE(frame->close());
        EXPECT_TRUE(engineer.Questions().empty()) << engineer.Questions().front();
    }
}

// A model made of a measured record: the record itself is not edited, so
// Yes asks for no copy of it and saves the model alone, as a fit record
// that reopens with it.
TEST_F(LeavingAnEditedModelTest, AModelMadeOfARecordIsSavedAsAFitRecord)
{
    auto frame = MakeFrame();
    frame->show();
    ASSERT_TRUE(frame->OpenDataFile(Record()));
    EnterCase(*frame);
    RunFrameCommand(*frame, kHolvanAnalysis);
    ASSERT_EQ(frame->frameState().GetFunctionMode(), FrameState::ModeMatchAnalysis);
    {
        Engineer none(QMessageBox::Cancel);
        ASSERT_FALSE(frame->HasUnsavedEdits()) << "a model just made is no edit";
    }
    const CTvxModel& m = frame->frameState().GetTvxModel();
    // The last segment, in the ground whatever the pile's embedment.
    const int k = m.GetSegmentCount() - 1;
    TypeIntoGridCell(MatchView(*frame), k, 2, QStringLiteral("42.50"));
    ASSERT_EQ(m.GetSegmentValue('R', k), 42.5f);
    const ShownModel edited = ShownFit(frame->frameState());
    FileDialogAnswer dialog([this](FileDialogs::Request& request) { return Kept(request); });
    {
        Engineer engineer(QMessageBox::Yes);
        EXPECT_TRUE(frame->close());
        ExpectNamesTheRecord(engineer);
    }
    ASSERT_EQ(dialog.asked.size(), 1u) << "one dialog: the fit record's";
    EXPECT_FALSE(QFile::exists(Saved()));
    const QString fit = m_Dir.filePath(QStringLiteral("P07 kept.fit"));
    ASSERT_TRUE(QFile::exists(fit));
    EXPECT_TRUE(ReopenedFit(fit) == edited);
    EXPECT_EQ(Bytes(Record()), m_Sample);
}

// Leaving an analysis with edits not saved for the original waves asks
// first: the next analysis is made afresh of the blow. Cancel stays with
// the edit, No leaves without it and saves nothing, Yes saves the analysis
// as a result record that reopens as it was shown. The CASE analysis and
// the signal-matching model alike.
TEST_F(LeavingAnEditedModelTest, LeavingTheAnalysisAsksAboutItsEdits)
{
    struct Case {
        const char* name;
        const char* asked;
        std::function<void(CMainFrame&)> edit;
    };
    const std::vector<Case> cases = {
        {"a CASE curve moved up", "The CASE analysis of P07.VMDX has changes that are not saved",
         [](CMainFrame& f) {
             EnterCase(f);
             RunFrameCommand(f, kVelocityMoveUp);
         }},
        {"an Rl typed into the model's grid", "The signal-matching model of P07.VMDX has changes that are not saved",
         [](CMainFrame& f) {
             EnterCase(f);
             RunFrameCommand(f, kHolvanAnalysis);
             const int k = f.frameState().GetTvxModel().GetSegmentCount() - 1;
             TypeIntoGridCell(MatchView(f), k, 2, QStringLiteral("42.50"));
         }},
    };
    for (const Case& c : cases) {
        for (const auto answer : {QMessageBox::Cancel, QMessageBox::No, QMessageBox::Yes}) {
            SCOPED_TRACE(testing::Message() << c.name << ", answer " << answer);
            FreshRecord();
            auto frame = MakeFrame();
            frame->show();
            ASSERT_TRUE(frame->OpenDataFile(Record()));
            FileDialogAnswer dialog([this](FileDialogs::Request& request) { return Kept(request); });
            c.edit(*frame);
            if (HasFatalFailure())
                return;
            const int mode = frame->frameState().GetFunctionMode();
            const ShownBlow edited = Shown(frame->frameState());
            const ShownModel model = ShownFit(frame->frameState());
            {
                Engineer engineer(answer);
                RunFrameCommand(*frame, kOriginalWave);
                ASSERT_EQ(engineer.Questions().size(), 1u);
                EXPECT_NE(engineer.Questions().front().find(c.asked), std::string::npos) << engineer.Questions().front();
            }
            const bool stays = answer == QMessageBox::Cancel;
            EXPECT_EQ(frame->frameState().GetFunctionMode(), stays ? mode : FrameState::ModeOriginalWaves);
            const QString cas = m_Dir.filePath(QStringLiteral("P07 kept.cas"));
            const QString fit = m_Dir.filePath(QStringLiteral("P07 kept.fit"));
            const QString written = mode == FrameState::ModeCaseAnalysis ? cas : fit;
            EXPECT_EQ(QFile::exists(written), answer == QMessageBox::Yes);
            EXPECT_FALSE(QFile::exists(Saved()));
            if (answer == QMessageBox::Yes) {
                if (written == cas) {
                    EXPECT_TRUE(SameBlow(Reopened(cas), edited));
                } else {
                    EXPECT_TRUE(ReopenedFit(fit) == model);
                }
            }
            if (stays) {
                EXPECT_TRUE(SameBlow(Shown(frame->frameState()), edited)) << "Cancel keeps the edit";
                EXPECT_TRUE(ShownFit(frame->frameState()) == model);
            }
            EXPECT_EQ(Bytes(Record()), m_Sample);
        }
    }
}

// A model made of a CASE analysis whose channels the engineer chose holds
// that choice: no file keeps it yet, so closing asks, and Yes keeps it in
// a fit record.
TEST_F(LeavingAnEditedModelTest, AModelOfChosenChannelsIsAskedAbout)
{
    auto frame = MakeFrame();
    frame->show();
    ASSERT_TRUE(frame->OpenDataFile(Record()));
    WhenWaveSelectDropsTheSecondForce();
    RunFrameCommand(*frame, kCaseAnalysis);
    ASSERT_EQ(frame->frameState().GetFunctionMode(), FrameState::ModeCaseAnalysis);
    RunFrameCommand(*frame, kHolvanAnalysis);
    ASSERT_EQ(frame->frameState().GetFunctionMode(), FrameState::ModeMatchAnalysis);
    const ShownModel model = ShownFit(frame->frameState());
    FileDialogAnswer dialog([this](FileDialogs::Request& request) { return Kept(request); });
    {
        Engineer engineer(QMessageBox::Yes);
        EXPECT_TRUE(frame->close());
        ExpectNamesTheRecord(engineer);
    }
    const QString fit = m_Dir.filePath(QStringLiteral("P07 kept.fit"));
    ASSERT_TRUE(QFile::exists(fit));
    EXPECT_TRUE(ReopenedFit(fit) == model);
    EXPECT_FALSE(QFile::exists(Saved()));
}

// A CASE result record is kept as one: its section changed in Pile
// Setting, Yes to the close question saves a CASE result record (no wave
// format, which would lose the analysis) that reopens with the section.
TEST_F(LeavingAnEditedRecordTest, AResultRecordIsSavedAsOne)
{
    const QString cas = m_Dir.filePath(QStringLiteral("P12.cas"));
    ASSERT_TRUE(QFile::copy(QString::fromStdString(Sample("P12.cas")), cas));
    QFile(cas).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray sample = Bytes(cas);
    auto frame = MakeFrame();
    frame->show();
    ASSERT_TRUE(frame->OpenDataFile(cas));
    ASSERT_EQ(frame->frameState().GetFunctionMode(), FrameState::ModeCaseAnalysis);
    WhenPileSettingOpensArea20();
    RunFrameCommand(*frame, kPileSetting);
    ASSERT_NEAR(frame->frameState().GetTestParams().area, 20.0f, 1e-4f);
    const ShownBlow edited = Shown(frame->frameState());
    FileDialogAnswer dialog([this](FileDialogs::Request& request) { return Kept(request); });
    {
        Engineer engineer(QMessageBox::Yes);
        EXPECT_TRUE(frame->close());
        ASSERT_EQ(engineer.Questions().size(), 1u);
        EXPECT_NE(engineer.Questions().front().find("P12.cas has changes that are not saved"), std::string::npos);
    }
    ASSERT_EQ(dialog.asked.size(), 1u);
    EXPECT_TRUE(dialog.asked.front().filters.join(QLatin1Char(';')).contains(QLatin1String("*.cas")));
    const QString kept = m_Dir.filePath(QStringLiteral("P07 kept.cas"));
    ASSERT_TRUE(QFile::exists(kept));
    const ShownBlow reopened = Reopened(kept);
    EXPECT_NEAR(reopened.params.area, 20.0f, 1e-4f);
    EXPECT_TRUE(SameBlow(reopened, edited));
    EXPECT_EQ(Bytes(cas), sample);
}

// After Save Result Record the analysis is saved: closing asks nothing, for
// a model edited and for a CASE curve moved alike.
TEST_F(LeavingAnEditedModelTest, AnAnalysisSavedIsNotAskedAboutAgain)
{
    const std::vector<ModelEdit> cases = {
        {"an Rl typed into the model's grid",
         [](CMainFrame& f) {
             const CTvxModel& m = f.frameState().GetTvxModel();
             const int k = m.GetSegmentCount() / 2;
             TypeIntoGridCell(MatchView(f), k, 2, TwoDecimals(m.GetSegmentValue('R', k) + 0.25f));
         }},
        {"a CASE curve moved up",
         [](CMainFrame& f) {
             RunFrameCommand(f, kOriginalWave);
             EnterCase(f);
             RunFrameCommand(f, kVelocityMoveUp);
         }},
    };
    for (const ModelEdit& c : cases) {
        SCOPED_TRACE(c.name);
        FreshFit();
        auto frame = MakeFrame();
        frame->show();
        ASSERT_TRUE(frame->OpenDataFile(Fit()));
        FileDialogAnswer dialog([this](FileDialogs::Request& request) { return Kept(request); });
        c.make(*frame);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(frame->HasUnsavedEdits());
        RunFrameCommand(*frame, kSaveResultRecord);
        ASSERT_EQ(dialog.asked.size(), 1u);
        Engineer engineer(QMessageBox::Cancel);
        EXPECT_TRUE(frame->close());
        EXPECT_TRUE(engineer.Questions().empty()) << engineer.Questions().front();
    }
}
