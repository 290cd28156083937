// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

// The sample records with the longest texts their fields hold, for the
// tests of what a report makes of them: the CASE result record (P12.cas)
// and the pile-driving record (P07.VMDX), each field filled to the byte
// before its terminator with the widest letters, or with Chinese
// characters (two GBK bytes each) for the Chinese documents. A pile of
// four times the sample's section (the same blow on a pile twice as wide)
// gives the five-digit forces a large pile prints.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace longesttexts {

// The texts of a record's header fields, as ANSI (GBK) bytes; an empty
// field keeps the sample's text.
struct RecordTexts {
    QByteArray project;
    QByteArray testCompany;
    QByteArray operatorName;
    QByteArray pileId;
    QByteArray instrumentModel;
};

// A text of exactly bytes bytes: the pattern repeated (a blank now and
// then, where a text of words may break) and cut to the length.
inline QByteArray Filled(const QByteArray& pattern, int bytes)
{
    QByteArray text;
    while (text.size() < bytes)
        text += pattern;
    text.truncate(bytes);
    // A Chinese character is two bytes: a half one at the end goes.
    if (static_cast<unsigned char>(text.back()) >= 0x80) {
        int high = 0;
        for (const char c : text)
            high += static_cast<unsigned char>(c) >= 0x80 ? 1 : 0;
        if (high % 2 != 0)
            text.back() = 'W';
    }
    return text;
}

// The widest Latin letters, a blank every eight.
inline QByteArray WideLatin(int bytes)
{
    return Filled("WMWMWMW ", bytes);
}

// Chinese characters (GBK) of the testing trade: 工程检测桩基.
inline QByteArray Chinese(int bytes)
{
    return Filled(QByteArray::fromHex("b9a4b3ccbcecb2e2d7aebbf9"), bytes);
}

// Every field of a CASE result record full: project and test company 49
// bytes, operator and pile ID 19, instrument model 39.
inline RecordTexts LongestCaseTexts(bool chinese)
{
    const auto text = [chinese](int bytes) { return chinese ? Chinese(bytes) : WideLatin(bytes); };
    // A pile ID is one word: it breaks at its hyphens.
    return {text(49), text(49), text(19), chinese ? Chinese(19) : QByteArray("WMWMWMWMW-MWMWM-0WM"), text(39)};
}

// Every field of a VMD-family record full: project, test company and
// operator 19 bytes, pile ID 19, instrument model 39.
inline RecordTexts LongestDrivingTexts(bool chinese)
{
    const auto text = [chinese](int bytes) { return chinese ? Chinese(bytes) : WideLatin(bytes); };
    return {text(19), text(19), text(19), chinese ? Chinese(19) : QByteArray("WMWMWMWMW-MWMWM-0WM"), text(39)};
}

namespace detail {

inline void PutText(QByteArray& bytes, int offset, int size, const QByteArray& text)
{
    if (text.isEmpty())
        return;
    QByteArray field = text.left(size - 1);
    field.resize(size, '\0');
    bytes.replace(offset, size, field);
}

inline void ScaleFloat(QByteArray& bytes, int offset, double factor)
{
    float v = 0.0f;
    std::memcpy(&v, bytes.constData() + offset, sizeof v);
    v = static_cast<float>(static_cast<double>(v) * factor);
    std::memcpy(bytes.data() + offset, &v, sizeof v);
}

inline void PutFloat(QByteArray& bytes, int offset, float v)
{
    std::memcpy(bytes.data() + offset, &v, sizeof v);
}

inline std::int32_t GetInt(const QByteArray& bytes, int offset)
{
    std::int32_t v = 0;
    std::memcpy(&v, bytes.constData() + offset, sizeof v);
    return v;
}

inline bool Write(const QString& path, const QByteArray& bytes)
{
    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
}

} // namespace detail

// The CASE result record source (P12.cas) written to path with the texts,
// its section areaFactor times as large (forces and ZV with it, stresses
// and velocities as they were) and, when jc is 0 or more, that damping
// factor. The layout: the test information at 24 (project 50 bytes, test
// company 50, operator 20, test date 32, construction date 20, pile ID 20,
// instrument model 40), the CASE data at 256 (area at +4, F at +32 and ZV
// at +16,416, 4096 floats each, Jc at +163,876), the parameters at 164,689
// (section dimensions in mm at +12).
inline bool WriteCaseRecord(const QString& source, const QString& path, const RecordTexts& texts,
                            double areaFactor = 1.0, float jc = -1.0f)
{
    QFile sample(source);
    if (!sample.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = sample.readAll();
    if (bytes.size() != 164897)
        return false;
    detail::PutText(bytes, 24, 50, texts.project);
    detail::PutText(bytes, 74, 50, texts.testCompany);
    detail::PutText(bytes, 124, 20, texts.operatorName);
    detail::PutText(bytes, 196, 20, texts.pileId);
    detail::PutText(bytes, 216, 40, texts.instrumentModel);
    if (areaFactor != 1.0) {
        constexpr int data = 256;
        detail::ScaleFloat(bytes, data + 4, areaFactor);
        for (int i = 0; i < 4096; ++i) {
            detail::ScaleFloat(bytes, data + 32 + 4 * i, areaFactor);
            detail::ScaleFloat(bytes, data + 16416 + 4 * i, areaFactor);
        }
        for (int i = 0; i < 4; ++i)
            detail::ScaleFloat(bytes, 164689 + 12 + 4 * i, std::sqrt(areaFactor));
    }
    if (jc >= 0.0f)
        detail::PutFloat(bytes, 256 + 163876, jc);
    return detail::Write(path, bytes);
}

// The pile-driving record source (a .VMDX) written to path with the texts
// in its test information and every blow's header, each blow's section
// areaFactor times as large. The layout: the test information at 50
// (project, test company, operator 20 bytes each, N at +60, blows at +64,
// instrument model 40 at +76), blow k (from 1) at 166 + (k - 1) x (284 +
// 32 N) with its areas at +8, +12, +16 and its pile ID (20) at +36.
inline bool WriteDrivingRecord(const QString& source, const QString& path, const RecordTexts& texts,
                               double areaFactor = 1.0)
{
    QFile sample(source);
    if (!sample.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = sample.readAll();
    if (bytes.size() < 166)
        return false;
    detail::PutText(bytes, 50, 20, texts.project);
    detail::PutText(bytes, 70, 20, texts.testCompany);
    detail::PutText(bytes, 90, 20, texts.operatorName);
    detail::PutText(bytes, 126, 40, texts.instrumentModel);
    const std::int64_t n = detail::GetInt(bytes, 110);
    const std::int64_t blows = detail::GetInt(bytes, 114);
    if (n < 1 || n > 4096 || blows < 1 || 166 + blows * (284 + 32 * n) > bytes.size())
        return false;
    for (std::int64_t k = 0; k < blows; ++k) {
        const int blow = static_cast<int>(166 + k * (284 + 32 * n));
        detail::PutText(bytes, blow + 36, 20, texts.pileId);
        if (areaFactor != 1.0)
            for (const int at : {8, 12, 16})
                detail::ScaleFloat(bytes, blow + at, areaFactor);
    }
    return detail::Write(path, bytes);
}

} // namespace longesttexts
