// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

// The program speaks the language of its own setting (Language.ini), not the
// desktop's. What the desktop's language would change underneath it is fixed
// by these two calls around the making of the Qt application, so that a
// page, a picture or a dialog comes out the same on a Chinese, an English or
// a bare C desktop.

// Before the Qt application is made: faces are matched as on an English
// desktop. Fontconfig ranks the faces by the desktop's language ahead of the
// stand-ins of a face that is missing, so on a Chinese desktop "Arial",
// "Times New Roman", "Courier New" and the interface's own "Sans Serif" all
// became Noto Sans CJK SC: Latin text set in a CJK face, wider dialogs,
// pictures and PDFs naming and embedding that face. Chinese text still falls
// back to a CJK face; the pages name the Simplified Chinese one themselves.
void MatchFacesApartFromTheDesktopLanguage();

// After the Qt application is made. Fontconfig has taken its language by
// then, and the environment is given back as it was, so that the programs
// Tarvex starts (the office suite a document opens in, a restart) match
// faces by the desktop's language as they would. The application took the
// C library's locale from the desktop; two of its parts go back to C:
// - the numbers, so that printf and strtod write and read "1.5" whatever
//   the desktop writes;
// - the characters' language (still UTF-8), from which HarfBuzz takes the
//   language it shapes text in. In Chinese it drew the Chinese forms of a
//   CJK face's letters and digits, glyphs that Qt's PDF writer leaves out of
//   a PDF's text mapping: the PDF's text then lost them ("P07" read "P").
void SettleTheDesktopLanguage();
