// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CBasePrintContent.h"

#include <array>

// The default item selection (flags 1 to 15 of the integrity options) of the
// Universal report format.
class CIntergrityReportOption {
public:
    static constexpr int kFlagCount = 15;

    CIntergrityReportOption() { CIntergrityReportOption::InitDefaults(); }
    virtual ~CIntergrityReportOption() = default;
    virtual void InitDefaults();

    std::array<int, kFlagCount> m_nFlags{};
};

// The JiangSu format: no project items, every pile and result item.
class CJiangSuIntergrityReportOption : public CIntergrityReportOption {
public:
    CJiangSuIntergrityReportOption() { CJiangSuIntergrityReportOption::InitDefaults(); }
    void InitDefaults() override;
};

// The integrity report options, stored in "IntergrityPrintConfig.xml".
class CIntergrityPrintContent : public CBasePrintContent {
public:
    // The print flags, in file order; a nonzero flag prints the item.
    enum Flag {
        printProject, printTestUnit, printOperatcr, printReviewer, printTestDate, printTestTime,
        printPileName, printLE, printDeltaT, printAR, printWC,
        printBeta, printIntergrityLevel, printDescription, printDFN,
        printFZV, printDW2UW, printDummyPile, printOrdinate, printPileHead, printPileBottom, printDefect,
        printReflectTime, printTopOrRise,
        kFlagCount
    };

    CIntergrityPrintContent(CPrintPageSettings* pageSettings, std::string settingsFolder);
    CIntergrityPrintContent(const CIntergrityPrintContent&) = default;
    CIntergrityPrintContent& operator=(const CIntergrityPrintContent&) = default;

    int GetContentType() const override { return 1; }
    void ResetDefaults() override;

    // Flags 1 to 15 from a format's default selection; null changes nothing.
    void ApplyFormatOption(const CIntergrityReportOption* option);
    // The report style and the text items of its default selection (JiangSu
    // for 1, Universal for any other style); the curve items stay.
    void SelectStyle(int style);
    // Style 1 is JiangSu; any other style is Universal.
    static std::string GetReportFormatName(int style);
    // The Word template's file name in the folder "Dot".
    static std::string GetTemplateName(int style);

    std::array<int, kFlagCount> m_nFlags{};

protected:
    const char* GetFileName() const override { return "IntergrityPrintConfig.xml"; }
    const char* GetContentElementName() const override { return "IntergrityContent"; }
    std::span<const PrintFlagField> GetFlagFields() const override;
    std::span<int> GetFlags() override { return m_nFlags; }
    int& StoredReportStyle() override { return m_nReportStyle; }
};
