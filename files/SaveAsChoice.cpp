// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "SaveAsChoice.h"

#include "CBlowRecord.h"
#include "DataFileType.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

struct ExtensionFormat {
    const char* extension;
    int format;
};

// Every format Save As writes; W01 is also what any other name gets.
constexpr std::array<ExtensionFormat, 7> kFormats = {{
    {"QTV", SaveAsChoice::Qtv},
    {"000", SaveAsChoice::Numbered},
    {"X01", SaveAsChoice::X01},
    {"W01", SaveAsChoice::W01},
    {"VMD", SaveAsChoice::Vmd},
    {"VMD2", SaveAsChoice::Vmd2},
    {"VMD3", SaveAsChoice::Vmd3},
}};

} // namespace

std::vector<std::string> SaveAsChoice::Extensions()
{
    std::vector<std::string> extensions;
    for (const ExtensionFormat& f : kFormats)
        extensions.emplace_back(f.extension);
    return extensions;
}

void SaveAsChoice::SetFileName(const std::string& chosen, int sensorMode)
{
    const std::size_t slash = chosen.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = chosen.rfind('.');
    // A dot counts only when it lies after the last slash: for "dir.v/pile" the slash is at 5, so
    // nameStart is 6 and the dot at 3 is ignored, leaving the whole string as the stem.
    const bool hasExtension = dot != std::string::npos && dot >= nameStart;
    const std::string stem = hasExtension ? chosen.substr(0, dot) : chosen;
    // The type table reads the extension, whatever its case: "pile.x01"
    // is an X01 file as "pile.X01" is.
    const std::string extension = DataFileType::GetListedExtension(chosen);

    m_strChosenPath = chosen;
    m_strAskedPath = chosen;
    // W01 is the starting value, so a name whose extension matches no entry, or that has none,
    // keeps it.
    m_nFormat = W01;
    // The loop has no break; each table extension is distinct, so at most one entry can match and
    // set the format.
    for (const ExtensionFormat& f : kFormats) {
        if (extension == f.extension)
            m_nFormat = f.format;
    }
    // Every path is built on each call, whatever the chosen format, so the frame can reach any of
    // them; only GetTargetPath picks one.
    m_strQtvPath = stem + ".QTV";
    m_strNumberedPath = stem + ".000";
    m_strX01Path = stem + ".X01";
    m_strW01Path = stem + ".W01";
    // A .VMD2 name is kept whatever the arrangement: writing it under the
    // .VMD name would replace another file.
    if (m_nFormat == Vmd3)
        m_strVmdPath = stem + ".VMD3";
    else if (m_nFormat == Vmd2)
        m_strVmdPath = stem + ".VMD2";
    else
        m_strVmdPath = stem + (sensorMode == 1 ? ".VMD2" : ".VMD");
}

const std::string& SaveAsChoice::GetTargetPath() const
{
    // The three VMD formats share m_strVmdPath, whose extension SetFileName already chose from the
    // format and sensor mode.
    switch (m_nFormat) {
    case Qtv:
        return m_strQtvPath;
    case Numbered:
        return m_strNumberedPath;
    case X01:
        return m_strX01Path;
    case Vmd:
    case Vmd2:
    case Vmd3:
        return m_strVmdPath;
    default:
        return m_strW01Path;
    }
}

int SaveAsChoice::ChannelsWithData(const CBlowRecord& record, bool strain, std::array<int, 4>& list)
{
    // Slots past the last channel with data stay at -1, so a caller may read all four without
    // checking the count.
    list.fill(-1);
    int count = 0;
    // The count bound stops writing past the four slots even when kChannels is larger.
    for (int k = 0; k < CBlowRecord::kChannels && count < static_cast<int>(list.size()); ++k) {
        const bool valid = strain ? record.GetStrainChannel(k) != nullptr && record.GetStrainChannel(k)->IsMeasured()
                                  : record.GetAccelChannel(k) != nullptr && record.GetAccelChannel(k)->IsMeasured();
        if (valid)
            list[static_cast<std::size_t>(count++)] = k;
    }
    return count;
}

void SaveAsChoice::ChooseFirstChannels(const CBlowRecord& record)
{
    std::array<int, 4> strain{};
    std::array<int, 4> accel{};
    const int strainCount = ChannelsWithData(record, true, strain);
    const int accelCount = ChannelsWithData(record, false, accel);
    m_nStrainF1 = strain[0];
    // With a single channel with data, the second place repeats the first; with none, strain[0] is
    // -1, so both places stay -1.
    m_nStrainF2 = strain[strainCount >= 2 ? 1 : 0];
    m_nAccelZv1 = accel[0];
    m_nAccelZv2 = accel[accelCount >= 2 ? 1 : 0];
}

SaveAsChoice SaveAsChoice::KeepingSilentPartners(const CBlowRecord& record) const
{
    // The copy carries the paths and format unchanged; only the second channel of a doubled pair
    // may differ.
    SaveAsChoice kept = *this;
    // Returns the first other channel of the same kind that recorded nothing; when there is none,
    // the chosen channel comes back and the pair stays doubled.
    const auto partner = [&record](int chosen, bool strain) {
        for (int k = 0; k < CBlowRecord::kChannels; ++k) {
            const CChannelBase* ch = strain ? static_cast<const CChannelBase*>(record.GetStrainChannel(k))
                                            : record.GetAccelChannel(k);
            if (k != chosen && ch != nullptr && ch->RecordedNothing())
                return k;
        }
        return chosen;
    };
    // Only a valid pair that names one channel twice is altered; a choice of two distinct channels
    // is kept as it stands.
    if (m_nStrainF1 >= 0 && m_nStrainF2 == m_nStrainF1)
        kept.m_nStrainF2 = partner(m_nStrainF1, true);
    if (m_nAccelZv1 >= 0 && m_nAccelZv2 == m_nAccelZv1)
        kept.m_nAccelZv2 = partner(m_nAccelZv1, false);
    return kept;
}

int SaveAsChoice::WrittenType() const
{
    // All three VMD formats map to one data-file type, so callers cannot tell them apart here; the
    // extension in the target path does.
    switch (m_nFormat) {
    case Qtv:
        return DataFileType::Qtv;
    case Numbered:
        return DataFileType::Numbered;
    case X01:
        return DataFileType::X01;
    case Vmd:
    case Vmd2:
    case Vmd3:
        return DataFileType::Vmd;
    default:
        return DataFileType::W01;
    }
}
