// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

class QWidget;
struct TestParamBlock;
struct WaveViewState;

// The ordinate dialog for the force maximum of the wave pages, showing the
// locked force maximum, or ymax (kN) while none is stored, in the force unit.
// On OK ymax becomes the typed force and the locked maxima of every quantity
// follow it, so that one typed force sets the scale of every wave page; the
// test parameters give the velocity and strain of that force. Cancel changes
// nothing and gives false.
bool AskForceMaximum(QWidget* parent, const TestParamBlock& params, WaveViewState& view, float& ymax);
