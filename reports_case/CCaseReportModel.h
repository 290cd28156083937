// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CReportItem.h"
#include "CReportItemList.h"
#include "CaseReportValues.h"

#include <array>
#include <functional>
#include <span>
#include <string>
#include <vector>

class CBlowRecord;
class CCaseCalc;
class CPrintPageSettings;
class CTestInfo;
struct TestParamBlock;

// The CASE report without its window: the captions and value texts of the
// five groups, the check states of each group, the report format and BETA
// mode, the force unit, the three report tables and the list of report
// items. The report dialog shows and edits it; the printed pages, the Word
// writer and the batch export read it. Captions follow the interface
// language at construction.
class CCaseReportModel {
public:
    static constexpr int kHeaderCount = CReportItem::kHeaderCount;
    static constexpr int kProjectCount = CReportItem::kProjectCount;
    static constexpr int kSensorCount = CReportItem::kSensorCount;
    static constexpr int kPileCount = CReportItem::kPileCount;
    static constexpr int kResultCount = CReportItem::kResultCount;
    // The eight result curves, then Origin and Results Info.
    static constexpr int kCurveCount = 10;
    static constexpr int kFormatCount = 5;
    // Indices of the texts the rules below read.
    static constexpr int kHammerWeight = 4;
    static constexpr int kTestDate = 7;
    static constexpr int kTestTime = 8;
    static constexpr int kImpedance = 10;
    static constexpr int kIntegrity = 12;

    // The page settings are not owned; nullptr: the selection reset leaves
    // no page settings to reset.
    explicit CCaseReportModel(CPrintPageSettings* pageSettings = nullptr);

    // --- Force unit -------------------------------------------------------
    // Takes the unit text ("kN" or "t") and g, and rewrites the unit inside
    // the parentheses of the hammer-weight and impedance captions.
    void SetForceUnit(const std::string& unit, float gravity);
    // 1/g for the unit "t", else 1; a g of 0 or less becomes 9.8 first.
    float GetForceFactor();
    float ToDisplayForce(float kN);
    std::string GetForceUnit() const { return m_strForceUnit; }

    // --- Texts --------------------------------------------------------------
    // The sensor captions for the sensor mode (strain gauges or, in mode 1,
    // the third and fourth accelerometers).
    void SetSensorCaptions(int sensorMode);
    // The six short captions of the sensor check boxes.
    static std::array<std::string, 6> SensorCheckCaptions(int sensorMode);
    // The captions of the three tables in the current force unit, the values
    // of the record, then the tables' values.
    void BuildReportTexts(const CTestInfo& info, const TestParamBlock& params, const CCaseCalc& calc,
                          const CBlowRecord& record, const CaseReportContext& context);
    // The value texts of the record (the current force unit is applied).
    void FillReportValues(const CTestInfo& info, const TestParamBlock& params, const CCaseCalc& calc,
                          const CBlowRecord& record, CaseReportContext context);
    // Copies the values into the tables and applies the BETA mode to the
    // BETA cell and the BETA value.
    void RefreshTableValues();
    // Before every output: the BETA caption and text by the BETA mode and
    // the force unit in the capacity captions.
    void PrepareResultTexts();

    // --- Items --------------------------------------------------------------
    // Appends an item of the current values with copies of the computation
    // and the blow record.
    void AddCurrentItem(const CCaseCalc* calc, const CBlowRecord* record);
    // Makes item index the loaded one: its texts become the values and the
    // charts read its copies. False, nothing changed, outside the list.
    bool LoadItem(int index);
    // The sentences under the values of the record drawn (the loaded
    // item's, or the open one's) that a page shows (shown): why a capacity
    // marked among them is none, and the notice of a velocity drift
    // correction that moved ZV far; empty when it has none to say.
    std::vector<std::string> ReportNotes(const std::vector<ShownCaseValue>& shown) const;
    // The number of items, at least 1 (the texts of the open record print
    // when there is none).
    int GetPageItemCount() const;

    // --- Pages ----------------------------------------------------------------
    // Sets m_nPagesPerItem from the curve checks and returns the pages of a
    // print run (0 when nothing is checked).
    int CountPages();
    // Makes the item of printed page (from 1) the loaded one, unless it is
    // already, and returns the page's sub-page. The loaded index moves even
    // when the list is empty, so the open record's texts stay and are not
    // reloaded for every page.
    int LoadPageItem(int page);

    // --- Selection ------------------------------------------------------------
    static int CountChecked(std::span<const int> states, int count);
    // Copies the states into group 0 project (10), 1 pile (14), 2 result
    // (14) or 3 result curves (the 8 curves and Origin); any other group,
    // nothing.
    void SetGroupChecks(int group, std::span<const int> states);
    // Format One with the default checks and BETA mode, and the page
    // settings at their defaults.
    void ResetSelection();
    // The selection of a format that has no stored record; the page
    // settings stay as they are.
    void ApplyFormatDefaults(int format);
    // The selection a page layout imposes: formats One and Four keep the
    // engineer's choice and free the item boxes; Two, Three and Five set
    // their fixed pattern and lock the boxes. Sensor checks and Results
    // Info are never touched.
    void ApplyLayoutSelection(int format);
    // Whether the project, pile and result boxes may be changed; the dialog
    // follows it when it refreshes its boxes.
    void EnableItemChecks(bool enable) { m_bItemChecksEnabled = enable; }
    // The limits of the current format, each broken one shown in an
    // information box; then the date captions and dates of the items are
    // fitted to the format. True when no limit is broken.
    bool CheckSelection();

    std::array<std::string, kHeaderCount> m_strHeaderCaptions;
    std::array<std::string, kHeaderCount> m_strHeaderValues;
    // The header is printed in two rows.
    bool m_bTwoHeaderRows = false;
    std::array<std::string, kProjectCount> m_strProjectCaptions;
    std::array<std::string, kProjectCount> m_strProjectValues;
    std::array<int, kProjectCount> m_nProjectChecks{};
    std::array<int, kCurveCount> m_nCurveChecks{};
    std::array<int, kSensorCount> m_nSensorChecks{1, 1, 1, 1, 1, 1, 0, 0};
    std::array<std::string, kSensorCount> m_strSensorCaptions;
    std::array<std::string, kSensorCount> m_strSensorValues;
    std::array<std::string, kPileCount> m_strPileCaptions;
    std::array<std::string, kPileCount> m_strPileValues;
    std::array<int, kPileCount> m_nPileChecks{};
    std::array<std::string, kResultCount> m_strResultCaptions;
    std::array<std::string, kResultCount> m_strResultValues;
    std::array<int, kResultCount> m_nResultChecks{};
    std::string m_strRauText;
    std::string m_strClassText;

    // Pile table: 2 rows of 9 (captions, values). Header block: 3 rows of
    // three captions then their three values. Result block: 5 rows of three
    // (caption, value) pairs.
    std::array<std::string, 18> m_strPileTable;
    std::array<std::string, 18> m_strHeaderBlock;
    std::array<std::string, 30> m_strResultBlock;

    // 0 to 4: report format One to Five.
    int m_nFormat = 0;
    // The format whose selection is stored when the format changes.
    int m_nPrevFormat = 0;
    // 0 BETA, 1 BETA with the integrity class.
    int m_nBetaMode = 0;
    std::string m_strForceUnit = "kN";
    float m_fGravity = 9.8f;

    CReportItemList m_Items;
    int m_nLoadedItem = -1;
    // Pages printed per item, set by CountPages.
    int m_nPagesPerItem = 0;
    // The pages go to a printer or preview (false for the Word output).
    bool m_bPrinting = false;
    // Format One has drawn the measured curves on an item's first page.
    int m_bOriginShown = 0;
    // The item boxes are free (formats One and Four).
    bool m_bItemChecksEnabled = true;
    // Puts a loaded item's seven header texts under the header titles the
    // engineer chose (the header dialog's mapping), with the header values
    // as they were before the load; unset, the item's texts are taken in
    // their own order.
    std::function<void(const CReportItem& item)> m_fnMapItemHeader;
    // What the charts of the loaded item are drawn from; not owned.
    const CCaseCalc* m_pReportCalc = nullptr;
    const CBlowRecord* m_pReportRecord = nullptr;
    // The data-file type of the loaded item's record; -1: the open record's.
    int m_nReportFileType = -1;
    CPrintPageSettings* m_pPageSettings = nullptr;

private:
    void SetCaptions();
    void BuildTableCaptions();
    void ResetChecks();
    // The item's texts become the values.
    void TakeValues(const CReportItem& item);
    void ApplyDateCaptionRule();
};

// The text between the first "(" or "（" and the following ")" or "）";
// empty when there is none.
std::string TextInParentheses(const std::string& label);
// Every from inside the label's first parentheses becomes to; the rest of
// the label is left as it is.
std::string ReplaceInParentheses(const std::string& label, const std::string& from, const std::string& to);
