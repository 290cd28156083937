// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "SidePanel.h"

#include <QWidget>

// The information side panel before its tree and pages exist: an empty
// panel that ignores what the frame tells it.
class CPlaceholderSidePanel : public QWidget, public SidePanel {
public:
    explicit CPlaceholderSidePanel(QWidget* parent = nullptr);

    QWidget* widget() override { return this; }
    // The dock's first width and height.
    QSize sizeHint() const override { return QSize(230, 320); }
};
