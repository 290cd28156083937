// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CPdaTextConverter.h"

#include "AppSettings.h"
#include "CBlowRecord.h"
#include "CChannelSettings.h"
#include "ClockFunctionScope.h"
#include "DateText.h"
#include "FrameState.h"
#include "MessageSink.h"
#include "ProgramUtils.h"
#include "UiLanguageScope.h"
#include "VmdFixture.h"
#include "UtcTestZone.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

using vmdfix::TempFile;

const char* const kTimeMessage = "This data file doesn't have time parameter, cannot convert!";
const char* const kNotPdaMessage = "This data file is not PDA format data";
// The wave speed a file gives that no pile has, told with the value read.
std::string SpeedMessage(const std::string& read)
{
    return "The PDA file gives no wave speed the conversion can use (" + read
           + " m/s, where a pile has 1500 to 10000 m/s), so 4000 m/s is taken.";
}

// --- text files written line by line from the layout ---

std::string Format(const char* format, int value)
{
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), format, value);
    return text.data();
}

struct HeaderSpec {
    std::string area = "1963";
    std::string waveSpeed = "4000";
    std::string pileLength = "20.0";
    std::string length = "20.0";
    std::string specificWeight = "2.40";
    // Lines from line 10 on: the count, the time keys, anything.
    std::vector<std::string> keyLines{"SAM: 1024", "FRE: 10000"};
    // The line of the first marker; filler lines before it as needed.
    int markerLine = 12;
    std::string marker = "VEL:";
};

std::vector<std::string> Header(const HeaderSpec& h)
{
    std::vector<std::string> lines{
        "Pile driving analyzer text record",
        "Project Name - , Pile Name - , PD -",
        "  FM    VM    AR    EM    WS     LI      LP      DATE     HR:MM:SS",
        " 1.00  1.00   " + h.area + "  391  " + h.waveSpeed + "    1.00    " + h.pileLength + "  05-March-24  12:00:00",
        "  EG    AG    A1    A2    F1    F2    RF1   RF2   RV1   RV2",
        "  391   1963 10.00 10.00  6.50  6.50  1.00  1.00  1.00  1.00",
        "  LE    SP    WH    WR            ACTIVE TRANS  ****",
        " " + h.length + "   " + h.specificWeight + "   0.0   0.0  METRIC    F12    A12  ",
        "BN      1/     1; BCNT= 1250; SET=  0.000; CI=  0.000;BT=  0.000",
    };
    lines.insert(lines.end(), h.keyLines.begin(), h.keyLines.end());
    while (static_cast<int>(lines.size()) < h.markerLine - 1)
        lines.push_back("remark");
    lines.push_back(h.marker);
    return lines;
}

// 16 values of five characters per row.
std::vector<std::string> WideBlock(const std::vector<int>& values)
{
    std::vector<std::string> rows;
    for (std::size_t r = 0; r * 16 < values.size(); ++r) {
        std::string row;
        for (std::size_t k = 0; k < 16; ++k)
            row += Format("%5d", values[16 * r + k]);
        rows.push_back(row);
    }
    return rows;
}

// A start value in four characters, a blank, then ten differences of three
// characters; the final line holds the values left over.
std::vector<std::string> NarrowBlock(const std::vector<int>& values)
{
    std::vector<std::string> rows;
    for (std::size_t r = 0; r * 10 < values.size(); ++r) {
        const std::size_t first = 10 * r;
        // Start 5 below the first value, so the first difference counts too.
        int running = values[first] - 5;
        std::string row = Format("%4d", running) + " ";
        for (std::size_t k = 0; k < 10 && first + k < values.size(); ++k) {
            row += Format("%3d", values[first + k] - running);
            running = values[first + k];
        }
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::uint8_t> Join(const std::vector<std::string>& lines, const std::string& eol = "\r\n")
{
    std::string text;
    for (const std::string& line : lines)
        text += line + eol;
    return {text.begin(), text.end()};
}

std::vector<int> Values(int count, const std::function<int(int)>& f)
{
    std::vector<int> v(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        v[static_cast<std::size_t>(i)] = f(i);
    return v;
}

// Wide blocks hold any five-character values; narrow ones differences of
// at most three characters.
int WideVelocity(int i)
{
    return i - 300;
}
int WideForce(int i)
{
    return 2 * i;
}
int NarrowVelocity(int i)
{
    return (i % 30) * 3 - 40;
}
int NarrowForce(int i)
{
    return 100 + (i % 20) * 2;
}

std::vector<std::string> MakeLines(int count, bool narrow, const HeaderSpec& header = {})
{
    std::vector<std::string> lines = Header(header);
    const auto block = narrow ? NarrowBlock : WideBlock;
    const std::vector<std::string> velocity = block(Values(count, narrow ? NarrowVelocity : WideVelocity));
    const std::vector<std::string> force = block(Values(count, narrow ? NarrowForce : WideForce));
    lines.insert(lines.end(), velocity.begin(), velocity.end());
    lines.push_back("FOR:");
    lines.insert(lines.end(), force.begin(), force.end());
    return lines;
}

std::unique_ptr<PdaRecord> Import(const std::vector<std::uint8_t>& bytes, bool& ok)
{
    auto rec = std::make_unique<PdaRecord>();
    ok = CPdaTextConverter::ImportPdaText(bytes, *rec);
    return rec;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) {
            lines.push_back(text.substr(at));
            break;
        }
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

// 2030-01-02 03:04:05 UTC.
std::time_t FixedClock()
{
    return 1893553445;
}

class ClockScope : public ClockFunctionScope {
public:
    ClockScope() : ClockFunctionScope(&FixedClock) {}
};

class GlobalsScope {
public:
    GlobalsScope() : m_language(g_UiLanguage), m_sensorMode(appSettings().m_nSensorMode) { g_UiLanguage = 1; }
    ~GlobalsScope()
    {
        g_UiLanguage = m_language;
        appSettings().m_nSensorMode = m_sensorMode;
    }
    GlobalsScope(const GlobalsScope&) = delete;
    GlobalsScope& operator=(const GlobalsScope&) = delete;

private:
    int m_language;
    int m_sensorMode;
};

// ---------------------------------------------------------------------------

TEST(NumberedTextTest, ReadsWideAndNarrowBlocksOf512And1024Samples)
{
    const GlobalsScope globals;
    struct Case {
        const char* name;
        bool narrow;
        int count;
    };
    const std::array<Case, 4> cases{{
        {"wide, 1024: 64 rows", false, 1024},
        {"wide, 512: 32 rows", false, 512},
        {"narrow, 1024: 102 rows and a final line of 4", true, 1024},
        {"narrow, 512: 51 rows and a final line of 2", true, 512},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeaderSpec header;
        header.keyLines = {"SAM: " + std::to_string(c.count), "FRE: 10000"};
        bool ok = false;
        const auto rec = Import(Join(MakeLines(c.count, c.narrow, header)), ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(rec->sampleCount, c.count);
        EXPECT_EQ(rec->sampleInterval, 100);
        EXPECT_FLOAT_EQ(rec->area, 1963.0f);
        EXPECT_FLOAT_EQ(rec->waveSpeed, 4000.0f);
        EXPECT_FLOAT_EQ(rec->rawLength, 20.0f);
        EXPECT_FLOAT_EQ(rec->rawSpecificWeight, 2.4f);
        // The narrow layout stores an eighth of the values.
        const float scale = c.narrow ? 8.0f : 1.0f;
        for (int i = 0; i < 1024; ++i) {
            const auto k = static_cast<std::size_t>(i);
            const int v = c.narrow ? NarrowVelocity(i) : WideVelocity(i);
            const int f = c.narrow ? NarrowForce(i) : WideForce(i);
            ASSERT_EQ(rec->velocityBlock[k], i < c.count ? scale * static_cast<float>(v) : 0.0f) << i;
            ASSERT_EQ(rec->forceBlock[k], i < c.count ? scale * static_cast<float>(f) : 0.0f) << i;
        }
    }
}

TEST(NumberedTextTest, LineFeedsAloneReadLikeCarriageReturnLineFeeds)
{
    bool okCrLf = false;
    bool okLf = false;
    const auto crlf = Import(Join(MakeLines(1024, false)), okCrLf);
    const auto lf = Import(Join(MakeLines(1024, false), "\n"), okLf);
    ASSERT_TRUE(okCrLf);
    ASSERT_TRUE(okLf);
    EXPECT_EQ(lf->velocityBlock, crlf->velocityBlock);
    EXPECT_EQ(lf->forceBlock, crlf->forceBlock);
    EXPECT_EQ(lf->sampleInterval, 100);
}

TEST(NumberedTextTest, WithoutACountTheFileLengthGivesIt)
{
    HeaderSpec header;
    header.keyLines = {"FRE: 10000"};
    bool ok = false;
    const auto rec = Import(Join(MakeLines(1024, false, header)), ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(rec->sampleCount, 1024);
    EXPECT_EQ(rec->forceBlock[1023], 2046.0f);
}

TEST(NumberedTextTest, TheTimeKeys)
{
    const GlobalsScope globals;
    struct Case {
        const char* name;
        std::vector<std::string> keyLines;
        int interval; // 0: refused for want of a time parameter
    };
    const std::array<Case, 14> cases{{
        {"STIME= in us", {"STIME=50"}, 50},
        {"FRE: in Hz", {"FRE: 10000"}, 100},
        // A frequency that is no whole number of us gives the nearest one.
        {"FRE: 10240 Hz, 97.66 us", {"FRE: 10240"}, 98},
        {"FRE: 20001 Hz, 49.9975 us", {"FRE: 20001"}, 50},
        {"FREQ: 19999 Hz, 50.0025 us", {"FREQ: 19999"}, 50},
        {"FREQ 10300 Hz, 97.09 us", {"FREQ 10300"}, 97},
        {"FREQ: in Hz", {"FREQ: 20000"}, 50},
        {"FREQ read with the key of five characters", {"FREQ 25000"}, 40},
        {"the earlier line wins", {"FRE: 10000", "STIME=50"}, 100},
        {"the earlier line wins again", {"STIME=30", "FRE: 10000"}, 30},
        {"on one line STIME= wins", {"STIME=50 FRE: 10000"}, 50},
        {"a frequency of 0 gives no interval; a later key does", {"FRE: 0", "STIME=30"}, 30},
        {"a frequency of 0 alone", {"FRE: 0"}, 0},
        {"no time key at all", {"SAM: 1024"}, 0},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeaderSpec header;
        header.keyLines = c.keyLines;
        const RecordingMessageSink sink;
        bool ok = false;
        const auto rec = Import(Join(MakeLines(1024, false, header)), ok);
        EXPECT_EQ(ok, c.interval != 0);
        if (c.interval != 0) {
            EXPECT_EQ(rec->sampleInterval, c.interval);
            EXPECT_EQ(sink.count(), 0u);
        } else {
            ASSERT_EQ(sink.count(), 1u);
            EXPECT_EQ(sink.messages()[0].text, kTimeMessage);
        }
    }
}

TEST(NumberedTextTest, TheMarkerMustComeWithinOneHundredLines)
{
    const GlobalsScope globals;
    for (const int line : {100, 101}) {
        SCOPED_TRACE(line);
        HeaderSpec header;
        header.markerLine = line;
        const RecordingMessageSink sink;
        bool ok = false;
        const auto rec = Import(Join(MakeLines(1024, false, header)), ok);
        EXPECT_EQ(ok, line == 100);
        if (line == 100) {
            EXPECT_EQ(rec->velocityBlock[5], static_cast<float>(WideVelocity(5)));
        } else {
            ASSERT_EQ(sink.count(), 1u);
            EXPECT_EQ(sink.messages()[0].text, kNotPdaMessage);
        }
    }
    // A force block first, then the velocity block.
    HeaderSpec header;
    header.marker = "FOR:";
    std::vector<std::string> lines = Header(header);
    const std::vector<std::string> force = WideBlock(Values(1024, WideForce));
    const std::vector<std::string> velocity = WideBlock(Values(1024, WideVelocity));
    lines.insert(lines.end(), force.begin(), force.end());
    lines.push_back("VEL:");
    lines.insert(lines.end(), velocity.begin(), velocity.end());
    bool ok = false;
    const auto rec = Import(Join(lines), ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(rec->forceBlock[1023], 2046.0f);
    EXPECT_EQ(rec->velocityBlock[1023], 723.0f);
}

// The narrow layout's start values and differences that are no number were
// read as 0 and shifted every later sample of the row: refused with the
// line and the sample, as in the wide layout. The velocity rows start on
// line 13, after the VEL: line; row r holds samples 10 r + 1 to 10 r + 10.
TEST(NumberedTextTest, ANarrowValueThatIsNoNumberIsRefusedWithItsLine)
{
    const GlobalsScope globals;
    struct Case {
        const char* name;
        int line;
        std::size_t at; // the field's first character
        std::string text;
        const char* fault;
    };
    const Case cases[] = {
        // Row 2, the fourth difference: characters 5 + 3 × 3 = 14 to 16.
        {"difference", 15, 14, "nan", "line 15: velocity sample 24 is \"nan\", not a number"},
        // Row 3's start value, characters 0 to 3.
        {"start value", 16, 0, "#$%!", "line 16: velocity sample 31 is \"#$%!\", not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines = MakeLines(1024, true);
        lines[static_cast<std::size_t>(c.line - 1)].replace(c.at, c.text.size(), c.text);
        PdaRecord rec;
        std::string fault;
        EXPECT_FALSE(CPdaTextConverter::ImportPdaText(Join(lines), rec, &fault));
        EXPECT_EQ(fault, c.fault);
    }
}

TEST(NumberedTextTest, ScalingTheWaveSpeed)
{
    const GlobalsScope globals;
    struct Case {
        float read;
        float kept;
        const char* told; // the value as the message tells it
    };
    // 0 stands for a file without the value.
    const std::array<Case, 7> cases{{{1500.0f, 1500.0f, ""},
                                     {10000.0f, 10000.0f, ""},
                                     {1499.9f, 4000.0f, "1499.9"},
                                     {10000.1f, 4000.0f, "10000.1"},
                                     {0.0f, 4000.0f, "0"},
                                     {99999.0f, 4000.0f, "99999"},
                                     {3800.0f, 3800.0f, ""}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.read);
        const RecordingMessageSink sink;
        PdaRecord rec;
        rec.waveSpeed = c.read;
        rec.sampleInterval = 100;
        CPdaTextConverter::ScalePdaRecord(rec);
        EXPECT_EQ(rec.waveSpeed, c.kept);
        EXPECT_EQ(rec.waveSpeed2, c.kept);
        if (c.read == c.kept) {
            EXPECT_EQ(sink.count(), 0u);
        } else {
            ASSERT_EQ(sink.count(), 1u);
            EXPECT_EQ(sink.messages()[0].text, SpeedMessage(c.told));
        }
    }
}

TEST(NumberedTextTest, ScalingTheDensityAndTheLength)
{
    struct Case {
        float read;
        float density; // 0: not written
    };
    // t/m3, kN/m3 (/ 9.81), kg/m3; 24000 / 9.81 = 2446.48, 10000 / 9.81 = 1019.37.
    // Timber has 0.5 to 1 t/m3: 0.8 and 500 are a timber pile's in t/m3 and
    // kg/m3 (in kN/m3 they would be 82 and 51,000 kg/m3, no pile's).
    const std::array<Case, 11> cases{{{2.45f, 2450.0f},
                                      {24.0f, 2446.4832f},
                                      {10.0f, 1019.3680f},
                                      {100.0f, 10193.680f},
                                      {2450.0f, 2450.0f},
                                      {0.8f, 800.0f},
                                      {1.0f, 1000.0f},
                                      {500.0f, 500.0f},
                                      {1000.0f, 1000.0f},
                                      {0.05f, 0.0f},
                                      {10000.0f, 0.0f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.read);
        PdaRecord rec;
        rec.waveSpeed = 4000.0f;
        rec.rawSpecificWeight = c.read;
        CPdaTextConverter::ScalePdaRecord(rec);
        EXPECT_NEAR(rec.density1, c.density, 0.001f);
        EXPECT_EQ(rec.density2, rec.density1);
    }
    // LE by the one table of ranges every reader takes a length below the
    // gauges by: 1 to 1,000 m.
    const std::array<std::pair<float, float>, 7> lengths{{{0.99f, 0.0f},
                                                           {1.0f, 1.0f},
                                                           {4.0f, 4.0f},
                                                           {200.0f, 200.0f},
                                                           {1000.0f, 1000.0f},
                                                           {1000.1f, 0.0f},
                                                           {-20.0f, 0.0f}}};
    for (const auto& [read, kept] : lengths) {
        SCOPED_TRACE(read);
        PdaRecord rec;
        rec.waveSpeed = 4000.0f;
        rec.rawLength = read;
        CPdaTextConverter::ScalePdaRecord(rec);
        EXPECT_EQ(rec.length, kept);
    }
}

TEST(NumberedTextTest, ScalingTheSamples)
{
    PdaRecord rec;
    rec.waveSpeed = 4000.0f;
    rec.sampleInterval = 100;
    rec.area = 1963.0f;
    rec.sampleCount = 512;
    for (std::size_t i = 0; i < 1024; ++i) {
        // A velocity ramp of 0.1 m/s a sample: 1000 m/s2 at 0.1 ms.
        rec.velocityBlock[i] = 81.92f * static_cast<float>(i);
        // One count is 1000 / (4000 x 819.2) of strain.
        rec.forceBlock[i] = 32768.0f;
    }
    CPdaTextConverter::ScalePdaRecord(rec);
    EXPECT_FLOAT_EQ(rec.area, 196.3f);
    EXPECT_EQ(rec.accelSensitivity1, 6.0f);
    EXPECT_EQ(rec.strainSensitivity2, 6.0f);
    // Each sample's acceleration is the change of velocity up to it, so the
    // velocity summed back stands beside its own force (the one after it
    // stood there): the ramp starts at rest, so the first sample adds
    // nothing, every later one of the 512 the ramp's 1000 m/s2, the last one
    // included.
    EXPECT_EQ(rec.velocityBlock[0], 0.0f);
    for (std::size_t i = 0; i < 512; ++i) {
        if (i > 0) {
            ASSERT_NEAR(rec.velocityBlock[i], 1000.0f, 0.2f) << i;
        }
        ASSERT_NEAR(rec.forceBlock[i], 10.0f, 1e-5f) << i;
    }
    // Beyond the 512 samples of the file everything is 0.
    EXPECT_EQ(rec.forceBlock[512], 0.0f);
    EXPECT_EQ(rec.velocityBlock[512], 0.0f);
    EXPECT_EQ(rec.velocityBlock[1023], 0.0f);

    // A velocity block of one value is a pile moving at that speed: no
    // acceleration after the first sample, whose acceleration over 0.1 ms
    // is the whole stored velocity, 500 counts of 1/819.2 m/s, so that the
    // velocity summed back is the one stored, not 0.
    PdaRecord constant;
    constant.waveSpeed = 4000.0f;
    constant.sampleInterval = 100;
    constant.velocityBlock.fill(500.0f);
    CPdaTextConverter::ScalePdaRecord(constant);
    EXPECT_NEAR(constant.velocityBlock[0] * 0.0001f, 500.0f / 819.2f, 1e-5f);
    for (std::size_t i = 1; i < constant.velocityBlock.size(); ++i)
        ASSERT_EQ(constant.velocityBlock[i], 0.0f) << i;
}

TEST(NumberedTextTest, FieldsAndKeyValues)
{
    struct FieldCase {
        std::string line;
        int n;
        std::string field;
    };
    const std::array<FieldCase, 6> fields{{
        {" 1.00  1.00   1963  391  4000    1.00", 3, "1963 "},
        {" 1.00  1.00   1963  391  4000", 5, "4000"},
        {"a b c", 2, "b "},
        {"a b", 5, "b"},
        {"\t x y", 1, "x "},
        {"", 1, ""},
    }};
    for (const FieldCase& c : fields)
        EXPECT_EQ(CPdaTextConverter::GetField(c.line, c.n), c.field) << c.line << " / " << c.n;

    struct KeyCase {
        std::string line;
        std::string key;
        std::string value;
    };
    const std::array<KeyCase, 5> keys{{
        {"SAM: 1024", "SAM:", "1024"},
        {"FRE:   20833  ", "FRE:", "20833"},
        {"STIME=50 FRE: 10000", "STIME=", "50"},
        {"SAM:", "SAM:", ""},
        // The value is taken at the key's length from the start of the line.
        {"xSAM: 12", "SAM:", ":"},
    }};
    for (const KeyCase& c : keys)
        EXPECT_EQ(CPdaTextConverter::GetKeyValue(c.line, c.key), c.value) << c.line;
}

// --- the per-file state's numbered-text operations ---

class NumberedTextFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        appSettings().m_nSensorMode = 1;
        frame.SetFunctionMode(FrameState::ModeOriginalWaves);
        ASSERT_TRUE(frame.GetBlowRecord().Init(2400.0f, 4.0f, 4.0f, 0.2f, 30.0f, 1024, 0.1f, 1.0f));
        CTestInfo info;
        info.m_strProjectName = "Before";
        info.m_strInstrumentModel = "Model-Before";
        info.m_strTestTime = "1:2:3";
        frame.SetTestInfo(info);
    }

    // A blow of n samples at dt (ms) with c = c_L = 4 km/s: both
    // accelerometers carry accel, the strain channels strain1 and strain2.
    void LoadSyntheticBlow(int n, float dt, const std::function<float(int)>& accel,
                           const std::function<float(int)>& strain1, const std::function<float(int)>& strain2)
    {
        appSettings().m_nSensorMode = 0;
        CBlowRecord& blow = frame.GetBlowRecord();
        ASSERT_TRUE(blow.Init(2400.0f, 4.0f, 4.0f, 0.19635f, 19.5f, n, dt, 1.0f));
        std::vector<float> a(static_cast<std::size_t>(n)), e1(a.size()), e2(a.size());
        for (int i = 0; i < n; ++i) {
            const auto k = static_cast<std::size_t>(i);
            a[k] = accel(i);
            e1[k] = strain1(i);
            e2[k] = strain2(i);
        }
        const CBlowRecord::ChannelFactors none{-1.0f, -1.0f, -1.0f, -1.0f};
        blow.SetAccelData({a.data(), a.data(), nullptr, nullptr}, {1.0f, 1.0f, 0.0f, 0.0f},
                          {1.0f, 1.0f, 1.0f, 1.0f}, none, none);
        blow.SetStrainData({e1.data(), e2.data(), nullptr, nullptr}, {1.0f, 1.0f, 0.0f, 0.0f},
                           {1.0f, 1.0f, 1.0f, 1.0f}, none, none);
        TestParamBlock p;
        p.pileLength = 19.5f;
        p.testLength = 19.5f;
        p.area = 0.19635f;
        p.waveSpeed = 4.0f;
        p.overallWaveSpeed = 4.0f;
        p.density = 2400.0f;
        p.accelSensitivity = {1.5f, 2.5f, 0.0f, 0.0f};
        p.strainSensitivity = {6.5f, 7.5f, 0.0f, 0.0f};
        frame.ApplyTestParams(p);
        frame.SetCurrentBlow(1);
    }

    GlobalsScope globals;
    FrameState frame;
};

TEST_F(NumberedTextFrameTest, Read000FileFillsTheFrame)
{
    const ClockScope clock;
    const TempFile file("blow.000");
    vmdfix::WriteFile(file.path(), Join(MakeLines(1024, false)));
    ASSERT_TRUE(frame.Read000File(file.path()));

    EXPECT_TRUE(frame.IsFileLoaded());
    EXPECT_EQ(appSettings().m_nSensorMode, 0);
    EXPECT_EQ(frame.GetCurrentBlow(), 1);
    EXPECT_EQ(frame.GetRecordKind(), 1);
    const CTestInfo& info = frame.GetTestInfo();
    // Line 2 names neither project nor pile: the program's own names.
    EXPECT_EQ(info.m_strProjectName, "000");
    EXPECT_EQ(info.m_strTestCompany, "VELMARIS");
    EXPECT_EQ(info.m_strOperator, "VOSKEL");
    // The header's date and clock, "05-March-24  12:00:00", are the test's.
    CalendarDate testDate;
    EXPECT_TRUE(ParseDateText(info.m_strTestDate, testDate)) << info.m_strTestDate;
    EXPECT_EQ(testDate, (CalendarDate{2024, 3, 5}));
    EXPECT_EQ(info.m_strConstructionDate, "");
    EXPECT_EQ(info.m_nBlowCount, 1);
    EXPECT_EQ(info.m_strPileId, "1#");
    EXPECT_EQ(info.m_strInstrumentModel, "Model-Before");
    EXPECT_EQ(info.m_strTestTime, "12:0:0");

    const TestParamBlock& p = frame.GetTestParams();
    EXPECT_FLOAT_EQ(p.pileLength, 20.0f);
    EXPECT_FLOAT_EQ(p.embeddedLength, 20.0f);
    EXPECT_FLOAT_EQ(p.testLength, 20.0f);
    EXPECT_FLOAT_EQ(p.area, 0.1963f);
    EXPECT_FLOAT_EQ(p.waveSpeed, 4.0f);
    EXPECT_FLOAT_EQ(p.overallWaveSpeed, 4.0f);
    EXPECT_FLOAT_EQ(p.jc, 0.4f);
    EXPECT_EQ(p.accelSensitivity, (std::array<float, 4>{6.0f, 6.0f, 0.0f, 0.0f}));
    EXPECT_EQ(p.strainPair, (std::array<bool, 4>{true, true, false, false}));
    EXPECT_FLOAT_EQ(p.perimeter, 1.0f);
    EXPECT_FLOAT_EQ(p.density, 2400.0f);
    EXPECT_FLOAT_EQ(p.ratio, 0.02f);
    EXPECT_FLOAT_EQ(p.ratedEnergy, 90.0f);
    EXPECT_EQ(p.testTime, 1709640000); // 2024-03-05 12:00:00, TZ=UTC
    EXPECT_EQ(p.sectionShape, 2);
    EXPECT_EQ(frame.GetSavedStrainSensitivities(), p.strainSensitivity);

    const CBlowRecord& blow = frame.GetBlowRecord();
    EXPECT_EQ(blow.GetCount(), 1024);
    EXPECT_FLOAT_EQ(blow.GetDt(), 0.1f);
    EXPECT_FLOAT_EQ(blow.GetPileLength(), 20.0f);
    // Both channels of a pair carry the one block of the file.
    const float f = blow.GetStrainChannel(1)->GetStrainCurve()->GetSeries()->ValueAt(100);
    EXPECT_NEAR(f, 200.0f / 3276.8f, 1e-6f);
    EXPECT_EQ(blow.GetStrainChannel(0)->GetStrainCurve()->GetSeries()->ValueAt(100), f);
    EXPECT_FALSE(blow.GetStrainChannel(2)->HasCurveToShow());
    EXPECT_TRUE(blow.GetAccelChannel(1)->HasCurveToShow());
}

TEST_F(NumberedTextFrameTest, OnlyDotZeroZeroZeroAndDotZeroZeroOneAreConverted)
{
    for (const char* name : {"blow.002", "blow.003", "blow.0001", "blow.00"}) {
        SCOPED_TRACE(name);
        const TempFile file(name);
        vmdfix::WriteFile(file.path(), Join(MakeLines(1024, false)));
        const RecordingMessageSink sink;
        EXPECT_FALSE(frame.Read000File(file.path()));
        ASSERT_EQ(sink.count(), 1u);
        EXPECT_EQ(sink.messages()[0].text, "000 File Not Open");
        EXPECT_EQ(sink.messages()[0].caption, "Error");
        EXPECT_EQ(frame.GetTestInfo().m_strProjectName, "Before");
        EXPECT_EQ(appSettings().m_nSensorMode, 1);
        EXPECT_FALSE(frame.IsFileLoaded());
    }
    const TempFile file("blow.001");
    vmdfix::WriteFile(file.path(), Join(MakeLines(1024, false)));
    EXPECT_TRUE(frame.Read000File(file.path()));

    // A refused header shows its own message first.
    g_UiLanguage = 0;
    HeaderSpec header;
    header.keyLines = {"SAM: 1024"};
    const TempFile noTime("notime.000");
    vmdfix::WriteFile(noTime.path(), Join(MakeLines(1024, false, header)));
    const RecordingMessageSink sink;
    EXPECT_FALSE(frame.Read000File(noTime.path()));
    ASSERT_EQ(sink.count(), 2u);
    EXPECT_EQ(sink.messages()[0].text, "此数据文件中无时间参数，不能转换");
    EXPECT_EQ(sink.messages()[1].text, "000 文件打开失败");
    EXPECT_EQ(sink.messages()[1].caption, "Error");
}

// A frequency that is no whole number of microseconds is read at the
// nearest one; where that moves the record's time base by more than 0.05 %
// (10240 Hz: 97.66 us read as 98), the open says so after the record is
// read, in the interface language. 20001 Hz (49.9975 us) goes unnamed.
TEST_F(NumberedTextFrameTest, AFrequencyOfNoWholeMicrosecondIsReadAtTheNearestAndNamed)
{
    const struct {
        const char* fre;
        float dtMs;
        int language;
        const char* said; // none: nothing said
    } cases[] = {
        {"FRE: 10240", 0.098f, 1,
         "The file's sampling frequency of 10240 Hz gives a sample interval of 97.66 µs, which is read as 98 µs, the "
         "nearest whole µs."},
        {"FRE: 10240", 0.098f, 0, "文件的采样频率 10240 Hz 给出的采样间隔为 97.66 µs，按最接近的整微秒读作 98 µs。"},
        {"FRE: 20001", 0.05f, 1, nullptr},
        {"FRE: 20000", 0.05f, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.fre) + " in language " + std::to_string(c.language));
        g_UiLanguage = c.language;
        HeaderSpec header;
        header.keyLines = {"SAM: 1024", c.fre};
        const TempFile file("blow.000");
        vmdfix::WriteFile(file.path(), Join(MakeLines(1024, false, header)));
        const RecordingMessageSink sink;
        ASSERT_TRUE(frame.Read000File(file.path()));
        EXPECT_FLOAT_EQ(frame.GetBlowRecord().GetDt(), c.dtMs);
        if (c.said == nullptr) {
            EXPECT_EQ(sink.count(), 0u);
            continue;
        }
        ASSERT_EQ(sink.count(), 1u);
        EXPECT_EQ(sink.messages()[0].text, c.said);
        EXPECT_EQ(sink.messages()[0].caption, c.language == 1 ? "Information" : "提示");
    }
}

// The file's lengths are read by the one table of ranges every reader
// takes: LE and LP from 1 to 1,000 m, the whole pile no longer than the
// record's waves reach (0.1 ms x 1024 x 4 km/s / 2 = 204.8 m). An LP the
// file states is the pile's, even below LE: it was put back to LE
// unsaid, and LE below 4 m or from 200 m was refused where every other
// reader takes it.
TEST_F(NumberedTextFrameTest, TheLengthsAreReadByTheTableOfRanges)
{
    const GlobalsScope english;
    struct Case {
        const char* lp;
        const char* le;
        float pile; // as opened
        float test;
        const char* refusal; // the reason named, or none
    };
    const Case cases[] = {
        {"20.0", " 1.0", 20.0f, 1.0f, nullptr},
        {"20.0", " 4.0", 20.0f, 4.0f, nullptr},
        {"20.0", "200.0", 20.0f, 200.0f, nullptr},
        {"20.0", "25.0", 20.0f, 25.0f, nullptr},
        {"20.0", " 0.9", 0.0f, 0.0f, "LE 0.9 m (a pile has 1 to 1000 m)"},
        {" 0.5", "20.0", 0.0f, 0.0f, "LP 0.5 m (a pile has 1 to 1000 m)"},
        {"1000.5", "20.0", 0.0f, 0.0f, "LP 1000.5 m (a pile has 1 to 1000 m)"},
        {"300.0", "20.0", 0.0f, 0.0f, "pile length 300 m (the record's waves reach at most 204.8 m)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("LP ") + c.lp + ", LE " + c.le);
        HeaderSpec header;
        header.pileLength = c.lp;
        header.length = c.le;
        const TempFile file("lengths.000");
        vmdfix::WriteFile(file.path(), Join(MakeLines(1024, false, header)));
        const RecordingMessageSink sink;
        const bool opened = frame.Read000File(file.path());
        EXPECT_EQ(opened, c.refusal == nullptr);
        if (opened) {
            EXPECT_FLOAT_EQ(frame.GetTestParams().pileLength, c.pile);
            EXPECT_FLOAT_EQ(frame.GetTestParams().testLength, c.test);
        } else {
            CPdaTextConverter converter;
            converter.m_strPath = file.path();
            PdaRecord rec;
            std::string fault;
            EXPECT_FALSE(converter.ConvertPdaFile(rec, &fault));
            EXPECT_EQ(fault, c.refusal != nullptr ? c.refusal : "");
        }
    }
}

TEST_F(NumberedTextFrameTest, ExportWritesTheAnalysersLayout)
{
    const ClockScope clock;
    LoadSyntheticBlow(1024, 0.0488f, [](int) { return 0.0f; }, [](int) { return 0.0f; },
                      [](int) { return 0.0f; });
    appSettings().m_nSensorMode = 1;
    const TempFile file("out.000");
    frame.SaveAs000File(file.path(), 0, 1, 0, 1);
    const std::vector<std::uint8_t> bytes = vmdfix::ReadFile(file.path());
    const std::string text(bytes.begin(), bytes.end());
    ASSERT_EQ(text.substr(text.size() - 2), "\r\n");
    const std::vector<std::string> lines = Lines(text);
    ASSERT_EQ(lines.size(), 141u);
    EXPECT_EQ(lines[0].size(), 81u);
    EXPECT_EQ(lines[0].substr(61), "PAK Version 4.12  C4");
    // The record's project and pile, so that they open again with it.
    EXPECT_EQ(lines[1], "Project Name - Before, Pile Name - , PD -");
    // 0.19635 m2: AR 1963 cm2 in seven characters; c_L 4000 m/s; EM of
    // 2.4 x 4000 x 4000 / 98100 = 391; LP 19.5; the record holds no date:
    // dashes, which read back as none, never the clock's date and time.
    EXPECT_EQ(lines[3], " 1.00  1.00   1963  391  4000    1.00    19.5  --  --:--:--");
    // EG 391; AG 1963; A1 and A2 ten times the sensitivities; F1 and F2
    // 7.10 in sensor mode 1.
    EXPECT_EQ(lines[5], "  391   1963 15.00 25.00  7.10  7.10  1.00  1.00  1.00  1.00");
    EXPECT_EQ(lines[7], " 19.5   2.40   0.0   0.0  METRIC    F12    A12  ");
    EXPECT_EQ(lines[8], "BN      1/     1; BCNT= 1250; SET=  0.000; CI=  0.000;BT=  0.000");
    EXPECT_EQ(lines[9], "SAM: 1024");
    // 0.0488 ms: 49 us to the nearest microsecond, 1,000,000 / 49 = 20408.
    EXPECT_EQ(lines[10], "FRE: 20408");
    EXPECT_EQ(lines[11], "VEL:");
    EXPECT_EQ(lines[76], "FOR:");
    for (std::size_t r = 12; r < 141; ++r) {
        if (r != 76) {
            ASSERT_EQ(lines[r].size(), 80u) << r;
        }
    }
}

TEST_F(NumberedTextFrameTest, ExportRefusesAnIntervalBelowOneMicrosecond)
{
    // 0.4 µs: no whole microsecond is nearer than 0.
    LoadSyntheticBlow(1024, 0.0004f, [](int) { return 0.0f; }, [](int) { return 0.0f; },
                      [](int) { return 0.0f; });
    const TempFile file("short.000");
    const RecordingMessageSink sink;
    frame.SaveAs000File(file.path(), 0, 1, 0, 1);
    ASSERT_EQ(sink.count(), 1u);
    EXPECT_EQ(sink.messages()[0].text, "The sample interval is below 1 µs, cannot convert!");
    EXPECT_TRUE(vmdfix::ReadFile(file.path()).empty());
}

TEST_F(NumberedTextFrameTest, ExportTakesTheSamplesByTheChannelChoices)
{
    // c_L 2.5 km/s: one count of the force block is 1 / 2048 of strain, so
    // strain j / 128 is written as 16 j.
    struct Case {
        const char* name;
        int count;
        int strainChoice;
        int strainA;
        int strainB;
        std::function<double(int)> expected; // force counts at file sample i
    };
    const std::array<Case, 5> cases{{
        {"2048 samples: every second one", 2048, 1, 0, 1, [](int i) { return 32.0 * i; }},
        {"512 samples: their own", 512, 1, 0, 1, [](int i) { return 16.0 * i; }},
        {"choice 2: the second channel", 1024, 2, 0, 1, [](int i) { return 32.0 * i; }},
        {"choice 0: the mean", 1024, 0, 0, 1, [](int i) { return 24.0 * i; }},
        {"the same channel twice", 1024, 0, 0, 0, [](int i) { return 16.0 * i; }},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadSyntheticBlow(c.count, 0.1f, [](int) { return 0.0f; },
                          [](int j) { return static_cast<float>(j) / 128.0f; },
                          [](int j) { return static_cast<float>(j) / 64.0f; });
        TestParamBlock p = frame.GetTestParams();
        p.overallWaveSpeed = 2.5f;
        frame.ApplyTestParams(p);
        frame.GetChannelSettings().SetBlowChannelPairs(0, 0, c.strainChoice);
        const TempFile file("choice.000");
        frame.SaveAs000File(file.path(), c.strainA, c.strainB, 0, 1);
        bool ok = false;
        const auto rec = Import(vmdfix::ReadFile(file.path()), ok);
        ASSERT_TRUE(ok);
        // The layout holds a blow of 512 samples as it is.
        const int stored = c.count == 512 ? 512 : 1024;
        EXPECT_EQ(rec->sampleCount, stored);
        for (int i = 0; i < stored; ++i)
            ASSERT_NEAR(rec->forceBlock[static_cast<std::size_t>(i)], c.expected(i), 1.0) << i;
    }
}

TEST_F(NumberedTextFrameTest, ExportThenImportGivesTheBlowBackWithinTheLayoutsRounding)
{
    // A full sine period of acceleration from sample 100 to 299, so the
    // velocity comes back to rest; a half sine of strain.
    const auto accel = [](int i) {
        return i >= 100 && i < 300
                   ? 2000.0f * static_cast<float>(std::sin(2.0 * std::numbers::pi * (i - 100) / 200.0))
                   : 0.0f;
    };
    const auto strain = [](int i) {
        return i >= 100 && i < 300 ? 10.0f * static_cast<float>(std::sin(std::numbers::pi * (i - 100) / 200.0))
                                   : 0.0f;
    };
    LoadSyntheticBlow(1024, 0.1f, accel, strain, strain);
    const TempFile file("roundtrip.000");
    frame.SaveAs000File(file.path(), 0, 1, 0, 1);

    FrameState other;
    other.SetFunctionMode(FrameState::ModeOriginalWaves);
    ASSERT_TRUE(other.Read000File(file.path()));
    const TestParamBlock& p = other.GetTestParams();
    EXPECT_FLOAT_EQ(p.pileLength, 19.5f);
    EXPECT_FLOAT_EQ(p.area, 0.1963f); // whole cm2
    EXPECT_FLOAT_EQ(p.waveSpeed, 4.0f);
    EXPECT_FLOAT_EQ(p.overallWaveSpeed, 4.0f);
    EXPECT_FLOAT_EQ(p.density, 2400.0f);
    const CBlowRecord& blow = other.GetBlowRecord();
    EXPECT_EQ(blow.GetCount(), 1024);
    EXPECT_FLOAT_EQ(blow.GetDt(), 0.1f);
    const CWaveSeries* a = blow.GetAccelChannel(0)->GetAccelCurve()->GetSeries();
    const CWaveSeries* e = blow.GetStrainChannel(0)->GetStrainCurve()->GetSeries();
    // Velocities are whole counts of 1/819.2 m/s: an acceleration is off by
    // at most two counts over 0.1 ms, 2 / 0.08192 = 24.4. Forces are whole
    // counts of 1000 / (4000 x 819.2) of strain.
    for (int i = 0; i < 1023; ++i) {
        ASSERT_NEAR(a->ValueAt(i), accel(i), 24.5f) << i;
        ASSERT_NEAR(e->ValueAt(i), strain(i), 1.0f / 3276.8f) << i;
    }
}

// A .000 file holds the velocity of each sample beside the force of the
// same sample. The export wrote the velocity one sample late (the sum of
// the accelerations before the sample), and the import read it back one
// sample early, so the program's own files round-tripped while another
// analyser's came in with the velocity one sample ahead of its force. A
// single acceleration at sample 150 changes the written velocity at 150,
// and the file read back gives it at 150 again.
TEST_F(NumberedTextFrameTest, TheVelocityStandsBesideTheForceOfItsOwnSample)
{
    LoadSyntheticBlow(1024, 0.1f, [](int i) { return i == 150 ? 1000.0f : 0.0f; },
                      [](int i) { return i >= 100 && i < 300 ? 1.0f : 0.0f; },
                      [](int i) { return i >= 100 && i < 300 ? 1.0f : 0.0f; });
    const TempFile file("aligned.000");
    ASSERT_TRUE(frame.SaveAs000File(file.path(), 0, 1, 0, 1));
    const std::vector<std::uint8_t> bytes = vmdfix::ReadFile(file.path());
    const std::vector<std::string> lines = Lines(std::string(bytes.begin(), bytes.end()));
    ASSERT_EQ(lines.size(), 141u);
    // Sample k of the velocity block: row 12 + k / 16, column k % 16.
    const auto velocity = [&lines](int k) {
        return std::stoi(lines[static_cast<std::size_t>(12 + k / 16)].substr(static_cast<std::size_t>(5 * (k % 16)), 5));
    };
    EXPECT_EQ(velocity(149), 0);
    // 1000 m/s2 over 0.1 ms: 0.1 m/s, 81.92 counts, kept as the nearest.
    EXPECT_EQ(velocity(150), 82);
    EXPECT_EQ(velocity(151), 82);

    FrameState other;
    other.SetFunctionMode(FrameState::ModeOriginalWaves);
    ASSERT_TRUE(other.Read000File(file.path()));
    const CWaveSeries* a = other.GetBlowRecord().GetAccelChannel(0)->GetAccelCurve()->GetSeries();
    EXPECT_NEAR(a->ValueAt(149), 0.0f, 1.0f);
    EXPECT_NEAR(a->ValueAt(150), 1000.0f, 12.5f); // a count of 1/819.2 m/s over 0.1 ms
    EXPECT_NEAR(a->ValueAt(151), 0.0f, 1.0f);
}

TEST(NumberedTextTest, ExportKeepsEveryValueInsideItsColumn)
{
    const ClockScope clock;
    PdaRecord rec;
    rec.area = 1.0e7f;         // 10000 m2 in 0.001 m2
    rec.waveSpeed = 100000.0f; // 100 km/s
    rec.length = 150.0f;
    rec.density1 = 2400.0f;
    rec.rawSpecificWeight = 2.4f;
    rec.sampleInterval = 100;
    rec.forceBlock[2] = 1e-5f; // 1e-5 x 100000 x 819.2 = 819 counts
    PdaRecord wide = rec;
    const std::string text = CPdaTextConverter::ExportPakText(rec);
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    bool ok = false;
    const auto back = Import(bytes, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(back->area, 999999.0f);
    EXPECT_EQ(back->waveSpeed, 99999.0f);
    EXPECT_EQ(back->rawLength, 150.0f);
    EXPECT_FLOAT_EQ(back->rawSpecificWeight, 2.4f);
    EXPECT_EQ(back->forceBlock[2], 819.0f);

    // Samples far beyond five characters are written at the ends of their
    // columns, which read back as no record's: the reader refuses them
    // rather than take 99999 for the sample.
    wide.forceBlock[0] = 1.0f; // 1 x 100000 x 819.2
    wide.forceBlock[1] = -1.0f;
    const std::string wideText = CPdaTextConverter::ExportPakText(wide);
    EXPECT_NE(wideText.find("FOR:\r\n99999-9999  819    0"), std::string::npos);
    const LanguageScope english(1);
    std::string fault;
    PdaRecord refused;
    EXPECT_FALSE(CPdaTextConverter::ImportPdaText(std::vector<std::uint8_t>(wideText.begin(), wideText.end()), refused,
                                                  &fault));
    EXPECT_EQ(fault, "force sample 1 is 99999 (the end of its five-character column: a value beyond the format's "
                     "columns)");
}

} // namespace
