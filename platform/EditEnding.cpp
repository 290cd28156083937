// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "EditEnding.h"

EditEnding::Outcome EditEnding::End(EditEnd how, const QString& cellText, const QString& editorText)
{
    // Idle or already Ending gives Ignore, so a focus loss after Enter commits nothing.
    if (m_state != State::Editing)
        return {};
    m_state = State::Ending;
    // An unchanged text still moves the state to Ending.
    if (editorText == cellText)
        return {Action::HideOnly, {}};
    return {Action::Offer, how == EditEnd::Enter ? cellText : QString()};
}
