// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "ProgramUtils.h"

#include <ctime>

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

// The program's clock stopped at a time the test gives, and moved only when
// the test moves it, for one scope.
class FixedClockScope : public ClockFunctionScope {
public:
    explicit FixedClockScope(std::time_t t) : ClockFunctionScope(&Now) { Set(t); }
    static void Set(std::time_t t) { Stored() = t; }

private:
    static std::time_t& Stored()
    {
        static std::time_t now = 0;
        return now;
    }
    static std::time_t Now() { return Stored(); }
};
