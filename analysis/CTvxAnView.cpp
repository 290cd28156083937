// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CTvxAnView.h"

#include "AppSettings.h"
#include "AutoFitWorker.h"
#include "BtmSetTabPage.h"
#include "CBndSetDlg.h"
#include "CCmpSetDlg.h"
#include "CEditListCtrl.h"
#include "CStagedFit.h"
#include "CTvxModel.h"
#include "CTvxResultStore.h"
#include "CWaveSeries.h"
#include "DriftNotice.h"
#include "FitVerdict.h"
#include "FrameState.h"
#include "MatchModelLoad.h"
#include "MessageSink.h"
#include "ModelSetPage.h"
#include "ProgramUtils.h"
#include "ResultSummary.h"
#include "SoilModelPanel.h"
#include "ReadoutField.h"

#include <QBrush>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QPushButton>
#include <QScrollArea>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

using namespace TvxAnViewLogic;

namespace {

bool Chinese()
{
    return g_UiLanguage != 1;
}

QString Text(const char* en, const char* zh)
{
    return Chinese() ? QString::fromUtf8(zh) : QString::fromUtf8(en);
}

// The Result box's titles: what the blow did not settle, in a word.
enum class ResultTitle { Plain, None, NoMatch, NotAllFound, Drift, StartOnBounds };
constexpr ResultTitle kResultTitles[] = {ResultTitle::Plain, ResultTitle::None, ResultTitle::NoMatch,
                                         ResultTitle::NotAllFound, ResultTitle::Drift, ResultTitle::StartOnBounds};

QString ResultTitleText(ResultTitle title)
{
    switch (title) {
    case ResultTitle::None:
        return Text("Result: none", "结果：无");
    case ResultTitle::NoMatch:
        return Text("Result: no match", "结果：不匹配");
    case ResultTitle::NotAllFound:
        return Text("Result: not all found", "结果：未全部确定");
    case ResultTitle::Drift:
        return Text("Result: waves moved by drift", "结果：曲线经漂移修正");
    case ResultTitle::StartOnBounds:
        return Text("Result: start on bounds", "结果：初值移至边界");
    case ResultTitle::Plain:
        break;
    }
    return QStringLiteral("Result");
}

QString Fixed2(float v)
{
    return QString::fromStdString(FormatFixed2(v));
}

int FractionToPixel(float fraction, int w)
{
    const float x = static_cast<float>(w) * fraction;
    return std::isfinite(x) ? static_cast<int>(x) : 0;
}

} // namespace

// The white frame of the wave panel: paints what the view draws and hands
// the pointer to it in panel pixels.
class CTvxAnView::WavePanelWidget : public QWidget {
public:
    explicit WavePanelWidget(CTvxAnView* view) : QWidget(view), m_pView(view)
    {
        setMouseTracking(true);
        setAutoFillBackground(false);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        m_pView->PaintPanel(painter, width(), height());
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        m_pView->OnWaveMouseMove(e->position().toPoint().x(), e->position().toPoint().y());
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        const QPoint p = e->position().toPoint();
        if (e->button() == Qt::LeftButton)
            m_pView->OnWaveClick(p.x(), p.y());
        else if (e->button() == Qt::RightButton)
            m_pView->OnWaveContextMenu(p);
    }

private:
    CTvxAnView* m_pView;
};

CTvxAnView::CTvxAnView(FrameState& state, QWidget* parent)
    : QWidget(parent), m_State(state), m_Drawer(state.GetTvxModel())
{
    m_Drawer.SetFrame(&m_State);
    m_pWavePanel = new WavePanelWidget(this);

    m_pValueGroup1 = new QGroupBox(QStringLiteral("F-ZV(kN)"), this);
    m_pValueGroup2 = new QGroupBox(this);
    const std::array<const char*, 5> rowNames = {"T(ms)", "dT(ms)", "L(m)", "dL(m)", "C(m/s)"};
    for (std::size_t k = 0; k < 9; ++k) {
        m_ValueLabels[k] = new QLabel(k >= 4 ? QString::fromLatin1(rowNames[k - 4]) : QString(), this);
        m_ValueEdits[k] = new QLineEdit(this);
        m_ValueEdits[k]->setReadOnly(true);
        MakeReadoutField(m_ValueEdits[k]);
    }

    m_pModelGroup = new QGroupBox(this);
    m_pSoil = new SoilModelPanel(Model(), m_State.GetMatchView(), this);
    m_pChart = m_pSoil->Chart();
    m_pSlider = m_pSoil->Slider();
    for (std::size_t k = 0; k < 4; ++k)
        m_Radios[k] = m_pSoil->Radio(static_cast<int>(k));
    connect(m_pSoil, &SoilModelPanel::cursorToSegment, this, &CTvxAnView::MoveCursorToSegment);
    connect(m_pSoil, &SoilModelPanel::segmentValuesChanged, this, &CTvxAnView::OnSegmentValuesChanged);

    m_pResultGroup = new QGroupBox(QStringLiteral("Result"), this);
    const std::array<const char*, 4> resultNames = {"Rs(kN)", "Rd(kN)", "R(kN)", "MQ"};
    for (std::size_t k = 0; k < 4; ++k) {
        m_ResultLabels[k] = new QLabel(QString::fromLatin1(resultNames[k]), this);
        m_ResultEdits[k] = new QLineEdit(this);
        m_ResultEdits[k]->setReadOnly(true);
        MakeReadoutField(m_ResultEdits[k]);
    }

    m_pGrid = m_pSoil->Grid();
    m_pTabs = new QTabWidget(this);
    m_pPageToe = new BtmSetTabPage;
    m_pPageModel = new ModelSetPage;
    // A page taller or wider than its tab (a 1024 x 640 screen) scrolls
    // inside it instead of cutting its last boxes.
    for (QWidget* page : {static_cast<QWidget*>(m_pPageToe), static_cast<QWidget*>(m_pPageModel)}) {
        auto* area = new QScrollArea;
        area->setFrameShape(QFrame::NoFrame);
        area->setWidgetResizable(true);
        area->setWidget(page);
        m_pTabs->addTab(area, page == m_pPageToe ? Text("Bottom Set", "桩底参数") : Text("Model Select", "模型设置"));
    }
    m_pPageToe->SetModel(&Model());
    m_pPageModel->SetModel(&Model());

    m_pButtonGroup = new QGroupBox(this);
    const std::array<std::pair<const char*, const char*>, kButtonCount> buttons = {{
        {"Calculate", "人工干预"},
        {"Auto Calculate", "自动拟合"},
        {"Fit Setting", "拟合设置"},
        {"Border Set", "边界设置"},
        {"Result Store", "结果暂存"},
        {"View Result", "查看暂存"},
    }};
    for (std::size_t k = 0; k < kButtonCount; ++k)
        m_Buttons[k] = new QPushButton(Text(buttons[k].first, buttons[k].second), this);
    connect(m_Buttons[kCalculate], &QPushButton::clicked, this, &CTvxAnView::OnCalculate);
    connect(m_Buttons[kAutoCalculate], &QPushButton::clicked, this, &CTvxAnView::OnAutoCalculate);
    connect(m_Buttons[kResultStore], &QPushButton::clicked, this, &CTvxAnView::OnResultStore);
    connect(m_Buttons[kViewResult], &QPushButton::clicked, this, &CTvxAnView::OnViewResult);
    ApplyButtons(ButtonsAfterNewData());
    // Enter in a page stores into the model; the rest of the view follows,
    // the computed waves and MQ too once there is a result, as after an edit
    // of a segment: a saved fit then stores the match of the soil it stores.
    for (QLineEdit* edit : m_pPageToe->findChildren<QLineEdit*>())
        connect(edit, &QLineEdit::returnPressed, this, &CTvxAnView::OnSegmentValuesChanged);
    for (QLineEdit* edit : m_pPageModel->findChildren<QLineEdit*>())
        connect(edit, &QLineEdit::returnPressed, this, &CTvxAnView::OnSegmentValuesChanged);

    // The two dialogs of the soil model's fit.
    connect(m_Buttons[kFitSetting], &QPushButton::clicked, this, &CTvxAnView::OnFitSetting);
    connect(m_Buttons[kBorderSet], &QPushButton::clicked, this, &CTvxAnView::OnBorderSet);

    SetCurveLabels('N');
    SelectCurvePair('N');
    UpdateResultFields();
}

CTvxAnView::~CTvxAnView() = default;

CTvxAnView* CTvxAnView::InstallInto(FunctionViewHost& frame)
{
    auto* view = new CTvxAnView(frame.frameState());
    frame.SetFunctionView(FrameState::ModeMatchAnalysis, view);
    return view;
}

CTvxModel& CTvxAnView::Model()
{
    return m_State.GetTvxModel();
}

const CTvxModel& CTvxAnView::Model() const
{
    return m_State.GetTvxModel();
}

// --- New data ------------------------------------------------------------------

bool CTvxAnView::loadNewMatchData()
{
    const TestParamBlock& params = m_State.GetTestParams();
    if (!LoadModelForBlow(Model(), m_State.GetCaseCalc(), params.perimeter, params.testLength,
                          params.embeddedLength)) {
        ShowMessage(Chinese() ? "当前锤击的力和速度无法建立拟合模型。"
                              : "The force and velocity of this blow give no pile model to match.",
                    Chinese() ? "错误" : "Error", MsgBox::MB_OK | MsgBox::MB_ICONERROR);
        return false;
    }
    m_bHasData = true;
    m_State.GetFitResults().ResetResults();
    FillModelGrid();
    ResetForNewData();
    InitFromModel();
    return true;
}

QStringList CTvxAnView::pageCaptions() const
{
    return {QStringLiteral("Waves")};
}

bool CTvxAnView::paintPage(int index, QPainter& painter, const QRect& rect)
{
    if (index != 0 || !m_bHasData)
        return false;
    painter.save();
    painter.translate(rect.topLeft());
    // The picture is made at the size asked; the panel's own picture is
    // made again at its size when it next paints.
    m_bRerender = true;
    PaintPanel(painter, rect.width(), rect.height());
    m_bRerender = true;
    painter.restore();
    // A picture whose bitmap could not be had (no memory for its size) is
    // no picture of the page.
    return !m_bmpWaves.isNull();
}

void CTvxAnView::onMatchModelRestored()
{
    // The reader left the stored comparison and window in the state; the
    // resets below would overwrite them.
    const FrameState::MatchViewState stored = m_State.GetMatchView();
    m_bHasData = true;
    FillModelGrid();
    ResetForNewData();
    m_State.GetMatchView().firstSegment = stored.firstSegment;
    m_State.GetMatchView().lastSegment = stored.lastSegment;
    m_State.GetMatchView().fitWindow = stored.fitWindow;
    SetDisplayLetter(stored.displayLetter);
    OnDisplayLetterChanged();
    InitFromModel();
    // The reader has said it when the stored soil gives no result.
    RunCalculation();
}

void CTvxAnView::FillModelGrid()
{
    const int n = Model().GetSegmentCount();
    m_State.GetMatchView().firstSegment = 0;
    m_State.GetMatchView().lastSegment = n - 1;
    m_pPageModel->LoadFromModel();
    m_pPageToe->LoadFromModel();
    m_pSoil->ShowModel();
    RedrawWaves(true);
}

void CTvxAnView::ResetForNewData()
{
    const CTvxModel& m = Model();
    m_State.GetMatchView().firstSegment = 0;
    m_State.GetMatchView().lastSegment = m.GetSegmentCount() - 1;
    m_State.GetMatchView().resultMode = false;
    m_BroughtInside.clear();
    SetDisplayLetter('N');
    ApplyButtons(ButtonsAfterNewData());
    m_State.GetMatchView().fitWindow = false;
    const float T = m.GetAnalysisLength();
    m_fMarkerPos = T > 0.0f ? m.GetPeakTime() / T : 0.0f;
    m_pSoil->HideGridEditor();
    m_pSoil->OnRadioRl();
    m_pTabs->setCurrentIndex(0);
    m_fCursorPos = 0.0f;
    LayoutPanelPoints();
}

void CTvxAnView::InitFromModel()
{
    const CTvxModel& m = Model();
    m_pSoil->ShowModel();
    const float T = m.GetAnalysisLength();
    m_fMarkerPos = T > 0.0f ? m.GetPeakTime() / T : 0.0f;
    LayoutPanelPoints();
    m_pPageToe->LoadFromModel();
    m_pPageModel->LoadFromModel();
    UpdateCursorValues();
    UpdateResultFields();
}

// --- Comparison and result mode --------------------------------------------------------

void CTvxAnView::SetDisplayLetter(char letter)
{
    Model().SetMatchCurve(letter);
    m_State.GetMatchView().displayLetter = letter;
    SetCurveLabels(letter);
    SelectCurvePair(letter);
    UpdateCursorValues();
    RedrawWaves(true);
}

void CTvxAnView::ChooseComparison(char letter)
{
    Model().SetMatchCurve(letter);
    m_State.GetMatchView().displayLetter = letter;
    OnDisplayLetterChanged();
}

void CTvxAnView::OnDisplayLetterChanged()
{
    const CTvxModel& m = Model();
    SelectMatchPair(m.GetMatchCurve());
    if (m_State.GetMatchView().resultMode) {
        SetCurveLabels(m.GetMatchCurve());
        Model().Run();
        RedrawWaves(true);
        UpdateCursorValues();
    } else {
        ApplyButtons(ButtonsAfterComparison(m_ButtonState));
    }
    UpdateResultFields();
}

void CTvxAnView::OnCalculate()
{
    RunCalculation();
    SayNoResult(FindToeMobilisation(Model()));
}

void CTvxAnView::RunCalculation()
{
    const bool first = !m_State.GetMatchView().resultMode;
    m_State.GetMatchView().resultMode = true;
    ApplyButtons(ButtonsAfterCalculation(ButtonsAfterComparison(m_ButtonState)));
    Model().Run();
    if (first) {
        const char letter = Model().GetMatchCurve();
        SetCurveLabels(letter);
        SelectCurvePair(letter);
    }
    RefreshAll();
}

bool CTvxAnView::SayNoResult(const ToeMobilisation& toe)
{
    if (toe.physical)
        return false;
    ShowLeftPhysical(LeftPhysicalSentence(toe, Chinese()), Chinese());
    return true;
}

int CTvxAnView::OnAutoCalculate()
{
    CTvxModel& m = Model();
    // Nothing ticked in the fit settings leaves the fit nothing to move.
    bool anyGroup = false;
    for (const char letter : {'R', 'Q', 'J', 'B', 'r', 'q'})
        anyGroup = anyGroup || m.IsOptimised(letter);
    if (!anyGroup) {
        ShowMessage(Chinese() ? "拟合设置中没有选择任何拟合项，请至少选择一项后再自动拟合。"
                              : "No parameter group is ticked in Fit Setting: tick at least one to fit.",
                    Chinese() ? "提示" : "Information", MsgBox::MB_OK | MsgBox::MB_ICONINFORMATION);
        return 0;
    }
    if (!m_State.GetMatchView().resultMode) {
        m_State.GetMatchView().resultMode = true;
        SetCurveLabels(m.GetMatchCurve());
        SelectCurvePair(m.GetMatchCurve());
        ApplyButtons(ButtonsAfterCalculation(ButtonsAfterComparison(m_ButtonState)));
        UpdateCursorValues();
    }
    if (m_State.GetMatchView().fitWindow)
        m.SetOptimiseRange(m_State.GetMatchView().firstSegment, m_State.GetMatchView().lastSegment);
    else
        m.ResetOptimiseRange();

    // The fit starts from the model on screen. While the worker changes it
    // the progress window is modal, so nothing else takes input; the window
    // keeps its size and state, and the pictures that a repaint or a resize
    // draws meanwhile keep their last state rather than read the model.
    m_bFitRunning = true;
    m_pSoil->SetFrozen(true);
    const AutoFitOutcome outcome = RunAutoFitOnWorker(m, this, [this](int, float mq) {
        m_ResultEdits[3]->setText(Fixed2(mq));
    });
    m_pSoil->SetFrozen(false);
    m_bFitRunning = false;
    m_BroughtInside = BroughtInsideSentence(outcome.broughtInside, Chinese());
    // A model that left the physical is no result to keep.
    if (outcome.toe.physical)
        m_State.GetFitResults().StoreAutoResult(m_State);
    RefreshAll();
    if (SayNoResult(outcome.toe))
        return outcome.steps;
    // A cancelled fit leaves the best model so far, which the blow has not
    // settled: what its toe shows says nothing of the pile. That it moved
    // the engineer's values onto their bounds it says all the same.
    if (outcome.cancelled && !m_BroughtInside.empty())
        ShowMessage(m_BroughtInside, Chinese() ? "提示" : "Information", MsgBox::MB_OK | MsgBox::MB_ICONINFORMATION);
    else if (!outcome.cancelled && (!outcome.toe.mobilised || !outcome.toe.bounds.empty() ||
                                    !outcome.toe.matchesBlow || !m_BroughtInside.empty() ||
                                    !FitSentences(outcome.toe).drift.empty()))
        ShowFitVerdict(outcome.toe);
    return outcome.steps;
}

void CTvxAnView::ShowFitVerdict(const ToeMobilisation& toe)
{
    // The fitted toe resistance is one of many that answer this blow alike:
    // say by which rule, with the two lengths compared, and what the blow
    // does show, the least the toe and the pile carry. Then what else the
    // bounds settled rather than the blow, and a model that does not match.
    const CTvxModel& m = Model();
    const float total = toe.total;
    const float gap = m.GetToeValue('G');
    const auto fixed = [](float value, int digits) {
        char text[32];
        std::snprintf(text, sizeof text, "%.*f", digits, static_cast<double>(value));
        return std::string(text);
    };
    const FitVerdictNotes notes = FitSentences(toe);
    const std::string quake = fixed(m.GetToeValue('Q'), 2);
    std::string text;
    if (toe.onUpperBound || toe.onLowerBound) {
        text = notes.toe;
    } else if (!toe.mobilised && Chinese()) {
        const std::string rule = gap > 0.0f ? "桩端间隙 " + fixed(gap, 2) + " mm 加桩端弹限 " + quake + " mm 再加弹限的十分之一"
                                            : "桩端弹限 " + quake + " mm 再加其十分之一";
        text = "本次锤击未能激发桩端阻力：桩端最大位移 " + fixed(toe.maxDisplacement, 2) + " mm，未达到显示桩端阻力所需的 " +
               fixed(toe.needed, 2) + " mm（" + rule + "），拟合的桩端阻力无法由此锤击确定。桩端阻力至少为 " +
               fixed(toe.resistance, 0) + " kN，总阻力至少为 " + fixed(total, 0) + " kN。";
    } else if (!toe.mobilised) {
        const std::string rule = gap > 0.0f ? "its gap of " + fixed(gap, 2) + " mm, its quake of " + quake +
                                                  " mm and a tenth of the quake"
                                            : "its quake of " + quake + " mm and a tenth of it";
        text = "The blow did not mobilise the toe: its largest movement, " + fixed(toe.maxDisplacement, 2) +
               " mm, stays short of the " + fixed(toe.needed, 2) + " mm that shows a toe's resistance (" + rule +
               "), so this blow cannot tell the toe resistance. The toe carries at least " + fixed(toe.resistance, 0) +
               " kN and the pile at least " + fixed(total, 0) + " kN.";
    }
    for (const std::string& more : {notes.bounds, notes.mismatch, notes.drift, m_BroughtInside}) {
        if (!more.empty())
            text += (text.empty() || Chinese() ? "" : " ") + more;
    }
    ShowMessage(text, Chinese() ? "提示" : "Information", MsgBox::MB_OK | MsgBox::MB_ICONINFORMATION);
}

FitVerdictNotes CTvxAnView::FitSentences(const ToeMobilisation& toe) const
{
    return FitVerdictSentences(toe, FindDriftNotice(m_State.GetBlowRecord(), m_State.GetCaseCalc()), Chinese());
}

void CTvxAnView::OnResultStore()
{
    if (SayNoResult(FindToeMobilisation(Model())))
        return;
    m_State.GetFitResults().StoreResult(m_State);
}

void CTvxAnView::OnViewResult()
{
    // Calculate's own message says why a model gives no result; the result
    // pages would show its numbers as capacities. One verdict serves both.
    RunCalculation();
    if (SayNoResult(FindToeMobilisation(Model())))
        return;
    m_State.SetFunctionMode(FrameState::ModeMatchResult);
}

void CTvxAnView::RefreshAll()
{
    RedrawWaves(true);
    m_pSoil->DrawSoilModel();
    m_pSoil->FillGridRows();
    UpdateCursorValues();
    UpdateResultFields();
    m_pPageToe->LoadFromModel();
    m_pPageModel->LoadFromModel();
}

void CTvxAnView::ApplyButtons(const ButtonState& state)
{
    m_ButtonState = state;
    m_Buttons[kCalculate]->setEnabled(state.calculate);
    m_Buttons[kAutoCalculate]->setEnabled(state.autoCalculate);
    m_Buttons[kResultStore]->setEnabled(state.resultStore);
    m_Buttons[kViewResult]->setEnabled(state.viewResult);
}

// --- Value and result fields -----------------------------------------------------

void CTvxAnView::SetCurveLabels(char letter)
{
    const ValueLabels labels = ValueLabelsFor(m_State.GetMatchView().resultMode, letter);
    m_pValueGroup1->setTitle(QString::fromStdString(labels.caption));
    for (std::size_t k = 0; k < 4; ++k)
        m_ValueLabels[k]->setText(QString::fromStdString(labels.rows[k]));
}

void CTvxAnView::SelectCurvePair(char letter)
{
    const CTvxModel& m = Model();
    if (!m_State.GetMatchView().resultMode) {
        m_pCurve1 = &m.GetMeasuredForce();
        m_pCurve2 = &m.GetMeasuredZv();
        return;
    }
    SelectMatchPair(letter);
}

void CTvxAnView::SelectMatchPair(char letter)
{
    const CTvxModel& m = Model();
    switch (letter) {
    case 'D':
        m_pCurve1 = &m.GetMeasuredWaveDown();
        m_pCurve2 = &m.GetComputedWaveDown();
        break;
    case 'U':
        m_pCurve1 = &m.GetMeasuredWaveUp();
        m_pCurve2 = &m.GetComputedWaveUp();
        break;
    case 'V':
        m_pCurve1 = &m.GetMeasuredZv();
        m_pCurve2 = &m.GetComputedZv();
        break;
    default:
        m_pCurve1 = &m.GetMeasuredForce();
        m_pCurve2 = &m.GetComputedForce();
        break;
    }
}

void CTvxAnView::UpdateCursorValues()
{
    const CTvxModel& m = Model();
    const float T = m.GetAnalysisLength();
    const float t = T * m_fCursorPos;
    const float dT = std::max(0.0f, t - m.GetPeakTime());
    const float c = m.GetWaveSpeed();
    const std::array<float, 9> values = {
        m_pCurve1 != nullptr ? m_pCurve1->PeakValue(false) : 0.0f,
        m_pCurve2 != nullptr ? m_pCurve2->PeakValue(false) : 0.0f,
        m_pCurve1 != nullptr ? m_pCurve1->ValueAtFraction(m_fCursorPos) : 0.0f,
        m_pCurve2 != nullptr ? m_pCurve2->ValueAtFraction(m_fCursorPos) : 0.0f,
        t,
        dT,
        m.GetPileLength(),
        c * dT / 2.0f,
        c * 1000.0f,
    };
    for (std::size_t k = 0; k < 9; ++k)
        m_ValueEdits[k]->setText(Fixed2(values[k]));
}

// Once a calculation has shown MQ and the computed waves, they belong to
// the model beside them: a segment set by the slider or the grid computes
// them again, so that no quality of the model before stays on the screen.
void CTvxAnView::OnSegmentValuesChanged()
{
    m_BroughtInside.clear();
    if (m_State.GetMatchView().resultMode) {
        Model().Run();
        RedrawWaves(true);
        UpdateCursorValues();
    }
    UpdateResultFields();
}

void CTvxAnView::UpdateResultFields()
{
    const CTvxModel& m = Model();
    m_ResultEdits[0]->setText(Fixed2(m.GetShaftResistance()));
    // A toe the blow does not drive past its quake shows only what the blow
    // called up of it: Rd and R are then the least the toe and the pile
    // carry. While the fit's worker holds the model nothing is run here.
    ToeMobilisation toe;
    if (m_State.GetMatchView().resultMode && !m_bFitRunning)
        toe = FindToeMobilisation(m);
    // A bound in whole kN, as the message gives it: the field holds
    // "\u2265 12345" but not its two decimals.
    const auto atLeast = [](float kN) { return QStringLiteral("\u2265 ") + QString::number(kN, 'f', 0); };
    m_ResultEdits[1]->setText(toe.mobilised ? Fixed2(m.GetToeResistance()) : atLeast(toe.resistance));
    // A total the toe's bound leaves no floor is the model's sum, unmarked;
    // the tip says why.
    m_ResultEdits[2]->setText(toe.mobilised        ? Fixed2(m.GetTotalResistance())
                              : toe.totalIsFloor ? atLeast(toe.total)
                                                 : QString::number(toe.total, 'f', 0));
    // What the blow did not settle stays in sight: the box's title says it
    // in a word, every field's tip in full.
    QString why;
    ResultTitle title = ResultTitle::Plain;
    if (!toe.physical) {
        // A model that left the physical gives no capacity: the fields stay
        // empty and say why.
        why = QString::fromStdString(LeftPhysicalSentence(toe, Chinese()));
        for (int k = 0; k < 3; ++k)
            m_ResultEdits[k]->setText(QString());
        title = ResultTitle::None;
    } else {
        const FitVerdictNotes notes = FitSentences(toe);
        // The waves a result matched, where the drift correction moved them
        // far.
        const std::string drift = m_State.GetMatchView().resultMode ? notes.drift : std::string();
        for (const std::string& sentence : {notes.toe, notes.bounds, notes.mismatch, drift, m_BroughtInside}) {
            if (!sentence.empty())
                why += (why.isEmpty() || Chinese() ? QString() : QStringLiteral(" ")) + QString::fromStdString(sentence);
        }
        if (!toe.matchesBlow)
            title = ResultTitle::NoMatch;
        else if (!toe.bounds.empty() || !toe.mobilised)
            title = ResultTitle::NotAllFound;
        else if (!drift.empty())
            title = ResultTitle::Drift;
        else if (!m_BroughtInside.empty())
            title = ResultTitle::StartOnBounds;
    }
    m_pResultGroup->setTitle(ResultTitleText(title));
    m_pResultGroup->setToolTip(why);
    for (QLineEdit* edit : m_ResultEdits)
        edit->setToolTip(why);
    // The match quality of a model that gives no result is none either.
    m_ResultEdits[3]->setText(toe.physical ? QString::fromStdString(MatchQualityText(
                                                 m_State.GetMatchView().resultMode, m_ButtonState.calculate,
                                                 m.GetMatchQuality(), Chinese()))
                                           : QString());
    FitMatchQualityText();
}

void CTvxAnView::FitMatchQualityText()
{
    // Before a result the field says which step comes first, in words longer
    // than a number: the field then takes its label's room too. As every
    // result field it shrinks its font to show its text whole (a readout
    // field), from the view's font.
    QLineEdit* edit = m_ResultEdits[3];
    QLabel* label = m_ResultLabels[3];
    const bool words = !m_State.GetMatchView().resultMode;
    label->setVisible(!words);
    const QRect labelBox = label->geometry();
    const int right = m_nMqEditX + m_nMqEditWidth;
    const int left = words ? labelBox.x() : m_nMqEditX;
    edit->setGeometry(left, edit->y(), right - left, edit->height());
    edit->setFont(font());
    edit->setToolTip(words ? edit->text() : QString());
}

// --- The wave panel ----------------------------------------------------------------

const QImage* CTvxAnView::DrawWaves(QRect rc)
{
    const int w = std::max(1, rc.width());
    const int h = std::max(1, rc.height());
    const QRect area(0, 0, w, h);
    m_Drawer.SetTargetDC(this);
    const QImage* plot = nullptr;
    const bool result = m_State.GetMatchView().resultMode;
    switch (result ? Model().GetMatchCurve() : 'N') {
    case 'D':
        plot = m_Drawer.DrawDownWaveMatch(area, false);
        break;
    case 'F':
        plot = m_Drawer.DrawForceMatch(area, false);
        break;
    case 'U':
        plot = m_Drawer.DrawUpWaveMatch(area, false);
        break;
    case 'V':
        plot = m_Drawer.DrawZvMatch(area, false);
        break;
    default:
        plot = m_Drawer.DrawMeasuredFZv(area, false);
        break;
    }
    m_bmpWaves = plot->copy(area);

    QPainter dc(&m_bmpWaves);
    const CTvxModel& m = Model();
    const float T = m.GetAnalysisLength();
    // The marks stand in the curves' area, clear of the time rows below it.
    m_WaveCurves = m_Drawer.CurvesArea();
    const QRect& curves = m_WaveCurves;
    dc.setPen(QPen(QColor(250, 150, 150), 1, Qt::SolidLine));
    for (int k = 0; k < 4; ++k) {
        float ta = 0.0f;
        float tb = 0.0f;
        m.GetMatchWindowTimes(k, ta, tb);
        const int xa = TimeToPixel(ta, T, w);
        const int xb = TimeToPixel(tb, T, w);
        const int y = curves.top() + MatchWindowBarY(curves.height(), k);
        dc.drawLine(xa, y, xb, y);
        dc.drawLine(xa, y - 3, xa, y + 3);
        dc.drawLine(xb, y - 3, xb, y + 3);
    }
    const int xp = TimeToPixel(m.GetPeakTime(), T, w);
    const int xr = TimeToPixel(m.GetReflectionTime(), T, w);
    if (xr <= w) {
        dc.setPen(QPen(Qt::black, 1));
        dc.setBrush(QBrush(Qt::black, Qt::FDiagPattern));
        dc.drawRect(QRect(QPoint(xp, curves.bottom() - 15), QPoint(xr - 1, curves.bottom() - 1)));
    }
    m_bRerender = false;
    return &m_bmpWaves;
}

void CTvxAnView::RedrawWaves(bool rerender)
{
    if (rerender)
        m_bRerender = true;
    m_pWavePanel->update();
}

void CTvxAnView::PaintPanel(QPainter& painter, int w, int h)
{
    if (!m_bFitRunning && (m_bRerender || m_bmpWaves.size() != QSize(w, h)))
        DrawWaves(QRect(0, 0, w, h));
    painter.drawImage(0, 0, m_bmpWaves);

    // The panel's own points on screen; at another size (a rendered page)
    // the same fractions of its width.
    const bool onScreen = w == m_pWavePanel->width();
    const int cursorX = onScreen ? m_ptCursor.x() : FractionToPixel(m_fCursorPos, w);
    const int markerX = onScreen ? m_ptMarker.x() : FractionToPixel(m_fMarkerPos, w);
    if (cursorX < w) {
        painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
        painter.drawLine(cursorX, 0, cursorX, h);
    }
    const CTvxModel& m = Model();
    const FitWindowPixels fw =
        FitWindowToPixels(m_State.GetMatchView().firstSegment, m_State.GetMatchView().lastSegment,
                          m.GetSegmentLength(), m.GetWaveSpeed(), m.GetPeakTime(), m.GetAnalysisLength(), w);
    const QColor band(150, 150, 250);
    painter.setPen(QPen(band, 1, Qt::DashDotLine));
    painter.drawLine(fw.xs, 0, fw.xs, h);
    painter.drawLine(fw.xe, 0, fw.xe, h);
    const int foot = m_WaveCurves.bottom();
    painter.fillRect(QRect(QPoint(fw.xs, foot - 21), QPoint(fw.xe - 1, foot - 17)), band);
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.drawLine(markerX, 0, markerX, h);
}

void CTvxAnView::LayoutPanelPoints()
{
    const int w = m_pWavePanel->width();
    m_ptCursor.setX(FractionToPixel(m_fCursorPos, w));
    m_ptMarker.setX(FractionToPixel(m_fMarkerPos, w));
    m_pWavePanel->update();
}

void CTvxAnView::OnWaveMouseMove(int x, int y)
{
    const int w = m_pWavePanel->width();
    m_ptCursor = QPoint(x, y);
    m_fCursorPos = w > 0 ? static_cast<float>(x) / static_cast<float>(w) : 0.0f;
    RedrawWaves(false);
    const CTvxModel& m = Model();
    const float t = PixelToTime(x, w, m.GetAnalysisLength());
    UpdateCursorValues();
    const float tp = m.GetPeakTime();
    if (t > tp && t < m.GetReflectionTime()) {
        m_pSoil->SetHoverSegment(SegmentAtTime(t, tp, m.GetSegmentLength(), m.GetWaveSpeed()));
    }
}

void CTvxAnView::OnWaveClick(int x, int y)
{
    const int w = m_pWavePanel->width();
    const CTvxModel& m = Model();
    const float t = PixelToTime(x, w, m.GetAnalysisLength());
    if (t < m.GetPeakTime() || t > m.GetReflectionTime())
        return;
    m_ptMarker = QPoint(x, y);
    m_fMarkerPos = w > 0 ? static_cast<float>(x) / static_cast<float>(w) : 0.0f;
    RedrawWaves(false);
}

float CTvxAnView::MarkerTime() const
{
    return Model().GetAnalysisLength() * m_fMarkerPos;
}

int CTvxAnView::MarkerSeg() const
{
    const CTvxModel& m = Model();
    return MarkerSegment(MarkerTime(), m.GetPeakTime(), m.GetSegmentLength(), m.GetWaveSpeed());
}

WindowMenuState CTvxAnView::CurrentWindowMenu() const
{
    const CTvxModel& m = Model();
    return WindowMenuFor(MarkerTime(), m.GetPeakTime(), m.GetReflectionTime(), MarkerSeg(),
                         m_State.GetMatchView().firstSegment, m_State.GetMatchView().lastSegment);
}

void CTvxAnView::OnWaveContextMenu(QPoint panelPos)
{
    QMenu menu(this);
    menu.setTitle(Text("Fitting Control", "拟合控制"));
    const WindowMenuState state = CurrentWindowMenu();
    QAction* start = menu.addAction(Text("Window Start Point", "窗口起点"), this, &CTvxAnView::OnWindowStartPoint);
    QAction* end = menu.addAction(Text("Window End Point", "窗口终点"), this, &CTvxAnView::OnWindowEndPoint);
    start->setEnabled(state.startEnabled);
    end->setEnabled(state.endEnabled);
    menu.addSeparator();
    menu.addAction(QStringLiteral("F->ZV"), this, &CTvxAnView::OnMatchZv);
    menu.addAction(QStringLiteral("ZV->F"), this, &CTvxAnView::OnMatchForce);
    menu.addAction(QStringLiteral("UW->DW"), this, &CTvxAnView::OnMatchDownWave);
    menu.addAction(QStringLiteral("DW->UW"), this, &CTvxAnView::OnMatchUpWave);
    menu.exec(m_pWavePanel->mapToGlobal(panelPos));
}

void CTvxAnView::OnWindowStartPoint()
{
    const CTvxModel& m = Model();
    const float tm = MarkerTime();
    if (tm < m.GetPeakTime() || tm > m.GetReflectionTime())
        return;
    const int k = MarkerSeg();
    if (k <= m_State.GetMatchView().lastSegment && k >= 0) {
        m_State.GetMatchView().firstSegment = k;
        m_pSoil->DrawSoilModel();
        RedrawWaves(false);
    }
}

void CTvxAnView::OnWindowEndPoint()
{
    const CTvxModel& m = Model();
    const float tm = MarkerTime();
    if (tm < m.GetPeakTime() || tm > m.GetReflectionTime())
        return;
    const int k = MarkerSeg();
    if (k < m_State.GetMatchView().firstSegment)
        return;
    // A marker at 2L/c lies past the last segment: the fit could never use
    // such a window, so say so here instead of letting the fit refuse it.
    if (!WindowSegmentValid(k, m.GetSegmentCount())) {
        const std::string last = std::to_string(m.GetSegmentCount() - 1);
        ShowMessageBox(Chinese() ? "窗口终点超出最后一个桩段（" + last + "），请把标记移到 2L/c 之前。"
                                 : "The window end lies past the last segment (" + last
                                       + "); move the marker before 2L/c.",
                       MsgBox::MB_OK | MsgBox::MB_ICONWARNING);
        return;
    }
    m_State.GetMatchView().lastSegment = k;
    m_pSoil->DrawSoilModel();
    RedrawWaves(false);
}

int CTvxAnView::HoverSegment() const
{
    return m_pSoil->HoverSegment();
}

void CTvxAnView::MoveCursorToSegment(int k, bool rerender)
{
    const CTvxModel& m = Model();
    const float T = m.GetAnalysisLength();
    const float t = SoilModelLogic::SegmentTime(k, m.GetPeakTime(), m.GetSegmentLength(), m.GetWaveSpeed());
    m_fCursorPos = T > 0.0f ? t / T : 0.0f;
    m_ptCursor.setX(FractionToPixel(m_fCursorPos, m_pWavePanel->width()));
    RedrawWaves(rerender);
    UpdateCursorValues();
}

// --- Fit Setting and Border Set --------------------------------------------------------

void CTvxAnView::OnFitSetting()
{
    CCmpSetDlg dialog(this);
    dialog.SetModel(&Model());
    dialog.SetWindowFit(m_State.GetMatchView().fitWindow);
    dialog.exec();
    // After Cancel the dialog still holds the choice it was opened with.
    m_State.GetMatchView().fitWindow = dialog.WindowFit() >= 1;
}

void CTvxAnView::OnBorderSet()
{
    CBndSetDlg dialog(this);
    dialog.SetModel(&Model());
    dialog.exec();
    // The bounds stored (OK or Enter) weigh the values in the Result box at
    // once: a value beyond a bound set now is said so without a Calculate.
    UpdateResultFields();
}

// --- Layout --------------------------------------------------------------------------

int CTvxAnView::ValueLabelWidth() const
{
    // Every caption the rows can take, in or out of result mode.
    const QFontMetrics metrics(m_ValueLabels[0]->font());
    int widest = 70;
    for (const bool resultMode : {false, true})
        for (const char letter : {'F', 'V', 'U', 'D', 'N'})
            for (const std::string& row : ValueLabelsFor(resultMode, letter).rows)
                widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(row)) + 4);
    for (std::size_t k = 4; k < m_ValueLabels.size(); ++k)
        widest = std::max(widest, metrics.horizontalAdvance(m_ValueLabels[k]->text()) + 4);
    return widest;
}

void CTvxAnView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int cx = width();
    const int cy = height();
    const int A = 6 * cy / 13;
    const int B = 9 * cy / 13;
    // The right-hand column is as wide as its longest caption needs (at
    // least 70 pixels for the captions), so that "ZV_Res MAX" shows whole
    // in any font; the waves and the soil model give way to it.
    const int labelWidth = ValueLabelWidth();
    // The Result box, 6 pixels narrower, holds the longest of its titles
    // whole ("Result: waves moved by drift").
    const QFontMetrics titleMetrics(m_pResultGroup->font());
    int titleWidth = 0;
    for (const ResultTitle title : kResultTitles)
        titleWidth = std::max(titleWidth, titleMetrics.horizontalAdvance(ResultTitleText(title)));
    const int columnWidth = std::max(labelWidth + 84, titleWidth + 16 + 6);
    const int columnX = cx - 3 - columnWidth;
    m_pWavePanel->setGeometry(5, 10, columnX - 8, A - 10);
    const int g1 = 5 * A / 11 - 10;
    m_pValueGroup1->setGeometry(columnX, 5, columnWidth, g1);
    auto placeRow = [&](std::size_t k, int y) {
        m_ValueLabels[k]->setGeometry(columnX + 10, y + 3, labelWidth, 20);
        m_ValueEdits[k]->setGeometry(columnX + 15 + labelWidth, y - 2, 59, 20);
    };
    for (int k = 0; k < 4; ++k)
        placeRow(static_cast<std::size_t>(k), 5 + (g1 - 10) * (2 * k + 1) / 8);
    const int y2 = 5 * A / 11 + 5;
    const int g2 = A - 5 - y2;
    m_pValueGroup2->setGeometry(columnX, y2, columnWidth, g2);
    for (int k = 0; k < 5; ++k)
        placeRow(static_cast<std::size_t>(4 + k), y2 + (g2 - 10) * (2 * k + 1) / 10);

    m_pModelGroup->setGeometry(3, A + 5, columnX - 9, B - A - 10);
    const int hc = B - A - 26;
    m_pChart->setGeometry(6, A + 18, columnX - 112, hc);
    m_pSlider->setGeometry(columnX - 103, A + 18, 30, hc);
    for (int k = 0; k < 4; ++k)
        m_Radios[static_cast<std::size_t>(k)]->setGeometry(columnX - 68, A + 18 + (2 * k + 1) * hc / 8 - 12, 60, 25);
    m_pResultGroup->setGeometry(columnX + 3, A + 10, columnWidth - 6, B - A - 20);
    const int resultEditX = columnX + columnWidth - 76;
    for (int k = 0; k < 4; ++k) {
        const int y = A + 10 + (2 * k + 1) * (B - A - 30) / 8;
        m_ResultLabels[static_cast<std::size_t>(k)]->setGeometry(columnX + 13, y + 3, resultEditX - 5 - columnX - 13, 20);
        m_ResultEdits[static_cast<std::size_t>(k)]->setGeometry(resultEditX, y - 2, 63, 20);
    }
    m_nMqEditX = resultEditX;
    m_nMqEditWidth = 63;
    FitMatchQualityText();

    m_pGrid->setGeometry(3, B + 3, 397, cy - B - 3);
    // The buttons are as wide as their longest text needs (at least 88
    // pixels), in either language and font; the group and the tabs beside
    // it make room for them.
    int buttonWidth = 88;
    for (const QPushButton* button : m_Buttons)
        buttonWidth = std::max(buttonWidth, button->sizeHint().width());
    const int groupWidth = 2 * buttonWidth + 24;
    const int groupLeft = cx - 3 - groupWidth;
    m_pTabs->setGeometry(420, B + 3, std::max(0, groupLeft - 3 - 420), cy - B - 3);
    const int hb = cy - B - 13;
    m_pButtonGroup->setGeometry(groupLeft, B + 8, groupWidth, hb);
    for (int r = 0; r < 3; ++r) {
        const int y = B + 8 + (hb - 10) * (2 * r + 1) / 6 - 4;
        m_Buttons[static_cast<std::size_t>(2 * r)]->setGeometry(groupLeft + 8, y, buttonWidth, 25);
        m_Buttons[static_cast<std::size_t>(2 * r + 1)]->setGeometry(groupLeft + 16 + buttonWidth, y, buttonWidth, 25);
    }
    LayoutPanelPoints();
}
