// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

// The tables of a written document as an office suite sees them: rows of
// cells with their text, width, grid span, vertical merge and pictures,
// read from the XML directly.

#include "DocxContents.h"

#include <tinyxml2.h>

#include <string>
#include <vector>

namespace docx {

struct CellView {
    std::string text;
    int widthTwips = 0;
    int gridSpan = 1;
    // "", "restart" or "continue".
    std::string vMerge;
    int pictures = 0;
};

using TableView = std::vector<std::vector<CellView>>;

inline int CountNamed(const tinyxml2::XMLElement* root, const char* name)
{
    int n = 0;
    for (const tinyxml2::XMLElement* c = root->FirstChildElement(); c != nullptr; c = c->NextSiblingElement())
        n += (std::string(c->Name()) == name ? 1 : 0) + CountNamed(c, name);
    return n;
}

inline TableView ReadTable(const tinyxml2::XMLElement* tbl)
{
    TableView rows;
    for (const auto* tr = tbl->FirstChildElement("w:tr"); tr != nullptr; tr = tr->NextSiblingElement("w:tr")) {
        auto& row = rows.emplace_back();
        for (const auto* tc = tr->FirstChildElement("w:tc"); tc != nullptr; tc = tc->NextSiblingElement("w:tc")) {
            CellView cell;
            cell.text = Text(tc);
            if (const auto* tcPr = tc->FirstChildElement("w:tcPr")) {
                if (const auto* w = tcPr->FirstChildElement("w:tcW"))
                    cell.widthTwips = w->IntAttribute("w:w");
                if (const auto* g = tcPr->FirstChildElement("w:gridSpan"))
                    cell.gridSpan = g->IntAttribute("w:val");
                if (const auto* v = tcPr->FirstChildElement("w:vMerge"))
                    cell.vMerge = v->Attribute("w:val") != nullptr ? v->Attribute("w:val") : "continue";
            }
            cell.pictures = CountNamed(tc, "w:drawing");
            row.push_back(cell);
        }
    }
    return rows;
}

// The body's tables in order.
inline std::vector<TableView> ReadTables(const tinyxml2::XMLElement* body)
{
    std::vector<TableView> tables;
    for (const auto* b = body->FirstChildElement("w:tbl"); b != nullptr; b = b->NextSiblingElement("w:tbl"))
        tables.push_back(ReadTable(b));
    return tables;
}

} // namespace docx
