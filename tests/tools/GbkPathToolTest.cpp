// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// Every command of the tool that takes a record opens one named in GBK
// bytes, as copied from a Chinese system. (What is written goes by a name
// the tool is given in UTF-8: Qt writes files by UTF-8 names only.)
#include "ShellToolRun.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <iconv.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using ToolRun = ShellToolRun;

// The arguments reach the tool as bytes, as a shell hands them on; the
// tool runs without a display.
ToolRun RunTool(const std::vector<std::string>& args)
{
    return RunThroughShell("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" + InspectProgram() + "'", args,
                           " 2>&1");
}

} // namespace

TEST(GbkPathToolTest, EveryCommandOpensAGbkNamedRecord)
{
    std::string folder = testing::TempDir() + "tarvex_gbk_XXXXXX";
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    // 桩号 in GBK.
    const std::string record = folder + "/\xD7\xAE\xBA\xC5.VMDX";
    const std::string result = folder + "/\xD7\xAE\xBA\xC5.cas";
    const std::string stem = folder + "/out";
    std::filesystem::copy_file(Sample("P07.VMDX"), record);
    std::filesystem::copy_file(Sample("P12.cas"), result);
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string written;
        // What the output says of the 20-blow record, where it prints no file.
        std::string says = "";
    } cases[] = {
        {"open", {"open", record}, "", "\"blow_count\": 20"},
        {"render", {"render", record, "--tab", "FZV-WDWU", "--out", stem + "-render.png"}, stem + "-render.png"},
        {"picture", {"picture", record, "--format", "bmp", "--out", stem + ".bmp"}, stem + ".bmp"},
        {"export", {"export", record, "--kind", "driving", "--out", stem + ".xlsx"}, stem + ".xlsx"},
        {"print", {"print", record, "--mode", "2", "--pdf", stem + "-print.pdf"}, stem + "-print.pdf"},
        {"report record", {"report", "record", record, "--mode", "2", "--out", stem + ".docx"}, stem + ".docx"},
        {"report case", {"report", "case", result, "--format", "1", "--pdf", stem + "-case.pdf"},
         stem + "-case.pdf"},
        {"integrity", {"integrity", result, "--out", stem + "-integrity.pdf"}, stem + "-integrity.pdf"},
        {"report integrity", {"report", "integrity", result, "--lang", "en", "--pdf", stem + "-ri.pdf"},
         stem + "-ri.pdf"},
        {"report driving", {"report", "driving", record, "--pdf", stem + "-rd.pdf"}, stem + "-rd.pdf"},
        {"driving", {"driving", record}, "", "{\"blow\": 20,"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = RunTool(c.args);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_EQ(run.output.find("does not exist"), std::string::npos) << run.output;
        if (!c.written.empty()) {
            EXPECT_TRUE(std::filesystem::exists(c.written));
        }
        if (!c.says.empty()) {
            EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output.substr(0, 400);
        }
    }
    std::filesystem::remove_all(folder);
}

namespace {

// Whether text is UTF-8, as the C library's own decoder reads it (no
// overlong form, no surrogate, nothing beyond U+10FFFF): a check apart
// from the program's.
bool IsUtf8(std::string text)
{
    const iconv_t decoder = ::iconv_open("UTF-32LE", "UTF-8");
    if (decoder == reinterpret_cast<iconv_t>(-1))
        return false;
    std::vector<char> decoded(4 * text.size() + 4);
    char* in = text.data();
    std::size_t inLeft = text.size();
    char* out = decoded.data();
    std::size_t outLeft = decoded.size();
    const bool whole = ::iconv(decoder, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1) && inLeft == 0;
    ::iconv_close(decoder);
    return whole;
}

} // namespace

// A record named in GBK put its raw bytes into the JSON (the folder list's
// names, a QTV file's pile, which is its name): a JSON reader refused the
// whole output. Names are shown as the window shows them, with their bytes
// in hex beside where they are not UTF-8, so that the file can still be
// named exactly.
TEST(GbkPathToolTest, TheJsonIsUtf8AndKeepsTheNamesBytes)
{
    std::string folder = testing::TempDir() + "tarvex_gbk_json_XXXXXX";
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    // 桩号 in GBK: D7AE BAC5; in UTF-8: E6A1A9 E58FB7.
    const std::string gbk = "\xD7\xAE\xBA\xC5";
    const std::string shown = "\xE6\xA1\xA9\xE5\x8F\xB7";
    std::filesystem::copy_file(Sample("P07-20.QTV"), folder + "/" + gbk + ".QTV");
    std::filesystem::copy_file(Sample("P07.VMDX"), folder + "/" + gbk + ".VMDX");
    const ToolRun qtv = RunTool({"open", folder + "/" + gbk + ".QTV"});
    ASSERT_EQ(qtv.exitCode, 0) << qtv.output;
    EXPECT_TRUE(IsUtf8(qtv.output));
    // The QTV takes its pile ID from its name, decoded when it is read.
    EXPECT_NE(qtv.output.find("\"pile_id\": \"" + shown + "\""), std::string::npos)
        << qtv.output.substr(0, 800);
    const ToolRun vmdx = RunTool({"open", folder + "/" + gbk + ".VMDX"});
    ASSERT_EQ(vmdx.exitCode, 0) << vmdx.output;
    EXPECT_TRUE(IsUtf8(vmdx.output));
    // ".VMDX" is 2e 56 4d 44 58.
    EXPECT_NE(vmdx.output.find("\"name\": \"" + shown + ".VMDX\", \"name_bytes\": \"d7aebac52e564d4458\""),
              std::string::npos)
        << vmdx.output.substr(0, 800);
    std::filesystem::remove_all(folder);
}
