// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <QRect>

class DeviceContext;

// What a print job or a preview knows about its pages. Pages count from 1.
struct CPrintInfo {
    // The range offered in the print dialog; the owner may lower maxPage
    // when printing begins.
    int minPage = 1;
    int maxPage = 1;
    // The range chosen in the print dialog.
    int fromPage = 1;
    int toPage = 1;
    int currentPage = 1;
    // Cleared by an owner's PreparePage to end the job before this page.
    bool continuePrinting = true;
    bool preview = false;
    // The printable area in device units.
    QRect drawRect;
};

// The window that opened a print frame draws its pages itself. The frame
// calls these steps directly and in a fixed order:
//
//   print:              BeginPrinting, then per page PreparePage and
//                       PrintPage, EndPrinting, PrintFrameClosed
//   print cancelled:    PrintFrameClosed only
//   preview:            BeginPrinting, then per page PreparePage and
//                       PrintPage (again whenever the preview redraws)
//   preview closed:     EndPrinting, PrintFrameClosed
//   preview window shut: PrintFrameClosed without EndPrinting
//   print from preview: BeginPrinting a second time, the pages,
//                       EndPrinting, PrintFrameClosed
//
// Every step but PrintPage may be left as it is.
class PrintOwner {
public:
    virtual ~PrintOwner() = default;
    // Sets the number of pages as info.maxPage; left alone, the pages are
    // those the frame was given.
    virtual void BeginPrinting(DeviceContext& dc, CPrintInfo& info)
    {
        static_cast<void>(dc);
        static_cast<void>(info);
    }
    // Before each page; may set up the context for it or clear
    // info.continuePrinting.
    virtual void PreparePage(DeviceContext& dc, CPrintInfo& info)
    {
        static_cast<void>(dc);
        static_cast<void>(info);
    }
    // Draws page info.currentPage.
    virtual void PrintPage(DeviceContext& dc, CPrintInfo& info) = 0;
    // Releases what BeginPrinting prepared.
    virtual void EndPrinting(CPrintInfo& info) { static_cast<void>(info); }
    // The frame is gone and the owner's window enabled again.
    virtual void PrintFrameClosed() {}
};
