// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "MessageSink.h"

// Shows the program's messages in modal QMessageBox dialogs without owner.
// The type flags choose buttons and icon; the button texts follow the
// interface language.
class QtMessageSink : public MessageSink {
public:
    int show(const std::string& text, const std::string& caption, unsigned type) override;
};
