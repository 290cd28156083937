// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// The check-box rules of the CASE report: defaults, per-format selections
// and the limits a selection must keep before any output.
#include "CCaseReportModel.h"

#include "AppSettings.h"
#include "CPrintPageSettings.h"
#include "ProgramUtils.h"

#include <algorithm>

namespace {

constexpr std::array<int, CReportItem::kProjectCount> kResetProject{1, 1, 0, 0, 1, 1, 1, 0, 0, 1};
constexpr std::array<int, CCaseReportModel::kCurveCount> kResetCurves{1, 1, 0, 0, 0, 0, 0, 0, 1, 1};
// The pile box WC (the last one) keeps its state.
constexpr std::array<int, CReportItem::kPileCount - 1> kResetPile{1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 1, 0, 0};
constexpr std::array<int, CReportItem::kResultCount> kResetResult{0, 1, 1, 0, 1, 0, 1, 1, 1, 0, 1, 1, 1, 0};

// Result curves: F-ZV, DW-UW, Energy-D, UW-D, Energy, D, Rsk, Tp.
constexpr std::size_t kResultCurves = 8;
constexpr int kFzvDwUwDRsk[] = {0, 1, 5, 6};
constexpr int kFzvDwUwEdRsk[] = {0, 1, 2, 6};
// The fixed patterns of the layouts that lock the boxes.
constexpr int kPileNameOnly[] = {1};
constexpr int kTwoThreePile[] = {0, 2, 6, 7, 9};    // LE, LP, CSA, JC, WS
constexpr int kTwoThreeResult[] = {0, 5, 7, 8, 10, 11, 12}; // RMX, RSU, TSX, RSP, FMX, EMX, Integrity
constexpr int kFivePile[] = {0, 7};                 // LE, JC
constexpr int kFiveResult[] = {0};                  // RMX
// Result boxes of format Four's defaults.
constexpr std::size_t kRmx = 0;
constexpr std::size_t kDmx = 4;
constexpr std::size_t kRsu = 5;

enum Limit {
    ProjectTooMany,
    ProjectTooFew,
    CurvesTooManyForOne,
    CurvesNotFour,
    CurvesTooFew,
    PileTooMany,
    PileTooFew,
    ResultTooMany,
    ResultTooFew,
};

struct LimitText {
    const char* english;
    const char* chinese;
};

const LimitText kLimitTexts[] = {
    {"Project information choice should be no more than 7！", "工程信息选择不应超过7个"},
    {"Project information shall not be less than a choice!", "工程信息选择不应少于1个"},
    {"Choose no more than 2 waveforms!", "波形选选择不应超过2个"},
    {"When the report format is not Format 1, choose exactly 4 waveforms!", "波形选选择必须选择4个"},
    {"Waveform selected choose which shall not be less than one！", "波形选选择不应少于1个"},
    {"Pile information choice should be no more than nine!", "桩信息选择不应超过9个"},
    {"Pile information shall not be less than four choices", "桩信息选择不应少于4个"},
    {"Results parameter selection should be no more than nine!", "结果参数选择不应超过9个"},
    {"Results parameter selection should not be less than four!", "结果参数选择不应少于4个"},
};

void ShowLimit(Limit limit)
{
    const LimitText& text = kLimitTexts[limit];
    ShowInfoBox(g_UiLanguage == 1 ? text.english : text.chinese);
}

template <std::size_t N>
void CheckOnly(std::array<int, N>& checks, std::span<const int> which)
{
    std::fill(checks.begin(), checks.end(), 0);
    for (const int i : which)
        checks[static_cast<std::size_t>(i)] = 1;
}

} // namespace

int CCaseReportModel::CountChecked(std::span<const int> states, int count)
{
    const std::size_t n = std::min(states.size(), static_cast<std::size_t>(std::max(count, 0)));
    return static_cast<int>(std::count_if(states.begin(), states.begin() + static_cast<std::ptrdiff_t>(n),
                                          [](int state) { return state != 0; }));
}

void CCaseReportModel::SetGroupChecks(int group, std::span<const int> states)
{
    std::span<int> target;
    switch (group) {
    case 0:
        target = m_nProjectChecks;
        break;
    case 1:
        target = m_nPileChecks;
        break;
    case 2:
        target = m_nResultChecks;
        break;
    case 3:
        // The eight curves and Origin; Results Info is the user's.
        target = std::span<int>(m_nCurveChecks).first(kResultCurves + 1);
        break;
    default:
        return;
    }
    std::copy_n(states.begin(), std::min(states.size(), target.size()), target.begin());
}

void CCaseReportModel::ResetChecks()
{
    m_nFormat = 0;
    m_nPrevFormat = 0;
    m_nProjectChecks = kResetProject;
    m_nCurveChecks = kResetCurves;
    std::copy(kResetPile.begin(), kResetPile.end(), m_nPileChecks.begin());
    m_nResultChecks = kResetResult;
    m_nBetaMode = 0;
}

void CCaseReportModel::ResetSelection()
{
    ResetChecks();
    if (m_pPageSettings != nullptr)
        m_pPageSettings->SetDefaults();
}

void CCaseReportModel::ApplyFormatDefaults(int format)
{
    switch (format) {
    case 0:
        ResetChecks();
        break;
    case 1:
    case 2:
        CheckOnly(m_nCurveChecks, kFzvDwUwDRsk);
        break;
    case 3:
        ResetChecks();
        m_nFormat = 3;
        m_nPrevFormat = 3;
        m_nResultChecks[kRmx] = 1;
        m_nResultChecks[kRsu] = 1;
        m_nResultChecks[kDmx] = 0;
        CheckOnly(m_nCurveChecks, kFzvDwUwEdRsk);
        break;
    case 4:
        CheckOnly(m_nCurveChecks, kFzvDwUwEdRsk);
        break;
    default:
        break;
    }
}

void CCaseReportModel::ApplyLayoutSelection(int format)
{
    if (format != 1 && format != 2 && format != 4) {
        EnableItemChecks(true);
        return;
    }
    const bool five = format == 4;
    CheckOnly(m_nProjectChecks, kPileNameOnly);
    // The pile box WC is part of the pattern: unchecked.
    CheckOnly(m_nPileChecks, five ? std::span<const int>(kFivePile) : std::span<const int>(kTwoThreePile));
    CheckOnly(m_nResultChecks, five ? std::span<const int>(kFiveResult) : std::span<const int>(kTwoThreeResult));
    // Results Info stays the engineer's.
    const int resultsInfo = m_nCurveChecks[kResultCurves + 1];
    CheckOnly(m_nCurveChecks, five ? std::span<const int>(kFzvDwUwEdRsk) : std::span<const int>(kFzvDwUwDRsk));
    m_nCurveChecks[kResultCurves + 1] = resultsInfo;
    EnableItemChecks(false);
}

bool CCaseReportModel::CheckSelection()
{
    const bool oneOrFour = m_nFormat == 0 || m_nFormat == 3;
    const bool one = m_nFormat == 0;
    bool ok = true;
    const auto fail = [&ok](Limit limit) {
        ShowLimit(limit);
        ok = false;
    };

    const int project = CountChecked(m_nProjectChecks, kProjectCount);
    if (project > 7 && oneOrFour)
        fail(ProjectTooMany);
    else if (project < 1)
        fail(ProjectTooFew);

    const int curves = CountChecked(m_nCurveChecks, static_cast<int>(kResultCurves));
    if (curves > 2 && one)
        fail(CurvesTooManyForOne);
    else if (curves != 4 && m_nFormat >= 1 && m_nFormat <= 4)
        fail(CurvesNotFour);
    else if (curves < 1)
        fail(CurvesTooFew);

    const int pile = CountChecked(m_nPileChecks, kPileCount);
    if (pile > 9 && oneOrFour)
        fail(PileTooMany);
    else if (pile < 4 && one)
        fail(PileTooFew);

    const int result = CountChecked(m_nResultChecks, kResultCount);
    if (result > 9 && one)
        fail(ResultTooMany);
    else if (result < 4 && one)
        fail(ResultTooFew);

    ApplyDateCaptionRule();
    return ok;
}

void CCaseReportModel::ApplyDateCaptionRule()
{
    // The caption follows what the date cell holds in this format, not what
    // an earlier output left in the items. Format Four names a date cut
    // from a date with its time "Date Test"; a date without a time keeps
    // its caption.
    const bool ownTime = m_Items.FirstDateHoldsOwnTime();
    m_Items.AdjustDates(m_nFormat);
    // The texts loaded from an item are those of the format before: the
    // next page drawn loads its item again.
    m_nLoadedItem = -1;
    if (m_nFormat == 0) {
        if (m_Items.GetCount() > 0 && !m_Items.IsFirstDateOnly())
            m_strProjectCaptions[kTestDate] = m_strProjectCaptions[kTestTime];
    } else if (m_nFormat == 3 && ownTime) {
        m_strProjectCaptions[kTestDate] = g_UiLanguage == 1 ? "Date Test" : "检测日期";
    } else {
        m_strProjectCaptions[kTestDate] = g_UiLanguage == 1 ? "Date Testing" : "检测日期";
    }
}
