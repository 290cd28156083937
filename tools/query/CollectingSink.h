// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "MessageSink.h"

#include <ostream>
#include <string>
#include <utility>
#include <vector>

// The messages the program shows while a command of the tool runs; every
// box is answered with OK, as a user would who can only read it. Installed
// for its lifetime.
class CollectingSink : public MessageSink {
public:
    explicit CollectingSink(std::string command)
        : m_strPrefix("tarvex-inspect " + std::move(command) + ": "), m_pPrevious(SetMessageSink(this))
    {
    }
    ~CollectingSink() override { SetMessageSink(m_pPrevious); }
    CollectingSink(const CollectingSink&) = delete;
    CollectingSink& operator=(const CollectingSink&) = delete;

    int show(const std::string& text, const std::string& /*caption*/, unsigned /*type*/) override
    {
        m_Texts.push_back(text);
        return MsgBox::IDOK;
    }

    // Writes the messages shown so far to err and forgets them; true when
    // there was one.
    bool Flush(std::ostream& err)
    {
        for (const std::string& text : m_Texts)
            err << m_strPrefix << text << "\n";
        const bool any = !m_Texts.empty();
        m_Texts.clear();
        return any;
    }

private:
    std::string m_strPrefix;
    MessageSink* m_pPrevious;
    std::vector<std::string> m_Texts;
};
