// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// Parses a whole text as a finite number within the range of float.
bool ParseNumber(const std::string& text, float& value);

// Parses a whole text as a whole number of low to high.
bool ParseWhole(const std::string& text, long low, long high, int& value);

// What a command whose options were refused on err returns: 1 where they
// were refused for their output's target (the command was typed right; the
// file named is not one to write), after the refusal alone; 2 otherwise,
// after the command's usage.
int OptionsRefused(std::ostream& err, void (*printUsage)(std::ostream&));

// The options of a command given as --name value pairs, taken out one by
// one. Every refusal writes its message, "tarvex-inspect COMMAND: ...", to
// err and returns false.
class ToolArgs {
public:
    ToolArgs(std::string command, std::ostream& err);

    // Takes the arguments; a name given twice keeps its last value.
    bool Collect(const std::vector<std::string>& args);
    // The same for a command whose first argument is its FILE: refused
    // ("missing FILE") when there is none or it is an option.
    bool CollectAfterFile(const std::vector<std::string>& args, std::string& file);
    // The same for a command that takes one or more FILEs before its
    // options: refused ("missing FILE") when the first argument is an option.
    bool CollectAfterFiles(const std::vector<std::string>& args, std::vector<std::string>& files);

    bool Has(const std::string& name) const;
    // Removes the option and gives its value; nullopt when it was not given.
    std::optional<std::string> Take(const std::string& name);
    // A required option: refused when it was not given.
    bool TakeRequired(const std::string& name, std::string& value);
    // A required number: refused when it was not given or is not a number.
    bool TakeNumber(const std::string& name, float& value);
    // An optional number: refused when it is not one. Its range is the
    // command's to check, which names the value and the range.
    bool TakeOptionalNumber(const std::string& name, std::optional<float>& value);
    // An optional number above 0; what names it in the refusal ("a time
    // above 0 ms").
    bool TakePositive(const std::string& name, std::optional<float>& value, const char* what);
    // An optional whole number of low to high; what names it in the refusal
    // ("a blow number of 1 or more"), by default "a whole number of low to
    // high".
    bool TakeWhole(const std::string& name, long low, long high, std::optional<int>& value,
                   const char* what = nullptr);
    // --lang en|zh, the language the command's output is made in: true for
    // English; left as it is when not given.
    bool TakeLanguage(bool& english);
    // --orientation portrait|landscape, the paper's orientation a printed
    // PDF takes, as the print dialog chooses it: true for landscape; left as
    // it is when not given. Refused when nothing is printed (printed false):
    // a Word report keeps its own page.
    bool TakeLandscape(bool& landscape, bool printed = true);
    // Exactly one of two output options (--docx OUT, --pdf OUT): refused
    // when neither or both are given.
    bool TakeOneOutput(const std::string& first, std::optional<std::string>& firstPath, const std::string& second,
                       std::optional<std::string>& secondPath);
    // A required output path (--out, --pdf, --docx) of a command that
    // writes no record: refused when it was not given, and refused as the
    // window's door of outputs judges it (OutputTarget) when it reaches a
    // FILE the command reads, by whatever name, or a file whose content
    // holds blows (the window asks there; nobody answers here, and nothing
    // is replaced).
    bool TakeOutput(const std::string& name, std::string& value);
    // That judgement alone, of a path taken otherwise.
    bool CheckOutput(const std::string& path);
    // Refuses the first option that no one took.
    bool CheckAllTaken();

    // Starts a message on err with the command's prefix.
    std::ostream& Error();

private:
    std::string m_strCommand;
    std::ostream& m_Err;
    std::map<std::string, std::string> m_Values;
    // The FILEs the command reads.
    std::vector<std::string> m_Inputs;
    // The --lang taken, for what CheckOutput says.
    std::string m_strLanguage;
};
