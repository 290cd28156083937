// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CDlgPileDrivingReportSettings.h"

#include "AppSettings.h"
#include "CDlgPrintPage.h"
#include "CPileDrivingReport.h"
#include "CWordOffice.h"
#include "MessageSink.h"
#include "PileDrivingReportLayout.h"
#include "ProgramUtils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using C = CPileDrivingPrintContent;

// Ties a content flag to its check box caption in both languages; the flag is also the index of
// that box in m_Boxes and of its value in m_Content.m_nFlags.
struct BoxCaption {
    int flag;
    const char* english;
    const char* chinese;
};

// Laid out in two columns. CollectContent asks before going on when no flag in the range
// printProject to printTestInstrument is on.
constexpr BoxCaption kProjectBoxes[] = {
    {C::printProject, "Project", "工程名称"},
    {C::printPileID, "Pile ID", "桩号"},
    {C::printTestDate, "Date Testing", "检测日期"},
    {C::printTestUnit, "Dept Testing", "检测单位"},
    {C::printOperatcr, "Tested By", "检测人员"},
    {C::printTestInstrument, "Instrument Testing", "检测仪器"},
};
// Laid out in three columns. The first three are the fixed columns and are greyed. The CASE
// question in CollectContent looks only at the flag range printCSX to printETR.
constexpr BoxCaption kResultBoxes[] = {
    {C::printNum, "No", "序号"},
    {C::printHammerID, "No.", "锤号"},
    {C::printEmbeddedLength, "Embedded Length", "入土桩长"},
    {C::printCSX, "CSX", "CSX"},
    {C::printCSI, "CSI", "CSI"},
    {C::printEMX, "EMX", "EMX"},
    {C::printFMX, "FMX", "FMX"},
    {C::printRSP, "RSP", "RSP"},
    {C::printRMX, "RMX", "RMX"},
    {C::printRSU, "RSU", "RSU"},
    {C::printETR, "ETR", "ETR"},
    {C::printTestTime, "TIME", "时间"},
};
// The six single curves and Merge. Each box except Merge re-runs ApplyMergeState when clicked, and
// the curve question in CollectContent checks printCSXCurve to printCSICurve.
constexpr BoxCaption kCurveBoxes[] = {
    {C::printCSXCurve, "CSX", "CSX"}, {C::printEMXCurve, "EMX", "EMX"}, {C::printRSPCurve, "RSP", "RSP"},
    {C::printRMXCurve, "RMX", "RMX"}, {C::printRSUCurve, "RSU", "RSU"}, {C::printCSICurve, "CSI", "CSI"},
    {C::printMergeCurve, "Merge", "合并图"},
};
// The blow number, hammer number and embedded length identify a row: every
// table shows them.
constexpr int kFixedColumns[] = {C::printNum, C::printHammerID, C::printEmbeddedLength};

bool English()
{
    // A language value of 1 selects English; any other value selects Chinese.
    return g_UiLanguage == 1;
}

QString Text(const char* english, const char* chinese)
{
    return QString::fromUtf8(English() ? english : chinese);
}

// Checks the inclusive range of flag values, so it depends on the flag order. For example, first =
// printCSX and last = printETR tests every flag whose value lies between those two.
bool AnyOn(const std::array<int, C::kFlagCount>& flags, int first, int last)
{
    for (int flag = first; flag <= last; ++flag) {
        if (flags[static_cast<std::size_t>(flag)] != 0)
            return true;
    }
    return false;
}

// Asks whether the report goes on without a group; false: cancelled.
bool GoOnWithout(const char* english, const char* chinese)
{
    // Only an explicit No cancels; any other answer from the box counts as going on.
    return ShowMessage(English() ? english : chinese, English() ? "Question" : "询问",
                       MsgBox::MB_YESNO | MsgBox::MB_ICONQUESTION) != MsgBox::IDNO;
}

} // namespace

CDlgPileDrivingReportSettings::CDlgPileDrivingReportSettings(int mode, PileDrivingDialogContext context,
                                                             QWidget* parent)
    : CDlgPrintContent(context.pageSettings, context.mainWindow, parent),
      m_Content(context.pageSettings, context.settingsFolder), m_nMode(mode), m_Context(std::move(context))
{
    // Modes 1 to 3 produce a single output and then close the dialog.
    m_bCloseWhenDone = m_nMode != 0;
    // A second try when the first fails (a file being written elsewhere);
    // then the defaults.
    if (!m_Content.Load() && !m_Content.Load())
        m_Content.ResetDefaults();
    // The hook is optional; without it the dictionary stays as it was constructed.
    if (m_Context.setValues)
        m_Context.setValues(m_Dictionary);
    // Set after Load or ResetDefaults, so the unit and gravity come from the context and the
    // application settings whatever those calls did.
    m_Content.m_strDrivingForceUnit = m_Context.forceUnit;
    m_Content.m_fDrivingGravity = appSettings().m_fGravity;
    // The default outputs; tests can replace m_Outputs after construction.
    m_Outputs.word = [](CDlgPileDrivingReportSettings& dialog) { dialog.WriteWordDocument(); };
    m_Outputs.printFrame = [](CDlgPileDrivingReportSettings& dialog, const QString& title, bool preview) {
        if (preview)
            dialog.Preview(title);
        else
            dialog.Print(title);
    };
    setWindowTitle(Text("Pile Driving Records Settings", "打桩监控报告设置"));
    BuildControls();
    // Must follow BuildControls. UpdateData dereferences the box of every flag, so it relies on
    // the three caption tables giving each flag from 0 to kFlagCount - 1 a box.
    UpdateData(false);
    // Runs after the boxes show the stored choice, so Merge starts enabled or greyed to match the
    // loaded curves.
    ApplyMergeState();
}

CDlgPileDrivingReportSettings::~CDlgPileDrivingReportSettings() = default;

void CDlgPileDrivingReportSettings::BuildControls()
{
    // Fills the grid row by row. With three columns, the fifth box (at = 4) goes to row 1, column
    // 1.
    auto addGroup = [this](const char* english, const char* chinese, const auto& boxes, int columns) {
        auto* group = new QGroupBox(Text(english, chinese), this);
        auto* layout = new QGridLayout(group);
        int at = 0;
        for (const BoxCaption& caption : boxes) {
            auto* box = new QCheckBox(Text(caption.english, caption.chinese), group);
            m_Boxes[static_cast<std::size_t>(caption.flag)] = box;
            layout->addWidget(box, at / columns, at % columns);
            ++at;
        }
        return group;
    };
    QGroupBox* project = addGroup("Project", "工程信息", kProjectBoxes, 2);
    QGroupBox* results = addGroup("Results Info", "结果参数", kResultBoxes, 3);
    QGroupBox* curves = addGroup("Results Curves", "结果曲线", kCurveBoxes, 3);
    // The engineer cannot change these boxes; their check still comes from the options through
    // UpdateData.
    for (const int flag : kFixedColumns)
        FlagBox(flag)->setEnabled(false);

    auto* format = new QGroupBox(Text("Report Format", "报告样式"), this);
    auto* formatLayout = new QVBoxLayout(format);
    m_FormatCombo = new QComboBox(format);
    m_FormatCombo->addItem(Text("Universal Format", "通用格式"));
    m_FormatCombo->setCurrentIndex(0);
    formatLayout->addWidget(m_FormatCombo);

    auto* buttons = new QVBoxLayout;
    auto addButton = [this, buttons](const char* english, const char* chinese,
                                     void (CDlgPileDrivingReportSettings::*run)()) {
        auto* button = new QPushButton(Text(english, chinese), this);
        // Keeps a focused button from becoming the dialog's default, so Enter does not start an
        // output.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, run);
        buttons->addWidget(button);
        return button;
    };
    addButton("PageSetup", "页面设置", &CDlgPileDrivingReportSettings::OnPageSetup);
    addButton("PrintPreview", "打印预览", &CDlgPileDrivingReportSettings::OnPrintPreview);
    addButton("Print", "打印", &CDlgPileDrivingReportSettings::OnPrint);
    addButton("Output to Word", "输出到Doc", &CDlgPileDrivingReportSettings::OnOutputToWord);
    buttons->addStretch();
    // Cancel is QDialog::reject, which closes the dialog without output.
    addButton("Cancel", "退出", &CDlgPileDrivingReportSettings::reject);

    auto* grid = new QGridLayout(this);
    grid->addWidget(project, 0, 0);
    grid->addWidget(results, 1, 0);
    grid->addWidget(curves, 2, 0);
    grid->addWidget(format, 3, 0);
    // The button column spans all four group rows.
    grid->addLayout(buttons, 0, 1, 4, 1);

    // Merge is skipped because clicking it does not change how many curves are checked.
    for (const BoxCaption& caption : kCurveBoxes) {
        if (caption.flag != C::printMergeCurve)
            connect(FlagBox(caption.flag), &QCheckBox::clicked, this, [this] { OnCurveClicked(); });
    }
}

void CDlgPileDrivingReportSettings::UpdateData(bool save)
{
    for (int flag = 0; flag < C::kFlagCount; ++flag) {
        QCheckBox* box = FlagBox(flag);
        int& value = m_Content.m_nFlags[static_cast<std::size_t>(flag)];
        if (save)
            value = box->isChecked() ? 1 : 0;
        else
            box->setChecked(value != 0);
    }
}

void CDlgPileDrivingReportSettings::ApplyMergeState()
{
    int curves = 0;
    // Counts the checked single curves. With CSX and RMX checked, curves = 2 and Merge is enabled;
    // with only one checked, Merge is greyed.
    for (int flag = C::printCSXCurve; flag <= C::printCSICurve; ++flag)
        curves += FlagBox(flag)->isChecked() ? 1 : 0;
    // Merge keeps its check when it is greyed: the stored choice stays.
    FlagBox(C::printMergeCurve)->setEnabled(curves >= 2);
}

void CDlgPileDrivingReportSettings::OnCurveClicked()
{
    ApplyMergeState();
}

int CDlgPileDrivingReportSettings::Run()
{
    switch (m_nMode) {
    case 0:
        return exec();
    case 1:
        OnOutputToWord();
        break;
    case 2:
    case 3: {
        // The frame takes over; the dialog waits, unseen, until it is gone.
        m_bFrameOpen = false;
        if (m_nMode == 2)
            OnPrint();
        else
            OnPrintPreview();
        // A print is over when the frame returns; a preview stays open.
        if (m_bFrameOpen) {
            // A local loop keeps events running so the frame works while Run waits.
            // PrintFrameClosed quits the loop through m_pFrameLoop.
            QEventLoop loop;
            m_pFrameLoop = &loop;
            loop.exec();
            // Cleared so a later PrintFrameClosed does not touch a loop that has ended.
            m_pFrameLoop = nullptr;
        }
        break;
    }
    default:
        break;
    }
    // Modes 1 to 3 and unknown modes all return Rejected.
    return QDialog::Rejected;
}

void CDlgPileDrivingReportSettings::PrintFrameClosed()
{
    m_bFrameOpen = false;
    // Null when nothing waits: in mode 0, or when the frame closed before Run started the loop.
    if (m_pFrameLoop != nullptr)
        m_pFrameLoop->quit();
    CDlgPrintContent::PrintFrameClosed();
}

bool CDlgPileDrivingReportSettings::CollectContent()
{
    // The current boxes are read into the flags first, so the three questions see what is on
    // screen.
    UpdateData(true);
    const auto& flags = m_Content.m_nFlags;
    if (!AnyOn(flags, C::printProject, C::printTestInstrument) &&
        !GoOnWithout("No project information is checked. Do you want to continue?",
                     "未选择任何工程信息项，是否继续输出报告？"))
        return false;
    if (!AnyOn(flags, C::printCSX, C::printETR) &&
        !GoOnWithout("No CASE result is checked. Do you want to continue?",
                     "未选择任何Case结果信息，是否继续输出报告？"))
        return false;
    if (!AnyOn(flags, C::printCSXCurve, C::printCSICurve) &&
        !GoOnWithout("No curve is checked. Do you want to continue?", "未选择任何曲线样式，是否继续输出报告？"))
        return false;
    return true;
}

bool CDlgPileDrivingReportSettings::PrepareOutput()
{
    if (!CollectContent())
        return false;
    UpdateData(true);
    // Saved only after every question has been answered yes; a cancel leaves the stored options
    // untouched.
    m_Content.Save();
    Paginate();
    return true;
}

void CDlgPileDrivingReportSettings::Paginate()
{
    // Without a monitor the counts keep their values.
    if (!m_Context.blows)
        return;
    // A painter built only to measure. Its wrapped header rows and note rows shrink the space for
    // blows on each table page.
    CDrawPileDrivingReport measure(&m_Content, &m_Dictionary);
    FeedPainter(measure);
    m_nHeaderExtraRows = measure.MeasureHeaderExtraRowsOnA4(m_Context.pageSettings);
    // The printed pages give the notes under the table the rows they need;
    // in Word they run on in the document's own flow.
    m_nNoteRows = measure.MeasureNoteRowsOnPaper(m_Context.pageSettings, 210, 297);
    // The table pages come from the blow count and the rows per page, less the header and note
    // rows just measured.
    m_Content.m_nTablePageCount =
        CountTablePages(measure.BlowCount(), m_Content.m_nRowsPerPage, m_nHeaderExtraRows, m_nNoteRows);
    m_Content.m_nFigurePageCount = CountFigurePages(m_Content);
    // The total that HasPages tests; output to Word, preview and print all stop when it is 0.
    m_nPageCount = m_Content.m_nTablePageCount + m_Content.m_nFigurePageCount;
}

void CDlgPileDrivingReportSettings::FeedPainter(CDrawPileDrivingReport& painter) const
{
    // Without a monitor the painter gets no blows; the other lists are always passed, even when
    // empty.
    if (m_Context.blows)
        painter.SetBlows(*m_Context.blows);
    painter.SetLeftOutBlows(m_Context.leftOutBlows);
    painter.SetDriftBlows(m_Context.driftBlows);
    painter.SetSilentBlows(m_Context.silentBlows);
    painter.SetEstimatedStep(m_Context.estimatedStep);
    painter.SetChartDrawer(m_Context.drawChart);
    painter.SetCountedRows(m_nHeaderExtraRows, m_nNoteRows);
}

QString CDlgPileDrivingReportSettings::ReportTitle() const
{
    return Text("Pile Driving Records", "打桩监控报告");
}

void CDlgPileDrivingReportSettings::OnOutputToWord()
{
    // Writes only when preparation succeeded, there are pages and a Word output is set. The wait
    // cursor is restored after the writer returns.
    if (PrepareOutput() && HasPages() && m_Outputs.word) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        m_Outputs.word(*this);
        QGuiApplication::restoreOverrideCursor();
    }
    // The one output of a hidden run is over, written or not.
    if (m_bCloseWhenDone)
        close();
}

void CDlgPileDrivingReportSettings::WriteWordDocument()
{
    // An empty m_strWordOutputPath means a new path from NewWordShowPath.
    const std::string path = m_strWordOutputPath.empty() ? NewWordShowPath() : m_strWordOutputPath;
    // A document that could not be saved has been reported by the writer.
    CDrawPileDrivingReport pages(&m_Content, &m_Dictionary);
    FeedPainter(pages);
    WritePileDrivingReport(m_Content, m_Dictionary, pages, m_nHeaderExtraRows, path, m_bOpenWordDocument);
}

bool CDlgPileDrivingReportSettings::HasPages() const
{
    if (m_nPageCount > 0)
        return true;
    ShowInfoBox(English() ? "The report has no pages: there are no blows and no charts to output."
                          : "报告没有可输出的页：没有锤击记录，也没有曲线。");
    return false;
}

void CDlgPileDrivingReportSettings::OpenPrintFrame(bool preview)
{
    // Returns before setting m_bFrameOpen, so Run does not wait when no frame opens.
    if (!HasPages() || !m_Outputs.printFrame)
        return;
    // Closed again by PrintFrameClosed, also while the frame is opened (a
    // print cancelled in the printer dialog).
    m_bFrameOpen = true;
    m_Outputs.printFrame(*this, ReportTitle(), preview);
}

void CDlgPileDrivingReportSettings::OnPrintPreview()
{
    if (!PrepareOutput())
        return;
    OpenPrintFrame(true);
}

void CDlgPileDrivingReportSettings::OnPrint()
{
    if (!PrepareOutput())
        return;
    OpenPrintFrame(false);
}

void CDlgPileDrivingReportSettings::OnPageSetup()
{
    // Without shared page settings there is nothing to edit.
    if (m_Context.pageSettings == nullptr)
        return;
    CDlgPrintPage dialog(m_Context.pageSettings, this);
    // The dialog changes the shared settings; the next PrepareOutput counts pages again with them.
    dialog.exec();
}

void CDlgPileDrivingReportSettings::DrawReportPage(DeviceContext& dc)
{
    // A fresh painter for each page, fed like the measuring painter in Paginate so the drawn pages
    // match the counted ones.
    CDrawPileDrivingReport painter(&m_Content, &m_Dictionary);
    FeedPainter(painter);
    const auto& margins = m_rcDeviceMargins;
    // The base class's four device margins, passed in the array's order.
    painter.SetDeviceMargins(margins[0], margins[1], margins[2], margins[3]);
    painter.SetPageCount(GetPageTotal());
    // The frame sets m_nCurrentPage and m_rcPrintArea before each page is drawn.
    painter.DrawPage(dc, m_rcPrintArea, m_nCurrentPage);
}
