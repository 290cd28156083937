// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <QString>

// Forces in kN to the display unit of the settings and back: kN, or t by
// the gravity (a gravity within 0.0001 of zero is first reset to 9.8).
// They work on the settings only, so views call them without an
// application object.
float ToDisplayForce(float kN);
float FromDisplayForce(float value);
// "kN" or "t".
QString GetForceUnitText();
