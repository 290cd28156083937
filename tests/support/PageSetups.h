// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

// Page setups an engineer stores in the report dialogs' "Page Setup"
// (margins, a gutter on the left or at the top, header and footer
// distances, both page-number formats that carry a number of their own),
// written where the CASE, integrity and pile-driving report dialogs keep
// them, for the tests that print or write documents under them.
#include <QDir>
#include <QFile>
#include <QString>

#include <iterator>
#include <string>

namespace pagesetups {

// A page setup as the page dialog stores it, lengths in mm.
struct PageSetup {
    const char* name;
    int left;
    int right;
    int top;
    int bottom;
    // 0 left, 1 top.
    int gutterPosition;
    int gutter;
    int header;
    int footer;
    // 1 "-3-", 3 "Page 3 of 7".
    int numberFormat;
    // 0 left, 1 centre, 2 right; the footer text stands at the left.
    int numberAlign;
    // The printed documents on landscape paper, as the print dialog may
    // choose it; the Word reports keep their own portrait page and are
    // not written for this setup.
    bool landscape = false;

    int LeftGutter() const { return gutterPosition == 0 ? gutter : 0; }
    int TopGutter() const { return gutterPosition == 1 ? gutter : 0; }
};

// Each setup hits a fault a layout with fixed widths or a forgotten gutter
// shows: a 160 mm text column behind a 10 mm gutter, a gutter at the top,
// a 130 mm column between 40 mm margins, a page laid out for A4 portrait
// on landscape paper with the narrowest margins and the widest gutter.
inline const PageSetup kSetups[] = {
    {"25/15/20/20 mm, 10 mm gutter left, header 9, footer 8, Page n of N", 25, 15, 20, 20, 0, 10, 9, 8, 3, 2},
    {"20 mm all round, 10 mm gutter at the top, -n- centred", 20, 20, 20, 20, 1, 10, 9, 8, 1, 1},
    {"40 mm all round, no gutter, Page n of N", 40, 40, 40, 40, 0, 0, 9, 8, 3, 2},
    {"landscape, 10/10/15/15 mm, 20 mm gutter left, -n- centred", 10, 10, 15, 15, 0, 20, 9, 8, 1, 1, true},
};
inline constexpr std::size_t kSetupCount = std::size(kSetups);

// The longest text the page dialog takes for a header or footer (259
// bytes, what the stored settings hold whole): far more than a line, so it
// breaks over several. Ends in a letter: blanks at the end are no text.
inline std::string LongestBandText(const std::string& phrase)
{
    std::string text;
    while (text.size() < 259)
        text += phrase;
    text.resize(259);
    while (text.back() == ' ')
        text.back() = 'x';
    return text;
}

inline std::string LongestFooter()
{
    return LongestBandText("Checked by QA against the driving criteria agreed with the resident engineer; ");
}

inline QString XmlEscaped(const std::string& text)
{
    return QString::fromStdString(text).toHtmlEscaped();
}

// The PrintSettings element of the setup with these header and footer
// texts, in the fonts the page dialog offers by default.
inline QString StoredSettings(const PageSetup& s, const std::string& header, const std::string& footer)
{
    const auto band = [](const char* name, const std::string& text, int height) {
        return QStringLiteral("<%1><Content>%2</Content><Checked>1</Checked><Position>0</Position>"
                              "<Height>%3</Height><FontFamilyIndex>Times New Roman</FontFamilyIndex></%1>")
            .arg(QLatin1String(name), XmlEscaped(text))
            .arg(height);
    };
    return QStringLiteral("<PrintSettings>") + band("PageHeader", header, s.header)
           + band("PageFooter", footer, s.footer)
           + QStringLiteral("<PageNumbers><Checked>1</Checked><HorizontalAlginment>%1</HorizontalAlginment>"
                            "<PageNumberFormat>%2</PageNumberFormat><StartNumber>1</StartNumber></PageNumbers>")
                 .arg(s.numberAlign)
                 .arg(s.numberFormat)
           + QStringLiteral("<PageMargins><Left>%1</Left><Right>%2</Right><Top>%3</Top><Bottom>%4</Bottom>"
                            "</PageMargins>")
                 .arg(s.left)
                 .arg(s.right)
                 .arg(s.top)
                 .arg(s.bottom)
           + QStringLiteral("<gutterSettings><GutterPosition>%1</GutterPosition><GutterWidth>%2</GutterWidth>"
                            "</gutterSettings></PrintSettings>")
                 .arg(s.gutterPosition)
                 .arg(s.gutter);
}

// The CASE report dialog stores its format and a selection with the page
// settings (a file without them reads as none, and the page settings as
// the defaults): format 1 with F-ZV, DW-UW, Origin and Results Info.
inline const char kCaseSelection[] =
    "<ReportStyle>0</ReportStyle><Report1><WaveSelCheck>1;1;0;0;0;0;0;0;1;1</WaveSelCheck>"
    "<ProjInfoCheck>1;1;0;0;1;1;1;0;0;1</ProjInfoCheck><PileInfoCheck>1;1;0;0;1;1;1;1;1;1;1;0;0;0</PileInfoCheck>"
    "<ResSelCheck>0;1;1;0;1;0;1;1;1;0;1;1;1;0</ResSelCheck><IntegralityIndex>0</IntegralityIndex></Report1>";

// The setup stored where the CASE, integrity and pile-driving report
// dialogs keep it, under configHome (XDG_CONFIG_HOME of the program), with
// these header and footer texts; caseSelection goes into the CASE report's
// file beside it.
inline bool StoreSetup(const QString& configHome, const PageSetup& setup, const std::string& header,
                       const std::string& footer, const QString& caseSelection = QLatin1String(kCaseSelection))
{
    const QString folder = configHome + QStringLiteral("/Velmaris Technology/Tarvex");
    if (!QDir().mkpath(folder))
        return false;
    for (const char* name : {"CaseResConfig.xml", "IntergrityPrintConfig.xml", "PileDrivingPrintConfig.xml"}) {
        QString text = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CaseResConfig>")
                       + StoredSettings(setup, header, footer);
        if (std::string(name) == "CaseResConfig.xml")
            text += caseSelection;
        text += QStringLiteral("</CaseResConfig>\n");
        QFile file(folder + QLatin1Char('/') + QLatin1String(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
            return false;
    }
    return true;
}

} // namespace pagesetups
