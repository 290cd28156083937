// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CPrintPageSettings.h"
#include "CaseReportValues.h"
#include "DeviceContext.h"
#include "PrintPageFrame.h"

#include <QRect>
#include <QString>

#include <array>
#include <vector>

class CCaseReportModel;

// The checked items of the four information blocks as a page prints them.
struct BlockItemCounts {
    int project = 0;
    int sensor = 0;
    int pile = 0;
    int result = 0;
};

// The page layout of one report format: the page frame every layout draws
// first and the page protocol of the five layouts. The report owns one,
// made again whenever the format changes; the print run asks it for each
// page. The base draws nothing and imposes the format's selection through
// the model. A page is drawn from the loaded item, the sub-page, the
// selection, the page settings and the device alone, never from what an
// earlier page left behind, so any page can be printed on its own.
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

    // White page, gutter, page number, running header and footer and, when
    // asked, the border on a device whose whole printable page is the
    // context's; returns the content rectangle inside them.
    // The notes that explain the values the page shows (shown: a capacity
    // below 0 marked among them, a velocity drift correction that moved ZV
    // far) stand at the foot of the content, and the page is laid out
    // above them.
    LogicalRect DrawFrame(const LogicalRect& rect, DeviceContext& dc, const std::vector<ShownCaseValue>& shown,
                          bool border = true) const;
    // Draws those notes at the foot of content; returns the top of what
    // they took (content's bottom when there is none).
    int DrawValueNotes(const LogicalRect& content, DeviceContext& dc, const std::vector<ShownCaseValue>& shown) const;
    // The checked items of the four blocks as the pages print them.
    BlockItemCounts CountBlockItems() const;

protected:
    CCaseReportModel* m_pOwner;
    int m_nFormat;
    int m_nPage = 1;
    int m_nPageCount = 1;
};

// A page rectangle given as a QRect, by its edges.
LogicalRect ToLogicalRect(const QRect& rect);

// The project checks a page prints by: a test date that already carries
// its time (it holds a ':') leaves the TIME entry out, so the time is not
// listed twice. The engineer's own checks are not changed.
std::array<int, 10> EffectiveProjectChecks(const CCaseReportModel& model);

// A solid black pen one device unit wide.
QPen ReportLinePen();

// The frame around a page's content, in that pen, inside the rect's right
// and bottom edges.
void DrawReportBorder(DeviceContext& dc, const LogicalRect& rect);
