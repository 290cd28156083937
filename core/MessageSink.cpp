// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "MessageSink.h"

#include <atomic>
#include <cstdio>

namespace {
// The shared sink, atomic so that installing it on one thread and reading it on another do not
// race on the pointer; it is never owned here.
std::atomic<MessageSink*> s_sink{nullptr};
// Each thread starts with none, so ShowMessage falls through to the shared sink.
thread_local MessageSink* t_sink = nullptr;
}

MessageSink* SetMessageSink(MessageSink* sink)
{
    // The exchange hands back the previous sink, so nested installers can restore it; they must be
    // destroyed in reverse order of construction.
    return s_sink.exchange(sink);
}

MessageSink* GetMessageSink()
{
    return s_sink.load();
}

MessageSink* SetThreadMessageSink(MessageSink* sink)
{
    MessageSink* previous = t_sink;
    t_sink = sink;
    return previous;
}

int ShowMessage(const std::string& text, const std::string& caption, unsigned type)
{
    // A thread's own sink wins over the shared one.
    if (t_sink != nullptr)
        return t_sink->show(text, caption, type);
    // The shared pointer is loaded once into a local, so the null test and the call see the same
    // sink.
    if (MessageSink* sink = s_sink.load())
        return sink->show(text, caption, type);
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    return MsgBox::IDOK;
}

RecordingMessageSink::RecordingMessageSink()
    : m_previous(SetMessageSink(this))
{
}

RecordingMessageSink::~RecordingMessageSink()
{
    SetMessageSink(m_previous);
}

int RecordingMessageSink::show(const std::string& text, const std::string& caption, unsigned type)
{
    m_messages.push_back({text, caption, type});
    // Once the scripted answers run out, every further box gets IDOK.
    if (m_answers.empty())
        return MsgBox::IDOK;
    const int answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

void RecordingMessageSink::pushAnswer(int buttonId)
{
    m_answers.push_back(buttonId);
}
