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

// A QTV file: one hammer blow of two accelerometers and two strain gauges.
// A short text head (a fixed title, the site and a time stamp) is followed by
// the test parameters in binary and four channels of 1024 converter counts
// stored as floats. The record holds the channels in physical units; the
// reader and the writer convert with the channel's sensitivity.
//
// Layout (little-endian) as the writer makes it, 16,640 bytes:
//   0 "QTV", 0x0A, the title in GBK, six spaces      30 site, 8 bytes
//   38 0x0A "Time:" 44 date "10-01-01", 0, clock "01-01-01", 0x0A, 64 spaces
//   126 1E 01, u16 1        130 f64 test length    138 i16 dt in us
//   140 01 01 00 + 4 bytes  147 f64 area           155 f64 density
//   163/171 f64 accelerometer sensitivities x 98   179/187 f64 strain sensitivities
//   195 f64 Jc              203 i16 c in m/s       205 FF
//   206 f32 c_L in m/s      210/214 f32 area 2, 3  218 f32 density 2
//   222 f32 hammer weight   226 f32 drop height    230 "2010-01-01", ' ', "00:00:00"
//   249 seven zeros         256 four channels of 1024 f32 counts
// Files from other writers may place "Time:" a few bytes later; every later
// field then moves with it.
class CQtvFile {
public:
    static constexpr int kSamples = 1024;
    static constexpr std::uint64_t kMinFileSize = 15360;
    static constexpr std::uint64_t kMaxFileSize = 17408;
    static constexpr std::size_t kWrittenSize = 16640;

    using Channel = std::array<float, kSamples>;

    CQtvFile();

    // A value of the program's tag in the head's blanks ("TVX1 N1024 S2 0.4
    // 0.4 0 0 P1.6"), in the order the tag writes them: one blank-separated
    // text each, behind its letter, read whole (TypedNumber). The tag holds
    // the count alone, or every value.
    struct TagField {
        std::string_view name{};   // as a refusal names it
        std::string_view nameZh{};
        std::string_view letter{}; // before the number
        bool whole = false;      // a whole number
    };
    static std::span<const TagField> TagFields();

    // Reads the file into the record. False, with the record unchanged, when
    // the file cannot be opened, is shorter than 15,360 or longer than
    // 17,408 bytes, or ends before its last channel; also false when its tag
    // holds a value that is no number, or a count beyond 1 to 1024, with
    // the reason in Fault().
    bool Read(const std::string& path);
    // The same over a file image in memory.
    bool ReadImage(std::span<const std::uint8_t> image);
    // The bytes the record in image takes, up to the end of its last
    // channel: 16,640 with "Time:" where the writer puts it; nothing when
    // the head has no "Time:" mark, by which every later field is found.
    static std::optional<std::uint64_t> RecordSize(std::span<const std::uint8_t> image);
    // Why the last read refused the file, when its tag was the reason;
    // empty otherwise.
    const std::string& Fault() const { return m_strFault; }
    // Replaces the file at path with the record's image. False when the
    // file cannot be written; error then holds the errno (the writer shows
    // no message).
    bool Write(const std::string& path, int* error = nullptr);
    // The 16,640 bytes Write stores.
    std::vector<std::uint8_t> MakeImage() const;
    // A QTV file stores no pile ID: the pile is named by the file, its name
    // without folder and extension.
    static std::string PileIdFromPath(const std::string& path);

    // The samples of the blow: the file always holds 1024 a channel, a
    // shorter blow first and its rest after it, its own count then kept in
    // the head's blank bytes behind the tag "TVX1" (other readers pass the
    // blanks over); 1024 without the tag.
    int m_nCount = kSamples;
    // The pile's section, kept behind the same tag: the shape code, its
    // four dimensions (m) and the perimeter (m).
    bool m_bHasSection = false;
    int m_nSectionShape = 0;
    std::array<float, 4> m_fSectionDims{};
    float m_fPerimeter = 0.0f;
    // The site text; the project name when the program writes the file.
    std::string m_strSite;
    // "20" and the 8-character date of the head, and the clock after it.
    std::string m_strDate;
    std::string m_strClock;
    float m_fTestLength = 0.0f; // m, pile below the gauges
    float m_fDt = 0.0f;         // ms
    float m_fArea = 0.0f;       // m2
    float m_fDensity = 0.0f;    // kg/m3, as stored at 155
    // Drop height x hammer weight; the reader computes it, it is not stored.
    float m_fRatedEnergy = 0.0f;
    std::array<float, 2> m_fAccelSensitivity{}; // channels 1 and 2
    std::array<float, 2> m_fStrainSensitivity{}; // channels 3 and 4
    float m_fJc = 0.0f;
    float m_fWaveSpeed = 0.0f;        // km/s
    float m_fOverallWaveSpeed = 0.0f; // km/s
    float m_fArea2 = 0.0f;
    float m_fArea3 = 0.0f;
    // The density the program works with.
    float m_fDensity2 = 0.0f;
    std::string m_strFileDate;  // the 10 bytes at 230
    std::string m_strFileClock; // the 8 bytes at 241
    // 1 and 2 acceleration, 3 and 4 strain, in physical units.
    std::array<Channel, 4> m_Channels{};
    float m_fDropHeight = 0.0f;
    float m_fHammerWeight = 0.0f;
    // Not stored in the file.
    std::string m_strTestCompany = "QTV";
    std::string m_strOperator = "None";

private:
    std::string m_strFault;
};
