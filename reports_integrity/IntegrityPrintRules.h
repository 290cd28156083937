// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CIntergrityPrintContent.h"

#include <array>
#include <string>

// The plain rules of the integrity report dialog: which items the engineer
// may change, what the curve items must keep, which group of items is
// empty, which report style is shown and which pile a page draws.

using IntegrityItemStates = std::array<bool, CIntergrityPrintContent::kFlagCount>;

// Which item boxes are enabled in a report format (0 Universal, 1 JiangSu):
// the items every report must show are never changeable; the JiangSu
// format fixes its text items too; the test time only goes with the date.
IntegrityItemStates IntegrityItemsEnabled(int format, bool dateChecked);

// True when the curve items would print no curve at all: the box just
// cleared must be checked again.
bool CurveItemsEmpty(const std::array<int, CIntergrityPrintContent::kFlagCount>& flags);

// The report style the format list shows and the outputs use: a stored
// style the interface does not offer (JiangSu in English, or any unknown
// value) is the Universal format.
int ShownReportStyle(int storedStyle, bool english);

// The first group of items with nothing checked, for the question before an
// output. The JiangSu format has no project items to ask about.
enum class EmptyItemGroup { None, Project, Pile, Result };
EmptyItemGroup FindEmptyItemGroup(int format, const std::array<int, CIntergrityPrintContent::kFlagCount>& flags);
// The question for an empty group in the interface language; empty for None.
std::string EmptyItemQuestion(EmptyItemGroup group);

// The pile a printed page belongs to: pageCount pages per pile.
int PileOfPage(int page, int pageCount);
