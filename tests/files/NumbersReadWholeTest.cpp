// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// Every number a record states as text is read whole, with a point, or the
// record is refused naming the field, its text and the file. Written on a
// comma-decimal desktop or edited by hand, a .000 whose SP read "2,45"
// opened as a pile of 2,000 kg/m3, LE "18,5" as 18 m, and a QTV tag's
// "P2,6" as a perimeter of 2 m, all without a word. The cases are made
// from each reader's own table of its fields, so that a field added to a
// reader is tried here without anyone touching this test.
#include "FrameState.h"

#include "AppSettings.h"
#include "CPdaTextConverter.h"
#include "CQtvFile.h"
#include "MessageSink.h"
#include "OpenFixture.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

using openfix::TempFolder;

namespace {

const std::string kSamples = SamplesDir();

// The texts no field takes as a number: a decimal comma, a unit or a typo
// after the digits, a number split at a blank, nothing at all.
const std::vector<std::string> kNotNumbers{"2,45", "2.45x", "2 45", ""};

// A text past every range a field of its kind can have: beyond a float,
// beyond an int.
std::string PastEveryRange(bool whole)
{
    return whole ? "2147483648" : "1e39";
}

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    lines.push_back(text.substr(start));
    return lines;
}

std::string JoinLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i)
        text += (i == 0 ? "" : "\r\n") + lines[i];
    return text;
}

// The line with its n-th blank-separated field (from 1) replaced by text.
std::string WithField(const std::string& line, int n, const std::string& text)
{
    std::size_t at = 0;
    for (int k = 1;; ++k) {
        at = line.find_first_not_of(' ', at);
        const std::size_t end = std::min(line.find(' ', at), line.size());
        if (k == n)
            return line.substr(0, at) + text + line.substr(end);
        at = end;
    }
}

class NumbersReadWholeTest : public ::testing::Test {
protected:
    NumbersReadWholeTest() { g_UiLanguage = 1; }

    // Opens path, which must be refused; the messages shown, one a line.
    std::string Refusal(const std::string& path)
    {
        RecordingMessageSink sink;
        EXPECT_FALSE(frame.OpenDataFile(path)) << path;
        std::string said;
        for (const auto& message : sink.messages())
            said += message.text + "\n";
        return said;
    }

    const openfix::TimeZoneScope zone;
    const openfix::GlobalsGuard globals;
    TempFolder folder;
    FrameState frame;
};

} // namespace

TEST_F(NumbersReadWholeTest, EveryHeaderNumberOfANumberedTextFile)
{
    const std::vector<std::string> sample = SplitLines(ReadText(kSamples + "/P07-20.000"));
    // The sample states each value the reader looks for.
    const auto lineWith = [&sample](std::string_view key) {
        for (std::size_t i = 0; i < sample.size(); ++i)
            if (sample[i].find(key) != std::string::npos)
                return i;
        ADD_FAILURE() << "the sample has no line with " << key;
        return std::size_t{0};
    };
    const std::size_t countLine = lineWith("SAM:");
    const std::size_t intervalLine = lineWith("FRE:");
    using Role = CPdaTextConverter::HeaderField::Role;
    for (const CPdaTextConverter::HeaderField& field : CPdaTextConverter::HeaderFields()) {
        std::vector<std::string> texts = kNotNumbers;
        texts.push_back(PastEveryRange(field.whole));
        for (const std::string& text : texts) {
            SCOPED_TRACE(std::string(field.name) + " \"" + text + "\"");
            std::vector<std::string> lines = sample;
            if (field.role == Role::Pile) {
                std::string& line = lines[static_cast<std::size_t>(field.line - 1)];
                line = WithField(line, field.field, text);
            } else {
                lines[field.role == Role::SampleCount ? countLine : intervalLine] =
                    std::string(field.key.substr(0, field.keyLength)) + " " + text;
            }
            const std::string path = folder / "P07-20.000";
            WriteText(path, JoinLines(lines));
            if (text == texts.back()) {
                // Past every range: read whole, as infinity, the largest
                // int or the interval of a frequency beyond any, which the
                // ranges then refuse or mend, never a part of its digits.
                PdaRecord rec;
                std::string fault;
                const std::string bytes = ReadText(path);
                const bool read = CPdaTextConverter::ImportPdaText(
                    std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), rec, &fault);
                if (field.target != nullptr) {
                    ASSERT_TRUE(read) << fault;
                    EXPECT_TRUE(std::isinf(rec.*field.target)) << rec.*field.target;
                } else {
                    EXPECT_FALSE(read);
                }
                continue;
            }
            const std::string said = Refusal(path);
            EXPECT_NE(said.find("Cannot open " + path), std::string::npos) << said;
            EXPECT_NE(said.find(field.name), std::string::npos) << said;
            EXPECT_NE(said.find(text), std::string::npos) << said;
        }
    }
}

// The sample's tag holds every value: "TVX1 N1024 S2 0.4 0.4 0 0 P1.6".
TEST_F(NumbersReadWholeTest, EveryValueOfTheQtvTag)
{
    const std::string sample = ReadText(kSamples + "/P07-20.QTV");
    const std::size_t tagAt = sample.find("TVX1 ");
    ASSERT_NE(tagAt, std::string::npos);
    const std::string tag = "TVX1 N1024 S2 0.4 0.4 0 0 P1.6";
    ASSERT_EQ(sample.compare(tagAt, tag.size(), tag), 0);
    // The tag and the blanks after it, up to the head's next field.
    const std::size_t room = sample.find_first_not_of(' ', tagAt + tag.size()) - tagAt;
    std::vector<std::string> values;
    for (std::size_t at = 5; at < tag.size();) {
        const std::size_t end = std::min(tag.find(' ', at), tag.size());
        values.push_back(tag.substr(at, end - at));
        at = end + 1;
    }
    const std::span<const CQtvFile::TagField> fields = CQtvFile::TagFields();
    ASSERT_EQ(values.size(), fields.size());
    for (std::size_t k = 0; k < fields.size(); ++k) {
        std::vector<std::string> texts = kNotNumbers;
        texts.push_back(PastEveryRange(fields[k].whole));
        for (const std::string& text : texts) {
            const std::string written = std::string(fields[k].letter) + text;
            SCOPED_TRACE(std::string(fields[k].name) + " \"" + written + "\"");
            std::string changed = "TVX1";
            for (std::size_t i = 0; i < values.size(); ++i)
                changed += i == k ? (written.empty() ? "" : " " + written) : " " + values[i];
            ASSERT_LE(changed.size(), room);
            changed.resize(room, ' ');
            std::string bytes = sample;
            bytes.replace(tagAt, room, changed);
            const std::string path = folder / "P07-20.QTV";
            WriteText(path, bytes);
            const std::string said = Refusal(path);
            EXPECT_NE(said.find("Cannot open " + path), std::string::npos) << said;
            // A value split at a blank, or left out with its letter, changes
            // how many the tag holds: told with the tag as it stands.
            if (text.find(' ') != std::string::npos || written.empty()) {
                const std::size_t held = values.size() + (written.empty() ? 0 : 2) - 1;
                EXPECT_NE(said.find("holds " + std::to_string(held) + " values"), std::string::npos) << said;
                EXPECT_NE(said.find(written), std::string::npos) << said;
                continue;
            }
            EXPECT_NE(said.find(fields[k].name), std::string::npos) << said;
            // Past every range the range names the value it read.
            if (text != texts.back()) {
                EXPECT_NE(said.find("\"" + written + "\""), std::string::npos) << said;
            }
        }
    }
}
