// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "PdfTextMapping.h"

#include <QChar>
#include <QFile>
#include <QPrinter>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr char32_t kRadicalsFirst = 0x2E80;
constexpr char32_t kRadicalsLast = 0x2FDF;

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Writes the code c as four hex digits at p.
void PutCode(char* p, char32_t c)
{
    static const char kDigits[] = "0123456789ABCDEF";
    for (int i = 3; i >= 0; --i, c >>= 4)
        p[i] = kDigits[c & 0xF];
}

// The four-digit codes of one line: where each begins (after its '<').
std::vector<char*> LineCodes(char* begin, char* end)
{
    std::vector<char*> codes;
    for (char* p = begin; p + 6 <= end; ++p) {
        if (p[0] == '<' && p[5] == '>' && HexValue(p[1]) >= 0 && HexValue(p[2]) >= 0 && HexValue(p[3]) >= 0
            && HexValue(p[4]) >= 0) {
            codes.push_back(p + 1);
            p += 5;
        }
    }
    return codes;
}

char32_t CodeAt(const char* p)
{
    char32_t code = 0;
    for (int i = 0; i < 4; ++i)
        code = code * 16 + static_cast<char32_t>(HexValue(p[i]));
    return code;
}

// Mends the destination codes of the lines in [begin, end): the second code
// of a "<glyph> <text>" line, the codes in brackets of a range with a list,
// and the text of a range of one glyph. A range of several glyphs counts its
// text up from the first code and stays as it is.
int MendCodes(char* begin, char* end)
{
    int mended = 0;
    const auto mend = [&mended](char* code) {
        const char32_t c = CodeAt(code);
        const char32_t ideograph = IdeographOfRadical(c);
        if (ideograph != c && ideograph <= 0xFFFF) {
            PutCode(code, ideograph);
            ++mended;
        }
    };
    for (char* line = begin; line < end;) {
        char* next = std::find(line, end, '\n');
        const std::vector<char*> codes = LineCodes(line, next);
        char* const list = std::find(line, next, '[');
        if (list != next) {
            for (char* code : codes)
                if (code > list)
                    mend(code);
        } else if (codes.size() == 2) {
            mend(codes[1]);
        } else if (codes.size() == 3 && CodeAt(codes[0]) == CodeAt(codes[1])) {
            mend(codes[2]);
        }
        line = next + (next < end ? 1 : 0);
    }
    return mended;
}

} // namespace

char32_t IdeographOfRadical(char32_t c)
{
    if (c < kRadicalsFirst || c > kRadicalsLast)
        return c;
    // The supplementary radicals carry no decomposition; those that look
    // like a whole ideograph (the simplified forms among them) stand for it.
    static constexpr std::pair<char32_t, char32_t> kSupplement[] = {
        {0x2E86, 0x5182}, {0x2E89, 0x5202}, {0x2E8A, 0x535C}, {0x2E8E, 0x5140}, {0x2E90, 0x5C22},
        {0x2E92, 0x5DF3}, {0x2E93, 0x5E7A}, {0x2E96, 0x5FC4}, {0x2E98, 0x624C}, {0x2E99, 0x6535},
        {0x2E9B, 0x65E1}, {0x2E9D, 0x6708}, {0x2EA0, 0x6C11}, {0x2EA1, 0x6C35}, {0x2EA3, 0x706C},
        {0x2EA6, 0x4E2C}, {0x2EA8, 0x72AD}, {0x2EA9, 0x738B}, {0x2EAB, 0x7F52}, {0x2EAC, 0x793A},
        {0x2EAD, 0x793B}, {0x2EAF, 0x7CF9}, {0x2EB0, 0x7E9F}, {0x2EB9, 0x8002}, {0x2EBA, 0x8080},
        {0x2EBB, 0x807F}, {0x2EC1, 0x864E}, {0x2EC2, 0x8864}, {0x2EC3, 0x8980}, {0x2EC4, 0x897F},
        {0x2EC5, 0x89C1}, {0x2EC6, 0x89D2}, {0x2EC8, 0x8BA0}, {0x2EC9, 0x8D1D}, {0x2ECB, 0x8F66},
        {0x2ED0, 0x9485}, {0x2ED1, 0x9577}, {0x2ED2, 0x9578}, {0x2ED3, 0x957F}, {0x2ED4, 0x95E8},
        {0x2ED6, 0x961D}, {0x2ED8, 0x9752}, {0x2ED9, 0x97E6}, {0x2EDA, 0x9875}, {0x2EDB, 0x98CE},
        {0x2EDC, 0x98DE}, {0x2EDD, 0x98DF}, {0x2EDF, 0x98E0}, {0x2EE0, 0x9963}, {0x2EE2, 0x9A6C},
        {0x2EE3, 0x9AA8}, {0x2EE4, 0x9B3C}, {0x2EE5, 0x9C7C}, {0x2EE6, 0x9E1F}, {0x2EE7, 0x5364},
        {0x2EE8, 0x9EA6}, {0x2EE9, 0x9EC4}, {0x2EEA, 0x9EFE}, {0x2EEC, 0x9F50}, {0x2EEE, 0x9F7F},
        {0x2EF0, 0x9F99}, {0x2EF1, 0x9F9C}, {0x2EF2, 0x4E80}, {0x2EF3, 0x9F9F},
    };
    for (const auto& [radical, ideograph] : kSupplement)
        if (radical == c)
            return ideograph;
    const QString decomposed = QChar::decomposition(c);
    if (QChar::decompositionTag(c) == QChar::NoDecomposition || decomposed.isEmpty())
        return c;
    const char32_t ideograph = decomposed.toUcs4().value(0);
    return ideograph != 0 ? ideograph : c;
}

int MendPdfTextMapping(QByteArray& pdf)
{
    int mended = 0;
    char* const data = pdf.data();
    const qsizetype size = pdf.size();
    // A ToUnicode CMap names the ordering UCS; its codes lie between its
    // "begincmap" and "endcmap".
    for (qsizetype at = pdf.indexOf("begincmap"); at >= 0; at = pdf.indexOf("begincmap", at + 1)) {
        const qsizetype end = pdf.indexOf("endcmap", at);
        if (end < 0)
            break;
        const qsizetype ucs = pdf.indexOf("/Ordering (UCS)", at);
        if (ucs >= 0 && ucs < end)
            mended += MendCodes(data + at, data + std::min(end, size));
        at = end;
    }
    return mended;
}

bool MendPdfTextMappingFile(const QString& path)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QByteArray pdf = in.readAll();
    in.close();
    if (MendPdfTextMapping(pdf) == 0)
        return true;
    QFile out(path);
    return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(pdf) == pdf.size() && out.flush();
}

void MendPrintedPdf(const QPrinter& printer)
{
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        MendPdfTextMappingFile(printer.outputFileName());
}
