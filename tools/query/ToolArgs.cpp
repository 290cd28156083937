// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "ToolArgs.h"

#include "AppSettings.h"
#include "OutputTarget.h"
#include "TypedNumber.h"

#include <cmath>
#include <memory>
#include <utility>

// An option's number is read as the window's boxes read a typed one.
bool ParseNumber(const std::string& text, float& value)
{
    // TypedNumber::Read gives nullopt for text it cannot read; a read that is not finite (an
    // infinity or NaN) is refused as well, so every number an option yields is a finite float.
    const std::optional<float> read = TypedNumber::Read(text);
    if (!read || !std::isfinite(*read))
        return false;
    value = *read;
    return true;
}

namespace {

// Where a stream keeps that an output was refused on it.
int OutputRefusedSlot()
{
    // The index is allocated once, on the first call, and shared by every stream; a stream's iword
    // at that index reads 0 until something sets it.
    static const int slot = std::ios_base::xalloc();
    return slot;
}

} // namespace

int OptionsRefused(std::ostream& err, void (*printUsage)(std::ostream&))
{
    // Only CheckOutput sets this flag, and it has already written the refusal, so the usage text
    // would add nothing; for example, a --pdf naming an input FILE returns 1 here, while a
    // misspelt option returns 2 after the usage.
    if (err.iword(OutputRefusedSlot()) != 0)
        return 1;
    printUsage(err);
    return 2;
}

bool ParseWhole(const std::string& text, long low, long high, int& value)
{
    const std::optional<int> read = TypedNumber::ReadInteger(text);
    // The int read is compared against long bounds, so ParseWhole("0", 1, INT_MAX, n) fails and
    // leaves n as it was.
    if (!read || *read < low || *read > high)
        return false;
    value = *read;
    return true;
}

ToolArgs::ToolArgs(std::string command, std::ostream& err)
    : m_strCommand(std::move(command)), m_Err(err)
{
    // A command's refusal is its own, not one an earlier command made on
    // the same stream.
    m_Err.iword(OutputRefusedSlot()) = 0;
}

bool ToolArgs::Collect(const std::vector<std::string>& args)
{
    // Arguments are read as name/value pairs, so the value is taken as it stands even when it
    // starts with "--": "--out --lang" makes out "--lang".
    for (std::size_t i = 0; i < args.size(); i += 2) {
        const std::string& name = args[i];
        if (name.rfind("--", 0) != 0) {
            Error() << "unexpected argument '" << name << "'\n";
            return false;
        }
        if (i + 1 >= args.size()) {
            Error() << name << " needs a value\n";
            return false;
        }
        // The leading "--" is stripped, and a repeated name overwrites: "--out a --out b" keeps b.
        m_Values[name.substr(2)] = args[i + 1];
    }
    return true;
}

bool ToolArgs::CollectAfterFile(const std::vector<std::string>& args, std::string& file)
{
    if (args.empty() || args[0].rfind("--", 0) == 0) {
        Error() << "missing FILE\n";
        return false;
    }
    file = args[0];
    // m_Inputs is kept so that CheckOutput can refuse an output that reaches a FILE being read.
    m_Inputs = {file};
    return Collect(std::vector<std::string>(args.begin() + 1, args.end()));
}

bool ToolArgs::CollectAfterFiles(const std::vector<std::string>& args, std::vector<std::string>& files)
{
    auto first = args.begin();
    // FILEs run up to the first argument starting with "--", and are appended to whatever files
    // already held.
    while (first != args.end() && first->rfind("--", 0) != 0)
        files.push_back(*first++);
    if (files.empty()) {
        Error() << "missing FILE\n";
        return false;
    }
    m_Inputs = files;
    return Collect(std::vector<std::string>(first, args.end()));
}

bool ToolArgs::TakeWhole(const std::string& name, long low, long high, std::optional<int>& value, const char* what)
{
    const std::optional<std::string> text = Take(name);
    // An option that was not given succeeds and leaves value untouched, so a caller's default
    // survives.
    if (!text)
        return true;
    int n = 0;
    if (!ParseWhole(*text, low, high, n)) {
        // With no what, the message reads, for example, "--blow: '0' is not a whole number of 1 to
        // 2147483647".
        Error() << "--" << name << ": '" << *text << "' is not ";
        if (what != nullptr)
            m_Err << what << "\n";
        else
            m_Err << "a whole number of " << low << " to " << high << "\n";
        return false;
    }
    value = n;
    return true;
}

bool ToolArgs::Has(const std::string& name) const
{
    return m_Values.count(name) != 0;
}

std::optional<std::string> ToolArgs::Take(const std::string& name)
{
    const auto it = m_Values.find(name);
    if (it == m_Values.end())
        return std::nullopt;
    // The entry is erased so that CheckAllTaken sees only options no one took; a second Take of
    // the same name gives nullopt.
    std::string value = std::move(it->second);
    m_Values.erase(it);
    return value;
}

bool ToolArgs::TakeRequired(const std::string& name, std::string& value)
{
    std::optional<std::string> text = Take(name);
    if (!text) {
        Error() << "missing --" << name << "\n";
        return false;
    }
    value = std::move(*text);
    return true;
}

bool ToolArgs::TakeNumber(const std::string& name, float& value)
{
    std::string text;
    if (!TakeRequired(name, text))
        return false;
    if (!ParseNumber(text, value)) {
        Error() << "--" << name << ": '" << text << "' is not a number\n";
        return false;
    }
    return true;
}

bool ToolArgs::TakeOptionalNumber(const std::string& name, std::optional<float>& value)
{
    const std::optional<std::string> text = Take(name);
    if (!text)
        return true;
    float x = 0.0f;
    if (!ParseNumber(*text, x)) {
        Error() << "--" << name << ": '" << *text << "' is not a number\n";
        return false;
    }
    value = x;
    return true;
}

bool ToolArgs::TakePositive(const std::string& name, std::optional<float>& value, const char* what)
{
    const std::optional<std::string> text = Take(name);
    if (!text)
        return true;
    float x = 0.0f;
    // Zero and negatives fail the > 0 test; ParseNumber has already refused NaN.
    if (!ParseNumber(*text, x) || !(x > 0.0f)) {
        Error() << "--" << name << ": '" << *text << "' is not " << what << "\n";
        return false;
    }
    value = x;
    return true;
}

bool ToolArgs::TakeLanguage(bool& english)
{
    const std::optional<std::string> text = Take("lang");
    if (!text)
        return true;
    if (*text != "en" && *text != "zh") {
        Error() << "--lang: '" << *text << "' is not en or zh\n";
        return false;
    }
    english = *text == "en";
    // Kept for CheckOutput, which may run after --lang has left m_Values.
    m_strLanguage = *text;
    return true;
}

bool ToolArgs::TakeLandscape(bool& landscape, bool printed)
{
    const std::optional<std::string> text = Take("orientation");
    if (!text)
        return true;
    // The printed check comes before the value check, so any --orientation given without --pdf is
    // refused for that reason alone.
    if (!printed) {
        Error() << "--orientation is the printed paper's: give it with --pdf\n";
        return false;
    }
    if (*text != "portrait" && *text != "landscape") {
        Error() << "--orientation: '" << *text << "' is not portrait or landscape\n";
        return false;
    }
    landscape = *text == "landscape";
    return true;
}

bool ToolArgs::TakeOneOutput(const std::string& first, std::optional<std::string>& firstPath,
                             const std::string& second, std::optional<std::string>& secondPath)
{
    // Both are taken before the check, so neither is left behind for CheckAllTaken to report as
    // unknown.
    firstPath = Take(first);
    secondPath = Take(second);
    if (firstPath.has_value() == secondPath.has_value()) {
        Error() << "give one output: --" << first << " OUT or --" << second << " OUT\n";
        return false;
    }
    // Exactly one path is present here, and only that one is judged.
    return CheckOutput(firstPath ? *firstPath : *secondPath);
}

bool ToolArgs::TakeOutput(const std::string& name, std::string& value)
{
    return TakeRequired(name, value) && CheckOutput(value);
}

bool ToolArgs::CheckOutput(const std::string& path)
{
    // The FILEs read are records in use while the output is judged.
    std::vector<std::unique_ptr<OutputTarget::InUse>> read;
    // Each InUse holds a pointer into m_Inputs, which stays unchanged until read is destroyed on
    // return.
    for (const std::string& input : m_Inputs)
        read.push_back(std::make_unique<OutputTarget::InUse>(&input, false));
    // Said in the language --lang names, given before or after the output;
    // the tool's own English otherwise.
    const auto lang = m_Values.find("lang");
    // A --lang not yet taken is found in m_Values; otherwise the one TakeLanguage stored is used.
    // With neither, the empty string is not "zh", so the text is English.
    const std::string language = lang != m_Values.end() ? lang->second : m_strLanguage;
    const int interface = g_UiLanguage;
    g_UiLanguage = language == "zh" ? 0 : 1;
    const OutputTarget::Judgement judged = OutputTarget::Judge(path, {});
    // The whole refusal in that one language: the tail too.
    const std::string refusal = judged.verdict == OutputTarget::Verdict::Ask
                                    ? OutputTarget::NotReplacedText(judged.text)
                                    : judged.text;
    // The interface language is restored on every path, so the switch affects only Judge and
    // NotReplacedText.
    g_UiLanguage = interface;
    if (judged.verdict == OutputTarget::Verdict::Write)
        return true;
    Error() << refusal << "\n";
    // The flag is marked only after the refusal is written, so that OptionsRefused returns 1
    // without printing the usage.
    m_Err.iword(OutputRefusedSlot()) = 1;
    return false;
}

bool ToolArgs::CheckAllTaken()
{
    if (m_Values.empty())
        return true;
    // m_Values is an ordered map, so of several leftovers the alphabetically first is named.
    Error() << "unknown option --" << m_Values.begin()->first << "\n";
    return false;
}

std::ostream& ToolArgs::Error()
{
    return m_Err << "tarvex-inspect " << m_strCommand << ": ";
}
