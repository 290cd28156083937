// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "DocxPackage.h"

#include <string>
#include <vector>

// The Word templates of the integrity report that come with the program,
// made here from their description so that they can be made again and
// checked: the Universal template in Chinese and in English (a project
// table under the bookmark "tbProject", a single-pile table under
// "tbSinglePile") and the JiangSu template ("lb" labels, "tb" tables).
namespace IntegrityTemplates {

struct Template {
    std::string fileName;
    DocxPackage package;
};

DocxPackage Universal(bool english);
DocxPackage JiangSu();
// All three with the file names the program looks for.
std::vector<Template> All();

} // namespace IntegrityTemplates
