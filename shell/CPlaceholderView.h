// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "FunctionView.h"

#include <QWidget>

// The view of a function mode whose pages do not exist yet: an empty
// working area that handles no command.
class CPlaceholderView : public QWidget, public FunctionView {
public:
    explicit CPlaceholderView(QWidget* parent = nullptr);

    QWidget* widget() override { return this; }
};
