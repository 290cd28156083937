// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "TvxResPageLayout.h"

#include <QImage>
#include <QWidget>

#include <vector>

class CTvxModelDrawer;

// A page of the signal-matching result view: panels drawn by the model
// drawer from the model as it stands, each with its caption, into one
// picture of the page's size. The screen, the picture export and the
// render tool all go through RenderBitmap.
class CTvxResPage : public QWidget {
public:
    explicit CTvxResPage(QWidget* parent = nullptr);

    void SetModel(CTvxModelDrawer* drawer) { m_pModel = drawer; }
    // The whole page at rc's size (only its width and height count); the
    // picture stays valid until the next call. Runs the static load test.
    const QImage* RenderBitmap(QRect rc);

protected:
    virtual std::vector<TvxResPageLayout::Panel> Panels(int w, int h) const = 0;
    // What the page writes besides its panels.
    virtual void DrawValues(QPainter& /*painter*/, int /*w*/, int /*h*/) {}
    void paintEvent(QPaintEvent* event) override;

    CTvxModelDrawer* m_pModel = nullptr;

private:
    const QImage* DrawPanel(TvxResPageLayout::Plot plot, QRect rc);

    QImage m_bitmap;
};
