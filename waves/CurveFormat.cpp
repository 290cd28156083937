// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CurveFormat.h"

#include "LocalPath.h"
#include "SettingsFile.h"
#include "TypedNumber.h"

#include <QSettings>
#include <QStringList>

namespace {

// Colours pack red in the low byte, green in the next and blue in bits 16 to 23, the same way
// ReadCurvePens builds them and WriteCurvePens splits them.
constexpr ColorRef kBlue = 0x960000;   // RGB(0, 0, 150)
constexpr ColorRef kRed = 0x000096;    // RGB(150, 0, 0)
constexpr ColorRef kBrightRed = 0x0000FF;

// The settings group every pen is read from and written to.
const QString kGroup = QStringLiteral("Curve Format");

// The key of pen n in that group: Pen0, Pen1 and so on.
QString PenKey(int pen)
{
    return QStringLiteral("Pen%1").arg(pen);
}

} // namespace

// Swaps 2 and 3 and passes every other row through. The map is its own inverse, so it also turns a
// pen back into its row.
int CurveRowPen(int row)
{
    if (row == 2)
        return 3;
    if (row == 3)
        return 2;
    return row;
}

// Both tables are listed by dialog row and stored by pen through CurveRowPen, so row 2 (blue,
// width 1) lands in pen 3 and row 3 (red, width 2) in pen 2. Every default pen is solid.
CurvePenTable DefaultCurvePens()
{
    constexpr std::array<int, kCurvePenCount> widths = {1, 2, 1, 2, 1, 2, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1};
    constexpr std::array<ColorRef, kCurvePenCount> colours = {kBlue, kRed,  kBlue, kRed, kBlue, kRed,
                                                             kBlue, kRed,  kBlue, kBrightRed, kBlue, kRed,
                                                             kBlue, kRed,  kRed,  kBlue};
    CurvePenTable pens{};
    for (int row = 0; row < kCurvePenCount; ++row) {
        PenDefinition& pen = pens[static_cast<std::size_t>(CurveRowPen(row))];
        pen.color = colours[static_cast<std::size_t>(row)];
        pen.style = PenSolid;
        pen.width = widths[static_cast<std::size_t>(row)];
    }
    return pens;
}

// Tabs 2 and 3 rename the average and channel rows, and tabs 4 to 6 rename the last two rows.
// Sensor mode 1 picks the a-a or F-a names on tabs 5 and 6, and any other tab leaves every caption
// empty.
OrgCurveCaptions OrgCurveCaptionsFor(int tab, int sensorMode)
{
    OrgCurveCaptions captions;
    switch (tab) {
    case 2:
        captions.average = QStringLiteral("曲线 FAvg");
        captions.channel1 = QStringLiteral("曲线 F1");
        captions.channel2 = QStringLiteral("曲线 F2");
        break;
    case 3:
        captions.average = QStringLiteral("曲线 VAvg");
        captions.channel1 = QStringLiteral("曲线 V1");
        captions.channel2 = QStringLiteral("曲线 V2");
        break;
    case 4:
        captions.first = QStringLiteral("曲线 Vi (V-D)");
        captions.second = QStringLiteral("曲线 Di (V-D)");
        break;
    case 5:
        captions.first = sensorMode == 1 ? QStringLiteral("曲线 A1(2)(a-a)") : QStringLiteral("曲线 Ai (a-ε)");
        captions.second = sensorMode == 1 ? QStringLiteral("曲线 A3(4)(a-a)") : QStringLiteral("曲线 εi (a-ε)");
        break;
    case 6:
        captions.first = sensorMode == 1 ? QStringLiteral("曲线 F1(2)(F-a)") : QStringLiteral("曲线 Fi (F-ε)");
        captions.second = sensorMode == 1 ? QStringLiteral("曲线 A3(4)(F-a)") : QStringLiteral("曲线 εi (F-ε)");
        break;
    default:
        break;
    }
    return captions;
}

void ReadCurvePens(QSettings& settings, CurvePenTable& pens)
{
    settings.beginGroup(kGroup);
    for (int pen = 0; pen < kCurvePenCount; ++pen) {
        // "R,G,B,style,width", each a whole number; a pen that holds a text
        // that is none keeps its default, and the file is named.
        const QStringList parts = settings.value(PenKey(pen)).toString().split(QLatin1Char(','));
        // A missing key reads as empty text, which splits into one part, so it is skipped like any
        // list that does not have five fields.
        if (parts.size() != 5)
            continue;
        std::array<int, 5> v{};
        std::string fault;
        // Parsing stops at the first refused field; that pen is reported with the file name and
        // keeps its old value.
        for (int i = 0; i < 5 && fault.empty(); ++i)
            v[static_cast<std::size_t>(i)] =
                TypedNumber::ReadIntegerField(PenKey(pen).toStdString(), parts[i].toStdString(), fault).value_or(0);
        if (!fault.empty()) {
            settingsfile::SayNumberRefused(localpath::ToBytes(settings.fileName()), fault);
            continue;
        }
        // The entry 0,0,150,0,2 passes and becomes colour 0x960000, style 0, width 2. A style of 2
        // or a width of 0 leaves the pen unchanged.
        const bool colour = v[0] >= 0 && v[0] <= 255 && v[1] >= 0 && v[1] <= 255 && v[2] >= 0 && v[2] <= 255;
        if (!colour || (v[3] != 0 && v[3] != 1) || v[4] < 1 || v[4] > kCurveWidthCount)
            continue;
        PenDefinition& entry = pens[static_cast<std::size_t>(pen)];
        entry.color = static_cast<ColorRef>(v[0]) | (static_cast<ColorRef>(v[1]) << 8)
            | (static_cast<ColorRef>(v[2]) << 16);
        entry.style = v[3];
        entry.width = v[4];
    }
    settings.endGroup();
}

// Writes every pen as R,G,B,style,width in the order ReadCurvePens expects, so a table of valid
// pens reads back the same.
void WriteCurvePens(QSettings& settings, const CurvePenTable& pens)
{
    settings.beginGroup(kGroup);
    for (int pen = 0; pen < kCurvePenCount; ++pen) {
        const PenDefinition& entry = pens[static_cast<std::size_t>(pen)];
        settings.setValue(PenKey(pen), QStringLiteral("%1,%2,%3,%4,%5")
                                           .arg(entry.color & 0xFFu)
                                           .arg((entry.color >> 8) & 0xFFu)
                                           .arg((entry.color >> 16) & 0xFFu)
                                           .arg(entry.style)
                                           .arg(entry.width));
    }
    settings.endGroup();
}
