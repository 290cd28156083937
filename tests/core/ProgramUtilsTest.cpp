// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "ProgramUtils.h"

#include "AppSettings.h"
#include "MessageSink.h"
#include "TimeZoneScope.h"
#include "UiLanguageScope.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Builds a byte string from integers so that test fields can hold bytes above 0x7F and embedded
// zeros, which a string literal would cut off at its first zero.
std::string str(std::initializer_list<int> values)
{
    std::string out;
    for (const int v : values)
        out += static_cast<char>(v);
    return out;
}

// Binary mode writes the content byte for byte, with no newline translation.
void writeFile(const fs::path& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary);
    out << content;
}

// Reads the whole file up to its end. A file that cannot be opened gives an empty string.
std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A scratch folder of the test's own, removed afterwards.
class ProgramUtilsFsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the trailing XXXXXX in place, so the pattern needs a writable buffer;
        // the string's own data serves as one.
        std::string pattern = (fs::temp_directory_path() / "tarvex-test-XXXXXX").string();
        // A fatal failure here stops the test body from running, so no test works in an unset
        // m_root.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
    }
    void TearDown() override
    {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of TearDown.
        fs::remove_all(m_root, ec);
    }
    fs::path m_root;
};

std::time_t fixedClock()
{
    return 1683381785; // 2023-05-06 14:03:05 UTC
}

} // namespace

// The caption comes from the icon bits alone: error, warning and information each have their own
// caption, and a type with no icon bit, such as MB_OK or MB_YESNO, is captioned as a question.
TEST(ProgramUtilsTest, MessageBoxCaptionFollowsIcon)
{
    struct Case {
        unsigned type;
        const char* english;
        const char* chinese;
    };
    const Case cases[] = {
        {MsgBox::MB_ICONQUESTION, "Question", "询问"},
        // An error is never captioned as a question.
        {MsgBox::MB_ICONERROR, "Error", "错误"},
        {MsgBox::MB_OK | MsgBox::MB_ICONERROR, "Error", "错误"},
        {MsgBox::MB_OK, "Question", "询问"},
        {MsgBox::MB_YESNO, "Question", "询问"},
        {MsgBox::MB_ICONWARNING, "Warn", "警告"},
        {MsgBox::MB_OKCANCEL | MsgBox::MB_ICONWARNING, "Warn", "警告"},
        {MsgBox::MB_ICONINFORMATION, "Information", "提示"},
        {MsgBox::MB_YESNO | MsgBox::MB_ICONINFORMATION, "Information", "提示"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The scope and the recorder are made afresh for each language, so each recorder holds
        // exactly one message.
        for (const int lang : {kEnglish, kChinese}) {
            LanguageScope language(lang);
            RecordingMessageSink sink;
            // IDNO differs from the IDOK that an exhausted recorder returns, so a match proves the
            // result came from the queued answer.
            sink.pushAnswer(MsgBox::IDNO);
            EXPECT_EQ(ShowMessageBox("text", c.type), MsgBox::IDNO);
            ASSERT_EQ(sink.count(), 1u);
            EXPECT_EQ(sink.messages()[0].caption, lang == kEnglish ? c.english : c.chinese);
            EXPECT_EQ(sink.messages()[0].text, "text");
            EXPECT_EQ(sink.messages()[0].type, c.type);
        }
    }
}

TEST(ProgramUtilsTest, InfoBoxIsInformationWithOk)
{
    for (const int lang : {kEnglish, kChinese}) {
        LanguageScope language(lang);
        RecordingMessageSink sink;
        ShowInfoBox("saved");
        ASSERT_EQ(sink.count(), 1u);
        EXPECT_EQ(sink.messages()[0].caption, lang == kEnglish ? "Information" : "提示");
        // ShowInfoBox supplies both the OK button and the information icon itself.
        EXPECT_EQ(sink.messages()[0].type, MsgBox::MB_OK | MsgBox::MB_ICONINFORMATION);
    }
}

TEST(ProgramUtilsTest, ResourceMessageWithoutTextShowsNothing)
{
    RecordingMessageSink sink;
    ShowResourceMessage(12345);
    EXPECT_EQ(sink.count(), 0u);
}

// A test that fails halfway must not leave its recorder installed for the
// next one: the recorder puts back the sink it found.
TEST(ProgramUtilsTest, RecorderRestoresPreviousSink)
{
    // The test only means something if no sink is installed when it starts; otherwise the check at
    // the end could not tell a restored sink from a leftover one.
    ASSERT_EQ(GetMessageSink(), nullptr);
    {
        RecordingMessageSink outer;
        {
            RecordingMessageSink inner;
            inner.pushAnswer(MsgBox::IDCANCEL);
            EXPECT_EQ(ShowMessage("a", "b", MsgBox::MB_OKCANCEL), MsgBox::IDCANCEL);
            // answers run out: OK
            EXPECT_EQ(ShowMessage("a", "b", MsgBox::MB_OKCANCEL), MsgBox::IDOK);
            EXPECT_EQ(inner.count(), 2u);
        }
        EXPECT_EQ(GetMessageSink(), &outer);
        EXPECT_EQ(outer.count(), 0u);
    }
    EXPECT_EQ(GetMessageSink(), nullptr);
    // Without a sink the message goes to stderr and counts as OK.
    EXPECT_EQ(ShowMessage("no sink", "Test", MsgBox::MB_YESNO), MsgBox::IDOK);
}

// The folder ends in '/', so a file name can be appended to it directly; the test binary itself
// must be found there.
TEST(ProgramUtilsTest, AppFolderHoldsThisProgram)
{
    const std::string folder = GetAppFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    EXPECT_TRUE(fs::exists(folder + "ProgramUtilsTest"));
    EXPECT_EQ(GetModuleFolder(), folder);
}

// The temporary folder is private: made once, by us, readable only by us.
TEST(ProgramUtilsTest, TempFolderIsPrivateAndMadeOnce)
{
    const std::string folder = GetTempFolder();
    ASSERT_FALSE(folder.empty());
    // Unlike the application folder, this path has no trailing '/'; MakeTempFilePath adds the
    // separator itself.
    EXPECT_NE(folder.back(), '/');
    EXPECT_EQ(GetTempFolder(), folder);
    struct stat st {};
    // lstat rather than stat, so a symlink put at this path is seen as a link and fails the
    // S_ISDIR check.
    ASSERT_EQ(lstat(folder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // The 0777 mask drops the file-type bits, leaving only the permission bits.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, geteuid());
    // equivalent compares the folders themselves, so different spellings of the temporary
    // directory still match.
    EXPECT_TRUE(fs::equivalent(fs::path(folder).parent_path(), fs::temp_directory_path()));

    // Removed by hand, it comes back.
    ASSERT_TRUE(fs::remove(folder));
    EXPECT_TRUE(EnsureTempFolder());
    EXPECT_TRUE(fs::is_directory(folder));

    writeFile(fs::path(folder) / "picture.emf", "x");
    // The folder is removed even though it holds a file. The second call returns false because
    // there is nothing left to delete.
    EXPECT_TRUE(DeleteTempFolder());
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_FALSE(DeleteTempFolder());
}

TEST(ProgramUtilsTest, TempFilePathFromFixedClock)
{
    // The names hold the local clock time: in UTC, the fixed clock's
    // 2023-05-06 14:03:05.
    const TimeZoneScope zone("UTC");
    // SetClockFunction returns the clock it replaced. Only EXPECTs follow, so the restore further
    // down is always reached and later tests get the real clock back.
    const ClockFunction previous = SetClockFunction(&fixedClock);
    const std::string folder = GetTempFolder();
    // An empty prefix gives date_time. A given prefix takes the place of the date and keeps
    // _HHMMSS, here 14:03:05 as 140305.
    EXPECT_EQ(MakeTempFilePath("", ".emf"), folder + "/2023-05-06_140305.emf");
    EXPECT_EQ(MakeTempFilePath("11TARVEXCASE", ".emf"), folder + "/11TARVEXCASE_140305.emf");
    EXPECT_EQ(MakeTempFilePath("tmpfile", ".bmp"), folder + "/tmpfile_140305.bmp");
    SetClockFunction(previous);
    // Removes the folder that GetTempFolder created for this test.
    DeleteTempFolder();
}

TEST(ProgramUtilsTest, SplitPathAndFolderPart)
{
    struct Case {
        const char* path;
        bool split;
        const char* folder;
        const char* file;
    };
    // The split happens at the last '/'. For "piles/" that gives an empty file name, and for
    // "/P1.vmd" an empty folder. With no '/', SplitPath returns false and GetFolderPart returns
    // "".
    const Case cases[] = {
        {"/data/piles/P1.vmd", true, "/data/piles", "P1.vmd"},
        {"piles/", true, "piles", ""},
        {"/P1.vmd", true, "", "P1.vmd"},
        {"P1.vmd", false, "", ""},
        {"", false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The "keep" sentinels show that a failed split leaves both outputs untouched.
        std::string folder = "keep";
        std::string file = "keep";
        EXPECT_EQ(SplitPath(c.path, folder, file), c.split);
        if (c.split) {
            EXPECT_EQ(folder, c.folder);
            EXPECT_EQ(file, c.file);
        } else {
            EXPECT_EQ(folder, "keep");
            EXPECT_EQ(file, "keep");
        }
        EXPECT_EQ(GetFolderPart(c.path), c.folder);
    }
}

TEST(ProgramUtilsTest, FloatHelpers)
{
    // A difference of 0.000009 counts as equal and one of 0.00002 does not, so the tolerance lies
    // between the two.
    EXPECT_TRUE(FloatEqual(1.0f, 1.000009f));
    EXPECT_FALSE(FloatEqual(1.0f, 1.00002f));
}

// The writers put texts into fixed fields of the data files. A Chinese text
// must be cut between its double-byte characters, always keep its zero and
// never touch the bytes after the field.
TEST(ProgramUtilsTest, AnsiFieldCutsBetweenCharacters)
{
    struct Case {
        const char* text;
        int language;
        std::size_t length;
        std::string field; // the whole field
    };
    // With a length of 9, eight bytes take four whole two-byte characters and the ninth takes the
    // zero. With a length of 8, only six text bytes fit, because the next character's second byte
    // would fall on the zero. In "a中b" with a length of 3, the same rule leaves only 'a'.
    const Case cases[] = {
        // 检测单位名称: six characters, twelve bytes
        {"检测单位名称", kChinese, 9, str({0xBC, 0xEC, 0xB2, 0xE2, 0xB5, 0xA5, 0xCE, 0xBB, 0})},
        {"检测单位名称", kChinese, 8, str({0xBC, 0xEC, 0xB2, 0xE2, 0xB5, 0xA5, 0, 0})},
        {"检测", kChinese, 8, str({0xBC, 0xEC, 0xB2, 0xE2, 0, 0, 0, 0})},
        {"a中b", kChinese, 3, str({'a', 0, 0})},
        {"abcdefghij", kChinese, 8, str({'a', 'b', 'c', 'd', 'e', 'f', 'g', 0})},
        {"", kChinese, 4, str({0, 0, 0, 0})},
        // The files' texts are GBK in the English interface too.
        {"中", kEnglish, 4, str({0xD6, 0xD0, 0, 0})},
        {"Jürgen", kEnglish, 5, str({'J', 0xA8, 0xB9, 'r', 0})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " in " << c.length);
        LanguageScope language(c.language);
        // Every byte starts as 'Z' and the field starts at offset 8, so guard bytes lie before the
        // field and at least 23 lie after it, given that no case is longer than 9.
        std::array<char, 32> buffer{};
        buffer.fill('Z');
        char* field = buffer.data() + 8;
        CStringToAnsiField(field, c.length, c.text);
        EXPECT_EQ(std::string(field, c.length), c.field);
        for (std::size_t i = 0; i < buffer.size(); ++i) {
            if (i < 8 || i >= 8 + c.length) {
                EXPECT_EQ(buffer[i], 'Z') << "byte " << i;
            }
        }
    }
    // A field of length 0 gets nothing written into it, not even the terminating zero.
    char guard = 'Z';
    CStringToAnsiField(&guard, 0, "abc");
    EXPECT_EQ(guard, 'Z');
}

TEST_F(ProgramUtilsFsTest, DeleteFolderRefusesMissingAndNonFolders)
{
    const fs::path file = m_root / "keep.txt";
    writeFile(file, "keep");
    // An empty path, a missing path and a regular file are each refused, and the file keeps its
    // content.
    EXPECT_FALSE(DeleteFolder("", true));
    EXPECT_FALSE(DeleteFolder((m_root / "missing").string(), true));
    EXPECT_FALSE(DeleteFolder(file.string(), true));
    EXPECT_EQ(readFile(file), "keep");

    // A link to a folder is not followed: the folder keeps its files.
    const fs::path target = m_root / "target";
    fs::create_directory(target);
    writeFile(target / "inside.txt", "inside");
    fs::create_directory_symlink(target, m_root / "link");
    // A path that is a symlink to a folder is refused as a whole, not followed.
    EXPECT_FALSE(DeleteFolder((m_root / "link").string(), true));
    EXPECT_EQ(readFile(target / "inside.txt"), "inside");
}

// Links inside the folder are removed as links; what they point to outside
// the folder stays untouched.
TEST_F(ProgramUtilsFsTest, DeleteFolderRemovesTreeButNotLinkTargets)
{
    const fs::path outside = m_root / "outside";
    fs::create_directory(outside);
    writeFile(outside / "precious.txt", "precious");
    fs::create_directory(outside / "dir");
    writeFile(outside / "dir" / "deep.txt", "deep");

    const fs::path doomed = m_root / "doomed";
    fs::create_directories(doomed / "sub" / "deeper");
    writeFile(doomed / "a.emf", "a");
    writeFile(doomed / "sub" / "b.bmp", "b");
    writeFile(doomed / "sub" / "deeper" / "c.txt", "c");
    fs::create_symlink(outside / "precious.txt", doomed / "file-link");
    fs::create_directory_symlink(outside / "dir", doomed / "sub" / "dir-link");
    fs::create_symlink(m_root / "nowhere", doomed / "dangling");

    // With false, the folder is emptied but kept. The links, including the dangling one, go with
    // it, while their targets survive. With true, the folder itself is removed as well.
    EXPECT_TRUE(DeleteFolder(doomed.string(), false));
    EXPECT_TRUE(fs::is_directory(doomed));
    EXPECT_TRUE(fs::is_empty(doomed));
    EXPECT_EQ(readFile(outside / "precious.txt"), "precious");
    EXPECT_EQ(readFile(outside / "dir" / "deep.txt"), "deep");

    writeFile(doomed / "again.txt", "x");
    EXPECT_TRUE(DeleteFolder(doomed.string(), true));
    EXPECT_FALSE(fs::exists(doomed));
    EXPECT_EQ(readFile(outside / "precious.txt"), "precious");
}

TEST_F(ProgramUtilsFsTest, EnsureFolderMakesOneLevel)
{
    // A folder that already exists counts as success.
    EXPECT_TRUE(EnsureFolder(m_root.string()));
    EXPECT_TRUE(EnsureFolder((m_root / "new").string()));
    EXPECT_TRUE(fs::is_directory(m_root / "new"));
    // Only one level is made: with "a" missing, "a/b" fails and "a" is not created either. A
    // regular file at the path, or an empty path, also fails.
    EXPECT_FALSE(EnsureFolder((m_root / "a" / "b").string()));
    EXPECT_FALSE(fs::exists(m_root / "a"));
    writeFile(m_root / "file", "x");
    EXPECT_FALSE(EnsureFolder((m_root / "file").string()));
    EXPECT_FALSE(EnsureFolder(""));
}

// The history must land in the user's data folder, never in a folder named
// by a relative XDG_DATA_HOME (which would follow the working directory).
TEST(ProgramUtilsTest, UserDataFolderFollowsXdgDataHome)
{
    // The values are copied into strings because setenv may invalidate the pointers getenv
    // returned. A null result is remembered separately, so that an unset variable is unset again
    // rather than set to "".
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    const std::string savedXdg = oldXdg != nullptr ? oldXdg : "";
    const std::string savedHome = oldHome != nullptr ? oldHome : "";

    struct Case {
        const char* xdg; // nullptr: unset
        const char* home;
        const char* expected;
    };
    // A trailing '/' on XDG_DATA_HOME is not doubled. An empty or relative value falls back to
    // HOME/.local/share. With neither variable usable, the result is "", naming no folder.
    const Case cases[] = {
        {"/data/x", "/home/u", "/data/x/Velmaris Technology/Tarvex/"},
        {"/data/x/", "/home/u", "/data/x/Velmaris Technology/Tarvex/"},
        {nullptr, "/home/u", "/home/u/.local/share/Velmaris Technology/Tarvex/"},
        {"relative/dir", "/home/u", "/home/u/.local/share/Velmaris Technology/Tarvex/"},
        {"", "/home/u", "/home/u/.local/share/Velmaris Technology/Tarvex/"},
        {nullptr, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg != nullptr ? c.xdg : "(unset)");
        if (c.xdg != nullptr)
            setenv("XDG_DATA_HOME", c.xdg, 1);
        else
            unsetenv("XDG_DATA_HOME");
        setenv("HOME", c.home, 1);
        // EXPECT, not ASSERT, so the loop always finishes and the environment is restored below.
        EXPECT_EQ(GetUserDataFolder(), c.expected);
    }

    if (oldXdg != nullptr)
        setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    if (oldHome != nullptr)
        setenv("HOME", savedHome.c_str(), 1);
    else
        unsetenv("HOME");
}
