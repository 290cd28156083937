// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "ForceUnit.h"

#include "AppSettings.h"
#include "MathOperation.h"

namespace {

constexpr float kDefaultGravity = 9.8f;

// The gravity to divide by; a zero one would give infinite tonnes.
float UsableGravity()
{
    AppSettings& settings = appSettings();
    if (MathOperation::IsEqual(settings.m_fGravity, 0.0f, 0.0001f))
        settings.m_fGravity = kDefaultGravity;
    return settings.m_fGravity;
}

} // namespace

float ToDisplayForce(float kN)
{
    return appSettings().m_nForceUnit == 0 ? kN : kN / UsableGravity();
}

float FromDisplayForce(float value)
{
    return appSettings().m_nForceUnit == 0 ? value : value * UsableGravity();
}

QString GetForceUnitText()
{
    return appSettings().m_nForceUnit == 0 ? QStringLiteral("kN") : QStringLiteral("t");
}
