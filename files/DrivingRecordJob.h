// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "DrivingBlowValues.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CCaseCalc;
class FrameState;

// The values of the frame's current blow as the driving tables show them:
// a copy of base (the CASE analysis view's computation) loaded from the
// blow through its own force and velocity channel choices, the capacities
// at that computation's Jc with its stored markers. noCase, when given,
// takes why the blow has no CASE value (its toe reflection returns at or
// past its record's end), empty when it has them.
DrivingBlowValues ComputeDrivingBlow(const FrameState& frame, const CCaseCalc& base, std::string* noCase = nullptr);

// Whether the record's blows are read one by one from its file (VMD family
// and W01 records of more than one blow); other records hold the one blow
// shown.
bool RecordSwitchesBlows(int fileType, int blowCount);

// A blow left out of the driving records, with the message that says why.
struct DrivingLeftOutBlow {
    int blow = 0;
    std::string reason;
};
// The reason a blow without a CASE value (noCase, CaseReflection's text)
// is left out, naming the blow, in language (1 English).
DrivingLeftOutBlow NoCaseLeftOut(int blow, const std::string& noCase, int language);
// One message for the engineer naming the blows left out (empty when none
// was): each blow's own message, then how many blows the records hold.
std::string DrivingLeftOutText(const std::vector<DrivingLeftOutBlow>& leftOut, std::size_t shown, int language);

// The values of every valid blow of the open record as the program holds
// it, edits not saved included, computed on a private copy of the record so
// that the blow the frame shows never changes and the work can run on a
// worker thread:
//  - the constructor (GUI thread) computes the blow shown from the frame
//    itself and copies what the other blows need (FrameState::
//    CopyRecordInto); nothing of the frame is touched after it;
//  - Run makes each other blow current on the copy, as the blow switch
//    does, and computes it; it touches nothing but the job, so it may run
//    on any thread. The readers' messages go to the job (ErrorText), never
//    to a message box.
class DrivingRecordJob {
public:
    explicit DrivingRecordJob(const FrameState& frame);
    ~DrivingRecordJob();
    DrivingRecordJob(const DrivingRecordJob&) = delete;
    DrivingRecordJob& operator=(const DrivingRecordJob&) = delete;

    // The valid blows the job computes, in blow order.
    const std::vector<int>& Blows() const { return m_Blows; }
    // progress(done, total) after each blow; stop() is asked before each
    // blow and ends the run early. False when the run failed or stopped.
    bool Run(const std::function<void(int, int)>& progress = {}, const std::function<bool()>& stop = {});

    // The blows left out, in blow order, with the message that says why:
    // those a switch found damaged (which value of which channel or header;
    // they are marked invalid on the copy) and those whose toe reflection
    // returns at or past their record's end (no CASE value). The other
    // blows are computed.
    using LeftOutBlow = DrivingLeftOutBlow;
    const std::vector<LeftOutBlow>& LeftOut() const { return m_LeftOut; }
    // DrivingLeftOutText of the blows left out and computed.
    std::string LeftOutText() const;

    bool Failed() const { return !m_strError.empty(); }
    bool Stopped() const { return m_bStopped; }
    // Why the run failed, in the interface language.
    const std::string& ErrorText() const { return m_strError; }
    std::vector<DrivingBlowValues>& Values() { return m_Values; }

private:
    void Fail(const std::string& english, const std::string& chinese);
    // Keeps the blow's values, or leaves it out when it has no CASE value.
    void Take(const DrivingBlowValues& values, const std::string& noCase);

    int m_nLanguage = 0;
    std::unique_ptr<CCaseCalc> m_pCaseCalc;
    std::unique_ptr<FrameState> m_pCopy;
    // The blow the frame shows, computed from the frame.
    int m_nShownBlow = 0;
    DrivingBlowValues m_ShownValues;
    std::string m_strShownNoCase;
    std::vector<int> m_Blows;
    std::vector<DrivingBlowValues> m_Values;
    std::vector<LeftOutBlow> m_LeftOut;
    std::string m_strError;
    bool m_bStopped = false;
};
