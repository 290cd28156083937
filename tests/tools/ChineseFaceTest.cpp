// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// The Chinese Word reports name their Chinese face and mark their texts
// Chinese, so that a reader without that face (the office suite on Linux,
// which has no SimSun) falls back to a face of Simplified Chinese forms for
// every caption, the bold ones among them, and not to a Japanese one whose
// forms of 直, 骨 or 角 a Chinese engineer reads as wrong. What the reader
// takes is what fontconfig gives for the run's face, language and weight.
#include "DocxContents.h"
#include "QueryToolRun.h"
#include "RunProgram.h"
#include "TestPaths.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <tuple>

namespace {

// A run's East Asian face, language and weight: what a reader chooses its
// Chinese glyphs by.
using Face = std::tuple<std::string, std::string, bool>;

std::string Attribute(const tinyxml2::XMLElement* element, const char* child, const char* name)
{
    const tinyxml2::XMLElement* e = element != nullptr ? element->FirstChildElement(child) : nullptr;
    const char* value = e != nullptr ? e->Attribute(name) : nullptr;
    return value != nullptr ? value : std::string();
}

bool HoldsChinese(const std::string& text)
{
    static const QRegularExpression chinese(QStringLiteral("[\\x{3400}-\\x{9FFF}]"));
    return chinese.match(QString::fromStdString(text)).hasMatch();
}

void CollectFaces(const tinyxml2::XMLElement* element, const Face& defaults, std::set<Face>& faces)
{
    for (const tinyxml2::XMLElement* e = element->FirstChildElement(); e != nullptr; e = e->NextSiblingElement()) {
        if (std::string(e->Name()) != "w:r") {
            CollectFaces(e, defaults, faces);
            continue;
        }
        if (!HoldsChinese(docx::Text(e)))
            continue;
        const tinyxml2::XMLElement* rPr = e->FirstChildElement("w:rPr");
        Face face = defaults;
        if (const std::string font = Attribute(rPr, "w:rFonts", "w:eastAsia"); !font.empty())
            std::get<0>(face) = font;
        if (const std::string lang = Attribute(rPr, "w:lang", "w:eastAsia"); !lang.empty())
            std::get<1>(face) = lang;
        const tinyxml2::XMLElement* bold = rPr != nullptr ? rPr->FirstChildElement("w:b") : nullptr;
        const char* off = bold != nullptr ? bold->Attribute("w:val") : nullptr;
        std::get<2>(face) = bold != nullptr && (off == nullptr || (std::string(off) != "0" && std::string(off) != "false"));
        faces.insert(face);
    }
}

// The family fontconfig gives for the face in the language and weight.
std::string Fallback(const std::string& fcMatch, const Face& face, const std::string& folder)
{
    const auto& [font, lang, bold] = face;
    const std::string pattern = font + ":lang=" + QString::fromStdString(lang).toLower().toStdString()
                                + (bold ? ":weight=bold" : "");
    const std::string out = folder + "/fc-match.txt";
    if (!RunProgram({fcMatch, "-f", "%{family[0]}", pattern}, out, std::chrono::seconds(30)))
        return {};
    QFile file(QString::fromStdString(out));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

TEST(ChineseFaceTest, ChineseCaptionsOfThePileDrivingReportFallBackToASimplifiedChineseFace)
{
    const std::string fcMatch = FindProgram("fc-match");
    ASSERT_FALSE(fcMatch.empty()) << "fc-match (fontconfig) is missing: run scripts/setup";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("driving.docx"));
    const ToolRun run = RunQueryTool({QStringLiteral("report"), QStringLiteral("driving"),
                                      QString::fromStdString(Sample("P07.VMDX")), QStringLiteral("--docx"), file,
                                      QStringLiteral("--lang"), QStringLiteral("zh")},
                                     dir.filePath(QStringLiteral("settings")), dir.filePath(QStringLiteral("home")));
    ASSERT_EQ(run.exitCode, 0) << run.err;

    const docx::Parts parts = docx::Unzip(file.toStdString());
    ASSERT_TRUE(parts.count("word/document.xml") && parts.count("word/styles.xml"));
    tinyxml2::XMLDocument styles;
    tinyxml2::XMLDocument document;
    ASSERT_EQ(styles.Parse(parts.at("word/styles.xml").c_str()), tinyxml2::XML_SUCCESS);
    ASSERT_EQ(document.Parse(parts.at("word/document.xml").c_str()), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* defaults = docx::Find(styles.RootElement(), "w:rPrDefault");
    const tinyxml2::XMLElement* defaultRun = defaults != nullptr ? defaults->FirstChildElement("w:rPr") : nullptr;
    const Face base{Attribute(defaultRun, "w:rFonts", "w:eastAsia"), Attribute(defaultRun, "w:lang", "w:eastAsia"),
                    false};
    std::set<Face> faces;
    CollectFaces(document.RootElement(), base, faces);

    bool boldSeen = false;
    for (const Face& face : faces) {
        SCOPED_TRACE(std::get<0>(face) + " " + std::get<1>(face) + (std::get<2>(face) ? " bold" : ""));
        boldSeen = boldSeen || std::get<2>(face);
        EXPECT_EQ(std::get<1>(face), "zh-CN") << "the Chinese texts are marked Chinese";
        const std::string family = Fallback(fcMatch, face, dir.path().toStdString());
        // The named face itself where the machine has it, else a face of
        // Simplified Chinese forms ("Noto Sans CJK SC").
        const bool simplified = family.size() > 3 && family.compare(family.size() - 3, 3, " SC") == 0;
        EXPECT_TRUE(simplified || family == std::get<0>(face)) << "falls back to " << family;
    }
    EXPECT_TRUE(boldSeen) << "the report's bold captions";
}

} // namespace
