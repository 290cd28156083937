// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "ProgramUtils.h"

// Puts a test's clock in place of the program's (GetClockTime) for one
// scope and the previous clock back after it, so that a failing test cannot
// leave its fixed time to the next one.
class ClockFunctionScope {
public:
    explicit ClockFunctionScope(ClockFunction clock) : m_previous(SetClockFunction(clock)) {}
    ~ClockFunctionScope() { SetClockFunction(m_previous); }
    ClockFunctionScope(const ClockFunctionScope&) = delete;
    ClockFunctionScope& operator=(const ClockFunctionScope&) = delete;

private:
    ClockFunction m_previous;
};
