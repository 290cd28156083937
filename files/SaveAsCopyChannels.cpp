// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
// What a Save As copy makes of the blow's force and velocity. The formats'
// readers differ: a W01 reader takes the mean of a strain gauge's first 80
// samples as its zero line, where the QTV, VMD and numbered text readers
// keep the level a gauge rests at (a gauge resting at +2,000 counts: FMX
// 4,778.8 kN in the record and its .000 copy, 3,500.6 kN in its W01 copy);
// every reader but the VMD family's opens with both channels of a pair
// chosen, where the blow may use one alone. The copy is written and read
// back in a scratch folder, read as the analysis reads it, and what it
// would read otherwise is named before the file is written.
#include "FrameState.h"

#include "AppSettings.h"
#include "CBlowRecord.h"
#include "CCaseCalc.h"
#include "CChannelSettings.h"
#include "DataFileType.h"
#include "MessageSink.h"
#include "ProgramUtils.h"
#include "ResultSummary.h"
#include "SaveAsChoice.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace {

bool English()
{
    return g_UiLanguage == 1;
}

// A share of a wave's largest value that tells two readings apart: the
// rounding of every format's samples stays far below it, and it is what
// the program takes for a wave at rest elsewhere.
constexpr float kDifferentShare = 0.01f;

// The samples before the blow strikes: those before the first that leaves
// the first sample by more than a twentieth of the wave's largest
// excursion from it.
int RestSamples(const CWaveSeries& s)
{
    const int n = s.GetCount();
    if (n < 1)
        return 0;
    const float first = s.ValueAt(0);
    float excursion = 0.0f;
    for (int i = 0; i < n; ++i)
        excursion = std::max(excursion, std::fabs(s.ValueAt(i) - first));
    int i = 0;
    while (i < n && std::fabs(s.ValueAt(i) - first) <= excursion / 20.0f)
        ++i;
    return i;
}

// The mean of the first count samples.
float MeanOfFirst(const CWaveSeries& s, int count)
{
    count = std::min(count, s.GetCount());
    if (count < 1)
        return 0.0f;
    double sum = 0.0;
    for (int i = 0; i < count; ++i)
        sum += static_cast<double>(s.ValueAt(i));
    return static_cast<float>(sum / count);
}

// A wave as the analysis reads it: its largest value and the level it
// rests at before the impact (none when the record starts with the blow).
struct WaveReading {
    float peak = 0.0f;
    float absPeak = 0.0f;
    float rest = 0.0f;
    int restSamples = 0;
};

// The fewest samples a level at rest is read from.
constexpr int kFewestRestSamples = 8;

WaveReading ReadingOf(const CWaveSeries& s)
{
    WaveReading r;
    r.peak = s.PeakValue();
    r.absPeak = s.AbsPeak();
    r.restSamples = RestSamples(s);
    r.rest = MeanOfFirst(s, r.restSamples);
    return r;
}

std::string Kn(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f kN", static_cast<double>(value));
    return text;
}

// "E1" / "A2".
std::string ChannelName(bool strain, int k)
{
    return (strain ? "E" : "A") + std::to_string(k + 1);
}

// The channels of one kind written into the copy, each once.
std::vector<int> Written(int first, int second)
{
    std::vector<int> channels;
    if (first >= 0)
        channels.push_back(first);
    if (second >= 0 && second != first)
        channels.push_back(second);
    return channels;
}

std::string Joined(const std::vector<int>& channels, bool strain)
{
    std::string text;
    for (std::size_t i = 0; i < channels.size(); ++i)
        text += (i == 0 ? "" : English() ? " and " : "、") + ChannelName(strain, channels[i]);
    return text;
}

// One kind of wave, force (strain gauges) or ZV (accelerometers), of the
// record and of its copy read back.
struct WaveSide {
    bool strain;
    const char* english; // "force"
    const char* chinese;
    const char* peakName; // "FMX"
    std::vector<int> written;
    int recordChoice; // the blow's: 0 both, k one channel alone
    int copyChoice;
};

// The channel's own wave (force or ZV, kN) in the record.
const CWaveSeries* ChannelWave(const CBlowRecord& record, bool strain, int k)
{
    if (strain) {
        const CStrainChannel* ch = record.GetStrainChannel(k);
        return ch != nullptr && ch->GetForceCurve() != nullptr ? ch->GetForceCurve()->GetSeries() : nullptr;
    }
    const CAccelChannel* ch = record.GetAccelChannel(k);
    return ch != nullptr && ch->GetZvCurve() != nullptr ? ch->GetZvCurve()->GetSeries() : nullptr;
}

// The channels written that rest off their zero before the impact, each as
// its own wave reads over the first restSamples samples: "E1 at 2.0 kN".
std::vector<std::string> ChannelsOffZero(const CBlowRecord& record, bool strain, const std::vector<int>& written,
                                         int restSamples, float tolerance)
{
    std::vector<std::string> off;
    for (const int k : written) {
        const CWaveSeries* s = ChannelWave(record, strain, k);
        if (s == nullptr)
            continue;
        const float rest = MeanOfFirst(*s, restSamples);
        if (std::fabs(rest) > tolerance)
            off.push_back(ChannelName(strain, k) + (English() ? " at " : " 为 ") + Kn(rest));
    }
    return off;
}

// "E1 at 2.0 kN, E2 at 1.5 kN"; each entry led by the separator where
// leading is set, as a list that follows other words.
std::string ListOf(const std::vector<std::string>& entries, bool leading)
{
    std::string text;
    for (std::size_t i = 0; i < entries.size(); ++i)
        text += (i == 0 && !leading ? "" : English() ? ", " : "，") + entries[i];
    return text;
}

// The lines for one wave: a level at rest the copy does not keep, else a
// choice of one channel that the copy reopens without.
void WaveLines(std::vector<std::string>& lines, const WaveSide& side, const CBlowRecord& record,
               const WaveReading& here, const WaveReading& copy)
{
    const float tolerance = kDifferentShare * std::max(here.absPeak, copy.absPeak);
    char line[480];
    const bool restRead = here.restSamples >= kFewestRestSamples && copy.restSamples >= kFewestRestSamples;
    if (restRead && std::fabs(copy.rest - here.rest) > tolerance) {
        // Which of the channels written rest off their zero, each as its
        // own wave reads.
        const std::string channels =
            ListOf(ChannelsOffZero(record, side.strain, side.written, here.restSamples, tolerance), true);
        if (English())
            std::snprintf(line, sizeof line,
                          "Rest level (before the impact the %s rests at %s%s; the copy's reader takes it as %s, so "
                          "%s %s reopens as %s)",
                          side.english, Kn(here.rest).c_str(), channels.c_str(), Kn(copy.rest).c_str(), side.peakName,
                          Kn(here.peak).c_str(), Kn(copy.peak).c_str());
        else
            std::snprintf(line, sizeof line, "静止水平（冲击前%s的静止水平为 %s%s；副本读取时为 %s，%s %s 重新打开后为 %s）",
                          side.chinese, Kn(here.rest).c_str(), channels.c_str(), Kn(copy.rest).c_str(), side.peakName,
                          Kn(here.peak).c_str(), Kn(copy.peak).c_str());
        lines.emplace_back(line);
        return;
    }
    // The blow works from one channel of the pair; the copy reopens with
    // both.
    const bool oneChosen = side.recordChoice >= 1 && side.recordChoice <= CBlowRecord::kChannels;
    if (oneChosen && side.copyChoice == 0 && side.written.size() > 1
        && std::fabs(copy.peak - here.peak) > tolerance) {
        const std::string alone = ChannelName(side.strain, side.recordChoice - 1);
        const std::string both = Joined(side.written, side.strain);
        if (English())
            std::snprintf(line, sizeof line,
                          "Channel choice (the blow's %s is %s alone; the format keeps no choice and the copy reopens "
                          "with the mean of %s, so %s %s reopens as %s)",
                          side.english, alone.c_str(), both.c_str(), side.peakName, Kn(here.peak).c_str(),
                          Kn(copy.peak).c_str());
        else
            std::snprintf(line, sizeof line, "通道选择（此锤的%s只取 %s；该格式不保存通道选择，副本重新打开后取 %s 的平均值，%s %s 变为 %s）",
                          side.chinese, alone.c_str(), both.c_str(), side.peakName, Kn(here.peak).c_str(),
                          Kn(copy.peak).c_str());
        lines.emplace_back(line);
    }
}

// The extension of the scratch copy, so that its reader is the format's.
std::string ScratchExtension(const SaveAsChoice& choice)
{
    switch (choice.m_nFormat) {
    case SaveAsChoice::Qtv:
        return ".QTV";
    case SaveAsChoice::Numbered:
        return ".000";
    case SaveAsChoice::X01:
        return ".X01";
    case SaveAsChoice::Vmd:
    case SaveAsChoice::Vmd2:
    case SaveAsChoice::Vmd3: {
        const std::string& path = choice.GetTargetPath();
        return path.substr(path.rfind('.'));
    }
    default:
        return ".W01";
    }
}

// An X01 file: its readers take the mean of the first 80 samples of the
// channels as their zero line, and it has no place for a channel choice.
void X01Lines(std::vector<std::string>& lines, const FrameState& frame, const SaveAsChoice& choice)
{
    const CBlowRecord& record = frame.GetBlowRecord();
    const std::unique_ptr<CCaseCalc> calc = MakeBlowCaseCalc(frame);
    const CChannelSettings& settings = frame.GetChannelSettings();
    const int blow = frame.GetCurrentBlow() - 1;
    const WaveReading force = ReadingOf(calc->GetForceSeries());
    const float tolerance = kDifferentShare * force.absPeak;
    char line[480];
    if (force.restSamples >= kFewestRestSamples) {
        const std::string channels = ListOf(
            ChannelsOffZero(record, true, Written(choice.m_nStrainF1, choice.m_nStrainF2), force.restSamples, tolerance),
            false);
        if (!channels.empty()) {
            if (English())
                std::snprintf(line, sizeof line,
                              "Rest level (before the impact %s; an X01 reader takes the mean of a channel's first "
                              "80 samples as its zero line and reads the force without it)",
                              channels.c_str());
            else
                std::snprintf(line, sizeof line, "静止水平（冲击前 %s；X01 读取时以通道前 80 个采样点的均值为零线，读出的力不含此水平）",
                              channels.c_str());
            lines.emplace_back(line);
        }
    }
    for (const auto& [strain, first, second, chosen] :
         {std::tuple{true, choice.m_nStrainF1, choice.m_nStrainF2, settings.GetBlowStrainChoice(blow)},
          std::tuple{false, choice.m_nAccelZv1, choice.m_nAccelZv2, settings.GetBlowAccelChoice(blow)}}) {
        const std::vector<int> written = Written(first, second);
        if (chosen < 1 || chosen > CBlowRecord::kChannels || written.size() < 2)
            continue;
        const std::string alone = ChannelName(strain, chosen - 1);
        const std::string both = Joined(written, strain);
        if (English())
            std::snprintf(line, sizeof line,
                          "Channel choice (the blow's %s is %s alone; the format keeps no choice, and a reader of the "
                          "copy takes the mean of %s)",
                          strain ? "force" : "ZV", alone.c_str(), both.c_str());
        else
            std::snprintf(line, sizeof line, "通道选择（此锤的%s只取 %s；该格式不保存通道选择，读取副本时取 %s 的平均值）",
                          strain ? "力" : "ZV", alone.c_str(), both.c_str());
        lines.emplace_back(line);
    }
}

} // namespace

bool FrameState::WriteSaveAsFormat(const SaveAsChoice& choice, const std::string& path)
{
    const int f1 = choice.m_nStrainF1;
    const int f2 = choice.m_nStrainF2;
    const int zv1 = choice.m_nAccelZv1;
    const int zv2 = choice.m_nAccelZv2;
    switch (choice.m_nFormat) {
    case SaveAsChoice::Qtv:
        return SaveAsQtvFile(path, f1, f2, zv1, zv2);
    case SaveAsChoice::Numbered:
        return SaveAs000File(path, f1, f2, zv1, zv2);
    case SaveAsChoice::X01:
        return SaveAsX01File(path, f1, f2, zv1, zv2);
    case SaveAsChoice::Vmd:
    case SaveAsChoice::Vmd2:
        // The kind tells the reader the arrangement: kind 4 reopens with the
        // force of the second accelerometer pair, kind 3 with the strain
        // gauges'. Another kind would reopen the blow without its force.
        return SaveVmdFile(path, f1, f2, zv1, zv2, appSettings().m_nSensorMode == 1 ? 4 : 3);
    case SaveAsChoice::Vmd3:
        return SaveVmd3File(path, f1, f2, zv1, zv2, 3);
    default:
        return SaveAsW01File(path, f1, f2, zv1, zv2);
    }
}

std::vector<std::string> FrameState::CopyChannelLines(const SaveAsChoice& choice)
{
    std::vector<std::string> lines;
    if (!m_pBlowRecord || m_pBlowRecord->GetCount() < 1)
        return lines;
    const CBlowRecord& record = *m_pBlowRecord;

    // The program does not open X01 files: what their readers make of the
    // blow is said from the format's rules.
    if (choice.m_nFormat == SaveAsChoice::X01) {
        X01Lines(lines, *this, choice);
        return lines;
    }
    const std::unique_ptr<FrameState> read = ReadBackCopy(
        [this, &choice](const std::string& path) { return WriteSaveAsFormat(choice, path); }, ScratchExtension(choice),
        nullptr);
    if (!read)
        return lines;

    // One channel written as both of a pair, where the blow has no other
    // that measured it (a record of one gauge): a copy that reopens with
    // more channels that measured the blow than the record has reads as
    // two gauges that agree, which nothing measured. The numbered text file
    // keeps one force and one velocity and says so itself.
    const auto measured = [](const CBlowRecord& r, bool strain) {
        int n = 0;
        for (int k = 0; k < CBlowRecord::kChannels; ++k) {
            const CChannelBase* ch = strain ? static_cast<const CChannelBase*>(r.GetStrainChannel(k))
                                            : r.GetAccelChannel(k);
            n += ch != nullptr && ch->IsMeasured() ? 1 : 0;
        }
        return n;
    };
    if (choice.m_nFormat != SaveAsChoice::Numbered) {
        for (const auto& [strain, first, second] :
             {std::tuple{true, choice.m_nStrainF1, choice.m_nStrainF2},
              std::tuple{false, choice.m_nAccelZv1, choice.m_nAccelZv2}}) {
            if (first < 0 || first != second || measured(read->GetBlowRecord(), strain) <= measured(record, strain))
                continue;
            const std::string name = ChannelName(strain, first);
            lines.push_back(English() ? std::string("Channels (") + name + " is written as both "
                                            + (strain ? "force channels" : "velocity channels")
                                            + ": the blow has no second that measured it, and the copy reads as two "
                                              "that agree)"
                                      : std::string("通道（") + name + " 同时写作两个" + (strain ? "力" : "速度")
                                            + "通道：此锤没有第二个测到数据的通道，副本读作两个一致的通道）");
        }
    }

    const std::unique_ptr<CCaseCalc> here = MakeBlowCaseCalc(*this);
    const std::unique_ptr<CCaseCalc> copy = MakeBlowCaseCalc(*read);
    const CChannelSettings& mine = *m_pChannelSettings;
    const CChannelSettings& theirs = read->GetChannelSettings();
    const int blow = m_nCurrentBlow - 1;
    const int copyBlow = read->GetCurrentBlow() - 1;
    const WaveSide force{true,
                         "force",
                         "力",
                         "FMX",
                         Written(choice.m_nStrainF1, choice.m_nStrainF2),
                         mine.GetBlowStrainChoice(blow),
                         theirs.GetBlowStrainChoice(copyBlow)};
    const WaveSide zv{false,
                      "ZV",
                      "ZV",
                      "ZV max",
                      Written(choice.m_nAccelZv1, choice.m_nAccelZv2),
                      mine.GetBlowAccelChoice(blow),
                      theirs.GetBlowAccelChoice(copyBlow)};
    WaveLines(lines, force, record, ReadingOf(here->GetForceSeries()), ReadingOf(copy->GetForceSeries()));
    WaveLines(lines, zv, record, ReadingOf(here->GetZVSeries()), ReadingOf(copy->GetZVSeries()));
    return lines;
}
