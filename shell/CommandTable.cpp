// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CommandTable.h"

#include "AppSettings.h"
#include "CMainFrame.h"
#include "CommandIds.h"
#include "FunctionView.h"
#include "GlobalTables.h"

#include <QAction>
#include <QKeySequence>
#include <QVariant>

#include <array>

namespace {

using namespace CommandIds;
using F = CMainFrame;

// Shorthand for the many rows that only carry texts.
constexpr CommandRow Text(int id, RecordEffect effect, const char* english, const char* chinese)
{
    // With run and update both left null, such a row does nothing in the frame's Run, and Update
    // disables it unless the active view handles its id.
    return {id, effect, english, chinese, nullptr, nullptr, nullptr, false, nullptr, nullptr};
}

// The constructor sets the tool tip only when both tip texts are non-null, so the adjust labels
// that pass nullptr keep the tip QAction derives from their text.
constexpr CommandRow Tip(int id, RecordEffect effect, const char* english, const char* chinese,
                         const char* tipEnglish, const char* tipChinese)
{
    return {id, effect, english, chinese, tipEnglish, tipChinese, nullptr, false, nullptr, nullptr};
}

// A toolbar mode the engineer switches on and off; its item shows a check mark.
constexpr CommandRow CheckedTip(int id, RecordEffect effect, const char* english, const char* chinese,
                                const char* tipEnglish, const char* tipChinese)
{
    // Checkable rows rely on the triggered handler in the constructor to undo Qt's own toggle, so
    // the mark follows what the update function reports, not the click.
    return {id, effect, english, chinese, tipEnglish, tipChinese, nullptr, true, nullptr, nullptr};
}

// A checkable row with only texts: its check mark changes only where the active view's
// updateCommand sets it, since it has no update function of its own.
constexpr CommandRow Checked(int id, RecordEffect effect, const char* english, const char* chinese)
{
    return {id, effect, english, chinese, nullptr, nullptr, nullptr, true, nullptr, nullptr};
}

// The only builder that fills run and update; every Frame row in kRows passes a handler, so a
// Frame row with a null update ends up enabled unless the active view claims the id.
constexpr CommandRow Frame(int id, RecordEffect effect, const char* english, const char* chinese, bool checkable,
                           void (CMainFrame::*run)(), void (CMainFrame::*update)(CommandState&) const)
{
    return {id, effect, english, chinese, nullptr, nullptr, nullptr, checkable, run, update};
}

// A command that the active mode's view runs; grey in every other mode.
constexpr CommandRow ViewCommand(int id, RecordEffect effect, const char* english, const char* chinese)
{
    // Built exactly like Text; the difference is only in use: Run finds no frame handler, so the
    // command works only while the active view's handlesCommand accepts the id.
    return {id, effect, english, chinese, nullptr, nullptr, nullptr, false, nullptr, nullptr};
}

// Short aliases that keep the rows of kRows on one or two lines each.
constexpr RecordEffect kNone = RecordEffect::None;
constexpr RecordEffect kChanges = RecordEffect::ChangesRecord;

// Static storage matters: each Entry of a CommandTable keeps a pointer into this array, so it must
// outlive every table built from it.
const std::array kRows = {
    // File
    Frame(kOpenWaveFile, kNone, "Open Wave File", "打开波形文件", false, &F::OnOpenWaveFile, &F::OnUpdateOpenWaveFile),
    Frame(kOpenCaseFile, kNone, "Open Case File", "打开Case结果文件", false, &F::OnOpenCaseFile, nullptr),
    Frame(kOpenFitFile, kNone, "Open TEVRIN File", "Open TEVRIN File", false, &F::OnOpenFitFile, &F::OnUpdateOpenFitFile),
    Frame(kSaveAs, kNone, "Save As", "另存为", false, &F::OnSaveAs, &F::OnUpdateSaveAs),
    Frame(kSaveAsQtv, kNone, "Save As QTV (for HOLVAN)", "另存为拟合文件", false, &F::OnSaveAsQtv,
          &F::OnUpdateSaveResultRecord),
    Frame(kSaveResultRecord, kNone, "Save Result Record", "保存单锤结果文件", false, &F::OnSaveResultRecord,
          &F::OnUpdateSaveResultRecord),
    Frame(kSaveAsVmdx, kNone, "Save As VMDX", "保存为VMDX文件", false, &F::OnSaveAsVmdx, nullptr),
    Frame(kOutputChannelSetting, kNone, "Output Channel Setting", "输出通道设置", false, &F::OnOutputChannelSetting,
          &F::OnUpdateOriginalWaveMode),
    Frame(kExcelFormat1, kNone, "Format 1", "格式1", false, &F::OnOutputExcelFormat1, &F::OnUpdateOriginalWaveMode),
    Frame(kOutputOriginalToExcel, kNone, "Output Original Data to Excel", "将原始数据导入EXCEL", false,
          &F::OnOutputOriginalData, &F::OnUpdateOutputSamples),
    Frame(kOutputExcelSamples, kNone, "", "", false, &F::OnOutputExcelSamples, &F::OnUpdateOutputSamples),
    Frame(kIntegrityReport, kNone, "Integrity Report", "完整性报告", false, &F::OnIntegrityReport,
          &F::OnUpdateCapacityReport),
    Frame(kCapacityReport, kNone, "Capacity Report", "承载力报告", false, &F::OnCapacityReport, &F::OnUpdateCapacityReport),
    Frame(kOutputImage, kNone, "Output image", "图形输出", false, &F::OnOutputImage, &F::OnUpdateOutputImage),
    Frame(kCurvePrint, kNone, "Curve Print", "曲线打印", false, &F::OnCurvePrint, &F::OnUpdateCurvePrint),
    Frame(kCurvePrintPreview, kNone, "Curve Print Preview", "曲线打印预览", false, &F::OnCurvePrintPreview,
          &F::OnUpdateCurvePrint),
    Frame(kRecordReport, kNone, "", "", false, &F::OnRecordReport, &F::OnUpdateRecordReport),
    Frame(kExit, kNone, "Exit", "退出", false, &F::OnExit, nullptr),

    // Function switch
    Frame(kOriginalWave, kNone, "Original Wave", "原始波形展示", true, &F::OnOriginalWave, &F::OnUpdateOriginalWave),
    Frame(kCaseAnalysis, kChanges, "CASE Analysis", "凯斯分析", true, &F::OnCaseAnalysis, &F::OnUpdateCaseAnalysis),
    Frame(kHolvanAnalysis, kNone, "HOLVAN Analysis", "拟合分析", true, &F::OnHolvanAnalysis, &F::OnUpdateHolvanAnalysis),
    Frame(kPileDrivingMode, kNone, "Pile Driving Mode", "打桩监控模式", true, &F::OnPileDrivingMode,
          &F::OnUpdatePileDrivingMode),
    Frame(kYAxisLock, kNone, "Y-Axis Lock", "纵坐标锁定", true, &F::OnYAxisLock, &F::OnUpdateYAxisLock),
    Frame(kDefectAutoAnalysis, kNone, "Defect Automatic Analysis", "缺陷自动分析", true, &F::OnDefectAutoAnalysis,
          &F::OnUpdateDefectAutoAnalysis),
    Frame(kAnalysisInterface, kNone, "Analysis Interface", "分析界面", true, &F::OnAnalysisInterface,
          &F::OnUpdateAnalysisInterface),
    Frame(kResultInterface, kNone, "Result Interface", "结果界面", true, &F::OnResultInterface, &F::OnUpdateResultInterface),
    Frame(kParameterPanel, kNone, "Parameter Panel", "主面板", true, &F::OnParameterPanel, &F::OnUpdateParameterPanel),
    Frame(kLanguageChinese, kNone, "Simplified Chinese", "简体中文", true, &F::OnLanguageChinese, nullptr),
    Frame(kLanguageEnglish, kNone, "English(United States)", "英语(美国)", true, &F::OnLanguageEnglish, nullptr),

    // Wave adjust
    Text(kWaveMoveUp, kChanges, "Move Up", "上移"),
    Text(kWaveMoveDown, kChanges, "Move Down", "下移"),
    Text(kWaveMoveLeft, kChanges, "Move Left", "左移"),
    Text(kWaveMoveRight, kChanges, "Move Right", "右移"),
    Text(kWaveRotateUp, kChanges, "Rotate Up", "上旋"),
    Text(kWaveRotateDown, kChanges, "Rotate Down", "下旋"),
    Text(kWaveReverse, kChanges, "Reverse", "反向"),
    Text(kWaveFilter, kChanges, "Filter", "滤波"),
    Text(kWaveZero, kChanges, "Zero", "归零"),
    Text(kWaveRestore, kChanges, "Restore", "还原"),
    Checked(kWaveRotateZero, kNone, "Rotate Zero", "旋归零"),
    Text(kWaveAdjustSpare, kNone, "", ""),

    // CASE analysis
    Checked(kMethodRsp, kChanges, "RSP", "阻尼系数法(RSP)"),
    Checked(kMethodRmx, kChanges, "RMX", "最大阻力法(RMX)"),
    Checked(kMethodRmn, kChanges, "RMN", "最小阻力法(RMN)"),
    Checked(kMethodRsu, kChanges, "RSU", "卸载法(RSU)"),
    Checked(kFixLength, kChanges, "Fix LE", "定桩长"),
    Checked(kFixWaveSpeed, kChanges, "Fix WS", "定波速"),

    Tip(kVelocityAdjustLabel, kNone, "V Curve Adjust", "速度曲线调整", nullptr, nullptr),
    Tip(kVelocityMoveUp, kChanges, "Move Up", "上移", "V Curve Move Up", "速度曲线上移"),
    Tip(kVelocityMoveDown, kChanges, "Move Down", "下移", "V Curve Move Down", "速度曲线下移"),
    Tip(kVelocityMoveLeft, kChanges, "Move Left", "左移", "V Curve Move Left", "速度曲线左移"),
    Tip(kVelocityMoveRight, kChanges, "Move Right", "右移", "V Curve Move Right", "速度曲线右移"),
    Tip(kVelocityMagnify, kChanges, "Magnify", "放大", "V Curve Magnify", "速度曲线放大"),
    Tip(kVelocityReduce, kChanges, "Reduce", "缩小", "V Curve Reduce", "速度曲线缩小"),
    Tip(kVelocityRotateUp, kChanges, "Rotate Up", "上旋", "V Curve Rotate Up", "速度曲线上旋"),
    Tip(kVelocityRotateDown, kChanges, "Rotate Down", "下旋", "V Curve Rotate Down", "速度曲线下旋"),
    Tip(kVelocityRestore, kChanges, "Restore", "还原", "V Curve Restore", "速度曲线还原"),
    CheckedTip(kVelocityRotateZero, kNone, "Rotate Zero", "旋归零", "V Curve Rotate Zero", "速度曲线旋归零"),
    Text(kVelocityFilter, kChanges, "V Curve Filter", "速度曲线滤波"),

    Tip(kForceAdjustLabel, kNone, "F Curve Adjust", "力曲线调整", nullptr, nullptr),
    Tip(kForceMoveUp, kChanges, "Move Up", "上移", "F Curve Move Up", "力曲线上移"),
    Tip(kForceMoveDown, kChanges, "Move Down", "下移", "F Curve Move Down", "力曲线下移"),
    Tip(kForceMoveLeft, kChanges, "Move Left", "左移", "F Curve Move Left", "力曲线左移"),
    Tip(kForceMoveRight, kChanges, "Move Right", "右移", "F Curve Move Right", "力曲线右移"),
    Tip(kForceMagnify, kChanges, "Magnify", "放大", "F Curve Magnify", "力曲线放大"),
    Tip(kForceReduce, kChanges, "Reduce", "缩小", "F Curve Reduce", "力曲线缩小"),
    Tip(kForceRotateUp, kChanges, "Rotate Up", "上旋", "F Curve Rotate Up", "力曲线上旋"),
    Tip(kForceRotateDown, kChanges, "Rotate Down", "下旋", "F Curve Rotate Down", "力曲线下旋"),
    Tip(kForceRestore, kChanges, "Restore", "还原", "F Curve Restore", "力曲线还原"),
    CheckedTip(kForceRotateZero, kNone, "Rotate Zero", "旋归零", "F Curve Rotate Zero", "力曲线旋归零"),
    Text(kForceFilter, kChanges, "F Curve Filter", "力曲线滤波"),

    Frame(kDecreaseTimeScale, kNone, "Decrease time scale", "视图拉伸", false, &F::OnDecreaseTimeScale,
          &F::OnUpdateDecreaseTimeScale),
    Frame(kIncreaseTimeScale, kNone, "Increase time scale", "视图压缩", false, &F::OnIncreaseTimeScale,
          &F::OnUpdateIncreaseTimeScale),

    // Setting
    Frame(kPileSetting, kChanges, "Pile Setting", "参数设置", false, &F::OnPileSetting, &F::OnUpdatePileSetting),
    Frame(kOperationSetting, kNone, "Operation Setting", "操作设置", false, &F::OnOperationSetting,
          &F::OnUpdateOperationSetting),
    Frame(kCurveSetting, kNone, "Curve Setting", "曲线格式设置", false, &F::OnCurveSetting, &F::OnUpdateCurveSetting),
    Frame(kStandard1, kNone, kTestingStandards[0].menuTextEnglish, kTestingStandards[0].menuTextChinese, true,
          &F::OnStandard1, &F::OnUpdateStandard),
    Frame(kStandard2, kNone, kTestingStandards[1].menuTextEnglish, kTestingStandards[1].menuTextChinese, true,
          &F::OnStandard2, &F::OnUpdateStandard),
    Frame(kStandard3, kNone, kTestingStandards[2].menuTextEnglish, kTestingStandards[2].menuTextChinese, true,
          &F::OnStandard3, &F::OnUpdateStandard),

    // Help
    Frame(kAbout, kNone, "About", "关于", false, &F::OnAbout, nullptr),

    // Pile-driving toolbar
    ViewCommand(kPileReportSettings, kNone, "Report Settings", "报告设置"),
    ViewCommand(kPileReportToWord, kNone, "Report to Word", "报告输出到Word"),
    ViewCommand(kPileReportPreview, kNone, "Print Preview", "打印预览"),
    ViewCommand(kPileReportPrint, kNone, "Print", "打印"),
};

// Any value of g_UiLanguage other than 1 selects the Chinese text; texts are read once, when the
// actions are made, so a later change of g_UiLanguage does not relabel existing actions.
QString UiText(const char* english, const char* chinese)
{
    return QString::fromUtf8(g_UiLanguage == 1 ? english : chinese);
}

} // namespace

// The span covers the static kRows, so the row pointers a CommandTable keeps stay valid for the
// whole run of the program.
std::span<const CommandRow> MainFrameCommandRows()
{
    return kRows;
}

// Each row becomes one QAction parented to the frame, so the frame's destruction deletes them; the
// rows themselves are borrowed and must outlive the table.
CommandTable::CommandTable(CMainFrame& frame, std::span<const CommandRow> rows) : m_Frame(frame)
{
    for (const CommandRow& row : rows) {
        auto* action = new QAction(UiText(row.english, row.chinese), &frame);
        // A tip is set only when both languages have one; a row with just one tip text gets
        // neither.
        if (row.tipEnglish != nullptr && row.tipChinese != nullptr)
        {
            action->setToolTip(UiText(row.tipEnglish, row.tipChinese));
            // The status bar says it as the menu item is pointed at.
            action->setStatusTip(action->toolTip());
        }
        // No builder in this file fills a shortcut, so this applies only to rows made elsewhere.
        if (row.shortcut != nullptr)
            action->setShortcut(QKeySequence(QString::fromLatin1(row.shortcut)));
        // Checkable decides later whether Update and the triggered handler touch the check mark at
        // all.
        action->setCheckable(row.checkable);
        // Menus never showed pictures; the toolbar buttons do.
        action->setIconVisibleInMenu(false);
        // The id stored here is what Update(QAction*) reads back to find the row, which lets menus
        // pass their plain action lists.
        action->setData(row.id);
        // Copied so the lambda does not need the row pointer.
        const int id = row.id;
        // The lambda calls through this, so the table must stay alive as long as the actions can
        // be triggered. Example: clicking an unchecked item arrives with checked true,
        // setChecked(false) puts the old state back, then Update sets whatever the update function
        // reports.
        QObject::connect(action, &QAction::triggered, action, [this, action, id](bool checked) {
            // The handler or the update function owns the check mark, not
            // the click.
            if (action->isCheckable())
                action->setChecked(!checked);
            // Run and then Update refresh this one action at once; other actions change only on
            // the next Update call.
            Run(id);
            Update(action);
        });
        // QHash::insert replaces an existing value, so with a repeated id the later row wins and
        // the earlier action, though still parented to the frame, is no longer found by action()
        // or row().
        m_Entries.insert(row.id, Entry{&row, action});
    }
}

QAction* CommandTable::action(int id) const
{
    const auto it = m_Entries.constFind(id);
    // Lookup is by id only; an id never inserted gives nullptr rather than a default entry.
    return it == m_Entries.cend() ? nullptr : it->action;
}

const CommandRow* CommandTable::row(int id) const
{
    const auto it = m_Entries.constFind(id);
    return it == m_Entries.cend() ? nullptr : it->row;
}

// Same order that Update uses: the active view first, then the frame.
void CommandTable::Run(int id)
{
    FunctionView* view = m_Frame.GetActiveView();
    // No active view, or one that does not claim the id, lets the frame's handler decide.
    if (view != nullptr && view->handlesCommand(id)) {
        view->runCommand(id);
        // Returning here means the frame's handler never also runs for an id the view took.
        return;
    }
    const CommandRow* r = row(id);
    // An unknown id or a row without a handler is ignored silently.
    if (r != nullptr && r->run != nullptr)
        (m_Frame.*(r->run))();
}

void CommandTable::Update(QAction* action)
{
    // Lets callers pass the result of action() for an id without a row.
    if (action == nullptr)
        return;
    // Actions without stored data read as 0; they are skipped unless some row uses id 0.
    const CommandRow* r = row(action->data().toInt());
    if (r == nullptr)
        return;
    CommandState state;
    // Seeding with the current mark keeps a check mark that the chosen update function leaves
    // untouched.
    state.checked = action->isChecked();
    const FunctionView* view = m_Frame.GetActiveView();
    // Only one source decides the state: the view, else the row's update function, else the
    // presence of a frame handler, so a Text row with no view claiming it ends disabled.
    if (view != nullptr && view->handlesCommand(r->id))
        view->updateCommand(r->id, state);
    else if (r->update != nullptr)
        (m_Frame.*(r->update))(state);
    else
        state.enabled = r->run != nullptr;
    // Enabled is applied to every action with a row; checked only to checkable ones, so a
    // non-checkable action never gains a mark.
    action->setEnabled(state.enabled);
    if (action->isCheckable())
        action->setChecked(state.checked);
}

void CommandTable::Update(const QList<QAction*>& actions)
{
    // Skipping separators early avoids reading their data; other actions without a row fall out in
    // Update(QAction*).
    for (QAction* a : actions) {
        // Separators and submenu entries carry no command id; Update skips
        // the entries it finds no row for.
        if (!a->isSeparator())
            Update(a);
    }
}
