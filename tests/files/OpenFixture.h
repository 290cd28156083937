// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

// What the tests of the open routine, the VMD reader and the blow switch
// share: a private folder, a fixed time zone, the program-wide settings put
// back afterwards, and VMD-family records whose blows each carry their own
// recognisable header values, written byte by byte from the layout tables.

#include "AppSettings.h"
#include "CQtvFile.h"
#include "FrameObserver.h"
#include "GlobalTables.h"
#include "LocalTime.h"
#include "RecordingObserver.h"
#include "ScratchFolder.h"
#include "TimeZoneScope.h"
#include "VmdFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <stdlib.h>

namespace openfix {

// A folder of its own, removed with everything in it afterwards.
class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = ::testing::TempDir() + "tarvex_open_XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr)
            scratch::TempFolderUnwritable(::testing::TempDir(), errno);
        m_path = pattern;
    }
    ~TempFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// A time zone without daylight saving, eight hours east of UTC, so that
// local and UTC calendar fields differ.
class TimeZoneScope : public ::TimeZoneScope {
public:
    explicit TimeZoneScope(const char* tz = "CST-8") : ::TimeZoneScope(tz) {}
};

// The application settings, the language and the testing standard as they
// were before the test.
class GlobalsGuard {
public:
    GlobalsGuard() : m_settings(appSettings()), m_language(g_UiLanguage) {}
    ~GlobalsGuard()
    {
        SetStandard(m_settings.m_nStandard);
        appSettings() = m_settings;
        g_UiLanguage = m_language;
    }
    GlobalsGuard(const GlobalsGuard&) = delete;
    GlobalsGuard& operator=(const GlobalsGuard&) = delete;

private:
    AppSettings m_settings;
    int m_language;
};

// The ground of the tests that open records as the program starts: English,
// the settings and global tables as at start-up, put back afterwards, in
// the zone of TimeZoneScope.
class OpenGround : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_UiLanguage = 1;
        appSettings() = AppSettings();
        InitGlobalTables();
    }

    const TimeZoneScope zone;
    const GlobalsGuard globals;
};

// The seconds of a local calendar time, as the records store them.
inline std::int32_t LocalSeconds(int year, int month, int day, int hour, int minute, int second)
{
    return static_cast<std::int32_t>(LocalTime(year, month, day, hour, minute, second));
}

// Header values of blow b, each telling its blow apart.
inline float PileLength(int b) { return 20.0f + static_cast<float>(b); }
inline float TestLength(int b) { return 19.0f + static_cast<float>(b); }
inline float EmbeddedLength(int b) { return 15.0f + static_cast<float>(b); }
inline float Jc(int b) { return 0.05f * static_cast<float>(b); }
inline std::int32_t TestTime(int b) { return LocalSeconds(2023, 5, 6, 9, 5, b); }

// Offsets of header fields VmdFixture.h does not name.
constexpr std::size_t kStrainSensAt = vmdfix::kStrainSens;
constexpr std::size_t kDrop = vmdfix::kDropHeight;

// The sensitivities of every blow header.
constexpr std::array<float, 4> kAccelSensitivity{1.1f, 1.2f, 1.3f, 1.4f};
constexpr std::array<float, 4> kStrainSensitivity{2.1f, 2.2f, 2.3f, 2.4f};

struct VmdSpec {
    std::string magic = "QTVPDA5";
    std::int32_t kind = 3;
    int blows = 1;
    std::array<std::int32_t, 4> codes{1, 0, 2, 0};
};

// A record of 1024 samples per channel at 50 us with c = 4000 m/s and
// c_L = 3900 m/s, which reaches 0.05 x 1024 x 3.9 / 2 = 99.84 m; every blow
// has the lengths, Jc and test time of its number.
inline vmdfix::Image MakeVmd(const VmdSpec& recipe)
{
    vmdfix::Layout layout;
    layout.magic = recipe.magic;
    layout.kind = recipe.kind;
    layout.blows = recipe.blows;
    vmdfix::Image img = vmdfix::MakeImage(layout);
    for (int b = 1; b <= recipe.blows; ++b) {
        const std::size_t h = vmdfix::BlowStart(layout, b);
        img.PutF32(h + vmdfix::kPileLength, PileLength(b));
        img.PutF32(h + vmdfix::kTestLength, TestLength(b));
        img.PutF32(h + vmdfix::kSecondArea, 0.2f);
        img.PutF32(h + vmdfix::kArea, 0.2f);
        img.PutF32(h + vmdfix::kSecondDensity, 2400.0f);
        img.PutF32(h + vmdfix::kDensity, 2400.0f);
        img.PutF32(h + vmdfix::kOverallWaveSpeed, 3900.0f);
        img.PutF32(h + vmdfix::kWaveSpeed, 4000.0f);
        img.PutBytes(h + vmdfix::kPileId, "P-" + std::to_string(b));
        img.PutF32(h + vmdfix::kJc, Jc(b));
        img.PutF32(h + kDrop, 1.5f);
        img.PutF32(h + vmdfix::kHammerWeight, 60.0f);
        img.PutI32(h + vmdfix::kTestTime, TestTime(b));
        for (std::size_t k = 0; k < 4; ++k) {
            img.PutF32(h + vmdfix::kAccelSens + 4 * k, kAccelSensitivity[k]);
            img.PutF32(h + vmdfix::kAccelReplay + 4 * k, 1.0f);
            img.PutF32(h + kStrainSensAt + 4 * k, kStrainSensitivity[k]);
            img.PutF32(h + vmdfix::kStrainReplay + 4 * k, 1.0f);
            img.PutI32(h + vmdfix::kCodes + 4 * k, recipe.codes[k]);
        }
        img.PutF32(h + vmdfix::kEmbedded, EmbeddedLength(b));
        img.PutI32(h + vmdfix::kShape, 1);
        img.PutF32(h + vmdfix::kDims, 600.0f);
    }
    return img;
}

inline void WriteVmd(const std::string& path, const VmdSpec& recipe)
{
    vmdfix::WriteFile(path, MakeVmd(recipe).bytes);
}

// A blow's force and ZV (kN): a half-sine of 1000 kN over 80 samples, as
// a record with an impact holds it; a record of zeros holds no blow.
inline float PulseKn(int i)
{
    return i < 80 ? 1000.0f * std::sin(3.14159265f * static_cast<float>(i) / 80.0f) : 0.0f;
}

// A CASE result record of 164,897 bytes: the tag "TvxCas-1" with version 1,
// the test date and time texts, L = 10 m between t1 = 1 ms and t2 = 6 ms
// (c_L = 4 km/s), 1024 samples at 0.05 ms and the given standard index.
inline vmdfix::Image MakeCas(const std::string& testDate, const std::string& testTime, std::int32_t standard)
{
    constexpr std::size_t kData = 256;
    constexpr std::size_t kResult = 164249;
    constexpr std::size_t kTime = 164457;
    constexpr std::size_t kParams = 164689;
    vmdfix::Image img;
    img.Grow(164897);
    img.PutBytes(0, "TvxCas-1");
    img.PutU32(20, 1);
    img.PutBytes(24, "Harbour Pier");
    img.PutBytes(24 + 120, testDate);
    img.PutBytes(24 + 172, "P-9");
    img.PutF32(kData + 0, 10.0f);
    img.PutF32(kData + 4, 0.2f);
    img.PutF32(kData + 8, 4.0f);
    img.PutF32(kData + 12, 2400.0f);
    img.PutF32(kData + 16, 90.0f);
    img.PutF32(kData + 20, 1.5f);
    img.PutF32(kData + 24, 60.0f);
    img.PutF32(kData + 28, 0.05f);
    for (int i = 0; i < 80; ++i) {
        img.PutF32(kData + 32 + 4 * static_cast<std::size_t>(i), PulseKn(i));
        img.PutF32(kData + 16416 + 4 * static_cast<std::size_t>(i), PulseKn(i));
    }
    img.PutI32(kData + 32800, 1024);
    img.PutF32(kData + 163876, 0.4f);
    img.PutI32(kData + 163880, 1);
    img.PutBytes(kData + 163884, "L");
    img.PutF32(kData + 163885, 0.5f);
    img.PutF32(kData + 163889, 1.0f);
    img.PutF32(kData + 163893, 6.0f);
    img.PutF32(kResult + 0, -1.0f);
    img.PutI32(kResult + 4, 1);
    img.PutF32(kResult + 8, -1.0f);
    img.PutI32(kResult + 16, standard);
    img.PutBytes(kResult + 20, std::string(188, ' '));
    img.PutBytes(kTime, testTime);
    img.PutBytes(kTime + 32, std::string(200, ' '));
    img.PutF32(kParams + 0, 10.0f);
    img.PutF32(kParams + 4, 9.0f);
    img.PutBytes(kParams + 8, std::string(200, ' ')); // no section
    return img;
}

// A fit result record: the tag "Fit" with version 1, the test date text, a
// pile of 20 m and 0.2 m² at 4 km/s and 1024 samples at 0.05 ms without segment
// values.
inline vmdfix::Image MakeFit(const std::string& testDate)
{
    constexpr std::size_t kCase = 256;
    constexpr std::size_t kWave = 289;
    constexpr std::size_t kSettings = 164273;
    constexpr std::size_t kSoil = 164294;
    constexpr std::size_t kArrays = 165774;
    vmdfix::Image img;
    img.Grow(kArrays);
    img.PutBytes(0, "Fit");
    img.PutU32(20, 1);
    img.PutBytes(24, "Harbour Pier");
    img.PutBytes(24 + 120, testDate);
    img.PutF32(kCase + 0, 0.4f);
    img.PutI32(kCase + 4, 2);
    img.PutBytes(kCase + 8, "C");
    img.PutF32(kCase + 9, 90.0f);
    img.PutF32(kCase + 13, 1.5f);
    img.PutF32(kCase + 17, 60.0f);
    img.PutF32(kCase + 21, 1.0f);
    img.PutF32(kCase + 25, 2.0f);
    img.PutF32(kCase + 29, 12.0f);
    img.PutF32(kWave + 0, 0.05f);
    img.PutI32(kWave + 4, 1024);
    for (int i = 0; i < 80; ++i) {
        img.PutF32(kWave + 8 + 4 * static_cast<std::size_t>(i), PulseKn(i));
        img.PutF32(kWave + 16392 + 4 * static_cast<std::size_t>(i), PulseKn(i));
    }
    img.PutF32(kWave + 163864, 2400.0f);
    img.PutF32(kWave + 163872, 4.0f);
    img.PutF32(kWave + 163876, 0.2f);
    img.PutF32(kWave + 163880, 20.0f);
    img.PutBytes(kSettings, "SS");
    img.PutBytes(kSettings + 20, "F");
    // The model of a 20 m pile has 40 segments of 0.5 m: no resistance, a
    // quake of 2.5 mm, damping 0.5 s/m, and the section of 0.2 m² at 4 km/s
    // and 2,400 kg/m³ (Z = 0.2 x 2400 x 4000 N·s/m = 1,920 kN·s/m; the
    // perimeter that of a square of 0.2 m², 1.789 m).
    constexpr int kSegments = 40;
    img.PutI32(kSoil + 1476, kSegments);
    // The soil below the shaft as a new analysis has it: ratios 0.8, a toe
    // of 500 kN on a 2.5 mm quake, damping 0.5 s/m, bounded by 0 to 4,000
    // kN (20 MPa over 0.2 m²), 0.5 to 9.99 mm and 0.1 to 1.5 s/m. Its
    // layers are left 0: a layer of no thickness bounds nothing.
    const std::array<float, 18> soil = {0.8f, 0.8f, 0.8f, 0.0f, 500.0f, 2.5f, 0.5f, 0.8f, 0.0f,
                                        100.0f, 1000.0f, 0.5f, 4000.0f, 0.0f, 9.99f, 0.5f, 1.5f, 0.1f};
    for (std::size_t i = 0; i < soil.size(); ++i)
        img.PutF32(kSoil + 1400 + 4 * i, soil[i]);
    const std::array<float, 6> segment = {0.0f, 2.5f, 0.5f, 1920.0f, 0.2f, 1.789f};
    img.Grow(kArrays + 4 * segment.size() * kSegments);
    for (std::size_t k = 0; k < segment.size(); ++k)
        for (std::size_t i = 0; i < kSegments; ++i)
            img.PutF32(kArrays + 4 * (k * kSegments + i), segment[k]);
    return img;
}

// A QTV file of one blow, 10 m below the gauges at 4 km/s, written by the
// program's writer (the tests here are about opening it, not its layout).
inline void WriteQtv(const std::string& path)
{
    CQtvFile rec;
    rec.m_fTestLength = 10.0f;
    rec.m_fDt = 0.05f;
    rec.m_fArea = 0.2f;
    rec.m_fDensity = 2400.0f;
    rec.m_fDensity2 = 2400.0f;
    rec.m_fWaveSpeed = 4.0f;
    rec.m_fOverallWaveSpeed = 4.0f;
    rec.m_fAccelSensitivity = {1.1f, 1.2f};
    rec.m_fStrainSensitivity = {2.1f, 2.2f};
    // An impact: 500 m/s² and 0.3 ‰ at its peak.
    for (int i = 0; i < 80; ++i) {
        const auto k = static_cast<std::size_t>(i);
        rec.m_Channels[0][k] = rec.m_Channels[1][k] = PulseKn(i) / 2.0f;
        rec.m_Channels[2][k] = rec.m_Channels[3][k] = PulseKn(i) * 0.0003f;
    }
    ASSERT_TRUE(rec.Write(path));
}

// Records every notification as a word, in order.
class EventLog : public RecordingObserver {
public:
    void fileTreeChanged() override { events.push_back("tree"); }
    void folderListed() override { events.push_back("listed"); }
    void fileOpened() override { events.push_back("opened"); }

    bool Has(const std::string& event) const
    {
        return std::find(events.begin(), events.end(), event) != events.end();
    }
};

} // namespace openfix
