// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CIntergrityReport.h"

#include <string>
#include <vector>

// A bookmark of a customer template: a table to fill ("tb...") or a label
// whose caption text is replaced by its value ("lb..."), with where it
// stood in the template.
struct TemplateBookmark {
    std::string name;
    int start = 0;
    int end = 0;
};

// The integrity report in a customer's format (the JiangSu format): the
// template's "tb" bookmarks mark tables, its "lb" bookmarks labels. The
// template page is copied once per pile; each copy's bookmarks are renamed
// by the copy, and every label is found on its own page through its
// bookmark, so a value longer or shorter than its caption moves nothing
// else.
class CCustomerIntergrityReport : public CIntergrityReport {
public:
    explicit CCustomerIntergrityReport(const CPrintPageSettings* pageSettings = nullptr);
    ~CCustomerIntergrityReport() override;

    bool IsCustomerTemplate() const override { return true; }
    bool WriteReport(CBasePrintContent* content, CReportDictionary* dictionary) override;

    std::vector<TemplateBookmark> m_Bookmarks;
    std::vector<std::string> m_PageMarks;

protected:
    void FillCustomerTemplate();
    void CollectBookmarks();
    void FillBookmarkedTable(const TemplateBookmark& bookmark);
    void FillLabel(const TemplateBookmark& bookmark);
    // The name the bookmark has on the current pile's page: its own on the
    // first page, the copy's on the others; empty when the page has none.
    std::string BookmarkOnPage(const std::string& name);
};
