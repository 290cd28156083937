// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "FileDialogs.h"

#include <QString>

#include <functional>
#include <utility>
#include <vector>

// Answers the program's file dialogs while it lives, as the engineer who
// picks a file in them: each dialog gets the answer's path (empty: Cancel)
// and is remembered with what it offered. The previous dialog comes back
// however the case ends.
class FileDialogAnswer {
public:
    using Answer = std::function<QString(FileDialogs::Request&)>;
    explicit FileDialogAnswer(Answer answer)
        : m_previous(FileDialogs::SetRunner([this](QWidget*, FileDialogs::Request& request) {
              asked.push_back(request);
              return m_answer(request);
          })),
          m_answer(std::move(answer))
    {
    }
    explicit FileDialogAnswer(const QString& path)
        : FileDialogAnswer(Answer([path](FileDialogs::Request&) { return path; }))
    {
    }
    ~FileDialogAnswer() { FileDialogs::SetRunner(m_previous); }
    FileDialogAnswer(const FileDialogAnswer&) = delete;
    FileDialogAnswer& operator=(const FileDialogAnswer&) = delete;

    std::vector<FileDialogs::Request> asked;

private:
    FileDialogs::Runner m_previous;
    Answer m_answer;
};
