// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CBasePrintContent.h"

#include <array>

// The pile-driving records report options, stored in
// "PileDrivingPrintConfig.xml". Of its own fields only the report style is
// stored; the force unit, g and the page counts are set by the content
// dialog before each output.
class CPileDrivingPrintContent : public CBasePrintContent {
public:
    enum Flag {
        printProject, printPileID, printTestDate, printTestUnit, printOperatcr, printTestInstrument,
        printNum, printHammerID, printEmbeddedLength, printCSX, printCSI, printEMX, printFMX, printRSP,
        printRMX, printRSU, printETR, printTestTime,
        printCSXCurve, printEMXCurve, printRSPCurve, printRMXCurve, printRSUCurve, printCSICurve,
        printMergeCurve,
        kFlagCount
    };
    static constexpr int kProjectItems = 6;
    static constexpr int kColumns = 12;
    static constexpr int kCurves = 6;

    CPileDrivingPrintContent(CPrintPageSettings* pageSettings, std::string settingsFolder);
    // Copies the pile-driving options only: the base's style, force unit
    // and g of the copy keep their initial values.
    CPileDrivingPrintContent(const CPileDrivingPrintContent& other);
    CPileDrivingPrintContent& operator=(const CPileDrivingPrintContent& other);

    int GetContentType() const override { return 2; }
    void ResetDefaults() override;

    // Caption of project item i (0 to 5); empty otherwise.
    static std::string GetProjectItemCaption(int i);
    // Caption of table column i (0 to 11), "\r\n" breaking the line; the
    // force columns carry the driving force unit. Empty otherwise.
    std::string GetColumnCaption(int i) const;
    // Rows of three project items with at least one item on (0 to 2).
    int GetProjectRowCount() const;
    // Flag k of the project items into grid[k] for the rows below rows;
    // grid must hold 3 × rows cells (at most 6).
    void GetProjectFlagGrid(int rows, std::span<int> grid) const;
    int GetSelectedCurveCount() const;
    int GetFigureCount() const;
    bool IsMergeCurve() const { return m_nFlags[printMergeCurve] != 0; }
    int GetSelectedColumnCount() const;
    // Index (0 to 5) of the n-th curve on, from 0; -1 when fewer are on.
    int GetSelectedCurve(int n) const;
    // Position of the curve's quantity among CSX, CSI, EMX, FMX, RSP, RMX,
    // RSU; -1 for an unknown curve.
    static int GetCurveQuantityIndex(int curve);
    static std::string GetFontName();

    std::array<int, kFlagCount> m_nFlags{};
    int m_nDrivingReportStyle = 0;
    std::string m_strDrivingForceUnit;
    float m_fDrivingGravity = 9.8f;
    int m_nRowsPerPage = 37;
    int m_nTablePageCount = 0;
    int m_nFigurePageCount = 0;
    float m_fFontSize = 10.5f;

protected:
    const char* GetFileName() const override { return "PileDrivingPrintConfig.xml"; }
    const char* GetContentElementName() const override { return "PileDrivingContent"; }
    std::span<const PrintFlagField> GetFlagFields() const override;
    std::span<int> GetFlags() override { return m_nFlags; }
    int& StoredReportStyle() override { return m_nDrivingReportStyle; }

private:
    void CopyOptions(const CPileDrivingPrintContent& other);
};
