// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CIntergrityReport.h"

#include "AppSettings.h"
#include "CReportDictionary.h"
#include "PageUnits.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>

namespace {

bool English()
{
    return g_UiLanguage == 1;
}

} // namespace

CIntergrityReport::CIntergrityReport(const CPrintPageSettings* pageSettings)
    : CCustomDocReport(pageSettings),
      m_Content(nullptr, std::string())
{
    // The document goes to the user when the writer is done with it.
    m_bKeepOpen = 1;
}

CIntergrityReport::~CIntergrityReport() = default;

void CIntergrityReport::SetPileCount(const int& count)
{
    m_nPileCount = std::max(1, count);
}

std::string CIntergrityReport::GetCurvePlaceholder() const
{
    return English() ? "SignalCurve" : "信号曲线";
}

std::vector<int> CIntergrityReport::CopyTemplatePages()
{
    std::vector<int> starts;
    if (m_nPileCount <= 1 || m_wdSel == nullptr)
        return starts;
    SelectWholeStory();
    CopySelection();
    for (int i = 1; i < m_nPileCount; ++i) {
        m_wdSel->EndKey(WordSelection::kStory, 0);
        if (!NewPage())
            break;
        // The pasted page starts where the paragraph holding the break
        // began: the break goes with the pasted text.
        const int start = m_wdDoc->ParagraphStart(m_wdSel->Start());
        if (!PasteSelection())
            break;
        starts.push_back(start);
    }
    ClearClipboard();
    return starts;
}

int CIntergrityReport::PileTableNumber(int templateTable) const
{
    if (templateTable < 1 || templateTable > m_nTablesPerCopy)
        return -1;
    return m_nCurrentPile * m_nTablesPerCopy + templateTable;
}

bool CIntergrityReport::WriteReport(CBasePrintContent* content, CReportDictionary* dictionary)
{
    CCustomDocReport::WriteReport(content, dictionary);
    if (const auto* options = dynamic_cast<const CIntergrityPrintContent*>(content))
        m_Content = *options;
    SelectWholeStory();
    m_nTablesPerCopy = GetSelectionTableCount();
    m_nProjectTable = FindTableByBookmark("tbProject");
    m_nPileTable = FindTableByBookmark("tbSinglePile");
    // Without the bookmarks the template's first two tables are taken as
    // the project and the single-pile table, so every pile still gets its
    // page; a template with no table at all cannot hold the report.
    if (m_nTablesPerCopy < 1) {
        m_strError = English() ? "The report template holds no table to fill."
                               : "报告模板中没有可填写的表格。";
        return false;
    }
    if (m_nProjectTable < 1)
        m_nProjectTable = 1;
    if (m_nPileTable < 1)
        m_nPileTable = 2;
    m_nPileCount = std::max(1, m_nPileCount);
    CopyTemplatePages();
    for (int i = 0; i < m_nPileCount; ++i) {
        m_nCurrentPile = i;
        if (m_pDictionary != nullptr)
            m_pDictionary->SelectPile(i);
        FillProjectTable();
        FillPileTable();
    }
    FinishDocument();
    return true;
}

void CIntergrityReport::FinishDocument()
{
    if (m_pPageSettings != nullptr)
        WriteHeaderFooter(*m_pPageSettings);
    if (m_wdSel != nullptr)
        m_wdSel->HomeKey(WordSelection::kStory, 0);
}

void CIntergrityReport::FillProjectTable()
{
    const int n = PileTableNumber(m_nProjectTable);
    if (n < 1 || !SelectTable(n))
        return;
    if (!Flag(CIntergrityPrintContent::printReviewer)) {
        SetCellText(1, 3, std::string());
        MergeCells(1, 2, 1, 4);
    }
    if (!Flag(CIntergrityPrintContent::printOperatcr)) {
        SetCellText(2, 3, std::string());
        MergeCells(2, 2, 2, 4);
    }
    FillTemplateTable(n);
}

void CIntergrityReport::FillPileTable()
{
    const int n = PileTableNumber(m_nPileTable);
    if (n < 1 || !SelectTable(n))
        return;
    const bool area = Flag(CIntergrityPrintContent::printAR);
    const bool date = Flag(CIntergrityPrintContent::printTestDate);
    // The captions the writer puts in follow the report's language, so
    // that the dictionary of that language knows them.
    if (date && !Flag(CIntergrityPrintContent::printTestTime))
        SetCellText(1, 5, English() ? "Date Testing" : "检测日期");
    if (!area && !date) {
        SetCellText(1, 3, std::string());
        SetCellText(1, 5, std::string());
        MergeCells(1, 2, 1, 6);
    } else if (area != date) {
        SetCellText(1, 3, std::string());
        if (area)
            SetCellText(1, 5, English() ? "Pile Area (m²)" : "截面积(m²)");
        MergeCells(1, 2, 1, 4);
    }
    if (!Flag(CIntergrityPrintContent::printDFN))
        SetCellText(3, 5, std::string());
    if (!Flag(CIntergrityPrintContent::printDescription)) {
        // The caption goes first: merged into the curve cell it would hide
        // the placeholder, and the picture would find no cell.
        SetCellText(4, 1, std::string());
        MergeCells(4, 1, 4, 2);
        MergeCells(4, 1, 5, 1);
    }
    FillTemplateTable(n);
}

bool CIntergrityReport::InsertCurvePicture(int row, int column)
{
    if (!CCustomDocReport::InsertCurvePicture(row, column))
        return false;
    if (!m_PaintCurves || m_pDictionary == nullptr)
        return false;
    const std::string path = MakeTempPicturePath();
    std::error_code ec;
    // Two pictures within one second share the path: the older one is in
    // the document already.
    std::filesystem::remove(path, ec);
    errno = 0;
    if (!m_PaintCurves(m_Content, *m_pDictionary, m_nPictureWidthMm, m_nPictureHeightMm, path)
        || !std::filesystem::exists(path, ec)) {
        if (m_nPictureWriteError == 0)
            m_nPictureWriteError = errno != 0 ? errno : EIO;
        return false;
    }
    return InsertPicture(path, static_cast<float>(MmToPoints(m_nPictureWidthMm)),
                         static_cast<float>(MmToPoints(m_nPictureHeightMm)));
}
