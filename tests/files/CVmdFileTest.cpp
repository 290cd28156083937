// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CVmdFile.h"

#include "AnsiField.h"
#include "AppSettings.h"
#include "FrameState.h"
#include "MessageSink.h"
#include "VmdFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using vmdfix::Image;
using vmdfix::MakeImage;
using vmdfix::Layout;
using vmdfix::TempFile;

namespace {

// Sets the global interface language for one scope and puts the saved value back on destruction,
// so a test that picks a language leaves the next test the language it found, even when a failed
// ASSERT returns early.
class LanguageGuard {
public:
    // The initializer saves the current value before the body overwrites it; swapping the two
    // steps would save the new language and never restore the old one.
    explicit LanguageGuard(int language) : m_saved(g_UiLanguage) { g_UiLanguage = language; }
    ~LanguageGuard() { g_UiLanguage = m_saved; }

private:
    int m_saved;
};

} // namespace

// Guards the field table: a shifted offset would feed the wrong number into
// the pile model without any visible failure.
TEST(CVmdFileTest, ReadsEveryBlowHeaderFieldAtItsOffset)
{
    // Fixes the interface language at 1, so the text fields compared below do not depend on
    // whatever language an earlier test left set.
    LanguageGuard english(1);
    Layout layout;
    Image img = MakeImage(layout);
    // Offset of blow 1's header. By the layout rule 166 + (k - 1)(284 + 32 N), k = 1 gives 166 for
    // any sample count.
    const std::size_t h = vmdfix::BlowStart(layout, 1);
    // Each field gets a value no other field gets (area 0.1256 against secondArea 0.16, density
    // 2400 against secondDensity 2450). A reader whose offset slipped onto a neighbour would
    // return a different number, and the check for that field would fail.
    img.PutF32(h + vmdfix::kPileLength, 21.5f);
    img.PutF32(h + vmdfix::kTestLength, 20.0f);
    img.PutF32(h + vmdfix::kSecondArea, 0.16f);
    img.PutF32(h + vmdfix::kArea, 0.1256f);
    img.PutF32(h + vmdfix::kSecondDensity, 2450.0f);
    img.PutF32(h + vmdfix::kDensity, 2400.0f);
    img.PutF32(h + vmdfix::kOverallWaveSpeed, 3800.0f);
    img.PutF32(h + vmdfix::kWaveSpeed, 4000.0f);
    img.PutBytes(h + vmdfix::kPileId, "P-17");
    img.PutF32(h + vmdfix::kJc, 0.4f);
    img.PutF32(h + vmdfix::kDropHeight, 1.2f);
    img.PutF32(h + vmdfix::kHammerWeight, 60.0f);
    img.PutI32(h + vmdfix::kTestTime, 1683364203);
    // Fills the four 4-byte slots of each per-channel array with values that rise with the slot
    // (accelerometer 1 to 4, strain 5 to 8). So accelSensitivity[3] == 4 and strainSensitivity[2]
    // == 7 show that the slot order is kept, not just the first slot.
    for (int i = 0; i < 4; ++i) {
        const auto o = static_cast<std::size_t>(4 * i);
        img.PutF32(h + vmdfix::kAccelSens + o, 1.0f + static_cast<float>(i));
        img.PutF32(h + vmdfix::kAccelReplay + o, -1.5f);
        img.PutF32(h + vmdfix::kStrainSens + o, 5.0f + static_cast<float>(i));
        img.PutF32(h + vmdfix::kStrainReplay + o, 2.0f);
    }
    img.PutF32(h + vmdfix::kEmbedded, 18.25f);
    img.PutI32(h + vmdfix::kInterval, 100);
    TempFile file("fields.VMD");
    vmdfix::WriteFile(file.path(), img.bytes);

    // Read loads the test information and the requested blow's header and channels into this
    // object; the getters below return what it holds.
    CVmdFile vmd;
    ASSERT_TRUE(vmd.Read(file.path(), 1));
    const VmdTestInfo& info = vmd.GetTestInfo();
    // The test-information values are not written by this test. They are the image's defaults from
    // MakeImage, so they also check that the block at offset 50 is found.
    EXPECT_EQ(AnsiFieldText(info.projectName), "Harbour Pier");
    EXPECT_EQ(AnsiFieldText(info.testCompany), "Velmaris Lab");
    EXPECT_EQ(AnsiFieldText(info.operatorName), "Chen");
    EXPECT_EQ(info.sampleCount, 1024);
    EXPECT_EQ(info.blowCount, 1);
    EXPECT_EQ(info.testDate, 1683331200);
    EXPECT_EQ(info.constructionDate, 1682294400);
    EXPECT_EQ(AnsiFieldText(info.instrumentModel), "QTV-M5");

    const VmdBlowHeader& hd = vmd.GetBlowHeader();
    EXPECT_EQ(hd.pileLength, 21.5f);
    EXPECT_EQ(hd.testLength, 20.0f);
    EXPECT_EQ(hd.secondArea, 0.16f);
    EXPECT_EQ(hd.area, 0.1256f);
    EXPECT_EQ(hd.secondDensity, 2450.0f);
    EXPECT_EQ(hd.density, 2400.0f);
    EXPECT_EQ(hd.overallWaveSpeed, 3800.0f);
    EXPECT_EQ(hd.waveSpeed, 4000.0f);
    EXPECT_EQ(AnsiFieldText(hd.pileId), "P-17");
    EXPECT_EQ(hd.jc, 0.4f);
    EXPECT_EQ(hd.dropHeight, 1.2f);
    EXPECT_EQ(hd.hammerWeight, 60.0f);
    EXPECT_EQ(hd.testTime, 1683364203);
    EXPECT_EQ(hd.accelSensitivity[3], 4.0f);
    EXPECT_EQ(hd.accelReplay[0], -1.5f);
    EXPECT_EQ(hd.strainSensitivity[2], 7.0f);
    EXPECT_EQ(hd.strainReplay[3], 2.0f);
    // The channel codes are also fixture defaults, compared as a whole array.
    EXPECT_EQ(hd.channelCodes, (std::array<std::int32_t, 4>{1, 0, 2, 0}));
    EXPECT_EQ(hd.embeddedLength, 18.25f);
    EXPECT_EQ(hd.sampleInterval, 100);
    // The kind code read from the file header, here the fixture's default of 3.
    EXPECT_EQ(vmd.GetKind(), 3);

    // Channels: accelerometers as stored, strain times 1000.
    ASSERT_EQ(vmd.GetChannel(0).size(), 1024u);
    // Channels 0 to 3 are accelerometers and come back exactly as stored, so the fixture's
    // AccelSample formula predicts each value.
    EXPECT_EQ(vmd.GetChannel(2)[13], vmdfix::AccelSample(1, 2, 13));
    // Channels 4 to 7 are strain and are multiplied by 1000 on reading. Channel 4's first stored
    // sample of 1/16384 therefore reads as 1000/16384, and channel 7's last sample of 4/16384
    // reads as 4000/16384.
    EXPECT_EQ(vmd.GetChannel(4)[0], 1000.0f * 1.0f / 16384.0f); // stored 1/16384
    EXPECT_EQ(vmd.GetChannel(7)[1023], 1000.0f * 4.0f / 16384.0f); // stored 4/16384
}

TEST(CVmdFileTest, FindsEachBlowByItsRecordSize)
{
    // One case per blow lookup: the record's sample count N and blow count, the blow asked for,
    // the blow that must come back, and its header offset worked out by hand.
    struct Case {
        const char* name;
        std::int32_t samples;
        std::int32_t blows;
        int blow;       // asked for
        int expected;   // blow read
        std::size_t start; // worked by hand: 166 + (k - 1)(284 + 32 N)
    };
    // Worked offsets. For N = 1024 a record is 284 + 32·1024 = 33052 bytes, so blow 3 starts at
    // 166 + 2·33052 = 66270. For N = 512 a record is 16668 bytes, so blow 10 starts at 166 +
    // 9·16668 = 150178. Asking for blow 0 must give blow 1.
    const Case cases[] = {
        {"blow 0 means blow 1", 1024, 3, 0, 1, 166},
        {"blow 1", 1024, 3, 1, 1, 166},
        {"blow 3 of N 1024", 1024, 3, 3, 3, 66270},
        {"one blow of N 512", 512, 1, 1, 1, 166},
        {"blow 10 of N 512", 512, 10, 10, 10, 150178},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Layout layout;
        layout.samples = c.samples;
        layout.blows = c.blows;
        Image img = MakeImage(layout);
        // Confirms that the fixture agrees with the hand-worked offset before the test relies on
        // it to build the image.
        ASSERT_EQ(vmdfix::BlowStart(layout, c.expected), c.start);
        // A mark at the hand-worked offset, so the test does not rest on the
        // fixture's own arithmetic.
        img.PutF32(c.start + vmdfix::kEmbedded, 77.5f);
        TempFile file("blows.VMD");
        vmdfix::WriteFile(file.path(), img.bytes);

        CVmdFile vmd;
        ASSERT_TRUE(vmd.Read(file.path(), c.blow));
        // The fixture gives blow k a pile length of 10·k, so the header value shows which blow
        // Read actually took.
        EXPECT_EQ(vmd.GetBlowHeader().pileLength, 10.0f * static_cast<float>(c.expected));
        EXPECT_EQ(vmd.GetBlowHeader().embeddedLength, 77.5f);
        const auto n = static_cast<std::size_t>(c.samples);
        ASSERT_EQ(vmd.GetChannel(3).size(), n);
        EXPECT_EQ(vmd.GetChannel(0)[0], vmdfix::AccelSample(c.expected, 0, 0));
        // The last sample of channel 3 checks that the full N samples of the chosen blow were
        // read, not a neighbouring record's.
        EXPECT_EQ(vmd.GetChannel(3)[n - 1], vmdfix::AccelSample(c.expected, 3, c.samples - 1));
        // Strain channel 7 (fourth strain slot, index 3) reads back at 1000 times its stored
        // value, in every blow.
        EXPECT_EQ(vmd.GetChannel(7)[n - 1], 1000.0f * vmdfix::StrainStored(c.expected, 3));
    }
}

TEST(CVmdFileTest, KeepsTheKindCodeAsStored)
{
    // Zero and negative codes are included: Read accepts any stored kind and returns it unchanged
    // rather than mapping or refusing it.
    for (const std::int32_t kind : {3, 4, 0, -1}) {
        SCOPED_TRACE(kind);
        Layout layout;
        layout.kind = kind;
        TempFile file("kind.VMD");
        vmdfix::WriteFile(file.path(), MakeImage(layout).bytes);
        CVmdFile vmd;
        ASSERT_TRUE(vmd.Read(file.path(), 1));
        EXPECT_EQ(vmd.GetKind(), kind);
    }
}

// Only version-2 headers carry the pile section; older files hold other data
// at those offsets, which must not become a pile section.
TEST(CVmdFileTest, TakesThePileSectionFromVersionTwoOnly)
{
    // magic is the header's identifying string, version is the number Read derives from it, and
    // shapeStored/shape are the section shape written and the shape expected back.
    struct Case {
        const char* magic;
        int version;
        std::int32_t shapeStored;
        std::int32_t shape;
        std::array<float, 4> dims;
    };
    const std::array<float, 4> stored{800.0f, 600.0f, 120.0f, 0.0f};
    const std::array<float, 4> defaults{1000.0f, 1000.0f, 1000.0f, 0.0f};
    // Only QTVPDA5 and QTVPDA5FX count as version 2 and yield the stored section. Every other
    // magic gets shape 2 and dims of 1000, 1000, 1000, 0. In version 2, shapes 5 and 3 are kept
    // while 9 and -1 read as 0, yet the stored dims still come through.
    const Case cases[] = {
        {"QTVPDA3", 0, 5, 2, defaults},
        {"QTVPDA4", 1, 5, 2, defaults},
        {"QTVPDA5", 2, 5, 5, stored},
        {"QTVPDA5FX", 2, 3, 3, stored},
        {"PDABAK", 3, 5, 2, defaults},
        {"QTVPDACS", -1, 5, 2, defaults},
        {"QTVPDA6", 4, 5, 2, defaults},
        {"QTVPDA5FXQ", 4, 5, 2, defaults}, // ten bytes, no zero
        {"QTVPDA5", 2, 9, 0, stored},
        {"QTVPDA5", 2, -1, 0, stored},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.magic) + " shape " + std::to_string(c.shapeStored));
        Layout layout;
        layout.magic = c.magic;
        Image img = MakeImage(layout);
        const std::size_t h = vmdfix::BlowStart(layout, 1);
        // The shape and dims are written into the blow header in every case, so the version alone
        // decides whether they are taken.
        img.PutI32(h + vmdfix::kShape, c.shapeStored);
        for (std::size_t i = 0; i < 4; ++i)
            img.PutF32(h + vmdfix::kDims + 4 * i, stored[i]);
        TempFile file("section.VMD");
        vmdfix::WriteFile(file.path(), img.bytes);

        CVmdFile vmd;
        ASSERT_TRUE(vmd.Read(file.path(), 1));
        // The magic field is 10 bytes (its zero is at byte 9). "QTVPDA5FXQ" fills all ten with no
        // terminator and is not taken for version 2.
        EXPECT_EQ(vmd.GetVersion(), c.version);
        EXPECT_EQ(vmd.IsVersion2(), c.version == 2);
        EXPECT_EQ(vmd.GetSectionShape(), c.shape);
        EXPECT_EQ(vmd.GetSectionDims(), c.dims);
    }
}

// The test information may lie elsewhere; Read follows the stored offsets,
// ReadHeader takes the first blow header from directly behind the test
// information.
TEST(CVmdFileTest, FollowsTheStoredOffsets)
{
    Layout layout;
    // Moves the test information to offset 300 and the first blow to 1000, away from the default
    // 50 and 166, so a reader that assumed the defaults would read the wrong bytes.
    layout.infoOffset = 300;
    layout.blowOffset = 1000;
    layout.blows = 2;
    Image img = MakeImage(layout);
    // Plants a blow header 116 bytes behind the test information, the block's size (166 - 50 in
    // the default layout). ReadHeader takes that one, while Read follows the stored first-blow
    // offset.
    img.PutF32(300 + 116 + vmdfix::kPileLength, 1.5f);
    img.PutI32(300 + 116 + vmdfix::kTestTime, 1234);
    TempFile file("offsets.VMD");
    vmdfix::WriteFile(file.path(), img.bytes);

    CVmdFile read;
    ASSERT_TRUE(read.Read(file.path(), 2));
    EXPECT_EQ(AnsiFieldText(read.GetTestInfo().projectName), "Harbour Pier");
    // Read with blow 2 at offset 1000 finds the fixture's 10·2 pile length, not the planted 1.5.
    EXPECT_EQ(read.GetBlowHeader().pileLength, 20.0f);

    CVmdFile header;
    ASSERT_TRUE(header.ReadHeader(file.path()));
    EXPECT_EQ(header.GetTestInfo().blowCount, 2);
    EXPECT_EQ(header.GetBlowHeader().pileLength, 1.5f);
    EXPECT_EQ(header.GetBlowHeader().testTime, 1234);
    // ReadHeader fills only the headers; no channel data is loaded.
    EXPECT_TRUE(header.GetChannel(0).empty());
}

TEST(CVmdFileTest, WritesStrainInThousandthsIntoItsSlot)
{
    TempFile file("blow.VMD");
    VmdBlowHeader header;
    header.pileLength = 12.0f;
    header.sampleInterval = 50;
    // Full-length accelerometer buffers of 3.0 and strain buffers of 250.0; the short strain
    // buffer holds only 10 samples.
    std::vector<float> accel(1024, 3.0f);
    std::vector<float> strain(1024, 250.0f);
    const std::vector<float> shortStrain(10, 500.0f);
    // Four accelerometer buffers, then four strain buffers. Empty ones are written as zeros, and a
    // buffer shorter than the record is padded with zeros.
    const CVmdFile::ChannelBuffers a{accel, accel, {}, {}};
    const CVmdFile::ChannelBuffers e{strain, shortStrain, {}, {}};
    // Index 2 addresses the record at 166 + 2·33052, the third record, so this argument counts
    // from 0 unlike Read's blow number.
    ASSERT_TRUE(CVmdFile::WriteBlow(file.path(), header, a, e, 2));

    Image img{vmdfix::ReadFile(file.path())};
    const std::size_t start = 166 + 2 * 33052;
    // The file ends exactly at the end of the written record: 166 + 3·33052 = 99322 bytes.
    ASSERT_EQ(img.bytes.size(), start + 33052);
    EXPECT_EQ(img.GetF32(start + vmdfix::kPileLength), 12.0f);
    // Channels follow the 284-byte blow header, each 1024 floats = 4096 bytes long.
    const std::size_t ch0 = start + 284;
    EXPECT_EQ(img.GetF32(ch0), 3.0f);
    EXPECT_EQ(img.GetF32(ch0 + 2 * 4096), 0.0f);          // no buffer: zeros
    // Strain is written divided by 1000, the inverse of Read: 250 becomes 0.25.
    EXPECT_EQ(img.GetF32(ch0 + 4 * 4096), 0.25f);         // 250 stored as 0.25
    EXPECT_EQ(img.GetF32(ch0 + 5 * 4096 + 9 * 4), 0.5f);  // last of the short buffer
    EXPECT_EQ(img.GetF32(ch0 + 5 * 4096 + 10 * 4), 0.0f); // beyond it: zeros
    // A negative record index is refused.
    EXPECT_FALSE(CVmdFile::WriteBlow(file.path(), header, a, e, -1));
}

TEST(CVmdFileTest, WriteHeaderKeepsTheRestOfAnExistingFile)
{
    TempFile file("header.VMD");
    // Fills the old file with a byte pattern (i·7 + 1, wrapping at 256), so any byte the header
    // write touches outside its fields shows as a mismatch.
    std::vector<std::uint8_t> old(70000);
    for (std::size_t i = 0; i < old.size(); ++i)
        old[i] = static_cast<std::uint8_t>(i * 7 + 1);
    vmdfix::WriteFile(file.path(), old);

    VmdTestInfo info;
    SetAnsiField(info.projectName, "Quay 4");
    info.sampleCount = 1024;
    info.blowCount = 2;
    // WriteHeader rewrites only the fixed header and the test information in place. The file keeps
    // its length of 70000.
    ASSERT_TRUE(CVmdFile::WriteHeader(file.path(), info, 4, "QTVPDA5"));

    Image img{vmdfix::ReadFile(file.path())};
    ASSERT_EQ(img.bytes.size(), old.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(img.bytes.data())), "QTVPDA5");
    EXPECT_EQ(img.bytes[9], 0);
    // The header words: kind at 10, the test-information offset 50 at 14, the first-blow offset
    // 166 at 18.
    EXPECT_EQ(img.GetU32(10), 4u);
    EXPECT_EQ(img.GetU32(14), 50u);
    EXPECT_EQ(img.GetU32(18), 166u);
    // Bytes 22 to 49, between the header words and the test information, are left as they were.
    // The driving step and ends are kept in this gap.
    EXPECT_EQ(std::vector<std::uint8_t>(img.bytes.begin() + 22, img.bytes.begin() + 50),
              std::vector<std::uint8_t>(old.begin() + 22, old.begin() + 50));
    // Within the test information, the sample count is at +60 and the blow count at +64.
    EXPECT_EQ(img.GetU32(50 + 60), 1024u);
    EXPECT_EQ(img.GetU32(50 + 64), 2u);
    // Everything from the first blow on is untouched.
    EXPECT_EQ(std::vector<std::uint8_t>(img.bytes.begin() + 166, img.bytes.end()),
              std::vector<std::uint8_t>(old.begin() + 166, old.end()));
}

// The pile-driving step kept in the header's unused bytes reads back; bytes
// there that other writers left (no tag, or a tag before a value no step
// has) are no step, and neither are the first bytes of a test information
// block that starts among them.
TEST(CVmdFileTest, KeepsAPileDrivingStepInTheUnusedHeaderBytes)
{
    TempFile file("step.VMDX");
    vmdfix::WriteFile(file.path(), MakeImage(Layout{}).bytes);
    CVmdFile read;
    ASSERT_TRUE(read.Read(file.path(), 1));
    // A file with no tagged step in its gap reads as step 0.
    EXPECT_EQ(read.GetDrivingStep(), 0.0f);
    ASSERT_TRUE(CVmdFile::WriteDrivingStep(file.path(), 0.25f));
    ASSERT_TRUE(read.Read(file.path(), 1));
    EXPECT_EQ(read.GetDrivingStep(), 0.25f);
    // ReadHeader picks up the step too, not only Read.
    ASSERT_TRUE(read.ReadHeader(file.path()));
    EXPECT_EQ(read.GetDrivingStep(), 0.25f);
    EXPECT_EQ(AnsiFieldText(read.GetTestInfo().projectName), "Harbour Pier") << "the rest stays";
    // Writing 0 clears the step, so it reads back as 0.
    ASSERT_TRUE(CVmdFile::WriteDrivingStep(file.path(), 0.0f));
    ASSERT_TRUE(read.Read(file.path(), 1));
    EXPECT_EQ(read.GetDrivingStep(), 0.0f) << "cleared";

    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes; // from offset 22
        std::int32_t infoOffset;
    };
    // A step record is the tag DSTP followed by a 4-byte float, 8 bytes from offset 22.
    const auto tagged = [](float value) {
        std::vector<std::uint8_t> bytes = {'D', 'S', 'T', 'P', 0, 0, 0, 0};
        std::memcpy(bytes.data() + 4, &value, sizeof value);
        return bytes;
    };
    // Each case must read as no step: untagged bytes, a NaN, a negative value, 1e30, steps of
    // 1e-30 m or 1e-6 m, and a valid-looking record with the test information starting at 26,
    // inside it.
    const std::vector<Case> cases = {
        {"garbage without the tag", {0x12, 0x34, 0x56, 0x78, 0, 0, 0x80, 0x3f}, 50},
        {"the tag before a value no step has", tagged(std::nanf("")), 50},
        {"the tag before a negative value", tagged(-0.5f), 50},
        {"the tag before a huge value", tagged(1.0e30f), 50},
        // A step finer than a millimetre made every group empty.
        {"the tag before a step of 1e-30 m", tagged(1.0e-30f), 50},
        {"the tag before a step of a micrometre", tagged(0.000001f), 50},
        {"the tag inside a test information block that starts early", tagged(0.5f), 26},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Layout layout;
        layout.infoOffset = c.infoOffset;
        Image img = MakeImage(layout);
        // Overwrites the gap from offset 22 with the case's bytes, leaving the rest of the fixture
        // image as it is.
        std::copy(c.bytes.begin(), c.bytes.end(), img.bytes.begin() + 22);
        TempFile odd("odd.VMD");
        vmdfix::WriteFile(odd.path(), img.bytes);
        CVmdFile other;
        ASSERT_TRUE(other.Read(odd.path(), 1));
        EXPECT_EQ(other.GetDrivingStep(), 0.0f);
    }
}

// The side panel's initial and last lengths kept after the step read back
// with it; without a step, or behind bytes no drive has (no tag, a NaN, a
// last not beyond the initial, a length past 1000 m, a test information
// block that starts among them), there are none.
TEST(CVmdFileTest, KeepsThePileDrivingEndsWithTheStep)
{
    TempFile file("ends.VMDX");
    vmdfix::WriteFile(file.path(), MakeImage(Layout{}).bytes);
    CVmdFile read;
    // Ends written while no step is stored are kept but not reported.
    ASSERT_TRUE(CVmdFile::WriteDrivingEnds(file.path(), CVmdFile::DrivingEnds{0.0f, 1.2f}));
    ASSERT_TRUE(read.Read(file.path(), 1));
    EXPECT_FALSE(read.GetDrivingEnds()) << "ends without a step";
    // Writing the step afterwards brings the earlier ends back. So each record is written without
    // disturbing the other's bytes, and the ends are reported only beside a step.
    ASSERT_TRUE(CVmdFile::WriteDrivingStep(file.path(), 0.5f));
    ASSERT_TRUE(read.ReadHeader(file.path()));
    ASSERT_TRUE(read.GetDrivingEnds());
    EXPECT_EQ(*read.GetDrivingEnds(), (CVmdFile::DrivingEnds{0.0f, 1.2f}));
    EXPECT_EQ(AnsiFieldText(read.GetTestInfo().projectName), "Harbour Pier") << "the rest stays";
    // nullopt clears the ends alone; the step stays.
    ASSERT_TRUE(CVmdFile::WriteDrivingEnds(file.path(), std::nullopt));
    ASSERT_TRUE(read.Read(file.path(), 1));
    EXPECT_FALSE(read.GetDrivingEnds()) << "cleared";
    EXPECT_EQ(read.GetDrivingStep(), 0.5f) << "the step stays";

    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes; // from offset 30
        std::int32_t infoOffset;
    };
    // An ends record is the tag DEND, then the initial and last lengths as floats, 12 bytes placed
    // at offset 30, right behind the 8-byte step record.
    const auto tagged = [](float initial, float last) {
        std::vector<std::uint8_t> bytes = {'D', 'E', 'N', 'D', 0, 0, 0, 0, 0, 0, 0, 0};
        std::memcpy(bytes.data() + 4, &initial, sizeof initial);
        std::memcpy(bytes.data() + 8, &last, sizeof last);
        return bytes;
    };
    // Each case must read as no ends. The infoOffset of 34 starts the test information inside the
    // ends record at 30..41.
    const std::vector<Case> cases = {
        {"garbage without the tag", {0x12, 0x34, 0x56, 0x78, 0, 0, 0x80, 0x3f, 0, 0, 0, 0x40}, 50},
        {"the tag before a NaN", tagged(std::nanf(""), 2.0f), 50},
        {"the tag before a last not beyond the initial", tagged(2.0f, 2.0f), 50},
        {"the tag before a negative initial", tagged(-1.0f, 2.0f), 50},
        {"the tag before a last past 1000 m", tagged(0.0f, 1.0e30f), 50},
        {"the tag inside a test information block that starts early", tagged(0.0f, 2.0f), 34},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Layout layout;
        layout.infoOffset = c.infoOffset;
        Image img = MakeImage(layout);
        // A tagged step is placed first, so that only the ends bytes decide whether ends are
        // reported.
        const std::vector<std::uint8_t> step = {'D', 'S', 'T', 'P', 0, 0, 0, 0x3f};
        std::copy(step.begin(), step.end(), img.bytes.begin() + 22);
        std::copy(c.bytes.begin(), c.bytes.end(), img.bytes.begin() + 30);
        TempFile odd("odd-ends.VMD");
        vmdfix::WriteFile(odd.path(), img.bytes);
        CVmdFile other;
        ASSERT_TRUE(other.Read(odd.path(), 1));
        EXPECT_FALSE(other.GetDrivingEnds());
    }
}

TEST(CVmdFileTest, WriteFXRewritesTheWholeFileAndReadsBack)
{
    TempFile file("whole.VMDX");
    // The file starts far longer than the result and full of 0xAB. The size check below shows that
    // WriteFX replaces it rather than patching it.
    vmdfix::WriteFile(file.path(), std::vector<std::uint8_t>(200000, 0xAB));

    CVmdFile out;
    // GetTestInfo and GetBlowHeader return mutable references, so the object is filled in place
    // before writing.
    out.GetTestInfo().sampleCount = 512;
    out.GetTestInfo().blowCount = 2;
    out.GetBlowHeader().pileLength = 15.0f;
    out.GetBlowHeader().sampleInterval = 20;
    out.SetChannel(0, std::vector<float>(512, 1.5f));
    // Strain is stored in thousandths and read back whole.
    out.SetChannel(4, std::vector<float>(512, 500.0f));
    // The argument is the kind, read back below as 3. WriteFX writes the held blow once per
    // blowCount.
    ASSERT_TRUE(out.WriteFX(file.path(), 3));

    const std::vector<std::uint8_t> bytes = vmdfix::ReadFile(file.path());
    // Two records of 284 + 32·512 = 16668 bytes after the 166-byte front: 33502 bytes.
    EXPECT_EQ(bytes.size(), 166u + 2u * (284u + 32u * 512u));
    // Blow 1's channel 4 follows its header and four channels of 512 floats.
    float stored = 0.0f;
    ASSERT_GE(bytes.size(), 166u + 284u + 4u * 2048u + 4u);
    // Channel 4 of blow 1 sits behind the header and four accelerometer channels of 512 floats
    // (2048 bytes each). 500 is stored as 0.5.
    std::memcpy(&stored, bytes.data() + 166 + 284 + 4 * 2048, sizeof stored);
    EXPECT_EQ(stored, 0.5f);
    CVmdFile in;
    // Blow 2 holds the same header and channels as blow 1, and the magic written is QTVPDA5FX.
    ASSERT_TRUE(in.Read(file.path(), 2));
    EXPECT_EQ(std::string(in.GetMagic().data()), "QTVPDA5FX");
    EXPECT_EQ(in.GetKind(), 3);
    EXPECT_EQ(in.GetBlowHeader().pileLength, 15.0f);
    EXPECT_EQ(in.GetChannel(0)[511], 1.5f);
    EXPECT_EQ(in.GetChannel(4)[0], 500.0f);
    // Channel 5 was never set and reads as zeros.
    EXPECT_EQ(in.GetChannel(5)[0], 0.0f);
}

// Text fields end at their first zero or at the field's end, are decoded
// as GBK in either interface language, and are cut between characters when
// written.
TEST(CVmdFileTest, DecodesAndCutsTextFields)
{
    {
        LanguageGuard english(1);
        Layout layout;
        Image img = MakeImage(layout);
        // The 20-byte project name at offset 50, filled to its end with no zero, is read whole.
        img.PutBytes(50, "ABCDEFGHIJKLMNOPQRST"); // all 20 bytes, no zero
        // The test company starts at 70, right after the project name.
        img.PutBytes(70, std::string_view("Caf\xE9\0", 5));
        TempFile file("text.VMD");
        vmdfix::WriteFile(file.path(), img.bytes);
        CVmdFile vmd;
        ASSERT_TRUE(vmd.Read(file.path(), 1));
        EXPECT_EQ(AnsiFieldText(vmd.GetTestInfo().projectName), "ABCDEFGHIJKLMNOPQRST");
        // E9 starts no GBK character: it is kept as the private-use
        // character U+F7E9 and written back as the byte it was.
        EXPECT_EQ(AnsiFieldText(vmd.GetTestInfo().testCompany), "Caf\xEF\x9F\xA9");
        // Round trip: the private-use character is written back as the single byte E9 followed by
        // the zero.
        VmdTestInfo copy;
        SetAnsiField(copy.testCompany, AnsiFieldText(vmd.GetTestInfo().testCompany));
        EXPECT_EQ(std::string(copy.testCompany.data(), 5), std::string("Caf\xE9\0", 5));
    }
    {
        // Interface language 0; the GBK bytes must still decode the same way.
        LanguageGuard chinese(0);
        Layout layout;
        Image img = MakeImage(layout);
        img.PutBytes(50, std::string_view("\xD6\xD0\xCE\xC4\0", 5)); // "中文" in GBK
        TempFile file("text936.VMD");
        vmdfix::WriteFile(file.path(), img.bytes);
        CVmdFile vmd;
        ASSERT_TRUE(vmd.Read(file.path(), 1));
        EXPECT_EQ(AnsiFieldText(vmd.GetTestInfo().projectName), "中文");

        // Ten double-byte characters need 20 bytes and the zero 1 more: the
        // tenth is dropped whole.
        VmdTestInfo info;
        // The 20-byte field holds 19 text bytes plus the zero. Nine two-byte characters take 18,
        // and the zero lands at index 18.
        SetAnsiField(info.projectName, "一二三四五六七八九十");
        EXPECT_EQ(AnsiFieldText(info.projectName), "一二三四五六七八九");
        EXPECT_EQ(info.projectName[18], '\0');
    }
}

TEST(CVmdFileTest, ReadHeaderRefusesARecordWithoutBlows)
{
    Layout layout;
    Image img = MakeImage(layout);
    // Sets the test information's blow count (offset 50 + 64) to 0. Both ReadHeader and Read must
    // refuse the file.
    img.PutI32(50 + 64, 0);
    TempFile file("noblow.VMD");
    vmdfix::WriteFile(file.path(), img.bytes);
    CVmdFile vmd;
    EXPECT_FALSE(vmd.ReadHeader(file.path()));
    EXPECT_FALSE(vmd.Read(file.path(), 1));
}

// Damaged files are refused as a whole, with the reader's message, and the
// object keeps the blow it held. Run under the sanitizer build these also
// prove that nothing is read past the file.
class CVmdFileDamageTest : public ::testing::Test {
protected:
    // What the VMD-family reader does first: read, or show its message.
    bool ReadOrReport(CVmdFile& vmd, const std::string& path, int blow)
    {
        // On failure the frame shows its file error through the message sink, as the reader does.
        if (vmd.Read(path, blow))
            return true;
        frame.ShowVmdFileError();
        return false;
    }

    void ExpectRefused(const std::vector<std::uint8_t>& bytes, int blow)
    {
        TempFile file("damaged.VMD");
        vmdfix::WriteFile(file.path(), bytes);
        // Cleared so that only this read's message is counted.
        sink.clear();
        EXPECT_FALSE(ReadOrReport(good, file.path(), blow));
        // Exactly one message: the failed read reports once.
        ASSERT_EQ(sink.count(), 1u);
        EXPECT_EQ(sink.messages()[0].text, ".VMD File Error");
        EXPECT_EQ(sink.messages()[0].caption, "Error");
        EXPECT_EQ(sink.messages()[0].type, MsgBox::MB_OK);
        // The blow read before is still there, channels included.
        EXPECT_EQ(good.GetBlowHeader().pileLength, 10.0f);
        EXPECT_EQ(good.GetChannel(0).size(), 1024u);
        EXPECT_EQ(good.GetTestInfo().blowCount, 3);
    }

    void SetUp() override
    {
        // Three blows, so that counts and offsets one past the record can be built.
        layout.blows = 3;
        image = MakeImage(layout);
        TempFile file("good.VMD");
        vmdfix::WriteFile(file.path(), image.bytes);
        ASSERT_TRUE(good.Read(file.path(), 1));
    }

    // Declared first, so the language is set before the other members exist and restored after
    // they are destroyed.
    LanguageGuard english{1};
    RecordingMessageSink sink;
    FrameState frame;
    Layout layout;
    Image image;
    CVmdFile good;
};

TEST_F(CVmdFileDamageTest, RefusesAFileCutAnywhere)
{
    // 166 + 3·33052 = 99322 bytes.
    ASSERT_EQ(image.bytes.size(), 166u + 3u * 33052u);
    // Cuts at 0, 1000, … 99000. Even cuts that keep the first blow whole are refused by both Read
    // and ReadHeaderImage, because the file must hold every blow its count declares.
    for (std::size_t cut = 0; cut < image.bytes.size(); cut += 1000) {
        SCOPED_TRACE(cut);
        const std::vector<std::uint8_t> part(image.bytes.begin(),
                                             image.bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        ExpectRefused(part, 1);
        CVmdFile header;
        EXPECT_FALSE(header.ReadHeaderImage(part));
    }
    // One byte short of the last blow's end is still short.
    ExpectRefused(std::vector<std::uint8_t>(image.bytes.begin(), image.bytes.end() - 1), 1);
}

TEST_F(CVmdFileDamageTest, RefusesCountsAndOffsetsTheFileCannotHold)
{
    struct Case {
        const char* name;
        std::size_t offset;
        std::int32_t value;
        int blow;
    };
    // Each case changes one word of the good image. A sample count of 2048 needs 3·(284 + 65536)
    // bytes of blows. Test information at 99222 ends at 99338, 16 bytes past the end. A first blow
    // at 167 ends one byte past it. Blow 4 exceeds the count of 3.
    const Case cases[] = {
        {"blow count one too many", 50 + 64, 4, 1},
        {"blow count huge", 50 + 64, 0x7FFFFFFF, 1},
        {"blow count negative", 50 + 64, -3, 1},
        {"sample count the file cannot hold", 50 + 60, 2048, 1},
        {"sample count 0", 50 + 60, 0, 1},
        {"sample count 5000", 50 + 60, 5000, 1},
        {"sample count 4097", 50 + 60, 4097, 1},
        {"sample count negative", 50 + 60, -1024, 1},
        {"test information past the end", 14, 99322, 1},
        {"test information overlapping the end", 14, 99322 - 100, 1},
        {"test information offset negative", 14, -50, 1},
        {"first blow offset negative", 18, -166, 1},
        {"first blow offset past the end", 18, 0x7FFFFFF0, 1},
        {"first blow offset leaves no room", 18, 167, 1},
        {"blow beyond the record", 18, 166, 4},
        {"negative blow", 18, 166, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image damaged = image;
        damaged.PutI32(c.offset, c.value);
        ExpectRefused(damaged.bytes, c.blow);
    }
    // An empty file, and a 21-byte file one byte short of the header words that end at 22, are
    // refused too.
    ExpectRefused({}, 1);
    ExpectRefused(std::vector<std::uint8_t>(21, 0), 1);
}

TEST_F(CVmdFileDamageTest, RefusesAMissingFile)
{
    sink.clear();
    // A path in the test temp directory that is never created. The read must fail with one
    // message, and ReadHeader must fail as well.
    EXPECT_FALSE(ReadOrReport(good, ::testing::TempDir() + "tarvex_no_such_file.VMD", 1));
    EXPECT_EQ(sink.count(), 1u);
    CVmdFile header;
    EXPECT_FALSE(header.ReadHeader(::testing::TempDir() + "tarvex_no_such_file.VMD"));
}
