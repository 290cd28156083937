// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "MessageSink.h"

#include <ostream>
#include <string>
#include <utility>
#include <vector>

// The messages the program shows while a command of the tool runs; every
// box is answered with OK, as a user would who can only read it, and a
// question is written as the answer taken. Installed for its lifetime.
class CollectingSink : public MessageSink {
public:
    // goneOn: what the command did when a box asked it something (the
    // answer OK), written in place of the question it never asks.
    explicit CollectingSink(std::string command, std::string goneOn = "The tool went on (answered OK).")
        : m_strPrefix("tarvex-inspect " + std::move(command) + ": "), m_strGoneOn(std::move(goneOn)),
          m_pPrevious(SetMessageSink(this))
    {
    }
    ~CollectingSink() override { SetMessageSink(m_pPrevious); }
    CollectingSink(const CollectingSink&) = delete;
    CollectingSink& operator=(const CollectingSink&) = delete;

    int show(const std::string& text, const std::string& /*caption*/, unsigned type) override
    {
        const unsigned buttons = type & MsgBox::MB_TYPEMASK;
        if (buttons == MsgBox::MB_OK) {
            m_Texts.push_back({text, false});
            return MsgBox::IDOK;
        }
        // Nobody is asked: the closing question becomes what was done.
        std::string said = text;
        const std::size_t lineStart = said.find_last_of('\n');
        const std::string last = said.substr(lineStart == std::string::npos ? 0 : lineStart + 1);
        if (last.ends_with("?") || last.ends_with("？"))
            said.erase(lineStart == std::string::npos ? 0 : lineStart + 1);
        // OK goes on; to a Yes/No question OK is no Yes. What going on
        // came to is added when the messages are written: a save asked
        // about may yet fail.
        if (buttons == MsgBox::MB_OKCANCEL)
            m_Texts.push_back({said, true});
        else
            m_Texts.push_back({said + "(answered No)", false});
        return MsgBox::IDOK;
    }

    // Writes the messages shown so far to err and forgets them; true when
    // there was one.
    bool Flush(std::ostream& err)
    {
        for (const Shown& shown : m_Texts)
            err << m_strPrefix << shown.text << (shown.wentOn ? m_strGoneOn : std::string()) << "\n";
        const bool any = !m_Texts.empty();
        m_Texts.clear();
        return any;
    }

    // Forgets the messages that say text: a reason the command writes
    // itself, in its list of what it left out, is said there once.
    void Forget(const std::string& text)
    {
        std::erase_if(m_Texts, [&text](const Shown& shown) { return !shown.wentOn && shown.text == text; });
    }

    // What the command did when a box asked it something, now that it
    // knows: said of every question not yet written.
    void SetGoneOn(std::string goneOn) { m_strGoneOn = std::move(goneOn); }

private:
    std::string m_strPrefix;
    std::string m_strGoneOn;
    MessageSink* m_pPrevious;
    struct Shown {
        std::string text;
        // A question the command went on from: m_strGoneOn follows.
        bool wentOn = false;
    };
    std::vector<Shown> m_Texts;
};
