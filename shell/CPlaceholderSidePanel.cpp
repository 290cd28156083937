// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "CPlaceholderSidePanel.h"

CPlaceholderSidePanel::CPlaceholderSidePanel(QWidget* parent) : QWidget(parent) {}
