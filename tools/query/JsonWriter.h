// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// Writes one JSON value member by member, with nested objects and lists.
// An object or list opened with BeginLines starts each of its members on a
// line of its own, indented two blanks a level, and closes on a line of its
// own; one opened with Begin keeps its members on the line of its parent.
// The outermost value ends its line when it closes.
class JsonWriter {
public:
    explicit JsonWriter(std::ostream& out);

    void Key(std::string_view key);
    void Begin(char bracket);
    void BeginLines(char bracket);
    void End(char bracket);

    // Nine significant digits give back the float exactly; a value that is
    // not finite is null.
    void Number(float value);
    // The shortest text that gives back the float exactly: a value typed
    // in decimals, as a length is, shows them (6.01, not 6.01000023).
    void ShortestNumber(float value);
    void Integer(long long value);
    void Bool(bool value);
    void Null();
    // Texts from files: quotes, backslashes and control bytes escaped; bytes
    // that are no UTF-8 become U+FFFD, so that every JSON reader takes the
    // output.
    void Text(const std::string& value);

    void Member(std::string_view key, float value);
    void Member(std::string_view key, const std::string& value);
    void MemberShortest(std::string_view key, float value);
    void MemberInt(std::string_view key, long long value);
    // A name from the file system, which is bytes: shown as the window shows
    // it (UTF-8 as it is, else read as GBK, the code page Chinese systems
    // name files in); where its bytes are not UTF-8 they follow in hex under
    // key + "_bytes", so that the file can still be named exactly.
    void MemberName(std::string_view key, const std::string& bytes);

private:
    // A float as Number or ShortestNumber writes it.
    void FloatNumber(float value, bool shortest);
    void Open(char bracket, bool lines);
    // The comma before every value but the first of its object or list, and
    // the line break of a member of an object or list of lines; a value
    // right after its key needs neither.
    void Separate();
    void NewLine(std::size_t depth);

    std::ostream& m_Out;
    // Whether each open object or list puts its members on lines of their own.
    std::vector<bool> m_Lines;
    bool m_bFirst = true;
    bool m_bPending = false;
};
