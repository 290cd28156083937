// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

// The pages of a written document as a reader gets them: a Word document,
// workbook or picture printed to PDF by the office suite, a PDF page's text
// through pdftotext and its picture through pdftoppm. Every function returns
// an empty result when its program is missing or fails; the test says so
// (kInstallOfficeTools) rather than skip. Needs tests/output/RunProgram.cpp.
#include "RunProgram.h"

#include <QImage>
#include <QString>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace DocumentPages {

// The office suite's PDF of document, written into folder (which also
// holds the suite's profile and log); empty when it was not written.
inline std::string OfficePdf(const std::string& document, const std::string& folder)
{
    const std::string soffice = FindProgram("soffice");
    if (soffice.empty())
        return {};
    const std::string profile = "-env:UserInstallation=file://" + folder + "/profile";
    if (!RunProgram({soffice, profile, "--headless", "--convert-to", "pdf", "--outdir", folder, document},
                    folder + "/soffice.log", std::chrono::seconds(240)))
        return {};
    const std::string pdf = folder + "/" + std::filesystem::path(document).stem().string() + ".pdf";
    return std::filesystem::exists(pdf) ? pdf : std::string();
}

// The text of one page (from 1) of a PDF in UTF-8, laid out as printed.
inline std::string PageText(const std::string& pdf, int page, const std::string& folder)
{
    const std::string pdftotext = FindProgram("pdftotext");
    const std::string out = folder + "/page-text.txt";
    if (pdftotext.empty()
        || !RunProgram({pdftotext, "-layout", "-enc", "UTF-8", "-f", std::to_string(page), "-l", std::to_string(page),
                        pdf, out},
                       folder + "/pdftotext.log", std::chrono::seconds(60)))
        return {};
    std::ifstream in(out, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// One page (from 1) of a PDF as a picture at dpi dots per inch.
inline QImage PageImage(const std::string& pdf, int page, int dpi, const std::string& folder)
{
    const std::string pdftoppm = FindProgram("pdftoppm");
    const std::string stem = folder + "/page-image";
    if (pdftoppm.empty()
        || !RunProgram({pdftoppm, "-png", "-singlefile", "-r", std::to_string(dpi), "-f", std::to_string(page), "-l",
                        std::to_string(page), pdf, stem},
                       folder + "/pdftoppm.log", std::chrono::seconds(60)))
        return {};
    return QImage(QString::fromStdString(stem + ".png"));
}

} // namespace DocumentPages
