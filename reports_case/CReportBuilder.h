// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <QRect>

class CCaseReportModel;
class DeviceContext;

// The page layout of one report format. The report owns one, made again
// whenever the format changes; the print run asks it for each page. The
// base draws nothing and imposes the format's selection through the model,
// so a layout overrides DrawPage and only overrides ApplyDefaultSelection
// when it needs another selection.
class CReportBuilder {
public:
    // owner is not owned and outlives the builder; format 0 to 4.
    CReportBuilder(CCaseReportModel* owner, int format);
    virtual ~CReportBuilder();
    CReportBuilder(const CReportBuilder&) = delete;
    CReportBuilder& operator=(const CReportBuilder&) = delete;

    // Draws sub-page subPage of the loaded item into rect.
    virtual void DrawPage(int subPage, QRect rect, DeviceContext* dc);
    // Puts the owner's item checks into the state the layout needs and
    // frees or locks the item boxes.
    virtual void ApplyDefaultSelection();

    // The page being drawn, from 0.
    void SetPage(const int& page) { m_nPage = page; }
    void SetPageCount(const int& count) { m_nPageCount = count; }
    int GetFormat() const { return m_nFormat; }

protected:
    CCaseReportModel* m_pOwner;
    int m_nFormat;
    int m_nPage = 1;
    int m_nPageCount = 1;
};
