// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "ResultHeaderBlocks.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class ByteReader;
class ByteWriter;
class CReportPileItem;

// The CASE data block (163,993 bytes, packed: the length lock is one byte,
// so every later field sits at an odd offset). Sample arrays always hold
// kMaxSamples entries; entries from count on carry no meaning.
struct CasDataBlock {
    static constexpr std::size_t kSize = 163993;
    static constexpr int kMaxSamples = 4096;
    using Samples = std::array<float, kMaxSamples>;

    float length = 0.0f;      // 0: L, pile below the gauges, m
    float area = 0.0f;        // 4: A
    float waveSpeed = 0.0f;   // 8: c, material wave speed, km/s
    float density = 0.0f;     // 12
    float ratedEnergy = 0.0f; // 16: drop height x hammer weight
    float dropHeight = 0.0f;  // 20
    float hammerWeight = 0.0f; // 24
    float dt = 0.0f;          // 28: ms
    Samples force{};          // 32: F of the CASE analysis
    Samples zv{};             // 16,416: ZV of the CASE analysis
    std::int32_t count = 0;   // 32,800: N
    std::array<Samples, 4> accel{};  // 32,804: acceleration curves 1..4
    std::array<Samples, 4> strain{}; // 98,340: strain curves 1..4
    float jc = 0.0f;          // 163,876
    std::int32_t method = 0;  // 163,880: 1..4
    char lengthLock = 0;      // 163,884: 'L' or 'C'
    float t0 = 0.0f;          // 163,885: ms
    float t1 = 0.0f;          // 163,889
    float t2 = 0.0f;          // 163,893
    std::array<float, 4> accelSens{};          // 163,897
    std::array<float, 4> accelReplay{};        // 163,913
    std::array<std::uint32_t, 4> accelPair{};  // 163,929: 0/1
    std::array<float, 4> strainSens{};         // 163,945
    std::array<float, 4> strainReplay{};       // 163,961
    std::array<std::uint32_t, 4> strainPair{}; // 163,977: 0/1

    void Read(ByteReader& in);
    void Write(ByteWriter& out) const;
};

// Result block (208 bytes). Older writers left blanks where the onset time,
// the BETA method and the standard index now lie; the raw bytes are kept so
// that the reader can tell.
struct CasResultBlock {
    static constexpr std::size_t kSize = 208;

    float defectTime = -1.0f;    // 0: after t1, ms; -1 none
    std::int32_t integrityClass = 1; // 4
    float onsetTime = -1.0f;     // 8: defect onset after t1, ms; -1 none
    std::int32_t betaMethod = 0; // 12: the defect-analysis toggle
    std::int32_t standard = 0;   // 16: testing-standard index
    std::array<char, 188> blanks{}; // 20

    CasResultBlock() { blanks.fill(' '); }
    void Read(ByteReader& in);
    void Write(ByteWriter& out) const;
};

// Time block (232 bytes): the test time, then 200 blanks.
struct CasTimeBlock {
    static constexpr std::size_t kSize = 232;

    std::array<char, 32> testTime{};
    std::array<char, 200> blanks{};

    CasTimeBlock() { blanks.fill(' '); }
    void Read(ByteReader& in);
    void Write(ByteWriter& out) const;
};

// Parameter block (208 bytes): the lengths, then the pile section, whose
// first byte is a blank in records that store none.
struct CasParamBlock {
    static constexpr std::size_t kSize = 208;

    float pileLength = 0.0f;     // 0, m
    float embeddedLength = 0.0f; // 4, m
    std::int32_t sectionShape = 0; // 8: order of the pile-section names
    std::array<float, 4> sectionMm{}; // 12: dimensions, mm
    // 28, 32: the blow the record was made from and the blows of its record;
    // blanks (or zeros) in records of older writers: not known.
    std::int32_t blowNumber = kNoBlow;
    std::int32_t blowCount = kNoBlow;
    std::array<char, 172> blanks{}; // 36

    static constexpr std::int32_t kNoBlow = 0x20202020;
    // The blow number the record names, 0 when it names none it could have.
    int GetBlowNumber() const;
    int GetBlowCount() const;

    CasParamBlock() { blanks.fill(' '); }
    void Read(ByteReader& in);
    void Write(ByteWriter& out) const;
    // False when the section's first byte is a blank.
    bool HasSection() const;
    // Marks the record as one without a section: blanks from offset 8 on.
    void ClearSection();
};

// A CASE result record (.cas, or .cas2 when the force channels hold a
// percentage of the hammer weight): one analysed blow with the test header,
// the CASE data, the result, the test time and the pile lengths and section,
// 164,897 bytes in six packed little-endian blocks:
//   0 tag "TvxCas-1" + version word (sensor mode + 1)   24 test information
//   256 CASE data   164,249 result   164,457 time   164,689 parameters
// An older record with the tag "TarvexFit" ends after the CASE data.
//
// A plain value, large (about 165 KB): keep it on the heap or as a member.
class CCasFile {
public:
    static constexpr std::size_t kTagOffset = 0;
    static constexpr std::size_t kInfoOffset = 24;
    static constexpr std::size_t kDataOffset = 256;
    static constexpr std::size_t kResultOffset = 164249;
    static constexpr std::size_t kTimeOffset = 164457;
    static constexpr std::size_t kParamOffset = 164689;
    static constexpr std::size_t kFileSize = 164897;
    // The older image ends after the CASE data.
    static constexpr std::size_t kOldImageSize = kResultOffset;
    static constexpr const char* kTag = "TvxCas-1";
    static constexpr const char* kOldTag = "TarvexFit";

    // Every block zero, the result block at its defaults, no result blocks.
    CCasFile();

    // Reads the record. False, without a message and with the object
    // unchanged, when the file cannot be opened or is refused: shorter than
    // its layout, a version word other than 1 or 2, a sample count outside
    // 1..4096, or markers that give no finite positive wave speed
    // 2L/(t2 - t1). Blanks left by older writers read as their defaults; a
    // "TarvexFit" record gets default results, the clock time as its test
    // time, both lengths equal to L and no section.
    bool Read(const std::string& path);
    // The same over a file image in memory.
    bool ReadImage(std::span<const std::uint8_t> image);
    // Why Read or ReadImage refused the record, in the interface language.
    const std::string& GetFault() const { return m_strFault; }
    // Reads the tag, the test information and the test time only (for a
    // "TarvexFit" record the file's last-write time). False, silently and
    // with the object unchanged, when the file cannot be opened or is too
    // short for those blocks.
    bool ReadHeader(const std::string& path);
    // Replaces the file with the record's image. False, after "Can't Open
    // File", when it cannot be written; an existing file then stays as it
    // was.
    bool Write(const std::string& path) const;
    // The 164,897 bytes Write stores.
    std::vector<std::uint8_t> MakeImage() const;

    void SetMainBlocks(const ResultTagBlock& tag, const ResultInfoBlock& info,
                       const CasDataBlock& data);
    void SetExtraBlocks(const CasTimeBlock& time, const CasParamBlock& params,
                        const CasResultBlock& result);

    const ResultTagBlock& GetTag() const { return m_Tag; }
    const ResultInfoBlock& GetInfo() const { return m_Info; }
    const CasDataBlock& GetCaseData() const { return m_Data; }
    CasDataBlock& GetCaseData() { return m_Data; }
    const CasResultBlock& GetResult() const { return m_Result; }
    const CasTimeBlock& GetTime() const { return m_Time; }
    const CasParamBlock& GetParams() const { return m_Params; }
    // Set by Read for a record that carries the result, time and parameter
    // blocks (every tag but "TarvexFit").
    bool HasResultBlocks() const { return m_bResultBlocks; }
    bool IsOldFitImage() const;
    // The wave speed c_L = 2L/(t2 - t1) of the CASE data (km/s).
    float GetOverallWaveSpeed() const;
    // The item's project name, instrument number and pile name from the
    // test information (project name, instrument model, pile ID).
    void GetPileItemInfo(CReportPileItem& item) const;

private:
    bool Parse(std::span<const std::uint8_t> image);

    ResultTagBlock m_Tag;
    ResultInfoBlock m_Info;
    CasDataBlock m_Data;
    CasResultBlock m_Result;
    CasTimeBlock m_Time;
    CasParamBlock m_Params;
    bool m_bResultBlocks = false;
    std::string m_strFault;
};
