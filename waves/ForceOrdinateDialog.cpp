// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "ForceOrdinateDialog.h"

#include "AppSettings.h"
#include "CDlgYMaxSet.h"
#include "ForceUnit.h"
#include "TestParamBlock.h"
#include "WaveViewState.h"

#include <cmath>

bool AskForceMaximum(QWidget* parent, const TestParamBlock& params, WaveViewState& view, float& ymax)
{
    std::array<float, WaveViewState::kLockedCount>& locked = view.m_fLockedMax;
    const QString unit = GetForceUnitText();
    CDlgYMaxSet dialog(parent);
    dialog.m_strPrompt = (g_UiLanguage == 1 ? QStringLiteral("Force-Max Ordinate(") : QStringLiteral("力最大纵坐标("))
                         + unit + QLatin1Char(')');
    // A negative locked force means none is stored yet, so the caller's ymax is offered instead.
    const float shown = locked[WaveViewState::kForce] >= 0.0f ? locked[WaveViewState::kForce] : ymax;
    dialog.m_strValue = QString::asprintf("%.2f", static_cast<double>(ToDisplayForce(shown)));
    if (dialog.exec() != QDialog::Accepted)
        return false;

    // The typed value is in the display unit and is turned back to kN before anything is stored.
    const float v = FromDisplayForce(dialog.m_fValue);
    ymax = v;
    locked[WaveViewState::kForce] = v;
    // The energy maximum is 1.5% of the force maximum; a typed 1000 kN gives 15.
    locked[WaveViewState::kEnergy] = v * 1.5f / 100.0f;
    const float k1 = params.waveSpeed * params.area * params.density * 1000.0f;
    // When the product is near zero, the velocity keeps its old locked value, and the acceleration
    // below still follows that value.
    if (std::fabs(k1) > 1e-5f)
        locked[WaveViewState::kVelocity] = v * 1000.0f / k1;
    locked[WaveViewState::kDisplacement] = 50.0f;
    locked[WaveViewState::kAcceleration] = locked[WaveViewState::kVelocity] * 1000.0f;
    // The strain curves hold F / (A rho c^2).
    const float k2 = params.area * params.density * params.waveSpeed * params.waveSpeed;
    // With a near-zero area, density or wave speed, the strain maximum is left as it was.
    if (std::fabs(k2) > 1e-5f)
        locked[WaveViewState::kStrain] = v / k2;
    return true;
}
