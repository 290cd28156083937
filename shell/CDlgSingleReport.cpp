// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CDlgSingleReport.h"

#include "AppSettings.h"
#include "CCaseResPSDlg.h"
#include "CMainFrame.h"
#include "CReportArgs.h"
#include "CWaitController.h"
#include "LocalPath.h"
#include "ProgramUtils.h"
#include "ScreenUtils.h"

#include <QCoreApplication>
#include <QEvent>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <array>

namespace {

// Picks the UTF-8 literal by the interface language: a value of 1 selects the English text, any
// other value the Chinese one.
QString Tr(const char* english, const char* chinese)
{
    return QString::fromUtf8(g_UiLanguage == 1 ? english : chinese);
}

// One function-local opener shared by every page. It stays empty until SetFolderOpener stores one,
// and while it is empty OnScan falls back to the desktop services.
CWebReportPage::FolderOpener& Opener()
{
    static CWebReportPage::FolderOpener opener;
    return opener;
}

// The share of the list's width each column takes.
constexpr std::array<double, 4> kColumnShares = {0.1, 0.2, 0.2, 0.5};

} // namespace

// --- The page -----------------------------------------------------------------

CWebReportPage::CWebReportPage(QString folder, const CReportGroupList& groups, QWidget* parent)
    : QWidget(parent), m_strFolder(std::move(folder))
{
    auto* box = new QGroupBox(Tr("Output Report", "输出报告"), this);
    m_pFolder = new QLineEdit(m_strFolder, box);
    auto* scan = new QPushButton(Tr("Scan", "浏览"), box);
    scan->setAutoDefault(false);
    m_pList = new QTableWidget(box);

    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(new QLabel(Tr("Report Path:", "报告输出路径:"), box));
    folderRow->addWidget(m_pFolder, 1);
    folderRow->addWidget(scan);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->addLayout(folderRow);
    boxLayout->addWidget(m_pList, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(box);

    connect(scan, &QPushButton::clicked, this, [this] { OnScan(); });
    InitListColumns();
    FillList(groups);
}

// Swaps in the new opener and hands back the old one, so a caller can put the previous opener back
// when it is done.
CWebReportPage::FolderOpener CWebReportPage::SetFolderOpener(FolderOpener opener)
{
    FolderOpener previous = Opener();
    Opener() = std::move(opener);
    return previous;
}

bool CWebReportPage::OnScan()
{
    // Only a folder is handed on, as a file URL, never through a shell: a
    // path that names a program or a document must not start it.
    const QFileInfo folder(m_strFolder);
    // An empty path, or one that does not name an existing directory, opens nothing and reports
    // false.
    if (m_strFolder.isEmpty() || !folder.isDir())
        return false;
    const QUrl url = QUrl::fromLocalFile(folder.absoluteFilePath());
    // An empty std::function tests false, so the desktop's handler is used; a stored opener's
    // result is returned in its place.
    return Opener() ? Opener()(url) : QDesktopServices::openUrl(url);
}

void CWebReportPage::InitListColumns()
{
    // Four columns, matching the four entries of kColumnShares and the four texts FillList writes
    // per row.
    m_pList->setColumnCount(4);
    m_pList->setHorizontalHeaderLabels(g_UiLanguage == 1
                                           ? QStringList{"No", "ProjectName", "Pile ID", "Path"}
                                           : QStringList{QStringLiteral("序号"), QStringLiteral("工程名称"),
                                                         QStringLiteral("桩号"), QStringLiteral("完整路径")});
    m_pList->setShowGrid(true);
    m_pList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pList->verticalHeader()->hide();
    m_pList->setWordWrap(false);
    // The filter sits on the viewport, not the table, so eventFilter sees the viewport's own
    // resizes.
    m_pList->viewport()->installEventFilter(this);
    m_pList->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The viewport may not have its final size yet; each later resize runs SetColumnWidths again.
    SetColumnWidths();
}

// Each column gets its share of the viewport width, truncated to whole pixels: at 600 px the
// columns are 60, 120, 120 and 300.
void CWebReportPage::SetColumnWidths()
{
    const int width = m_pList->viewport()->width();
    for (int i = 0; i < static_cast<int>(kColumnShares.size()); ++i)
        m_pList->setColumnWidth(i, static_cast<int>(width * kColumnShares[static_cast<std::size_t>(i)]));
}

bool CWebReportPage::eventFilter(QObject* watched, QEvent* event)
{
    // The columns share the list's width whenever the list changes size.
    if (watched == m_pList->viewport() && event->type() == QEvent::Resize)
        SetColumnWidths();
    // The resize is never consumed; the event always goes on to the base filter.
    return QWidget::eventFilter(watched, event);
}

void CWebReportPage::FillList(const CReportGroupList& groups)
{
    // The row counter runs across all groups, so numbering continues from one project to the next
    // and starts at 0: groups of 2 and 3 piles give rows 0 to 4.
    int row = 0;
    for (int g = 0; g < groups.GetCount(); ++g) {
        const CReportGroup* group = groups.GetAt(g);
        for (int i = 0; i < group->GetCount(); ++i) {
            const CReportPileItem* pile = group->GetItem(i);
            m_pList->insertRow(row);
            const std::array<QString, 4> texts = {QString::number(row), QString::fromStdString(pile->ProjectName),
                                                  QString::fromStdString(pile->PileName),
                                                  localpath::DisplayName(pile->OriginalFile)};
            for (int c = 0; c < 4; ++c)
                m_pList->setItem(row, c, new QTableWidgetItem(texts[static_cast<std::size_t>(c)]));
            ++row;
        }
    }
}

// --- The export dialog --------------------------------------------------------

CDlgSingleReport::CDlgSingleReport(CMainFrame* frame, QWidget* parent)
    : QDialog(parent),
      m_pFrame(frame),
      m_strListFile(localpath::FromBytes(CReportArgs::GetInstance().GetFirstArg())),
      m_strFolder(localpath::FromBytes(CReportArgs::GetInstance().GetSecondArg()))
{
    setWindowTitle(Tr("Export CASE Report", "导出CASE报告"));
    // Must run before the page is built, because the page fills its list from m_Loader's group
    // list. With no list file that list is simply left as the loader holds it.
    LoadReportList();
    m_pPage = new CWebReportPage(m_strFolder, m_Loader.GetGroupList(), this);
    m_pPrompt = new QLabel(Tr("Prompt", "提示信息"), this);
    m_pPrompt->setWordWrap(true);
    m_pPrompt->setMinimumHeight(DialogUnitsToPixelsY(34));
    m_pExport = new QPushButton(Tr("Export Report", "导出报告"), this);
    // Enter triggers the export; Cancel is kept from becoming the default when it has the focus.
    m_pExport->setDefault(true);
    auto* cancel = new QPushButton(Tr("Cancel", "取消"), this);
    cancel->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_pExport);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pPage, 1);
    layout->addWidget(m_pPrompt);
    layout->addLayout(buttons);
    resize(DialogUnitsToPixelsX(459), DialogUnitsToPixelsY(291));

    connect(m_pExport, &QPushButton::clicked, this, &CDlgSingleReport::OnExportReport);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// True only means a list file name was given, because the loader's own outcome is not checked. The
// refusals are cleared first so that a reload does not keep lines from an earlier one.
bool CDlgSingleReport::LoadReportList()
{
    if (m_strListFile.isEmpty())
        return false;
    m_Refused.clear();
    m_Loader.LoadFromListFile(localpath::ToBytes(m_strListFile), &m_Refused);
    return true;
}

QString CDlgSingleReport::CancelledText()
{
    return Tr("The report style was not chosen; the report export was stopped.", "报告样式设置取消，导出报告中断。");
}

QString CDlgSingleReport::SavedText(const QString& path)
{
    return g_UiLanguage == 1 ? QStringLiteral("Saved %1").arg(path) : QStringLiteral("保存%1成功").arg(path);
}

void CDlgSingleReport::SetPromptText(const QString& text)
{
    m_pPrompt->setText(text);
}

void CDlgSingleReport::OnExportReport()
{
    // Without a frame or a first pile, nothing happens and this dialog stays open.
    if (m_pFrame == nullptr)
        return;
    const CReportPileItem& first = m_Loader.GetDefaultItem();
    if (first.IsEmpty())
        return;
    // The style is chosen on the first pile, as the report dialog shows it.
    if (!m_pFrame->OpenDataFile(localpath::FromBytes(first.OriginalFile)))
        return;
    // The export itself runs inside the report dialog's exec, through the callback below, when
    // that dialog calls it.
    CCaseResPSDlg& report = m_pFrame->GetCaseReportDialog();
    report.PrepareReport();
    report.SetBatchMode(1);
    report.SetExportCallback([this](QWidget* dialog) { ExportAllGroups(dialog); });
    // Any result other than Accepted reports the cancelled style choice; either way this dialog
    // then closes with accept.
    if (report.exec() != QDialog::Accepted)
        ShowInfoBox(CancelledText().toStdString());
    accept();
}

void CDlgSingleReport::ExportAllGroups(QWidget* reportDialog)
{
    // A widget that is not a CCaseResPSDlg casts to null and exports nothing.
    auto* report = qobject_cast<CCaseResPSDlg*>(reportDialog);
    if (m_pFrame == nullptr || report == nullptr)
        return;
    // The shared wait window brackets the whole synchronous export: Start before the first pile,
    // Stop after the last.
    CWaitController& wait = CWaitController::Instance();
    wait.SetTexts(QStringLiteral("CDlgSingleReport"), windowTitle());
    wait.Start();

    CaseBatchJob job;
    // The job points into the report dialog's model and the frame's page settings. Both outlive
    // the call, since ExportCaseReportGroups returns before this method does.
    job.model = &report->m_Model;
    job.page = &m_pFrame->GetPageSettings();
    job.twoHeaderRows = report->m_Model.m_bTwoHeaderRows;
    job.folder = localpath::ToBytes(m_strFolder);
    job.enlargedEnd = m_pFrame->frameState().GetBelledInfo();
    // Called once per pile. An empty written path leaves the prompt's previous text in place.
    job.afterPile = [this](const CReportPileItem& /*pile*/, const std::string& written) {
        if (!written.empty())
            SetPromptText(SavedText(localpath::DisplayName(written)));
        // The wait window and the prompt line stay drawn while the piles
        // are written on this thread.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    // Each run replaces the last result. The list's refusals are appended after it, so
    // GetLastResult reports both kinds of skipped pile.
    m_LastResult = ExportCaseReportGroups(GetGroupList(), job);
    wait.Stop();
    // The lines of the list that gave no pile are skipped piles too.
    for (const ListedFileRefusal& refusal : m_Refused)
        m_LastResult.skipped.push_back({refusal.shown, refusal.reason, refusal.bytes});

    // A pile that was not written must not pass unseen.
    if (!m_LastResult.skipped.empty()) {
        // One line per skipped pile, giving its path and its reason under a heading, all shown in
        // a single box.
        QString text = Tr("These piles were not written:", "以下桩的报告未导出：");
        for (const CaseBatchSkip& skip : m_LastResult.skipped)
            text += QStringLiteral("\n%1: %2").arg(QString::fromStdString(skip.path), QString::fromStdString(skip.reason));
        ShowInfoBox(text.toStdString());
    }
}
