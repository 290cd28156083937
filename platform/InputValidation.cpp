// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "InputValidation.h"

#include "AppSettings.h"
#include "ProgramUtils.h"
#include "TypedNumber.h"

#include <QRegularExpression>

#include <limits>

namespace {

// anchoredPattern wraps the pattern in \A(?: )\z: a plain "$" would also
// match before a final line break, so "12\n" would pass. Without the
// Unicode-properties option \d is 0-9 only, which is what toInt reads.
bool matchesWhole(const QRegularExpression& pattern, const QString& text)
{
    return pattern.match(text).hasMatch();
}

} // namespace

bool IsNonNegativeDecimal6(const QString& text)
{
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral(R"((([1-9]\d*)|0)(\.\d{1,6})?)")));
    return matchesWhole(pattern, text);
}

bool IsPositiveInteger(const QString& text)
{
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(QStringLiteral(R"([1-9]\d*)")));
    return matchesWhole(pattern, text);
}

bool CheckHammerCount(const QString& text, int& count)
{
    if (!IsPositiveInteger(text)) {
        ShowInfoBox(g_UiLanguage == 1 ? "The hammer count must be a positive integer!" : "锤数必须是正整数!");
        return false;
    }
    // A positive integer too large for an int is still a count: more blows
    // than any record holds, which the group table refuses with its range.
    count = TypedNumber::ReadInteger(text.toStdString()).value_or(std::numeric_limits<int>::max());
    return true;
}
