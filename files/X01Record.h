// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <span>
#include <string>
#include <vector>

// The X01 record file of another field analyser: a row of 8,448-byte blocks,
// one block a blow. Each block holds four channels of 1024 signed 16-bit
// counts (strain 1, strain 2, velocity 1, velocity 2, stored as value + 2048)
// and a 256-byte header with the pile data, the blow's stamp, the sensor
// factors and the replay factors. A trailing partial block does not count.

// One block in memory. The reader delivers the program's units (see each
// field); the writer expects the file's units, which the Save As converter
// prepares.
struct X01Record {
    static constexpr int kSamples = 1024;
    static constexpr int kChannels = 4;

    std::array<float, 2> fStrainReplay{};
    std::array<float, 2> fAccelReplay{};
    // Read: sensitivities (1000 / file factor). Write: the file factors.
    std::array<float, 2> fStrainSens{};
    // Read: 1000 / file factor, divided by 9.8 once the counts are
    // converted. Write: 1000 / (sensitivity x 9.8), cut to whole numbers in
    // the file.
    std::array<float, 2> fAccelSens{};
    float fTestLength = 0.0f; // m, pile below the gauges
    // Read: m2. Write: m2 x 1000.
    float fArea = 0.0f;
    // Read: MPa as stored. Write: MPa / 1000.
    float fModulus = 0.0f;
    // Read: kg/m3. Write: the specific weight in kN/m3.
    float fDensity = 0.0f;
    // Read: equal to fWaveSpeed. Write: c_L in m/s.
    float fWaveSpeedL = 0.0f;
    // Read: km/s. Write: m/s.
    float fWaveSpeed = 0.0f;
    // Seconds since 1970: the stored wall-clock reading taken as UTC.
    std::int32_t tStamp = 0;
    // Whether the block holds a stamp that is a day and time (tStamp 0
    // when not); the writer stores an undated record as such.
    bool bDated = true;
    float fJc = 0.0f;
    float fEmbeddedLength = 0.0f; // m
    // Sample interval in microseconds; the count conversion replaces it.
    std::int16_t nIntervalUs = 0;
    // Channels 1 to 4: strain 1, strain 2, then acceleration (read) or
    // acceleration in physical units to be summed into velocity (write).
    std::array<std::array<float, kSamples>, kChannels> fCh{};
    // The channels as the file holds them (counts on their zero line), kept
    // by the conversion: whether a channel measured the blow is asked of
    // these.
    // Empty in a record not read from a file.
    std::array<std::vector<float>, kChannels> fHeard{};
    std::string strProject;
    // The file-name field; the writer takes the name from the path instead.
    std::string strName;
};

// The operations on one X01 file. Made for one operation and dropped; it
// keeps no file open between calls.
class CX01File {
public:
    static constexpr std::size_t kBlockSize = 8448;
    static constexpr std::size_t kHeaderOffset = 8192;
    static constexpr std::size_t kHeaderSize = kBlockSize - kHeaderOffset;
    static constexpr std::size_t kStampSize = 14;
    static constexpr std::size_t kLongStampSize = 26;

    CX01File() = default;

    // Reads block index (from 0) of the file at m_strPath into rec and sets
    // m_nBlowCount. Unless m_bRawCounts is set, the counts are converted to
    // physical samples, which refuses a block whose test length and wave
    // speed give no usable sample interval. False, with rec unchanged, for
    // an empty path, an index outside the blows or a refused block; a file
    // that cannot be opened also shows the file-error message.
    bool Read(X01Record& rec, int index);
    // The header of block 0 of the file at path, without channels and
    // without conversion; sets m_nBlowCount. False without a whole block.
    bool ReadHeader(const std::string& path, X01Record& rec);
    // Why the last ReadHeader refused the file, in the interface language.
    const std::string& GetFault() const { return m_strFault; }
    // The same two over a file image in memory.
    bool ReadImage(std::span<const std::uint8_t> image, X01Record& rec, int index);
    bool ReadHeaderImage(std::span<const std::uint8_t> image, X01Record& rec);

    // Replaces the file at path with one block holding rec as blow number
    // blowIndex + 1 and sets m_strPath. The channels are converted to counts
    // on the way (rec itself is not changed). A file that cannot be written
    // shows the file-error message; false.
    bool Write(const X01Record& rec, const std::string& path, int blowIndex);
    // The 8,448 bytes Write stores for the name of the file written.
    std::vector<std::uint8_t> MakeBlock(const X01Record& rec, const std::string& fileName,
                                        int blowIndex) const;

    // The 16-bit count a sample is stored as: cut toward zero (negative
    // samples after adding 1) plus 2048, held at the ends of the 16-bit
    // range; a NaN is stored as 2048.
    static std::int16_t StoredCount(float sample);

    // Reads one of the stamp forms of len bytes (14 in both readers): the
    // binary stamp (YYYYMMDD, then minute, second and hour bytes at 10 to
    // 12), "DD-Mon-YY" with the same time bytes, or "DD-Monthname-YY" at
    // 8:00. On success t becomes the wall-clock reading taken as UTC; on
    // failure t is left as it was.
    static bool ParseStamp(std::span<const std::uint8_t> text, std::int64_t& t);
    // Fills out with the binary stamp of t, the clock reading counted as
    // UTC (as ParseStamp gives it), zeros after it.
    static void FormatStamp(std::int64_t t, std::span<std::uint8_t> out);

    std::string m_strPath;
    int m_nBlowCount = 0;
    // Deliver the stored counts unconverted.
    bool m_bRawCounts = false;

private:
    bool ParseBlock(std::span<const std::uint8_t> block, X01Record& rec) const;
    bool ParseHeader(std::span<const std::uint8_t> header, X01Record& rec) const;

    std::string m_strFault;
};
