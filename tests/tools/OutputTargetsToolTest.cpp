// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
//
// Every command of the tool that writes a file, onto every kind of target:
// the record it reads by its own path, by a symbolic link named as each
// format (and as the output itself), by a hard link and by a path through
// "./" and ".."; another record of 20 blows named as itself and as formats
// of one blow; a W01 of three blows its reader refuses for a date in 2040;
// and a file an earlier output left, which holds no record. Only that last
// one is replaced (what is written reopens as the command's output); every
// other target is refused with a reason that names it, the exit code is not
// 0, and every file keeps its bytes and its time.
#include "AppSettings.h"
#include "FrameState.h"
#include "GlobalTables.h"
#include "KeptFiles.h"
#include "MessageSink.h"
#include "QueryToolRun.h"
#include "RecordsOfBlows.h"
#include "TestPaths.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using keptfiles::DateOlder;
using keptfiles::Kept;
using keptfiles::KeptOf;
using keptfiles::WriteBytes;

// A picture an earlier output left: no record in it.
const std::string kOldPicture = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(4000, '\x22');

// One command of the tool that writes a file, with the record it reads and
// how its output starts.
struct Command {
    const char* name;
    QStringList before; // the arguments before the output path
    QString option;     // the option that names the output
    QStringList after;
    const char* ext;    // its output's extension
    std::string magic;  // how its output begins
};

} // namespace

TEST(OutputTargetsToolTest, NoCommandWritesOverARecordOrAFileOfBlows)
{
    g_UiLanguage = 1;
    InitGlobalTables();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string folder = dir.path().toStdString();
    const auto at = [&folder](const std::string& name) { return folder + "/" + name; };
    std::filesystem::create_directory(at("sub"));

    // The records: the one read (P07.VMDX's 20 blows, in the .VMD3 layout
    // it has, a name save-as writes too), another of 20 blows under three
    // names, and the W01 of three blows dated 2040.
    const std::string record = at("rec.VMD3");
    WriteBytes(record, recordsofblows::FileBytes(Sample("P07.VMDX")));
    const std::string three = recordsofblows::ThreeBlowW01(folder);
    ASSERT_FALSE(three.empty());
    const std::vector<std::string> others = {at("other.VMD3"), at("other.W01"), at("other.QTV")};
    const std::string late = at("late.W01");
    const QString rec = QString::fromStdString(record);

    const std::vector<Command> commands = {
        {"save-as", {"save-as", rec, "--blow", "2"}, "--out", {}, "W01", {}},
        {"export", {"export", rec, "--kind", "original"}, "--out", {}, "xlsx", "PK"},
        {"render", {"render", rec, "--tab", "FZV-WDWU"}, "--out", {}, "png", "\x89PNG"},
        {"picture", {"picture", rec, "--format", "bmp"}, "--out", {}, "bmp", "BM"},
        {"print", {"print", rec, "--mode", "2"}, "--pdf", {}, "pdf", "%PDF"},
        {"integrity", {"integrity", rec}, "--out", {}, "pdf", "%PDF"},
        {"report case", {"report", "case", rec, "--format", "1"}, "--pdf", {}, "pdf", "%PDF"},
        {"report integrity", {"report", "integrity", rec, "--lang", "en"}, "--pdf", {}, "pdf", "%PDF"},
        {"report record", {"report", "record", rec, "--mode", "2"}, "--out", {}, "docx", "PK"},
        {"report driving", {"report", "driving", rec, "--lang", "en"}, "--docx", {}, "docx", "PK"},
    };

    for (const Command& command : commands) {
        const std::string ext = command.ext;
        // Each target and what the refusal names; an empty reason: the
        // target holds no record and is replaced.
        // The record in use: "the record open" (save-as), "a record this
        // command reads" (the others, judged before they read it).
        const std::string inUse = "blows are read from it";
        const struct Target {
            std::string name;
            std::string path;
            std::string reason;
        } targets[] = {
            {"the record by its own path", record, inUse},
            {"a link .QTV to the record", at("lnk.QTV"), inUse},
            {"a link .W01 to the record", at("lnk.W01"), inUse},
            {"a link .000 to the record", at("lnk.000"), inUse},
            {"a link .cas to the record", at("lnk.cas"), inUse},
            {"a link ." + ext + " to the record", at("lnk." + ext), inUse},
            {"a hard link to the record", at("hard." + ext), inUse},
            {"the record through ./ and ..", folder + "/./sub/../rec.VMD3", inUse},
            {"20 blows named .VMD3", others[0], "holds 20 blows (1 to 20)"},
            {"20 blows named .W01", others[1], "holds 20 blows (1 to 20)"},
            {"20 blows named .QTV", others[2], "holds 20 blows (1 to 20)"},
            {"3 blows dated 2040", late, "holds 3 blows (1 to 3)"},
            {"an earlier output", at("old." + ext), ""},
        };
        for (const Target& target : targets) {
            SCOPED_TRACE(std::string(command.name) + " onto " + target.name);
            // The files as they stand before each command.
            for (const std::string& other : others)
                WriteBytes(other, recordsofblows::FileBytes(record));
            WriteBytes(late, recordsofblows::DatedIn(three, 2040));
            WriteBytes(at("old." + ext), kOldPicture);
            for (const char* link : {"lnk.QTV", "lnk.W01", "lnk.000", "lnk.cas"}) {
                std::filesystem::remove(at(link));
                std::filesystem::create_symlink(record, at(link));
            }
            std::filesystem::remove(at("lnk." + ext));
            std::filesystem::create_symlink(record, at("lnk." + ext));
            std::filesystem::remove(at("hard." + ext));
            std::filesystem::create_hard_link(record, at("hard." + ext));
            std::vector<std::string> files = {record, late, at("old." + ext)};
            files.insert(files.end(), others.begin(), others.end());
            std::vector<Kept> before;
            for (const std::string& file : files) {
                DateOlder(file);
                before.push_back(KeptOf(file));
            }

            QStringList args = command.before;
            args << command.option << QString::fromStdString(target.path) << command.after;
            const ToolRun run = RunQueryTool(args, dir.path());

            // save-as writes only the names of its formats: another is
            // refused by its name before anything is judged.
            const std::string extension = std::filesystem::path(target.path).extension().string();
            const bool unnamed = command.magic.empty()
                                 && !(extension == ".QTV" || extension == ".W01" || extension == ".000"
                                      || extension == ".VMD3");
            const std::string reason = unnamed ? "is not a name save-as writes" : target.reason;
            const bool replaced = reason.empty();
            if (replaced) {
                EXPECT_EQ(run.exitCode, 0) << run.err;
            } else {
                EXPECT_NE(run.exitCode, 0) << run.out << run.err;
                EXPECT_NE(run.err.find(reason), std::string::npos) << run.err;
                // A target refused is no fault of the command's typing: the
                // refusal stands alone, not above the command's usage, and
                // the exit is the one of a command that could not write.
                if (!unnamed) {
                    EXPECT_EQ(run.exitCode, 1) << run.err;
                    EXPECT_EQ(run.err.find("usage:"), std::string::npos) << run.err;
                }
            }
            for (std::size_t k = 0; k < files.size(); ++k) {
                if (replaced && files[k] == target.path)
                    continue;
                EXPECT_TRUE(KeptOf(files[k]) == before[k]) << files[k] << " changed";
            }
            if (replaced) {
                // What was written reopens as the command's output: a blow
                // the program opens with one blow, or the output's kind.
                if (command.magic.empty()) {
                    FrameState copy;
                    RecordingMessageSink quiet;
                    ASSERT_TRUE(copy.OpenDataFile(target.path));
                    EXPECT_EQ(copy.GetTestInfo().m_nBlowCount, 1);
                } else {
                    EXPECT_EQ(recordsofblows::FileBytes(target.path).substr(0, command.magic.size()), command.magic);
                }
            }
        }
    }
}

// The one rewrite a record takes: a one-blow record saved onto itself in
// its own format, by its own path or through a link named as another
// format. The same blow in another format onto it is refused.
TEST(OutputTargetsToolTest, AOneBlowRecordIsRewrittenOnlyInItsOwnFormat)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string folder = dir.path().toStdString();
    const std::string record = folder + "/one.W01";
    WriteBytes(record, recordsofblows::FileBytes(Sample("P07-20.W01")));
    std::filesystem::create_symlink(record, folder + "/one-link.QTV");
    std::filesystem::create_symlink(record, folder + "/one-link.W01");
    const struct {
        std::string out;
        bool written;
    } cases[] = {
        {record, true},
        {folder + "/one-link.W01", true},
        {folder + "/one-link.QTV", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.out);
        DateOlder(record);
        const Kept before = KeptOf(record);
        const ToolRun run = RunQueryTool({QStringLiteral("save-as"), QString::fromStdString(record),
                                          QStringLiteral("--out"), QString::fromStdString(c.out)},
                                         dir.path());
        if (c.written) {
            EXPECT_EQ(run.exitCode, 0) << run.err;
            FrameState copy;
            RecordingMessageSink quiet;
            ASSERT_TRUE(copy.OpenDataFile(record));
            EXPECT_EQ(copy.GetTestInfo().m_nBlowCount, 1);
        } else {
            EXPECT_NE(run.exitCode, 0);
            EXPECT_NE(run.err.find("it is the record open, whose blow is read from it, and this save writes a QTV "
                                   "file in its place. Nothing was written"),
                      std::string::npos)
                << run.err;
            EXPECT_TRUE(KeptOf(record) == before);
        }
    }
}
