// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CWordOffice.h"

#include <string>
#include <vector>

class CBlowRecord;
struct DriftNotice;
class CCaseCalc;
class CTestInfo;
class CTvxModel;
struct TestParamBlock;

// The quantities of a blow under their four-letter codes, as the printed
// CASE page and the record report list them: "NOBN:12", "RXCA:2295.22 kN",
// "CSMX:21.58 MPa" ...; 22 entries in row order. Forces in the force unit
// of the settings.
std::vector<std::string> CaseQuantityEntries(int blowCount, const CBlowRecord& record, const CCaseCalc& calc);

// The record report: the results of the current record written into a
// Word document, in the CASE modes as a blow summary of four-letter
// quantity codes with two pictures, in the signal-matching modes as the
// match summary with the soil-segment and soil-model tables and the final
// result picture. Forces are in the force unit of the settings, stresses
// in MPa, energy in kN.m.
class CRecordReport : public CWordOffice {
public:
    // Width added to a cell of the blow summary's first column (points).
    static constexpr float kSummaryShift = 110.0f;

    // A picture path that is empty stands for a picture that could not be
    // made: its place stays empty.
    void WriteBlowSummary(const CTestInfo* info, const TestParamBlock* params, const CBlowRecord* record,
                          const CCaseCalc* calc, const std::string& wavePicture, const std::string& capacityPicture);
    // drift: the notice of the blow the fit matched, whose sentence the
    // verdict's carry as the window's do.
    void WriteTarvexTables(const CTvxModel* model, const CTestInfo* info, const DriftNotice& drift,
                           const std::string& resultPicture);

    // The 22 quantity cells of the blow summary, in row order; entry 14
    // stays empty.
    static std::vector<std::string> BlowSummaryEntries(const CTestInfo& info, const CBlowRecord& record,
                                                       const CCaseCalc& calc);
    // "V->F": the measured curve that drives the simulation whose result is
    // compared, then the compared curve. The force computed from the
    // measured velocity is compared with the measured force and the other
    // way round; the waves up and down pair the same way.
    static std::string MatchedCurvesText(char matchCurve);

private:
    // Puts the picture into the cell (row, column) of table, scaled down
    // to the cell's width when it is wider; false when it could not be
    // put in.
    bool PictureInCell(tinyxml2::XMLElement* cell, const std::string& path);
    // The picture at the insertion point, at most as wide as the text.
    bool PictureAtSelection(const std::string& path);
    float TextWidth();
};
