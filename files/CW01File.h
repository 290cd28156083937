// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "W01Record.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The record file of another field analyser (.w01): a stream of small
// records, each a 4-byte head (item code, group code 1 to 8, u16 payload
// length) and its payload, grouped into a file identification (group 1), a
// record header (2), a parameter table (4), a group 3 and one group 5 per
// blow holding four channel groups (6). Item 0 begins a group; item 1 with
// length 0 ends one. Little-endian throughout.
//
// Only the sample record (group 6, item 6) uses both length bytes; every
// other record is shorter than 256 bytes and the reader takes its length
// from the low byte alone, as the analyser's own software does.
//
// The reader checks every head, length and sample count against the bytes
// left before it copies anything; a truncated or damaged stream is refused
// as a whole and the record handed in keeps what it held.
class CW01File {
public:
    // Samples per channel that a record keeps and the writer stores.
    static constexpr int kSamples = W01Blow::kSamples;
    // The reader takes the mean of a 16-bit strain channel's first samples
    // as its zero line.
    static constexpr int kBaselineSamples = 80;

    // The file to read.
    std::string m_strPath;
    // Deliver the stored values unconverted (units of the file, strain
    // channels still less their baseline).
    bool m_bRawCounts = false;
    // Skip every channel: the read delivers the header, the blow count and
    // the blow's parameters and time, and leaves the channels as they were.
    bool m_bHeaderOnly = false;

    // Parses the file at m_strPath up to blow blowNumber (from 1) and leaves
    // that blow in rec; a number below 1 or above the blow count leaves the
    // last blow. False, without a message, when the file cannot be read or
    // the stream is refused.
    bool Read(W01Record& rec, int blowNumber) const;
    // The same over a file image in memory.
    bool ReadImage(std::span<const std::uint8_t> image, W01Record& rec, int blowNumber) const;
    // The blows the record stream of the file at m_strPath states in its
    // header, read from its structure alone: the identification and the
    // header whole, the count within what the file's bytes hold. A file
    // that Read refuses for a value of a blow (a date no test has, one
    // damaged blow) still counts its blows here. False when the stream is
    // no W01 record's.
    bool ReadBlowCount(std::int32_t& count) const;
    // Why the last Read or ReadImage refused the file, in the interface
    // language.
    const std::string& GetFault() const { return m_strFault; }
    // The blows the last Read or ReadImage parsed whole: after a refusal,
    // the blows before the one the stream broke in (a header may state
    // more blows than the file holds).
    int GetBlowsRead() const { return m_nBlowsRead; }
    // Whether the last read got the file's bytes: a refusal after it is
    // the stream's, before it the file's (gone, unreadable).
    bool GotBytes() const { return m_bBytesRead; }

    // Writes rec as a new one-blow file in place of the one at path (a
    // temporary file renamed over it). rec, given in the writer's units, is
    // changed by the writing: the parameter table and date text are filled
    // and strain channels are multiplied by c_L x 200; accelerometer
    // channels are stored as counts of their values. False, without a
    // message, when the file cannot be written; error, when given, then
    // holds the errno.
    static bool Write(W01Record& rec, const std::string& path, int* error = nullptr);
    // The bytes Write would store, with the same changes to rec.
    static std::vector<std::uint8_t> WriteImage(W01Record& rec);

private:
    mutable std::string m_strFault;
    mutable int m_nBlowsRead = 0;
    mutable bool m_bBytesRead = false;
};
