// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "DriftNotice.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CCaseCalc;
class CTestInfo;
struct PileDrivingBlowRecord;
struct TestParamBlock;

// The results of one pile that its report texts are made from.
struct PileResultValues {
    float t1 = 0.0f; // first peak, ms
    float t2 = 0.0f; // toe reflection, ms
    float beta = 0.0f;
    int integrityClass = 1;
    std::string integrityText;
    float dfn = 0.0f; // final displacement, mm
};

// The ready texts of an integrity report, looked up by the caption a report
// prints: units, colons, line breaks and blanks are stripped from the
// caption and alternative captions mapped to the dictionary's keys. One
// pile's texts are current; for a report over several piles each key keeps
// one text per pile, and SelectPile makes one pile current.
class CReportDictionary {
public:
    static constexpr int kValueCount = 15;

    CReportDictionary();
    virtual ~CReportDictionary();
    CReportDictionary(const CReportDictionary&) = delete;
    CReportDictionary& operator=(const CReportDictionary&) = delete;

    // Makes one pile's texts current and keeps a copy of calc (replacing
    // every earlier copy). fileType decides how DFN is taken.
    virtual void SetValues(const CTestInfo& info, const TestParamBlock& params, const CCaseCalc& calc,
                           int fileType);
    // Adds one pile to the per-pile texts and keeps a copy of calc.
    void AppendValues(const CTestInfo& info, const TestParamBlock& params, const CCaseCalc& calc, int fileType);
    // Makes pile index's texts current; outside the piles nothing changes
    // but the index.
    void SelectPile(int index);
    // Forgets every accumulated pile and every copy; the current texts stay.
    void ResetValues();
    int GetPileCount() const { return m_nAccumulatedPiles; }
    // The copy of the selected pile, owned here; null without one.
    const CCaseCalc* GetCurrentCalc() const;
    // How far the velocity drift correction moved ZV, of the pile last set
    // or appended; of the selected pile.
    void SetDrift(const DriftNotice& drift);
    DriftNotice GetCurrentDrift() const;

    // The current text of a caption, or defaultText.
    std::string Lookup(const std::string& caption, const std::string& defaultText) const;
    // The key a caption stands for.
    std::string NormalizeCaption(const std::string& caption) const;
    // The text before its first unit in brackets, blanks removed; the text
    // itself when it holds no unit.
    static std::string StripUnit(const std::string& text);
    // The caption of an item key ("ProjectName", "DFN", ...) in the UI
    // language; empty for an unknown key.
    std::string GetCaption(const std::string& key) const;

    // The 15 texts of one pile, in the order of the value keys.
    std::array<std::string, kValueCount> FormatPileTexts(const CTestInfo& info, const TestParamBlock& params,
                                                          const PileResultValues& result) const;
    static PileResultValues GetPileResult(const CCaseCalc& calc, int fileType);

    // Style of the test date (MathOperation::ReformatDate).
    int m_nDateStyle = 0;

protected:
    virtual void InitCaptions();
    virtual std::string ResolveCaptionAlias(const std::string& text) const;
    // Stores a current text under the key its caption normalises to, so
    // that a key with blanks is found by the caption it came from.
    void StoreValue(const std::string& key, const std::string& text);

    std::map<std::string, std::string> m_Captions;

private:
    void BuildValueKeys();

    std::map<std::string, std::string> m_Values;
    // Value key → one text per accumulated pile.
    std::map<std::string, std::vector<std::string>> m_Lists;
    std::vector<std::string> m_ValueKeys;
    std::vector<std::unique_ptr<CCaseCalc>> m_CalcCopies;
    // One a copy.
    std::vector<DriftNotice> m_Drift;
    int m_nSelectedPile = 0;
    int m_nAccumulatedPiles = 0;
};

// The texts of a pile-driving records report: its six project items and,
// row by row, the columns of one blow.
class CPileDrivingReportDictionary : public CReportDictionary {
public:
    CPileDrivingReportDictionary();

    // The six project texts; calc and fileType are not read.
    void SetValues(const CTestInfo& info, const TestParamBlock& params, const CCaseCalc& calc,
                   int fileType) override;
    // The texts of one row of the per-blow table; blow number 0 is the
    // average row ("AVG").
    // outOfDepthOrder: the blow's length breaks the depth order of the
    // drive, and is marked so.
    void SetBlowValues(int row, const PileDrivingBlowRecord& record, bool averagesNoCapacity = false,
                       bool outOfDepthOrder = false);

protected:
    void InitCaptions() override;
};
