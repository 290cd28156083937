// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "DateText.h"

#include <string>
#include <vector>

class CBlowRecord;
class CCaseCalc;
class CReportItem;
class CTestInfo;
class FrameState;
struct TestParamBlock;

// What a CASE report needs of the record besides its computation, its blow
// record, its test information and parameters.
struct CaseReportContext {
    // The record's file; only the name after the last '/' is printed.
    std::string filePath;
    int currentBlow = 0;
    std::string enlargedEnd;
    // 1 when the strain inputs carry accelerometers (the a-a arrangement).
    int sensorMode = 0;
    // The record's file type (appSettings().m_nFileType codes): a QTV
    // record's final displacement is its last sample.
    int fileType = -1;
    // kN to the display force unit.
    float forceFactor = 1.0f;
};

// A stored time of day ("9:30:0") as documents show it: "09:30:00"; a text
// that holds no time of day as it is.
std::string DocumentTimeText(const std::string& stored);

// Sets every text of the item (header, project, sensor, pile and result
// values, RAU and class) from the record; the item's copies are not touched.
void FillReportValues(const CTestInfo& info, const TestParamBlock& params, const CCaseCalc& calc,
                      const CBlowRecord& record, const CaseReportContext& context, CReportItem& item);

// The record the frame holds: its path, current blow, the program's sensor
// mode and file type; the enlarged-end text and the force factor are the
// caller's.
CaseReportContext MakeFrameReportContext(const FrameState& frame, float forceFactor);

// Freezes a CASE result file into the item: its texts, as the report shows
// them for that record (its own sensor arrangement, file type and testing
// standard), and copies of its computation and blow record. The open
// record and the program's settings are left as they were. False, with the
// item untouched, when the reader refuses the file (the reader says why).
bool MakeCasFileReportItem(const std::string& path, const std::string& enlargedEnd, float forceFactor,
                           CReportItem& item);

// The pile section's size in mm, written by its shape (parameter words 32
// to 36).
std::string GetSectionSizeText(const TestParamBlock& params);

// Ratio of the sensitivities of the first and the last channel that hold
// data: strain channels (sensitivities in uV/ue; in the a-a arrangement the
// accelerometers in the strain positions, in mV/g) and acceleration
// channels (mV/(m/s2)). "0.00" when fewer than two channels hold data.
std::string StrainRatioText(const TestParamBlock& params, const CBlowRecord& record, int sensorMode);
std::string AccelRatioText(const TestParamBlock& params, const CBlowRecord& record);

// A value a page of CASE values shows, as it shows it (its mark
// included), and what it is: a static capacity, whose "*" says it is none;
// the set DFN, whose "*" says it is no set; or another value.
struct ShownCaseValue {
    enum class Kind { Capacity, Set, Other };
    Kind kind = Kind::Other;
    std::string text;
};
// The entries of CaseQuantityEntries ("RPCA:-12.30* kN") as shown values.
std::vector<ShownCaseValue> ShownQuantityEntries(const std::vector<std::string>& entries);

// The sentences a page of a blow's CASE values carries under them, in the
// interface language, only those that explain a value the page shows
// (shown): which channels the values leave out; why a capacity is none,
// where a shown capacity carries its "*"; why an RMX is the least, where
// one carries its "≥"; the notice of a velocity drift correction that
// moved ZV far (every CASE value is read from ZV); what the corrections
// did to DFN, where the page shows DFN (a DFN below 0 marked as no set, or
// one they moved far), as Result Info gives them. Nothing for a page that
// shows no value. fileType: the record's (appSettings().m_nFileType
// codes), which decides how DFN is taken.
std::vector<std::string> CaseValueNotes(const CBlowRecord& record, const CCaseCalc& calc,
                                        const std::vector<ShownCaseValue>& shown, int fileType);
