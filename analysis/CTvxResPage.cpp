// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CTvxResPage.h"

#include "CTvxModelDrawer.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

using TvxResPageLayout::Plot;

CTvxResPage::CTvxResPage(QWidget* parent) : QWidget(parent)
{
    // The page paints its whole picture; nothing to erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

const QImage* CTvxResPage::DrawPanel(Plot plot, QRect rc)
{
    CTvxModelDrawer& d = *m_pModel;
    switch (plot) {
    case Plot::MeasuredFZv: return d.DrawMeasuredFZv(rc, true);
    case Plot::MeasuredUpDown: return d.DrawMeasuredUpDown(rc, true);
    case Plot::ForceMatch: return d.DrawForceMatch(rc, true);
    case Plot::ZvMatch: return d.DrawZvMatch(rc, true);
    case Plot::UpWaveMatch: return d.DrawUpWaveMatch(rc, true);
    case Plot::DownWaveMatch: return d.DrawDownWaveMatch(rc, true);
    case Plot::LoadSettlement: return d.DrawLoadSettlement(rc);
    case Plot::ResistanceDistribution: return d.DrawResistanceDistribution(rc);
    }
    return nullptr;
}

const QImage* CTvxResPage::RenderBitmap(QRect rc)
{
    const int w = std::max(1, rc.width());
    const int h = std::max(1, rc.height());
    m_bitmap = QImage(w, h, QImage::Format_RGB32);
    m_bitmap.fill(Qt::white);
    if (m_pModel == nullptr)
        return &m_bitmap;
    m_pModel->RunStaticLoadTest();
    m_pModel->SetTargetDC(this);

    QPainter dc(&m_bitmap);
    dc.setFont(m_pModel->VerdanaTenths(TvxResPageLayout::CaptionFontTenths(h)));
    dc.setBackgroundMode(Qt::OpaqueMode);
    dc.setBackground(Qt::white);
    dc.setPen(Qt::black);
    const int ascent = QFontMetrics(dc.font()).ascent();
    // The drawer reuses one picture: each panel is copied before the next
    // is drawn.
    for (const TvxResPageLayout::Panel& panel : Panels(w, h)) {
        if (panel.rect.width() < 1 || panel.rect.height() < 1)
            continue;
        // A wave pair carries its caption in its own legend row, clear of
        // its legends; the other pictures get it over their top.
        const bool pair = panel.plot != Plot::LoadSettlement && panel.plot != Plot::ResistanceDistribution;
        m_pModel->SetPairTitle(pair ? panel.caption : QString());
        const QImage* img = DrawPanel(panel.plot, panel.rect);
        m_pModel->SetPairTitle(QString());
        if (img != nullptr)
            dc.drawImage(panel.rect.topLeft(), *img);
        if (!panel.caption.isEmpty() && !pair) {
            const int x = panel.rect.left() + panel.rect.width() / 2;
            dc.drawText(x, panel.rect.top() + 5 + ascent, panel.caption);
        }
    }
    DrawValues(dc, w, h);
    return &m_bitmap;
}

void CTvxResPage::paintEvent(QPaintEvent*)
{
    const QImage* img = RenderBitmap(rect());
    QPainter painter(this);
    painter.drawImage(0, 0, *img);
}
