// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CWordOffice.h"
#include "CWordTableCell.h"

#include <string>
#include <vector>

class CBasePrintContent;
class CPrintPageSettings;
class CReportDictionary;

// The base of the Word reports that fill a template: the template-table
// filler (every non-empty cell is a caption, the empty cell to its right
// gets the dictionary's value of it, the curve placeholder cell gets the
// curve picture), the page layout from the shared page settings, and the
// temporary picture path.
class CCustomDocReport : public CWordOffice {
public:
    // pageSettings: the page settings every report shares (not owned; may
    // be null: then the default layout and no header or footer).
    explicit CCustomDocReport(const CPrintPageSettings* pageSettings = nullptr);
    ~CCustomDocReport() override;

    virtual bool IsCustomerTemplate() const { return false; }
    // Keeps both pointers and applies the page layout of the page
    // settings. The writers fill the document after it; false, with
    // GetLastError saying why, when the template cannot give the report.
    virtual bool WriteReport(CBasePrintContent* content, CReportDictionary* dictionary);
    // The text (colons left out) of the cell that takes the curve picture;
    // empty here, so no cell matches.
    virtual std::string GetCurvePlaceholder() const { return {}; }
    // Sizes the curve picture for a cell of the current table and puts the
    // insertion point where it goes; the base inserts nothing.
    virtual bool InsertCurvePicture(int row, int column);

    // Fills table tableIndex (from 1) of the document. A table that does
    // not exist is left alone: nothing else is filled in its place.
    void FillTemplateTable(const int& tableIndex);
    // The caption met so far directly left of (or above) the cell; it is
    // used up, so that each caption serves one value cell. Empty when none.
    std::string TakeNeighbourCaption(int row, int column, bool left);
    // Makes the table of the selection the current one.
    bool TakeTableAtSelection();
    // A path in the program's temporary folder, by the time of day.
    static std::string MakeTempPicturePath();

    const std::string& GetLastError() const { return m_strError; }

    CBasePrintContent* m_pContent = nullptr;
    CReportDictionary* m_pDictionary = nullptr;
    const CPrintPageSettings* m_pPageSettings = nullptr;
    int m_nPictureWidthMm = 0;
    int m_nPictureHeightMm = 0;
    std::vector<CWordTableCell> m_CaptionCells;

protected:
    std::string m_strError;
};
