// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <string>

// The text header of a test: who tested what and when. Every reader fills
// one from its file; the frame keeps the one of the open file.
//
// A plain value with one twist: assigning a header whose test time is empty
// gives the target the clock time of the assignment ("%H:%M:%S"), so that a
// file without a test time still shows when it was opened.
class CTestInfo {
public:
    CTestInfo() = default;
    CTestInfo(const CTestInfo&) = default;
    CTestInfo& operator=(const CTestInfo& other);
    ~CTestInfo() = default;

    // The texts of a record that holds no date and time, or one that is no
    // day (29 February 2023, a month that is no month): no test date or
    // construction date (a blank, as the readers leave a date the file does
    // not name) and the test time "/", a value the record does not hold,
    // never the clock's time of opening.
    void SetUndated();
    // Whether the test date names a day (any form the formats and either
    // interface language write).
    bool IsDated() const;

    std::string m_strProjectName;
    std::string m_strTestCompany;
    std::string m_strOperator;
    // As the reader formats it, e.g. "2023Y5M6D".
    std::string m_strTestDate;
    std::string m_strConstructionDate;
    // Number of blows of the record; set by whoever fills the header.
    int m_nBlowCount = 0;
    std::string m_strPileId;
    // One of the instrument model names.
    std::string m_strInstrumentModel;
    // As the reader formats it, e.g. "9:5:3".
    std::string m_strTestTime;
};
