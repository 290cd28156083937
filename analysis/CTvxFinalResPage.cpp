// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CTvxFinalResPage.h"

#include "AppSettings.h"
#include "CStaticLoadSim.h"
#include "CTvxModel.h"
#include "CTvxModelDrawer.h"
#include "DriftNotice.h"
#include "FitVerdict.h"
#include "FrameState.h"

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

std::string CTvxFinalResPage::DriftSentence() const
{
    const FrameState* frame = m_pModel->Frame();
    if (frame == nullptr)
        return {};
    return FitVerdictSentences(FindToeMobilisation(m_pModel->Model()),
                               FindDriftNotice(frame->GetBlowRecord(), frame->GetCaseCalc()), g_UiLanguage != 1)
        .drift;
}

void CTvxFinalResPage::DrawValues(QPainter& painter, int w, int h)
{
    const QFont caption = painter.font();
    // The drift sentence runs across the page in the band between the two
    // rows of pictures, in the largest type up to the captions' that fits
    // it there whole.
    if (const QString drift = QString::fromStdString(DriftSentence()); !drift.isEmpty()) {
        const QRect band(20, h / 2 - 19, std::max(1, w - 40), 38);
        int tenths = TvxResPageLayout::CaptionFontTenths(h);
        for (; tenths > 50; tenths -= 5) {
            painter.setFont(m_pModel->VerdanaTenths(tenths));
            if (painter.boundingRect(band, Qt::AlignCenter | Qt::TextWordWrap, drift).height() <= band.height())
                break;
        }
        painter.setFont(m_pModel->VerdanaTenths(tenths));
        painter.drawText(band, Qt::AlignCenter | Qt::TextWordWrap, drift);
    }
    painter.setFont(m_pModel->VerdanaTenths(TvxResPageLayout::ValueFontTenths(h)));
    const int ascent = QFontMetrics(painter.font()).ascent();
    const QPoint origin = TvxResPageLayout::ValueOrigin(w, h);
    const QStringList lines = ValueLines();
    for (int i = 0; i < lines.size(); ++i)
        painter.drawText(origin.x(), origin.y() + 20 * i + ascent, lines[i]);
    painter.setFont(caption);
}
