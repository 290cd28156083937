// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CCustomDocReport.h"

#include "CBasePrintContent.h"
#include "CPrintPageSettings.h"
#include "AppSettings.h"
#include "CReportDictionary.h"
#include "PageUnits.h"
#include "ProgramUtils.h"

#include <algorithm>
#include <cmath>

namespace {

// The size a curve picture takes when its cell cannot be measured.
constexpr float kDefaultPictureWidthPt = 522.0f;
constexpr float kDefaultPictureHeightPt = 440.0f;

std::string WithoutColons(std::string text)
{
    for (const std::string colon : {"：", ":"})
        for (std::size_t at = text.find(colon); at != std::string::npos; at = text.find(colon, at))
            text.erase(at, colon.size());
    return text;
}

} // namespace

CCustomDocReport::CCustomDocReport(const CPrintPageSettings* pageSettings) : m_pPageSettings(pageSettings) {}

CCustomDocReport::~CCustomDocReport() = default;

bool CCustomDocReport::WriteReport(CBasePrintContent* content, CReportDictionary* dictionary)
{
    m_pContent = content;
    m_pDictionary = dictionary;
    m_strError.clear();
    CWordPageLayout layout;
    if (m_pPageSettings != nullptr)
        m_pPageSettings->ToWordPageLayout(layout);
    ApplyPageLayout(&layout);
    // The templates' tables fill the text of their own margins; wider
    // margins or a gutter narrow them with the text.
    FitTablesToTextWidth();
    return true;
}

void CCustomDocReport::FillTemplateTable(const int& tableIndex)
{
    m_CaptionCells.clear();
    if (!SelectTable(tableIndex))
        return;
    const std::string placeholder = GetCurvePlaceholder();
    for (const auto& [row, column] : GetTableCells()) {
        const std::string text = GetCellText(row, column);
        if (text.empty()) {
            const std::string caption = TakeNeighbourCaption(row, column, true);
            if (caption.empty() || m_pDictionary == nullptr)
                continue;
            const std::string value = m_pDictionary->Lookup(caption, std::string());
            if (!value.empty())
                SetCellTextOnOneLine(row, column, value);
        } else if (WithoutColons(text) == placeholder) {
            InsertCurvePicture(row, column);
        } else {
            CWordTableCell cell(tableIndex, row, column);
            cell.m_strText = text;
            m_CaptionCells.push_back(cell);
        }
    }
    m_CaptionCells.clear();
}

std::string CCustomDocReport::TakeNeighbourCaption(int row, int column, bool left)
{
    for (auto it = m_CaptionCells.begin(); it != m_CaptionCells.end(); ++it) {
        const bool neighbour = left ? (it->m_nRow == row && it->m_nColumn + 1 == column)
                                    : (it->m_nColumn == column && it->m_nRow + 1 == row);
        if (neighbour) {
            std::string text = it->m_strText;
            m_CaptionCells.erase(it);
            return text;
        }
    }
    return {};
}

bool CCustomDocReport::TakeTableAtSelection()
{
    if (m_wdDoc == nullptr || m_wdSel == nullptr)
        return false;
    tinyxml2::XMLElement* table = m_wdDoc->TableAt(m_wdSel->Start());
    int start = 0, end = 0;
    if (table == nullptr || !m_wdDoc->TableSpan(table, start, end))
        return false;
    m_wdTable = m_wdDoc->NewSpan(start, end);
    return true;
}

bool CCustomDocReport::InsertCurvePicture(int row, int column)
{
    if (!SelectCell(row, column))
        return false;
    // A picture row of a fixed height made for the template's own margins
    // is lowered until its page holds the rest of the page's text with it
    // under the margins, header and footer set; the picture takes the
    // cell's new height.
    // Values not yet filled in (tables the template fills after this one)
    // are reckoned with.
    FitCellRowsToPage(m_pPageSettings, [this](const std::string& caption) {
        return m_pDictionary != nullptr ? m_pDictionary->Lookup(caption, std::string()) : std::string();
    });
    SelectCell(row, column);
    // The placeholder's caption and the picture under it share one page.
    m_wdDoc->KeepRowWhole(m_wdSel->Start());
    float width = kDefaultPictureWidthPt;
    float height = kDefaultPictureHeightPt;
    if (!GetCellContentSize(width, height)) {
        width = kDefaultPictureWidthPt;
        height = kDefaultPictureHeightPt;
    }
    m_nPictureWidthMm = static_cast<int>(PointsToMm(width));
    m_nPictureHeightMm = static_cast<int>(PointsToMm(height));
    // The placeholder's text stays: the picture goes on a line of its own
    // below it and is that much lower.
    if (!GetCellText(row, column).empty()) {
        m_nPictureHeightMm = static_cast<int>(std::trunc(static_cast<float>(m_nPictureHeightMm) - 10.0f));
        SelectCell(row, column);
        m_wdSel->EndKey(WordSelection::kLine, 0);
        m_wdSel->TypeParagraph();
        // The caption keeps its indent off the cell's border; the picture,
        // as wide as the cell, takes none.
        m_wdDoc->SetIndent(m_wdSel->Start(), m_wdSel->Start(), 0, 0);
    }
    return m_nPictureWidthMm >= 1 && m_nPictureHeightMm > 0;
}

std::string CCustomDocReport::MakeTempPicturePath()
{
    return MakeTempFilePath(std::string(), ".emf");
}

