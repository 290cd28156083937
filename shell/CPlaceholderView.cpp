// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CPlaceholderView.h"

CPlaceholderView::CPlaceholderView(QWidget* parent) : QWidget(parent) {}
