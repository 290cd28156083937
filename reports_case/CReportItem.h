// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <array>
#include <memory>
#include <string>

class CBlowRecord;
class CCaseCalc;

// One record frozen for a CASE report: every text the report prints for it,
// grouped as the report's check boxes group them, with private copies of the
// CASE computation and of the blow record its charts are drawn from. The
// copies are owned: they go with the item, and copying an item copies them
// deeply. They are large (whole sample buffers), so move items where you can.
// A copy also recomputes the CASE computation under the program's current
// sensor arrangement, so an item made from a record of another arrangement
// (a CASE result file read beside the open record) must be moved, not copied.
class CReportItem {
public:
    static constexpr int kHeaderCount = 7;
    static constexpr int kProjectCount = 10;
    static constexpr int kSensorCount = 8;
    static constexpr int kPileCount = 14;
    static constexpr int kResultCount = 14;

    CReportItem();
    CReportItem(const CReportItem& other);
    CReportItem(CReportItem&& other) noexcept;
    CReportItem& operator=(const CReportItem& other);
    CReportItem& operator=(CReportItem&& other) noexcept;
    ~CReportItem();

    // Every text empty and both copies dropped.
    void Reset();
    // Both copies are present.
    bool HasData() const;
    // Replaces the copies by new deep copies of the given objects; a null
    // source leaves no copy.
    void SetCopies(const CCaseCalc* calc, const CBlowRecord* record);
    const CCaseCalc* GetCaseCalc() const { return m_pCaseCalc.get(); }
    const CBlowRecord* GetBlowRecord() const { return m_pBlowRecord.get(); }

    // Project name, pile ID, test date, test company, operator, instrument
    // model, enlarged-end information.
    std::array<std::string, kHeaderCount> m_strHeader;
    std::array<std::string, kProjectCount> m_strProject;
    // Entries 6 and 7 stay empty.
    std::array<std::string, kSensorCount> m_strSensor;
    std::array<std::string, kPileCount> m_strPile;
    std::array<std::string, kResultCount> m_strResult;
    std::string m_strRau;
    // The integrity class as a Roman numeral.
    std::string m_strClass;
    // The data-file type of the record the item was made from (DFN is taken
    // by it); -1 when unknown.
    int m_nFileType = -1;

private:
    std::unique_ptr<CCaseCalc> m_pCaseCalc;
    std::unique_ptr<CBlowRecord> m_pBlowRecord;
};
