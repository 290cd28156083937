// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <QColor>
#include <QIcon>

// The pictures of the toolbar buttons, drawn as vector shapes at whatever
// size the button asks for, in three forms: normal in the ink colour,
// active (under the mouse) brighter, disabled grey.
namespace ToolbarIcons {

enum class Glyph {
    Open,
    Save,
    Picture,
    AnalysisChart,
    ResultTable,
    PileSetting,
    ArrowUp,
    ArrowDown,
    ArrowLeft,
    ArrowRight,
    RotateUp,
    RotateDown,
    Reverse,
    Filter,
    Restore,
    RotateZero,
    Magnify,
    Reduce,
    LetterF,
    LetterV,
    StretchTime,
    CompressTime,
    ReportSettings,
    ReportWord,
    ReportPreview,
    ReportPrint,
    Wave,
    Dot,
};

// The ink of a toolbar: most use one colour, the force and velocity
// toolbars the colours of their curves.
enum class Ink {
    Plain,
    Force,
    Velocity,
};

QColor InkColor(Ink ink);
QIcon MakeIcon(Glyph glyph, Ink ink = Ink::Plain);

} // namespace ToolbarIcons
