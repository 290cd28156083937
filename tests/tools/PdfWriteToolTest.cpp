// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// Every PDF the command-line tool writes, onto a disk that fills up and
// over a file the user may not replace: the old PDF stays byte for byte, no
// temporary file is left, and the failure is said.
#include "Unprivileged.h"
#include "TestPaths.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

#include <sys/resource.h>

namespace {

struct Limits {
    // The largest file the tool may write; 0: no limit.
    rlim_t fileSize = 0;
    bool unprivileged = false;
};

struct ToolResult {
    int exitCode = -1;
    std::string err;
};

ToolResult RunTool(const QStringList& arguments, const QString& home, const Limits& limits)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
    QProcess process;
    process.setProcessEnvironment(env);
    process.setChildProcessModifier([limits] {
        if (limits.fileSize > 0) {
            const rlimit limit{limits.fileSize, limits.fileSize};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        if (limits.unprivileged && !unprivileged::Drop())
            ::_exit(97);
    });
    process.start(QString::fromStdString(InspectProgram()), arguments);
    ToolResult run;
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.err = process.readAllStandardError().toStdString();
    return run;
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each command that writes a PDF, with %1 where the PDF's path goes.
struct Writer {
    const char* name;
    QStringList arguments;
};

QStringList WithPdf(QStringList arguments, const QString& pdf)
{
    for (QString& a : arguments)
        a.replace(QStringLiteral("%1"), pdf);
    return arguments;
}

const Writer kWriters[] = {
    {"report case", {"report", "case", QString::fromStdString(Sample("P12.cas")), "--format", "5", "--pdf", "%1"}},
    {"report integrity",
     {"report", "integrity", QString::fromStdString(Sample("P12.cas")), "--lang", "en", "--pdf", "%1"}},
    {"report driving", {"report", "driving", QString::fromStdString(Sample("P07.VMDX")), "--pdf", "%1"}},
    {"print", {"print", QString::fromStdString(Sample("P07.VMDX")), "--blow", "20", "--mode", "2", "--pdf", "%1"}},
    {"integrity", {"integrity", QString::fromStdString(Sample("P12.cas")), "--out", "%1"}},
};

const QByteArray kOldPdf = QByteArrayLiteral("%PDF-1.4\n% the engineer's earlier report\n%%EOF\n");

} // namespace

// A file-size limit far below a page stands for a disk that fills up
// during the write (RLIMIT_FSIZE needs no root). Without the limit the
// same command replaces the file with a complete PDF.
TEST(PdfWriteToolTest, FullDiskKeepsTheOldPdfAndSaysSo)
{
    for (const Writer& w : kWriters) {
        SCOPED_TRACE(w.name);
        QTemporaryDir home;
        QTemporaryDir out;
        ASSERT_TRUE(home.isValid() && out.isValid());
        const QString pdf = out.filePath(QStringLiteral("report.pdf"));
        {
            QFile old(pdf);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write(kOldPdf);
        }
        const ToolResult full = RunTool(WithPdf(w.arguments, pdf), home.path(), {4096, false});
        EXPECT_NE(full.exitCode, 0);
        EXPECT_NE(full.err.find(pdf.toStdString()), std::string::npos) << full.err;
        EXPECT_NE(full.err.find("file size limit"), std::string::npos) << full.err;
        EXPECT_EQ(ReadAll(pdf), kOldPdf);
        EXPECT_EQ(QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("report.pdf")});

        const ToolResult room = RunTool(WithPdf(w.arguments, pdf), home.path(), {});
        EXPECT_EQ(room.exitCode, 0) << room.err;
        const QByteArray written = ReadAll(pdf);
        EXPECT_TRUE(written.startsWith("%PDF-"));
        EXPECT_TRUE(written.trimmed().endsWith("%%EOF"));
        EXPECT_GT(written.size(), kOldPdf.size());
    }
}

// A read-only PDF in a folder the user may not write to is refused as
// every writer refuses it: nothing is deleted or replaced. Run as a user
// who is not root, for whom the permissions count.
TEST(PdfWriteToolTest, ReadOnlyPdfIsRefusedAndKept)
{
    for (const Writer& w : kWriters) {
        SCOPED_TRACE(w.name);
        QTemporaryDir home;
        QTemporaryDir out;
        ASSERT_TRUE(home.isValid() && out.isValid());
        const QString locked = out.filePath(QStringLiteral("locked"));
        ASSERT_TRUE(QDir().mkpath(locked));
        const QString pdf = locked + QStringLiteral("/report.pdf");
        {
            QFile old(pdf);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write(kOldPdf);
        }
        unprivileged::Hand(home.path().toStdString());
        unprivileged::Hand(out.path().toStdString());
        ASSERT_TRUE(QFile::setPermissions(out.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                          | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                                          | QFileDevice::ExeOther));
        ASSERT_TRUE(QFile::setPermissions(pdf, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner));

        const ToolResult run = RunTool(WithPdf(w.arguments, pdf), home.path(), {0, true});
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        ASSERT_NE(run.exitCode, 97) << "the tool could not run as a user who is not root";
        EXPECT_NE(run.exitCode, 0);
        EXPECT_NE(run.err.find("Access to " + pdf.toStdString() + " was denied."), std::string::npos) << run.err;
        EXPECT_EQ(ReadAll(pdf), kOldPdf);
        EXPECT_EQ(QDir(locked).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("report.pdf")});
    }
}

// The spreadsheet library prints its own error lines when a write fails;
// only the program's message, naming the file and why, reaches the
// engineer, and the old file stays.
TEST(PdfWriteToolTest, SpreadsheetOntoAFullDiskSaysOnlyTheProgramsMessage)
{
    QTemporaryDir home;
    QTemporaryDir out;
    ASSERT_TRUE(home.isValid() && out.isValid());
    const QString xlsx = out.filePath(QStringLiteral("table.xlsx"));
    {
        QFile old(xlsx);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(kOldPdf);
    }
    const ToolResult full =
        RunTool({"export", QString::fromStdString(Sample("P07.VMDX")), "--kind", "driving", "--out", xlsx}, home.path(),
                {2048, false});
    EXPECT_NE(full.exitCode, 0);
    EXPECT_NE(full.err.find(xlsx.toStdString()), std::string::npos) << full.err;
    EXPECT_EQ(full.err.find("[ERROR]"), std::string::npos) << full.err;
    EXPECT_EQ(ReadAll(xlsx), kOldPdf);
}
