// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

// What the source files of WordDocument that walk its main text share:
// the class, how its text is counted and the XML helpers, with their names
// brought in. Included only by those files, never by a header.

#include "WordDocument.h"

#include "WordStory.h"
#include "WordXml.h"

#include <algorithm>
#include <cstring>
#include <vector>

using tinyxml2::XMLElement;
using tinyxml2::XMLNode;
using WordXml::Attr;
using WordXml::IsName;
using namespace WordStory;
