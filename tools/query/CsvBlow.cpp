// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CsvBlow.h"

#include "TypedNumber.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>

namespace {

// Returns the text without leading or trailing spaces, tabs, CR or LF, and an empty string when
// nothing else is left. Stripping CR matters because getline leaves it on lines ending in CRLF: "
// 12.5 \r" becomes "12.5".
std::string Trim(const std::string& text)
{
    const char* spaces = " \t\r\n";
    const auto first = text.find_first_not_of(spaces);
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(spaces);
    return text.substr(first, last - first + 1);
}

// Splits at commas; false unless there are exactly three fields.
bool SplitThree(const std::string& line, std::array<std::string, 3>& fields)
{
    std::size_t start = 0;
    for (std::size_t k = 0; k < 3; ++k) {
        const auto comma = line.find(',', start);
        // A comma must follow the first and second fields, and none may follow the third. "a,b"
        // fails at k = 1 because no comma is found, and "a,b,c,d" fails at k = 2 because a comma
        // is found.
        if ((comma == std::string::npos) != (k == 2))
            return false;
        fields[k] = Trim(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        start = comma + 1;
    }
    return true;
}

// A value read whole, as every number of the program is, within a float.
bool ParseFinite(const std::string& text, double& value)
{
    const std::optional<double> read = TypedNumber::ReadDouble(text);
    // The negated <= refuses NaN, since every comparison with NaN is false, as well as infinities
    // and values beyond float range. This keeps the later cast to float finite.
    if (!read || !(std::fabs(*read) <= static_cast<double>(std::numeric_limits<float>::max())))
        return false;
    value = *read;
    return true;
}

std::string Header()
{
    std::string header;
    // Joins the columns with commas into "time_ms,force_kN,zv_kN" for the error messages.
    for (const std::string_view column : kCsvColumns)
        header += (header.empty() ? "" : ",") + std::string(column);
    return header;
}

} // namespace

bool ReadCsvBlow(const std::string& path, int maxSamples, CsvBlow& blow, std::string& error)
{
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot open the file (" + std::strerror(errno) + ")";
        return false;
    }
    std::string line;
    // Fails only when the file holds no characters at all.
    if (!std::getline(in, line)) {
        error = path + ": the file is empty; it needs the header " + Header();
        return false;
    }
    // A spreadsheet saving "CSV UTF-8" puts a byte-order mark before the
    // header: it is no part of the first column's name.
    if (line.starts_with("\xEF\xBB\xBF"))
        line.erase(0, 3);
    std::array<std::string, 3> fields;
    // The trimmed fields must equal kCsvColumns exactly and in order; a fourth column or a renamed
    // one refuses the file.
    if (!SplitThree(line, fields) || !std::equal(fields.begin(), fields.end(), kCsvColumns.begin())) {
        error = path + ": the first line must be the header " + Header();
        return false;
    }

    std::vector<double> times;
    CsvBlow result;
    int lineNumber = 1;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (Trim(line).empty())
            continue;
        const std::string where = path + " line " + std::to_string(lineNumber) + ": ";
        // Checked before a sample is added: exactly maxSamples lines pass, and the next non-blank
        // line is refused.
        if (static_cast<int>(times.size()) >= maxSamples) {
            error = path + ": more than " + std::to_string(maxSamples) + " samples";
            return false;
        }
        if (!SplitThree(line, fields)) {
            error = where + "expected three values " + Header();
            return false;
        }
        std::array<double, 3> values{};
        for (std::size_t k = 0; k < 3; ++k) {
            if (!ParseFinite(fields[k], values[k])) {
                error = where + std::string(kCsvColumns[k]) + " '" + fields[k] + "' is not a finite number";
                return false;
            }
        }
        // Times stay double for the interval check below; force and ZV are narrowed to float,
        // which ParseFinite has kept within range.
        times.push_back(values[0]);
        result.force.push_back(static_cast<float>(values[1]));
        result.zv.push_back(static_cast<float>(values[2]));
    }
    if (times.size() < 2) {
        error = path + ": at least 2 samples are needed, the file has " + std::to_string(times.size());
        return false;
    }

    // The mean interval, taken from the first and last times: 0, 0.5 and 1.0 ms give 1.0 / 2 = 0.5
    // ms. Constant or falling end times give 0 or less.
    const double dt = (times.back() - times.front()) / static_cast<double>(times.size() - 1);
    if (!(dt > 0.0)) {
        error = path + ": time_ms must increase from line to line";
        return false;
    }
    // Times are text, so allow for their rounding, but not for a skipped or
    // repeated sample.
    for (std::size_t i = 0; i < times.size(); ++i) {
        const double expected = times.front() + static_cast<double>(i) * dt;
        // The tolerance is 0.1% of dt. With times 0, 1 and 3, dt is 1.5 and the middle sample is
        // expected at 1.5. It lies 0.5 away, more than 0.0015, so the file is refused.
        if (std::fabs(times[i] - expected) > 1e-3 * dt) {
            error = path + ": time_ms is not at a fixed interval (sample " + std::to_string(i + 1) +
                    " at " + std::to_string(times[i]) + " ms)";
            return false;
        }
    }
    result.dt = static_cast<float>(dt);
    // blow is assigned only here, so on any refusal the caller's blow keeps what it held.
    blow = std::move(result);
    return true;
}
