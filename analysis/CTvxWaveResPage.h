// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "CTvxResPage.h"

// "Result Wave": the measured pair, the load-settlement chart and the four
// matches of the fitted model, in two columns of three panels.
class CTvxWaveResPage : public CTvxResPage {
public:
    using CTvxResPage::CTvxResPage;

protected:
    std::vector<TvxResPageLayout::Panel> Panels(int w, int h) const override;
};
