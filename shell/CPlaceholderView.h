// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "FunctionView.h"

#include <QWidget>

// The empty working area of a mode whose view the frame was not given. The
// program gives its frame all six views; a frame built with only some of
// them (the command-line tool, the tests) keeps this in the other modes, so
// that a mode switch always has a view to show.
class CPlaceholderView : public QWidget, public FunctionView {
public:
    explicit CPlaceholderView(QWidget* parent = nullptr);

    QWidget* widget() override { return this; }
};
