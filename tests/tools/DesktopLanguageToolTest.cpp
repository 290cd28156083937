// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// What the program writes on a Chinese desktop is what it writes on a bare
// C one: its pictures name, and its printed pages embed, the same faces, and
// a printed page's text reads as it is printed. Fontconfig ranks the faces by
// the desktop's language, and on a Chinese desktop it put Noto Sans CJK SC
// before the stand-ins of Arial and of the interface's face: the pictures
// named that face, and the printed driving report, set in it, read "P" for
// "P07" and "QTV-M" for "QTV-M5" when its text was searched or copied.
#include "QueryToolRun.h"
#include "RunProgram.h"
#include "TestPaths.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The desktop the others are held to, and the users' own.
const QString kPlainDesktop = QStringLiteral("C.UTF-8");
const QString kChineseDesktop = QStringLiteral("zh_CN.UTF-8");

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The faces the fonts of a metafile name (EMR_EXTCREATEFONTINDIRECTW: the
// face, 32 UTF-16 units, after the record's head, the handle and the
// LOGFONT's numeric fields).
std::set<std::string> EmfFaces(const QByteArray& emf)
{
    std::set<std::string> faces;
    qsizetype at = 0;
    while (emf.size() - at >= 8) {
        quint32 type = 0;
        quint32 size = 0;
        std::memcpy(&type, emf.constData() + at, 4);
        std::memcpy(&size, emf.constData() + at + 4, 4);
        if (size < 8 || size > emf.size() - at)
            break;
        if (type == 82 && size >= 12 + 28 + 64) {
            const QString face =
                QString::fromUtf16(reinterpret_cast<const char16_t*>(emf.constData() + at + 12 + 28), 32);
            faces.insert(face.left(face.indexOf(QChar(0))).toStdString());
        }
        at += size;
    }
    return faces;
}

// What a poppler tool prints, run with its arguments; empty when it is
// missing or fails.
std::string PopplerOutput(const std::string& program, std::vector<std::string> args, const QString& folder)
{
    if (program.empty())
        return {};
    args.insert(args.begin(), program);
    const QString out = folder + QStringLiteral("/poppler.txt");
    if (!RunProgram(args, out.toStdString(), std::chrono::seconds(60)))
        return {};
    return ReadAll(out).toStdString();
}

// The faces a PDF embeds, without the tags of their subsets.
std::set<std::string> PdfFaces(const QString& pdf, const QString& folder)
{
    std::istringstream lines(PopplerOutput(FindProgram("pdffonts"), {pdf.toStdString()}, folder));
    std::set<std::string> faces;
    std::string line;
    for (int n = 0; std::getline(lines, line); ++n) {
        const std::string name = line.substr(0, line.find(' '));
        if (n < 2 || name.empty())
            continue; // the table's head
        const auto plus = name.find('+');
        faces.insert(plus == 6 ? name.substr(plus + 1) : name);
    }
    return faces;
}

std::string Joined(const std::set<std::string>& faces)
{
    std::string joined;
    for (const std::string& face : faces)
        joined += (joined.empty() ? "" : ", ") + face;
    return joined;
}

class DesktopLanguageToolTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // The tool's run on a desktop of that language, writing out.
    void Write(QStringList arguments, const QString& desktop)
    {
        const ToolRun run = RunQueryTool(arguments, dir.filePath(QStringLiteral("settings")),
                                         dir.filePath(QStringLiteral("home")), desktop);
        ASSERT_EQ(run.exitCode, 0) << desktop.toStdString() << ": " << run.err;
    }

    QTemporaryDir dir;
};

TEST_F(DesktopLanguageToolTest, PicturesNameTheFacesOfAPlainDesktop)
{
    const struct {
        const char* sample;
        const char* mode;
    } pictures[] = {{"P07-20.QTV", "2"}, {"P07.VMDX", "6"}};
    for (const auto& picture : pictures)
        for (const char* language : {"en", "zh"}) {
            SCOPED_TRACE(std::string(picture.sample) + " mode " + picture.mode + " " + language);
            std::set<std::string> faces[2];
            for (int d = 0; d < 2; ++d) {
                const QString desktop = d == 0 ? kPlainDesktop : kChineseDesktop;
                const QString out = dir.filePath(desktop + QStringLiteral(".emf"));
                const QString sample = QString::fromStdString(Sample(picture.sample));
                ASSERT_NO_FATAL_FAILURE(Write({QStringLiteral("picture"), sample, QStringLiteral("--mode"),
                                               QLatin1String(picture.mode), QStringLiteral("--format"),
                                               QStringLiteral("emf"), QStringLiteral("--out"), out,
                                               QStringLiteral("--lang"), QLatin1String(language)},
                                              desktop));
                faces[d] = EmfFaces(ReadAll(out));
            }
            ASSERT_FALSE(faces[0].empty());
            EXPECT_EQ(Joined(faces[1]), Joined(faces[0]));
        }
}

TEST_F(DesktopLanguageToolTest, PrintedPagesEmbedTheFacesOfAPlainDesktopAndReadAsPrinted)
{
    const QString record = QString::fromStdString(Sample("P07.VMDX"));
    for (const char* language : {"en", "zh"}) {
        SCOPED_TRACE(language);
        std::set<std::string> faces[2];
        for (int d = 0; d < 2; ++d) {
            const QString desktop = d == 0 ? kPlainDesktop : kChineseDesktop;
            SCOPED_TRACE(desktop.toStdString());
            const QString pdf = dir.filePath(desktop + QStringLiteral(".pdf"));
            ASSERT_NO_FATAL_FAILURE(Write({QStringLiteral("report"), QStringLiteral("driving"), record,
                                           QStringLiteral("--pdf"), pdf, QStringLiteral("--lang"),
                                           QLatin1String(language)},
                                          desktop));
            faces[d] = PdfFaces(pdf, dir.path());
            // The pile and the instrument of the record, as printed on the
            // page's head.
            const std::string text =
                PopplerOutput(FindProgram("pdftotext"), {"-enc", "UTF-8", pdf.toStdString(), "-"}, dir.path());
            ASSERT_FALSE(text.empty()) << "pdftotext (poppler-utils) is missing: run scripts/setup";
            for (const char* printed : {"P07", "QTV-M5"})
                EXPECT_NE(text.find(printed), std::string::npos) << printed << " in\n" << text;
        }
        ASSERT_FALSE(faces[0].empty()) << "pdffonts (poppler-utils) is missing: run scripts/setup";
        EXPECT_EQ(Joined(faces[1]), Joined(faces[0]));
        // The English report holds no Chinese, so no CJK face.
        if (std::string(language) == "en") {
            EXPECT_EQ(Joined(faces[1]).find("CJK"), std::string::npos) << Joined(faces[1]);
        }
    }
}

} // namespace
