// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CTvxResPage.h"

#include <string>

// "Result Preview": the measured pair, the match of the compared curve, the
// load-settlement chart with the resistances and settlements beside it,
// and the resistance distribution.
class CTvxFinalResPage : public CTvxResPage {
public:
    using CTvxResPage::CTvxResPage;

    // The five lines of the value column for the model as it stands (the
    // static load test run by the last rendering).
    QStringList ValueLines() const;
    // What the page says of the fit besides its values, as the window's
    // Result box says it: that the waves it matched are the ones the
    // velocity drift correction moved far. Empty where they are not, or
    // without a record.
    std::string DriftSentence() const;

protected:
    std::vector<TvxResPageLayout::Panel> Panels(int w, int h) const override;
    void DrawValues(QPainter& painter, int w, int h) override;
};
