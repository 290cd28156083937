// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <string>
#include <vector>

class CReportDictionary;
class FrameState;

// Where the piles of an integrity report come from: the open record, or
// the files marked in the blow tree when a CASE result file is open.
class IntegrityPileSource {
public:
    virtual ~IntegrityPileSource() = default;
    virtual bool IsCaseResultOpen() const = 0;
    // The marked entries of the test-file list, in list order.
    virtual std::vector<std::string> MarkedFiles() const = 0;
    virtual std::string OpenFilePath() const = 0;
    // The open record's values as the dictionary's current texts.
    virtual void SetOpenValues(CReportDictionary& dictionary) const = 0;
    // The open record as one more pile.
    virtual void AppendOpenValues(CReportDictionary& dictionary) const = 0;
    // Reads the file beside the open record, which stays as it is, and adds
    // it as one more pile. False, with why, when it cannot be read.
    virtual bool AppendFileValues(const std::string& path, CReportDictionary& dictionary, std::string& reason) = 0;
};

struct SkippedPile {
    std::string path;
    std::string reason;
};

struct LoadedPiles {
    int count = 0;
    std::vector<SkippedPile> skipped;
};

// Every marked file as one pile, after emptying the dictionary's piles. A
// single marked file that is the open file is taken as it is open now;
// a file that cannot be read is left out with its reason. No source or
// nothing marked loads nothing and leaves the dictionary alone.
LoadedPiles LoadCheckedPiles(IntegrityPileSource* source, CReportDictionary& dictionary);

// How the dialog's pages are set up when it opens.
struct IntegrityPileSetup {
    // One page per pile; at least one.
    int copyCount = 1;
    // -1 makes the first page select its pile.
    int lastDrawnPile = 0;
    // A CASE result file is open and no marked file gave a pile: the open
    // record is the one pile and the engineer is told.
    bool noneMarked = false;
    std::vector<SkippedPile> skipped;
};
IntegrityPileSetup SetUpIntegrityPiles(IntegrityPileSource* source, CReportDictionary& dictionary);

// What the engineer is told when no marked file gave a pile.
std::string NoMarkedFileText();
// One line per file left out, with its reason; empty when none was.
std::string SkippedPilesText(const std::vector<SkippedPile>& skipped);

// The piles of a frame: its open record and its test-file list. Marked
// files are read with a frame of their own.
class FramePileSource : public IntegrityPileSource {
public:
    explicit FramePileSource(const FrameState& frame) : m_Frame(frame) {}
    bool IsCaseResultOpen() const override;
    std::vector<std::string> MarkedFiles() const override;
    std::string OpenFilePath() const override;
    void SetOpenValues(CReportDictionary& dictionary) const override;
    void AppendOpenValues(CReportDictionary& dictionary) const override;
    bool AppendFileValues(const std::string& path, CReportDictionary& dictionary, std::string& reason) override;

private:
    const FrameState& m_Frame;
};

// Reads a data or result file of any type on a frame of its own and adds
// it as one pile; the program's settings are put back afterwards. The CASE
// values are those of the CASE analysis for a CASE result file, else those
// of the record's current blow.
bool AppendPileFromFile(const std::string& path, CReportDictionary& dictionary, std::string& reason);
