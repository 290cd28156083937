// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include <stdlib.h>

// Puts the process in the time zone tz (a POSIX TZ value) for one scope and
// the zone it was in back after it. A test whose expected clock times or
// calendar fields are worked out in one zone sets that zone itself: the
// suite runs under CTest's TZ=UTC, but a test run directly inherits the
// engineer's zone.
class TimeZoneScope {
public:
    explicit TimeZoneScope(const char* tz)
    {
        if (const char* old = std::getenv("TZ"))
            m_old = old;
        ::setenv("TZ", tz, 1);
        ::tzset();
    }
    ~TimeZoneScope()
    {
        if (m_old)
            ::setenv("TZ", m_old->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    TimeZoneScope(const TimeZoneScope&) = delete;
    TimeZoneScope& operator=(const TimeZoneScope&) = delete;

private:
    std::optional<std::string> m_old;
};
