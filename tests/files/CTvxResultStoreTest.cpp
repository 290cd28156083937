// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CTvxResultStore.h"

#include "AppSettings.h"
#include "CCaseCalc.h"
#include "CTvxModel.h"
#include "MessageSink.h"
#include "SampleBlow.h"
#include "WriterFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kTag = 0;
constexpr std::size_t kInfo = CFitFile::kInfoOffset;
constexpr std::size_t kCase = CFitFile::kCaseOffset;
constexpr std::size_t kWave = CFitFile::kWaveOffset;
constexpr std::size_t kSettings = CFitFile::kSettingsOffset;
constexpr std::size_t kSoil = CFitFile::kSoilOffset;
constexpr std::size_t kSegments = CFitFile::kSegmentOffset;

// Little-endian reads of the image, independent of the writer's own code.
std::uint32_t U32At(const std::vector<std::uint8_t>& b, std::size_t off)
{
    return static_cast<std::uint32_t>(b.at(off)) | static_cast<std::uint32_t>(b.at(off + 1)) << 8
        | static_cast<std::uint32_t>(b.at(off + 2)) << 16 | static_cast<std::uint32_t>(b.at(off + 3)) << 24;
}
float F32At(const std::vector<std::uint8_t>& b, std::size_t off)
{
    const std::uint32_t u = U32At(b, off);
    float f = 0.0f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}
std::int32_t I32At(const std::vector<std::uint8_t>& b, std::size_t off)
{
    return static_cast<std::int32_t>(U32At(b, off));
}
// The text of a field of `width` bytes; the rest of the field must be zero.
std::string TextAt(const std::vector<std::uint8_t>& b, std::size_t off, std::size_t width)
{
    std::string s;
    std::size_t i = 0;
    for (; i < width && b.at(off + i) != 0; ++i)
        s.push_back(static_cast<char>(b[off + i]));
    for (; i < width; ++i)
        EXPECT_EQ(b[off + i], 0) << "padding at " << off + i;
    return s;
}

class CTvxResultStoreTest : public ::testing::Test {
protected:
    CTvxResultStoreTest()
    {
        g_UiLanguage = 1;
        sampleblow::LoadSampleBlow(frame);
        frame.SetFilePath("/data/P07.VMDX");
        frame.SetCurrentBlow(3);
        LoadCase(1.0f);
        CTvxModel& model = frame.GetTvxModel();
        model.SetPileParams(2400.0f, 4.0f, calc().GetWaveSpeed(), 19.0f, 0.2f, 1.0f, 1024, 0.05f);
        EXPECT_TRUE(model.SetMeasuredRecords(calc().GetForceSeries(), calc().GetZVSeries()));
        model.SetMatchWindowTimes(calc().GetOnsetTime(), calc().GetPeakTime());
    }
    ~CTvxResultStoreTest() override { g_PileSoilModel.Free(); }

    CCaseCalc& calc() { return frame.GetCaseCalc(); }
    CTvxModel& model() { return frame.GetTvxModel(); }

    // A blow of the given force scale with markers at 6, 8 and 18 ms.
    void LoadCase(float scale)
    {
        std::vector<float> force(1024);
        std::vector<float> zv(1024);
        for (int i = 0; i < 1024; ++i) {
            const float t = static_cast<float>(i) * 0.05f;
            force[static_cast<std::size_t>(i)] = scale * 1500.0f * sampleblow::Pulse(t, 6.0f, 4.0f);
            zv[static_cast<std::size_t>(i)] = scale * 1400.0f * sampleblow::Pulse(t, 6.0f, 4.0f);
        }
        EXPECT_TRUE(calc().SetPileParams(2400.0f, 4.0f, 3.8f, 0.2f, 0.4f, 1.5f, 60.0f));
        EXPECT_TRUE(calc().SetData(force.data(), zv.data(), 1024, 0.05f));
        EXPECT_TRUE(calc().SetTimes(6.0f, 8.0f, 18.0f));
    }

    writerfix::GlobalsGuard globals;
    RecordingMessageSink sink;
    FrameState frame;
    CTvxResultStore store;
};

} // namespace

// Every field of the six blocks lands at its offset, little-endian, the
// unaligned floats of the CASE block included; what is not named is zero.
TEST_F(CTvxResultStoreTest, SaveStateBytes)
{
    CTestInfo info;
    info.m_strProjectName = "Harbour Bridge";
    info.m_strTestCompany = "Geo Test Ltd";
    info.m_strOperator = "Lee";
    info.m_strTestDate = "2026-03-04";
    info.m_strConstructionDate = "2026-02-01";
    info.m_strPileId = "P07";
    info.m_strInstrumentModel = "QTV-M5";
    frame.SetTestInfo(info);
    calc().SetMethod(3);
    calc().SetLengthLock('C');
    TestParamBlock p = frame.GetTestParams();
    p.accelSensitivity = {1.25f, 2.5f, 3.75f, 5.0f};
    p.accelReplay = {1.5f, 1.25f, 1.125f, 1.0625f};
    p.accelPair = {true, false, true, false};
    p.strainSensitivity = {10.5f, 20.5f, 30.5f, 40.5f};
    p.strainReplay = {0.5f, 0.25f, 0.125f, 0.0625f};
    p.strainPair = {false, true, false, true};
    frame.ApplyTestParams(p);
    p = frame.GetTestParams();

    CTvxModel& m = model();
    m.SetShaftModel('I');
    m.SetToeModel('S');
    m.SetOptimiseFlag('Q', false);
    m.SetOptimiseFlag('B', false);
    m.SetOptimiseFlag('q', true);
    m.SetMatchCurve('U');
    m.SetToeValue('G', 1.5f);
    m.SetToeValue('R', 640.0f);
    m.SetToeValue('Q', 2.5f);
    m.SetToeValue('J', 0.45f);
    m.SetToeValue('M', 120.0f);
    m.SetToeValue('m', 900.0f);
    m.SetToeValue('j', 0.35f);
    m.SetSegmentValue('R', 3, 77.5f);
    frame.GetMatchView().fitWindow = true;
    frame.GetMatchView().firstSegment = 2;
    frame.GetMatchView().lastSegment = 5;
    m.Run();
    const int n = m.GetSegmentCount();
    ASSERT_GT(n, 4);
    ASSERT_EQ(m.GetSegmentValue('R', 3), 77.5f);

    StoredFitResult r;
    CTvxResultStore::SaveState(frame, r);
    ASSERT_TRUE(r.IsHeld());
    const std::vector<std::uint8_t> b = r.record->MakeImage();
    ASSERT_EQ(b.size(), kSegments + 6 * sizeof(float) * static_cast<std::size_t>(n));

    // Block 1 and 2: tag and test information.
    // The tag text, then the shaft's own Qu/Ql behind its tag in the bytes
    // the text leaves unused.
    EXPECT_EQ(TextAt(b, kTag, 12), "TarvexFit");
    EXPECT_EQ(std::string(b.begin() + kTag + 12, b.begin() + kTag + 16), "SQUQ");
    EXPECT_EQ(F32At(b, kTag + 16), m.GetShaftQuRatio());
    EXPECT_EQ(I32At(b, kTag + 20), 1);
    const std::vector<std::pair<std::size_t, std::size_t>> fields = {
        {0, 50}, {50, 50}, {100, 20}, {120, 32}, {152, 20}, {172, 20}, {192, 40}};
    const std::vector<std::string> texts = {"Harbour Bridge", "Geo Test Ltd", "Lee", "2026-03-04",
                                            "2026-02-01", "P07", "QTV-M5"};
    for (std::size_t k = 0; k < fields.size(); ++k)
        EXPECT_EQ(TextAt(b, kInfo + fields[k].first, fields[k].second), texts[k]);

    struct FloatAt {
        std::size_t off;
        float value;
    };
    const FitWaveBlock& w = r.record->GetWave();
    const std::vector<FloatAt> floats = {
        // Block 3: CASE settings, unaligned after the lock byte.
        {kCase + 0, 0.4f}, {kCase + 9, 0.0f}, {kCase + 13, 0.0f}, {kCase + 17, 0.0f},
        {kCase + 21, 6.0f}, {kCase + 25, 8.0f}, {kCase + 29, 18.0f},
        // Block 4: model data.
        {kWave + 0, 0.05f}, {kWave + 8 + 4 * 160, m.GetMeasuredForceSamples()[160]},
        {kWave + 16392 + 4 * 160, m.GetMeasuredZvSamples()[160]},
        {kWave + 163848, m.GetShaftResistance()}, {kWave + 163852, m.GetToeResistance()},
        {kWave + 163856, m.GetTotalResistance()}, {kWave + 163860, m.GetMatchQuality()},
        {kWave + 163864, 2400.0f}, {kWave + 163868, 0.0f}, {kWave + 163872, 4.0f},
        {kWave + 163876, 0.2f}, {kWave + 163880, 19.0f}, {kWave + 163884, m.GetPileDamping()},
        {kWave + 163888, 1.25f}, {kWave + 163900, 5.0f}, {kWave + 163904, 1.5f}, {kWave + 163916, 1.0625f},
        {kWave + 163936, 10.5f}, {kWave + 163948, 40.5f}, {kWave + 163952, 0.5f}, {kWave + 163964, 0.0625f},
        // Block 6: layers, ratios, toe and bounds.
        {kSoil + 0, m.GetLayerThickness(0)}, {kSoil + 196, m.GetLayerThickness(49)},
        {kSoil + 200, m.GetLayerUpper('R', 0)}, {kSoil + 400, m.GetLayerLower('R', 0)},
        {kSoil + 600, m.GetLayerUpper('Q', 0)}, {kSoil + 800, m.GetLayerLower('Q', 0)},
        {kSoil + 1000, m.GetLayerUpper('J', 0)}, {kSoil + 1200, m.GetLayerLower('J', 0)},
        {kSoil + 1400, m.GetShaftRuRatio()}, {kSoil + 1404, m.GetShaftRnRatio()},
        {kSoil + 1408, m.GetToeQuRatio()}, {kSoil + 1412, 1.5f}, {kSoil + 1416, 640.0f},
        {kSoil + 1420, 2.5f}, {kSoil + 1424, 0.45f}, {kSoil + 1428, m.GetToeRnRatio()},
        {kSoil + 1432, 0.0f}, {kSoil + 1436, 120.0f}, {kSoil + 1440, 900.0f}, {kSoil + 1444, 0.35f},
        {kSoil + 1448, m.GetDefaultUpper('R')}, {kSoil + 1452, m.GetDefaultLower('R')},
        {kSoil + 1456, m.GetDefaultUpper('Q')}, {kSoil + 1460, m.GetDefaultLower('Q')},
        {kSoil + 1464, m.GetDefaultUpper('J')}, {kSoil + 1468, m.GetDefaultLower('J')},
        // The six segment arrays: 'R' of segment 3, 'C' of the last.
        {kSegments + 4 * 3, 77.5f},
        {kSegments + 4 * (5 * static_cast<std::size_t>(n) + static_cast<std::size_t>(n - 1)),
         m.GetSegmentValue('C', n - 1)},
    };
    for (const FloatAt& f : floats)
        EXPECT_EQ(F32At(b, f.off), f.value) << "offset " << f.off;
    // Distinct values at neighbouring fields, so that a swap shows.
    EXPECT_NE(m.GetDefaultUpper('R'), m.GetDefaultLower('R'));
    EXPECT_NE(w.shaftResistance, w.toeResistance);

    struct IntAt {
        std::size_t off;
        std::int32_t value;
    };
    const std::vector<IntAt> ints = {
        {kCase + 4, 3}, {kWave + 4, 1024},
        {kWave + 163920, 1}, {kWave + 163924, 0}, {kWave + 163928, 1}, {kWave + 163932, 0},
        {kWave + 163968, 0}, {kWave + 163972, 1}, {kWave + 163976, 0}, {kWave + 163980, 1},
        {kSettings + 8, 1}, {kSettings + 12, 2}, {kSettings + 16, 5},
        {kSoil + 1472, m.GetLayerCount()}, {kSoil + 1476, n},
    };
    for (const IntAt& i : ints)
        EXPECT_EQ(I32At(b, i.off), i.value) << "offset " << i.off;
    EXPECT_EQ(b[kCase + 8], 'C');
    EXPECT_EQ(b[kSettings + 0], 'I');
    EXPECT_EQ(b[kSettings + 1], 'S');
    const std::vector<std::uint8_t> flags = {1, 0, 1, 0, 0, 1}; // R Q J B r q
    for (std::size_t k = 0; k < flags.size(); ++k)
        EXPECT_EQ(b[kSettings + 2 + k], flags[k]) << "flag " << k;
    EXPECT_EQ(b[kSettings + 20], 'U');
    // The channel curves of the file layout stay zero in memory.
    for (std::size_t off = kWave + 32776; off < kWave + 163848; off += 997)
        ASSERT_EQ(b[off], 0) << off;
    // The words the sensor table copies bit for bit come from the frame.
    EXPECT_EQ(F32At(b, kWave + 163892), p.accelSensitivity[1]);
}

// The ring keeps the ten newest, column c showing the c-th newest.
TEST_F(CTvxResultStoreTest, RingAfterThreeTenAndElevenStores)
{
    const auto toeR = [](const StoredFitResult* r) { return r->record->GetSoil().toeR; };
    int stored = 0;
    const auto storeUpTo = [&](int count) {
        for (; stored < count; ++stored) {
            model().SetToeValue('R', 100.0f + static_cast<float>(stored + 1));
            store.StoreResult(frame);
        }
    };
    storeUpTo(3);
    EXPECT_EQ(store.GetResultCount(), 3);
    EXPECT_EQ(toeR(store.NewestResult(1)), 103.0f);
    EXPECT_EQ(toeR(store.NewestResult(2)), 102.0f);
    EXPECT_EQ(toeR(store.NewestResult(3)), 101.0f);
    for (const int c : {0, 4, 5, 10, 11})
        EXPECT_EQ(store.NewestResult(c), nullptr) << c;

    storeUpTo(10);
    EXPECT_EQ(store.GetResultCount(), 10);
    EXPECT_EQ(toeR(store.NewestResult(1)), 110.0f);
    EXPECT_EQ(toeR(store.NewestResult(10)), 101.0f);

    storeUpTo(11);
    EXPECT_EQ(store.GetResultCount(), 10);
    EXPECT_EQ(toeR(store.NewestResult(1)), 111.0f);
    EXPECT_EQ(toeR(store.NewestResult(10)), 102.0f);
    for (int c = 1; c <= 10; ++c)
        EXPECT_NE(toeR(store.NewestResult(c)), 101.0f) << c;

    // "Auto Res" only after an automatic fit; a reset empties ring and
    // "Auto Res" but not "Cur State".
    EXPECT_EQ(store.AutoResult(), nullptr);
    EXPECT_EQ(store.CurState(), nullptr);
    store.StoreAutoResult(frame);
    store.StoreCurState(frame);
    ASSERT_NE(store.AutoResult(), nullptr);
    store.ResetResults();
    EXPECT_EQ(store.GetResultCount(), 0);
    EXPECT_EQ(store.NewestResult(1), nullptr);
    EXPECT_EQ(store.AutoResult(), nullptr);
    EXPECT_NE(store.CurState(), nullptr);
}

namespace {

// Records the model operations a restore calls, by name.
struct RecordingModel {
    std::vector<std::string> calls;
    void Note(const std::string& name)
    {
        if (calls.empty() || calls.back() != name)
            calls.push_back(name);
    }
    void SetPileParams(float, float, float, float, float, float, int, float) { Note("SetPileParams"); }
    void SetPileDamping(float) { Note("SetPileDamping"); }
    bool SetMeasuredRecords(const CWaveSeries&, const CWaveSeries&)
    {
        Note("SetMeasuredRecords");
        return builds;
    }
    void SetMatchWindowTimes(float, float) { Note("SetMatchWindowTimes"); }
    void SetShaftModel(char) { Note("SetShaftModel"); }
    void SetToeModel(char) { Note("SetToeModel"); }
    void SetOptimiseFlag(char, bool, int) { Note("SetOptimiseFlag"); }
    void ResetOptimiseRange() { Note("ResetOptimiseRange"); }
    void SetOptimiseRange(int, int) { Note("SetOptimiseRange"); }
    void SetMatchCurve(char) { Note("SetMatchCurve"); }
    void SetLayerThickness(int, float) { Note("SetLayerThickness/Bounds"); }
    void SetLayerBounds(char, int, float, float) { Note("SetLayerThickness/Bounds"); }
    void SetLayerCount(int) { Note("SetLayerCount"); }
    void SetGradeDepth(float) { Note("SetGradeDepth"); }
    void SetSegmentValue(char, int, float) { Note("SetSegmentValue"); }
    void SetShaftRuRatio(float) { Note("SetShaftRuRatio"); }
    void SetShaftRnRatio(float) { Note("SetShaftRnRatio"); }
    void SetShaftQuRatio(float) { Note("SetShaftQuRatio"); }
    void SetToeValue(char letter, float) { Note(std::string("SetToeValue ") + letter); }
    void SetToeRnRatio(float) { Note("SetToeRnRatio"); }
    void SetToeQuRatio(float) { Note("SetToeQuRatio"); }
    void SetDefaultBounds(char, float, float) { Note("SetDefaultBounds"); }
    void ApplyLayerBounds() { Note("ApplyLayerBounds"); }
    void Run() { Note("Run"); }
    bool builds = true;
};

} // namespace

// The pile is rebuilt from the current waves before the grid is filled and
// the soil applied; layer bounds before segment values, segment values
// before the ratios that carry into them, the bounds applied last, one run.
TEST_F(CTvxResultStoreTest, RestoreCallOrder)
{
    StoredFitResult r;
    CTvxResultStore::SaveState(frame, r);
    RecordingModel fake;
    FrameState::MatchViewState view;
    RestoreFitResult(r, calc(), fake, view, [&] { fake.Note("FillModelGrid"); });
    const std::vector<std::string> expected = {
        "SetPileParams", "SetPileDamping", "SetMeasuredRecords", "SetMatchWindowTimes", "FillModelGrid",
        "SetShaftModel", "SetToeModel", "SetOptimiseFlag", "ResetOptimiseRange", "SetMatchCurve",
        "SetLayerThickness/Bounds", "SetLayerCount", "SetGradeDepth", "SetSegmentValue", "SetShaftRuRatio", "SetShaftRnRatio",
        "SetShaftQuRatio", "SetToeValue G", "SetToeValue R", "SetToeValue Q", "SetToeValue J",
        "SetToeValue M", "SetToeValue m", "SetToeValue j", "SetToeRnRatio", "SetToeQuRatio",
        "SetDefaultBounds", "ApplyLayerBounds", "Run"};
    EXPECT_EQ(fake.calls, expected);
    EXPECT_TRUE(view.resultMode);

    // Current waves that build no pile: nothing of the record is applied.
    RecordingModel refusing;
    refusing.builds = false;
    EXPECT_FALSE(RestoreFitResult(r, calc(), refusing, view, [] {}));
    EXPECT_EQ(refusing.calls.back(), "SetMeasuredRecords");
}

// A restore gives back the model that was stored, its shaft Qu/Ql ratio and
// layer count included (the fit record's layout keeps only the toe's ratio),
// on the waves of the blow that is current now.
TEST_F(CTvxResultStoreTest, RestoreGivesBackTheStoredModel)
{
    CTvxModel& m = model();
    m.SetShaftQuRatio(0.6f);
    m.SetToeQuRatio(0.9f);
    m.SetLayerCount(7);
    m.SetToeValue('R', 555.0f);
    m.SetSegmentValue('Q', 2, 3.25f);
    m.SetMatchCurve('F');
    frame.GetMatchView().fitWindow = true;
    frame.GetMatchView().firstSegment = 1;
    frame.GetMatchView().lastSegment = 4;
    m.Run();
    const float storedMq = m.GetMatchQuality();
    store.StoreResult(frame);
    const StoredFitResult& r = *store.NewestResult(1);
    EXPECT_EQ(r.blow, 3);
    EXPECT_EQ(r.file, "/data/P07.VMDX");
    EXPECT_TRUE(r.IsFromCurrentBlow(frame));

    // Another blow becomes current, with other waves; the model is edited.
    frame.SetCurrentBlow(4);
    EXPECT_FALSE(r.IsFromCurrentBlow(frame));
    LoadCase(1.5f);
    m.SetPileParams(2400.0f, 4.0f, calc().GetWaveSpeed(), 19.0f, 0.2f, 1.0f, 1024, 0.05f);
    ASSERT_TRUE(m.SetMeasuredRecords(calc().GetForceSeries(), calc().GetZVSeries()));
    frame.GetMatchView() = {};

    int grids = 0;
    ASSERT_TRUE(RestoreFitResult(r, calc(), m, frame.GetMatchView(), [&] {
        ++grids;
        EXPECT_NE(m.GetToeValue('R'), 555.0f);
    }));
    EXPECT_EQ(grids, 1);
    EXPECT_FLOAT_EQ(m.GetShaftQuRatio(), 0.6f);
    EXPECT_FLOAT_EQ(m.GetToeQuRatio(), 0.9f);
    EXPECT_EQ(m.GetLayerCount(), 7);
    EXPECT_EQ(m.GetToeValue('R'), 555.0f);
    EXPECT_EQ(m.GetSegmentValue('Q', 2), 3.25f);
    EXPECT_EQ(m.GetMatchCurve(), 'F');
    EXPECT_TRUE(frame.GetMatchView().fitWindow);
    EXPECT_TRUE(frame.GetMatchView().resultMode);
    EXPECT_EQ(frame.GetMatchView().firstSegment, 1);
    EXPECT_EQ(frame.GetMatchView().lastSegment, 4);
    int first = 0;
    int last = 0;
    m.GetOptimiseRange(first, last);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 4);
    // The measured curves are the current blow's, so the match differs.
    EXPECT_EQ(m.GetMeasuredForceSamples()[160], calc().GetForceSeries().ValueAt(160));
    EXPECT_NE(m.GetMatchQuality(), storedMq);
}
