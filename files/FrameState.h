// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CTestInfo.h"
#include "TestParamBlock.h"

#include <array>
#include <memory>
#include <string>

class CBlowRecord;
class CCaseCalc;
class CChannelSettings;
class CVmdFile;
class FrameObserver;
struct VmdBlowHeader;

// The state of the open data file, apart from any widget: its path, test
// information and test parameters, the per-blow channel settings, the
// current blow and record kind, the current blow record and the CASE
// computation object, the function mode and the window title. Readers,
// blow switching and writers are operations on it; what they do to the
// user interface afterwards is told to the observer.
class FrameState {
public:
    // Function modes: which view shows the record.
    enum FunctionMode {
        ModeNone = 0,
        ModeOriginalWaves = 1,
        ModeCaseAnalysis = 2,
        ModeMatchAnalysis = 3,
        ModeCaseResult = 4,
        ModeMatchResult = 5,
        ModePileDriving = 6,
    };
    // Four sensitivities: A1 to A4 or e1 to e4.
    using Sensitivities = std::array<float, 4>;

    FrameState();
    ~FrameState();
    FrameState(const FrameState&) = delete;
    FrameState& operator=(const FrameState&) = delete;

    // The observer is not owned; nullptr: nobody listens.
    void SetObserver(FrameObserver* observer);

    // 1-based number of the blow shown; below 1 when none.
    int m_nCurrentBlow = 0;
    // Set by every reader that loaded a record.
    bool m_bFileLoaded = false;
    // -2 CASE result; 0 QTV, X01, W01; 1 numbered text; for the VMD family
    // the kind its reader settles (-1, 2, 3 or 4).
    int m_nRecordKind = 0;
    // A save is in progress: blow switching waits.
    bool m_bSaving = false;
    // The record was written as .VMDX: blow switching stops until the next
    // VMD-family read.
    bool m_bVmdxSaved = false;

    const std::string& GetFilePath() const { return m_strFilePath; }
    void SetFilePath(const std::string& path) { m_strFilePath = path; }

    const CTestInfo& GetTestInfo() const { return m_TestInfo; }
    void SetTestInfo(const CTestInfo& info);

    const TestParamBlock& GetTestParams() const { return m_TestParams; }
    // Checks a copy field by field, keeping the current value of each field
    // out of its range, stores it and asks for a redraw. Nothing is
    // reported for a refused field.
    void ApplyTestParams(const TestParamBlock& params);
    // The longest length the shown record can measure (m): half the
    // distance a wave travels during the record, after the first peak
    // outside the original-wave mode.
    float GetRecordReach() const;

    CChannelSettings& GetChannelSettings() { return *m_pChannelSettings; }
    const CChannelSettings& GetChannelSettings() const { return *m_pChannelSettings; }
    CBlowRecord& GetBlowRecord() { return *m_pBlowRecord; }
    const CBlowRecord& GetBlowRecord() const { return *m_pBlowRecord; }
    CCaseCalc& GetCaseCalc() { return *m_pCaseCalc; }
    const CCaseCalc& GetCaseCalc() const { return *m_pCaseCalc; }

    int GetFunctionMode() const { return m_nFunctionMode; }
    // The mode before the last SetFunctionMode, for the menu update.
    int GetPreviousFunctionMode() const { return m_nPrevFunctionMode; }
    void SetFunctionMode(int mode);

    // The window title: the version banner, then the path of the open file.
    const std::string& GetTitle() const { return m_strTitle; }
    void UpdateTitle();
    // The banner in the interface language, with its four trailing blanks.
    static std::string GetVersionBanner();

    // Stores the sensitivities the record was loaded with as the applied
    // ones and, with alsoSaved, as the saved copy. A missing array is taken
    // from the parameter block (words 7 to 10, 16 to 19).
    void SetChannelSelection(bool alsoSaved, const Sensitivities* accel = nullptr,
                             const Sensitivities* strain = nullptr);
    const Sensitivities& GetAppliedAccelSensitivities() const { return m_AppliedAccel; }
    const Sensitivities& GetAppliedStrainSensitivities() const { return m_AppliedStrain; }
    const Sensitivities& GetSavedAccelSensitivities() const { return m_SavedAccel; }
    const Sensitivities& GetSavedStrainSensitivities() const { return m_SavedStrain; }

    // In sensor mode 1 only: the header's four accelerometer replay factors
    // from the channel settings of blow index i (from 0), each cleared when
    // the blow's channel choice leaves its channel out.
    void PlaceBlowReplayFactors(VmdBlowHeader& header, int blowIndex) const;
    // For a kind-3 record only: rewrites its four channel-pair codes by the
    // format version and sets the program's sensor mode.
    void NormaliseVmdChannelCodes(CVmdFile& file) const;
    // Stores the pile section (dimensions given in mm) in the block in m and
    // sets the block's perimeter from it.
    static void SetSectionParams(int shape, const std::array<float, 4>& dimsMm,
                                 TestParamBlock& block);

    // Makes the blow held by the file image the current blow record. With
    // refresh the measured-wave pages rebuild their curves, otherwise they
    // refresh their values.
    void LoadVmdBlow(const CVmdFile& file, bool refresh);
    // The same, handing mode to the record's channel setters (1: take the
    // factors and pile data, keep the samples loaded before) and taking the
    // density from the header's second density field, which the reload
    // fills from the parameter block.
    void LoadVmdBlowKind(const CVmdFile& file, int mode, bool refresh);

    // The side panel should show the state's test information and
    // parameters again.
    void RefreshSideInfo();
    // The VMD-family reader's message for a file it refuses.
    void ShowVmdFileError() const;

private:
    void LoadVmdChannels(const CVmdFile& file, float density, bool withMode, int mode, bool refresh);

    FrameObserver* m_pObserver;
    std::string m_strFilePath;
    CTestInfo m_TestInfo;
    TestParamBlock m_TestParams;
    // These three are large (fixed sample arrays); they live on the heap.
    std::unique_ptr<CChannelSettings> m_pChannelSettings;
    std::unique_ptr<CBlowRecord> m_pBlowRecord;
    std::unique_ptr<CCaseCalc> m_pCaseCalc;
    int m_nFunctionMode = ModeNone;
    int m_nPrevFunctionMode = ModeNone;
    std::string m_strTitle;
    Sensitivities m_AppliedAccel{};
    Sensitivities m_AppliedStrain{};
    Sensitivities m_SavedAccel{};
    Sensitivities m_SavedStrain{};
};
