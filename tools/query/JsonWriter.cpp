// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "JsonWriter.h"

#include "MathOperation.h"
#include "PathText.h"

#include <charconv>
#include <cmath>
#include <cstdio>

JsonWriter::JsonWriter(std::ostream& out) : m_Out(out) {}

// m_bPending tells the next Separate that this key already stands where its value goes, so the
// value follows the colon with no comma or line break.
void JsonWriter::Key(std::string_view key)
{
    Separate();
    m_Out << '"' << key << "\": ";
    m_bPending = true;
}

void JsonWriter::Begin(char bracket)
{
    Open(bracket, false);
}

void JsonWriter::BeginLines(char bracket)
{
    Open(bracket, true);
}

// The bracket goes through Separate like any value, so a nested object gets its comma and line;
// m_bFirst then spares its first member the comma.
void JsonWriter::Open(char bracket, bool lines)
{
    Separate();
    m_Out << bracket;
    m_Lines.push_back(lines);
    m_bFirst = true;
}

void JsonWriter::End(char bracket)
{
    // The level is popped before NewLine, so the closing bracket sits at its parent's indent:
    // closing a top-level object of lines puts it at column 0. m_bFirst then turns false so that
    // the next sibling gets its comma.
    const bool lines = m_Lines.back();
    m_Lines.pop_back();
    if (lines)
        NewLine(m_Lines.size());
    m_Out << bracket;
    if (m_Lines.empty())
        m_Out << "\n";
    m_bFirst = false;
}

void JsonWriter::Number(float value)
{
    FloatNumber(value, false);
}

void JsonWriter::ShortestNumber(float value)
{
    FloatNumber(value, true);
}

void JsonWriter::FloatNumber(float value, bool shortest)
{
    Separate();
    // Separate has already run, so a null written here takes the value's place with its commas
    // right.
    if (!std::isfinite(value)) {
        m_Out << "null";
        return;
    }
    char text[32];
    if (shortest) {
        const std::to_chars_result written = std::to_chars(text, text + sizeof text, value);
        m_Out << std::string_view(text, static_cast<std::size_t>(written.ptr - text));
    } else {
        std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
        m_Out << text;
    }
}

void JsonWriter::Integer(long long value)
{
    Separate();
    m_Out << value;
}

void JsonWriter::Bool(bool value)
{
    Separate();
    m_Out << (value ? "true" : "false");
}

void JsonWriter::Null()
{
    Separate();
    m_Out << "null";
}

void JsonWriter::Text(const std::string& text)
{
    Separate();
    const std::string value = MathOperation::WideToUtf8(text);
    m_Out << '"';
    for (const char c : value) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            m_Out << '\\' << c;
        } else if (u < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
            m_Out << escaped;
        } else {
            m_Out << c;
        }
    }
    m_Out << '"';
}

void JsonWriter::Member(std::string_view key, float value)
{
    Key(key);
    Number(value);
}

void JsonWriter::Member(std::string_view key, const std::string& value)
{
    Key(key);
    Text(value);
}

void JsonWriter::MemberShortest(std::string_view key, float value)
{
    Key(key);
    ShortestNumber(value);
}

void JsonWriter::MemberInt(std::string_view key, long long value)
{
    Key(key);
    Integer(value);
}

void JsonWriter::MemberName(std::string_view key, const std::string& bytes)
{
    if (IsValidUtf8(bytes)) {
        Member(key, bytes);
        return;
    }
    Member(key, ShownPathText(bytes));
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    // Two lowercase digits per byte, high half first: the byte 0xC4 gives "c4".
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        hex += kDigits[u >> 4];
        hex += kDigits[u & 0xF];
    }
    Member(std::string(key) + "_bytes", hex);
}

void JsonWriter::Separate()
{
    if (m_bPending) {
        m_bPending = false;
        return;
    }
    // In an object or list of lines the comma ends the line and the member starts on the next,
    // indented two blanks per open level (one level gives two); in one opened with Begin members
    // share the line, parted by ", ".
    const bool lines = !m_Lines.empty() && m_Lines.back();
    if (!m_bFirst)
        m_Out << (lines ? "," : ", ");
    m_bFirst = false;
    if (lines)
        NewLine(m_Lines.size());
}

void JsonWriter::NewLine(std::size_t depth)
{
    m_Out << "\n" << std::string(2 * depth, ' ');
}
