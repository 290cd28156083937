// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "PdfWords.h"

#include "RunProgram.h"

#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>

#include <chrono>

// Copies every word whose page field matches; since pages count from 1, asking for page 0 gives an
// empty list.
std::vector<PdfWord> PdfWords::OnPage(int page) const
{
    std::vector<PdfWord> found;
    for (const PdfWord& w : words)
        if (w.page == page)
            found.push_back(w);
    return found;
}

// Returns a pointer into words, which holds only while that vector is not changed; the match is
// the first in reading order.
const PdfWord* PdfWords::Find(int page, const std::string& text) const
{
    for (const PdfWord& w : words)
        if (w.page == page && w.text == text)
            return &w;
    return nullptr;
}

bool ReadPdfWords(const std::string& pdf, PdfWords& out)
{
    // Resets out first, so a failed read never leaves words from an earlier call.
    out = PdfWords();
    const std::string tool = FindProgram("pdftotext");
    QTemporaryDir dir;
    if (tool.empty() || !dir.isValid())
        return false;
    // The HTML and the log live in the temporary folder, which is removed when dir goes out of
    // scope.
    const std::string html = dir.filePath(QStringLiteral("words.html")).toStdString();
    if (!RunProgram({tool, "-bbox", "-enc", "UTF-8", pdf, html}, dir.filePath(QStringLiteral("log")).toStdString(),
                    std::chrono::seconds(60)))
        return false;
    QFile file(QString::fromStdString(html));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString text = QString::fromUtf8(file.readAll());
    static const QRegularExpression tag(QStringLiteral(
        "<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">|"
        "<word xMin=\"([0-9.-]+)\" yMin=\"([0-9.-]+)\" xMax=\"([0-9.-]+)\" yMax=\"([0-9.-]+)\">([^<]*)</word>"));
    for (auto it = tag.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (!m.captured(1).isEmpty()) {
            out.pages.emplace_back(m.captured(1).toDouble(), m.captured(2).toDouble());
            continue;
        }
        PdfWord word;
        // A page tag is pushed before its words are matched, so the first page's words get 1.
        word.page = static_cast<int>(out.pages.size());
        word.xMin = m.captured(3).toDouble();
        word.yMin = m.captured(4).toDouble();
        word.xMax = m.captured(5).toDouble();
        word.yMax = m.captured(6).toDouble();
        // The HTML escapes &, < and >.
        QString t = m.captured(7);
        // &amp; goes last, so "&amp;lt;" becomes the literal "&lt;" rather than "<".
        t.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        word.text = t.toStdString();
        out.words.push_back(word);
    }
    // Output without any page tag counts as a failure, even when pdftotext ran.
    return !out.pages.empty();
}

// Drops only the space character, not tabs or newlines: "Page 1 of 3" becomes "Page1of3".
std::string WithoutBlanks(const std::string& text)
{
    std::string kept;
    for (const char c : text)
        if (c != ' ')
            kept += c;
    return kept;
}
