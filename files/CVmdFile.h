// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class ByteReader;
class ByteWriter;

// The binary record of a whole test (.VMD, .VMD2, .VMD3, .VMDX): a file
// header, one test-information block and any number of blow records, each a
// blow header and eight channels of N single-precision samples.
//
// File header at offset 0: a 10-byte zero-padded magic, the kind code, the
// offset of the test information and the offset of the first blow record
// (i32 each); bytes 22 to 49 are unused (the program keeps a pile-driving
// step and the lengths it was given from there, see WriteDrivingStep and
// WriteDrivingEnds). Blow k (from 1) starts at the first
// blow offset + (k - 1) x (284 + 32 N). Little-endian throughout; texts are
// fixed-width ANSI fields.

// The 116-byte test-information block.
struct VmdTestInfo {
    static constexpr std::size_t kSize = 116;

    std::array<char, 20> projectName{};  // 0
    std::array<char, 20> testCompany{};  // 20
    std::array<char, 20> operatorName{}; // 40
    std::int32_t sampleCount = 0;        // 60: N, samples per channel of every blow
    std::int32_t blowCount = 0;          // 64
    std::int32_t testDate = 0;           // 68: seconds since 1970-01-01 00:00 UTC
    std::int32_t constructionDate = 0;   // 72: seconds
    std::array<char, 40> instrumentModel{}; // 76

    bool Parse(ByteReader& in);
    void Write(ByteWriter& out) const;
};

// The 284-byte header of one blow record. Fields the program does not use
// are kept by their offset so that a header read from a file is written back
// unchanged.
struct VmdBlowHeader {
    static constexpr std::size_t kSize = 284;

    float pileLength = 0.0f;       // 0, m
    float testLength = 0.0f;       // 4, m: pile below the gauges
    float secondArea = 0.0f;       // 8, m2: handed to the blow record
    float area = 0.0f;             // 12, m2
    float thirdArea = 0.0f;        // 16, m2
    float secondDensity = 0.0f;    // 20, kg/m3
    float density = 0.0f;          // 24, kg/m3
    float overallWaveSpeed = 0.0f; // 28, c_L in m/s
    float waveSpeed = 0.0f;        // 32, c in m/s
    std::array<char, 20> pileId{}; // 36
    float reserved56 = 0.0f;
    std::int32_t reserved60 = 0;
    float reserved64 = 0.0f;
    float jc = 0.0f;               // 68
    float dropHeight = 0.0f;       // 72, m
    float hammerWeight = 0.0f;     // 76, kN
    float reserved80 = 0.0f;
    float reserved84 = 0.0f;
    std::int32_t reserved88 = 0;
    std::int32_t reserved92 = 0;
    std::array<char, 20> remark{}; // 96
    std::int32_t testTime = 0;     // 116, seconds
    std::array<float, 4> accelSensitivity{};   // 120: A1 to A4
    std::array<float, 4> accelReplay{};        // 136
    std::array<std::int32_t, 4> accelFlags{};  // 152
    std::array<float, 4> strainSensitivity{};  // 168: e1 to e4
    std::array<float, 4> strainReplay{};       // 184
    std::array<std::int32_t, 4> strainFlags{}; // 200
    std::array<std::int32_t, 4> channelCodes{}; // 216: pair i joins A(i) and e(i); 0 absent
    std::array<std::int32_t, 4> reserved232{};
    float embeddedLength = 0.0f;   // 248, m
    float reserved252 = 0.0f;
    std::int32_t sectionShape = 0; // 256: version 2 only
    std::array<float, 4> sectionDims{}; // 260, mm: version 2 only
    std::int32_t reserved276 = 0;
    std::int32_t sampleInterval = 0; // 280, microseconds

    bool Parse(ByteReader& in);
    void Write(ByteWriter& out) const;
};

// One file's header, test information and one blow in memory, with the
// low-level read and write operations of the format.
//
// The readers check the file against the layout before they allocate or
// copy anything: the header and the test information must lie inside the
// file, N must be 1 to 4096, the blow count at least 1, and the file must be
// long enough for every blow record the counts promise. A file that fails is
// refused as a whole and the object keeps what it held.
class CVmdFile {
public:
    static constexpr int kChannels = 8;
    static constexpr int kMaxSamples = 4096;
    // The writers always store this many samples per channel.
    static constexpr int kWriteSamples = 1024;
    // A .VMD3 file stores its test and construction dates, and the test
    // time of a blow that did not come from a VMD-family record, 8 hours
    // (the offset of the instruments that read these files) later than the
    // clock they stand for.
    static constexpr std::int32_t kVmd3ClockOffset = 28800;
    static constexpr std::size_t kMagicSize = 10;
    static constexpr std::int32_t kTestInfoOffset = 50;
    static constexpr std::int32_t kFirstBlowOffset = 166;
    // Strain channels are stored divided by this factor.
    static constexpr float kStrainScale = 1000.0f;

    using Magic = std::array<char, kMagicSize>;
    // Four channel buffers handed to WriteBlow; an empty span stands for a
    // channel of zeros.
    using ChannelBuffers = std::array<std::span<const float>, 4>;

    // Bytes of one blow record with n samples per channel.
    static constexpr std::uint64_t BlowRecordSize(std::int64_t n)
    {
        return static_cast<std::uint64_t>(VmdBlowHeader::kSize) + 32u * static_cast<std::uint64_t>(n);
    }

    CVmdFile();

    // Frees the eight channel buffers.
    void Release();

    // Reads the file header, the test information and blow `blow` (from 1;
    // 0 also means blow 1) with its eight channels; strain samples are
    // multiplied by 1000. False when the file cannot be opened, does not
    // match the layout or has no such blow.
    bool Read(const std::string& path, int blow);
    // Reads the file header, the test information and the blow header that
    // directly follows the test information, without channels. False when
    // the file cannot be opened or does not match the layout (a blow count
    // below 1 included).
    bool ReadHeader(const std::string& path);
    // The blows a file of the family states it holds, read from its marks
    // and its test information alone: a record cut short, or one whose
    // count of samples is damaged, still states them. False where the file
    // bears no mark of the family or states no count a record has.
    static bool ReadStatedBlowCount(const std::string& path, std::int32_t& count);
    // The same two readers over a file image already in memory.
    bool ReadImage(std::span<const std::uint8_t> image, int blow);
    bool ReadHeaderImage(std::span<const std::uint8_t> image);
    // Why the last of these four readers refused the file ("cut short at
    // byte 16609 ..."), in the interface language; empty after a read that
    // succeeded.
    const std::string& GetFault() const { return m_strFault; }

    // 0 "QTVPDA3", 1 "QTVPDA4", 2 "QTVPDA5" and "QTVPDA5FX", 3 "PDABAK",
    // -1 "QTVPDACS", 4 any other magic (also one without a zero byte).
    int GetVersion() const;
    // Whether the blow header states the a-a arrangement, two pairs of
    // accelerometers: version-2 files written so carry the channel codes
    // {1, 2, 0, 0}.
    bool HoldsAccelerometerPairs() const;
    // Moves the pile section of the blow header into the object: from the
    // header in a version-2 file (a shape outside 0..8 becomes 0), the
    // default section otherwise. True when the version is 2.
    bool LoadSection();

    // Writes the file header (magic, kind, offsets 50 and 166) and the test
    // information, creating the file when missing and keeping the rest of an
    // existing one.
    static bool WriteHeader(const std::string& path, const VmdTestInfo& info, int kind,
                            std::string_view magic);
    // Keeps the pile-driving step the engineer gave the record (m) in the
    // unused bytes of an existing file's header; a step of 0 (none) clears
    // them.
    static bool WriteDrivingStep(const std::string& path, float step);
    // The side panel's initial and last embedded lengths (m) the step's
    // groups were made from, kept after the step; none clears them.
    using DrivingEnds = std::array<float, 2>;
    static bool WriteDrivingEnds(const std::string& path, std::optional<DrivingEnds> ends);
    // Writes one blow record of samples (1024 unless given) per channel
    // into slot (from 0) of an existing or new file whose test information
    // states that count. Strain samples are divided by 1000. A buffer
    // shorter is completed with zeros.
    static bool WriteBlow(const std::string& path, const VmdBlowHeader& header,
                          const ChannelBuffers& accel, const ChannelBuffers& strain, int slot,
                          int samples = kWriteSamples);
    // Writes the whole file from the object: magic "QTVPDA5FX", the kind,
    // the test information and, as many times as it gives blows, the blow
    // header and N samples of each channel buffer (zeros where a buffer is
    // shorter), strain divided by 1000 as Read multiplies it back. The file
    // is truncated first.
    bool WriteFX(const std::string& path, int kind) const;

    const Magic& GetMagic() const { return m_Magic; }
    // Stores the text zero-padded (or cut) to 10 bytes.
    void SetMagic(std::string_view magic);
    std::int32_t GetKind() const { return m_nKind; }
    void SetKind(std::int32_t kind) { m_nKind = kind; }
    VmdTestInfo& GetTestInfo() { return m_TestInfo; }
    const VmdTestInfo& GetTestInfo() const { return m_TestInfo; }
    VmdBlowHeader& GetBlowHeader() { return m_BlowHeader; }
    const VmdBlowHeader& GetBlowHeader() const { return m_BlowHeader; }
    // Reads back the clock of a .VMD3 file the way its writer stored it:
    // both dates 8 hours earlier, and the blow's test time too where the
    // writer shifted it with the dates (the test time then falls at the
    // stored test date's time of day, a whole number of days from it; an
    // unshifted time lies 8 hours from it). Call once after Read or
    // ReadHeader, for a .VMD3 file only.
    void ReadVmd3Clock();

    // Channel 0..7 (0..3 A1 to A4, 4..7 e1 to e4); empty outside or when
    // not loaded.
    std::span<const float> GetChannel(int channel) const;
    std::span<float> GetChannel(int channel);
    // Why the blow read cannot be a measured one (its sampling, a sample
    // that is not a number), in the interface language; empty when it can.
    std::string BlowFault() const;
    void SetChannel(int channel, std::vector<float> samples);

    // The two alternative factors of channel 0..7 (which 0 or 1); -1.0
    // means none. -1.0 outside.
    float GetAltFactor(int channel, int which) const;

    std::int32_t GetSectionShape() const { return m_nSectionShape; }
    // Dimensions 1 to 4 in mm.
    const std::array<float, 4>& GetSectionDims() const { return m_SectionDims; }
    bool IsVersion2() const { return m_bVersion2; }
    // The pile-driving step WriteDrivingStep kept in the file read, m; 0
    // when it keeps none.
    float GetDrivingStep() const { return m_fDrivingStep; }
    // A step the file keeps behind the tag that no step has (outside the
    // range of one), which GetDrivingStep leaves out; the open routine says
    // so.
    std::optional<float> GetRefusedDrivingStep() const { return m_RefusedDrivingStep; }
    // The initial and last lengths WriteDrivingEnds kept with a step the
    // file keeps; none without a step, or for ends no drive has.
    std::optional<DrivingEnds> GetDrivingEnds() const { return m_DrivingEnds; }

private:
    static Magic MakeMagic(std::string_view text);
    void SetDefaultSection();
    void AdoptHeader(const Magic& magic, std::int32_t kind, const VmdTestInfo& info,
                     const VmdBlowHeader& header, float drivingStep, std::optional<float> refusedStep,
                     std::optional<DrivingEnds> drivingEnds);

    Magic m_Magic{};
    std::int32_t m_nKind = 0;
    std::string m_strFault;
    VmdTestInfo m_TestInfo;
    VmdBlowHeader m_BlowHeader;
    std::array<std::vector<float>, kChannels> m_Channels;
    std::array<float, 2 * kChannels> m_AltFactors{};
    std::int32_t m_nSectionShape = 2;
    std::array<float, 4> m_SectionDims{};
    bool m_bVersion2 = false;
    float m_fDrivingStep = 0.0f;
    std::optional<float> m_RefusedDrivingStep;
    std::optional<DrivingEnds> m_DrivingEnds;
};
