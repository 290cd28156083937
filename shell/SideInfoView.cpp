// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "SideInfoView.h"

#include "AppSettings.h"
#include "CMainFrame.h"
#include "CPILEINFODlg.h"
#include "CPRJINFODlg.h"
#include "CSenAdjustDlg.h"
#include "CPilingDrivingView.h"
#include "CSenINFODlg.h"
#include "CSideInfoPileDriving.h"
#include "CSideInfoResGroup.h"
#include "CTreeCtrlBT.h"
#include "DataFileType.h"
#include "DateText.h"
#include "FrameState.h"
#include "HeldMessages.h"
#include "LocalPath.h"
#include "MessageSink.h"
#include "ProgramUtils.h"
#include "SideInfoEnabling.h"
#include "SidePageField.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSplitter>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

using SidePageField::UiText;

namespace {

// The panel is never narrower than this; a narrower dock scrolls.
constexpr int kMinContentWidth = 270;

QGroupBox* MakeGroup(QWidget* parent, const char* objectName, const QString& title)
{
    auto* group = new QGroupBox(title, parent);
    group->setObjectName(QString::fromLatin1(objectName));
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(4, 4, 4, 4);
    return group;
}

// A file item keeps the bytes of its file's name beside the text it shows:
// a name in GBK is shown decoded and found again by its bytes.
constexpr int kNameRole = Qt::UserRole + 2;

std::string FileName(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

QTreeWidgetItem* InsertFileItem(CTreeCtrlBT& tree, const std::string& path)
{
    const std::string name = FileName(path);
    QTreeWidgetItem* item = tree.InsertFileItem(localpath::DisplayName(name));
    item->setData(0, kNameRole, QByteArray::fromStdString(name));
    return item;
}

std::string ItemName(const QTreeWidgetItem* item)
{
    const QVariant name = item->data(0, kNameRole);
    return name.isValid() ? name.toByteArray().toStdString() : localpath::ToBytes(item->text(0));
}

void Apply(SideInfoEnabling::State state, QWidget* widget)
{
    if (state != SideInfoEnabling::Unchanged)
        widget->setEnabled(state == SideInfoEnabling::Enabled);
}

} // namespace

SideInfoView::SideInfoView(CMainFrame& frame, QWidget* parent)
    : QWidget(parent), m_Frame(frame), m_State(frame.frameState())
{
    setObjectName(QStringLiteral("SideInfoView"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The pages scroll above; the blow tree keeps its own place below them,
    // so that the blows are in sight on a low screen without scrolling
    // past every page. The engineer can move the border between the two.
    m_pSplitter = new QSplitter(Qt::Vertical, this);
    m_pSplitter->setChildrenCollapsible(false);
    m_pScroll = new QScrollArea(m_pSplitter);
    m_pScroll->setWidgetResizable(true);
    m_pScroll->setFrameShape(QFrame::NoFrame);
    m_pScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pScroll->installEventFilter(this);
    m_pSplitter->addWidget(m_pScroll);
    outer->addWidget(m_pSplitter);
    CreatePages();
}

// Page Up and Page Down pressed in a field reach the panel's scroll area,
// which would scroll the field being typed in out of sight: a field keeps
// them. The scroll area itself, focused, still pages.
bool SideInfoView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && m_bFieldEdited && !m_bCommitting) {
        // The field's own menu and another window taking the focus (a
        // message box, the desktop) are no leaving.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        auto* field = qobject_cast<QLineEdit*>(watched);
        if (field != nullptr && reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason
            && (m_pPilePage->isAncestorOf(field) || m_pSensitivityPage->isAncestorOf(field))) {
            // A refusal is said once the leaving is over.
            HeldMessages held;
            ApplyEdits();
        }
    }
    if (watched == m_pScroll && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        QWidget* focus = QApplication::focusWidget();
        if ((key == Qt::Key_PageUp || key == Qt::Key_PageDown) && focus != nullptr && focus != m_pScroll
            && m_pScroll->isAncestorOf(focus))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

SideInfoView::~SideInfoView() = default;

void SideInfoView::CreatePages()
{
    auto* content = new QWidget(m_pScroll);
    content->setMinimumWidth(kMinContentWidth);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(DluY(4));

    m_pProjectGroup = MakeGroup(content, "ProjectGroup", UiText("Project/Pile Info", "工程与桩土信息"));
    m_pProjectTab = new QTabWidget(m_pProjectGroup);
    m_pProjectTab->setObjectName(QStringLiteral("ProjectTab"));
    m_pProjectPage = new CPRJINFODlg(m_pProjectTab);
    m_pPilePage = new CPILEINFODlg(m_pProjectTab);
    m_pProjectTab->addTab(m_pProjectPage, UiText("Project", "工程信息"));
    m_pProjectTab->addTab(m_pPilePage, UiText("Pile-Soil", "桩土信息"));
    m_pProjectTab->setCurrentIndex(1);
    m_pProjectGroup->layout()->addWidget(m_pProjectTab);
    column->addWidget(m_pProjectGroup);

    // The result box and the embedded-length box of pile driving share one
    // place between the two tabs; their contents are filled by their own
    // panels.
    auto* resultGroup = MakeGroup(content, "ResultPanel", UiText("Result Info", "结果信息"));
    m_pResultGroup = new CSideInfoResGroup(m_State, resultGroup);
    resultGroup->layout()->addWidget(m_pResultGroup);
    m_pResultPanel = resultGroup;
    column->addWidget(m_pResultPanel);
    m_pPileDrivingPanel = new QWidget(content);
    m_pPileDrivingPanel->setObjectName(QStringLiteral("PileDrivingPanel"));
    m_pPileDrivingPanel->setMinimumHeight(DluY(200));
    m_pPileDrivingPanel->hide();
    auto* drivingGroup = MakeGroup(m_pPileDrivingPanel, "PileDrivingGroup", UiText("Pile Driving", "打桩监控"));
    m_pPileDrivingPage = new CSideInfoPileDriving(m_State, drivingGroup);
    drivingGroup->layout()->addWidget(m_pPileDrivingPage);
    (new QVBoxLayout(m_pPileDrivingPanel))->addWidget(drivingGroup);
    m_pPileDrivingPage->SetLengthsChanged([this] {
        if (auto* view = dynamic_cast<CPilingDrivingView*>(m_Frame.GetFunctionView(FrameState::ModePileDriving)))
            view->OnLengthsChanged();
    });
    column->addWidget(m_pPileDrivingPanel);

    m_pSensorGroup = MakeGroup(content, "SensorGroup", UiText("Sensor Info", "传感器信息"));
    m_pSensorTab = new QTabWidget(m_pSensorGroup);
    m_pSensorTab->setObjectName(QStringLiteral("SensorTab"));
    m_pSensitivityPage = new CSenINFODlg(m_pSensorTab);
    m_pReplayPage = new CSenAdjustDlg(m_pSensorTab);
    m_pSensorTab->addTab(m_pSensitivityPage, UiText("Sensitivity", "灵敏度"));
    m_pSensorTab->addTab(m_pReplayPage, UiText("Replay Factor", "调整系数"));
    m_pSensorTab->setCurrentIndex(0);
    connect(m_pReplayPage, &CSenAdjustDlg::replayFactorChanged, this, &SideInfoView::OnReplayFactorChanged);
    m_pSensorGroup->layout()->addWidget(m_pSensorTab);
    column->addWidget(m_pSensorGroup);

    m_pTree = new CTreeCtrlBT(m_State, m_pSplitter);
    m_pTree->setMinimumHeight(DluY(60));
    m_pTree->SetRowGradient(false);
    m_pTree->hide();
    m_pSplitter->addWidget(m_pTree);
    m_pSplitter->setStretchFactor(0, 3);
    m_pSplitter->setStretchFactor(1, 2);
    column->addStretch(1);
    connect(m_pTree, &CTreeCtrlBT::blowSelected, this, &SideInfoView::OnTreeBlowSelected);
    connect(m_pTree, &CTreeCtrlBT::fileActivated, this, &SideInfoView::OnTreeFileSelected);
    connect(m_pTree, &CTreeCtrlBT::checkToggled, this, &SideInfoView::OnTreeDblClk);

    m_pScroll->setWidget(content);

    // A value typed and then left (Tab, a click elsewhere) is taken as
    // Enter takes it, or refused with its message: a field never goes on
    // showing a value the program does not use.
    for (QWidget* page : {static_cast<QWidget*>(m_pPilePage), static_cast<QWidget*>(m_pSensitivityPage)}) {
        for (QLineEdit* field : page->findChildren<QLineEdit*>()) {
            connect(field, &QLineEdit::textEdited, this, [this] { m_bFieldEdited = true; });
            field->installEventFilter(this);
        }
    }
    // The replay page stores a factor when its field is left; one typed
    // when the mode changes is taken or refused then, as Enter would.
    for (QLineEdit* field : m_pReplayPage->findChildren<QLineEdit*>())
        connect(field, &QLineEdit::textEdited, this, [this] { m_bFieldEdited = true; });
}

QSize SideInfoView::sizeHint() const
{
    return QSize(kMinContentWidth + m_pScroll->verticalScrollBar()->sizeHint().width() + 8, 600);
}

int SideInfoView::DluY(int units) const
{
    return units * fontMetrics().height() / 8;
}

bool SideInfoView::IsCaseResultOpen() const
{
    return appSettings().m_nFileType == DataFileType::CaseResult;
}

// --- Refresh ---

void SideInfoView::Refresh(int mode)
{
    // A spreadsheet export reads blows of its own; the panel keeps showing
    // the blow the engineer chose until it has ended.
    if (m_Frame.IsExcelExporting())
        return;
    const ProjectPageFields project = GetProjectPageFields(m_State);
    m_pProjectPage->SetTexts(project);
    // The record's own dates are shown; the limits the engineer set by
    // choosing a date apply to the next choice only.
    m_pProjectPage->ClearDateRanges();
    ShowDate(0, project.constructionDate);
    ShowDate(1, project.testDate);
    m_pProjectPage->SetTestTimeText(project.testTime);
    m_pProjectPage->SetTestTimeEnabled(project.testTimeEnabled);

    m_pPilePage->SetFields(GetPilePageFields(m_State));
    // In pile driving the monitor shows blows at lengths of their own: the
    // caption says which blow's length the field holds and an edit changes.
    const bool ownLengths = mode == FrameState::ModePileDriving && m_State.GetTestInfo().m_nBlowCount > 1;
    m_pPilePage->SetEmbeddedLengthBlow(ownLengths ? m_State.GetCurrentBlow() : 0);

    ChannelChecks checks = m_pReplayPage->GetChecks();
    const SensorPageFields sensors = GetSensorPageFields(m_State, checks);
    m_pSensitivityPage->SetFields(sensors);
    m_pReplayPage->SetFields(sensors);
    m_pReplayPage->SetChecks(checks);

    if (!m_pResultPanel->isHidden())
        m_pResultGroup->RefreshResults(mode);
    if (!m_pPileDrivingPanel->isHidden())
        m_pPileDrivingPage->InitFields();

    m_bFieldEdited = false;
    const bool modeChanged = mode != m_nLastMode;
    m_nLastMode = mode;
    ApplyEnabling(mode, modeChanged);
    // The pile-driving monitor makes the blow of the group shown current;
    // back in the other modes the tree ticks that blow.
    if (mode != FrameState::ModePileDriving && m_pTree != nullptr && m_pTree->IsExpandGlyphMode())
        m_pTree->ShowCurrentBlow(m_State.GetCurrentBlow());
}

void SideInfoView::ShowDate(int which, const std::string& text)
{
    CalendarDate date;
    std::string& refused = m_RefusedDates[static_cast<std::size_t>(which)];
    // A date past the picker's range (no record opens with one) is shown as
    // the record holds it, never moved to the picker's first or last day.
    if (ParseDateText(text, date)
        && DateFault(which == 0 ? PileParam::ConstructionDate : PileParam::TestDate, date).empty()) {
        refused.clear();
        if (which == 0)
            m_pProjectPage->SetConstructionDate(date);
        else
            m_pProjectPage->SetTestDate(date);
        return;
    }
    // The picker shows the record's text and gives it back as it is: a date
    // the program cannot read is never replaced by another day.
    m_pProjectPage->SetUnreadDate(which, text);
    const bool blank = QString::fromStdString(text).trimmed().isEmpty();
    if (blank || refused == text)
        return;
    refused = text;
    const QString field = which == 0 ? UiText("Date Const.", "灌注日期") : UiText("Test Date", "检测日期");
    const QString message = g_UiLanguage == 1
                                ? QStringLiteral("%2 \"%1\" is not a date the program can read. It is kept as "
                                                 "the record holds it.")
                                : QStringLiteral("%2“%1”不是可识别的日期，按记录原样保留。");
    ShowInfoBox(message.arg(QString::fromStdString(text), field).toStdString());
}

void SideInfoView::ApplyEnabling(int mode, bool modeChanged)
{
    const SideInfoEnabling enabling =
        GetSideInfoEnabling(mode, modeChanged, m_State.GetRecordKind(), m_State.GetTestParams(), IsCaseResultOpen());
    if (enabling.projectFields != SideInfoEnabling::Unchanged)
        m_pProjectPage->SetProjectFieldsEnabled(enabling.projectFields == SideInfoEnabling::Enabled);
    if (enabling.pileFields != SideInfoEnabling::Unchanged)
        m_pPilePage->SetFieldsEnabled(enabling.pileFields == SideInfoEnabling::Enabled);
    for (int ch = 0; ch < 8; ++ch) {
        const auto i = static_cast<std::size_t>(ch);
        Apply(enabling.sensorFields[i], m_pSensitivityPage->GetField(ch));
        Apply(enabling.sensorFields[i], m_pReplayPage->GetField(ch));
        Apply(enabling.checkBoxes[i], m_pReplayPage->GetCheckBox(ch));
    }
    Apply(enabling.tree, m_pTree);
}

void SideInfoView::ShowModePanels(bool normal)
{
    m_pResultPanel->setVisible(normal);
    m_pPileDrivingPanel->setVisible(!normal);
    m_pSensorGroup->setVisible(normal);
    m_pTree->setVisible(normal);
}

// --- The blow tree ---

void SideInfoView::BlowTreeKey(int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(m_pTree, &press);
}

void SideInfoView::ClearTreeSelectFlag()
{
    m_TreeKeep.FolderListed();
}

void SideInfoView::RebuildFileTree()
{
    if (!m_TreeKeep.MustRebuild())
        return;
    ++m_nRebuilds;
    m_pTree->hide();
    m_pTree->ClearItems();
    const bool caseResults = IsCaseResultOpen();
    if (caseResults && m_pTree->IsExpandGlyphMode())
        m_pTree->SetCheckGlyphs();
    else if (!caseResults && !m_pTree->IsExpandGlyphMode())
        m_pTree->SetExpandGlyphs();

    // A copy: opening a file from the tree replaces the list.
    const std::vector<TestFileInfo> entries = m_State.GetTestFiles().GetEntries();
    for (const TestFileInfo& entry : entries) {
        QTreeWidgetItem* item = InsertFileItem(*m_pTree, entry.m_strPath);
        const bool open = entry.m_strPath == m_State.GetFilePath();
        m_pTree->AddBlowItems(item, entry.m_nBlowCount, open);
        if (open)
            SelectFileItem(item, true);
    }
    m_pTree->show();
    m_pTree->viewport()->update();
}

void SideInfoView::RebuildBlowTree(int shownBlow)
{
    const int scroll = m_pTree->verticalScrollBar()->value();
    m_pTree->ClearItems();
    QTreeWidgetItem* root = InsertFileItem(*m_pTree, m_State.GetFilePath());
    m_pTree->SetCurrentFileItem(root);
    const int count = m_State.GetTestInfo().m_nBlowCount;
    for (int blow = 1; blow <= count; ++blow) {
        if (!m_State.IsBlowValid(blow))
            continue;
        auto* item = new QTreeWidgetItem(root, QStringList(QStringLiteral("No.%1 ").arg(blow)));
        CTreeCtrlBT::SetItemData(item, blow);
    }
    if (QTreeWidgetItem* shown = m_pTree->FindBlowItem(shownBlow)) {
        m_pTree->SetItemTick(shown, true);
        m_pTree->SetCurrentBlowItem(shown);
        m_pTree->setCurrentItem(shown);
    }
    root->setExpanded(true);
    m_pTree->show();
    m_pTree->verticalScrollBar()->setValue(scroll);
}

bool SideInfoView::SelectFileItem(QTreeWidgetItem* item, bool fromRebuild)
{
    if (!fromRebuild && item != nullptr && item == m_pTree->GetCurrentFileItem())
        return true;
    if (item == nullptr)
        return false;
    CTestFileList& files = m_State.GetTestFiles();
    const std::string name = ItemName(item);
    if (!fromRebuild) {
        const std::string path = files.GetPathByName(name);
        const int rebuilds = m_nRebuilds;
        m_TreeKeep.BeginTreeOpen();
        const bool opened = !path.empty() && m_Frame.OpenDataFile(localpath::FromBytes(path));
        m_TreeKeep.EndTreeOpen();
        if (!opened)
            return false;
        // A newly listed folder was built afresh with the file selected.
        if (rebuilds != m_nRebuilds)
            return true;
        m_pTree->CollapseCurrent();
    }

    if (!IsCaseResultOpen()) {
        QTreeWidgetItem* first = item->child(0);
        if (first == nullptr)
            return false;
        m_pTree->setCurrentItem(first);
        m_pTree->SetItemTick(first, true);
        m_pTree->SetCurrentBlowItem(first);
        m_pTree->SetCurrentFileItem(item);
        item->setExpanded(true);
        m_pTree->SetMarkingEnabled(m_State.IsVmd3Set());
        files.SetExpandedOnly(name);
    } else {
        m_pTree->setCurrentItem(item);
        m_pTree->SetCurrentBlowItem(item);
        if (fromRebuild)
            files.SetExpandedOnly(name);
    }
    files.SetCurrent(name);
    m_pTree->SetCurrentFileItem(item);
    m_pTree->viewport()->update();
    return true;
}

bool SideInfoView::IsHammerMarkedInvalid(int blow) const
{
    return m_pTree->IsMarkingEnabled() && m_State.IsHammerMarkedInvalid(blow);
}

void SideInfoView::OnTreeBlowSelected()
{
    QTreeWidgetItem* item = m_pTree->GetCurrentBlowItem();
    if (item == nullptr)
        return;
    if (IsCaseResultOpen()) {
        // In a list of CASE results every item is a file of its own.
        const std::string path = m_State.GetTestFiles().GetPathByName(ItemName(item));
        if (path.empty())
            return;
        m_TreeKeep.BeginTreeOpen();
        m_Frame.OpenDataFile(localpath::FromBytes(path));
        m_TreeKeep.EndTreeOpen();
        return;
    }
    const int blow = CTreeCtrlBT::ItemData(item);
    if (QLabel* bar = m_Frame.GetMessageBar())
        bar->setText(QString::fromStdString(FormatBlowPosition(blow, m_State.GetTestInfo().m_nBlowCount)));
    if (m_Frame.SelectHammerBlow(blow, true) || m_State.GetCurrentBlow() == blow)
        return;
    // The record keeps its blow (it was saved as VMDX, a save runs, or the
    // blow could not be read): the tree and the status bar go back to the
    // blow the waves show.
    m_pTree->ShowCurrentBlow(m_State.GetCurrentBlow());
    if (QLabel* bar = m_Frame.GetMessageBar())
        bar->setText(QString::fromStdString(FormatBlowPosition(m_State.GetShownBlow(), m_State.GetShownBlowCount())));
}

void SideInfoView::OnTreeFileSelected(QTreeWidgetItem* item)
{
    if (SelectFileItem(item, false))
        m_pTree->viewport()->update();
}

void SideInfoView::OnTreeDblClk(QTreeWidgetItem* item)
{
    if (item != nullptr)
        m_State.GetTestFiles().SetExpanded(ItemName(item), CTreeCtrlBT::ItemData(item) == 1 ? 1 : 0);
}

// --- Storing the edits ---

SidePageTexts SideInfoView::ReadPages() const
{
    SidePageTexts pages;
    pages.project = m_pProjectPage->GetTexts();
    pages.pile = m_pPilePage->GetFields();
    m_pSensitivityPage->GetFields(pages.sensors);
    m_pReplayPage->GetFields(pages.sensors);
    pages.checks = m_pReplayPage->GetChecks();
    return pages;
}

void SideInfoView::CommitEdits()
{
    if (m_bCommitting)
        return;
    m_bCommitting = true;
    SideInfoCommit::CommitEdits(m_State, ReadPages());
    m_bCommitting = false;
}

void SideInfoView::StoreProjectInfo()
{
    if (m_bCommitting)
        return;
    // A value typed and not yet entered when the mode changes is taken or
    // refused now, not dropped without a word by the next refresh.
    if (m_bFieldEdited) {
        ApplyEdits();
        return;
    }
    m_bCommitting = true;
    SideInfoCommit::StoreProjectInfo(m_State, ReadPages());
    m_bCommitting = false;
}

void SideInfoView::ApplyEdits()
{
    if (m_bCommitting)
        return;
    m_bCommitting = true;
    const std::string refusal = SideInfoCommit::ApplyEdits(m_State, ReadPages());
    if (!refusal.empty())
        ShowMessage(refusal, SideInfoCommit::RefusalCaption(), MsgBox::MB_OK);
    // The monitor's tables and charts show the blows as they now stand:
    // the length committed for the blow shown and whatever else the
    // commit changed.
    if (refusal.empty() && m_State.GetFunctionMode() == FrameState::ModePileDriving) {
        if (auto* view = dynamic_cast<CPilingDrivingView*>(m_Frame.GetFunctionView(FrameState::ModePileDriving)))
            view->Refresh();
    }
    m_bCommitting = false;
}

void SideInfoView::TakeTypedValues()
{
    if (m_bFieldEdited)
        ApplyEdits();
}

void SideInfoView::OnReplayFactorChanged(int reason)
{
    if (m_bCommitting)
        return;
    m_bCommitting = true;
    // The box takes the focus from the field: no second commit while it is
    // up.
    std::string refusal;
    SideInfoCommit::OnReplayFactorChanged(m_State, ReadPages(), reason, &refusal);
    if (!refusal.empty())
        ShowMessage(refusal, SideInfoCommit::RefusalCaption(), MsgBox::MB_OK);
    m_bCommitting = false;
}

void SideInfoView::keyPressEvent(QKeyEvent* event)
{
    // The fields pass Enter on to the panel.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        ApplyEdits();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
