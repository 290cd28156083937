// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// Every file the command-line tool writes, aimed where an output must not
// go or named as a Chinese system names it: a named pipe (the write waited
// for a reader for ever), a link to a device (the device node was renamed
// away), a link to a regular file (written through, the link kept), a name
// in GBK bytes (it came out with U+FFFD in place of them), and a disk that
// fills up (a cut file stood in place of the old one).
#include "FolderNodes.h"
#include "OwnMounts.h"
#include "TestPaths.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using foldernodes::Names;
using foldernodes::NodeAt;
using foldernodes::ReadAll;

struct ToolResult {
    int exitCode = -1;
    std::string err;
};

// Where the tool's temporary files go (TMPDIR) in a home of RunTool's.
std::string TempIn(const std::string& home)
{
    return home + "/tmp";
}

// Makes the folder a full disk for this process and its children: a tmpfs
// of one page, filled, mounted over it in mounts of their own
// (ownmounts::Enter first; the rest of the machine sees the folder as it
// was). Only system calls, so that it may run between fork and exec; false
// when it could not.
bool MountFullFolder(const char* folder, const char* fill)
{
    if (::mount("tmpfs", folder, "tmpfs", 0, "size=4k") != 0)
        return false;
    const int fd = ::open(fill, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return false;
    char block[512] = {};
    while (::write(fd, block, sizeof block) > 0) {
    }
    const bool full = errno == ENOSPC;
    ::close(fd);
    return full;
}

// Writes to the error output that the set-up of the tool's run failed, and
// why, and ends the child with 97, before the tool is run. Only system calls.
[[noreturn]] void SetUpFailed(const char* what)
{
    const char* reason = ::strerrorname_np(errno);
    for (const char* text : {"set-up failed: ", what, ": ", reason != nullptr ? reason : "?", "\n"})
        static_cast<void>(::write(2, text, std::strlen(text)));
    ::_exit(97);
}

// What a run of the tool gets besides its home: a file-size limit (0:
// none), a full temporary folder, and the null device bound over the file
// at deviceAt (where a node of the test's own would need root to make).
// The last two in mounts of the run's own, which any user may make.
struct RunSetting {
    rlim_t fileSize = 0;
    bool fullTemp = false;
    std::string deviceAt = {};
};

// Runs the tool with the arguments as bytes (a GBK name cannot pass
// through a QString), in a home of its own, without a display, with what
// the setting asks for. A set-up that fails ends the run with 97 before
// the tool starts, the reason on its error output. A tool that hangs is
// ended after two minutes.
ToolResult RunTool(const std::vector<std::string>& args, const std::string& home, const RunSetting& setting = {})
{
    const std::string errPath = home + "/stderr.txt";
    const std::string tmp = TempIn(home);
    const std::string fill = tmp + "/fill";
    std::filesystem::create_directories(tmp);
    // A runtime folder as a session has it (the user's only): one Qt would
    // not take is made afresh in the temporary folder.
    const std::string runtime = home + "/run";
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    std::vector<std::string> env = {"HOME=" + home, "XDG_CONFIG_HOME=" + home + "/config",
                                    "XDG_CACHE_HOME=" + home + "/cache", "XDG_RUNTIME_DIR=" + runtime, "TMPDIR=" + tmp,
                                    "PATH=/usr/bin:/bin", "LANG=C.UTF-8"};
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> argv = {InspectProgram()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> argp;
    for (std::string& a : argv)
        argp.push_back(a.data());
    argp.push_back(nullptr);

    const pid_t child = ::fork();
    if (child == 0) {
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int null = ::open("/dev/null", O_RDWR);
        if (err < 0 || null < 0)
            ::_exit(98);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(err, 2);
        if ((setting.fullTemp || !setting.deviceAt.empty()) && !ownmounts::Enter())
            SetUpFailed("no user and mount namespace of its own");
        if (!setting.deviceAt.empty() && !ownmounts::BindNullDevice(setting.deviceAt.c_str()))
            SetUpFailed("the null device not bound");
        if (setting.fullTemp && !MountFullFolder(tmp.c_str(), fill.c_str()))
            SetUpFailed("no full tmpfs over the temporary folder");
        if (setting.fileSize > 0) {
            const rlimit limit{setting.fileSize, setting.fileSize};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        // Kept across exec: SIGALRM ends a tool that hangs.
        ::alarm(120);
        ::execve(argp[0], argp.data(), envp.data());
        ::_exit(99);
    }
    ToolResult run;
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = ReadAll(errPath);
    return run;
}

struct Writer {
    const char* name;
    // The output's extension; "%1" in the arguments is the output path.
    const char* extension;
    std::vector<std::string> args;
    // Whether parts of the output pass through temporary files on their
    // way (a Word document's pictures, a workbook's sheets).
    bool throughTemp = false;
};

const Writer kWriters[] = {
    {"export", "xlsx", {"export", Sample("P07.VMDX"), "--kind", "driving", "--out", "%1"}, true},
    {"export original", "xlsx", {"export", Sample("P07.VMDX"), "--kind", "original", "--out", "%1"}, true},
    {"export force", "xlsx", {"export", Sample("P12.VMD"), "--kind", "force", "--out", "%1"}, true},
    {"report case pdf", "pdf", {"report", "case", Sample("P12.cas"), "--format", "1", "--pdf", "%1"}},
    {"report case docx", "docx", {"report", "case", Sample("P12.cas"), "--format", "1", "--docx", "%1"}, true},
    {"report record", "docx", {"report", "record", Sample("P12.cas"), "--mode", "2", "--out", "%1"}, true},
    {"report integrity docx", "docx", {"report", "integrity", Sample("P12.cas"), "--docx", "%1"}, true},
    {"report integrity pdf", "pdf", {"report", "integrity", Sample("P12.cas"), "--pdf", "%1"}},
    {"report driving docx", "docx", {"report", "driving", Sample("P07.VMDX"), "--docx", "%1"}, true},
    {"report driving pdf", "pdf", {"report", "driving", Sample("P07.VMDX"), "--pdf", "%1"}},
    {"print", "pdf", {"print", Sample("P12.cas"), "--mode", "4", "--pdf", "%1"}},
    {"picture bmp", "bmp", {"picture", Sample("P07.VMDX"), "--format", "bmp", "--out", "%1"}},
    {"picture emf", "emf", {"picture", Sample("P07.VMDX"), "--format", "emf", "--out", "%1"}},
    {"picture docx", "docx", {"picture", Sample("P07.VMDX"), "--format", "docx", "--out", "%1"}, true},
    {"integrity pdf", "pdf", {"integrity", Sample("P12.cas"), "--out", "%1"}},
    {"integrity bmp", "bmp", {"integrity", Sample("P12.cas"), "--out", "%1"}},
    {"integrity emf", "emf", {"integrity", Sample("P12.cas"), "--out", "%1"}},
    {"render", "png", {"render", Sample("P12.cas"), "--tab", "FZV/WDWU", "--out", "%1"}},
};

std::vector<std::string> WithOut(const Writer& w, const std::string& out)
{
    std::vector<std::string> args = w.args;
    std::replace(args.begin(), args.end(), std::string("%1"), out);
    return args;
}

// Whether the bytes are a whole file of the kind the extension names, by
// the signature each format opens with (or, for a metafile, carries at 40).
bool IsFileOfKind(const std::string& bytes, const std::string& extension)
{
    if (extension == "pdf")
        return bytes.starts_with("%PDF-") && bytes.find("%%EOF", bytes.size() - std::min<std::size_t>(bytes.size(), 32))
                                                 != std::string::npos;
    if (extension == "docx" || extension == "xlsx")
        return bytes.starts_with("PK\x03\x04");
    if (extension == "bmp")
        return bytes.starts_with("BM");
    if (extension == "emf")
        return bytes.size() > 44 && bytes.compare(40, 4, " EMF") == 0;
    return bytes.starts_with("\x89PNG\r\n\x1a\n");
}

// Whether err says, in either language, the sentence about path.
bool Says(const std::string& err, const std::string& path, const char* english, const char* chinese)
{
    return err.find(path + english) != std::string::npos || err.find(path + chinese) != std::string::npos;
}

class OutputTargetToolTest : public ::testing::Test {
protected:
    OutputTargetToolTest()
    {
        std::string pattern = ::testing::TempDir() + "tarvex_outtarget_XXXXXX";
        EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
    }
    ~OutputTargetToolTest() override { std::filesystem::remove_all(m_root); }

    // A fresh home and output folder for one run.
    void Fresh(std::string& home, std::string& out)
    {
        const std::string base = m_root + "/" + std::to_string(m_nRun++);
        home = base + "/home";
        out = base + "/out";
        std::filesystem::create_directories(home);
        std::filesystem::create_directories(out);
    }

    std::string m_root;
    int m_nRun = 0;
};

} // namespace

// A named pipe at the output path, or a link to one: refused at once with
// the reason, the pipe left as it was and nothing else in the folder.
TEST_F(OutputTargetToolTest, APipeIsRefusedWithoutWaiting)
{
    for (const Writer& w : kWriters) {
        for (const bool link : {false, true}) {
            SCOPED_TRACE(std::string(w.name) + (link ? " through a link" : ""));
            std::string home, out;
            Fresh(home, out);
            const std::string target = out + "/out." + w.extension;
            const std::string pipe = link ? out + "/pipe" : target;
            ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
            if (link) {
                ASSERT_EQ(::symlink("pipe", target.c_str()), 0);
            }
            const std::vector<std::string> before = Names(out);

            const ToolResult run = RunTool(WithOut(w, target), home);
            EXPECT_EQ(run.exitCode, 1) << run.err;
            EXPECT_TRUE(Says(run.err, target, " is a named pipe (FIFO), not a file; nothing was written to it.",
                             " 是命名管道（FIFO），不是文件；没有向它写入。"))
                << run.err;
            EXPECT_TRUE(S_ISFIFO(NodeAt(pipe).type));
            EXPECT_EQ(Names(out), before);
        }
    }
}

// A link to a character device: refused, the node and the link as they
// were. The device is the null device, bound over a file of the test's own
// in the run's own mounts, so that any user may run this and a tool gone
// wrong never reaches the system's /dev/null; renaming over it fails there,
// so a tool that tried says something other than the refusal.
TEST_F(OutputTargetToolTest, ALinkToADeviceIsRefusedAndTheNodeKept)
{
    for (const Writer& w : kWriters) {
        SCOPED_TRACE(w.name);
        std::string home, out;
        Fresh(home, out);
        const std::string node = out + "/node";
        ASSERT_TRUE(std::ofstream(node).good());
        const std::string target = out + "/out." + w.extension;
        ASSERT_EQ(::symlink("node", target.c_str()), 0);
        const foldernodes::Node before = NodeAt(node);

        const ToolResult run = RunTool(WithOut(w, target), home, {.deviceAt = node});
        ASSERT_NE(run.exitCode, 97) << run.err;
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_TRUE(Says(run.err, target, " is a device, not a file; it was left as it was.",
                         " 是设备，不是文件；未作任何改动。"))
            << run.err;
        EXPECT_EQ(NodeAt(node), before);
        EXPECT_TRUE(S_ISLNK(NodeAt(target).type));
        EXPECT_EQ(std::filesystem::read_symlink(target), "node");
        EXPECT_EQ(Names(out), (std::vector<std::string>{"node", std::string("out.") + w.extension}));
    }
}

// A link to a regular file is written as an editor writes through a link:
// the file it names gets the new output, the link stays.
TEST_F(OutputTargetToolTest, ALinkToAFileIsWrittenThrough)
{
    for (const Writer& w : kWriters) {
        SCOPED_TRACE(w.name);
        std::string home, out;
        Fresh(home, out);
        const std::string real = out + "/real." + w.extension;
        std::ofstream(real) << "the engineer's earlier file";
        const std::string target = out + "/out." + w.extension;
        ASSERT_EQ(::symlink(real.c_str(), target.c_str()), 0);

        const ToolResult run = RunTool(WithOut(w, target), home);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_TRUE(IsFileOfKind(ReadAll(real), w.extension));
        EXPECT_EQ(std::filesystem::read_symlink(target), real);
        EXPECT_EQ(Names(out), (std::vector<std::string>{std::string("out.") + w.extension, std::string("real.") + w.extension}));
    }
}

// A name in GBK bytes (测试, as a Chinese system names it) is written with
// those bytes, and two such names are two files.
TEST_F(OutputTargetToolTest, AGbkNameIsWrittenWithItsBytes)
{
    for (const Writer& w : kWriters) {
        SCOPED_TRACE(w.name);
        std::string home, out;
        Fresh(home, out);
        const std::string first = std::string("\xB2\xE2\xCA\xD4.") + w.extension;
        const std::string second = std::string("\xB2\xE2\xCA\xD4\xB6\xFE.") + w.extension;
        for (const std::string& name : {first, second}) {
            const ToolResult run = RunTool(WithOut(w, out + "/" + name), home);
            EXPECT_EQ(run.exitCode, 0) << run.err;
            EXPECT_TRUE(IsFileOfKind(ReadAll(out + "/" + name), w.extension));
        }
        std::vector<std::string> expected{first, second};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Names(out), expected);
    }
}

// A disk that fills up during the write keeps the old file byte for byte,
// leaves no temporary file or folder, and the failure names the file that
// hit the limit and why. The limits lie below the first part (4 KiB), and
// between the parts: half the whole output and one byte short of it. A
// Word document's picture larger than the document without it was dropped
// at such a limit, and the cut document said to be written.
TEST_F(OutputTargetToolTest, AFullDiskKeepsTheOldFile)
{
    const std::string old = "the engineer's earlier file";
    for (const Writer& w : kWriters) {
        std::string home, out;
        Fresh(home, out);
        // The whole output, under the name the runs below give it.
        const std::string target = out + "/out." + w.extension;
        const ToolResult first = RunTool(WithOut(w, target), home);
        ASSERT_EQ(first.exitCode, 0) << w.name << ": " << first.err;
        const auto size = static_cast<rlim_t>(std::filesystem::file_size(target));
        ASSERT_GT(size, 4096u) << w.name;
        for (const rlim_t limit : {rlim_t{4096}, size / 2, size - 1}) {
            SCOPED_TRACE(std::string(w.name) + " under a limit of " + std::to_string(limit) + " of "
                         + std::to_string(size) + " bytes");
            std::ofstream(target, std::ios::trunc) << old;

            const ToolResult run = RunTool(WithOut(w, target), home, {.fileSize = limit});
            EXPECT_EQ(run.exitCode, 1) << run.err;
            // The output itself, or a temporary of the run's own.
            const bool named = run.err.find(target) != std::string::npos
                               || run.err.find(TempIn(home) + "/") != std::string::npos;
            EXPECT_TRUE(named) << run.err;
            EXPECT_TRUE(Says(run.err, "", "The file size limit was reached while accessing ", "时达到了文件大小限制")
                        || Says(run.err, "", " was cut short while it was written", "在写入时被截断"))
                << run.err;
            EXPECT_EQ(ReadAll(target), old);
            EXPECT_EQ(Names(out), std::vector<std::string>{std::string("out.") + w.extension});
            EXPECT_EQ(Names(TempIn(home)), std::vector<std::string>{});
        }
    }
}

// A temporary folder that takes no more, on a machine whose output folder
// has room: an output whose parts pass through temporary files is refused,
// naming the temporary that failed and not the output; the old file stays.
// The rest do not need the temporary folder and are written whole.
TEST_F(OutputTargetToolTest, AFullTemporaryFolderIsToldAsItself)
{
    const std::string old = "the engineer's earlier file";
    for (const Writer& w : kWriters) {
        SCOPED_TRACE(w.name);
        std::string home, out;
        Fresh(home, out);
        const std::string target = out + "/out." + w.extension;
        std::ofstream(target) << old;

        const ToolResult run = RunTool(WithOut(w, target), home, {.fullTemp = true});
        ASSERT_NE(run.exitCode, 97) << run.err;
        if (w.throughTemp) {
            EXPECT_EQ(run.exitCode, 1) << run.err;
            const bool english = run.err.find("Disk full while accessing " + TempIn(home) + "/") != std::string::npos;
            const bool chinese = run.err.find("访问 " + TempIn(home) + "/") != std::string::npos
                                 && run.err.find("时磁盘已满") != std::string::npos;
            EXPECT_TRUE(english || chinese) << run.err;
            EXPECT_EQ(run.err.find(target), std::string::npos) << run.err;
            EXPECT_EQ(ReadAll(target), old);
        } else {
            EXPECT_EQ(run.exitCode, 0) << run.err;
            EXPECT_TRUE(IsFileOfKind(ReadAll(target), w.extension));
        }
        EXPECT_EQ(Names(out), std::vector<std::string>{std::string("out.") + w.extension});
    }
}

// A disk that takes the workbook but not a part of it: the spreadsheet
// library writes each part through a temporary file of its own without
// telling a failed write, so a limit above the package's size but below
// its sheet's cut the sheet short (openpyxl: "unclosed token") while the
// tool said it was written. Refused with the reason; the old file stays
// byte for byte and no temporary is left.
TEST_F(OutputTargetToolTest, AWorkbookWhosePartIsCutShortKeepsTheOldFile)
{
    const std::string old = "the engineer's earlier workbook";
    for (const char* kind : {"driving", "original", "force"}) {
        SCOPED_TRACE(kind);
        std::string home, out;
        Fresh(home, out);
        const std::string whole = out + "/whole.xlsx";
        const std::vector<std::string> args = {"export", Sample("P07.VMDX"), "--kind", kind, "--out"};
        std::vector<std::string> first = args;
        first.push_back(whole);
        ASSERT_EQ(RunTool(first, home).exitCode, 0);
        // The limit: between the package's size and its largest part's.
        int zerr = 0;
        zip_t* zip = zip_open(whole.c_str(), ZIP_RDONLY, &zerr);
        ASSERT_NE(zip, nullptr);
        zip_uint64_t largest = 0;
        for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
            zip_stat_t st;
            ASSERT_EQ(zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &st), 0);
            largest = std::max(largest, st.size);
        }
        zip_discard(zip);
        const auto package = static_cast<zip_uint64_t>(std::filesystem::file_size(whole));
        ASSERT_LT(package + 1024, largest);
        std::filesystem::remove(whole);

        const std::string target = out + "/out.xlsx";
        std::ofstream(target) << old;
        std::vector<std::string> second = args;
        second.push_back(target);
        const ToolResult run = RunTool(second, home, {.fileSize = static_cast<rlim_t>((package + largest) / 2)});
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_TRUE(Says(run.err, target,
                         " was cut short while it was written: the disk, or the space for temporary files, took no "
                         "more (it is full, or the file size limit was reached).",
                         " 在写入时被截断：磁盘或临时文件空间已满（或达到了文件大小限制）。"))
            << run.err;
        EXPECT_EQ(ReadAll(target), old);
        EXPECT_EQ(Names(out), std::vector<std::string>{"out.xlsx"});
    }
}
