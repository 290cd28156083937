// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CWordOffice.h"
#include "CaseReportValues.h"
#include "EmfPaintDevice.h"

#include <string>
#include <vector>

class CBlowRecord;
class CCaseCalc;
class CCaseReportModel;
class CPrintPageSettings;
struct CaseReportDrawing;

// What the capacity report draws its charts from besides the report model:
// the open record (shown when the report holds no item), whether the
// header takes two rows, the screen the chart metafiles are measured
// against and the folder the pictures live in while they are inserted.
struct CapacityReportSources {
    const CCaseCalc* openCalc = nullptr;
    const CBlowRecord* openRecord = nullptr;
    bool twoHeaderRows = false;
    EmfReference reference;
    // An existing folder of the writer's own; the pictures are removed from
    // it as soon as they are in the document.
    std::string pictureFolder;
};

// A chart picture of the report: its file and the size it has on the page.
struct CapacityReportPicture {
    std::string path;
    int widthMm = 0;
    int heightMm = 0;
};

// The CASE capacity report written into a Word document: per report item
// the layout of the chosen format with its chart, the measured channels
// (format One) and the result summary page; then the header, footer and
// page numbers of the page settings. Every writer works at the end of the
// document and leaves the insertion point there.
class CCarryCapacityReport : public CWordOffice {
public:
    // Nominal picture sizes in pixels at 96 per inch.
    static constexpr int kSummaryWidthPx = 550;
    static constexpr int kSummaryHeightPx = 750;

    // Writes the report of every item of the model into the open document.
    // False, with why in error, at the first item whose pictures cannot be
    // made or put in; the document is then incomplete and not to be kept.
    bool ExportCaseReport(CCaseReportModel& model, const CPrintPageSettings& page,
                          const CapacityReportSources& sources, std::string& error);
    // The loaded item at the end of the document.
    bool BuildReport(const CCaseReportModel& model, const CapacityReportSources& sources, std::string& error);
    // The result summary picture on a page of its own, in a new section.
    bool WriteResultSummaryPage(const CapacityReportPicture& picture);

    // The layouts: format One, Four, Two, Three and Five.
    bool WriteHeaderSections(const CCaseReportModel& model, const CapacityReportPicture& chart,
                             bool twoHeaderRows);
    bool WriteChartWithSections(const CCaseReportModel& model, const CapacityReportPicture& chart);
    bool WriteCaseResult(const CCaseReportModel& model, const CapacityReportPicture& chart);
    bool WriteCaseJcTable(const CCaseReportModel& model, const CapacityReportPicture& chart,
                          const CCaseCalc* calc);
    bool WriteChartWithSummary(const CCaseReportModel& model, const CapacityReportPicture& chart);

    // Whole millimetres of a nominal size in pixels at 96 per inch.
    static int NominalMm(int pixels);

private:
    void NewParagraphAtEnd();
    void GoToEnd();
    // The empty paragraph a document must end with after its last table
    // takes (almost) no room.
    void ShrinkTrailingParagraph();
    // Ends one item and opens the next with a paragraph of ordinary
    // spacing; returns the position of that paragraph, which is to start
    // the item's page.
    int StartNextItemPage();
    // The notes under the item's values, as its printed page has them: why
    // a marked capacity is none (jcTable: the Jc table's too), why a marked
    // RMX is the least it can be, and the drift correction's notice.
    void WriteValueNotes(const CaseReportDrawing& data, const std::vector<ShownCaseValue>& shown);
    // The selection's font in the interface language's face.
    void SetReportFont(float size, bool bold);
    // A centred bold 12 pt title line, then the 7 pt text of the table
    // below it.
    void WriteSmallTableTitle(const std::string& title);
    // A table of equal columns 500 pt wide in 7 pt text, centred in its
    // cells (vertically as asked).
    static WordTableLayout SmallTable(int columns, int verticalAlignment);
    bool InsertPictureHere(const CapacityReportPicture& picture);
    // The result head of formats Two and Three, then the header block grid.
    bool WriteResultHead(const CCaseReportModel& model, const std::string& title);
    bool WriteHeaderBlockGrid(const CCaseReportModel& model);
    // The table, narrowed to the text's width where the margins leave less
    // than its own (its columns and pictures in proportion), at the end.
    bool AddTableInColumn(WordTableLayout table);
};
