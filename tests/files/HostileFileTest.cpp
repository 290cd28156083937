// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// Files no reader may wait on or swallow whole: pipes, devices, sockets,
// links that lead nowhere, and files far larger than their format holds.
#include "FrameState.h"

#include "BinaryFile.h"
#include "CW01File.h"
#include "DataFileType.h"
#include "MessageSink.h"
#include "OpenFailure.h"
#include "OpenFixture.h"
#include "TestPaths.h"
#include "Unprivileged.h"
#include "W01Record.h"
#include "X01Record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using openfix::TempFolder;

namespace {

const std::string kSamples = SamplesDir();

// A sample of every format the open routine reads (X01 has no sample: the
// open routine refuses X01, its reader is checked on its own).
struct Format {
    const char* extension;
    const char* sample;
    // The reader's word a refusal starts with.
    const char* damagedText;
    // The folder list reads the record, not only the file's time.
    bool listingReads;
};
const Format kFormats[] = {
    {"VMDX", "P07.VMDX", ".VMD File Error", true},
    {"QTV", "P07-20.QTV", "File Not Open", false},
    {"000", "P07-20.000", "000 File Not Open", false},
    {"W01", "P07-20.W01", "Damaged record", true},
    {"cas", "P12.cas", "File Not Open", true},
    {"fit", "P07-20.fit", "Can't Open File", true},
};

// A hanging open ends the test run with SIGALRM instead of blocking CI.
class Deadline {
public:
    explicit Deadline(unsigned seconds) { ::alarm(seconds); }
    ~Deadline() { ::alarm(0); }
    Deadline(const Deadline&) = delete;
    Deadline& operator=(const Deadline&) = delete;
};

bool MakeSocket(const std::string& path, int& fd)
{
    sockaddr_un address{};
    if (path.size() >= sizeof(address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    return fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
}

class HostileFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_UiLanguage = 1;
        appSettings() = AppSettings();
    }

    const openfix::TimeZoneScope zone;
    const openfix::GlobalsGuard globals;
    TempFolder folder;
    FrameState frame;
};

} // namespace

// Every special file with a data-file name is refused at once with its
// reason, also beside a good record of its type (the folder list skips it,
// the open must not then read it), and the good record still opens.
TEST_F(HostileFileTest, SpecialFilesAreRefusedAtOnceWithTheirReason)
{
    const Deadline deadline(60);
    const std::string notRegular = "It is not a regular file.";
    for (const Format& f : kFormats) {
        SCOPED_TRACE(f.extension);
        TempFolder dir;
        const std::string ext = f.extension;
        const std::string good = dir / ("good." + ext);
        std::filesystem::copy_file(kSamples + "/" + f.sample, good);
        ASSERT_EQ(::mkfifo((dir / ("pipe." + ext)).c_str(), 0600), 0);
        std::filesystem::create_directory(dir / ("folder." + ext));
        std::filesystem::create_symlink("/dev/zero", dir / ("zero." + ext));
        std::filesystem::create_symlink("/dev/urandom", dir / ("random." + ext));
        std::filesystem::create_symlink(dir / "gone", dir / ("dangling." + ext));
        std::filesystem::create_symlink(dir / ("loop." + ext), dir / ("loop." + ext));
        std::filesystem::copy_file(good, dir / ("locked." + ext));
        std::filesystem::permissions(dir / ("locked." + ext), std::filesystem::perms::none);
        int socketFd = -1;
        const bool haveSocket = MakeSocket(dir / ("sock." + ext), socketFd);

        struct Case {
            std::string path;
            OpenFailure::Reason reason;
            std::string why;
        };
        std::vector<Case> cases = {
            {dir / ("pipe." + ext), OpenFailure::NotRegularFile, notRegular},
            {dir / ("folder." + ext), OpenFailure::NotRegularFile, "It is a folder, not a file."},
            {dir / ("zero." + ext), OpenFailure::NotRegularFile, notRegular},
            {dir / ("random." + ext), OpenFailure::NotRegularFile, notRegular},
            {"/dev/zero", OpenFailure::NotRegularFile, notRegular},
            {dir / ("dangling." + ext), OpenFailure::Missing, "The file does not exist."},
            {dir / ("loop." + ext), OpenFailure::Unreadable, "It is a link loop (too many levels of symbolic links)."},
        };
        if (haveSocket)
            cases.push_back({dir / ("sock." + ext), OpenFailure::NotRegularFile, notRegular});
        for (const Case& c : cases) {
            SCOPED_TRACE(c.path);
            RecordingMessageSink sink;
            EXPECT_FALSE(frame.OpenDataFile(c.path));
            EXPECT_EQ(frame.GetOpenFailure().reason, c.reason);
            ASSERT_EQ(sink.count(), 1u);
            EXPECT_EQ(sink.messages()[0].text, "Cannot open " + c.path + ":\n" + c.why);
        }
        // Root reads every file: the permission case runs as a user who is
        // not root.
        const std::string locked = dir / ("locked." + ext);
        unprivileged::Hand(dir.path());
        EXPECT_TRUE(unprivileged::Run([&locked] {
            RecordingMessageSink sink;
            FrameState child;
            return !child.OpenDataFile(locked) && child.GetOpenFailure().reason == OpenFailure::NoPermission
                   && sink.count() == 1u
                   && sink.messages()[0].text == "Cannot open " + locked + ":\nYou have no permission to read it.";
        })) << locked;
        // The good record opens; its folder list holds no special file
        // (the locked copy is a regular file the superuser may read).
        RecordingMessageSink sink;
        ASSERT_TRUE(frame.OpenDataFile(good));
        ASSERT_GE(frame.GetTestFiles().GetCount(), 1);
        for (const TestFileInfo& e : frame.GetTestFiles().GetEntries())
            EXPECT_TRUE(e.m_strPath == good || e.m_strPath == dir / ("locked." + ext)) << e.m_strPath;
        if (socketFd >= 0)
            ::close(socketFd);
    }
}

// Under the open routine every reader opens through BinaryFile: it opens
// nothing but a regular file, without waiting on a pipe, and none larger
// than the bound it is given.
TEST_F(HostileFileTest, TheReadersFileOpensOnlyARegularFileWithinItsBound)
{
    const Deadline deadline(30);
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    int socketFd = -1;
    ASSERT_TRUE(MakeSocket(folder / "sock", socketFd));
    vmdfix::WriteFile(folder / "ten", std::vector<std::uint8_t>(10, 1));
    const struct {
        std::string path;
        std::uint64_t bound;
        int error;
    } cases[] = {
        {folder / "pipe", 1u << 20, ENODEV}, {folder / "sock", 1u << 20, ENXIO}, {"/dev/zero", 1u << 20, ENODEV},
        {folder.path(), 1u << 20, EISDIR},   {folder / "ten", 9, EFBIG},         {folder / "ten", 10, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path + " bound " + std::to_string(c.bound));
        BinaryFile file;
        errno = 0;
        EXPECT_EQ(file.Open(c.path, BinaryFile::Mode::Read, c.bound), c.error == 0);
        if (c.error != 0) {
            EXPECT_EQ(errno, c.error);
        }
        EXPECT_EQ(file.IsOpen(), c.error == 0);
    }
    ::close(socketFd);
}

// A good record followed by a hole up to 4 GiB (no disk used), beyond the
// largest file of every format, is refused as too large without being read:
// a read would take gigabytes of memory and many seconds.
TEST_F(HostileFileTest, AFileLargerThanItsFormatHoldsIsRefusedBeforeItIsRead)
{
    const Deadline deadline(60);
    constexpr off_t kHuge = off_t{4} << 30;
    for (const Format& f : kFormats) {
        SCOPED_TRACE(f.extension);
        TempFolder dir;
        const std::string path = dir / (std::string("big.") + f.extension);
        std::filesystem::copy_file(kSamples + "/" + f.sample, path);
        {
            RecordingMessageSink sink;
            ASSERT_TRUE(frame.OpenDataFile(path)) << "the sample itself opens";
        }
        ASSERT_EQ(::truncate(path.c_str(), kHuge), 0);
        RecordingMessageSink sink;
        EXPECT_FALSE(frame.OpenDataFile(path));
        EXPECT_EQ(frame.GetOpenFailure().reason, OpenFailure::Damaged);
        ASSERT_EQ(sink.count(), 1u);
        EXPECT_TRUE(sink.messages()[0].text.starts_with("Cannot open " + path + ":\n" + f.damagedText
                                                        + ": too large for the format: 4294967296 bytes"))
            << sink.messages()[0].text;
        // Nor does the folder list where it reads the record.
        TestFileInfo entry;
        entry.m_strPath = path;
        entry.m_nType = DataFileType::GetPathType(path);
        EXPECT_EQ(entry.ReadDateTime(), !f.listingReads);
    }

    // X01: more blocks than the program shows blows.
    const std::string x01 = folder / "big.X01";
    vmdfix::WriteFile(x01, {});
    ASSERT_EQ(::truncate(x01.c_str(), kHuge), 0);
    RecordingMessageSink sink;
    CX01File file;
    const auto rec = std::make_unique<X01Record>();
    EXPECT_FALSE(file.ReadHeader(x01, *rec));
}

// A damaged W01 header promising more blows than its bytes can hold would
// make the blow tree insert them all: open and folder list refuse it.
TEST_F(HostileFileTest, AW01HeaderPromisingMoreBlowsThanItsBytesIsRefused)
{
    CW01File reader;
    reader.m_strPath = kSamples + "/P07-20.W01";
    const auto rec = std::make_unique<W01Record>();
    ASSERT_TRUE(reader.Read(*rec, 1));
    // The writer stores one blow; its count item (item 4 of group 2, four
    // bytes) is patched to the count under test.
    std::vector<std::uint8_t> image = CW01File::WriteImage(*rec);
    const std::vector<std::uint8_t> countItem = {4, 2, 4, 0, 1, 0, 0, 0};
    const auto at = std::search(image.begin(), image.end(), countItem.begin(), countItem.end());
    ASSERT_NE(at, image.end());
    for (const std::int32_t blows : {1, 2'000'000'000}) {
        SCOPED_TRACE(blows);
        std::memcpy(&*(at + 4), &blows, sizeof blows);
        const std::string path = folder / ("n" + std::to_string(blows) + ".W01");
        vmdfix::WriteFile(path, image);
        TestFileInfo entry;
        entry.m_strPath = path;
        entry.m_nType = DataFileType::W01;
        const bool sound = blows < 1000;
        EXPECT_EQ(entry.ReadDateTime(), sound);
        if (sound) {
            EXPECT_EQ(entry.m_nBlowCount, blows);
        }
    }
}
