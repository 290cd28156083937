// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

// Message-box type flags and the ids of the pressed button. The values are
// the ones the program has always used, so stored or compared numbers keep
// their meaning.
namespace MsgBox {
// Buttons (low four bits of the type).
constexpr unsigned MB_OK = 0x00u;
constexpr unsigned MB_OKCANCEL = 0x01u;
constexpr unsigned MB_YESNOCANCEL = 0x03u;
constexpr unsigned MB_YESNO = 0x04u;
constexpr unsigned MB_TYPEMASK = 0x0Fu;
// Icons (next four bits).
constexpr unsigned MB_ICONERROR = 0x10u;
constexpr unsigned MB_ICONQUESTION = 0x20u;
constexpr unsigned MB_ICONWARNING = 0x30u;
constexpr unsigned MB_ICONINFORMATION = 0x40u;
constexpr unsigned MB_ICONMASK = 0xF0u;
// The default button, the one Enter presses (next four bits): the first
// unless told. A question whose Yes or OK replaces a file or drops its
// blows makes the second (No, Cancel) the default.
constexpr unsigned MB_DEFBUTTON1 = 0x000u;
constexpr unsigned MB_DEFBUTTON2 = 0x100u;
constexpr unsigned MB_DEFMASK = 0xF00u;
// Pressed buttons.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
} // namespace MsgBox

// Every message box of the program goes through one sink, so the GUI can show
// a real box while tests record the messages and answer them.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    // Shows the text and returns the id of the button pressed.
    virtual int show(const std::string& text, const std::string& caption, unsigned type) = 0;
};

// Installs the sink (nullptr for none) and returns the previous one. The sink
// is not owned.
MessageSink* SetMessageSink(MessageSink* sink);
MessageSink* GetMessageSink();
// Installs a sink for the calling thread alone, ahead of the shared one
// (nullptr: the shared one again), and returns the thread's previous one.
// Work on a worker thread keeps its messages here: a message box can only
// open on the GUI thread.
MessageSink* SetThreadMessageSink(MessageSink* sink);

// Shows a message through the installed sink. Without a sink the message goes
// to stderr and the answer is IDOK.
int ShowMessage(const std::string& text, const std::string& caption, unsigned type);

// Keeps the first message shown while it lives and answers every box with
// IDOK, so that work which reads files can report one reason itself instead
// of a row of boxes. Installed as the shared sink or, with Scope::Thread,
// for the calling thread alone (work on a worker thread).
class FirstMessageSink : public MessageSink {
public:
    enum class Scope { Shared, Thread };
    explicit FirstMessageSink(Scope scope = Scope::Shared)
        : m_eScope(scope),
          m_pPrevious(scope == Scope::Thread ? SetThreadMessageSink(this) : SetMessageSink(this))
    {
    }
    ~FirstMessageSink() override
    {
        if (m_eScope == Scope::Thread)
            SetThreadMessageSink(m_pPrevious);
        else
            SetMessageSink(m_pPrevious);
    }
    FirstMessageSink(const FirstMessageSink&) = delete;
    FirstMessageSink& operator=(const FirstMessageSink&) = delete;

    int show(const std::string& text, const std::string&, unsigned) override
    {
        if (m_strFirst.empty())
            m_strFirst = text;
        return MsgBox::IDOK;
    }
    const std::string& First() const { return m_strFirst; }

private:
    Scope m_eScope;
    MessageSink* m_pPrevious;
    std::string m_strFirst;
};

// A sink for tests: installs itself for its lifetime (restoring the previous
// sink when destroyed), records every box and answers with the scripted
// buttons in order, then IDOK.
class RecordingMessageSink : public MessageSink {
public:
    struct Message {
        std::string text;
        std::string caption;
        unsigned type = 0;
    };

    RecordingMessageSink();
    ~RecordingMessageSink() override;
    RecordingMessageSink(const RecordingMessageSink&) = delete;
    RecordingMessageSink& operator=(const RecordingMessageSink&) = delete;

    int show(const std::string& text, const std::string& caption, unsigned type) override;

    // Queues the answers of the next boxes, first answer first.
    void pushAnswer(int buttonId);

    const std::vector<Message>& messages() const { return m_messages; }
    std::size_t count() const { return m_messages.size(); }
    void clear() { m_messages.clear(); }

private:
    MessageSink* m_previous = nullptr;
    std::vector<Message> m_messages;
    std::deque<int> m_answers;
};
