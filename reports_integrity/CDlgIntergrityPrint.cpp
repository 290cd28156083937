// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CDlgIntergrityPrint.h"

#include "LocalPath.h"
#include "AppSettings.h"
#include "CDlgPrintPage.h"
#include "CDrawIntergrityReport.h"
#include "CWordOffice.h"
#include "FileDialogs.h"
#include "IntegrityPrintRules.h"
#include "IntegrityWordExport.h"
#include "MessageSink.h"
#include "ProgramUtils.h"
#include "ScreenUtils.h"
#include "WaitThread.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using C = CIntergrityPrintContent;

// Binds a flag index to its check box caption in each language.
struct ItemCaption {
    int flag;
    const char* english;
    const char* chinese;
};

// Each table's order is the order of the boxes in its group. The flag indexes m_ItemBoxes, so each
// flag may appear only once across the tables.
constexpr ItemCaption kProjectItems[] = {
    {C::printProject, "PROJECT", "工程名称"},     {C::printTestUnit, "TEST UNIT", "检测单位"},
    {C::printOperatcr, "TESTER", "检测人员"},     {C::printReviewer, "REVIEWER", "审核人"},
    {C::printTestDate, "DATE", "检测日期"},       {C::printTestTime, "TEST TIME", "检测时间"},
};
constexpr ItemCaption kPileItems[] = {
    {C::printPileName, "PILE NAME", "桩号"}, {C::printLE, "LE", "测点桩长(LE)"}, {C::printDeltaT, "2L/C", "时间差(2L/C)"},
    {C::printAR, "CSA", "截面积"},           {C::printWC, "WC", "平均波速(WC)"},
};
constexpr ItemCaption kResultItems[] = {
    {C::printBeta, "BETA", "完整性系数(BETA)"},
    {C::printIntergrityLevel, "INTEGRITY LEVEL", "完整性类别"},
    {C::printDescription, "INTEGRITY", "完整性评价"},
    {C::printDFN, "PENETRATION", "贯入度"},
};
// The onset/peak pair is inserted before the last entry, so reflection time must stay at the end
// of this table.
constexpr ItemCaption kCurveItems[] = {
    {C::printFZV, "F-ZV", "F-ZV"},
    {C::printDW2UW, "DW-UW", "上下行波(DW-UW)"},
    {C::printDummyPile, "MODELING PILE", "模拟桩"},
    {C::printOrdinate, "ORDINATE", "纵坐标"},
    {C::printPileHead, "PILE HEAD", "桩头"},
    {C::printPileBottom, "PILE BOTTOM", "桩底"},
    {C::printDefect, "DEFECT", "缺陷"},
    {C::printReflectTime, "REFLECTION TIME", "桩底反射时间"},
};

bool English()
{
    // Only language 1 shows English; any other value shows the Chinese texts.
    return g_UiLanguage == 1;
}

QString Text(const char* english, const char* chinese)
{
    return QString::fromUtf8(English() ? english : chinese);
}

// The picture's path, from the save dialog started in the folder of the
// open file with the picture's name proposed in the interface's language;
// empty when cancelled.
QString AskPicturePath(QWidget* parent, const QString& folder, bool bmp)
{
    const QString extension = bmp ? QStringLiteral("bmp") : QStringLiteral("emf");
    FileDialogs::Request request;
    request.save = true;
    request.filters = {QStringLiteral(".%1 (*.%1)").arg(extension)};
    request.folder = folder;
    request.name = Text("High Strain Integrity Picture.", "高应变完整性图片.") + extension;
    return FileDialogs::Run(parent, request);
}

} // namespace

// The steps run in order. The file's options are loaded, or the defaults are used when that fails.
// An unoffered style is then replaced. The controls are built before UpdateData(false) fills them
// and before ApplyFormatStates reads the combo and the date box. The force unit and gravity always
// come from the context and the app settings, not from the file.
CDlgIntergrityPrint::CDlgIntergrityPrint(IntegrityDialogContext context, QWidget* parent)
    : CDlgPrintContent(context.pageSettings, context.mainWindow, parent),
      m_Content(context.pageSettings, context.settingsFolder), m_Context(std::move(context))
{
    m_nPageCount = 1;
    m_nLastDrawnPile = 0;
    if (!m_Content.Load())
        m_Content.ResetDefaults();
    // A style this interface does not offer (JiangSu stored from the Chinese
    // interface, opened in the English one) falls back to the style shown,
    // with that style's items: never a list on one style and the boxes of
    // another.
    if (const int shown = ShownReportStyle(m_Content.m_nReportStyle, English()); shown != m_Content.m_nReportStyle)
        m_Content.SelectStyle(shown);
    setWindowTitle(Text("Integrity Report Content", "完整性报告打印内容"));
    BuildControls();

    // The dictionary starts with the open record's values.
    if (m_Context.piles != nullptr)
        m_Context.piles->SetOpenValues(m_Dictionary);
    m_Content.m_strForceUnit = m_Context.forceUnit;
    m_Content.m_fGravity = appSettings().m_fGravity;
    UpdateData(false);
    ApplyFormatStates();
    EnsureTempFolder();
    // The piles are loaded once the dialog shows, under the wait cursor.
    QTimer::singleShot(100, this, [this] { OnTimer(); });
}

CDlgIntergrityPrint::~CDlgIntergrityPrint() = default;

QString CDlgIntergrityPrint::Tr(const char* english, const char* chinese) const
{
    return Text(english, chinese);
}

void CDlgIntergrityPrint::BuildControls()
{
    // Each box is stored at its flag's index. A flag with no entry in these tables keeps a null
    // box, which UpdateData and ApplyFormatStates skip.
    auto addGroup = [this](const char* english, const char* chinese, const auto& items) {
        auto* group = new QGroupBox(Tr(english, chinese), this);
        auto* layout = new QVBoxLayout(group);
        for (const ItemCaption& item : items) {
            auto* box = new QCheckBox(Tr(item.english, item.chinese), group);
            m_ItemBoxes[static_cast<std::size_t>(item.flag)] = box;
            layout->addWidget(box);
        }
        return group;
    };
    QGroupBox* project = addGroup("Project Info", "工程信息", kProjectItems);
    QGroupBox* pile = addGroup("Pile Info", "桩信息", kPileItems);
    QGroupBox* result = addGroup("Result Info", "结果参数", kResultItems);
    QGroupBox* curve = addGroup("Result Curve", "结果曲线", kCurveItems);
    auto* curveLayout = static_cast<QVBoxLayout*>(curve->layout());
    m_pOnset = new QRadioButton(Tr("ONSET POINT", "起跳"), curve);
    m_pPeak = new QRadioButton(Tr("PEAK POINT", "峰值"), curve);
    auto* headGroup = new QButtonGroup(curve);
    headGroup->addButton(m_pOnset, 0);
    headGroup->addButton(m_pPeak, 1);
    auto* headRow = new QHBoxLayout;
    headRow->addWidget(m_pOnset);
    headRow->addWidget(m_pPeak);
    // The onset/peak pair belongs with the pile head and the reflection time.
    curveLayout->insertLayout(curveLayout->count() - 1, headRow);
    curveLayout->addStretch();

    auto* picture = new QGroupBox(Tr("Picture Format", "图片格式"), this);
    auto* pictureLayout = new QHBoxLayout(picture);
    m_pEmf = new QRadioButton(QStringLiteral("EMF"), picture);
    m_pBmp = new QRadioButton(QStringLiteral("BMP"), picture);
    pictureLayout->addWidget(m_pEmf);
    pictureLayout->addWidget(m_pBmp);

    auto* format = new QGroupBox(Tr("Report Format", "报告样式"), this);
    auto* formatLayout = new QVBoxLayout(format);
    m_FormatCombo = new QComboBox(format);
    // The JiangSu format is a Chinese report: offered in Chinese only.
    const int formats = English() ? 1 : 2;
    for (int style = 0; style < formats; ++style)
        m_FormatCombo->addItem(QString::fromStdString(CIntergrityPrintContent::GetReportFormatName(style)));
    formatLayout->addWidget(m_FormatCombo);

    auto* buttons = new QVBoxLayout;
    auto addButton = [this, buttons](const char* english, const char* chinese, void (CDlgIntergrityPrint::*run)()) {
        auto* button = new QPushButton(Tr(english, chinese), this);
        // With auto-default off on every button, only Cancel answers Enter.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, run);
        buttons->addWidget(button);
        return button;
    };
    addButton("PageSetup", "页面设置", &CDlgIntergrityPrint::OnPageSetup);
    addButton("PrintPreview", "打印预览", &CDlgIntergrityPrint::OnPrintPreview);
    addButton("Print", "打印", &CDlgIntergrityPrint::OnPrint);
    addButton("Output to Word", "输出Doc", &CDlgIntergrityPrint::OnOutputToWord);
    addButton("Export Picture", "输出图片", &CDlgIntergrityPrint::OnExportPicture);
    buttons->addStretch();
    QPushButton* cancel = addButton("Cancel", "退出", &CDlgIntergrityPrint::reject);
    // Enter closes the dialog as Cancel does.
    cancel->setDefault(true);

    auto* grid = new QGridLayout(this);
    grid->addWidget(project, 0, 0);
    grid->addWidget(pile, 1, 0);
    grid->addWidget(result, 2, 0);
    grid->addWidget(curve, 0, 1, 2, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(picture);
    right->addWidget(format);
    right->addStretch();
    grid->addLayout(right, 2, 1);
    grid->addLayout(buttons, 0, 2, 3, 1);

    // activated fires only on a user's choice, not on setCurrentIndex in UpdateData, so loading
    // the values does not reselect the style's items.
    connect(m_FormatCombo, &QComboBox::activated, this, [this] { OnFormatChanged(); });
    connect(ItemBox(C::printTestDate), &QCheckBox::clicked, this, [this] { OnDateClicked(); });
    // Only F-ZV and DW-UW are guarded, so that at least one curve stays checked.
    for (const int flag : {C::printFZV, C::printDW2UW})
        connect(ItemBox(flag), &QCheckBox::clicked, this, [this, flag] { OnCurveClicked(flag); });
}

// With save true, the controls are written into m_Content (checked gives 1); with save false,
// m_Content is shown on the controls (any nonzero value checks).
void CDlgIntergrityPrint::UpdateData(bool save)
{
    for (int flag = 0; flag < C::kFlagCount; ++flag) {
        QCheckBox* box = ItemBox(flag);
        if (box == nullptr)
            continue;
        int& value = m_Content.m_nFlags[static_cast<std::size_t>(flag)];
        if (save)
            value = box->isChecked() ? 1 : 0;
        else
            box->setChecked(value != 0);
    }
    int& headAt = m_Content.m_nFlags[C::printTopOrRise];
    if (save) {
        headAt = m_pPeak->isChecked() ? 1 : 0;
        m_Content.m_nBitmapFormat = m_pBmp->isChecked() ? 1 : 0;
        // The index is -1 when nothing is selected; it is stored as style 0.
        m_Content.m_nReportStyle = std::max(m_FormatCombo->currentIndex(), 0);
    } else {
        (headAt != 0 ? m_pPeak : m_pOnset)->setChecked(true);
        (m_Content.m_nBitmapFormat != 0 ? m_pBmp : m_pEmf)->setChecked(true);
        // A stored style this interface does not offer is shown as the style ShownReportStyle
        // picks.
        m_FormatCombo->setCurrentIndex(ShownReportStyle(m_Content.m_nReportStyle, English()));
    }
}

void CDlgIntergrityPrint::ApplyFormatStates()
{
    // Which boxes can be used depends on the shown format and on whether the date box is checked.
    const IntegrityItemStates enabled =
        IntegrityItemsEnabled(m_FormatCombo->currentIndex(), ItemBox(C::printTestDate)->isChecked());
    for (int flag = 0; flag < C::kFlagCount; ++flag) {
        if (QCheckBox* box = ItemBox(flag))
            box->setEnabled(enabled[static_cast<std::size_t>(flag)]);
    }
}

// Runs once, 100 ms after construction. The messages come after the cursor is restored, so they
// are not shown under the wait cursor.
void CDlgIntergrityPrint::OnTimer()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const IntegrityPileSetup setup = SetUpIntegrityPiles(m_Context.piles, m_Dictionary);
    QGuiApplication::restoreOverrideCursor();
    m_nCopyCount = setup.copyCount;
    m_nLastDrawnPile = setup.lastDrawnPile;
    if (setup.noneMarked)
        ShowInfoBox(NoMarkedFileText());
    if (!setup.skipped.empty())
        ShowInfoBox(SkippedPilesText(setup.skipped));
}

// Reads the controls first. When FindEmptyItemGroup reports a group with nothing chosen, the user
// is asked, and No cancels the output.
bool CDlgIntergrityPrint::CollectContent()
{
    UpdateData(true);
    const EmptyItemGroup empty = FindEmptyItemGroup(m_FormatCombo->currentIndex(), m_Content.m_nFlags);
    if (empty != EmptyItemGroup::None &&
        ShowMessageBox(EmptyItemQuestion(empty), MsgBox::MB_YESNO | MsgBox::MB_ICONQUESTION) == MsgBox::IDNO)
        return false;
    // With piles loaded the value becomes -1, which OnExportPicture reads as no pile drawn yet.
    m_nLastDrawnPile = m_Dictionary.GetPileCount() != 0 ? -1 : 0;
    return true;
}

// Reads the controls first so the file gets what is shown. The result of Save is not checked here.
void CDlgIntergrityPrint::SaveOptions()
{
    UpdateData(true);
    m_Content.Save();
}

void CDlgIntergrityPrint::OnOutputToWord()
{
    if (!CollectContent())
        return;
    SaveOptions();
    IntegrityWordRequest request;
    request.content = &m_Content;
    request.dictionary = &m_Dictionary;
    request.pileCount = m_nCopyCount;
    request.pageSettings = m_Context.pageSettings;
    request.templatePath = GetIntegrityTemplatePath(m_Content.m_nReportStyle);
    // Without a set output path, a new path is made for a document to be shown.
    request.outputPath = m_strWordOutputPath.empty() ? NewWordShowPath() : m_strWordOutputPath;
    request.openWhenDone = m_bOpenWordDocument;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    StartWaitThread(Tr("Please wait for the report to complete", "正在导出完整性报告，请稍后..."));
    // The write runs on this thread; the wait thread only shows the wait message meanwhile.
    const IntegrityWordResult result = WriteIntegrityWordReport(request);
    StopWaitThread();
    QGuiApplication::restoreOverrideCursor();
    // A failure with no message stays silent here.
    if (!result.ok && !result.message.empty())
        ShowInfoBox(result.message);
}

void CDlgIntergrityPrint::OnPrintPreview()
{
    if (!CollectContent())
        return;
    SaveOptions();
    Preview(Tr("CASE Integrity Report", "CASE完整性报告"));
}

void CDlgIntergrityPrint::OnPrint()
{
    if (!CollectContent())
        return;
    SaveOptions();
    Print(Tr("CASE Integrity Report", "CASE完整性报告"));
}

void CDlgIntergrityPrint::OnPageSetup()
{
    // Without shared page settings, the button does nothing.
    if (m_Context.pageSettings == nullptr)
        return;
    CDlgPrintPage dialog(m_Context.pageSettings, this);
    dialog.exec();
}

void CDlgIntergrityPrint::OnExportPicture()
{
    // No CollectContent here, so no empty-group question is asked. The format comes from the
    // controls just saved.
    SaveOptions();
    const bool bmp = m_Content.m_nBitmapFormat != 0;
    const QString folder = FileDialogs::RecordFolder(m_Context.openFilePath);
    const QString path = AskPicturePath(this, folder, bmp);
    if (path.isEmpty())
        return;
    // The texts and the curves of the picture come from one pile: the one
    // drawn last, else the first.
    if (m_Dictionary.GetPileCount() > 0) {
        // A value of -1 (none drawn yet) gives pile 0, the first.
        const int pile = std::max(m_nLastDrawnPile, 0);
        m_Dictionary.SelectPile(pile);
        m_nLastDrawnPile = pile;
    }
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    CDrawIntergrityReport painter(&m_Content, &m_Dictionary);
    const std::string bytes = localpath::ToBytes(path);
    const bool written = bmp ? painter.ExportBmp(184, 145, bytes) : painter.ExportEmf(184, 145, bytes);
    QGuiApplication::restoreOverrideCursor();
    // A failed picture has been reported by the painter.
    if (written)
        OpenInExplorer(path, Tr("Do you want to show the picture in its folder?", "图片输出完成，是否在文件夹中显示该文件！"));
}

void CDlgIntergrityPrint::OnFormatChanged()
{
    UpdateData(true);
    // SelectStyle sets the chosen style's items, and UpdateData(false) shows them before the
    // enabled states are applied.
    m_Content.SelectStyle(m_Content.m_nReportStyle);
    UpdateData(false);
    ApplyFormatStates();
}

void CDlgIntergrityPrint::OnDateClicked()
{
    QCheckBox* date = ItemBox(C::printTestDate);
    QCheckBox* time = ItemBox(C::printTestTime);
    // Time can only be printed with the date: unchecking the date clears and disables the time
    // box.
    if (!date->isChecked())
        time->setChecked(false);
    time->setEnabled(date->isChecked());
}

void CDlgIntergrityPrint::OnCurveClicked(int flag)
{
    UpdateData(true);
    // For example, unchecking F-ZV while DW-UW is already off leaves no curve. The user is told,
    // and F-ZV is checked again with its flag restored to 1.
    if (!CurveItemsEmpty(m_Content.m_nFlags))
        return;
    ShowInfoBox(English() ? "You must select a curve item (F-ZV or DW-UW) !" : "曲线F-ZV与上下行波(DW-UW)必须勾选一个！");
    ItemBox(flag)->setChecked(true);
    m_Content.m_nFlags[static_cast<std::size_t>(flag)] = 1;
}

void CDlgIntergrityPrint::DrawReportPage(DeviceContext& dc)
{
    // Draws the pile at m_nLastDrawnPile, with the dialog itself passed to the drawing call.
    DrawIntegrityPile(dc, m_Content, m_Dictionary, m_nLastDrawnPile, *this);
}
