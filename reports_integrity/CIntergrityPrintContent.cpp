// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CIntergrityPrintContent.h"

#include "AppSettings.h"

#include <algorithm>
#include <memory>

namespace {

// One entry per Flag, in the enum's order, each giving the section, the key and a number; the
// numbers of the first 15 entries equal the Universal selection set in InitDefaults.
const PrintFlagField kFields[CIntergrityPrintContent::kFlagCount] = {
    {"ProjectOption", "printProject", 1},
    {"ProjectOption", "printTestUnit", 1},
    {"ProjectOption", "printOperatcr", 1},
    {"ProjectOption", "printReviewer", 0},
    {"ProjectOption", "printTestDate", 1},
    {"ProjectOption", "printTestTime", 0},
    {"PileOption", "printPileName", 1},
    {"PileOption", "printLE", 1},
    {"PileOption", "printDeltaT", 1},
    {"PileOption", "printAR", 0},
    {"PileOption", "printWC", 1},
    {"ResultParameter", "printBeta", 1},
    {"ResultParameter", "printIntergrityLevel", 1},
    {"ResultParameter", "printDescription", 1},
    {"ResultParameter", "printDFN", 0},
    {"ResultCurve", "printFZV", 1},
    {"ResultCurve", "printDW2UW", 1},
    {"ResultCurve", "printDummyPile", 1},
    {"ResultCurve", "printOrdinate", 1},
    {"ResultCurve", "printPileHead", 1},
    {"ResultCurve", "printPileBottom", 1},
    {"ResultCurve", "printDefect", 0},
    {"ResultCurve", "printReflectTime", 0},
    {"ResultCurve", "printTopOrRise", 0},
};

} // namespace

void CIntergrityReportOption::InitDefaults()
{
    // Only flags 1 to 15 (project, pile and result items) are set here; ApplyFormatOption copies
    // them over the first 15 print flags, so the curve flags keep their values.
    m_nFlags = {1, 1, 1, 0, 1, 0, 1, 1, 1, 0, 1, 1, 1, 1, 0};
}

void CJiangSuIntergrityReportOption::InitDefaults()
{
    // JiangSu turns off all six project items and turns on every pile and result item, printAR and
    // printDFN included.
    m_nFlags = {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1};
}

CIntergrityPrintContent::CIntergrityPrintContent(CPrintPageSettings* pageSettings, std::string settingsFolder)
    : CBasePrintContent(pageSettings, std::move(settingsFolder))
{
    SetFlagDefaults();
}

std::span<const PrintFlagField> CIntergrityPrintContent::GetFlagFields() const
{
    return kFields;
}

void CIntergrityPrintContent::ResetDefaults()
{
    SetFlagDefaults();
    CBasePrintContent::ResetDefaults();
}

void CIntergrityPrintContent::ApplyFormatOption(const CIntergrityReportOption* option)
{
    if (option != nullptr)
        std::copy(option->m_nFlags.begin(), option->m_nFlags.end(), m_nFlags.begin());
}

void CIntergrityPrintContent::SelectStyle(int style)
{
    m_nReportStyle = style;
    // The option object is built, filled by its constructor and released within each statement;
    // any style but 1 takes the Universal selection.
    if (style == 1)
        ApplyFormatOption(std::make_unique<CJiangSuIntergrityReportOption>().get());
    else
        ApplyFormatOption(std::make_unique<CIntergrityReportOption>().get());
}

std::string CIntergrityPrintContent::GetReportFormatName(int style)
{
    // g_UiLanguage 1 gives the English name; any other value gives the Chinese one.
    if (style == 1)
        return g_UiLanguage == 1 ? "JiangSu Format" : "江苏格式";
    return g_UiLanguage == 1 ? "Universal Format" : "通用格式";
}

std::string CIntergrityPrintContent::GetTemplateName(int style)
{
    // The JiangSu template is the same file in either language.
    if (style == 1)
        return "江苏格式(2022-04-01).docx";
    return g_UiLanguage == 1 ? "QTVTARVEX_Eng.docx" : "QTVTARVEX.docx";
}
