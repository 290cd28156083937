// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CTvxWaveResPage.h"

#include "CTvxModel.h"
#include "CTvxModelDrawer.h"

// The panels come from the shared wave-page layout for a w by h page, fed the fitted model's match
// curve.
std::vector<TvxResPageLayout::Panel> CTvxWaveResPage::Panels(int w, int h) const
{
    return TvxResPageLayout::WavePagePanels(w, h, m_pModel->Model().GetMatchCurve());
}
