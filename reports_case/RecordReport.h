// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <functional>
#include <string>

class FrameState;
class QPainter;
class QRect;

// Draws a picture of the record report y down into rect on a white
// bitmap; false when there is no such picture to draw.
using RecordReportPainter = std::function<bool(QPainter& painter, const QRect& rect)>;

// The pictures the views draw for the record report.
struct RecordReportPictures {
    // The CASE modes: the printed waves (420 x 550 pixels) and the capacity
    // chart (420 x 270).
    RecordReportPainter waves;
    RecordReportPainter capacity;
    // The signal-matching modes: the final result page (910 x 550), drawn
    // after the model has been run once more.
    RecordReportPainter result;
};

enum class RecordReportResult {
    // Modes 1 and 6: nothing written, no document made.
    NothingInThisMode,
    NoWordProcessor,
    // Handed to the user to look at (no output path given).
    Shown,
    // Saved at the output path.
    Saved,
    // The output path could not be written (the user was told).
    NotSaved,
    // The signal-matching model gives no result (it left the physical; the
    // user was told): no document made.
    NoResult,
};

// Writes the record report of the open file in its function mode into a
// new document: the blow summary in the CASE modes (2 and 4), the
// signal-matching tables in modes 3 and 5. With an empty outputPath the
// document is shown to the user, otherwise saved there. The pictures go
// through BMP files in the program's private temporary folder, removed
// before returning; a picture that cannot be made is reported and its
// place stays empty. A picture the disk refused is told with its reason;
// a report to be saved without it is not saved.
RecordReportResult WriteRecordReport(FrameState& state, const RecordReportPictures& pictures,
                                     const std::string& outputPath);
