// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "AppSettings.h"
#include "BlowValidity.h"
#include "CTestFileList.h"
#include "CTestInfo.h"
#include "OpenFailure.h"
#include "OutputTarget.h"
#include "PileDrivingLengths.h"
#include "TestParamBlock.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class CBlowRecord;
class CCaseCalc;
class CChannelSettings;
class CQtvFile;
class CVmdFile;
class FrameObserver;
struct VmdBlowHeader;
struct X01Record;
struct W01Record;
struct PdaRecord;
struct ReplayPairs;
struct TwoPairData;
struct VmdTestInfo;
class CCasFile;
struct CasDataBlock;
class CTvxModel;
class CTvxResultStore;
class CFitFile;
class SaveAsChoice;

// Puts a result record's capacity method (1..4) and length lock ('L' or
// 'C') into the CASE computation; a value no analysis has keeps the one in
// use.
void RestoreCaseChoices(CCaseCalc& calc, int method, char lengthLock);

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
    int GetCurrentBlow() const { return m_nCurrentBlow; }
    // Sets the number without loading the blow: a one-blow record's blow
    // is always 1, and a record put in place without a reader (a simulated
    // blow) names its blow so. Blow switching loads and sets it otherwise.
    void SetCurrentBlow(int blow) { m_nCurrentBlow = blow; }
    // The blow number and count to show: a CASE result record's own blow,
    // else the current blow of the record.
    int GetShownBlow() const;
    int GetShownBlowCount() const;
    // Set by every reader that loaded a record; SetFileLoaded for a record
    // put in place without one.
    bool IsFileLoaded() const { return m_bFileLoaded; }
    void SetFileLoaded(bool loaded) { m_bFileLoaded = loaded; }
    // -2 CASE result; 0 QTV, X01, W01; 1 numbered text; for the VMD family
    // the kind its reader settles (-1, 2, 3 or 4). SetRecordKind for a
    // record put in place without its reader.
    int GetRecordKind() const { return m_nRecordKind; }
    void SetRecordKind(int kind) { m_nRecordKind = kind; }
    // The pile-driving monitor's embedded lengths of the open record.
    PileDrivingLengths& GetPileDrivingLengths() { return m_PileDrivingLengths; }
    const PileDrivingLengths& GetPileDrivingLengths() const { return m_PileDrivingLengths; }
    // A save is in progress: blow switching and the result summary wait.
    // The save commands set it for their duration; SetSaving holds a state
    // as a save would, for a caller that drives no save.
    bool IsSaving() const { return m_bSaving; }
    void SetSaving(bool saving) { m_bSaving = saving; }
    // The record was written as .VMDX: blow switching stops until the next
    // VMD-family read. SetVmdxSaved stands for that save where none ran.
    bool IsVmdxSaved() const { return m_bVmdxSaved; }
    void SetVmdxSaved(bool saved)
    {
        m_bVmdxSaved = saved;
        m_bSwitchHeldTold = false;
    }
    // The blow shown is the only one the record shows now (a VMDX save
    // holds it): a control that would show another keeps this one.
    bool IsBlowSwitchHeld() const { return m_bVmdxSaved && m_TestInfo.m_nBlowCount > 1; }

    const std::string& GetFilePath() const { return m_strFilePath; }
    void SetFilePath(const std::string& path) { m_strFilePath = path; }

    const CTestInfo& GetTestInfo() const { return m_TestInfo; }
    void SetTestInfo(const CTestInfo& info);

    const TestParamBlock& GetTestParams() const { return m_TestParams; }
    // Checks a copy field by field, keeping the current value of each field
    // out of the range the table of ranges holds it to (a length also
    // beyond the record's reach), stores it and asks for a redraw. Nothing is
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

    // The file the window's record is kept in: after Save As VMDX the file
    // that save wrote, which the next save of the record writes again
    // without asking; the open file otherwise.
    const std::string& GetRecordFilePath() const { return m_bVmdxSaved ? m_strVmdxPath : m_strFilePath; }
    // The window title: the version banner, then the path of the file the
    // record is kept in (GetRecordFilePath).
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
    // refresh their values. A blow whose pile or sampling parameters the
    // record refuses is not loaded: the refusal is shown, the record left
    // empty, and the result is false.
    bool LoadVmdBlow(const CVmdFile& file, bool refresh);
    // The same, handing mode to the record's channel setters (1: take the
    // factors and pile data, keep the samples loaded before) and taking the
    // density from the header's second density field, which the reload
    // fills from the parameter block.
    bool LoadVmdBlowKind(const CVmdFile& file, int mode, bool refresh);

    // The side panel should show the state's test information and
    // parameters again.
    void RefreshSideInfo();
    // The VMD-family reader's message for a file it refuses.
    void ShowVmdFileError() const;

    // --- QTV single-blow files ---
    // The reader of a .QTV file: loads its blow with the file's parameters
    // and shows it in the original-wave mode. False, with "File Not Open"
    // shown and nothing changed, when the file is refused.
    bool ReadQtvFile(const std::string& path);
    // Makes the QTV record the current blow record (accelerometers from
    // channels 1 and 2, strain from 3 and 4) and rebuilds the pages; false
    // on a refused blow, as LoadVmdBlow.
    bool LoadQtvRecord(const CQtvFile& rec);
    // The reload's loader: as LoadQtvRecord, handing mode to the channel
    // setters (1: take the factors, keep the samples loaded before), with
    // the replay factors of the two accelerometers and the two strain
    // gauges, and the sensitivities read from the file (A1, A2, e1, e2)
    // with their factors as the alternative pairs. Refreshes no page.
    bool LoadQtvBlow(const CQtvFile& rec, int mode, const std::array<float, 2>& accelReplay,
                     const std::array<float, 2>& strainReplay, const Sensitivities& fileSens,
                     const Sensitivities& factors);
    // Writes the current blow as a QTV file: the chosen strain and
    // accelerometer channels (0..3), 1024 samples spanning the blow, the
    // frame's parameters. A file that cannot be written gets the file-error
    // message.
    bool SaveAsQtvFile(const std::string& path, int strainA, int strainB, int accelA, int accelB);
    // Writes the force and ZV of the CASE computation as a QTV file for the
    // other analysis program: acceleration from the differences of the
    // velocity, strain from the force; samples the computation does not
    // have are 0.
    // True when the file was written; the writer reports its own failure.
    bool SaveQtvForHolvan(const std::string& path);

    // --- X01 record files ---
    // The open routine's reader for X01 files, which are only read blow by
    // blow: refuses every file with "The file's format is invalid!".
    bool ReadX01File(const std::string& path);
    // Loads blow blowNumber (from 1) of the open X01 file into the current
    // blow record with the frame's pile data, and brings the test
    // information, channel selection and parameters up to date. -1 reloads
    // the current blow after an edit of the sensor factors, keeping the test
    // information and the channel selection. mode 0 loads samples, 1 only
    // the factors and pile data. flag is not used. False, after a message,
    // when the blow cannot be read; nothing has changed then.
    bool LoadX01Blow(int mode, int flag, int blowNumber);
    // The blow loader: makes rec the current blow record (accelerometers from
    // channels 3 and 4, strain from 1 and 2) with the replay factors and, as
    // alternative pairs, the file's sensitivities (A1, A2, e1, e2) and
    // secondFactors. Refreshes no page.
    bool LoadX01Blow(const X01Record& rec, int mode, const std::array<float, 2>& accelReplay,
                     const std::array<float, 2>& strainReplay, const Sensitivities& fileSens,
                     const Sensitivities& secondFactors);
    // Writes the current blow as a one-blow X01 file: the chosen strain
    // channels (0..3) as channels 1 and 2, the chosen accelerometers as 3
    // and 4, 1024 samples spanning the blow. A file that cannot be written
    // gets the file-error message.
    bool SaveAsX01File(const std::string& path, int strainA, int strainB, int accelA, int accelB);

    // --- W01 record files ---
    // The open routine's reader for W01 files: makes blow 1 the current blow
    // with the file's parameters and shows it in the original-wave mode.
    // False, without a message and with nothing changed, when the file
    // cannot be read.
    bool ReadW01File(std::string path);
    // Loads blow blowNumber (from 1) of the open W01 file into the current
    // blow record with the frame's pile data and sensitivities, and brings
    // the test information, channel selection and parameters up to date.
    // -1 reloads the current blow after an edit of the sensor factors,
    // keeping the test information and the channel selection. mode 0 loads
    // samples, 1 only the factors and pile data. flag is not used. False,
    // after a message and with nothing changed, when the blow cannot be
    // read.
    bool LoadW01Blow(int mode, int flag, int blowNumber);
    // Makes the read record the current blow record (accelerometers 1 and
    // 2, strain 1 and 2, each with its sensitivity) and rebuilds the pages;
    // false on a refused blow, as LoadVmdBlow.
    bool LoadW01Record(const W01Record& rec);
    // The blow switch's loader: as LoadW01Record, handing mode to the
    // channel setters, with the replay factors and, as alternative pairs,
    // the file's sensitivities (A1, A2, e1, e2) and secondFactors.
    bool LoadW01Blow(const W01Record& rec, int mode, const std::array<float, 2>& accelReplay,
                     const std::array<float, 2>& strainReplay, const Sensitivities& fileSens,
                     const Sensitivities& secondFactors);
    // Writes the current blow as a one-blow W01 file: the chosen strain
    // channels (0..3) as strain 1 and 2, the chosen accelerometers as
    // accelerometers 1 and 2; a blow of up to 1024 samples with its own
    // samples, a longer one as 1024 samples spanning it. An impact within
    // the samples a W01 reader takes the force's zero line from is moved
    // later where the record has room or a quiet end. A file that cannot be
    // written gets the file-error message.
    bool SaveAsW01File(const std::string& path, int strainA, int strainB, int accelA, int accelB);
    // How a W01 file keeps the current blow's impact: where it lies within
    // the samples the reader takes the force's zero line from, lead samples
    // at rest go before it and as many of the blow's quiet end, dropped, are
    // left out; forceKept is false where there is no room to move it later.
    struct W01ImpactMove {
        bool forceKept = true;
        int lead = 0;
        int dropped = 0;
        float dtMs = 0.0f; // the interval of the stored samples
    };
    W01ImpactMove PlanW01Impact(int strainA, int strainB, int accelA, int accelB) const;

    // --- Numbered text files of the other analyser (.000 to .003) ---
    // The pile values a numbered text file of the current blow reopens
    // with: the header Save As writes, read back by the file's own reader;
    // fault holds why that reader would refuse it or take a value in
    // another unit (a density as kN/m³), empty when it opens as written.
    struct NumberedReadBack {
        float area = 0.0f;    // m²
        float density = 0.0f; // kg/m³
        std::string fault;
    };
    NumberedReadBack ReadBack000() const;
    // What a .000 copy merges into its one force and one velocity: of the
    // chosen channels the blow's channel choice keeps (the first, the
    // second, or both), those that measured the blow (all kept when none
    // did); left out: the channels of the pair that choice names that
    // recorded nothing.
    struct NumberedMerge {
        std::vector<int> strain;
        std::vector<int> accel;
        std::vector<int> strainLeftOut;
        std::vector<int> accelLeftOut;
    };
    NumberedMerge MergeFor000(int strainA, int strainB, int accelA, int accelB) const;
    // The open routine's reader: imports a ".000" or ".001" file as blow 1
    // in the original-wave mode. False, after "000 File Not Open" and with
    // nothing changed, when the file is refused.
    bool Read000File(const std::string& path);
    // Makes the imported record the current blow record (accelerations and
    // strain of channels 1 and 2) and rebuilds the pages; false on a refused
    // blow, as LoadVmdBlow.
    bool Load000Record(const PdaRecord& rec);
    // Writes the current blow in the analyser's text layout: the chosen
    // strain channels (0..3) as the force block and the chosen
    // accelerometers as the velocity block, by the current blow's channel
    // choices, 1024 samples spanning the blow. A sample interval below 1 us
    // is refused with a message; a file that cannot be written gets the
    // file-error message.
    bool SaveAs000File(const std::string& path, int strainA, int strainB, int accelA, int accelB);
    // The header values Save As writes into a numbered text file of the
    // current blow: pile, sampling, names and test date.
    void Fill000Header(PdaRecord& rec) const;

    // --- Opening a data or result file ---
    // The open routine: the type comes from the extension of the file's own
    // name; a file not yet in the test-file list has its folder listed
    // first; then the reader of the type loads it. On success the blows'
    // Del flags and tree marks start afresh, a finished VMDX save no longer
    // holds blow switching, and for all but CASE results the first testing
    // standard becomes current. False, with path, file type, test-file list
    // and settings as they were, when the file is missing, not a regular
    // file or not readable, the name has no data-file extension, the folder
    // holds no readable file of that extension or the reader refuses the
    // file. A refused file gets one message that names it and the reason
    // (GetOpenFailure), in place of the reader's own; the notices of a
    // file that opens are shown after it has loaded.
    bool OpenDataFile(const std::string& path);
    // Why the last OpenDataFile refused its file; reason None after one
    // that opened.
    const OpenFailure& GetOpenFailure() const { return m_OpenFailure; }
    // Calls the reader of the type (DataFileType::Code); false for any other
    // type. Leaves path, list and file type alone, for callers that load
    // file after file.
    bool OpenFileByType(const std::string& path, int type);
    // Rebuilds the test-file list for the file: a QTV file alone, else every
    // regular file of its folder whose extension equals the given one
    // exactly, each read for its dates and blow count, in natural name
    // order. False when no file could be listed (never for QTV).
    bool ScanFolderFiles(const std::string& path, const std::string& extension, int type);
    // A record of two or more blows whose path ends with ".VMD3" exactly.
    bool IsVmd3Set() const;
    CTestFileList& GetTestFiles() { return m_TestFiles; }
    const CTestFileList& GetTestFiles() const { return m_TestFiles; }
    // The parameter-setting dialog's load flag: cleared while a file opens,
    // restored when the open fails.
    bool GetPileSetLoadFlag() const { return m_bPileSetLoadFlag; }
    void SetPileSetLoadFlag(bool set) { m_bPileSetLoadFlag = set; }
    // The belled (enlarged) pile end, as the parameter-setting dialog
    // stores it for the reports.
    const std::string& GetBelledInfo() const { return m_strBelledInfo; }
    void SetBelledInfo(const std::string& text) { m_strBelledInfo = text; }

    // --- VMD-family records ---
    // The reader of .VMD, .VMD2, .VMD3 and .VMDX: the record kind and sensor
    // arrangement, blow 1's settings for every blow of the channel settings,
    // the test information and parameters, blow 1 current, original-wave
    // mode. False, after ".VMD File Error" and with nothing changed, when
    // the file cannot be read or holds force channels in pairs 3 or 4 of a
    // kind that has none.
    bool ReadVmdFile(const std::string& path);

    // --- Switching blows (blow from 1) ---
    // Makes the blow of the open record current: a VMD-family blow with the
    // per-blow lengths, Jc and replay factors of the channel settings (a
    // .VMDX blow with its own header), an X01 or W01 blow through its
    // loader, which gets flag. Nothing for a one-blow record, during a save
    // or after a VMDX save; after that save the first attempt to show
    // another blow says that the record must be opened again. The current
    // blow changes only when the blow has loaded; a VMD-family blow that
    // cannot be read shows "File Moved!".
    // True when the blow was loaded.
    bool SelectHammerBlow(int blow, int flag);
    // Loads the current blow again after an edit of the sensor factors, by
    // the file's type: VMD family (kind goes to the channel setters), QTV,
    // CASE result, X01, W01. True when a blow was reloaded.
    bool ReloadHammerBlow(int blow, int kind, int flag);
    // The QTV file again, with the frame's pile data and sensitivities;
    // mode goes to the blow loader. "File Not Open" when it cannot be read.
    bool ReloadQtvBlow(int mode, int unused);
    // The CASE result record again with the current channel choices;
    // silent when it cannot be read.
    bool ReloadCasBlow(int mode, int unused);

    // --- Edits of single blows ---
    // After the side panel's commit: the blow shown keeps the values it was
    // committed with, so that a .VMDX blow, which otherwise takes its own
    // header's values whenever it is shown, shows them again (and is saved
    // with them); and the count of commits grows.
    void KeepBlowEdits();
    // The values a blow was last committed with; nullptr for a blow never
    // edited since the record was read.
    const TestParamBlock* GetKeptBlowEdits(int blow) const;
    // Grows with every commit: values computed from the record's blows
    // before may no longer hold.
    int GetEditCount() const { return m_nEditCount; }

    // --- Edits not saved ---
    // The record's values an edit changes, taken before it, so that a
    // commit that changed nothing (a box left as it was) is no edit.
    struct EditedValues {
        CTestInfo info;
        TestParamBlock params;
        // The per-blow channel choices, factors and lengths; shared, so
        // that a copy of the values before stays cheap.
        std::shared_ptr<const CChannelSettings> settings;
        // Every text and every word alike, and the per-blow settings where
        // both hold them.
        bool Same(const EditedValues& other) const;
    };
    EditedValues GetEditedValues() const;
    // Whether the record's values differ from those taken before.
    bool ChangedSince(const EditedValues& before) const;
    // Every path that stores an engineer's edit of the record tells it
    // here: with the values before, it counts when they differ.
    void NoteEdit(const EditedValues& before);
    void NoteEdit() { m_bUnsavedEdits = true; }
    // The record holds edits that no save has written since it was
    // opened: a value stored (above), a blow deleted or marked invalid, or
    // a measured wave of the blow shown moved, rotated, reversed, zeroed or
    // filtered. Blows and waves are compared with what the last open or
    // save held, so that an edit undone (a restore, a mark taken back) is
    // none. An open clears it, and so does a save that wrote them.
    bool RecordHasUnsavedEdits() const;
    void EditsSaved();
    // What a result record keeps of the analysis shown and the record does
    // not: in the CASE modes F and ZV as the engineer shaped them (channels
    // left out, curves adjusted); in the signal-matching modes the model,
    // its soil, bounds and settings, and the fit shown. It differs from
    // what the last open, save or new analysis gave it; in the CASE modes,
    // without such a baseline for the blow, from the blow's own waves.
    // The other modes hold no analysis.
    bool AnalysisHasUnsavedEdits() const;
    // What the analysis shown is taken as: the one a file holds (after an
    // open or a save of it), or one made afresh of the blow (CASE Analysis,
    // HOLVAN Analysis), whose CASE waves count as edited where the engineer
    // shaped them (channels left out, curves adjusted). A model made of a
    // CASE analysis with edits not saved (madeOfEditedAnalysis) holds them
    // and is not saved either.
    enum class AnalysisSource { File, Blow };
    void TakeAnalysisBaseline(AnalysisSource source = AnalysisSource::File, bool madeOfEditedAnalysis = false);
    // The waves of a blow as the record holds them where the engineer
    // edited them: the blow shown's own record, or the waves kept of a blow
    // left for another (shown again when it comes back); nullptr for a
    // blow whose waves are as its file holds them.
    const CBlowRecord* GetEditedWaves(int blow) const;
    // Changes whenever the waves the record holds of any blow change (an
    // edit, a restore, an edit dropped with the record): values worked out
    // of the blows' waves before no longer hold.
    std::uint64_t WaveEditsStamp() const;
    // Either of the two: what the window would lose unasked.
    bool HasUnsavedEdits() const { return RecordHasUnsavedEdits() || AnalysisHasUnsavedEdits(); }
    // The record's edits are kept whole by Save As VMDX (a VMD record of
    // kind 2 or 3, every blow); any other record is one blow, which Save
    // As keeps.
    bool IsKeptWholeByVmdx() const { return m_nRecordKind >= 2 && m_nRecordKind != 4; }

    // --- A private copy of the record ---
    // Makes target hold the open record as this state holds it, edits not
    // saved included: path, test information and parameters, per-blow
    // settings and kept edits, blow marks, current blow and record kind,
    // in the original-wave mode (set without telling anyone), so that
    // making a blow current on target gives the blow the original waves
    // would show. target's
    // blow switching is never held by a save. The file is not opened:
    // target reads a blow's samples only when that blow is made current.
    // Call it on the thread that owns this state; target may then be used
    // on any one thread. target also keeps the program's settings as they
    // are now (the sensor arrangement, the file type): its blow switches
    // and the values computed from it read and write those, never the
    // program's, which go on following the record the program shows.
    void CopyRecordInto(FrameState& target) const;
    // The settings a copy made by CopyRecordInto works with; nullptr for a
    // state that works with the program's.
    AppSettings* GetOwnSettings() const { return m_pOwnSettings.get(); }

    // --- After a load ---
    // Brings the shown record up to the parameter block: in original-wave
    // mode the current blow record, in CASE analysis the CASE computation,
    // in pile driving both; nothing in the other modes.
    void RefreshAfterLoad();
    // Called by the side panel when replay factors changed, so that the
    // next RefreshAfterLoad recomputes the record even when nothing else
    // did.
    void MarkReplayFactorsChanged() { m_bReplayFactorsChanged = true; }

    // --- Blows deleted with the Del key (blow from 1) ---
    // Apart from the blow tree's marks below. Every successful open sizes
    // them for the new record with every blow valid; a blow the record does
    // not have reads as valid.
    bool IsBlowValid(int blow) const { return !m_DeletedBlows.IsMarkedInvalid(blow); }
    void SetBlowValid(int blow, bool valid) { m_DeletedBlows.SetMarkedInvalid(blow, !valid); }
    void ResetBlowValidity(int blowCount) { m_DeletedBlows.Reset(blowCount); }
    // How many blows the flags were sized for.
    int GetBlowValidityCount() const { return m_DeletedBlows.GetBlowCount(); }
    // The blow to show once blow is no longer valid: the first valid blow
    // after it, else the highest valid blow; -1 when there is none or blow
    // is not one of the record's (1 to the test information's count).
    int NextValidBlow(int blow) const;
    // The nearest valid blow after blow (step 1) or before it (step -1)
    // within 1 to the test information's count; -1 when there is none.
    int NeighbourValidBlow(int blow, int step) const;

    // --- Blow validity: the blow tree's "invalid" marks (blow from 1) ---
    // Every reader calls ResetHammerMarks with the new record's blow count,
    // so that no mark outlives its record.
    bool IsHammerMarkedInvalid(int blow) const { return m_BlowValidity.IsMarkedInvalid(blow); }
    void SetHammerMarkedInvalid(int blow, bool invalid) { m_BlowValidity.SetMarkedInvalid(blow, invalid); }
    void ResetHammerMarks(int blowCount) { m_BlowValidity.Reset(blowCount); }
    // Blows 1 to N (N from the test information) that a save of the whole
    // record writes (BlowsToSave); 0 when N is below 1.
    int CountValidBlows() const;
    // What a save writes of the record.
    enum class SaveScope {
        WholeRecord, // every blow (.VMDX)
        ShownBlow,   // the current blow alone (Save As)
    };
    // The blows a save writes, in order: every save takes its blows from
    // here, so that a blow deleted with Del is never written. The whole
    // record leaves out the blows the tree marks invalid as well; the blow
    // shown is written while it is not deleted.
    std::vector<int> BlowsToSave(SaveScope scope) const;
    // The blows of the record that a save of the whole record leaves out,
    // deleted or marked invalid, in order.
    std::vector<int> BlowsLeftOut() const;

    // --- Writing the current blow as a one-blow VMD-family file ---
    // Channel choices are indices 0..3 into the record's strain and
    // acceleration channels; a choice outside that range stands for a
    // channel without data. Each writer refuses a record without samples
    // with a message, reports a file it cannot write with the file-error
    // message, replaces the target only with a complete file, and returns
    // whether the file was written.
    //
    // .VMD (kind 3) or .VMD2 (kind 4), magic "QTVPDA5": 1024 samples per
    // channel, resampled from the record, at the interval that keeps the
    // record's time axis.
    bool SaveVmdFile(const std::string& path, int strainA, int strainB, int accelA, int accelB,
                     int kind);
    // .VMD3, magic "QTVPDA5FX", kind 3: as many samples as the record's own
    // file gives (the record's count for other files), with the header
    // fields the program does not use taken from that file or defaults. The
    // kind argument is not used.
    bool SaveVmd3File(const std::string& path, int strainA, int strainB, int accelA, int accelB,
                      int kind);
    // Channel-pair codes {1, 2, 0, 0} in sensor mode 1, else {1, 0, 2, 0}.
    static void SetVmdChannelCodes(VmdBlowHeader& header);
    // The block's section shape and its dimensions in mm.
    static void GetSectionMm(const TestParamBlock& block, std::int32_t& shape,
                             std::array<float, 4>& dimsMm);
    // The two filling steps of SaveVmd3File; fromSource: the structures
    // start from the record's own file, whose values the fields the program
    // does not set keep.
    void FillVmd3TestInfo(VmdTestInfo& info, bool fromSource) const;
    void FillVmd3BlowHeader(VmdBlowHeader& header, std::int32_t sectionShape,
                            const std::array<float, 4>& sectionMm, bool fromSource) const;

    // --- Saving the record as .VMDX ---
    // One row of the pile-driving monitor's blow table.
    struct EmbeddedLengthRow {
        int blow = 0;               // from 1
        float embeddedLength = 0.0f; // m
    };
    // Asks for the .VMDX path; an empty path cancels.
    using VmdxPathChooser = std::function<std::string()>;

    // The command Save As VMDX: checks the record and the marks, asks for a
    // path on the first save of the record (later saves reuse it), stores
    // the pile-driving rows and step in pile-driving mode, writes, and
    // confirms. pileDrivingStep: the step the engineer gave the groups (0
    // none); below 0 (outside pile-driving mode) the record keeps the one
    // it carries. pileDrivingEnds: the side panel's initial and last
    // lengths the step's groups were made from, kept with a step given.
    // True when the file was written.
    bool OnSaveAsVmdx(const VmdxPathChooser& choosePath,
                      std::span<const EmbeddedLengthRow> pileDrivingRows = {}, float pileDrivingStep = -1.0f,
                      std::optional<std::array<float, 2>> pileDrivingEnds = std::nullopt);
    // Writes the valid blows of the record as a .VMDX file, the current one
    // with the frame's values. After a first save it rewrites only the
    // header and the current blow, unless the valid blows or the file no
    // longer match what was saved; then it writes the whole file again.
    // Reports its failures; true when the file was written. A blow keeps
    // the embedded length its record holds unless a length was set for that
    // blow itself (CChannelSettings::IsEmbeddedLengthSet).
    bool SaveVmdxFile(const std::string& path, int kind);
    // Stores the embedded lengths of the rows, in blow order, into the
    // per-blow table; rows of blows outside 1..2000 are skipped. True when
    // the length of a blow other than the current one changed.
    bool StoreEmbeddedLengths(std::span<const EmbeddedLengthRow> rows);
    // The pile-driving step the engineer gave the open record, as a .VMDX
    // file keeps it (CVmdFile::GetDrivingStep); 0 for none.
    float GetSavedDrivingStep() const { return m_fDrivingStep; }
    // The side panel's initial and last embedded lengths the engineer gave
    // the steps of that step, kept with it (CVmdFile::GetDrivingEnds); none
    // where the record keeps no step or no ends.
    std::optional<std::array<float, 2>> GetSavedDrivingEnds() const { return m_DrivingEnds; }
    // The path of the first .VMDX save of the open record.
    const std::string& GetVmdxPath() const { return m_strVmdxPath; }

    // --- CASE result records (.cas, .cas2) ---
    // The open routine's reader: rebuilds the blow record, the CASE
    // computation (with the stored defect markers and integrity class), the
    // test information and parameters from the record and shows it in the
    // CASE analysis mode. False, after "File Not Open" and with nothing
    // changed, when the file cannot be read or is refused.
    bool ReadCasFile(const std::string& path);
    // A CASE result file read on its own, as a report reads the files
    // ticked in the list: ReadCasFile, with a refusal said once as the open
    // routine says it, the file and the reason (GetOpenFailure), in place of
    // the reader's "File Not Open"; the notices of a file read follow it.
    bool ReadListedCasFile(const std::string& path);
    // Makes the record's curves the current blow record with the overall
    // wave speed waveSpeedL (km/s). A channel whose pair flag is 0 stays
    // empty; in sensor mode 1 the accelerometer flags and factors serve both
    // kinds (the force channels are the second accelerometer pair). With
    // refresh the measured-wave pages rebuild their curves, otherwise they
    // refresh their values. False on a refused blow, as LoadVmdBlow.
    bool LoadCasRecord(const CCasFile& rec, float waveSpeedL, bool refresh);
    // The channel-pair rule of the CASE record. The accelerometer choice
    // concerns accelerometer pair flags 1 and 2; the strain choice strain
    // pair flags 1 and 2, or accelerometer pair flags 3 and 4 in sensor mode
    // 1. To flags: choice 1 gives (1, 0), 2 gives (0, 1), any other (1, 1).
    // From flags: only the first set gives 1, only the second 2, else 0.
    enum PairDirection { PairsToFlags, PairsFromFlags };
    static void SyncChannelPairs(CasDataBlock& data, int& accelChoice, int& strainChoice,
                                 PairDirection direction);

    // --- Fit result records (.fit) ---
    // The open routine's reader: restores the blow record, the CASE
    // computation, the signal-matching model and the signal-matching view's
    // state from the record, runs one calculation of the model and shows it
    // in the signal-matching analysis mode. False, after "Can't Open File"
    // and with nothing changed, when the file cannot be read or is refused.
    bool ReadFitFile(const std::string& path);
    // The match quality a fit record stores against the one this program's
    // model gives its stored soil. A record made with another model (an
    // earlier toe law, say) no longer reproduces its own match: the reader
    // then says so once, in a notice.
    struct FitReopenCheck {
        float mqStored = 0.0f;
        float mq = 0.0f;
        // The two differ by more than kNoticeMargin.
        bool differs = false;
        // Why the stored soil gives no result in this program's model (it
        // left the physical: LeftPhysicalSentence, in the interface
        // language of the open); empty when it gives one.
        std::string noResult;
        static constexpr float kNoticeMargin = 0.02f;
        // The notice in the interface language.
        std::string Notice(bool chinese) const;
    };
    // The check of the last fit record read.
    const FitReopenCheck& GetFitReopenCheck() const { return m_FitReopen; }
    // In a signal-matching mode with a computed model: why that model gives
    // no result (it left the physical, LeftPhysicalSentence in the
    // interface language); empty otherwise.
    std::string MatchNoResult() const;

    // --- The signal-matching model and the state of its view ---
    CTvxModel& GetTvxModel() { return *m_pTvxModel; }
    const CTvxModel& GetTvxModel() const { return *m_pTvxModel; }
    // The signal matching's stored results; a fit record read or a new
    // analysis empties it.
    CTvxResultStore& GetFitResults() { return *m_pFitResults; }
    const CTvxResultStore& GetFitResults() const { return *m_pFitResults; }
    // What the signal-matching view holds that the readers and writers of
    // the fit record use.
    struct MatchViewState {
        // The fit is restricted to the segment range below.
        bool fitWindow = false;
        int firstSegment = 0;
        int lastSegment = 0;
        // A computed result is shown.
        bool resultMode = false;
        // The curve shown and compared: 'F', 'V', 'U', 'D'; 'N' none.
        char displayLetter = 'N';
    };
    MatchViewState& GetMatchView() { return m_MatchView; }
    const MatchViewState& GetMatchView() const { return m_MatchView; }

    // --- Save As: the current blow in another format ---
    // The Save As command after its dialog: holds blow switching, lets the
    // side panel store its edits, writes the current blow with the chosen
    // channels in the chosen format (each writer reports its own failure)
    // and stamps the file with the test date.
    // True when the file was written.
    bool OnSaveAs(const SaveAsChoice& choice);
    // The command Save As QTV (for HOLVAN): the CASE waves of the blow
    // shown written to path as a QTV file, through the checks and
    // questions Save As asks of that format; true when it was written.
    bool OnSaveAsQtvForHolvan(const std::string& path);
    // Whether path names the file of the record open, whose blows are read
    // from it.
    bool IsRecordFile(const std::string& path) const;
    // For a record of more than one blow that Save As keeps one blow at a
    // time: what a save of its edits writes (the blow shown alone) and
    // what stays in its file as it was (blows deleted), in the interface
    // language; empty for any other record.
    std::string OneBlowSaveNote() const;
    // The line of the list Save As shows before writing (SaveAsLosses) for
    // a format that keeps the samples in counts (W01, the numbered text
    // file): where the copy, written and read back in a scratch folder,
    // states other drift figures (the notice, DFN's note) than the record,
    // both; empty otherwise.
    std::string CopyDriftLine(const SaveAsChoice& choice);
    // The lines of that list for what the copy's own reader makes of the
    // blow's force and velocity: the copy, written and read back in a
    // scratch folder, read as the analysis reads it (the channels the blow
    // chose, each at its rest level before the impact). Named: a rest level
    // the copy loses (a W01 reader takes a gauge's first samples as its
    // zero line), a force or velocity that reopens otherwise because the
    // blow's channel choice (one channel alone) has no place in the format,
    // and one channel written as both of a pair where the blow has no other
    // that measured it. Empty when the copy reads as the record; an X01
    // file, which the program does not open, is not read back.
    std::vector<std::string> CopyChannelLines(const SaveAsChoice& choice);
    // What a copy written by write (the save's own writer, aimed at a
    // scratch file) makes of where the record begins, read back as the
    // analysis reads it: refusal, why the copy is no copy of the record
    // where it would give a value the record, begun inside its blow, cannot
    // give (an energy, a set, a BETA and its class, a force), as the reason
    // of a message; loss, the line of the list Save As shows before writing
    // where the copy reopens as begun inside and lacks values the record
    // gives. Both empty where the copy gives the record's values and none,
    // or it is not read back (an X01 file, which the program does not open).
    struct CopyBeginning {
        std::string refusal;
        std::string loss;
    };
    CopyBeginning CopyBeginningOf(const SaveAsChoice& choice,
                                  const std::function<bool(const std::string&)>& write) const;
    // The copy write makes, written to a scratch file of the extension and
    // opened by its reader with the program's settings kept; the file type
    // the reader set in fileType. Null where it was not written or opened.
    std::unique_ptr<FrameState> ReadBackCopy(const std::function<bool(const std::string&)>& write,
                                             const std::string& extension, int* fileType) const;
    // Writes the current blow in the choice's format, with its channels, to
    // path: the writer of the format, which reports its own failure.
    bool WriteSaveAsFormat(const SaveAsChoice& choice, const std::string& path);
    // The one door of every save that writes the blow shown as a file of
    // the choice's format: refuses what its reader would refuse
    // (SaveAsRefusal) and a file of the record open that holds more blows
    // than the one written; shows what the format will not keep (losses)
    // and asks; asks before replacing a file that holds more blows, naming
    // them, or one the engineer was not asked about; then writes (write)
    // and dates the file only when write made it. True when written.
    // What a save of one blow (or of the written blows of a whole record)
    // does with a file at path that holds more blows: the record open's is
    // refused, said; another is replaced only when the engineer answers Yes
    // to the question that names its blows. None: the file holds no more
    // blows than the save writes.
    enum class BlowsHeld { None, Replaced, Kept };
    // type: the data-file type the save writes; written: the blows it
    // holds. The record open is replaced only by a rewrite in its own
    // format of all its blows but those deleted (OutputTarget).
    BlowsHeld AskOfBlowsHeld(const std::string& path, const std::string& caption, int type, int written = 1) const;
    bool WriteBlowFile(const SaveAsChoice& choice, const std::function<std::vector<std::string>()>& losses,
                       const char* englishCaption, const char* chineseCaption,
                       const std::function<bool(const std::string&)>& write);
    // What the chosen format cannot keep of the record, one line per value
    // in the interface language (a text cut by its field, a value or date it
    // has no field for, or a text that names no date). Save As asks before
    // writing when the list is not empty.
    std::vector<std::string> SaveAsLosses(const SaveAsChoice& choice) const;
    // Why the chosen format's own reader would refuse the file Save As
    // writes of the current blow (a value the format rounds or spreads out
    // of the range the reader holds it to: the interval of 1024 samples of
    // a long blow, a numbered text file's length below the gauges); empty
    // when it reopens. Save As then writes nothing.
    std::string SaveAsRefusal(const SaveAsChoice& choice) const;
    // How a file keeps the test's date: as the moment, seconds of this
    // zone (the VMD family: no undated record); as the clock reading, the
    // calendar fields (W01, X01: an undated record kept undated); or as
    // the text the record shows (the result records, the numbered text
    // file, QTV through the file's time).
    enum class DateStore { Moment, Reading, Text };
    // Why a file that keeps the date so would hold one its reader refuses:
    // a test or construction date outside the years of the table of
    // ranges, a moment past the 32-bit seconds, or, kept as a moment, no
    // date at all; empty when the date reopens as it is shown. Every
    // writer asks it before anything is written.
    std::string DateKeptFault(DateStore store) const;
    // The same for a result record (.cas, .cas2, .fit): the texts its
    // header's fields cannot hold whole. Save Result Record asks first too.
    std::vector<std::string> ResultRecordLosses() const;
    // Shows that list, naming the format and the file at path, when there
    // is one, and asks whether to save all the same; true to go on.
    bool ConfirmResultRecordLosses(const std::string& path) const;
    // The same for Save As VMDX: the texts its 20-byte fields (the
    // instrument's 40) cannot hold whole, asked of before the file at path
    // is written; true to go on.
    bool ConfirmVmdxLosses(const std::string& path) const;
    // Sets the file's modification time to the test date (any form either
    // interface language writes) at the test time "h:m:s" (the clock's time
    // of day when there is none), local time; its access time 100 ns later.
    // False, with the times unchanged, when the date does not read as one
    // or the times cannot be set. Nothing is reported. The moment, where
    // given and showing that date and time here, is the one set: in the
    // hour summer time repeats the reading names two.
    static bool StampFileTime(const std::string& path, const std::string& testDate,
                              const std::string& testTime = {}, std::optional<std::int32_t> moment = {});
    // The test's moment as a file that stores a clock reading of this
    // machine's zone keeps it: the test date and time the record shows,
    // read in the local zone, where they are a date and a time of day; the
    // test parameters' stamp otherwise.
    std::int32_t ShownTestStamp() const;
    // The same reading as a file that keeps the clock's calendar fields
    // stores it (W01, X01): counted as UTC, so that no zone's summer time moves
    // it; the local reading of the parameters' stamp where the record
    // shows no date and time of day.
    std::int32_t ShownTestReadingAsUtc() const;

    // --- Result records: saving and the analysis history ---
    // Save Result Record after its dialog, in the function mode's format:
    // a CASE result record (.cas, .cas2) in modes 2 and 4, appended to the
    // analysis history when it was written; a fit result record in modes 3
    // and 5; nothing in the other modes. The path is used as given. The
    // writers report their failures; true when a record was written.
    bool SaveResultRecord(const std::string& path);
    // The signal-matching model and its view's state as a fit record, as
    // Save Result Record writes it. Without the blow data the hammer values
    // and the channel curves stay 0, as a result kept in memory holds them.
    std::unique_ptr<CFitFile> MakeFitRecord(bool withBlowData) const;
    // Adds the saved CASE result record to the analysis history with the
    // open data file as its original file. False when the history could
    // not be written, with the errno of the failure in error when given.
    bool AppendAnalysisRecord(const CCasFile& record, const std::string& savedPath, int* error = nullptr) const;

private:
    // Records the failure, shows its message and returns false.
    bool RefuseOpen(const std::string& path, const OpenFailure& failure);
    // The reader of the type refused the file: its kind, or what in it is
    // damaged, told by RefuseOpen.
    bool RefuseReadFile(const std::string& path, int type);
    // A reader refuses the file it reads because what it holds cannot be a
    // measured blow; the open routine tells the reason with the file's
    // name. Always false, for the reader to return.
    bool RefuseDamagedRecord(std::string reason);
    // The values a blow was committed with, over those of its header.
    static void ApplyKeptEdits(VmdBlowHeader& header, const TestParamBlock& params);
    // The two halves of RefreshAfterLoad.
    void ApplyParamsToBlow();
    void ApplyParamsToCase();
    // The VMD-family branch of SelectHammerBlow (reload false) and of
    // ReloadHammerBlow (reload true, kind to the channel setters).
    bool SwitchVmdBlow(int blow, bool reload, int kind);
    bool LoadVmdChannels(const CVmdFile& file, float density, bool withMode, int mode, bool refresh);
    // The end of a record's load for a two-pair record, after blow.Init
    // (initialised is its result): pads the channels to the blow's count,
    // loads them, applies the current blow's channel choices and derives the
    // curves. A refused blow is emptied. The plain load tells the observer
    // in both cases; the load with a mode and factors does not.
    bool LoadTwoPairRecord(bool initialised, const TwoPairData& data);
    bool LoadTwoPairBlow(bool initialised, const TwoPairData& data, int mode, const ReplayPairs& replay,
                         const Sensitivities& fileSens, const Sensitivities& factors);
    // A record just read is shown in the original-waves mode: entering it,
    // or with no curve selected when it is shown already.
    void ShowOriginalWaves();
    // After a blow of the open record was loaded again: the parameters go
    // to the new blow, the side panel refreshes and the original waves lose
    // their selected curve.
    void RefreshReloadedBlow();

    FrameObserver* m_pObserver;
    int m_nCurrentBlow = 0;
    // The blow a CASE result record was made from and the blows of its
    // record, as the engineer knows them; 0 when the record does not say.
    int m_nRecordBlow = 0;
    int m_nRecordBlowCount = 0;
    bool m_bFileLoaded = false;
    int m_nRecordKind = 0;
    PileDrivingLengths m_PileDrivingLengths;
    bool m_bSaving = false;
    bool m_bVmdxSaved = false;
    // The engineer was told once that the saved record shows no other blow.
    bool m_bSwitchHeldTold = false;
    bool m_bPileSetLoadFlag = false;
    std::string m_strBelledInfo;
    bool m_bReplayFactorsChanged = false;
    // See GetVmdxPath.
    std::string m_strVmdxPath;
    MatchViewState m_MatchView;
    FitReopenCheck m_FitReopen;
    std::string m_strFilePath;
    // No output replaces the record open but a rewrite of it.
    OutputTarget::InUse m_RecordInUse{&m_strFilePath, true};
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
    BlowValidity m_BlowValidity;
    BlowValidity m_DeletedBlows;
    CTestFileList m_TestFiles;
    // The record's blows that the .VMDX file at m_strVmdxPath holds, in
    // slot order, as the last save wrote them.
    std::vector<int> m_VmdxBlows;
    std::vector<int> m_VmdxChangedLengths;
    // The next .VMDX save writes every blow: blows other than the current
    // one took new lengths.
    bool m_bVmdxRewriteAll = false;
    // See GetSavedDrivingStep.
    float m_fDrivingStep = 0.0f;
    // See GetSavedDrivingEnds.
    std::optional<std::array<float, 2>> m_DrivingEnds;
    // The signal-matching model of the program; large, on the heap.
    std::unique_ptr<CTvxModel> m_pTvxModel;
    std::unique_ptr<CTvxResultStore> m_pFitResults;
    OpenFailure m_OpenFailure;
    // Why the reader refused the file being opened; empty when it did not
    // say.
    std::string m_strRecordFault;
    // The blows the reader found damaged, marked invalid once the record
    // has opened.
    std::vector<int> m_DamagedBlows;
    // Blow -> the parameter block it was last committed with.
    std::map<int, TestParamBlock> m_KeptBlowEdits;
    int m_nEditCount = 0;
    bool m_bUnsavedEdits = false;
    // The blow marks and Del flags as the last open or save left them.
    BlowValidity m_SavedHammerMarks;
    BlowValidity m_SavedDeletedBlows;
    // The waves of the blow shown as the last save wrote them: which load
    // of the blow record (CBlowRecord::GetLoadCount) and its waves. For
    // another load, the waves count as saved while they are as loaded.
    int m_nSavedWavesLoad = -1;
    std::uint64_t m_nSavedWaves = 0;
    // The waves of the blow shown differ from what the last save or load
    // gave them.
    bool ShownWavesEdited() const;
    // The waves of a blow of a VMD-family record that the engineer edited
    // and then left for another blow: kept as edited, so that the blow
    // shows them again when it comes back, a save of the whole record
    // writes them and leaving the record asks about them. saved: their
    // fingerprint as the last save wrote them, where one did.
    struct KeptWaves {
        std::unique_ptr<CBlowRecord> record;
        std::optional<std::uint64_t> saved;
    };
    std::map<int, KeptWaves> m_KeptWaves;
    // Before another blow (or the blow shown again) is loaded into the
    // record: keeps the waves of the blow shown where they differ from its
    // file or from what the last save wrote of them.
    void KeepShownWaves();
    // After blow was loaded from its file: its kept waves, if any, in
    // place of the file's. True when there were some.
    bool ShowKeptWaves(int blow);
    // A blow left for another holds edits no save wrote.
    bool KeptWavesEdited() const;
    // Another record is read: no blow of it was edited.
    void ForgetKeptWaves();
    // The analysis the mode shows ('C' CASE, 'M' signal matching, 0 none)
    // and its fingerprint; the baseline taken of it, with the blow shown.
    char AnalysisKind() const;
    std::uint64_t AnalysisFingerprint(char kind) const;
    char m_cAnalysisBaseline = 0;
    int m_nAnalysisBaselineBlow = 0;
    std::uint64_t m_nAnalysisBaseline = 0;
    AnalysisSource m_eAnalysisSource = AnalysisSource::File;
    // A model made of a CASE analysis with edits not saved.
    bool m_bModelOfShapedWaves = false;
    // A blow found damaged is marked invalid by the program, not by the
    // engineer: no edit to ask about.
    void MarkDamagedBlow(int blow);
    // See GetOwnSettings.
    std::unique_ptr<AppSettings> m_pOwnSettings;
};
