// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CFitFile.h"

#include "AppSettings.h"
#include "BinaryFile.h"
#include "BlowFault.h"
#include "ByteReader.h"
#include "ByteWriter.h"
#include "FileFault.h"
#include "MessageSink.h"
#include "ModelRanges.h"
#include "PileParamCheck.h"

#include <algorithm>
#include <cmath>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string_view>

namespace {

template <std::size_t N>
void ReadFloats(ByteReader& in, std::array<float, N>& values)
{
    in.readF32s(values);
}

template <std::size_t N>
void WriteFloats(ByteWriter& out, const std::array<float, N>& values)
{
    out.writeF32s(values);
}

void ReadChar(ByteReader& in, char& c)
{
    std::uint8_t b = 0;
    in.readU8(b);
    c = static_cast<char>(b);
}

void ShowCantOpen()
{
    ShowMessage("Can't Open File", "ERROR", MsgBox::MB_OK);
}

// The model's time steps over the record, as the model counts them: a step
// is the travel time of a segment there and back. Negative when there is
// no such count (the model then builds nothing).
double ModelStepCount(float L, int segments, float waveSpeed, int samples, float dt)
{
    if (segments < 1)
        return -1.0;
    const float h = L / static_cast<float>(segments);
    const float step = 2.0f * h / waveSpeed;
    const float steps = static_cast<float>(samples) * dt / step;
    return steps >= 0.0f ? static_cast<double>(steps) : -1.0;
}

} // namespace

// --- Blocks -------------------------------------------------------------------

void FitCaseBlock::Read(ByteReader& in)
{
    in.readF32(jc);
    in.readI32(method);
    ReadChar(in, lengthLock);
    in.readF32(ratedEnergy);
    in.readF32(dropHeight);
    in.readF32(hammerWeight);
    in.readF32(t0);
    in.readF32(t1);
    in.readF32(t2);
}

void FitCaseBlock::Write(ByteWriter& out) const
{
    out.writeF32(jc);
    out.writeI32(method);
    out.writeU8(static_cast<std::uint8_t>(lengthLock));
    out.writeF32(ratedEnergy);
    out.writeF32(dropHeight);
    out.writeF32(hammerWeight);
    out.writeF32(t0);
    out.writeF32(t1);
    out.writeF32(t2);
}

void FitWaveBlock::Read(ByteReader& in)
{
    in.readF32(dt);
    in.readI32(count);
    ReadFloats(in, force);
    ReadFloats(in, zv);
    for (Samples& curve : accel)
        ReadFloats(in, curve);
    for (Samples& curve : strain)
        ReadFloats(in, curve);
    in.readF32(shaftResistance);
    in.readF32(toeResistance);
    in.readF32(totalResistance);
    in.readF32(matchQuality);
    in.readF32(density);
    in.readF32(ratedEnergy);
    in.readF32(waveSpeed);
    in.readF32(area);
    in.readF32(pileLength);
    in.readF32(pileDamping);
    ReadChannelTables(in, *this);
}

void FitWaveBlock::Write(ByteWriter& out) const
{
    out.writeF32(dt);
    out.writeI32(count);
    WriteFloats(out, force);
    WriteFloats(out, zv);
    for (const Samples& curve : accel)
        WriteFloats(out, curve);
    for (const Samples& curve : strain)
        WriteFloats(out, curve);
    out.writeF32(shaftResistance);
    out.writeF32(toeResistance);
    out.writeF32(totalResistance);
    out.writeF32(matchQuality);
    out.writeF32(density);
    out.writeF32(ratedEnergy);
    out.writeF32(waveSpeed);
    out.writeF32(area);
    out.writeF32(pileLength);
    out.writeF32(pileDamping);
    WriteChannelTables(out, *this);
}

void FitSettingsBlock::Read(ByteReader& in)
{
    ReadChar(in, shaftModel);
    ReadChar(in, toeModel);
    in.readBytes(std::span<std::uint8_t>(optimise));
    in.readU32(fitWindow);
    in.readI32(firstSegment);
    in.readI32(lastSegment);
    ReadChar(in, matchCurve);
}

void FitSettingsBlock::Write(ByteWriter& out) const
{
    out.writeU8(static_cast<std::uint8_t>(shaftModel));
    out.writeU8(static_cast<std::uint8_t>(toeModel));
    out.writeBytes(std::span<const std::uint8_t>(optimise));
    out.writeU32(fitWindow);
    out.writeI32(firstSegment);
    out.writeI32(lastSegment);
    out.writeU8(static_cast<std::uint8_t>(matchCurve));
}

void FitSoilBlock::Read(ByteReader& in)
{
    for (Layers* layers : {&thickness, &upperR, &lowerR, &upperQ, &lowerQ, &upperJ, &lowerJ})
        ReadFloats(in, *layers);
    for (float* v : {&shaftRuRatio, &shaftRnRatio, &quRatio, &toeGap, &toeR, &toeQ, &toeJ,
                     &toeRnRatio, &gradeDepth, &toePlugWeight, &toeRadiationWeight,
                     &toeRadiationDamping, &toeUpperR, &toeLowerR, &toeUpperQ, &toeLowerQ,
                     &toeUpperJ, &toeLowerJ})
        in.readF32(*v);
    in.readI32(layerCount);
    in.readI32(segmentCount);
}

void FitSoilBlock::Write(ByteWriter& out) const
{
    for (const Layers* layers : {&thickness, &upperR, &lowerR, &upperQ, &lowerQ, &upperJ, &lowerJ})
        WriteFloats(out, *layers);
    for (const float v : {shaftRuRatio, shaftRnRatio, quRatio, toeGap, toeR, toeQ, toeJ,
                          toeRnRatio, gradeDepth, toePlugWeight, toeRadiationWeight,
                          toeRadiationDamping, toeUpperR, toeLowerR, toeUpperQ, toeLowerQ,
                          toeUpperJ, toeLowerJ})
        out.writeF32(v);
    out.writeI32(layerCount);
    out.writeI32(segmentCount);
}

// --- The record -----------------------------------------------------------------

namespace {

// The shaft's own Qu/Ql ratio in the tag block's bytes 12 to 19, which
// neither "Fit" nor the "TarvexFit" of a record kept in memory reaches.
constexpr std::size_t kShaftQuOffset = 12;
constexpr std::array<char, 4> kShaftQuTag = {'S', 'Q', 'U', 'Q'};

std::optional<float> KeptShaftQuRatio(const ResultTagBlock& tag)
{
    if (!std::equal(kShaftQuTag.begin(), kShaftQuTag.end(), tag.tag.begin() + kShaftQuOffset))
        return std::nullopt;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(tag.tag.data()) + kShaftQuOffset + kShaftQuTag.size();
    ByteReader in(std::span<const std::uint8_t>(bytes, sizeof(float)));
    float ratio = 0.0f;
    if (!in.readF32(ratio) || !ModelRanges::RatioRange(ModelRanges::Ratio::ShaftQu).Holds(ratio))
        return std::nullopt;
    return ratio;
}

void KeepShaftQuRatio(ResultTagBlock& tag, std::optional<float> ratio)
{
    auto* kept = tag.tag.data() + kShaftQuOffset;
    std::fill(kept, tag.tag.data() + tag.tag.size(), '\0');
    if (!ratio)
        return;
    ByteWriter out;
    out.writeBytes(std::span<const char>(kShaftQuTag));
    out.writeF32(*ratio);
    std::memcpy(kept, out.data().data(), out.data().size());
}

} // namespace

int CFitFile::ModelSegmentCount(float L)
{
    const float segmentLength = std::clamp(L / 40.0f, 0.5f, 1.0f);
    const float segments = L / segmentLength;
    if (!(segments >= 2.0f))
        return 0;
    if (!(segments < 2147483648.0f))
        return -1;
    return static_cast<int>(segments);
}

bool CFitFile::Read(const std::string& path)
{
    m_strFault.clear();
    BinaryFile file;
    std::vector<std::uint8_t> image;
    bool read = file.Open(path, BinaryFile::Mode::Read, kLongestFile);
    if (!read) {
        m_strFault = filefault::OpenFailed(path, errno, kLongestFile);
    } else {
        image.resize(static_cast<std::size_t>(file.Size()));
        read = file.ReadAt(0, image) && ReadImage(image);
    }
    if (!read)
        ShowCantOpen();
    return read;
}

bool CFitFile::ReadImage(std::span<const std::uint8_t> image)
{
    auto rec = std::make_unique<CFitFile>();
    if (!rec->Parse(image)) {
        m_strFault = rec->m_strFault;
        return false;
    }
    *this = std::move(*rec);
    return true;
}

bool CFitFile::Parse(std::span<const std::uint8_t> image)
{
    const auto refuse = [this](std::string why) {
        m_strFault = std::move(why);
        return false;
    };
    // A record longer than any the format holds is damaged, from a file or
    // from memory alike.
    if (image.size() < kSegmentOffset)
        return refuse(filefault::CutShort(image.size(), kSegmentOffset));
    if (image.size() > kLongestFile)
        return refuse(filefault::TooLarge(image.size(), kLongestFile));
    ByteReader in(image);
    m_Tag.Read(in);
    m_Info.Read(in);
    // A date no test has is refused, naming it: the side panel and every
    // writer hold only the dates of the table of ranges.
    if (std::string date = m_Info.DateFault(); !date.empty())
        return refuse(std::move(date));
    m_Case.Read(in);
    m_Wave.Read(in);
    m_Settings.Read(in);
    m_Soil.Read(in);
    if (!in.ok())
        return refuse(filefault::CutShort(image.size(), kSegmentOffset));
    m_ShaftQuRatio = KeptShaftQuRatio(m_Tag);

    if (m_Tag.version != 1)
        return refuse(filefault::Value(filefault::Say("version", "版本"), m_Tag.version,
                                       filefault::Say("a fit record is version 1", "拟合结果记录为版本 1")));
    if (m_Wave.count < 1 || m_Wave.count > FitWaveBlock::kMaxSamples)
        return refuse(filefault::Value(filefault::Say("sample count", "采样点数"), m_Wave.count,
                                       filefault::Say("a record has 1 to 4096", "记录为 1 至 4096")));
    // A pile no pile can be gives a model and capacities all the same: each
    // value is named with the range a pile has. The fit's pile has one wave
    // speed, c_L = c.
    std::string fault = blowfault::SamplingAndPile(PileBlowParams{
        .testLength = m_Wave.pileLength,
        .area = m_Wave.area,
        .waveSpeed = m_Wave.waveSpeed,
        .overallWaveSpeed = m_Wave.waveSpeed,
        .density = m_Wave.density,
        .jc = m_Case.jc,
        .count = m_Wave.count,
        .dt = m_Wave.dt,
    });
    // A peak at or before the onset, or outside the record, is no blow's;
    // told as that before what it makes of t2.
    if (fault.empty())
        fault = blowfault::Markers(m_Case.t0, m_Case.t1, m_Wave.count, m_Wave.dt);
    if (fault.empty() && !(m_Case.t2 > m_Case.t1))
        fault = filefault::Say("the second marker t2 is not after the first t1", "第二标记 t2 不在第一标记 t1 之后");
    if (fault.empty())
        fault = blowfault::HammerNumbers(m_Case.dropHeight, m_Case.hammerWeight);
    if (!fault.empty())
        return refuse(fault);

    // Every stored segment exists in the model the record builds, and that
    // model stays within its bounds.
    const std::int32_t n = m_Soil.segmentCount;
    const int modelSegments = ModelSegmentCount(m_Wave.pileLength);
    // A model of fewer segments leaves the rest at their starting values
    // (one stored segment gave a shaft of 11,650 kN where 1,002 was kept):
    // the record is the pile's only with every segment of its model.
    if (n < 0 || modelSegments < 0 || modelSegments > kMaxModelSegments || n != modelSegments)
        return refuse(filefault::Value(filefault::Say("segment count", "桩段数"), n,
                                       (g_UiLanguage == 1 ? "the pile's model has "
                                                          : "该桩的模型有 ")
                                           + std::to_string(std::max(modelSegments, 0))
                                           + filefault::Say(" segments", " 段")));
    if (ModelStepCount(m_Wave.pileLength, modelSegments, m_Wave.waveSpeed, m_Wave.count,
                       m_Wave.dt) > static_cast<double>(kMaxModelSteps))
        return refuse(filefault::Say("the pile, wave speed and sampling give a model too long to simulate",
                                     "桩长、波速与采样给出的模型过长，无法计算"));
    const auto count = static_cast<std::size_t>(n);
    const std::uint64_t needed = kSegmentOffset + std::uint64_t{count} * sizeof(float) * kArrays;
    if (needed > image.size())
        return refuse(filefault::CutShort(image.size(), needed));

    for (std::vector<float>& values : m_Segments) {
        values.resize(count);
        for (float& v : values)
            in.readF32(v);
    }
    if (!in.ok())
        return refuse(filefault::CutShort(image.size(), needed));
    // The earlier program gave a pile of more than 25.07 m perimeter (a wall
    // panel) a default toe bound above the model's cap; the model holds no
    // toe above the cap, so such a bound acts as the cap and is read as it.
    if (std::isfinite(m_Soil.toeUpperR) && m_Soil.toeUpperR > ModelRanges::kToeResistanceMax) {
        const std::string stored = PileParamCheck::Number(m_Soil.toeUpperR);
        const std::string cap = PileParamCheck::Number(ModelRanges::kToeResistanceMax);
        m_strNotice = g_UiLanguage == 1
                          ? "The upper bound of the toe resistance, " + stored
                                + " kN, lies above the most the model holds; it is read as " + cap + " kN."
                          : "桩端阻力上限 " + stored + " kN 超出模型所能取的最大值，按 " + cap + " kN 读入。";
        m_Soil.toeUpperR = ModelRanges::kToeResistanceMax;
    }
    fault = ModelFault();
    if (!fault.empty())
        return refuse(fault);
    return true;
}

std::string CFitFile::ModelFault() const
{
    // The model keeps its starting value in place of one it cannot hold,
    // without a word: a NaN damping changed the match quality from 0.054
    // to 0.57, a toe of -1 kN read as a mobilised toe, and a shaft of
    // 401 kPa in one segment opened as another soil. Such a value is no
    // fitted pile's (the program's fit ends only on values the model
    // holds), so the record is refused with it and the model's range.
    struct Field {
        const char* english;
        const char* chinese;
        const char* unit;
        ModelRange range;
    };
    const auto check = [](const Field& f, float value, std::string_view where, std::string_view whereZh) -> std::string {
        if (f.range.Holds(value))
            return {};
        const bool english = g_UiLanguage == 1;
        std::string what = english ? std::string(f.english) + std::string(where)
                                   : std::string(whereZh) + std::string(f.chinese);
        std::string number = PileParamCheck::Refused(value, f.range.low, f.range.high);
        if (f.unit[0] != '\0')
            number += std::string(" ") + f.unit;
        const std::string low = PileParamCheck::Number(f.range.low);
        const std::string high = PileParamCheck::Number(f.range.high);
        const std::string range = std::isnan(value)
                                      ? filefault::Say("a model's value is a number", "模型取值须为数")
                                      : (english ? "a model's value is " + low + " to " + high
                                                 : "模型取值为 " + low + " 至 " + high);
        return english ? what + " " + number + " (" + range + ")" : what + " " + number + "（" + range + "）";
    };
    // In file order, as CFitFile::kSegmentLetters has them.
    static const std::array<Field, kArrays> kSegmentFields{{
        {"shaft resistance", "桩侧阻力", "kPa", ModelRanges::Segment('R')},
        {"shaft quake", "桩侧弹限", "mm", ModelRanges::Segment('Q')},
        {"shaft damping", "桩侧阻尼", "s/m", ModelRanges::Segment('J')},
        {"impedance", "阻抗", "", ModelRanges::Segment('Z')},
        {"area", "面积", "m²", ModelRanges::Segment('A')},
        {"perimeter", "周长", "m", ModelRanges::Segment('C')},
    }};
    for (std::size_t k = 0; k < kArrays; ++k) {
        const std::vector<float>& values = m_Segments[k];
        for (std::size_t i = 0; i < values.size(); ++i) {
            const std::string n = std::to_string(i + 1);
            std::string fault = check(kSegmentFields[k], values[i], " of segment " + n, "第 " + n + " 段");
            if (!fault.empty())
                return fault;
        }
    }
    const FitSoilBlock& soil = m_Soil;
    // Every layer is restored, those below the pile too. A layer of no
    // thickness bounds no segment: its bounds are not read as the soil's
    // (a record may leave the layers it does not use all 0).
    const Field thickness{"thickness", "厚度", "m", ModelRanges::LayerThickness()};
    const std::array<std::pair<Field, const FitSoilBlock::Layers*>, 6> bounds{{
        {{"upper bound of shaft resistance", "桩侧阻力上限", "kPa", ModelRanges::Segment('R')}, &soil.upperR},
        {{"lower bound of shaft resistance", "桩侧阻力下限", "kPa", ModelRanges::Segment('R')}, &soil.lowerR},
        {{"upper bound of shaft quake", "桩侧弹限上限", "mm", ModelRanges::Bound(ModelRanges::Segment('Q'), 'Q')}, &soil.upperQ},
        {{"lower bound of shaft quake", "桩侧弹限下限", "mm", ModelRanges::Bound(ModelRanges::Segment('Q'), 'Q')}, &soil.lowerQ},
        {{"upper bound of shaft damping", "桩侧阻尼上限", "s/m", ModelRanges::Segment('J')}, &soil.upperJ},
        {{"lower bound of shaft damping", "桩侧阻尼下限", "s/m", ModelRanges::Segment('J')}, &soil.lowerJ},
    }};
    for (std::size_t i = 0; i < static_cast<std::size_t>(FitSoilBlock::kLayers); ++i) {
        const std::string n = std::to_string(i + 1);
        const std::string where = " of layer " + n;
        const std::string whereZh = "第 " + n + " 层";
        std::string fault = check(thickness, soil.thickness[i], where, whereZh);
        const bool bounding = soil.thickness[i] > 0.0f;
        for (std::size_t b = 0; b < bounds.size() && fault.empty() && bounding; ++b)
            fault = check(bounds[b].first, (*bounds[b].second)[i], where, whereZh);
        if (!fault.empty())
            return fault;
    }
    using Ratio = ModelRanges::Ratio;
    const std::array<std::pair<Field, float>, 18> own{{
        {{"toe gap", "桩端间隙", "mm", ModelRanges::Toe('G')}, soil.toeGap},
        {{"toe resistance", "桩端阻力", "kN", ModelRanges::Toe('R')}, soil.toeR},
        {{"toe quake", "桩端弹限", "mm", ModelRanges::Toe('Q')}, soil.toeQ},
        {{"toe damping", "桩端阻尼", "s/m", ModelRanges::Toe('J')}, soil.toeJ},
        {{"toe plug weight", "桩端土塞重", "kg", ModelRanges::Toe('M')}, soil.toePlugWeight},
        {{"toe radiation weight", "桩端辐射质量", "kg", ModelRanges::Toe('m')}, soil.toeRadiationWeight},
        {{"toe radiation damping", "桩端辐射阻尼", "", ModelRanges::Toe('j')}, soil.toeRadiationDamping},
        {{"upper bound of toe resistance", "桩端阻力上限", "kN", ModelRanges::Toe('R')}, soil.toeUpperR},
        {{"lower bound of toe resistance", "桩端阻力下限", "kN", ModelRanges::Toe('R')}, soil.toeLowerR},
        {{"upper bound of toe quake", "桩端弹限上限", "mm", ModelRanges::Bound(ModelRanges::Toe('Q'), 'Q')}, soil.toeUpperQ},
        {{"lower bound of toe quake", "桩端弹限下限", "mm", ModelRanges::Bound(ModelRanges::Toe('Q'), 'Q')}, soil.toeLowerQ},
        {{"upper bound of toe damping", "桩端阻尼上限", "s/m", ModelRanges::Toe('J')}, soil.toeUpperJ},
        {{"lower bound of toe damping", "桩端阻尼下限", "s/m", ModelRanges::Toe('J')}, soil.toeLowerJ},
        {{"shaft Ru/Rl", "桩侧 Ru/Rl", "", ModelRanges::RatioRange(Ratio::ShaftRu)}, soil.shaftRuRatio},
        {{"shaft Rn/Rl", "桩侧 Rn/Rl", "", ModelRanges::RatioRange(Ratio::ShaftRn)}, soil.shaftRnRatio},
        // The file's one Qu/Ql, which the toe and the shaft take.
        {{"Qu/Ql", "Qu/Ql", "", ModelRanges::RatioRange(Ratio::ToeQu)}, soil.quRatio},
        {{"toe Rn/Rl", "桩端 Rn/Rl", "", ModelRanges::RatioRange(Ratio::ToeRn)}, soil.toeRnRatio},
        {{"pile damping", "桩身阻尼", "", ModelRanges::PileDamping()}, m_Wave.pileDamping},
    }};
    for (const auto& [field, value] : own) {
        std::string fault = check(field, value, "", "");
        if (!fault.empty())
            return fault;
    }
    // A value between bounds that cross has no place: the fit left the toe
    // where it was and named no bound.
    const auto crossed = [](const char* what, const char* whatZh, const char* unit, float lower, float upper,
                            const std::string& where, const std::string& whereZh) -> std::string {
        if (lower <= upper)
            return {};
        const std::string low = PileParamCheck::Number(lower) + " " + unit;
        const std::string up = PileParamCheck::Number(upper) + " " + unit;
        return g_UiLanguage == 1 ? "upper bound of " + std::string(what) + where + " " + up + " (below its lower bound "
                                       + low + "; a lower bound is at most its upper)"
                                 : whereZh + whatZh + "上限 " + up + "（低于其下限 " + low + "；下限不得大于上限）";
    };
    for (std::size_t i = 0; i < static_cast<std::size_t>(FitSoilBlock::kLayers); ++i) {
        if (!(soil.thickness[i] > 0.0f))
            continue;
        const std::string n = std::to_string(i + 1);
        const std::string where = " of layer " + n;
        const std::string whereZh = "第 " + n + " 层";
        for (std::string fault : {crossed("shaft resistance", "桩侧阻力", "kPa", soil.lowerR[i], soil.upperR[i], where, whereZh),
                                  crossed("shaft quake", "桩侧弹限", "mm", soil.lowerQ[i], soil.upperQ[i], where, whereZh),
                                  crossed("shaft damping", "桩侧阻尼", "s/m", soil.lowerJ[i], soil.upperJ[i], where, whereZh)}) {
            if (!fault.empty())
                return fault;
        }
    }
    for (std::string fault : {crossed("toe resistance", "桩端阻力", "kN", soil.toeLowerR, soil.toeUpperR, "", ""),
                              crossed("toe quake", "桩端弹限", "mm", soil.toeLowerQ, soil.toeUpperQ, "", ""),
                              crossed("toe damping", "桩端阻尼", "s/m", soil.toeLowerJ, soil.toeUpperJ, "", "")}) {
        if (!fault.empty())
            return fault;
    }
    return GroundFault();
}

std::string CFitFile::GroundFault() const
{
    // The ground lies inside the pile: from the gauges (0, what a record
    // that does not know it holds) to above the toe. The model used to take
    // any other value as 0 without a word, so that a NaN ground put all of
    // a 17 m pile into the soil and showed 19 m embedded.
    const float depth = m_Soil.gradeDepth;
    const float length = m_Wave.pileLength;
    if (std::isfinite(depth) && depth >= 0.0f && depth < length)
        return {};
    const bool english = g_UiLanguage == 1;
    const std::string value = PileParamCheck::Number(depth) + " m";
    if (std::isnan(depth))
        return english ? "ground depth " + value + " (the ground's depth is a number)"
                       : "地面深度 " + value + "（地面深度须为数）";
    const std::string pile = PileParamCheck::Number(length);
    return english ? "ground depth " + value + " (the ground lies 0 m to less than the pile's " + pile
                         + " m below the gauges)"
                   : "地面深度 " + value + "（地面位于传感器下 0 m 至桩长 " + pile + " m 以内）";
}

bool CFitFile::ReadHeader(const std::string& path)
{
    BinaryFile file;
    if (!file.Open(path, BinaryFile::Mode::Read, kLongestFile))
        return false;
    std::array<std::uint8_t, kCaseOffset> head{};
    if (!file.ReadAt(0, head))
        return false;
    ByteReader in(head);
    ResultTagBlock tag;
    ResultInfoBlock info;
    tag.Read(in);
    info.Read(in);
    m_Tag = tag;
    m_Info = info;
    return true;
}

std::vector<std::uint8_t> CFitFile::MakeImage() const
{
    const auto n = static_cast<std::size_t>(std::max(m_Soil.segmentCount, 0));
    ByteWriter out;
    out.reserve(kSegmentOffset + n * sizeof(float) * kArrays);
    ResultTagBlock tag = m_Tag;
    KeepShaftQuRatio(tag, m_ShaftQuRatio);
    tag.Write(out);
    m_Info.Write(out);
    m_Case.Write(out);
    m_Wave.Write(out);
    m_Settings.Write(out);
    m_Soil.Write(out);
    for (const std::vector<float>& values : m_Segments) {
        for (std::size_t i = 0; i < n; ++i)
            out.writeF32(i < values.size() ? values[i] : 0.0f);
    }
    return out.data();
}

bool CFitFile::Write(const std::string& path)
{
    m_Tag.SetTagText("Fit");
    m_Tag.version = 1;
    const auto n = static_cast<std::size_t>(std::max(m_Soil.segmentCount, 0));
    for (const std::vector<float>& values : m_Segments) {
        if (values.size() != n)
            return false;
    }
    return SaveResultImage(path, MakeImage());
}

void CFitFile::SetBlocks(const ResultTagBlock& tag, const ResultInfoBlock& info,
                         const FitCaseBlock& caseBlock, const FitWaveBlock& wave,
                         const FitSettingsBlock& settings, const FitSoilBlock& soil)
{
    m_Tag = tag;
    m_Info = info;
    m_Case = caseBlock;
    m_Wave = wave;
    m_Settings = settings;
    m_Soil = soil;
}

void CFitFile::SetSegmentValues(int k, std::vector<float> values)
{
    if (k >= 0 && k < kArrays)
        m_Segments[static_cast<std::size_t>(k)] = std::move(values);
}

std::span<const float> CFitFile::GetSegmentValues(int k) const
{
    if (k < 0 || k >= kArrays)
        return {};
    return m_Segments[static_cast<std::size_t>(k)];
}

float StoredPerimeter(const CFitFile& rec)
{
    static_assert(CFitFile::kSegmentLetters[5] == 'C');
    const std::span<const float> perimeters = rec.GetSegmentValues(5);
    if (perimeters.empty() || !std::isfinite(perimeters.front()) || !(perimeters.front() > 0.0f))
        return 0.0f;
    return perimeters.front();
}
