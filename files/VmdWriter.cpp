// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "FrameState.h"

#include "AnsiField.h"
#include "AppSettings.h"
#include "CBlowRecord.h"
#include "CChannelSettings.h"
#include "CVmdFile.h"
#include "DataFileType.h"
#include "FileErrorMessage.h"
#include "MathOperation.h"
#include "MessageSink.h"
#include "NumericGuards.h"
#include "ProgramUtils.h"
#include "SafeSaveFile.h"
#include "TwoPairRecords.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

// Writers of the VMD family: the current blow as a one-blow .VMD, .VMD2 or
// .VMD3 file, and the valid blows of a VMD-family record as a .VMDX file.

namespace {

constexpr int kFileSamples = CVmdFile::kWriteSamples;

// The program's own .VMD3 files have always stored their dates, and the test
// time of a blow that did not come from a VMD-family record, 8 hours (the
// instruments' zone offset) later than the program shows them. Stored files
// and the instruments that read them rely on that offset, so it stays; the
// readers take it off again (CVmdFile::ReadVmd3Clock).
constexpr std::int64_t kVmd3ClockOffset = CVmdFile::kVmd3ClockOffset;

using Buffer = std::vector<float>;
using Factors4 = std::array<float, 4>;

// Runs one step of a save unless an earlier one failed, and keeps the errno
// of a failing step for the file-error message (a generic I/O error when the
// step left none, as a short write does).
template <typename Step>
bool RunStep(int& error, Step&& step)
{
    if (error != 0)
        return false;
    errno = 0;
    if (step())
        return true;
    error = errno != 0 ? errno : EIO;
    return false;
}

void ShowNoSamples()
{
    ShowInfoBox(g_UiLanguage == 1 ? "The current hammer has no data, it cannot be saved!"
                                  : "当前锤没有数据,无法进行保存操作！");
}

bool IsChannelIndex(int k)
{
    return k >= 0 && k < 4;
}

// Entry k of a four-channel table; 0 for a channel the record cannot have.
float At(const Factors4& values, int k)
{
    return IsChannelIndex(k) ? values[static_cast<std::size_t>(k)] : 0.0f;
}

std::int32_t FlagAt(const std::array<bool, 4>& flags, int k)
{
    return IsChannelIndex(k) && flags[static_cast<std::size_t>(k)] ? 1 : 0;
}

// n samples of the curve's m; zeros for a channel without data.
Buffer ResampleCurve(const CWaveSeries* series, int m, int n)
{
    Buffer out(static_cast<std::size_t>(n), 0.0f);
    if (series == nullptr || m < 1)
        return out;
    for (int i = 0; i < n; ++i)
        out[static_cast<std::size_t>(i)] = series->ValueAt(ResampledIndex(i, m, n));
    return out;
}

// n samples of an acceleration curve of m: from a longer curve each the
// acceleration over the samples it stands for, so that the velocity keeps.
Buffer ResampleAcceleration(const CWaveSeries* series, int m, int n)
{
    Buffer out(static_cast<std::size_t>(n), 0.0f);
    if (series == nullptr || m < 1)
        return out;
    for (int i = 0; i < n; ++i)
        out[static_cast<std::size_t>(i)] = ResampledAcceleration(series, i, m, n);
    return out;
}

// n samples resampled from a channel read from a file; an accelerometer
// channel, from a longer one, as ResampleAcceleration does.
Buffer ResampleSamples(std::span<const float> samples, int n, bool acceleration)
{
    const auto m = static_cast<int>(samples.size());
    Buffer out(static_cast<std::size_t>(n), 0.0f);
    if (m < 1)
        return out;
    const auto at = [samples](int j) { return samples[static_cast<std::size_t>(j)]; };
    for (int i = 0; i < n; ++i)
        out[static_cast<std::size_t>(i)] =
            acceleration ? ResampledAccelerationOf(at, i, m, n) : at(ResampledIndex(i, m, n));
    return out;
}

// The acceleration curve of accelerometer channel k; null without data.
const CWaveSeries* AccelSeries(const CBlowRecord& rec, int k)
{
    const CAccelChannel* ch = rec.GetAccelChannel(k);
    if (ch == nullptr || !ch->HasCurveToShow())
        return nullptr;
    return ch->GetAccelCurve()->GetSeries();
}

// The strain curve of strain channel k; null without data.
const CWaveSeries* StrainSeries(const CBlowRecord& rec, int k)
{
    const CStrainChannel* ch = rec.GetStrainChannel(k);
    if (ch == nullptr || !ch->HasCurveToShow())
        return nullptr;
    const CCurveRef* ref = ch->GetStrainCurve();
    return ref != nullptr ? ref->GetSeries() : nullptr;
}

// The interval in whole microseconds (the nearest) of the samples that m
// samples dtMs apart become when resampled to n: the stored samples then
// span the record's own time.
std::int32_t IntervalUs(float dtMs, int m, int n)
{
    double us = static_cast<double>(dtMs) * 1000.0;
    if (m != n && n > 0)
        us = us * m / n;
    return NearestWholeUs(us);
}

// A stored interval (us) after m samples were resampled to n, to the
// nearest microsecond.
std::int32_t ScaleIntervalUs(std::int32_t us, int m, int n)
{
    if (m == n || n < 1)
        return us;
    return NearestWholeUs(static_cast<double>(us) * m / n);
}

// A date text at the block's time of day, as stored seconds. Dates beyond
// the 32-bit range wrap as the format's field does.
std::int32_t DateSeconds(const std::string& text, std::int32_t testTime, std::int64_t offset = 0)
{
    const std::int64_t seconds = static_cast<std::int64_t>(MathOperation::ParseDate(text, testTime));
    return static_cast<std::int32_t>(seconds + offset);
}

void FillTexts(VmdTestInfo& info, const CTestInfo& source)
{
    SetAnsiField(info.projectName, source.m_strProjectName);
    SetAnsiField(info.testCompany, source.m_strTestCompany);
    SetAnsiField(info.operatorName, source.m_strOperator);
    SetAnsiField(info.instrumentModel, source.m_strInstrumentModel);
}

// Sensor mode 0: the replay factors of the four channels by the blow's
// channel choice: one chosen channel keeps its table's factor and the others
// get 0; both channels of the first pair (choice 0) keep tables 1 and 2, and
// the third and fourth channels, outside that choice, keep the factors the
// blow was recorded with: saving an edit of the blow is no reason to change
// them.
void PlaceByChoice(Factors4& replay, int choice, const CChannelSettings& settings, int blowIndex,
                   int firstChannel)
{
    if (choice >= 1 && choice <= 4) {
        replay.fill(0.0f);
        const auto k = static_cast<std::size_t>(choice - 1);
        replay[k] = settings.GetBlowAdjustFactor(blowIndex, firstChannel + choice - 1);
    } else {
        replay[0] = settings.GetBlowAdjustFactor(blowIndex, firstChannel);
        replay[1] = settings.GetBlowAdjustFactor(blowIndex, firstChannel + 1);
    }
}

void StoreSensitivities(VmdBlowHeader& h, const CChannelSettings::Factors& sensitivities)
{
    for (std::size_t k = 0; k < 4; ++k) {
        h.accelSensitivity[k] = sensitivities[k];
        h.strainSensitivity[k] = sensitivities[4 + k];
    }
}

bool IsSameFile(const std::string& a, const std::string& b)
{
    std::error_code ec;
    return !a.empty() && !b.empty() && std::filesystem::equivalent(a, b, ec) && !ec;
}

// Whether the .VMDX file still holds what the last save wrote: its layout
// readable, the program's sample count and that many blows.
bool VmdxFileMatches(const std::string& path, std::size_t blows)
{
    CVmdFile file;
    return file.ReadHeader(path) && file.GetTestInfo().sampleCount == kFileSamples
           && static_cast<std::size_t>(file.GetTestInfo().blowCount) == blows;
}

// "3, 5-7": blow numbers in rising order, runs of neighbours joined.
std::string BlowRangesText(const std::vector<int>& blows)
{
    std::string text;
    for (std::size_t i = 0; i < blows.size();) {
        std::size_t j = i;
        while (j + 1 < blows.size() && blows[j + 1] == blows[j] + 1)
            ++j;
        if (!text.empty())
            text += ", ";
        text += std::to_string(blows[i]);
        if (j > i)
            text += "-" + std::to_string(blows[j]);
        i = j + 1;
    }
    return text;
}

} // namespace

int FrameState::CountValidBlows() const
{
    return static_cast<int>(BlowsToSave(SaveScope::WholeRecord).size());
}

std::vector<int> FrameState::BlowsToSave(SaveScope scope) const
{
    std::vector<int> blows;
    if (scope == SaveScope::ShownBlow) {
        if (IsBlowValid(m_nCurrentBlow))
            blows.push_back(m_nCurrentBlow);
        return blows;
    }
    for (int blow = 1; blow <= m_TestInfo.m_nBlowCount; ++blow) {
        if (IsBlowValid(blow) && !IsHammerMarkedInvalid(blow))
            blows.push_back(blow);
    }
    return blows;
}

std::vector<int> FrameState::BlowsLeftOut() const
{
    const std::vector<int> saved = BlowsToSave(SaveScope::WholeRecord);
    std::vector<int> out;
    for (int blow = 1; blow <= m_TestInfo.m_nBlowCount; ++blow) {
        if (!std::binary_search(saved.begin(), saved.end(), blow))
            out.push_back(blow);
    }
    return out;
}

void FrameState::SetVmdChannelCodes(VmdBlowHeader& header)
{
    if (appSettings().m_nSensorMode == 1)
        header.channelCodes = {1, 2, 0, 0};
    else
        header.channelCodes = {1, 0, 2, 0};
}

void FrameState::GetSectionMm(const TestParamBlock& block, std::int32_t& shape,
                              std::array<float, 4>& dimsMm)
{
    shape = block.sectionShape;
    for (std::size_t i = 0; i < dimsMm.size(); ++i)
        dimsMm[i] = block.sectionDims[i] * 1000.0f;
}

bool FrameState::SaveVmdFile(const std::string& path, int strainA, int strainB, int accelA,
                             int accelB, int kind)
{
    const CBlowRecord& rec = *m_pBlowRecord;
    const int m = rec.GetCount();
    if (m < 1) {
        ShowNoSamples();
        return false;
    }
    const TestParamBlock& p = m_TestParams;
    const bool aa = appSettings().m_nSensorMode == 1;

    VmdTestInfo info;
    FillTexts(info, m_TestInfo);
    // A blow of up to 1024 samples keeps its own samples at its own
    // interval (each of 512 stored twice at half the interval moved the
    // markers and BETA); a longer one 1024 spanning it, at the interval
    // that keeps the time axis. The count field says which.
    const int n = std::min(m, kFileSamples);
    info.sampleCount = n;
    info.blowCount = 1;
    info.testDate = DateSeconds(m_TestInfo.m_strTestDate, ShownTestStamp());
    info.constructionDate = DateSeconds(m_TestInfo.m_strConstructionDate, ShownTestStamp());

    VmdBlowHeader h;
    h.pileLength = p.pileLength;
    h.testLength = p.testLength;
    h.embeddedLength = p.embeddedLength;
    h.secondArea = p.area;
    h.area = p.area;
    h.thirdArea = p.area;
    h.secondDensity = p.density;
    h.density = p.density;
    h.overallWaveSpeed = p.overallWaveSpeed * 1000.0f;
    h.waveSpeed = p.waveSpeed * 1000.0f;
    SetAnsiField(h.pileId, m_TestInfo.m_strPileId);
    h.jc = p.jc;
    h.dropHeight = p.dropHeight;
    h.hammerWeight = p.hammerWeight;
    h.testTime = ShownTestStamp();
    // In the a-a arrangement the strain choices pick the second accelerometer
    // pair, which sits in channels 3 and 4.
    const int secondA = aa ? 2 + strainA : 2;
    const int secondB = aa ? 2 + strainB : 3;
    h.accelSensitivity = {At(p.accelSensitivity, accelA), At(p.accelSensitivity, accelB),
                          At(p.accelSensitivity, secondA), At(p.accelSensitivity, secondB)};
    h.accelReplay = {At(p.accelReplay, accelA), At(p.accelReplay, accelB), At(p.accelReplay, secondA),
                     At(p.accelReplay, secondB)};
    h.strainSensitivity = {At(p.strainSensitivity, strainA), At(p.strainSensitivity, strainB),
                           At(p.strainSensitivity, 2), At(p.strainSensitivity, 3)};
    h.strainReplay = {At(p.strainReplay, strainA), At(p.strainReplay, strainB), At(p.strainReplay, 2),
                      At(p.strainReplay, 3)};
    SetVmdChannelCodes(h);
    GetSectionMm(p, h.sectionShape, h.sectionDims);
    h.sampleInterval = IntervalUs(rec.GetDt(), m, n);

    std::array<Buffer, CVmdFile::kChannels> ch;
    ch[0] = ResampleAcceleration(AccelSeries(rec, accelA), m, n);
    ch[1] = ResampleAcceleration(AccelSeries(rec, accelB), m, n);
    if (aa) {
        ch[2] = ResampleCurve(StrainSeries(rec, strainA), m, n);
        ch[3] = ResampleCurve(StrainSeries(rec, strainB), m, n);
    } else {
        ch[4] = ResampleCurve(StrainSeries(rec, strainA), m, n);
        ch[5] = ResampleCurve(StrainSeries(rec, strainB), m, n);
    }
    // Empty buffers are written as zeros.
    const CVmdFile::ChannelBuffers accel{ch[0], ch[1], ch[2], ch[3]};
    const CVmdFile::ChannelBuffers strain{ch[4], ch[5], ch[6], ch[7]};

    SafeSaveFile save(path);
    int error = 0;
    const bool written =
        RunStep(error, [&] { return save.Begin(); })
        && RunStep(error, [&] { return CVmdFile::WriteHeader(save.GetTempPath(), info, kind, "QTVPDA5"); })
        && RunStep(error, [&] { return CVmdFile::WriteBlow(save.GetTempPath(), h, accel, strain, 0, n); })
        && RunStep(error, [&] { return save.Commit(); });
    if (!written)
        ShowWriteErrorMessage(path, error);
    return written;
}

void FrameState::FillVmd3TestInfo(VmdTestInfo& info, bool fromSource) const
{
    FillTexts(info, m_TestInfo);
    if (!fromSource)
        info.sampleCount = m_pBlowRecord->GetCount();
    info.testDate = DateSeconds(m_TestInfo.m_strTestDate, ShownTestStamp(), kVmd3ClockOffset);
    info.constructionDate = DateSeconds(m_TestInfo.m_strConstructionDate, ShownTestStamp(), kVmd3ClockOffset);
}

void FrameState::FillVmd3BlowHeader(VmdBlowHeader& h, std::int32_t sectionShape,
                                    const std::array<float, 4>& sectionMm, bool fromSource) const
{
    const TestParamBlock& p = m_TestParams;
    const CBlowRecord& rec = *m_pBlowRecord;
    h.pileLength = p.pileLength;
    h.testLength = p.testLength;
    h.area = p.area;
    h.secondDensity = p.density;
    h.density = p.density;
    h.overallWaveSpeed = p.overallWaveSpeed * 1000.0f;
    h.waveSpeed = p.waveSpeed * 1000.0f;
    // The instruments pad the pile ID with blanks behind its terminator.
    h.pileId.fill(' ');
    std::array<char, 20> id{};
    SetAnsiField(id, m_TestInfo.m_strPileId);
    const auto idEnd = std::find(id.begin(), id.end(), '\0');
    std::copy(id.begin(), idEnd, h.pileId.begin());
    h.pileId[static_cast<std::size_t>(idEnd - id.begin())] = '\0';
    h.jc = p.jc;
    h.hammerWeight = p.hammerWeight;
    // The readers take the energy from the drop height and the hammer.
    h.dropHeight = p.dropHeight;
    const bool fromVmdFamily = appSettings().m_nFileType == 0;
    h.testTime = fromVmdFamily ? ShownTestStamp()
                               : static_cast<std::int32_t>(static_cast<std::int64_t>(ShownTestStamp())
                                                           + kVmd3ClockOffset);
    h.embeddedLength = p.embeddedLength;
    h.sectionShape = sectionShape;
    h.sectionDims = sectionMm;
    h.sampleInterval = IntervalUs(rec.GetDt(), rec.GetCount(), rec.GetCount());
    if (fromSource)
        return;
    // Without a source file the fields the program does not use get the
    // values the instruments expect.
    h.secondArea = p.area;
    h.thirdArea = p.area;
    h.reserved56 = p.sectionDims[2];
    h.reserved60 = 500;
    h.reserved64 = 2.0f;
    h.reserved80 = 1.0f;
    h.reserved84 = 2.0f;
    h.reserved88 = 60;
    h.reserved92 = 0;
    h.remark.fill(' ');
    h.reserved232 = {12000, 0, 12000, 0};
    h.reserved252 = 0.0f;
    h.reserved276 = 0;
}

bool FrameState::SaveVmd3File(const std::string& path, int strainA, int strainB, int accelA,
                              int accelB, int /*kind*/)
{
    const CBlowRecord& rec = *m_pBlowRecord;
    const int m = rec.GetCount();
    if (m < 1) {
        ShowNoSamples();
        return false;
    }
    const TestParamBlock& p = m_TestParams;
    const bool aa = appSettings().m_nSensorMode == 1;

    // The record's own file lends the fields the program does not use; a
    // file that cannot be read is no error, the defaults serve then.
    CVmdFile file;
    bool fromSource = false;
    std::error_code ec;
    if (appSettings().m_nFileType == 0 && !m_strFilePath.empty() && std::filesystem::exists(m_strFilePath, ec))
        fromSource = file.Read(m_strFilePath, m_nCurrentBlow);
    if (!fromSource)
        file = CVmdFile();
    file.Release();

    VmdTestInfo& info = file.GetTestInfo();
    FillVmd3TestInfo(info, fromSource);
    info.blowCount = 1;
    const int n = info.sampleCount;

    std::int32_t shape = 0;
    std::array<float, 4> dims{};
    GetSectionMm(p, shape, dims);
    VmdBlowHeader& h = file.GetBlowHeader();
    FillVmd3BlowHeader(h, shape, dims, fromSource);
    // The source's count can differ from the record's; the interval then
    // follows the resampling so that the time axis stays.
    h.sampleInterval = IntervalUs(rec.GetDt(), m, n);

    const int secondA = aa ? 2 + strainA : -1;
    const int secondB = aa ? 2 + strainB : -1;
    h.accelSensitivity[0] = At(p.accelSensitivity, accelA);
    h.accelSensitivity[1] = At(p.accelSensitivity, accelB);
    h.accelReplay[0] = At(p.accelReplay, accelA);
    h.accelReplay[1] = At(p.accelReplay, accelB);
    h.accelFlags[0] = FlagAt(p.accelPair, accelA);
    h.accelFlags[1] = FlagAt(p.accelPair, accelB);
    if (aa) {
        h.accelSensitivity[2] = At(p.accelSensitivity, secondA);
        h.accelSensitivity[3] = At(p.accelSensitivity, secondB);
        h.accelReplay[2] = At(p.accelReplay, secondA);
        h.accelReplay[3] = At(p.accelReplay, secondB);
        h.accelFlags[2] = FlagAt(p.accelPair, secondA);
        h.accelFlags[3] = FlagAt(p.accelPair, secondB);
        h.strainSensitivity = {7.1f, 7.1f, 7.1f, 7.1f};
        h.strainReplay = {1.0f, 1.0f, 1.0f, 1.0f};
        h.strainFlags = {0, 0, 0, 0};
    } else {
        h.accelSensitivity[2] = 3.0f;
        h.accelSensitivity[3] = 3.0f;
        h.accelReplay[2] = 1.0f;
        h.accelReplay[3] = 1.0f;
        h.accelFlags[2] = 0;
        h.accelFlags[3] = 0;
        h.strainSensitivity = {At(p.strainSensitivity, strainA), At(p.strainSensitivity, strainB), 7.1f, 7.1f};
        h.strainReplay = {At(p.strainReplay, strainA), At(p.strainReplay, strainB), 1.0f, 1.0f};
        h.strainFlags = {FlagAt(p.strainPair, strainA), FlagAt(p.strainPair, strainB), 0, 0};
    }
    if (fromSource && aa)
        h.channelCodes = {1, 2, 0, 0};
    else
        h.channelCodes = {1, 0, 2, 0};

    for (int c = 0; c < CVmdFile::kChannels; ++c)
        file.SetChannel(c, Buffer(static_cast<std::size_t>(n), 0.0f));
    file.SetChannel(0, ResampleAcceleration(AccelSeries(rec, accelA), m, n));
    file.SetChannel(1, ResampleAcceleration(AccelSeries(rec, accelB), m, n));
    if (aa) {
        file.SetChannel(2, ResampleCurve(StrainSeries(rec, strainA), m, n));
        file.SetChannel(3, ResampleCurve(StrainSeries(rec, strainB), m, n));
    } else {
        file.SetChannel(4, ResampleCurve(StrainSeries(rec, strainA), m, n));
        file.SetChannel(5, ResampleCurve(StrainSeries(rec, strainB), m, n));
    }

    SafeSaveFile save(path);
    int error = 0;
    const bool written = RunStep(error, [&] { return save.Begin(); })
                         && RunStep(error, [&] { return file.WriteFX(save.GetTempPath(), 3); })
                         && RunStep(error, [&] { return save.Commit(); });
    file.Release();
    if (!written)
        ShowWriteErrorMessage(path, error);
    return written;
}

bool FrameState::StoreEmbeddedLengths(std::span<const EmbeddedLengthRow> rows)
{
    std::vector<EmbeddedLengthRow> sorted(rows.begin(), rows.end());
    // Stable, so that of two rows of one blow the later one wins, as it
    // does in the monitor's table.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const EmbeddedLengthRow& a, const EmbeddedLengthRow& b) { return a.blow < b.blow; });
    bool others = false;
    for (std::size_t k = 0; k < sorted.size(); ++k) {
        const EmbeddedLengthRow& row = sorted[k];
        if (row.blow < 1 || row.blow > CChannelSettings::kMaxBlows)
            continue;
        if (k + 1 < sorted.size() && sorted[k + 1].blow == row.blow)
            continue; // a later row of the blow holds
        const int i = row.blow - 1;
        const bool kept = m_pChannelSettings->IsEmbeddedLengthSet(i)
                          && m_pChannelSettings->GetBlowEmbeddedLength(i) == row.embeddedLength;
        others = others || (!kept && row.blow != m_nCurrentBlow);
        m_pChannelSettings->SetEmbeddedLengthAt(i, row.embeddedLength);
    }
    return others;
}

bool FrameState::OnSaveAsVmdx(const VmdxPathChooser& choosePath,
                              std::span<const EmbeddedLengthRow> pileDrivingRows, float pileDrivingStep,
                              std::optional<std::array<float, 2>> pileDrivingEnds)
{
    const bool english = g_UiLanguage == 1;
    if (m_TestInfo.m_nBlowCount >= 2 && CountValidBlows() < 2) {
        ShowInfoBox(english ? "The hammer count is less than 2, it cannot be saved as a VMDX file!"
                            : "未标记的锤数小于2锤,无法进行保存操作！");
        return false;
    }
    const std::vector<int> toSave = BlowsToSave(SaveScope::WholeRecord);
    if (m_bVmdxSaved && !std::binary_search(toSave.begin(), toSave.end(), m_nCurrentBlow)) {
        ShowInfoBox(english ? "The current hammer is marked invalid, it cannot be saved as a VMDX file!"
                            : "当前锤被标记为无效数据,无法进行保存操作！");
        return false;
    }
    if (!IsKeptWholeByVmdx()) {
        // Name what is open and what the command takes.
        const std::string name = std::filesystem::path(m_strFilePath).filename().string();
        std::string text;
        if (name.empty())
            text = english ? "No VMD record is open to save as a VMDX file." : "没有打开VMD记录，无法保存为VMDX文件。";
        else
            text = english ? name + " cannot be saved as a VMDX file: only the blows of a VMD record can."
                           : name + " 无法保存为VMDX文件：只有VMD记录的锤击可以保存为VMDX文件。";
        ShowMessage(text, "Error", MsgBox::MB_OK);
        return false;
    }
    if (!m_bVmdxSaved) {
        const std::string path = choosePath ? choosePath() : std::string();
        if (path.empty())
            return false;
        // A text its field cuts is said, and the engineer asked, before
        // anything is written, as Save As does.
        if (!ConfirmVmdxLosses(path))
            return false;
        m_strVmdxPath = path;
    } else if (!ConfirmVmdxLosses(m_strVmdxPath)) {
        return false;
    }
    m_bSaving = true;
    if (m_nFunctionMode == ModePileDriving) {
        // A later save writes only the current blow: lengths that moved
        // other blows (a hammer count, the side panel's steps) make it
        // write them all, so that the file holds what the table shows.
        m_bVmdxRewriteAll = StoreEmbeddedLengths(pileDrivingRows) || m_bVmdxRewriteAll;
        if (pileDrivingStep >= 0.0f) {
            m_fDrivingStep = pileDrivingStep;
            m_DrivingEnds = pileDrivingStep > 0.0f ? pileDrivingEnds : std::nullopt;
        }
    }
    const bool saved = SaveVmdxFile(m_strVmdxPath, 3);
    if (saved) {
        EditsSaved();
        // The record is kept in that file from now on: the title names it,
        // as the questions about edits not saved do.
        UpdateTitle();
        // Later saves write to the file of the first without a dialog: the
        // message names it every time.
        std::string text = (english ? "Save VMDX End: " : "保存VMDX文件完成：") + m_strVmdxPath;
        // The engineer learns which blows of the record the file does not
        // hold, and which no longer stand at the length their record held.
        if (const std::vector<int> out = BlowsLeftOut(); !out.empty()) {
            const bool one = out.size() == 1;
            text += english ? std::string("\n") + (one ? "Blow " : "Blows ") + BlowRangesText(out)
                                  + (one ? " is" : " are") + " not in the file (deleted or marked invalid)."
                            : "\n第" + BlowRangesText(out) + "锤已删除或标记为无效，未写入文件。";
        }
        if (!m_VmdxChangedLengths.empty()) {
            const std::string blows = BlowRangesText(m_VmdxChangedLengths);
            const bool one = m_VmdxChangedLengths.size() == 1;
            text += english ? std::string("\nThe embedded length of ") + (one ? "blow " : "blows ") + blows
                                  + " was changed."
                            : "\n第" + blows + "锤的入土桩长已更改。";
        }
        ShowInfoBox(text);
    }
    m_bSaving = false;
    return saved;
}

std::string FrameState::OneBlowSaveNote() const
{
    const int count = m_TestInfo.m_nBlowCount;
    if (IsKeptWholeByVmdx() || count < 2)
        return {};
    const bool english = g_UiLanguage == 1;
    const std::string name = std::filesystem::path(m_strFilePath).filename().string();
    const std::string shown = std::to_string(m_nCurrentBlow);
    std::string note = english ? "Yes writes blow " + shown + " alone with Save As: the blows of this record are saved "
                                 "one at a time."
                               : "选择“是”将用另存为只保存第" + shown + "锤：此记录的锤击只能逐锤保存。";
    std::vector<int> deleted;
    for (int blow = 1; blow <= count; ++blow) {
        if (!IsBlowValid(blow))
            deleted.push_back(blow);
    }
    if (!deleted.empty()) {
        const bool one = deleted.size() == 1;
        note += english ? std::string(" The deletion of ") + (one ? "blow " : "blows ") + BlowRangesText(deleted)
                              + " cannot be saved: " + name + " keeps " + (one ? "it." : "them.")
                        : "第" + BlowRangesText(deleted) + "锤的删除无法保存：" + name + " 中仍保留。";
    }
    return note;
}

bool FrameState::IsRecordFile(const std::string& path) const
{
    return IsSameFile(path, m_strFilePath);
}

bool FrameState::SaveVmdxFile(const std::string& path, int kind)
{
    const std::string& source = m_strFilePath;
    // The record's blows are read from its file while the .VMDX is written;
    // replacing that file would leave the record's blow numbers pointing at
    // other blows.
    if (IsRecordFile(path)) {
        ShowMessage(g_UiLanguage == 1 ? "Cannot save " + path + ": it is the record open, whose blows are read from it."
                                      : "无法保存 " + path + "：它就是当前打开的记录，各锤正从中读取。",
                    "Tarvex", MsgBox::MB_OK | MsgBox::MB_ICONWARNING);
        return false;
    }
    CVmdFile first;
    if (!first.Read(source, 1)) {
        ShowVmdFileError();
        return false;
    }
    first.Release();

    std::vector<int> valid = BlowsToSave(SaveScope::WholeRecord);

    const TestParamBlock& p = m_TestParams;
    VmdTestInfo info = first.GetTestInfo();
    FillTexts(info, m_TestInfo);
    // Every blow is stored with 1024 samples per channel, so the count
    // field says so whatever the source or the record held.
    info.sampleCount = kFileSamples;
    info.blowCount = static_cast<std::int32_t>(valid.size());
    info.testDate = DateSeconds(m_TestInfo.m_strTestDate, ShownTestStamp());
    info.constructionDate = DateSeconds(m_TestInfo.m_strConstructionDate, ShownTestStamp());

    // A later save rewrites only the header and the current blow, which is
    // right only while the file holds the blows the last save put there.
    const bool whole = !m_bVmdxSaved || path != m_strVmdxPath || valid != m_VmdxBlows || m_bVmdxRewriteAll
                       || !VmdxFileMatches(path, valid.size());

    SafeSaveFile save(path);
    int error = 0;
    if (!RunStep(error, [&] { return save.Begin(!whole); })
        || !RunStep(error, [&] { return CVmdFile::WriteHeader(save.GetTempPath(), info, kind, "QTVPDA5FX"); })
        || !RunStep(error, [&] { return CVmdFile::WriteDrivingStep(save.GetTempPath(), m_fDrivingStep); })
        || !RunStep(error, [&] { return CVmdFile::WriteDrivingEnds(save.GetTempPath(), m_DrivingEnds); })) {
        ShowWriteErrorMessage(path, error);
        return false;
    }

    const CChannelSettings& settings = *m_pChannelSettings;
    const CBlowRecord& rec = *m_pBlowRecord;
    const bool aa = appSettings().m_nSensorMode == 1;
    std::vector<int> changed;
    m_VmdxChangedLengths.clear();
    for (std::size_t slot = 0; slot < valid.size(); ++slot) {
        const int blow = valid[slot];
        const bool current = blow == m_nCurrentBlow;
        if (!whole && !current)
            continue;
        CVmdFile file;
        if (!file.Read(source, blow)) {
            ShowVmdFileError();
            return false;
        }
        // A .VMDX file stores the clock as it stands.
        if (DataFileType::HasListedExtension(source, "VMD3"))
            file.ReadVmd3Clock();
        const int i = blow - 1;
        VmdBlowHeader& h = file.GetBlowHeader();
        // A blow edited while it was shown keeps its edits; its embedded
        // length follows the per-blow table below.
        if (const TestParamBlock* kept = GetKeptBlowEdits(blow); kept != nullptr && !current) {
            const float own = h.embeddedLength;
            ApplyKeptEdits(h, *kept);
            h.embeddedLength = own;
        }
        // A length filled in from an earlier blow is no length of this one.
        if (settings.IsEmbeddedLengthSet(i)) {
            const float length = settings.GetBlowEmbeddedLength(i);
            if (length != h.embeddedLength)
                changed.push_back(blow);
            h.embeddedLength = length;
        }
        const std::array<float, 4> recordedAccel = h.accelSensitivity;
        const std::array<float, 4> recordedStrain = h.strainSensitivity;
        StoreSensitivities(h, settings.GetAdjustFactors());
        if (!file.IsVersion2())
            SetVmdChannelCodes(h);

        // Channels are stored with 1024 samples; a source with another count
        // is resampled, its interval scaled to keep the time axis.
        const int n = file.GetTestInfo().sampleCount;
        h.sampleInterval = ScaleIntervalUs(h.sampleInterval, n, kFileSamples);
        std::array<Buffer, CVmdFile::kChannels> ch;
        for (int c = 0; c < CVmdFile::kChannels; ++c) {
            const auto k = static_cast<std::size_t>(c);
            // Channels 0 to 3 hold accelerometers in either arrangement.
            ch[k] = ResampleSamples(file.GetChannel(c), kFileSamples, c < 4);
            // A sample is what the sensor gave over the sensitivity it was
            // recorded with; stored with another sensitivity (an edit of
            // the engineer), it takes the new one, so that the blow reads
            // back as the program showed it. A channel with factors of its
            // own is read through them and stays as it is.
            const float was = c < 4 ? recordedAccel[k] : recordedStrain[k - 4];
            const float now = c < 4 ? h.accelSensitivity[k] : h.strainSensitivity[k - 4];
            if (was > 0.0f && now > 0.0f && was != now && !(file.GetAltFactor(c, 1) > 0.0f)) {
                for (float& sample : ch[k])
                    sample = sample * was / now;
            }
        }
        file.Release();

        if (current) {
            h.pileLength = settings.GetBlowPileLength(i);
            h.testLength = settings.GetBlowTestLength(i);
            h.jc = settings.GetBlowJc(i);
            h.area = p.area;
            // Both density fields, so that the edited density is the one
            // read back when the file is opened again.
            h.secondDensity = p.density;
            h.density = p.density;
            h.overallWaveSpeed = p.overallWaveSpeed * 1000.0f;
            h.waveSpeed = p.waveSpeed * 1000.0f;
            SetAnsiField(h.pileId, m_TestInfo.m_strPileId);
            GetSectionMm(p, h.sectionShape, h.sectionDims);
            if (aa) {
                PlaceBlowReplayFactors(h, i);
            } else {
                PlaceByChoice(h.accelReplay, settings.GetBlowAccelChoice(i), settings, i, 0);
                PlaceByChoice(h.strainReplay, settings.GetBlowStrainChoice(i), settings, i, 4);
            }
        }
        // The blow shown, and every blow whose waves the engineer edited
        // and left, is written with its waves as the window holds them.
        if (const CBlowRecord* waves = current ? &rec : GetEditedWaves(blow)) {
            const int m = waves->GetCount();
            for (int k = 0; k < 2; ++k) {
                if (const CWaveSeries* s = AccelSeries(*waves, k))
                    ch[static_cast<std::size_t>(k)] = ResampleAcceleration(s, m, kFileSamples);
                if (const CWaveSeries* s = StrainSeries(*waves, k))
                    ch[static_cast<std::size_t>(aa ? 2 + k : 4 + k)] = ResampleCurve(s, m, kFileSamples);
            }
        }

        const CVmdFile::ChannelBuffers accel{ch[0], ch[1], ch[2], ch[3]};
        const CVmdFile::ChannelBuffers strain{ch[4], ch[5], ch[6], ch[7]};
        if (!RunStep(error, [&] {
                return CVmdFile::WriteBlow(save.GetTempPath(), h, accel, strain, static_cast<int>(slot));
            })) {
            ShowWriteErrorMessage(path, error);
            return false;
        }
    }
    if (!RunStep(error, [&] { return save.Commit(); })) {
        ShowWriteErrorMessage(path, error);
        return false;
    }
    m_bVmdxSaved = true;
    m_bVmdxRewriteAll = false;
    m_VmdxBlows = std::move(valid);
    m_VmdxChangedLengths = std::move(changed);
    return true;
}
