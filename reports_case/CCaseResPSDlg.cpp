// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CCaseResPSDlg.h"

#include "AppSettings.h"
#include "CBlowRecord.h"
#include "CCaseHeadSetData.h"
#include "CCaseHeadSetdlg.h"
#include "CCaseResConfig.h"
#include "CDlgPrintPage.h"
#include "CaseReportItemSource.h"
#include "ForceUnit.h"
#include "FrameState.h"
#include "ProgramUtils.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// An English and a Chinese caption for one widget, both UTF-8; Pick chooses between them when the
// widgets are built.
struct Caption {
    const char* english;
    const char* chinese;
};

QString Pick(const Caption& caption)
{
    // Only language 1 gives the English text; any other value of g_UiLanguage gives the Chinese
    // one.
    return QString::fromUtf8(g_UiLanguage == 1 ? caption.english : caption.chinese);
}

// The order of these captions is the order of m_pProject, whose indices the model's project checks
// share, so kTestDate and kTestTime pick boxes from this list. MakeGroup takes the array by its
// length, so a caption count that differs from the box array fails to compile.
const Caption kProjectBoxes[] = {
    {"PROJECT", "工地名称(PROJECT)"},       {"PILE NAME", "桩号(PILE NAME)"},
    {"TEST COMPANY", "检测单位(TESTING UNIT)"}, {"OPERATOR", "检测人员(OPERATOR)"},
    {"HAMMER WEIGHT", "锤重(HAMMER WEIGHT)"}, {"DROP HEIGHT", "落高(DROP HEIGHT)"},
    {"FILE", "文件名称(FILE)"},             {"TEST DATE", "检测日期(DATE)"},
    {"TIME", "检测时间(TIME)"},             {"BLOW NUMBER", "锤数(BLOW NUMBER)"},
};
// These eight captions fill m_pCurves[0] to [7]; slot kOrigin and the one after it hold the origin
// and summary boxes, which BuildWidgets makes in groups of their own.
const Caption kResultCurveBoxes[] = {
    {"F-ZV", "F-ZV"},
    {"DW-UW", "上下行波(DW-UW)"},
    {"Energy-D", "能量位移曲线(Energy-D)"},
    {"UW-D", "上行波位移曲线(UW-D)"},
    {"Energy", "能量曲线(Energy)"},
    {"D", "位移曲线(D)"},
    {"Rsk", "侧阻力曲线(Rsk)"},
    {"Tp", "拉力曲线(Tp)"},
};
const Caption kOriginBox = {"Origin", "原始曲线(Origin)"};
const Caption kResultsInfoBox = {"Results Info", "结果汇总表"};
// Fourteen pile boxes in five columns make three rows, the last holding four.
const Caption kPileBoxes[] = {
    {"LE", "总桩长(LE)"},         {"SP", "容重(SP)"},           {"LP", "灌入深度(LP)"},
    {"PILE TYPE", "桩型(PILE TYPE)"}, {"EM", "弹性模量(EM)"},     {"DIA", "桩径(DIA)"},
    {"CSA", "截面积(AR)"},        {"JC", "阻尼系数(JC)"},       {"DATECONS", "灌注日期(DATECONS)"},
    {"WS", "弹性波速(WS)"},       {"Imp.", "波阻抗(EA/C)"},     {"2L/C", "时间差(2L/C)"},
    {"SPREADDIA", "扩底信息(SPREADDIA)"}, {"WC", "平均波速(WC)"},
};
// Fourteen result boxes in five columns fill rows 0 to 2 and leave row 3 free, where BuildWidgets
// puts the two BETA radios.
const Caption kResultBoxes[] = {
    {"RMX", "最大阻力法(RMX)"},    {"VMX", "最大质点速度(VMX)"},       {"CSX", "最大压应力(CSX)"},
    {"BminL", "最小完整性对应位置(BminL)"}, {"DMX", "桩顶最大位移(DMX)"}, {"RSU", "卸载法(RSU)"},
    {"DFN", "最终位移(DFN)"},      {"TSX", "最大拉应力(TSX)"},         {"RSP", "阻尼系数法(RSP)"},
    {"RTL", "总阻力(RTL)"},        {"FMX", "最大打击力(FMX)"},         {"EMX", "最大能量(EMX)"},
    {"Integrity", "完整性"},       {"RMN", "最小阻力法(RMN)"},
};
// The order gives the radios' ids in the button group and the model's m_nBetaMode: 0 for the first
// caption, 1 for the second.
const Caption kBetaModes[] = {
    {"BETA", "完整性系数(BETA)"},
    {"BETA/Integrity category", "完整性系数(BETA)/完整性类别"},
};
// The combo index of a format is the format number that OnFormatChange and CreateReportBuilder
// receive.
const Caption kFormats[] = {
    {"Format 1", "报告格式一"}, {"Format 2", "报告格式二"}, {"Format 3", "报告格式三"},
    {"Format 4", "报告格式四"}, {"Format 5", "报告格式五"},
};
// Shown by OnTimer when the item build finds no marked file.
const Caption kNoMarkedFile = {
    "No CASE result file is checked for output; the report shows the file that is open.",
    "当前未勾选任何需要输出cas结果文件，程序将默认输出当前打开文件！"};
// Shown by RunOutput when the output's callback is unset.
const Caption kNotAvailable = {"This output is not available in this version.", "此版本尚未提供此输出。"};

constexpr int kTestDate = CCaseReportModel::kTestDate;
constexpr int kTestTime = CCaseReportModel::kTestTime;
// Index of the origin box in m_pCurves, right after the eight result curves; kOrigin + 1 is the
// results summary box, so m_pCurves needs at least ten slots.
constexpr int kOrigin = 8;
constexpr int kIntegrity = CCaseReportModel::kIntegrity;

// Any nonzero state checks its box; the static_assert keeps box and state arrays the same length.
template <std::size_t N, std::size_t M>
void ToBoxes(const std::array<QCheckBox*, N>& boxes, const std::array<int, M>& states)
{
    static_assert(N == M);
    for (std::size_t i = 0; i < N; ++i)
        boxes[i]->setChecked(states[i] != 0);
}

// States come back as 1 or 0 only, whatever nonzero value they held before.
template <std::size_t N, std::size_t M>
void FromBoxes(const std::array<QCheckBox*, N>& boxes, std::array<int, M>& states)
{
    static_assert(N == M);
    for (std::size_t i = 0; i < N; ++i)
        states[i] = boxes[i]->isChecked() ? 1 : 0;
}

// Box i goes to row i / columns, column i % columns: with five columns box 7 lands at row 1,
// column 2. Each box is a child of the group, and its pointer is written into boxes.
template <std::size_t N>
QGroupBox* MakeGroup(const Caption& title, std::array<QCheckBox*, N>& boxes, const Caption (&captions)[N],
                     int columns, QWidget* parent)
{
    auto* group = new QGroupBox(Pick(title), parent);
    auto* grid = new QGridLayout(group);
    for (std::size_t i = 0; i < N; ++i) {
        boxes[i] = new QCheckBox(Pick(captions[i]), group);
        grid->addWidget(boxes[i], static_cast<int>(i) / columns, static_cast<int>(i) % columns);
    }
    return group;
}

} // namespace

// m_Model is built from the page settings first. The header dialog must exist before the
// item-header callback is set, as the callback calls into it.
CCaseResPSDlg::CCaseResPSDlg(FrameState& frame, CPrintPageSettings* pageSettings, std::string settingsFolder,
                             QWidget* parent)
    : QDialog(parent),
      m_Model(pageSettings),
      m_Frame(frame),
      m_strSettingsFolder(std::move(settingsFolder))
{
    m_pHeadSetDlg = new CCaseHeadSetdlg(CCaseHeadSetData::DefaultFolder(m_strSettingsFolder), this);
    // Puts an item's own header entries under the captions and values the model prints, through
    // the header dialog.
    m_Model.m_fnMapItemHeader = [this](const CReportItem& item) {
        m_pHeadSetDlg->ResolveItemHeaderValues(m_Model.m_strHeaderCaptions, m_Model.m_strHeaderValues,
                                               item.m_strHeader, CCaseReportModel::kHeaderCount);
    };
    BuildWidgets();
}

CCaseResPSDlg::~CCaseResPSDlg()
{
    // The layout reads the model; it goes first.
    m_pBuilder.reset();
    // The callback captures this; clearing it keeps the model, which outlives this body, from
    // reaching the header dialog.
    m_Model.m_fnMapItemHeader = nullptr;
}

void CCaseResPSDlg::BuildWidgets()
{
    // Left column: the project, curve, sensor, pile and result groups; right column: the header,
    // page, format, output and OK/Cancel controls.
    setWindowTitle(Pick({"Output CASE Report", "CASE报告输出"}));
    auto* top = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    top->addLayout(left, 1);

    left->addWidget(MakeGroup({"Project Info", "工程信息"}, m_pProject, kProjectBoxes, 5, this));

    auto* curveRow = new QHBoxLayout;
    // A temporary of exactly eight, as MakeGroup needs the box count to match the eight curve
    // captions; the pointers are then copied into the first eight slots of m_pCurves.
    std::array<QCheckBox*, 8> curves{};
    curveRow->addWidget(MakeGroup({"Results Curves", "结果曲线"}, curves, kResultCurveBoxes, 4, this), 1);
    std::copy(curves.begin(), curves.end(), m_pCurves.begin());
    auto* side = new QVBoxLayout;
    auto* origin = new QGroupBox(Pick({"Origin Curve", "原始曲线"}), this);
    m_pCurves[kOrigin] = new QCheckBox(Pick(kOriginBox), origin);
    (new QVBoxLayout(origin))->addWidget(m_pCurves[kOrigin]);
    auto* summary = new QGroupBox(Pick({"Results Summary Table", "结果汇总表"}), this);
    m_pCurves[kOrigin + 1] = new QCheckBox(Pick(kResultsInfoBox), summary);
    (new QVBoxLayout(summary))->addWidget(m_pCurves[kOrigin + 1]);
    side->addWidget(origin);
    side->addWidget(summary);
    curveRow->addLayout(side);
    left->addLayout(curveRow);

    auto* sensors = new QGroupBox(Pick({"Sensor Info", "传感器参数"}), this);
    auto* sensorGrid = new QGridLayout(sensors);
    // Mode 0 captions only to give the boxes a text; SetSensorBoxes replaces them with those of
    // the current sensor mode each time the dialog opens.
    const std::array<std::string, 6> sensorCaptions = CCaseReportModel::SensorCheckCaptions(0);
    // Boxes beyond the sixth take these captions and stay hidden; hidden[i - 6] allows no more
    // than eight sensor boxes.
    const char* const hidden[] = {"V1/V2", "V4"};
    for (std::size_t i = 0; i < m_pSensors.size(); ++i) {
        const QString text = i < 6 ? QString::fromStdString(sensorCaptions[i]) : QString::fromLatin1(hidden[i - 6]);
        m_pSensors[i] = new QCheckBox(text, sensors);
        sensorGrid->addWidget(m_pSensors[i], 0, static_cast<int>(i));
        m_pSensors[i]->setVisible(i < 6);
    }
    left->addWidget(sensors);

    left->addWidget(MakeGroup({"Pile Info", "桩信息"}, m_pPile, kPileBoxes, 5, this));
    QGroupBox* result = MakeGroup({"Result Info", "结果参数"}, m_pResult, kResultBoxes, 5, this);
    // The cast holds because MakeGroup gives every group a QGridLayout.
    auto* resultGrid = static_cast<QGridLayout*>(result->layout());
    // The button group makes the two radios exclusive; their ids equal the beta modes.
    m_pBetaGroup = new QButtonGroup(this);
    for (std::size_t i = 0; i < m_pBeta.size(); ++i) {
        m_pBeta[i] = new QRadioButton(Pick(kBetaModes[i]), result);
        m_pBetaGroup->addButton(m_pBeta[i], static_cast<int>(i));
        // Row 3, columns 2 and 4, each spanning two columns, under the last row of result boxes.
        resultGrid->addWidget(m_pBeta[i], 3, 2 + static_cast<int>(i) * 2, 1, 2);
    }
    left->addWidget(result);

    auto* right = new QVBoxLayout;
    top->addLayout(right);
    auto* headers = new QPushButton(Pick({"Headers Setting", "表头设置"}), this);
    auto* pageSetup = new QPushButton(Pick({"Print PageSetup", "打印页面设置"}), this);
    right->addWidget(headers);
    right->addWidget(pageSetup);
    right->addWidget(new QLabel(Pick({"Report Format", "报告模式选择"}), this));
    m_pFormat = new QComboBox(this);
    for (const Caption& format : kFormats)
        m_pFormat->addItem(Pick(format));
    right->addWidget(m_pFormat);
    m_pOperate = new QGroupBox(Pick({"Operate", "操作"}), this);
    auto* operate = new QVBoxLayout(m_pOperate);
    auto* word = new QPushButton(Pick({"Output to Word", "输出DOC"}), m_pOperate);
    auto* preview = new QPushButton(Pick({"Print Preview", "打印预览"}), m_pOperate);
    auto* print = new QPushButton(Pick({"Print", "打印"}), m_pOperate);
    for (QPushButton* button : {word, preview, print})
        operate->addWidget(button);
    right->addWidget(m_pOperate);
    right->addStretch(1);
    m_pOk = new QPushButton(Pick({"OK", "确定"}), this);
    m_pCancel = new QPushButton(Pick({"Cancel", "退出"}), this);
    right->addWidget(m_pOk);
    right->addWidget(m_pCancel);
    // Enter is handled in keyPressEvent: no button is the default.
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(false);

    connect(headers, &QPushButton::clicked, this, &CCaseResPSDlg::OnHeadersSetting);
    connect(pageSetup, &QPushButton::clicked, this, &CCaseResPSDlg::OnPageSetup);
    connect(word, &QPushButton::clicked, this, &CCaseResPSDlg::OnOutputWord);
    connect(preview, &QPushButton::clicked, this, &CCaseResPSDlg::OnPrintPreview);
    connect(print, &QPushButton::clicked, this, &CCaseResPSDlg::OnPrint);
    connect(m_pOk, &QPushButton::clicked, this, &CCaseResPSDlg::OnBatchOK);
    connect(m_pCancel, &QPushButton::clicked, this, &CCaseResPSDlg::reject);
    // activated fires only on the engineer's choice, not on setCurrentIndex in OnInitDialog, so
    // opening the dialog stores no format's selection.
    connect(m_pFormat, &QComboBox::activated, this, &CCaseResPSDlg::OnFormatChange);
    // clicked, unlike toggled, is not sent by setChecked, so UpdateControls setting the boxes does
    // not run these handlers again.
    connect(m_pProject[kTestDate], &QCheckBox::clicked, this, &CCaseResPSDlg::OnTestDateClicked);
    connect(m_pResult[kIntegrity], &QCheckBox::clicked, this, &CCaseResPSDlg::OnIntegrityClicked);
}

// --- Preparing and opening ----------------------------------------------------

std::string CCaseResPSDlg::EnlargedEnd() const
{
    // The frame's belled-end text, handed to the record texts and the header values.
    return m_Frame.GetBelledInfo();
}

// The configuration object is made once and reloaded on every call; when loading fails the model
// falls back to its reset selection. Then come the force unit, the sensor captions, the open
// record's texts and the header values, in that order.
void CCaseResPSDlg::PrepareReport()
{
    if (!m_pConfig)
        m_pConfig = std::make_unique<CCaseResConfig>(&m_Model, CCaseResConfig::DefaultPath(m_strSettingsFolder));
    if (!m_pConfig->Load())
        m_Model.ResetSelection();
    m_Model.SetForceUnit(GetForceUnitText().toStdString(), appSettings().m_fGravity);
    m_Model.SetSensorCaptions(appSettings().m_nSensorMode);
    FillOpenRecordTexts(m_Model, m_Frame, EnlargedEnd());
    CCaseHeadSetdlg::LoadDocumentHeaderValues(m_Frame.GetTestInfo(), EnlargedEnd());
    m_pHeadSetDlg->ResolveHeaderValues(m_Model.m_strHeaderCaptions, m_Model.m_strHeaderValues);
}

void CCaseResPSDlg::showEvent(QShowEvent* event)
{
    // Only the show from show() or exec() initialises; a spontaneous show, such as the window
    // system restoring the window, keeps what the engineer set.
    if (!event->spontaneous())
        OnInitDialog();
    QDialog::showEvent(event);
}

// SetSensorBoxes sets the model's sensor checks before UpdateControls shows them, and
// CreateReportBuilder reads the boxes back before applying its format's selection, so the order of
// these steps matters.
void CCaseResPSDlg::OnInitDialog()
{
    m_Model.SetForceUnit(GetForceUnitText().toStdString(), appSettings().m_fGravity);
    CCaseHeadSetdlg::LoadDocumentHeaderValues(m_Frame.GetTestInfo(), EnlargedEnd());
    m_pHeadSetDlg->ResolveHeaderValues(m_Model.m_strHeaderCaptions, m_Model.m_strHeaderValues);
    SetSensorBoxes();
    // The boxes show the prepared selection before the layout reads them.
    UpdateControls();
    m_pFormat->setCurrentIndex(m_Model.m_nFormat);
    CreateReportBuilder(m_Model.m_nFormat);
    // Truncated, never below 1: 144 dpi gives 1, 192 dpi gives 2, 72 dpi gives 1.
    m_nScreenScale = std::max(1, static_cast<int>(logicalDpiX() / 96.0));
    UpdateBetaRadios();
    ShowOutputButtons();
    m_Model.m_pReportCalc = &m_Frame.GetCaseCalc();
    m_Model.m_pReportRecord = &m_Frame.GetBlowRecord();
    // The item list is emptied here and rebuilt by OnTimer 100 ms later, once the dialog has been
    // shown.
    m_Model.m_nReportFileType = -1;
    m_Model.m_Items.Clear();
    QTimer::singleShot(100, this, &CCaseResPSDlg::OnTimer);
}

// Slots 2 and 5 stand for a strain or acceleration pair, so they are available only when both
// channels are. A null or unmeasured channel disables its box, and each available sensor is
// checked, replacing any stored sensor choice.
void CCaseResPSDlg::SetSensorBoxes()
{
    const CBlowRecord& record = m_Frame.GetBlowRecord();
    const auto valid = [](const auto* channel) { return channel != nullptr && channel->IsMeasured(); };
    const bool strain[2] = {valid(record.GetStrainChannel(0)), valid(record.GetStrainChannel(1))};
    const bool accel[2] = {valid(record.GetAccelChannel(0)), valid(record.GetAccelChannel(1))};
    m_bSensorAvailable = {strain[0], strain[1], strain[0] && strain[1], accel[0], accel[1], accel[0] && accel[1]};
    const std::array<std::string, 6> captions = CCaseReportModel::SensorCheckCaptions(appSettings().m_nSensorMode);
    for (std::size_t i = 0; i < m_bSensorAvailable.size(); ++i) {
        m_pSensors[i]->setText(QString::fromStdString(captions[i]));
        m_Model.m_nSensorChecks[i] = m_bSensorAvailable[i] ? 1 : 0;
    }
}

void CCaseResPSDlg::OnTimer()
{
    // The wait cursor covers the item build only and is restored before any message box.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ReportItemsFrom from = BuildReportItems(m_Model, m_Frame, EnlargedEnd());
    QApplication::restoreOverrideCursor();
    if (from == ReportItemsFrom::NoneMarked)
        ShowInfoBox(Pick(kNoMarkedFile).toStdString());
}

// Forwards to the model, which is false for an index outside the item list.
bool CCaseResPSDlg::LoadItem(const int& index)
{
    return m_Model.LoadItem(index);
}

// --- The boxes ------------------------------------------------------------------

void CCaseResPSDlg::ReadControls()
{
    FromBoxes(m_pProject, m_Model.m_nProjectChecks);
    FromBoxes(m_pCurves, m_Model.m_nCurveChecks);
    FromBoxes(m_pSensors, m_Model.m_nSensorChecks);
    FromBoxes(m_pPile, m_Model.m_nPileChecks);
    FromBoxes(m_pResult, m_Model.m_nResultChecks);
    // Mode 1 only when the second radio is checked; otherwise 0.
    m_Model.m_nBetaMode = m_pBeta[1]->isChecked() ? 1 : 0;
}

void CCaseResPSDlg::UpdateControls()
{
    ToBoxes(m_pProject, m_Model.m_nProjectChecks);
    ToBoxes(m_pCurves, m_Model.m_nCurveChecks);
    ToBoxes(m_pSensors, m_Model.m_nSensorChecks);
    ToBoxes(m_pPile, m_Model.m_nPileChecks);
    ToBoxes(m_pResult, m_Model.m_nResultChecks);
    // Any beta mode but 1 selects the first radio.
    m_pBeta[m_Model.m_nBetaMode == 1 ? 1 : 0]->setChecked(true);

    // A format that locks the item choice disables the project, pile and result boxes; the curve
    // boxes are not locked by it.
    const bool unlocked = m_Model.m_bItemChecksEnabled;
    for (QCheckBox* box : m_pProject)
        box->setEnabled(unlocked);
    for (QCheckBox* box : m_pPile)
        box->setEnabled(unlocked);
    for (QCheckBox* box : m_pResult)
        box->setEnabled(unlocked);
    // The time is printed inside the test date, so it needs the date.
    m_pProject[kTestTime]->setEnabled(unlocked && m_pProject[kTestDate]->isChecked());
    // The origin curve is offered in format 0 only.
    m_pCurves[kOrigin]->setEnabled(m_Model.m_nFormat == 0);
    for (std::size_t i = 0; i < m_bSensorAvailable.size(); ++i)
        m_pSensors[i]->setEnabled(m_bSensorAvailable[i]);
}

void CCaseResPSDlg::UpdateBetaRadios()
{
    // Follows the Integrity box on screen, not the model, so it is right straight after a click.
    const bool integrity = m_pResult[kIntegrity]->isChecked();
    for (QRadioButton* radio : m_pBeta)
        radio->setEnabled(integrity);
}

void CCaseResPSDlg::ShowOutputButtons()
{
    // Batch mode hides the output buttons and shows OK; outside it the reverse.
    m_pOperate->setVisible(!m_bBatchMode);
    m_pOk->setVisible(m_bBatchMode);
}

void CCaseResPSDlg::SetBatchMode(const int& flag)
{
    m_bBatchMode = flag != 0;
    ShowOutputButtons();
}

void CCaseResPSDlg::OnTestDateClicked()
{
    ReadControls();
    // Clearing the date clears the time in the model, and UpdateControls then unchecks and
    // disables the time box.
    if (m_Model.m_nProjectChecks[kTestDate] == 0)
        m_Model.m_nProjectChecks[kTestTime] = 0;
    UpdateControls();
}

void CCaseResPSDlg::OnIntegrityClicked()
{
    UpdateBetaRadios();
}

// --- Format -------------------------------------------------------------------

void CCaseResPSDlg::CreateReportBuilder(int format)
{
    // The old layout goes first. A format outside 0 to kFormatCount - 1 leaves no layout, and
    // GetReportBuilder then returns null.
    m_pBuilder.reset();
    if (format < 0 || format >= CCaseReportModel::kFormatCount)
        return;
    if (m_Outputs.makeBuilder)
        m_pBuilder = m_Outputs.makeBuilder(format, m_Model);
    // makeBuilder may be unset or return null for a format; the base layout is used then.
    if (!m_pBuilder)
        m_pBuilder = std::make_unique<CReportBuilder>(&m_Model, format);
    // The boxes go into the model so that the layout's default selection starts from what the
    // screen shows; UpdateControls then shows the result and its locks.
    ReadControls();
    m_pBuilder->ApplyDefaultSelection();
    UpdateControls();
}

void CCaseResPSDlg::OnFormatChange(int format)
{
    // The leaving format's selection is stored under its own number before m_nFormat changes; then
    // the new format's stored selection is loaded, or its defaults applied when none is stored or
    // there is no configuration.
    m_Model.m_nPrevFormat = m_Model.m_nFormat;
    ReadControls();
    if (m_pConfig)
        m_pConfig->StoreReport(m_Model.m_nPrevFormat, true);
    m_Model.m_nFormat = format;
    CreateReportBuilder(format);
    if (!m_pConfig || !m_pConfig->LoadReport(format, true))
        m_Model.ApplyFormatDefaults(format);
    UpdateControls();
    UpdateBetaRadios();
}

// --- Small commands -----------------------------------------------------------

bool CCaseResPSDlg::RunHeadersDialog()
{
    // Virtual so that tests can answer the header dialog without showing it.
    return m_pHeadSetDlg->exec() == QDialog::Accepted;
}

void CCaseResPSDlg::RunPageSetup()
{
    // A modal page dialog on the stack, working on the application's page settings.
    CDlgPrintPage page(m_Model.m_pPageSettings, this);
    page.exec();
}

void CCaseResPSDlg::OnHeadersSetting()
{
    // kSlotCount entries are copied each way, so the model's header arrays must hold at least that
    // many; a cancelled dialog leaves the model as it was.
    constexpr std::size_t kSlots = CCaseHeadSetdlg::kSlotCount;
    std::copy_n(m_Model.m_strHeaderCaptions.begin(), kSlots, m_pHeadSetDlg->m_strTitles.begin());
    std::copy_n(m_Model.m_strHeaderValues.begin(), kSlots, m_pHeadSetDlg->m_strValues.begin());
    m_pHeadSetDlg->m_bTwoRows = m_Model.m_bTwoHeaderRows;
    if (!RunHeadersDialog())
        return;
    std::copy_n(m_pHeadSetDlg->m_strTitles.begin(), kSlots, m_Model.m_strHeaderCaptions.begin());
    std::copy_n(m_pHeadSetDlg->m_strValues.begin(), kSlots, m_Model.m_strHeaderValues.begin());
    m_Model.m_bTwoHeaderRows = m_pHeadSetDlg->m_bTwoRows;
}

void CCaseResPSDlg::OnPageSetup()
{
    // Without page settings the button does nothing.
    if (m_Model.m_pPageSettings != nullptr)
        RunPageSetup();
}

void CCaseResPSDlg::SaveConfig()
{
    // The boxes are read first so the saved configuration is what the screen shows; before
    // PrepareReport has run there is no configuration and nothing is saved.
    ReadControls();
    if (m_pConfig)
        m_pConfig->Save();
}

void CCaseResPSDlg::reject()
{
    // Reached from Cancel, Escape and the close box alike.
    SaveConfig();
    QDialog::reject();
}

void CCaseResPSDlg::OnBatchOK()
{
    // The batch writes every pile with this choice: a selection that breaks
    // a limit is refused here, once, before any file is written, and the
    // dialog stays open for it to be mended.
    if (m_bBatchMode) {
        ReadControls();
        if (!m_Model.CheckSelection())
            return;
    }
    // Hidden before the export runs, so the export callback works with the dialog off screen;
    // outside batch mode no selection check is made.
    hide();
    if (m_bBatchMode && m_fnExport)
        m_fnExport(this);
    SaveConfig();
    QDialog::accept();
}

void CCaseResPSDlg::keyPressEvent(QKeyEvent* event)
{
    // Return, or keypad Enter, with no other modifier runs OnBatchOK even outside batch mode,
    // which accepts the dialog; any other key or modifier goes to QDialog.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            OnBatchOK();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

// --- Outputs ------------------------------------------------------------------

bool CCaseResPSDlg::PrepareOutput(bool printing)
{
    ReadControls();
    if (!m_Model.CheckSelection())
        return false;
    m_Model.PrepareResultTexts();
    // A print run sets the printing flag and clears m_bOriginShown; Word output leaves
    // m_bOriginShown as it is.
    m_Model.m_bPrinting = printing;
    if (printing)
        m_Model.m_bOriginShown = 0;
    return true;
}

void CCaseResPSDlg::RunOutput(const std::function<void(CCaseResPSDlg&)>& output)
{
    // An unset output shows the not-available message and nothing more.
    if (output)
        output(*this);
    else
        ShowInfoBox(Pick(kNotAvailable).toStdString());
}

void CCaseResPSDlg::OnOutputWord()
{
    if (!PrepareOutput(false))
        return;
    // In batch mode Word needs a save path; without one it stops silently after the selection
    // checks.
    if (m_bBatchMode && m_strSavePath.empty())
        return;
    RunOutput(m_Outputs.outputWord);
}

void CCaseResPSDlg::OnPrintPreview()
{
    // Preview and print share the printing preparation and differ only in the callback run.
    if (PrepareOutput(true))
        RunOutput(m_Outputs.printPreview);
}

void CCaseResPSDlg::OnPrint()
{
    if (PrepareOutput(true))
        RunOutput(m_Outputs.print);
}
