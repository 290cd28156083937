// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// File names are bytes: every name the file system can hold comes back from
// the program's paths as the same bytes, and is shown as the engineer's
// system wrote it.
#include "LocalPath.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

struct Name {
    const char* what;
    std::string bytes;
    QString shown;
};

// 桩号 is D7 AE BA C5 in GBK; FF FE 80 starts a character in neither; EF
// 9E 80 is a private-use character in UTF-8, of the range the paths use to
// carry bytes.
const Name kNames[] = {
    {"ASCII", "P07-20.VMD", QStringLiteral("P07-20.VMD")},
    {"UTF-8 Chinese", "桩7.VMD", QStringLiteral("桩7.VMD")},
    {"GBK", "\xD7\xAE\xBA\xC5.VMD", QStringLiteral("桩号.VMD")},
    // 桩7 in GBK is also well-formed UTF-8: it comes back whole, shown as
    // UTF-8 reads it.
    {"GBK that is UTF-8 too", "\xD7\xAE" "7.VMD", QString()},
    {"neither UTF-8 nor GBK", "\xFF\xFE\x80.VMD", QString()},
    {"UTF-8 private use", "\xEF\x9E\x80.VMD", QString::fromUtf8("\xEF\x9E\x80.VMD")},
};

} // namespace

TEST(LocalPathTest, EveryNameComesBackAsItsBytesAndIsShownDecoded)
{
    for (const Name& n : kNames) {
        SCOPED_TRACE(n.what);
        const std::string path = "/data/" + n.bytes;
        EXPECT_EQ(localpath::ToBytes(localpath::FromBytes(path)), path);
        // What Qt gives for a UTF-8 name is the same path (one holding the
        // characters that carry bytes aside).
        if (QString::fromUtf8(path.c_str()).toStdString() == path && n.bytes.find("\xEF\x9E") == std::string::npos) {
            EXPECT_EQ(localpath::FromBytes(path), QString::fromUtf8(path.c_str()));
        }
        const QString shown = localpath::DisplayName(n.bytes);
        if (!n.shown.isEmpty()) {
            EXPECT_EQ(shown, n.shown);
        }
        EXPECT_FALSE(shown.contains(QChar(0xFFFD))) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(QStringLiteral(".VMD")));
        // In a folder this system named in UTF-8, the folder reads as
        // written and the name as above.
        if (!n.shown.isEmpty()) {
            EXPECT_EQ(localpath::DisplayName("/data/桩基工程/" + n.bytes), QStringLiteral("/data/桩基工程/") + n.shown);
        }
    }
}

// A name typed as it is shown finds the file its GBK bytes name; a name
// that exists is itself, and one that names nothing stays as typed.
TEST(LocalPathTest, ANameTypedAsShownFindsTheGbkNamedFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string folder = dir.path().toStdString();
    const std::string gbk = folder + "/\xD7\xAE\xBA\xC5.VMD";
    const std::string utf8 = folder + "/桩7.VMD";
    std::ofstream(gbk) << "x";
    std::ofstream(utf8) << "x";
    EXPECT_EQ(localpath::FindByShownName(dir.path() + QStringLiteral("/桩号.VMD")), gbk);
    EXPECT_EQ(localpath::FindByShownName(dir.path() + QStringLiteral("/桩7.VMD")), utf8);
    EXPECT_EQ(localpath::FindByShownName(localpath::FromBytes(gbk)), gbk);
    EXPECT_EQ(localpath::FindByShownName(dir.path() + QStringLiteral("/无.VMD")), folder + "/无.VMD");
}
