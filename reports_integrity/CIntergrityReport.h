// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CCustomDocReport.h"
#include "CIntergrityPrintContent.h"

#include <functional>
#include <string>
#include <vector>

// Paints the signal curves of the dictionary's selected pile as a picture
// file of that size in millimetres; true when the file was written.
using CurvePictureFunction = std::function<bool(CIntergrityPrintContent& content, CReportDictionary& dictionary,
                                                int widthMm, int heightMm, const std::string& path)>;

// The integrity report in the Universal format: a template page with the
// project table (bookmark "tbProject") and the single-pile table (bookmark
// "tbSinglePile"), copied once per pile and filled with that pile's values;
// the items switched off are emptied or merged away first.
class CIntergrityReport : public CCustomDocReport {
public:
    explicit CIntergrityReport(const CPrintPageSettings* pageSettings = nullptr);
    ~CIntergrityReport() override;

    bool WriteReport(CBasePrintContent* content, CReportDictionary* dictionary) override;
    // "信号曲线" in Chinese; the English templates mark the cell "Signal
    // Curve", so that an English report holds no Chinese caption.
    std::string GetCurvePlaceholder() const override;
    bool InsertCurvePicture(int row, int column) override;

    // The number of piles (pages) to write, at least 1.
    void SetPileCount(const int& count);
    // What paints the curve picture; without one the cell keeps no picture.
    void SetCurvePicture(CurvePictureFunction paint) { m_PaintCurves = std::move(paint); }
    // The errno of a curve picture that could not be written (a full disk),
    // 0 when every one was: the report is then not whole and is not saved.
    int PictureWriteError() const { return m_nPictureWriteError; }

    int m_nPileCount = 0;
    int m_nTablesPerCopy = 0;
    int m_nProjectTable = -1;
    int m_nPileTable = -1;
    int m_nCurrentPile = 0;
    CIntergrityPrintContent m_Content;

protected:
    void FillProjectTable();
    void FillPileTable();
    // Puts one copy of the template page after it for every further pile,
    // each on a new page; returns where each copy starts (nothing for one
    // pile: then no copy is made).
    std::vector<int> CopyTemplatePages();
    // The document's number of a template table on the current pile's
    // page, or -1 when the template has no such table.
    int PileTableNumber(int templateTable) const;
    bool Flag(CIntergrityPrintContent::Flag flag) const { return m_Content.m_nFlags[flag] != 0; }
    // The shared page settings' header, footer and page numbers, then the
    // insertion point back at the top.
    void FinishDocument();

    CurvePictureFunction m_PaintCurves;
    int m_nPictureWriteError = 0;
};
