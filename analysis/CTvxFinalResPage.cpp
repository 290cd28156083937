// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CTvxFinalResPage.h"

#include "CStaticLoadSim.h"
#include "CTvxModel.h"
#include "CTvxModelDrawer.h"
#include "FitVerdict.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

std::vector<TvxResPageLayout::Panel> CTvxFinalResPage::Panels(int w, int h) const
{
    return TvxResPageLayout::FinalPagePanels(w, h, m_pModel->Model().GetMatchCurve());
}

QStringList CTvxFinalResPage::ValueLines() const
{
    const CTvxModel& m = m_pModel->Model();
    const CStaticLoadSim& test = *m_pModel->GetStaticLoadSim();
    const auto n = static_cast<std::size_t>(std::max(test.GetRecordCount(), 0));
    const auto top = test.GetTopRecords();
    const auto toe = test.GetToeRecords();
    // A toe the blow did not settle (on its upper bound, or not driven past
    // its quake) gives the least the toe and the pile carry, as the Result
    // box does.
    const ToeMobilisation verdict = FindToeMobilisation(m);
    const float toeValue = verdict.mobilised ? m.GetToeResistance() : verdict.resistance;
    return TvxResPageLayout::FinalValueLines(
        verdict.total, m.GetShaftResistance(), toeValue,
        TvxResPageLayout::SettlementAfterLoading(top.first(std::min(n, top.size())), test.GetLoadingCount()),
        TvxResPageLayout::SettlementAfterLoading(toe.first(std::min(n, toe.size())), test.GetLoadingCount()),
        !verdict.mobilised, !verdict.mobilised && verdict.totalIsFloor);
}

void CTvxFinalResPage::DrawValues(QPainter& painter, int w, int h)
{
    const QFont caption = painter.font();
    painter.setFont(m_pModel->VerdanaTenths(TvxResPageLayout::ValueFontTenths(h)));
    const int ascent = QFontMetrics(painter.font()).ascent();
    const QPoint origin = TvxResPageLayout::ValueOrigin(w, h);
    const QStringList lines = ValueLines();
    for (int i = 0; i < lines.size(); ++i)
        painter.drawText(origin.x(), origin.y() + 20 * i + ascent, lines[i]);
    painter.setFont(caption);
}
