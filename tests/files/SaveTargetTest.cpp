// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// Save As aimed at a special place. Opening a named pipe there waited for a
// reader for ever and froze the window; renaming over a device node
// destroyed it. Each such target is refused with the file and the reason,
// the node left as it was and no temporary behind; a link to a regular file
// is written through, the link kept.
#include "FrameState.h"

#include "AppSettings.h"
#include "ChildRun.h"
#include "FolderNodes.h"
#include "MessageSink.h"
#include "OpenFixture.h"
#include "OwnMounts.h"
#include "SaveAsFormats.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using openfix::TempFolder;

namespace {

const std::string kSamples = SamplesDir();

using foldernodes::Names;
using foldernodes::Node;
using foldernodes::NodeAt;
using saveas::Format;
using saveas::kFormats;

class SaveTargetTest : public ::testing::Test {
protected:
    SaveTargetTest()
    {
        g_UiLanguage = 1;
        RecordingMessageSink sink;
        EXPECT_TRUE(frame.OpenDataFile(kSamples + "/P07-20.QTV"));
    }

    // Saves in a child with a deadline; the one message shown, or a note
    // of what went wrong instead. With deviceAt, the child first binds the
    // null device over that file in mounts of its own, and says so when it
    // could not (kSetUpFailed).
    std::string RefusalOf(const Format& format, const std::string& path, const std::string& deviceAt = {})
    {
        const std::optional<std::string> said = childrun::Run(30, [&] {
            if (!deviceAt.empty()) {
                if (!ownmounts::Enter())
                    return kSetUpFailed + "no user and mount namespace of its own: " + std::strerror(errno);
                if (!ownmounts::BindNullDevice(deviceAt.c_str()))
                    return kSetUpFailed + "the null device not bound over " + deviceAt + ": " + std::strerror(errno);
                if (!ownmounts::DropCapabilities())
                    return kSetUpFailed + "capabilities kept: " + std::strerror(errno);
            }
            RecordingMessageSink sink;
            if (format.save(frame, path))
                return std::string("saved");
            return sink.count() == 1 ? sink.messages()[0].text : std::string("messages: ") + std::to_string(sink.count());
        });
        return said.value_or("hung or crashed");
    }

    static inline const std::string kSetUpFailed = "set-up failed: ";

    const openfix::TimeZoneScope zone;
    const openfix::GlobalsGuard globals;
    TempFolder folder;
    FrameState frame;
};

} // namespace

TEST_F(SaveTargetTest, APipeADeviceOrALinkToNothingIsRefusedAndLeftAsItWas)
{
    const std::string pipe = " is a named pipe (FIFO), not a file; nothing was written to it.";
    const std::string device = " is a device, not a file; it was left as it was.";
    const std::string nothing = " is a link to a file that does not exist; nothing was written.";
    // Each case makes its node in a folder of its own: the target's name,
    // and "node" for what a link at it names. A device is the null device
    // bound over an empty file of the case's own (bindAt: "" the target,
    // else that name) in the saving child's own mounts: any user may make
    // it, and a save gone wrong never reaches the system's /dev/null. A
    // rename over the bound device fails there, so a save that tried it
    // says something other than the refusal.
    const struct {
        const char* kind;
        std::function<void(const std::string& dir, const std::string& target)> make;
        const char* bindAt;
        const std::string& reason;
    } cases[] = {
        {"pipe", [](const std::string&, const std::string& t) { ASSERT_EQ(::mkfifo(t.c_str(), 0644), 0); }, nullptr,
         pipe},
        {"device", [](const std::string&, const std::string& t) { ASSERT_TRUE(std::ofstream(t).good()); }, "", device},
        {"link to a pipe",
         [](const std::string& d, const std::string& t) {
             ASSERT_EQ(::mkfifo((d + "/node").c_str(), 0644), 0);
             ASSERT_EQ(::symlink("node", t.c_str()), 0);
         },
         nullptr, pipe},
        {"link to a device",
         [](const std::string& d, const std::string& t) {
             ASSERT_TRUE(std::ofstream(d + "/node").good());
             ASSERT_EQ(::symlink("node", t.c_str()), 0);
         },
         "node", device},
        {"link to nothing", [](const std::string&, const std::string& t) { ASSERT_EQ(::symlink("node", t.c_str()), 0); },
         nullptr, nothing},
    };
    int n = 0;
    for (const auto& c : cases) {
        for (const Format& format : kFormats) {
            SCOPED_TRACE(std::string(c.kind) + " " + format.name);
            const std::string dir = folder / std::to_string(n++);
            std::filesystem::create_directory(dir);
            const std::string target = dir + "/" + format.name;
            c.make(dir, target);
            if (HasFatalFailure())
                return;
            const Node before = NodeAt(target);
            const Node nodeBefore = NodeAt(dir + "/node");
            const std::vector<std::string> namesBefore = Names(dir);
            std::string deviceAt;
            if (c.bindAt != nullptr)
                deviceAt = *c.bindAt != '\0' ? dir + "/" + c.bindAt : target;

            const std::string said = RefusalOf(format, target, deviceAt);
            ASSERT_FALSE(said.starts_with(kSetUpFailed)) << said;
            EXPECT_EQ(said, target + c.reason);
            EXPECT_EQ(NodeAt(target), before);
            EXPECT_EQ(NodeAt(dir + "/node"), nodeBefore);
            EXPECT_EQ(Names(dir), namesBefore);
        }
    }

    g_UiLanguage = 0;
    const std::string dir = folder / "zh";
    std::filesystem::create_directory(dir);
    ASSERT_EQ(::mkfifo((dir + "/p.QTV").c_str(), 0644), 0);
    EXPECT_EQ(RefusalOf(kFormats[0], dir + "/p.QTV"), dir + "/p.QTV 是命名管道（FIFO），不是文件；没有向它写入。");
}

// A link to a regular file is saved as an editor saves through a link: the
// file it names gets the record, the link stays.
TEST_F(SaveTargetTest, ALinkToAFileIsWrittenThrough)
{
    for (const Format& format : kFormats) {
        SCOPED_TRACE(format.name);
        const std::string plainDir = folder / (std::string("plain-") + format.name);
        const std::string realDir = folder / (std::string("real-") + format.name);
        const std::string linkDir = folder / (std::string("link-") + format.name);
        for (const std::string& d : {plainDir, realDir, linkDir})
            std::filesystem::create_directory(d);
        const std::string real = realDir + "/" + format.name;
        std::ofstream(real) << "old";
        const std::string link = linkDir + "/" + format.name;
        ASSERT_EQ(::symlink(real.c_str(), link.c_str()), 0);

        RecordingMessageSink sink;
        ASSERT_TRUE(format.save(frame, plainDir + "/" + format.name));
        ASSERT_TRUE(format.save(frame, link));
        EXPECT_EQ(sink.count(), 0u);
        EXPECT_EQ(NodeAt(link), (Node{S_IFLNK, 0, real}));
        EXPECT_EQ(foldernodes::ReadAll(real), foldernodes::ReadAll(plainDir + "/" + format.name));
        EXPECT_EQ(Names(realDir), std::vector<std::string>{format.name});
        EXPECT_EQ(Names(linkDir), std::vector<std::string>{format.name});
    }
}
