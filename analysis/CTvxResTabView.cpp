// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CTvxResTabView.h"

#include "AppSettings.h"
#include "CTvxAnView.h"
#include "CTvxFinalResPage.h"
#include "CTvxModel.h"
#include "CTvxResultStore.h"
#include "CTvxWaveResPage.h"
#include "FrameState.h"
#include "MessageSink.h"
#include "ResultSummary.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QPainter>
#include <QTabWidget>
#include <QTableWidget>

#include <array>

namespace {

bool Chinese()
{
    // Any setting other than 1 counts as Chinese, so an unknown value falls back to the Chinese
    // texts.
    return g_UiLanguage != 1;
}

QString Text(const char* en, const char* zh)
{
    // Chosen at call time: the tab captions set in the constructor keep the language of that
    // moment, while the grid labels follow it at every refill.
    return Chinese() ? QString::fromUtf8(zh) : QString::fromUtf8(en);
}

QString Fixed2(float v)
{
    // Grid values carry two decimals, as FormatFixed2 writes them.
    return QString::fromStdString(FormatFixed2(v));
}

} // namespace

// One drawer on the state's model is shared by both pages, so they render one after the other from
// the same picture buffer.
CTvxResTabView::CTvxResTabView(FrameState& state, CTvxAnView* analysisView, QWidget* parent)
    : QWidget(parent), m_State(state), m_pAnView(analysisView), m_Drawer(state.GetTvxModel())
{
    m_Drawer.SetFrame(&m_State);
    m_pTabs = new QTabWidget(this);
    m_pWavePage = new CTvxWaveResPage;
    m_pFinalPage = new CTvxFinalResPage;
    m_pWavePage->SetModel(&m_Drawer);
    m_pFinalPage->SetModel(&m_Drawer);
    m_pTabs->addTab(m_pWavePage, Text("Result Wave", "曲线计算"));
    m_pTabs->addTab(m_pFinalPage, Text("Result Preview", "结果预览"));
    // m_nCurTab follows tab changes made by the user as well as by ShowPage.
    connect(m_pTabs, &QTabWidget::currentChanged, this, [this](int index) { m_nCurTab = index; });

    m_pGrid = new QTableWidget(kRows, kColumns, this);
    m_pGrid->horizontalHeader()->hide();
    m_pGrid->verticalHeader()->hide();
    // Every row and column in the strip at once: no scrolling to find a
    // result.
    m_pGrid->verticalHeader()->setMinimumSectionSize(12);
    // Six fixed 16 px rows take 96 px, inside the 100 px strip that resizeEvent gives the grid.
    m_pGrid->verticalHeader()->setDefaultSectionSize(16);
    m_pGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_pGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_pGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pGrid->setSelectionMode(QAbstractItemView::NoSelection);
    connect(m_pGrid, &QTableWidget::cellClicked, this, [this](int, int column) { OnGridClick(column); });
    // Filled at once, so the strip shows the stored results before any run.
    FillResultGrid();
}

CTvxResTabView::~CTvxResTabView() = default;

CTvxResTabView* CTvxResTabView::InstallInto(FunctionViewHost& frame, CTvxAnView* analysisView)
{
    auto* view = new CTvxResTabView(frame.frameState(), analysisView);
    // The view is registered under the match-result mode of the frame it is given.
    frame.SetFunctionView(FrameState::ModeMatchResult, view);
    return view;
}

CTvxResultStore& CTvxResTabView::Store()
{
    return m_State.GetFitResults();
}

QStringList CTvxResTabView::pageCaptions() const
{
    return {QStringLiteral("Result Wave"), QStringLiteral("Result Preview")};
}

bool CTvxResTabView::paintPage(int index, QPainter& painter, const QRect& rect)
{
    // Index 0 is the wave page and 1 the preview; any other page reports false and draws nothing.
    if (index < 0 || index > 1)
        return false;
    CTvxResPage* page = index == 0 ? static_cast<CTvxResPage*>(m_pWavePage) : m_pFinalPage;
    // Rendered at rect's size and placed at its corner, by the same path the screen takes.
    painter.drawImage(rect.topLeft(), *page->RenderBitmap(rect));
    return true;
}

bool CTvxResTabView::paintReportPicture(ReportPicture picture, QPainter& painter, const QRect& rect)
{
    // The only report picture this view draws is the final result, from the preview page.
    return picture == ReportPicture::MatchFinalResult && paintPage(1, painter, rect);
}

// Order matters: the model runs first so the stored current state holds fresh values, then the
// grid reads the store, then the wave page is shown.
void CTvxResTabView::EnterResultMode()
{
    m_State.GetTvxModel().Run();
    Store().StoreCurState(m_State);
    FillResultGrid();
    ShowPage(0);
}

void CTvxResTabView::ShowPage(int index)
{
    // Any index other than 0 shows the preview.
    m_nCurTab = index == 0 ? 0 : 1;
    m_pTabs->setCurrentIndex(m_nCurTab);
}

void CTvxResTabView::SetCell(int row, int column, const QString& text)
{
    // Items are created on first write, centred, with the label row and column shaded in the
    // button colour; later writes change only the text.
    QTableWidgetItem* item = m_pGrid->item(row, column);
    if (item == nullptr) {
        item = new QTableWidgetItem;
        item->setTextAlignment(Qt::AlignCenter);
        if (row == 0 || column == 0)
            item->setBackground(palette().button());
        m_pGrid->setItem(row, column, item);
    }
    item->setText(text);
}

// Columns 1 to kRingSize show the newest stored results, then the automatic fit, then the current
// state; an empty slot clears its column.
void CTvxResTabView::FillResultGrid()
{
    m_pGrid->setColumnCount(kColumns);
    const std::array<std::pair<const char*, const char*>, kRows> captions = {{
        {"NO.", "编号"},
        {"Rs_Sum", "桩侧总阻力"},
        {"Rd", "桩底阻力"},
        {"R_Sum", "总阻力"},
        {"MQ", "拟合质量"},
        {"Blow", "锤击"},
    }};
    for (int row = 0; row < kRows; ++row)
        SetCell(row, 0, Text(captions[static_cast<std::size_t>(row)].first, captions[static_cast<std::size_t>(row)].second));

    const auto fillColumn = [this](int column, const QString& label, const StoredFitResult* r) {
        SetCell(0, column, label);
        const FitWaveBlock* w = r != nullptr ? &r->record->GetWave() : nullptr;
        SetCell(1, column, w != nullptr ? Fixed2(w->shaftResistance) : QString());
        // A toe the blow did not settle gives the least the toe and the pile
        // carry, as the Result box does; a toe on its upper bound no least
        // of the pile.
        const bool atLeast = r != nullptr && !r->toeMobilised;
        const auto least = [](float kN) { return QStringLiteral("\u2265 ") + Fixed2(kN); };
        SetCell(2, column, w == nullptr ? QString() : atLeast ? least(r->toeAtLeast) : Fixed2(w->toeResistance));
        // E.g. shaft 1200.00 with a toe of at least 800.00 gives "≥ 2000.00" when totalIsFloor is
        // set and "2000.00" when it is not.
        SetCell(3, column,
                w == nullptr ? QString()
                : atLeast    ? (r->totalIsFloor ? least(w->shaftResistance + r->toeAtLeast)
                                                : Fixed2(w->shaftResistance + r->toeAtLeast))
                             : Fixed2(w->totalResistance));
        SetCell(4, column, w != nullptr ? Fixed2(w->matchQuality) : QString());
        // The file's name without its folder and the blow number, as "name.ext #3".
        SetCell(5, column,
                r != nullptr ? QStringLiteral("%1 #%2").arg(QFileInfo(QString::fromStdString(r->file)).fileName()).arg(r->blow)
                             : QString());
    };
    const CTvxResultStore& store = Store();
    for (int c = 1; c <= CTvxResultStore::kRingSize; ++c)
        fillColumn(c, QString::number(c), store.NewestResult(c));
    fillColumn(kAutoColumn, Text("Auto Res", "自动拟合"), store.AutoResult());
    fillColumn(kCurStateColumn, Text("Cur State", "当前状态"), store.CurState());
}

const StoredFitResult* CTvxResTabView::ResultOfColumn(int column)
{
    const CTvxResultStore& store = Store();
    if (column >= 1 && column <= CTvxResultStore::kRingSize)
        return store.NewestResult(column);
    if (column == kAutoColumn)
        return store.AutoResult();
    if (column == kCurStateColumn)
        return store.CurState();
    return nullptr;
}

void CTvxResTabView::OnGridClick(int column)
{
    const StoredFitResult* result = ResultOfColumn(column);
    if (result == nullptr)
        return;
    // A result from another blow is applied only after the engineer answers yes; any other answer
    // leaves the model untouched.
    if (!result->IsFromCurrentBlow(m_State)) {
        const QString file = QFileInfo(QString::fromStdString(result->file)).fileName();
        const QString question =
            Chinese() ? QStringLiteral("该结果拟合自 %1 的第 %2 锤，当前为第 %3 锤。\n是否将其桩土模型用于当前锤击的波形？")
                      : QStringLiteral("This result was fitted to blow %2 of %1; blow %3 is the current one.\n"
                                       "Apply its pile and soil model to the waves of the current blow?");
        const int answer = ShowMessage(question.arg(file).arg(result->blow).arg(m_State.GetCurrentBlow()).toStdString(),
                                       "Tarvex", MsgBox::MB_YESNO | MsgBox::MB_ICONQUESTION);
        if (answer != MsgBox::IDYES)
            return;
    }
    RestoreState(*result);
    // The visible page is repainted from the restored model.
    m_pTabs->currentWidget()->update();
}

void CTvxResTabView::RestoreState(const StoredFitResult& result)
{
    // The view takes no input while RestoreFitResult runs; the callback refreshes the analysis
    // view's model grid.
    setEnabled(false);
    CTvxModel& model = m_State.GetTvxModel();
    const bool restored = RestoreFitResult(result, m_State.GetCaseCalc(), model, m_State.GetMatchView(), [this] {
        if (m_pAnView != nullptr)
            m_pAnView->FillModelGrid();
    });
    setEnabled(true);
    if (!restored) {
        ShowMessage(Chinese() ? "当前锤击的力和速度无法建立拟合模型，结果未恢复。"
                              : "The force and velocity of the current blow give no pile model; the result was not restored.",
                    Chinese() ? "错误" : "Error", MsgBox::MB_OK | MsgBox::MB_ICONERROR);
        return;
    }
    // The analysis view shows the restored model when the engineer goes
    // back to it.
    if (m_pAnView != nullptr) {
        // The analysis view's displayed curve letter follows the restored model's match curve.
        m_pAnView->SetDisplayLetter(model.GetMatchCurve());
        m_pAnView->RefreshAll();
    }
}

void CTvxResTabView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int cx = width();
    const int cy = height();
    // The tabs take all but the bottom 120 px; the grid is 100 px high, leaving 10 px between them
    // and 10 px at the foot.
    m_pTabs->setGeometry(0, 0, cx, cy - 120);
    m_pGrid->setGeometry(0, cy - 110, cx, 100);
}
