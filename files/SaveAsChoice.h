// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

class CBlowRecord;

// What the Save As dialog hands to the frame: the format the chosen file
// name asks for, the target path of every format made from that name, and
// the channels chosen as the two force and the two velocity channels.
class SaveAsChoice {
public:
    // The formats, by the extension of the chosen name.
    enum Format {
        Qtv = 0,      // "QTV"
        Numbered = 1, // "000": the other analyser's text layout
        X01 = 2,      // "X01"
        W01 = 3,      // any other extension, or none
        Vmd = 4,      // "VMD": .VMD2 in sensor mode 1, else .VMD
        Vmd2 = 5,     // "VMD2": .VMD2
        Vmd3 = 6,     // "VMD3"
    };

    // Sets the format from the extension of the chosen name, compared
    // without regard to case, and builds every target path from the name
    // without its extension (the whole name when it has none) and the
    // format's extension in capitals. Only a dot in the file's own name
    // starts an extension.
    void SetFileName(const std::string& chosen, int sensorMode);
    // The extension that names each format, in capitals as the type table
    // spells it ("VMD3"), one for every format Save As writes; W01 is also
    // the format of any other name.
    static std::vector<std::string> Extensions();
    // The path the format writes.
    const std::string& GetTargetPath() const;
    // The data-file type of the file the format writes (DataFileType).
    int WrittenType() const;

    // The channels of the record that measured the blow, strain or
    // acceleration, in channel order with -1 after them; returns how many
    // there are. A channel that recorded nothing is offered to no format:
    // written on its own it is no measurement, merged it lowers the blow.
    static int ChannelsWithData(const CBlowRecord& record, bool strain, std::array<int, 4>& list);
    // The channels the Save As dialog starts with: the first channel with
    // data for F1 and ZV1, the second when there is one for F2 and ZV2.
    void ChooseFirstChannels(const CBlowRecord& record);
    // The channels a copy holds: the choice, except that a pair chosen as
    // one channel twice, where the record's other channel of that kind
    // recorded nothing, keeps that channel in its second place as it was
    // recorded. The copy then reopens with one gauge (or accelerometer)
    // that measured the blow and one that recorded nothing, as the record
    // does, not with one channel twice, two that agree.
    SaveAsChoice KeepingSilentPartners(const CBlowRecord& record) const;

    // The name as it was chosen; the target path differs from it when the
    // format's extension replaced the one typed.
    std::string m_strChosenPath;
    // The file whose replacement the engineer was asked about already (the
    // save dialog asks of the target path); Save As asks before it
    // replaces any other. SetFileName makes it the chosen name.
    std::string m_strAskedPath;
    int m_nFormat = Qtv;
    std::string m_strQtvPath;
    std::string m_strNumberedPath;
    std::string m_strX01Path;
    std::string m_strW01Path;
    // The VMD family: .VMD3 for that format, else .VMD or .VMD2 by the
    // sensor mode.
    std::string m_strVmdPath;

    // Strain channels (0..3) for F1 and F2 and accelerometers (0..3) for
    // ZV1 and ZV2; -1: no channel holds data.
    int m_nStrainF1 = -1;
    int m_nStrainF2 = -1;
    int m_nAccelZv1 = -1;
    int m_nAccelZv2 = -1;
};
