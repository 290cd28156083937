// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "ResultHeaderBlocks.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

class ByteReader;
class ByteWriter;

// CASE block of the fit record (33 bytes, packed).
struct FitCaseBlock {
    static constexpr std::size_t kSize = 33;

    float jc = 0.0f;           // 0
    std::int32_t method = 0;   // 4: capacity method 1..4
    char lengthLock = 0;       // 8: 'L' or 'C'
    float ratedEnergy = 0.0f;  // 9
    float dropHeight = 0.0f;   // 13
    float hammerWeight = 0.0f; // 17
    float t0 = 0.0f;           // 21: ms
    float t1 = 0.0f;           // 25
    float t2 = 0.0f;           // 29

    void Read(ByteReader& in);
    void Write(ByteWriter& out) const;
};

// Wave and model block (163,984 bytes): the model's measured waves at the
// record's sample interval, the raw channel curves, the results and pile
// values of the model and the sensor settings. Sample arrays hold
// kMaxSamples entries; entries from count on carry no meaning.
struct FitWaveBlock {
    static constexpr std::size_t kSize = 163984;
    static constexpr int kMaxSamples = 4096;
    using Samples = std::array<float, kMaxSamples>;

    float dt = 0.0f;          // 0: ms
    std::int32_t count = 0;   // 4: n
    Samples force{};          // 8
    Samples zv{};             // 16,392
    std::array<Samples, 4> accel{};  // 32,776
    std::array<Samples, 4> strain{}; // 98,312
    float shaftResistance = 0.0f;    // 163,848
    float toeResistance = 0.0f;
    float totalResistance = 0.0f;
    float matchQuality = 0.0f;
    float density = 0.0f;     // 163,864: of the model's top impedance
    float ratedEnergy = 0.0f;
    float waveSpeed = 0.0f;   // 163,872: c of the top impedance, km/s
    float area = 0.0f;
    float pileLength = 0.0f;  // 163,880: L of the model
    float pileDamping = 0.0f;
    std::array<float, 4> accelSens{};          // 163,888
    std::array<float, 4> accelReplay{};        // 163,904
    std::array<std::uint32_t, 4> accelPair{};  // 163,920
    std::array<float, 4> strainSens{};         // 163,936
    std::array<float, 4> strainReplay{};       // 163,952
    std::array<std::uint32_t, 4> strainPair{}; // 163,968

    void Read(ByteReader& in);
    void Write(ByteWriter& out) const;
};

// Settings block (21 bytes).
struct FitSettingsBlock {
    static constexpr std::size_t kSize = 21;

    char shaftModel = 0; // 0: 'S' or 'I'
    char toeModel = 0;   // 1
    // 2: optimisation flags of 'R', 'Q', 'J', 'B', 'r', 'q'.
    std::array<std::uint8_t, 6> optimise{};
    std::uint32_t fitWindow = 0;     // 8: 1 = fit over a segment range
    std::int32_t firstSegment = 0;   // 12
    std::int32_t lastSegment = 0;    // 16
    char matchCurve = 0;             // 20: 'F', 'V', 'U' or 'D'

    void Read(ByteReader& in);
    void Write(ByteWriter& out) const;
};

// Soil block (1,480 bytes): the 50 layers with their bounds, the ratios,
// the toe values and bounds, the layer count and the segment count N.
struct FitSoilBlock {
    static constexpr std::size_t kSize = 1480;
    static constexpr int kLayers = 50;
    using Layers = std::array<float, kLayers>;

    Layers thickness{}; // 0
    Layers upperR{};    // 200
    Layers lowerR{};    // 400
    Layers upperQ{};    // 600
    Layers lowerQ{};    // 800
    Layers upperJ{};    // 1,000
    Layers lowerJ{};    // 1,200
    float shaftRuRatio = 0.0f; // 1,400
    float shaftRnRatio = 0.0f; // 1,404
    // 1,408: the toe's Qu/Ql ratio; reading applies it to the shaft too.
    float quRatio = 0.0f;
    float toeGap = 0.0f;       // 1,412: 'G'
    float toeR = 0.0f;         // 1,416
    float toeQ = 0.0f;         // 1,420
    float toeJ = 0.0f;         // 1,424
    float toeRnRatio = 0.0f;   // 1,428
    // 1,432: how far the ground stands below the gauges (m); 0 in records
    // that do not know it, which then have no pile in air.
    float gradeDepth = 0.0f;
    float toePlugWeight = 0.0f;       // 1,436: 'M'
    float toeRadiationWeight = 0.0f;  // 1,440: 'm'
    float toeRadiationDamping = 0.0f; // 1,444: 'j'
    float toeUpperR = 0.0f;    // 1,448
    float toeLowerR = 0.0f;
    float toeUpperQ = 0.0f;
    float toeLowerQ = 0.0f;
    float toeUpperJ = 0.0f;
    float toeLowerJ = 0.0f;
    std::int32_t layerCount = 0;   // 1,472: informative, not read
    std::int32_t segmentCount = 0; // 1,476: N

    void Read(ByteReader& in);
    void Write(ByteWriter& out) const;
};

// A fit result record (.fit): one signal-matching analysis, six packed
// little-endian blocks and six arrays of the N segment values:
//   0 tag "Fit" + version 1   24 test information   256 CASE block
//   289 wave and model block  164,273 settings      164,294 soil block
//   165,774 the segment values of 'R', 'Q', 'J', 'Z', 'A', 'C', N each
// The file stores neither the pile damping's effect (the model is rebuilt
// with its own), the layer count, the kinds of the optimisation flags, nor
// the test time; the shaft's Qu/Ql ratio is kept in the tag block's unused
// bytes (SetShaftQuRatio).
class CFitFile {
public:
    static constexpr std::size_t kInfoOffset = 24;
    static constexpr std::size_t kCaseOffset = 256;
    static constexpr std::size_t kWaveOffset = 289;
    static constexpr std::size_t kSettingsOffset = 164273;
    static constexpr std::size_t kSoilOffset = 164294;
    static constexpr std::size_t kSegmentOffset = 165774;
    static constexpr int kArrays = 6;
    // The letters of the six segment arrays, in file order.
    static constexpr std::array<char, kArrays> kSegmentLetters = {'R', 'Q', 'J', 'Z', 'A', 'C'};
    // Bounds of the signal-matching model a record may ask for: far above
    // any pile and record, low enough that a damaged record cannot make the
    // model allocate or simulate without end.
    static constexpr int kMaxModelSegments = 4096;
    // No fit record is longer: its arrays hold at most the model's bound
    // of segments.
    static constexpr std::uint64_t kLongestFile =
        kSegmentOffset + std::uint64_t{kMaxModelSegments} * sizeof(float) * kArrays;
    static constexpr int kMaxModelSteps = 4 * 4096;

    CFitFile() = default;

    // Reads the record. False, after "Can't Open File" and with the object
    // unchanged, when the file cannot be opened or is refused: shorter than
    // its blocks and arrays, a version other than 1, a sample count outside
    // 1..4096, t2 not after t1, pile values the CASE computation refuses
    // (density, c, area or Jc below 0), a segment count below 0 or above the
    // segments of the model the record builds, or a model beyond the bounds
    // above.
    bool Read(const std::string& path);
    // The same over a file image in memory, without a message.
    bool ReadImage(std::span<const std::uint8_t> image);
    // Why Read or ReadImage refused the record, in the interface language.
    const std::string& GetFault() const { return m_strFault; }
    // What a record read was read as other than it holds, in the interface
    // language (a toe bound above the model's cap read as the cap); empty
    // when it was read as it is.
    const std::string& GetNotice() const { return m_strNotice; }
    // Reads the tag and the test information only. False, silently and
    // with the object unchanged, when the file cannot be opened or is
    // shorter than those blocks.
    bool ReadHeader(const std::string& path);
    // Sets the tag text to "Fit" and the version to 1, then replaces the
    // file with the record. False when a segment array does not hold N
    // values (nothing is written) or, after "Can't Open File", when the file
    // cannot be written; an existing file then stays as it was.
    bool Write(const std::string& path);
    // The bytes Write stores; a short segment array is padded with 0.
    std::vector<std::uint8_t> MakeImage() const;

    void SetBlocks(const ResultTagBlock& tag, const ResultInfoBlock& info,
                   const FitCaseBlock& caseBlock, const FitWaveBlock& wave,
                   const FitSettingsBlock& settings, const FitSoilBlock& soil);
    // Array k of kSegmentLetters; it should hold N values.
    void SetSegmentValues(int k, std::vector<float> values);
    // Array k; empty outside 0..5.
    std::span<const float> GetSegmentValues(int k) const;
    // The shaft's own Qu/Ql ratio. The format's one Qu/Ql field holds the
    // toe's; the shaft's is kept in bytes the format leaves unused, bytes
    // 12 to 19 of the tag block (after the tag text's terminator), behind
    // the tag "SQUQ", and read back only behind it and inside the ratio's
    // range. Empty for a record that keeps none (the earlier program's).
    void SetShaftQuRatio(float ratio) { m_ShaftQuRatio = ratio; }
    std::optional<float> GetShaftQuRatio() const { return m_ShaftQuRatio; }

    const ResultTagBlock& GetTag() const { return m_Tag; }
    const ResultInfoBlock& GetInfo() const { return m_Info; }
    const FitCaseBlock& GetCase() const { return m_Case; }
    const FitWaveBlock& GetWave() const { return m_Wave; }
    const FitSettingsBlock& GetSettings() const { return m_Settings; }
    const FitSoilBlock& GetSoil() const { return m_Soil; }

    // The segment count the signal-matching model gives a pile of length L
    // (segments of L/40 kept within 0.5 to 1 m); 0 when it builds no pile
    // (fewer than two segments), -1 when the count does not fit an int.
    static int ModelSegmentCount(float L);

private:
    bool Parse(std::span<const std::uint8_t> image);
    // The first stored model value outside the model's range of it
    // (ModelRanges: a segment or toe value, a bound, a layer's thickness, a
    // ratio, the pile's damping), told with its value and the range; empty
    // when sound.
    std::string ModelFault() const;
    // The stored ground depth outside the pile (NaN, infinite, above the
    // gauges or at or below the toe), told with its value and the range;
    // empty when sound.
    std::string GroundFault() const;

    ResultTagBlock m_Tag;
    ResultInfoBlock m_Info;
    FitCaseBlock m_Case;
    FitWaveBlock m_Wave;
    FitSettingsBlock m_Settings;
    FitSoilBlock m_Soil;
    std::array<std::vector<float>, kArrays> m_Segments;
    std::optional<float> m_ShaftQuRatio;
    std::string m_strFault;
    std::string m_strNotice;
};

// The perimeter (m) the stored pile was fitted with, its top segment's;
// 0 where the record keeps none above 0. The model built for the record
// takes it, so that the area the toe bears on, and with it the toe's default
// bound in "Border Set", is the pile's as in the analysis that stored it.
float StoredPerimeter(const CFitFile& rec);

// Puts the stored layers of a record into a pile model: thickness and the
// R, Q and J bounds of each layer. A template over the model so that the
// restore order can be checked on a recording model.
template <class Model>
void ApplyFitLayers(const CFitFile& rec, Model& model)
{
    const FitSoilBlock& soil = rec.GetSoil();
    for (int i = 0; i < FitSoilBlock::kLayers; ++i) {
        const auto k = static_cast<std::size_t>(i);
        model.SetLayerThickness(i, soil.thickness[k]);
        model.SetLayerBounds('R', i, soil.upperR[k], soil.lowerR[k]);
        model.SetLayerBounds('Q', i, soil.upperQ[k], soil.lowerQ[k]);
        model.SetLayerBounds('J', i, soil.upperJ[k], soil.lowerJ[k]);
    }
}

// Puts the stored depth of the ground, segment values, shaft ratios, toe
// values and toe bounds of a record into a pile model and applies the layer bounds. The file's
// Qu/Ql field is the toe's; the caller says which ratio the shaft takes.
template <class Model>
void ApplyFitSegmentsAndToe(const CFitFile& rec, float shaftQuRatio, Model& model)
{
    // The ground first: a segment in air takes no resistance.
    model.SetGradeDepth(rec.GetSoil().gradeDepth);
    for (int k = 0; k < CFitFile::kArrays; ++k) {
        const std::span<const float> values = rec.GetSegmentValues(k);
        const char letter = CFitFile::kSegmentLetters[static_cast<std::size_t>(k)];
        for (std::size_t i = 0; i < values.size(); ++i)
            model.SetSegmentValue(letter, static_cast<int>(i), values[i]);
    }
    const FitSoilBlock& soil = rec.GetSoil();
    model.SetShaftRuRatio(soil.shaftRuRatio);
    model.SetShaftRnRatio(soil.shaftRnRatio);
    model.SetShaftQuRatio(shaftQuRatio);
    model.SetToeValue('G', soil.toeGap);
    model.SetToeValue('R', soil.toeR);
    model.SetToeValue('Q', soil.toeQ);
    model.SetToeValue('J', soil.toeJ);
    model.SetToeValue('M', soil.toePlugWeight);
    model.SetToeValue('m', soil.toeRadiationWeight);
    model.SetToeValue('j', soil.toeRadiationDamping);
    model.SetToeRnRatio(soil.toeRnRatio);
    model.SetToeQuRatio(soil.quRatio);
    model.SetDefaultBounds('R', soil.toeUpperR, soil.toeLowerR);
    model.SetDefaultBounds('Q', soil.toeUpperQ, soil.toeLowerQ);
    model.SetDefaultBounds('J', soil.toeUpperJ, soil.toeLowerJ);
    model.ApplyLayerBounds();
}
