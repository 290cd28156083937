// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CPilingDrivingView.h"

#include "AppSettings.h"
#include "BusyWindow.h"
#include "CChannelSettings.h"
#include "CEditListCtrl.h"
#include "ResultSummary.h"
#include "CWorkerJob.h"
#include "CommandIds.h"
#include "CprogressDlg.h"
#include "DepthOrderMark.h"
#include "DriftNotice.h"
#include "DrivingRecordJob.h"
#include "ForceUnit.h"
#include "FrameState.h"
#include "HeldMessages.h"
#include "InputValidation.h"
#include "LengthText.h"
#include "MathOperation.h"
#include "MessageSink.h"
#include "ProgramUtils.h"
#include "ScreenUtils.h"
#include "SideInfoFields.h"
#include "StaticCapacity.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLayout>
#include <QEventLoop>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <vector>

namespace {

// The chart check boxes in their order down the column.
constexpr std::array<int, 6> kCheckedQuantities = {CPileDrivingMonitor::kCsx, CPileDrivingMonitor::kCsi,
                                                   CPileDrivingMonitor::kEmx, CPileDrivingMonitor::kRsp,
                                                   CPileDrivingMonitor::kRmx, CPileDrivingMonitor::kRsu};

QString Ui(const char* english, const char* chinese)
{
    return QString::fromUtf8(g_UiLanguage == 1 ? english : chinese);
}

std::string UiStd(const std::string& english, const std::string& chinese)
{
    return g_UiLanguage == 1 ? english : chinese;
}

// Two decimals, rounded as the reports and the workbook round them.
QString Fixed2(float value)
{
    return QString::fromStdString(FormatFixed2(value));
}

// A length with the digits it has (LengthText).
QString Length(float metres)
{
    return QString::fromStdString(LengthText(metres));
}

CEditListCtrl* MakeTable(QWidget* parent, const QString& name)
{
    auto* table = new CEditListCtrl(parent);
    table->setObjectName(name);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setShowGrid(true);
    table->verticalHeader()->hide();
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 8);
    table->setWordWrap(false);
    table->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    return table;
}

void SetTitles(CEditListCtrl* table, const QStringList& titles)
{
    table->setColumnCount(static_cast<int>(titles.size()));
    table->setHorizontalHeaderLabels(titles);
}

// A length out of the depth order of the drive (typed off) is marked
// wherever it is listed: it stays in the group of its number, but its depth
// is not where its neighbours put it.
void MarkOutOfDepthOrder(QTableWidgetItem* item)
{
    if (item == nullptr)
        return;
    item->setText(item->text() + QString::fromLatin1(OutOfDepthOrderMark()));
    item->setForeground(QColor(192, 0, 0));
    item->setToolTip(Ui("Out of depth order: this length breaks the order of the blows around it.",
                        "入土桩长顺序异常：此锤的入土桩长与前后各锤的顺序不符。"));
}

void SetRow(CEditListCtrl* table, int row, const QStringList& cells)
{
    for (int c = 0; c < cells.size(); ++c) {
        auto* item = new QTableWidgetItem(cells[c]);
        item->setTextAlignment(Qt::AlignCenter);
        // The table opens its editor only over a cell that takes edits.
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (table->IsColumnEditable(c))
            flags |= Qt::ItemIsEditable;
        item->setFlags(flags);
        table->setItem(row, c, item);
    }
}

// The caption broken at its first blank into two lines ("Embedded\nLength"),
// or else before its unit ("CSX\n(MPa)"); a caption with neither stays on
// one line.
QString TwoLineCaption(const QString& caption)
{
    QString text = caption;
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    if (blank > 0) {
        text[blank] = QLatin1Char('\n');
        return text;
    }
    const qsizetype unit = text.indexOf(QLatin1Char('('));
    if (unit > 0)
        text.insert(unit, QLatin1Char('\n'));
    return text;
}

// Columns as wide as their captions and their values need, widened alike to
// fill the table. When one-line captions leave no room for the values,
// captions of two words take two lines; when even that does not fit, the
// columns keep the width they need and the table scrolls sideways.
void FitColumns(CEditListCtrl* table, const QStringList& titles)
{
    if (table == nullptr || titles.isEmpty())
        return;
    const int n = static_cast<int>(titles.size());
    // The client width as the table will have it, also while it is not
    // shown (its viewport then still has an old size): inside the frame,
    // beside the vertical scroll bar.
    const int client = table->width() - 2 * table->frameWidth() - table->verticalScrollBar()->sizeHint().width();
    QHeaderView* header = table->horizontalHeader();
    // What the style needs around a cell's text, as the table measures it.
    auto* view = static_cast<QAbstractItemView*>(table);
    const auto need = [&](bool twoLines, std::vector<int>& widths) {
        QStringList shown;
        for (const QString& title : titles)
            shown << (twoLines ? TwoLineCaption(title) : title);
        table->setHorizontalHeaderLabels(shown);
        int total = 0;
        for (int c = 0; c < n; ++c) {
            widths[static_cast<std::size_t>(c)] = std::max(header->sectionSizeHint(c), view->sizeHintForColumn(c));
            total += widths[static_cast<std::size_t>(c)];
        }
        return total;
    };
    std::vector<int> widths(static_cast<std::size_t>(n), 0);
    int total = need(false, widths);
    if (total > client)
        total = need(true, widths);
    const int extra = std::max(0, client - total);
    int given = 0;
    for (int c = 0; c < n; ++c) {
        int w = widths[static_cast<std::size_t>(c)];
        if (extra > 0)
            w += c + 1 == n ? extra - given : extra * widths[static_cast<std::size_t>(c)] / std::max(1, total);
        given += w - widths[static_cast<std::size_t>(c)];
        table->setColumnWidth(c, w);
    }
}

// The width a table needs to show every column whole, its captions on two
// lines where they have two words: what FitColumns can fit without a
// sideways scroll.
int WholeWidth(CEditListCtrl* table, const QStringList& titles)
{
    if (table == nullptr)
        return 0;
    QHeaderView* header = table->horizontalHeader();
    const QStringList shown = [&titles] {
        QStringList lines;
        for (const QString& title : titles)
            lines << TwoLineCaption(title);
        return lines;
    }();
    const QStringList was = [table] {
        QStringList labels;
        for (int c = 0; c < table->columnCount(); ++c)
            labels << (table->horizontalHeaderItem(c) != nullptr ? table->horizontalHeaderItem(c)->text() : QString());
        return labels;
    }();
    table->setHorizontalHeaderLabels(shown);
    auto* view = static_cast<QAbstractItemView*>(table);
    int total = 2 * table->frameWidth() + table->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < static_cast<int>(titles.size()); ++c)
        total += std::max(header->sectionSizeHint(c), view->sizeHintForColumn(c));
    table->setHorizontalHeaderLabels(was);
    return total;
}

} // namespace

CPilingDrivingView::CPilingDrivingView(FrameState& state, QWidget* parent)
    : QWidget(parent), m_State(state), m_Runner(&CPilingDrivingView::RunWithProgress)
{
    setObjectName(QStringLiteral("PilingDrivingView"));
    setAutoFillBackground(true);
    m_pGroupTable = MakeTable(this, QStringLiteral("GroupTable"));
    m_pBlowTable = MakeTable(this, QStringLiteral("BlowTable"));
    m_pDriftNote = new QLabel(this);
    m_pDriftNote->setObjectName(QStringLiteral("DriftNote"));
    m_pDriftNote->setWordWrap(true);
    m_pDriftNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pDriftNote->hide();
    m_pGroupTable->SetColumnEditable(2, true);
    m_pGroupTable->SetEditValidator([](QWidget* owner, int row, int column, const QString& newText,
                                       const QString& oldText) {
        // Only the monitor's own table is checked; any other parent takes
        // nothing.
        auto* view = dynamic_cast<CPilingDrivingView*>(owner);
        return view != nullptr && view->ValidateHammerCount(row, column, newText, oldText);
    });
    connect(m_pGroupTable, &QTableWidget::cellClicked, this, [this](int row, int) { OnListClick(row); });
    // The arrow and page keys choose a group as a click does.
    connect(m_pGroupTable, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        if (row >= 0 && row != m_Monitor.SelectedGroup())
            OnListClick(row);
    });
    // A press below the last row reaches no cell: the view sees it first.
    m_pGroupTable->viewport()->installEventFilter(this);
    m_pGroupTable->installEventFilter(this);
    SetTitles();

    for (const int q : kCheckedQuantities) {
        auto* box = new QCheckBox(this);
        box->setObjectName(QStringLiteral("CurveCheck%1").arg(q));
        connect(box, &QCheckBox::clicked, this, [this, q](bool checked) { OnCurveCheck(q, checked); });
        m_CheckBoxes[static_cast<std::size_t>(q)] = box;
    }
    SyncCheckBoxes();
}

CPilingDrivingView::~CPilingDrivingView() = default;

CPilingDrivingView* CPilingDrivingView::InstallInto(FunctionViewHost& frame)
{
    auto* view = new CPilingDrivingView(frame.frameState());
    view->m_pMessageBar = frame.GetMessageBar();
    frame.SetFunctionView(FrameState::ModePileDriving, view);
    return view;
}

QCheckBox* CPilingDrivingView::CurveCheckBox(int q) const
{
    return q >= 0 && q < static_cast<int>(m_CheckBoxes.size()) ? m_CheckBoxes[static_cast<std::size_t>(q)] : nullptr;
}

QStringList CPilingDrivingView::GroupTitles()
{
    return {Ui("No.", "序号"), Ui("Embedded Length", "入土桩长"), Ui("Hammer Count", "锤数"), Ui("Hammer No.", "锤号")};
}

QStringList CPilingDrivingView::BlowTitles()
{
    const QString unit = GetForceUnitText();
    return {Ui("No.", "序号"),
            Ui("Hammer No.", "锤号"),
            Ui("Embedded Length", "入土桩长"),
            QStringLiteral("CSX(MPa)"),
            QStringLiteral("CSI(MPa)"),
            QStringLiteral("EMX(kN.m)"),
            QStringLiteral("FMX(") + unit + QLatin1Char(')'),
            QStringLiteral("RSP(") + unit + QLatin1Char(')'),
            QStringLiteral("RMX(") + unit + QLatin1Char(')'),
            QStringLiteral("RSU(") + unit + QLatin1Char(')'),
            QStringLiteral("ETR(%)"),
            Ui("Time", "时间")};
}

QString CPilingDrivingView::BlowTimeText(std::uint32_t time)
{
    return QString::fromStdString(MathOperation::LocalTimeText(static_cast<std::time_t>(time)));
}

void CPilingDrivingView::SetTitles()
{
    ::SetTitles(m_pGroupTable, GroupTitles());
    ::SetTitles(m_pBlowTable, BlowTitles());
    FitTableColumns();
}

void CPilingDrivingView::FitTableColumns()
{
    FitColumns(m_pGroupTable, GroupTitles());
    FitColumns(m_pBlowTable, BlowTitles());
}

bool CPilingDrivingView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pGroupTable->viewport() && event->type() == QEvent::MouseButtonPress
        && !m_pGroupTable->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint()).isValid())
        OnListClick(-1);
    // Home and End choose the first and the last group, as Ctrl+Home and
    // Ctrl+End do; the table's own would only move along the row.
    if (watched == m_pGroupTable && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const int rows = m_pGroupTable->rowCount();
        // While the saved record keeps its blow, a key that would choose
        // another group is answered as a click there is (the group of the
        // blow shown stays, the engineer is told once), and the table does
        // not move its highlight off that group.
        if (m_State.IsBlowSwitchHeld() && m_State.GetFunctionMode() == FrameState::ModePileDriving && rows > 0) {
            const int at = std::max(m_pGroupTable->currentRow(), 0);
            const int page = std::max(1, m_pGroupTable->viewport()->height()
                                             / std::max(1, m_pGroupTable->verticalHeader()->defaultSectionSize()));
            int target = at;
            bool moves = true;
            switch (key->key()) {
            case Qt::Key_Up:
                target = at - 1;
                break;
            case Qt::Key_Down:
                target = at + 1;
                break;
            case Qt::Key_PageUp:
                target = at - page;
                break;
            case Qt::Key_PageDown:
                target = at + page;
                break;
            case Qt::Key_Home:
                target = 0;
                break;
            case Qt::Key_End:
                target = rows - 1;
                break;
            default:
                moves = false;
                break;
            }
            if (moves) {
                target = std::clamp(target, 0, rows - 1);
                if (target != m_Monitor.SelectedGroup())
                    OnListClick(target);
                return true;
            }
        }
        if ((key->key() == Qt::Key_Home || key->key() == Qt::Key_End) && key->modifiers() == Qt::NoModifier
            && rows > 0) {
            const int row = key->key() == Qt::Key_Home ? 0 : rows - 1;
            m_pGroupTable->setCurrentCell(row, std::max(m_pGroupTable->currentColumn(), 0));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// --- Layout and drawing ---

void CPilingDrivingView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!m_bPainting && event->size().width() >= 3 && event->size().height() >= 3)
        Layout(event->size().width(), event->size().height());
}

void CPilingDrivingView::Layout(int cx, int cy)
{
    const int m = ScaleByDpi(5);
    const int tableHeight = cy / 2 < ScaleByDpi(400) ? cy / 2 : ScaleByDpi(400);
    // The group table takes three tenths of the width, or what it needs to
    // show its four columns whole where that is more (a small window), up
    // to half: the blow table, with twelve columns, scrolls sideways anyway.
    const int w1 = std::max(static_cast<int>(std::trunc(static_cast<float>(cx) * 0.3f)),
                            std::min(WholeWidth(m_pGroupTable, GroupTitles()), cx / 2 - 2 * m));
    const QRect groupRect(m, m, w1, tableHeight);
    QRect blowRect(2 * m + w1, m, cx - m - (2 * m + w1), tableHeight);
    // The drift note takes the foot of the blow table's place, wrapped to
    // its width; the table keeps at least half of it.
    if (m_pDriftNote != nullptr && !m_pDriftNote->text().isEmpty() && blowRect.width() >= 3) {
        const int noteHeight =
            std::min(m_pDriftNote->heightForWidth(blowRect.width()), blowRect.height() / 2 - m);
        if (noteHeight > 0) {
            blowRect.setHeight(blowRect.height() - noteHeight - m);
            m_pDriftNote->setGeometry(blowRect.left(), blowRect.bottom() + 1 + m, blowRect.width(), noteHeight);
        }
    }
    for (const auto& [table, rect] : {std::pair{m_pGroupTable, groupRect}, std::pair{m_pBlowTable, blowRect}}) {
        if (table != nullptr && rect.width() >= 3 && rect.height() >= 3)
            table->setGeometry(rect);
    }
    FitTableColumns();
    m_nChartTop = m + tableHeight;

    int bw = 0;
    int bh = 0;
    for (const int q : kCheckedQuantities) {
        const QSize hint = m_CheckBoxes[static_cast<std::size_t>(q)]->sizeHint();
        bw = std::max(bw, hint.width());
        bh = std::max(bh, hint.height());
    }
    int y = m_nChartTop + m;
    for (const int q : kCheckedQuantities) {
        m_CheckBoxes[static_cast<std::size_t>(q)]->setGeometry(cx - m - bw, y, bw, bh);
        y += bh + m;
    }
    m_nCheckColumn = bw + m;
}

QRect CPilingDrivingView::ChartArea(const QSize& size) const
{
    return {0, m_nChartTop, size.width() - m_nCheckColumn, size.height() - m_nChartTop};
}

void CPilingDrivingView::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    const QRect area = ChartArea(size());
    if (m_Monitor.Groups().empty() || area.width() < 3 || area.height() < 3
        || m_State.GetFunctionMode() != FrameState::ModePileDriving)
        return;
    QPainter painter(this);
    painter.drawImage(area.topLeft(), PileDrivingCharts::RenderCharts(area.size(), m_CurveFlags, m_Monitor, &m_State));
}

bool CPilingDrivingView::paintPage(int index, QPainter& painter, const QRect& rect)
{
    if (index != 0 || rect.width() < 3 || rect.height() < 3)
        return false;
    // A view the frame does not show (a picture made without a window) is
    // laid out by its stack only when events run: let that happen first,
    // so that it does not undo the size of the picture.
    QCoreApplication::sendPostedEvents();
    if (parentWidget() != nullptr && parentWidget()->layout() != nullptr)
        parentWidget()->layout()->activate();
    // The picture's size holds until it is drawn, whatever the stack does.
    m_bPainting = true;
    resize(rect.size());
    Layout(rect.width(), rect.height());
    painter.save();
    painter.translate(rect.topLeft());
    painter.fillRect(QRect(QPoint(0, 0), rect.size()), palette().window());
    // The tables and boxes as the screen shows them, then the charts.
    for (QWidget* child : {static_cast<QWidget*>(m_pGroupTable), static_cast<QWidget*>(m_pBlowTable)})
        child->render(&painter, child->pos(), QRegion(), QWidget::DrawChildren | QWidget::DrawWindowBackground);
    if (!m_pDriftNote->isHidden())
        m_pDriftNote->render(&painter, m_pDriftNote->pos(), QRegion(), QWidget::DrawChildren);
    for (const int q : kCheckedQuantities) {
        QCheckBox* box = m_CheckBoxes[static_cast<std::size_t>(q)];
        box->render(&painter, box->pos(), QRegion(), QWidget::DrawChildren);
    }
    const QRect area = ChartArea(rect.size());
    if (!m_Monitor.Groups().empty() && area.width() >= 3 && area.height() >= 3)
        painter.drawImage(area.topLeft(),
                          PileDrivingCharts::RenderCharts(area.size(), m_CurveFlags, m_Monitor, &m_State));
    painter.restore();
    m_bPainting = false;
    Layout(width(), height());
    return true;
}

// --- Records and groups ---

void CPilingDrivingView::Refresh()
{
    const bool computed = RefreshRecords();
    // The force unit may have changed in another mode since the records
    // were computed: every record, title and caption shows the unit now in
    // use.
    m_Monitor.ConvertForces(&ToDisplayForce);
    SetTitles();
    UpdateDriftNote();
    if (computed) {
        RefreshGroupTable();
    } else {
        FillGroupTable();
        m_pBlowTable->setRowCount(0);
        ShowBlowRange({});
        update();
    }
    SyncCheckBoxes();
}

void CPilingDrivingView::UpdateDriftNote()
{
    std::vector<BlowDriftNotice> blows;
    for (const DrivingBlowValues& values : m_Monitor.Values())
        blows.push_back({values.blow, values.drift});
    // With the blows worked without a channel that recorded nothing.
    std::vector<BlowSilentChannels> silent;
    for (const DrivingBlowValues& values : m_Monitor.Values())
        silent.push_back({values.blow, values.silent});
    std::string text = SilentChannelsBlowsText(silent, g_UiLanguage != 1);
    if (const std::string drift = DriftNoticeBlowsText(blows, g_UiLanguage != 1); !drift.empty())
        text += (text.empty() ? "" : "\n") + drift;
    // Why a blow's ETR shows its dash stays in sight, not only in its tip.
    for (const std::string& etr : DrivingNoEtrNotes(m_Monitor.Records().Records(), g_UiLanguage != 1))
        text += (text.empty() ? "" : "\n") + etr;
    const QString note = QString::fromStdString(text);
    m_pDriftNote->setText(note);
    m_pDriftNote->setVisible(!note.isEmpty());
    if (!m_bPainting && width() >= 3 && height() >= 3)
        Layout(width(), height());
}

bool CPilingDrivingView::RefreshRecords()
{
    m_bJustBuilt = false;
    // A blow deleted since the records were made leaves them: they are
    // made again, so that no group is left without its blows.
    bool deleted = false;
    for (const PileDrivingBlowRecord& r : m_Monitor.Records().Records())
        deleted = deleted || !m_State.IsBlowValid(r.blowNumber);
    if (m_State.GetPileDrivingLengths().reset || m_bRecordsMissing || deleted) {
        const int edits = m_State.GetEditCount();
        const std::uint64_t waves = m_State.WaveEditsStamp();
        m_bRecordsMissing = !BuildBlowRecords();
        m_bJustBuilt = !m_bRecordsMissing;
        if (m_bJustBuilt) {
            m_nEditCount = edits;
            m_nWaveStamp = waves;
        }
        return m_bJustBuilt;
    }
    // Edits made in the side panel since the records were computed may
    // concern any blow, and so may a wave edited or restored on another
    // blow's page: every blow is computed again, the groups stay.
    if (m_State.GetEditCount() != m_nEditCount || m_State.WaveEditsStamp() != m_nWaveStamp) {
        const int edits = m_State.GetEditCount();
        const std::uint64_t waves = m_State.WaveEditsStamp();
        DrivingRecordJob job(m_State);
        if (m_Runner(job, this)) {
            // An edit that puts a blow's toe reflection past its record's
            // end, or back inside it, changes which blows the records hold:
            // they are made again and the blows left out named anew.
            std::vector<int> leftOut;
            for (const DrivingRecordJob::LeftOutBlow& b : job.LeftOut())
                leftOut.push_back(b.blow);
            if (leftOut != m_LeftOutBlows) {
                // Made again, the records lose their groups: they are made
                // again as a newly opened record's are.
                TakeBlowRecords(job);
                m_bJustBuilt = true;
            } else {
                for (const DrivingBlowValues& values : job.Values())
                    m_Monitor.RefreshBlow(values, &ToDisplayForce);
                TakeLengthsInForce();
            }
            m_nEditCount = edits;
            m_nWaveStamp = waves;
            return true;
        }
        // Cancelled or failed: the blow shown at least is up to date, the
        // next entry tries the others again.
        if (job.Failed())
            ShowInfoBox(job.ErrorText());
    }
    const int blow = m_State.GetCurrentBlow();
    if (m_Monitor.Records().FindRecord(blow) == nullptr) {
        DrivingBlowValues none;
        none.blow = blow;
        m_Monitor.RefreshBlow(none, &ToDisplayForce);
        return true;
    }
    m_Monitor.RefreshBlow(ComputeDrivingBlow(m_State, m_State.GetCaseCalc()), &ToDisplayForce);
    TakeLengthsInForce();
    return true;
}

void CPilingDrivingView::TakeLengthsInForce()
{
    // A blow's length typed since may reach past the ends the panel shows.
    PileDrivingLengths& lengths = m_State.GetPileDrivingLengths();
    const PileDrivingLengths was = lengths;
    m_Monitor.TakeLengthsInForce(lengths);
    if (was.initial != lengths.initial || was.last != lengths.last)
        m_State.RefreshSideInfo();
}

bool CPilingDrivingView::BuildBlowRecords()
{
    DrivingRecordJob job(m_State);
    m_LeftOutBlows.clear();
    if (!m_Runner(job, this)) {
        // Nothing half done is shown; the next entry into the mode starts
        // again.
        m_Monitor.Clear();
        if (job.Failed())
            ShowInfoBox(job.ErrorText());
        return false;
    }
    TakeBlowRecords(job);
    return true;
}

void CPilingDrivingView::TakeBlowRecords(DrivingRecordJob& job)
{
    // The sound blows are shown; the damaged ones are named (told before
    // the values move into the monitor: the text counts them).
    const std::string leftOut = job.LeftOutText();
    m_LeftOutBlows.clear();
    for (const DrivingRecordJob::LeftOutBlow& b : job.LeftOut())
        m_LeftOutBlows.push_back(b.blow);
    // The step the engineer gave: the one the record was saved with, or
    // on records made again for the same file, the one typed since.
    float step = m_State.GetSavedDrivingStep();
    std::optional<std::array<float, 2>> ends = m_State.GetSavedDrivingEnds();
    if (!m_State.GetPileDrivingLengths().reset && m_Monitor.TypedIncrement() > 0.0f) {
        step = m_Monitor.TypedIncrement();
        ends.reset();
    }
    m_Monitor.BuildBlowRecords(std::move(job.Values()), m_State.GetTestParams().testLength,
                               m_State.GetTestInfo().m_nBlowCount, m_State.GetPileDrivingLengths(), &ToDisplayForce,
                               step, ends);
    if (!leftOut.empty())
        ShowInfoBox(leftOut);
    // A kept step the drive has no room for is left out, and said so.
    if (!m_Monitor.KeptStepRefusal().empty())
        ShowInfoBox(m_Monitor.KeptStepRefusal());
}

bool CPilingDrivingView::RunWithProgress(DrivingRecordJob& job, QWidget* /*parent*/)
{
    if (job.Blows().empty())
        return job.Run();
    auto* dialog = new CprogressDlg;
    // The rest of the program waits, but repaints and the Cancel button go
    // on while the worker computes.
    dialog->setWindowModality(Qt::ApplicationModal);
    auto* cancel = new QPushButton(Ui("Cancel", "取消"), dialog);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    const QSize hint = cancel->sizeHint();
    cancel->setGeometry((dialog->width() - hint.width()) / 2, dialog->height() - hint.height() - ScaleByDpi(6),
                        hint.width(), hint.height());
    CWorkerJob worker;
    QObject::connect(&worker, &CWorkerJob::progressChanged, dialog, &CprogressDlg::SetProgress);
    QObject::connect(cancel, &QPushButton::clicked, &worker, &CWorkerJob::Cancel);
    QEventLoop loop;
    CWorkerJob::Result result = CWorkerJob::Result::Failed;
    QObject::connect(&worker, &CWorkerJob::finished, &loop, [&loop, &result](CWorkerJob::Result r) {
        result = r;
        loop.quit();
    });
    dialog->show();
    bool ran = false;
    const bool started = worker.Start([&job, &ran](JobControl& control) {
        ran = job.Run([&control](int done, int total) { control.SetProgress(done, total); },
                      [&control] { return control.IsCancelled(); });
    });
    if (started)
        loop.exec();
    CloseBusyWindow(dialog);
    return started && result == CWorkerJob::Result::Completed && ran;
}

void CPilingDrivingView::RefreshGroupTable()
{
    // Records computed again after a cancelled run make their groups as
    // those of a newly opened file do.
    PileDrivingLengths lengths = m_State.GetPileDrivingLengths();
    lengths.reset = lengths.reset || m_bJustBuilt;
    m_bJustBuilt = false;
    m_Monitor.RebuildGroupTable(lengths);
    // The panel says whether the increment is the program's guess.
    bool& estimated = m_State.GetPileDrivingLengths().estimated;
    if (estimated != m_Monitor.IncrementEstimated()) {
        estimated = m_Monitor.IncrementEstimated();
        m_State.RefreshSideInfo();
    }
    FillGroupTable();
    update();
}

void CPilingDrivingView::FillGroupTable()
{
    const std::vector<PileDrivingBlowEntry>& groups = m_Monitor.Groups();
    const std::vector<std::int32_t> out = m_Monitor.OutOfDepthOrder();
    m_pGroupTable->clearSelection();
    m_pGroupTable->setRowCount(static_cast<int>(groups.size()));
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const PileDrivingBlowEntry& g = groups[i];
        SetRow(m_pGroupTable, static_cast<int>(i),
               {QString::number(g.number), Length(g.embeddedLength), QString::number(g.hammerCount),
                QString::number(g.firstBlow)});
        // A group stands at the length of its first blow in depth order;
        // one whose blows are all out of it stands at such a length.
        const std::vector<PileDrivingBlowRecord> blows = m_Monitor.GroupBlows(g);
        const bool outOfOrder =
            !blows.empty() && std::all_of(blows.begin(), blows.end(), [&out](const PileDrivingBlowRecord& b) {
                return std::binary_search(out.begin(), out.end(), b.blowNumber);
            });
        if (outOfOrder)
            MarkOutOfDepthOrder(m_pGroupTable->item(static_cast<int>(i), 1));
    }
    const int selected = m_Monitor.SelectedGroup();
    if (selected >= 0) {
        ShowGroup(selected);
        m_pGroupTable->setFocus();
    } else {
        m_pBlowTable->setRowCount(0);
        ShowBlowRange({});
    }
    // New rows may need wider columns: the tables are laid out again.
    if (!m_bPainting && width() >= 3 && height() >= 3)
        Layout(width(), height());
    else
        FitColumns(m_pGroupTable, GroupTitles());
}

void CPilingDrivingView::FillBlowTable(const PileDrivingBlowEntry& entry)
{
    // No group (a click outside the rows) shows no blow, never the blows of
    // the group shown before.
    const std::vector<PileDrivingBlowRecord> blows = m_Monitor.GroupBlows(entry);
    m_pBlowTable->clearSelection();
    m_pBlowTable->setRowCount(0);
    ShowBlowRange(blows);
    if (blows.empty())
        return;
    m_pBlowTable->setRowCount(static_cast<int>(blows.size()) + 1);
    const auto cells = [](const QString& first, const QString& second, const PileDrivingBlowRecord& r) {
        const auto capacity = [](float value) { return QString::fromStdString(CapacityText(value)); };
        // RMX of a scan the record cut short (or a mean over one) is the least.
        const QString rmx = QString::fromStdString(AtLeastText(r.rmxAtLeast, CapacityText(r.rmx)));
        return QStringList{first,           second,          Length(r.embeddedLength), Fixed2(r.csx), Fixed2(r.csi),
                           Fixed2(r.emx),   Fixed2(r.fmx),   capacity(r.rsp),          rmx,
                           capacity(r.rsu), QString::fromStdString(EnergyTransferRatioText(r.etr)),
                           BlowTimeText(r.time)};
    };
    // The average on top, then the blows numbered from 1. A capacity below
    // 0 is marked, and the average of a group that holds one says so.
    const int below = static_cast<int>(std::count_if(blows.begin(), blows.end(), HasNoCapacity));
    const bool chinese = g_UiLanguage != 1;
    SetRow(m_pBlowTable, 0,
           cells(QStringLiteral("0"), below > 0 ? QStringLiteral("AVG*") : QStringLiteral("AVG"), entry.average));
    for (std::size_t k = 0; k < blows.size(); ++k)
        SetRow(m_pBlowTable, static_cast<int>(k) + 1,
               cells(QString::number(k + 1), QString::number(blows[k].blowNumber), blows[k]));
    const QString note =
        below > 0 || HasNoCapacity(entry.average)
            ? QString::fromStdString(NoCapacityNote(chinese) + (chinese ? "" : " ") +
                                     AverageOfNoCapacityNote(static_cast<int>(blows.size()), below, chinese))
            : QString();
    const QString atLeast = QString::fromStdString(DrivingRmxAtLeastNote(blows, chinese));
    for (int row = 0; row < m_pBlowTable->rowCount(); ++row) {
        const PileDrivingBlowRecord& shown = row == 0 ? entry.average : blows[static_cast<std::size_t>(row - 1)];
        for (int column = 0; column < m_pBlowTable->columnCount(); ++column) {
            QTableWidgetItem* item = m_pBlowTable->item(row, column);
            if (item == nullptr)
                continue;
            QStringList tips;
            if (IsMarkedAtLeast(item->text().toStdString()))
                tips << atLeast;
            if (item->text().endsWith(QLatin1Char('*')))
                tips << note;
            if (item->text() == QString::fromUtf8(kNoValueDash)) {
                if (const EtrNone why = DrivingNoEtr(shown); why != EtrNone::Ratio)
                    tips << QString::fromStdString(NoEtrNote(why, chinese));
            }
            item->setToolTip(tips.join(QLatin1Char('\n')));
        }
    }
    const std::vector<std::int32_t> outOfOrder = m_Monitor.OutOfDepthOrder();
    for (std::size_t k = 0; k < blows.size(); ++k) {
        if (!std::binary_search(outOfOrder.begin(), outOfOrder.end(), blows[k].blowNumber))
            continue;
        MarkOutOfDepthOrder(m_pBlowTable->item(static_cast<int>(k) + 1, 2));
    }
    m_pBlowTable->selectRow(0);
    FitColumns(m_pBlowTable, BlowTitles());
}

void CPilingDrivingView::ShowBlowRange(const std::vector<PileDrivingBlowRecord>& blows)
{
    // The status bar names the blows the table shows, not the blow current
    // in the other modes; an empty table names none.
    if (m_pMessageBar == nullptr || m_State.GetFunctionMode() != FrameState::ModePileDriving)
        return;
    if (blows.empty()) {
        m_pMessageBar->clear();
        return;
    }
    m_pMessageBar->setText(QString::fromStdString(
        FormatBlowRange(blows.front().blowNumber, blows.back().blowNumber, m_State.GetTestInfo().m_nBlowCount)));
}

bool CPilingDrivingView::FollowGroup(int row)
{
    if (m_State.GetFunctionMode() != FrameState::ModePileDriving)
        return true;
    const std::vector<PileDrivingBlowRecord> blows = m_Monitor.GroupBlows(m_Monitor.GetEntry(row));
    const int current = m_State.GetCurrentBlow();
    // A group none of whose blows has a record (marked invalid) shows none;
    // while the saved record keeps its blow, that blow's group stays shown
    // instead.
    if (blows.empty())
        return !m_State.IsBlowSwitchHeld();
    if (std::any_of(blows.begin(), blows.end(), [current](const PileDrivingBlowRecord& b) {
            return b.blowNumber == current;
        }))
        return true;
    if (!m_State.SelectHammerBlow(blows.back().blowNumber, 0))
        return false;
    m_State.RefreshSideInfo();
    return true;
}

void CPilingDrivingView::ShowGroup(int row)
{
    // The side panel's blow values are those of the group shown: its last
    // blow, the one the status bar ends with, becomes current unless a
    // blow of the group already is. Where the record keeps its blow (held
    // after Save As VMDX, or a blow that cannot be read) the group of that
    // blow stays shown, so that the tables, the status bar and the panel
    // never name two blows.
    if (!FollowGroup(row)) {
        const int current = m_State.GetCurrentBlow();
        const std::vector<PileDrivingBlowEntry>& groups = m_Monitor.Groups();
        for (std::size_t i = 0; i < groups.size(); ++i) {
            const std::vector<PileDrivingBlowRecord> blows = m_Monitor.GroupBlows(groups[i]);
            if (std::any_of(blows.begin(), blows.end(),
                            [current](const PileDrivingBlowRecord& b) { return b.blowNumber == current; })) {
                row = static_cast<int>(i);
                break;
            }
        }
    }
    m_Monitor.SelectGroup(row);
    ShowCurrentLength();
    FillBlowTable(m_Monitor.GetEntry(row));
    m_pGroupTable->selectRow(row);
}

void CPilingDrivingView::ShowCurrentLength()
{
    if (m_State.GetFunctionMode() != FrameState::ModePileDriving)
        return;
    // The steps may have moved the blow shown: the side panel shows, and
    // the next commit starts from, the length its row says, which Save As
    // VMDX writes.
    const int blow = m_State.GetCurrentBlow();
    const PileDrivingBlowRecord* record = m_Monitor.Records().FindRecord(blow);
    if (record == nullptr || record->embeddedLength == m_State.GetTestParams().embeddedLength)
        return;
    TestParamBlock p = m_State.GetTestParams();
    p.embeddedLength = record->embeddedLength;
    m_State.ApplyTestParams(p);
    if (m_State.GetRecordKind() > 1)
        m_State.GetChannelSettings().SetEmbeddedLengthAt(blow - 1, record->embeddedLength);
    m_State.RefreshSideInfo();
}

void CPilingDrivingView::OnListClick(int row)
{
    m_Monitor.SelectGroup(row);
    const int selected = m_Monitor.SelectedGroup();
    if (selected < 0) {
        // Outside the rows: nothing is chosen and the blow table stays.
        m_pGroupTable->clearSelection();
        return;
    }
    ShowGroup(selected);
    m_pGroupTable->setFocus();
}

void CPilingDrivingView::OnLengthsChanged()
{
    m_Monitor.RequestRebuild();
    RefreshGroupTable();
}

bool CPilingDrivingView::ValidateHammerCount(int row, int column, const QString& newText, const QString& oldText)
{
    (void)column;
    int count = 0;
    if (!CheckHammerCount(newText, count))
        return false;
    if (!oldText.isEmpty())
        return ApplyHammerCount(row, count, newText);
    // A count left behind by Tab or a click elsewhere is asked about once
    // the leaving is over (a question inside it would run inside the click
    // or the menu that took the focus); the cell keeps its count until the
    // answer is Yes.
    QTableWidgetItem* cell = m_pGroupTable->item(row, 2);
    const QString shown = cell != nullptr ? cell->text() : QString();
    const std::size_t groupCount = m_Monitor.Groups().size();
    AskAfterLeaving(this, [this, row, count, newText, shown, groupCount] {
        if (ShowMessageBox(UiStd("The hammer count has changed! Are you sure you want to update it?",
                                 "锤数发生改变,是否需要更新？"),
                           MsgBox::MB_YESNO | MsgBox::MB_ICONINFORMATION)
            != MsgBox::IDYES)
            return;
        // Groups made again meanwhile are other groups.
        QTableWidgetItem* now = m_pGroupTable->item(row, 2);
        if (now == nullptr || now->text() != shown || m_Monitor.Groups().size() != groupCount)
            return;
        if (ApplyHammerCount(row, count, newText))
            now->setText(newText);
    });
    return false;
}

bool CPilingDrivingView::ApplyHammerCount(int row, int count, const QString& typedText)
{
    using Edit = CPileDrivingMonitor::HammerEdit;
    const Edit edit = m_Monitor.ApplyHammerCount(row, count);
    switch (edit) {
    case Edit::OutOfRange: {
        // The deeper groups keep their blows and the others their counts,
        // the shallowest one blow at least: this one takes what is left.
        const int total = m_Monitor.BlowCount();
        const std::string m = std::to_string(m_Monitor.MostHammerCount(row));
        const std::string n = std::to_string(total);
        // The count typed is named as typed: one past what an int holds
        // was read as the largest int.
        const std::string typed = typedText.toStdString();
        ShowInfoBox(UiStd("Hammer Count \"" + typed + "\" is out of range: of the record's " + n
                              + " hammers this group takes at most " + m
                              + ", leaving every other group its hammers, please re-enter.",
                          "锤数“" + typed + "”超出范围，当前累计锤数已超过数据包含的总锤数：数据共 " + n
                              + " 锤，本组至多 " + m + " 锤（其他分组须保留各自的锤），请重新输入。"));
        break;
    }
    case Edit::LeavesBlowsOut:
        ShowInfoBox(UiStd("The first group must begin at the first hammer: the hammers before it would be in no "
                          "group, please re-enter.",
                          "第一个分组必须从第1锤开始，否则之前的锤将不属于任何分组，请重新输入。"));
        break;
    case Edit::NoGroup:
    case Edit::Applied:
        break;
    }
    if (edit != Edit::Applied)
        return false;
    // The count spread the group's blows over its step: an edit of the
    // record's lengths, which Save As VMDX keeps, and the panel's ends are
    // where the blows now stand, as the saved record reopens with them.
    m_State.NoteEdit();
    TakeLengthsInForce();
    // The later groups' first blows moved with it, and the shallowest group
    // took the blows before them.
    const std::vector<PileDrivingBlowEntry>& groups = m_Monitor.Groups();
    for (std::size_t i = static_cast<std::size_t>(row); i < groups.size(); ++i) {
        if (QTableWidgetItem* cell = m_pGroupTable->item(static_cast<int>(i), 3))
            cell->setText(QString::number(groups[i].firstBlow));
        if (QTableWidgetItem* cell = m_pGroupTable->item(static_cast<int>(i), 2); cell != nullptr && i != static_cast<std::size_t>(row))
            cell->setText(QString::number(groups[i].hammerCount));
    }
    ShowGroup(row);
    update();
    return true;
}

// --- Charts and their check boxes ---

void CPilingDrivingView::SyncCheckBoxes()
{
    for (const int q : kCheckedQuantities) {
        QCheckBox* box = m_CheckBoxes[static_cast<std::size_t>(q)];
        // The caption's closing line break is for the charts' titles; a
        // check box shows one line.
        box->setText(PileDrivingCharts::QuantityCaption(q, false).trimmed());
        box->setChecked(m_CurveFlags[static_cast<std::size_t>(q)] != 0);
    }
    if (width() >= 3 && height() >= 3)
        Layout(width(), height());
}

void CPilingDrivingView::OnCurveCheck(int q, bool checked)
{
    QCheckBox* box = CurveCheckBox(q);
    if (box == nullptr)
        return;
    if (!checked && PileDrivingCharts::CountCheckedCurves(m_CurveFlags) == 1
        && m_CurveFlags[static_cast<std::size_t>(q)] != 0) {
        ShowInfoBox(UiStd("No curve will be displayed!", "至少选择一种曲线！"));
        box->setChecked(true);
        return;
    }
    m_CurveFlags[static_cast<std::size_t>(q)] = checked ? 1 : 0;
    update();
}

void CPilingDrivingView::onSettingsChanged()
{
    // The force unit may have changed: every record and the titles follow.
    m_Monitor.ConvertForces(&ToDisplayForce);
    SetTitles();
    FillGroupTable();
    SyncCheckBoxes();
    update();
}

// --- Commands ---

bool CPilingDrivingView::handlesCommand(int id) const
{
    return id >= CommandIds::kPileReportSettings && id <= CommandIds::kPileReportPrint;
}

void CPilingDrivingView::updateCommand(int id, CommandState& state) const
{
    state.enabled = handlesCommand(id) && !m_Monitor.Groups().empty();
    state.checked = false;
}

void CPilingDrivingView::runCommand(int id)
{
    if (!handlesCommand(id) || !m_ReportRunner || m_Monitor.Groups().empty())
        return;
    m_ReportRunner(*this, ReportMode(id));
}

int CPilingDrivingView::ReportMode(int commandId)
{
    switch (commandId) {
    case CommandIds::kPileReportSettings:
        return 0;
    case CommandIds::kPileReportToWord:
        return 1;
    case CommandIds::kPileReportPrint:
        return 2;
    case CommandIds::kPileReportPreview:
        return 3;
    default:
        return -1;
    }
}
