// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// Field records often end before the pile comes to rest. The program
// removes the drift such a record leaves in its velocity; a save must still
// write the blow as it was measured. Blows of the sample pile ending at
// rest, ending while the pile still moves and cut during the toe's
// reflection, saved in every format the program writes, opened, saved again
// and opened again: every channel keeps its samples within what the format
// stores, and the result summary reads as it did for the original, with
// the drift notice, the set's note and the integrity class.
#include "FrameState.h"

#include "CBlowRecord.h"
#include "CCaseCalc.h"
#include "CChannelSettings.h"
#include "DriftNotice.h"
#include "DrivingSample.h"
#include "OpenFixture.h"
#include "ResultSummary.h"
#include "SampleWriter.h"
#include "SaveAsFormats.h"
#include "ScratchFolder.h"
#include "SimulatedBlow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

float Identity(float kN)
{
    return kN;
}

struct Shape {
    const char* name;
    int count;  // kept of the simulated blow
    float dtMs;
    bool atRest; // the accelerometers' last samples are 0
};

// The sample pile's last blow simulated over 2,048 samples, its record cut
// to the shape's count (the simulation brings the pile to rest only over
// its last samples), as a .VMD3 record, which keeps any count.
void WriteSource(const Shape& shape, const std::string& path)
{
    const DrivingSample::Blow blow = DrivingSample::MakeBlows().back();
    SimulatedBlow simulated;
    ASSERT_TRUE(simulated.Simulate(blow, shape.atRest ? shape.count : 2048, shape.dtMs));
    simulated.force.resize(static_cast<std::size_t>(shape.count));
    simulated.velocity.resize(static_cast<std::size_t>(shape.count));
    const auto writer = std::make_unique<SampleWriter>();
    ASSERT_TRUE(writer->LoadBlow(blow, simulated, shape.dtMs, "P07"));
    ASSERT_TRUE(writer->GetFrame().SaveVmd3File(path, 0, 1, 0, 1, 3));
}

// What the result summary states of the blow: the drift notice, the set's
// note, the reason a value is no capacity or the least it can be, DFN,
// BETA and the class.
std::vector<std::string> Notices(const FrameState& frame)
{
    const std::optional<ResultSummary> s = ComputeResultSummary(frame, FrameState::ModeOriginalWaves, Identity);
    if (!s)
        return {"no summary"};
    return {s->drift, s->setNote, s->capacityNote, s->dfn, s->bta, std::to_string(s->classItem)};
}

// The figures the drift notices state.
DriftNotice Drift(const FrameState& frame)
{
    return FindDriftNotice(frame.GetBlowRecord(), *MakeBlowCaseCalc(frame));
}

float Accel(const CBlowRecord& rec, int k, int i)
{
    return rec.GetAccelChannel(k)->GetAccelCurve()->GetSeries()->ValueAt(i);
}

float Strain(const CBlowRecord& rec, int k, int i)
{
    return rec.GetStrainChannel(k)->GetStrainCurve()->GetSeries()->ValueAt(i);
}

using SampleAt = float (*)(const CBlowRecord&, int, int);

// The largest difference, as a share of the channel's peak, between
// channels 1 and 2 of copy and of from. A format that stores one velocity
// and one force (the numbered text file) stores the blow's mean of the two
// in both.
float LargestDifference(const CBlowRecord& from, const CBlowRecord& copy, SampleAt at, bool mean)
{
    float largest = 0.0f;
    for (int k = 0; k < 2; ++k) {
        float peak = 0.0f;
        for (int i = 0; i < from.GetCount(); ++i)
            peak = std::max(peak, std::fabs(at(from, k, i)));
        for (int i = 0; i < std::max(from.GetCount(), copy.GetCount()); ++i) {
            const float expected = mean ? (at(from, 0, i) + at(from, 1, i)) / 2.0f : at(from, k, i);
            largest = std::max(largest, std::fabs(at(copy, k, i) - expected) / peak);
        }
    }
    return largest;
}

// What a format keeps of a sample, as a share of the channel's peak. The
// QTV and VMD files store floats; a W01 file 16-bit counts (the strain less
// a zero line of whole counts, taken again at every read); a numbered text
// file the force in whole counts and the velocity in whole counts of
// 1/819.2 m/s, one to two per cent of the peak acceleration a sample at 20
// to 50 us.
struct Precision {
    float accel;
    float strain;
    bool exact; // the summary reads the same to the last digit
    // Otherwise: how far the rounding of the sample the acceleration's
    // correction ramps to moves ZV by 2L/c (a share of its peak) and the
    // set (mm). One count of a numbered text file's velocity there moves
    // them by up to 5 % and 3 mm.
    float zvShare = 0.0f;
    float setMm = 0.0f;
};

Precision PrecisionOf(const std::string& name)
{
    if (name.ends_with(".W01"))
        return {1e-3f, 5e-3f, false, 0.01f, 0.05f};
    if (name.ends_with(".000"))
        return {3e-2f, 1.5e-3f, false, 0.05f, 3.0f};
    return {1e-6f, 1e-6f, true};
}

// Copy states what from states: the same texts where the format keeps
// the samples as they are; where it rounds them, the same notices with
// figures within what the rounding of the samples the correction is worked
// from moves them.
void ExpectSameStatements(const FrameState& from, const FrameState& copy, const Precision& precision)
{
    if (precision.exact) {
        EXPECT_EQ(Notices(copy), Notices(from));
        return;
    }
    const DriftNotice expected = Drift(from);
    const DriftNotice read = Drift(copy);
    EXPECT_EQ(read.mayEndBeforeRest, expected.mayEndBeforeRest);
    EXPECT_NEAR(read.zvMoved, expected.zvMoved, precision.zvShare * expected.zvPeak);
    EXPECT_NEAR(read.setMovedTail, expected.setMovedTail, precision.setMm);
    const std::vector<std::string> a = Notices(from);
    const std::vector<std::string> b = Notices(copy);
    EXPECT_EQ(b.back(), a.back()) << "class";
    EXPECT_EQ(b[4], a[4]) << "BETA";
}

class MeasuredBlowSaveTest : public openfix::OpenGround {
protected:
    // Saves from in the format into the scratch folder, opens the file as
    // copy, saves copy in it again and opens that as again.
    void SaveTwice(const saveas::Format& format, FrameState& from, FrameState& copy, FrameState& again)
    {
        const std::string name = format.name;
        ASSERT_TRUE(format.save(from, m_folder / ("once-" + name)));
        ASSERT_TRUE(copy.OpenDataFile(m_folder / ("once-" + name)));
        ASSERT_TRUE(format.save(copy, m_folder / ("twice-" + name)));
        ASSERT_TRUE(again.OpenDataFile(m_folder / ("twice-" + name)));
    }

    const scratch::ScratchFolder m_folder;
};

} // namespace

// Saved from the original and from its copy: a format that keeps the
// blow's count holds the original's samples both times; one that spreads
// the blow over its own count (a numbered text file of 440 samples) holds
// the first copy's samples the second time.
TEST_F(MeasuredBlowSaveTest, EveryFormatSavedTwiceKeepsTheSamplesAndTheNotices)
{
    const Shape shapes[] = {
        {"1,024 samples at 50 us ending at rest", 1024, 0.05f, true},
        {"1,024 samples at 50 us ending loud", 1024, 0.05f, false},
        {"1,024 samples at 20 us cut in the toe's reflection", 1024, 0.02f, false},
        {"440 samples at 50 us", 440, 0.05f, false},
        {"512 samples at 50 us", 512, 0.05f, false},
        {"560 samples at 40 us", 560, 0.04f, false},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        const std::string source = m_folder / "source.VMD3";
        WriteSource(shape, source);
        if (HasFatalFailure())
            return;
        FrameState original;
        ASSERT_TRUE(original.OpenDataFile(source));
        const CBlowRecord& rec = original.GetBlowRecord();
        ASSERT_EQ(rec.GetCount(), shape.count);
        ASSERT_EQ(rec.GetAccelChannel(0)->IsTailAtRest(), shape.atRest);
        ASSERT_EQ(Drift(original).mayEndBeforeRest, !shape.atRest);
        const bool mean = original.GetChannelSettings().GetBlowAccelChoice(0) != 1;

        for (const saveas::Format& format : saveas::kFormats) {
            const std::string name = format.name;
            if (name.ends_with(".X01"))
                continue; // the program does not open X01 files
            SCOPED_TRACE(name);
            const Precision precision = PrecisionOf(name);
            const bool numbered = name.ends_with(".000");
            FrameState copy;
            FrameState again;
            SaveTwice(format, original, copy, again);
            if (HasFatalFailure())
                return;
            // The copy holds what the format keeps: saved again, it reads
            // back alike, and its zero line stays where it was.
            EXPECT_LE(LargestDifference(copy.GetBlowRecord(), again.GetBlowRecord(), Strain, false), 1e-5f);
            EXPECT_LE(LargestDifference(copy.GetBlowRecord(), again.GetBlowRecord(), Accel, false), 1e-5f);
            const bool kept = copy.GetBlowRecord().GetCount() == shape.count;
            const FrameState& base = kept ? original : copy;
            for (const FrameState* read : {kept ? &copy : nullptr, &again}) {
                if (read == nullptr)
                    continue;
                const bool fromOriginal = &base == &original;
                ASSERT_EQ(read->GetBlowRecord().GetCount(), base.GetBlowRecord().GetCount());
                EXPECT_LE(LargestDifference(base.GetBlowRecord(), read->GetBlowRecord(), Accel,
                                            numbered && mean && fromOriginal),
                          precision.accel);
                EXPECT_LE(LargestDifference(base.GetBlowRecord(), read->GetBlowRecord(), Strain,
                                            numbered && mean && fromOriginal),
                          precision.strain);
                ExpectSameStatements(base, *read, fromOriginal ? precision : Precision{1e-6f, 1e-6f, true});
            }
        }
    }
}

// The engineer's edits of a loud blow, as the wave menus make them, are
// written with the recorded samples, and the copy states what the edited
// blow states: the drift corrections are worked out from the edited
// samples in the window as in the copy. The first accelerometer moved up
// and the second strain gauge magnified; the velocity brought to rest at
// its end by a ramp, as an engineer corrects a record cut short by hand,
// which moves every acceleration after the ramp's start.
TEST_F(MeasuredBlowSaveTest, EditedBlowReopensWithItsEditsAndItsNotices)
{
    const std::string source = m_folder / "source.VMD3";
    WriteSource({"1,024 samples at 50 us ending loud", 1024, 0.05f, false}, source);
    if (HasFatalFailure())
        return;
    struct Edit {
        const char* name;
        void (*apply)(CBlowRecord&);
    };
    const Edit edits[] = {
        {"acceleration moved up, force magnified",
         [](CBlowRecord& rec) {
             rec.SelectCurve('A', 0);
             rec.GetSelectedAdjust()->MoveUp(50.0f);
             rec.ApplySelectedAdjust();
             rec.SelectCurve('F', 1);
             rec.GetSelectedAdjust()->Magnify(1.2f);
             rec.ApplySelectedAdjust();
         }},
        {"velocity's tail brought to rest",
         [](CBlowRecord& rec) {
             rec.SelectCurve('V', 0);
             rec.GetSelectedAdjust()->ZeroTail();
             rec.ApplySelectedAdjust();
         }},
        {"velocity rotated down from 30 ms",
         [](CBlowRecord& rec) {
             rec.SelectCurve('V', 1);
             rec.GetSelectedAdjust()->RotateDown(30.0f);
             rec.ApplySelectedAdjust();
         }},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        FrameState original;
        ASSERT_TRUE(original.OpenDataFile(source));
        CBlowRecord& rec = original.GetBlowRecord();
        const std::vector<std::string> unedited = Notices(original);
        const float before = Accel(rec, 0, 700) + Accel(rec, 1, 1000);
        edit.apply(rec);
        rec.UpdateDerivedCurves();
        ASSERT_NE(Accel(rec, 0, 700) + Accel(rec, 1, 1000), before);
        ASSERT_NE(Notices(original), unedited);

        for (const saveas::Format& format : saveas::kFormats) {
            const std::string name = format.name;
            if (!PrecisionOf(name).exact || name.ends_with(".X01"))
                continue;
            SCOPED_TRACE(name);
            FrameState copy;
            FrameState again;
            SaveTwice(format, original, copy, again);
            if (HasFatalFailure())
                return;
            for (const FrameState* read : {&copy, &again}) {
                EXPECT_LE(LargestDifference(rec, read->GetBlowRecord(), Accel, false), 1e-6f);
                EXPECT_LE(LargestDifference(rec, read->GetBlowRecord(), Strain, false), 1e-6f);
                // By the rules of the copy's file type.
                EXPECT_EQ(Notices(*read), Notices(original));
            }
        }
    }
}
