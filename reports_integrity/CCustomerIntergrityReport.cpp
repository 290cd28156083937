// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CCustomerIntergrityReport.h"

#include "CReportDictionary.h"
#include "WordXml.h"

#include <algorithm>
#include <cctype>

namespace {

// The prefix matches only at position 0, so "tbPile" starts with "tb" but "xtb" does not; an empty
// prefix matches any text.
bool StartsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

// Whether candidate is name itself or a copy's name for it: the name (cut
// short when the copy's name would be longer than the 40 characters Word
// allows) followed by "_" and a number.
bool IsCopyOf(const std::string& candidate, const std::string& name)
{
    if (candidate == name)
        return true;
    // Only the text after the last '_' is the copy's number, and it must be one or more digits:
    // "lbName_12" passes, while "lbName_" and "lbName_1a" are not copies.
    const std::size_t bar = candidate.rfind('_');
    if (bar == std::string::npos || bar + 1 >= candidate.size()
        || !std::all_of(candidate.begin() + static_cast<std::ptrdiff_t>(bar) + 1, candidate.end(),
                        [](unsigned char c) { return std::isdigit(c) != 0; }))
        return false;
    const std::string base = candidate.substr(0, bar);
    if (base == name)
        return true;
    // A shortened base counts only when it begins the name and the whole candidate is exactly 40
    // characters long; the non-empty test keeps a bare "_3" from matching every name.
    return !base.empty() && StartsWith(name, base.c_str()) && WordXml::CountChars(candidate) == 40;
}

} // namespace

CCustomerIntergrityReport::CCustomerIntergrityReport(const CPrintPageSettings* pageSettings)
    : CIntergrityReport(pageSettings)
{
}

CCustomerIntergrityReport::~CCustomerIntergrityReport() = default;

// The base call keeps the pointers and sets the page layout. The integrity options are copied only
// when content is of that kind; otherwise m_Content keeps its values. The template is filled and
// then finished, and the result is true even when nothing was filled.
bool CCustomerIntergrityReport::WriteReport(CBasePrintContent* content, CReportDictionary* dictionary)
{
    CCustomDocReport::WriteReport(content, dictionary);
    if (const auto* options = dynamic_cast<const CIntergrityPrintContent*>(content))
        m_Content = *options;
    FillCustomerTemplate();
    FinishDocument();
    return true;
}

void CCustomerIntergrityReport::CollectBookmarks()
{
    if (m_wdDoc == nullptr)
        return;
    // Only "tb" and "lb" bookmarks are kept, and one whose span cannot be read is dropped. Entries
    // are appended, so the caller clears the list first.
    for (const std::string& name : m_wdDoc->BookmarkNames()) {
        if (!StartsWith(name, "tb") && !StartsWith(name, "lb"))
            continue;
        TemplateBookmark mark;
        mark.name = name;
        if (m_wdDoc->BookmarkSpan(name, mark.start, mark.end))
            m_Bookmarks.push_back(mark);
    }
}

void CCustomerIntergrityReport::FillCustomerTemplate()
{
    m_Bookmarks.clear();
    m_PageMarks.clear();
    CollectBookmarks();
    // Labels first, then tables; by name within each.
    std::sort(m_Bookmarks.begin(), m_Bookmarks.end(), [](const TemplateBookmark& a, const TemplateBookmark& b) {
        const bool aLabel = StartsWith(a.name, "lb");
        const bool bLabel = StartsWith(b.name, "lb");
        if (aLabel != bLabel)
            return aLabel;
        return a.name < b.name;
    });
    SelectWholeStory();
    // The tables are counted before any page is copied, so this is the number of tables on one
    // copy; FillBookmarkedTable uses it to step into the later copies.
    m_nTablesPerCopy = GetSelectionTableCount();
    if (m_pDictionary == nullptr)
        m_nPileCount = 1;
    // Without a dictionary there is one page; any count below 1 is raised to 1.
    m_nPileCount = std::max(1, m_nPileCount);

    const std::vector<int> starts = CopyTemplatePages();
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const std::string mark = "PageMark" + std::to_string(i + 1);
        // Later copies went in behind this one, so its recorded start
        // still holds.
        m_wdSel->SetRange(starts[i], starts[i]);
        // The marks are named "PageMark1", "PageMark2" and so on, one per returned start, so
        // BookmarkOnPage can find where each copy begins.
        AddBookmark(mark);
        m_PageMarks.push_back(mark);
    }

    for (int p = 0; p < m_nPileCount; ++p) {
        m_nCurrentPile = p;
        // Selecting the pile first makes every Lookup below give that pile's values. Because of
        // the sort, labels are filled before tables on each pass.
        if (m_pDictionary != nullptr)
            m_pDictionary->SelectPile(p);
        for (const TemplateBookmark& mark : m_Bookmarks) {
            if (StartsWith(mark.name, "tb"))
                FillBookmarkedTable(mark);
            else
                FillLabel(mark);
        }
    }
    m_Bookmarks.clear();
}

void CCustomerIntergrityReport::FillBookmarkedTable(const TemplateBookmark& bookmark)
{
    if (!GoToBookmark(bookmark.name) || !TakeTableAtSelection())
        return;
    const int k = GetCurrentTableIndex();
    if (k < 1 || k > m_nTablesPerCopy)
        return;
    // The template's table numbering repeats on every copy. For example, with 3 tables per copy,
    // the second table (k = 2) on the third pile (index 2) is table 2 * 3 + 2 = 8.
    FillTemplateTable(m_nCurrentPile * m_nTablesPerCopy + k);
}

std::string CCustomerIntergrityReport::BookmarkOnPage(const std::string& name)
{
    // The first pile fills the template's own page, whose bookmarks keep their names.
    if (m_nCurrentPile == 0)
        return name;
    const auto markStart = [this](std::size_t index, int fallback) {
        int start = fallback, end = fallback;
        if (index < m_PageMarks.size())
            m_wdDoc->BookmarkSpan(m_PageMarks[index], start, end);
        return start;
    };
    const std::size_t page = static_cast<std::size_t>(m_nCurrentPile);
    if (page > m_PageMarks.size())
        return {};
    // The pile's page runs from the start of m_PageMarks[pile - 1] to the start of the next mark,
    // or to the story's end when there is no next mark.
    const int from = markStart(page - 1, m_wdDoc->StoryLength());
    const int to = markStart(page, m_wdDoc->StoryLength());
    for (const std::string& candidate : m_wdDoc->BookmarkNames()) {
        int start = 0, end = 0;
        // The first copy found whose start falls inside that range is taken; the name itself is
        // skipped because it belongs to the first page.
        if (candidate != name && IsCopyOf(candidate, name) && m_wdDoc->BookmarkSpan(candidate, start, end)
            && start >= from && start < to)
            return candidate;
    }
    return {};
}

void CCustomerIntergrityReport::FillLabel(const TemplateBookmark& bookmark)
{
    if (m_pDictionary == nullptr || m_wdDoc == nullptr)
        return;
    const std::string name = BookmarkOnPage(bookmark.name);
    int start = 0, end = 0;
    if (name.empty() || !m_wdDoc->BookmarkSpan(name, start, end))
        return;
    m_wdSel->SetRange(start, end);
    m_wdRange = m_wdSel->Range();
    // The caption is the bookmark's cleaned text. An empty value leaves the caption in place.
    const std::string caption = CleanCellText(m_wdSel->Text());
    if (caption.empty())
        return;
    const std::string value = m_pDictionary->Lookup(caption, std::string());
    if (!value.empty())
        m_wdSel->SetText(value);
}
