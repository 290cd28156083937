// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "SideInfoEnabling.h"

#include "PileParamCheck.h"
#include "TestParamBlock.h"

namespace {

using State = SideInfoEnabling::State;


State EnabledIf(bool on)
{
    return on ? SideInfoEnabling::Enabled : SideInfoEnabling::Disabled;
}

bool IsPresent(const TestParamBlock& params, std::size_t channel)
{
    return channel < 4 ? params.accelPair[channel] : params.strainPair[channel - 4];
}

float Sensitivity(const TestParamBlock& params, std::size_t channel)
{
    return channel < 4 ? params.accelSensitivity[channel] : params.strainSensitivity[channel - 4];
}

// A channel whose sensitivity is a sensor's, as the table of ranges holds
// it: a 0 says the channel has no sensor.
bool HasSensor(const TestParamBlock& params, std::size_t channel)
{
    return PileParamCheck::Range(PileParam::Sensitivity).Holds(Sensitivity(params, channel));
}

} // namespace

SideInfoEnabling GetSideInfoEnabling(int mode, bool modeChanged, int dataVersion, const TestParamBlock& params,
                                     bool caseResultOpen)
{
    SideInfoEnabling enabling;
    enabling.tree = EnabledIf(mode == 1 || (mode == 2 && caseResultOpen));

    if (!modeChanged) {
        if (mode == 1) {
            for (std::size_t ch = 0; ch < 8; ++ch) {
                enabling.sensorFields[ch] = EnabledIf(IsPresent(params, ch));
                if (dataVersion != -1)
                    enabling.checkBoxes[ch] = enabling.sensorFields[ch];
            }
        }
        return enabling;
    }

    switch (mode) {
    case 1:
        enabling.projectFields = SideInfoEnabling::Enabled;
        enabling.pileFields = SideInfoEnabling::Enabled;
        for (std::size_t ch = 0; ch < 8; ++ch) {
            enabling.sensorFields[ch] =
                EnabledIf(IsPresent(params, ch) && HasSensor(params, ch));
            enabling.checkBoxes[ch] = EnabledIf(IsPresent(params, ch));
        }
        break;
    case 2:
        enabling.projectFields = SideInfoEnabling::Enabled;
        enabling.pileFields = SideInfoEnabling::Enabled;
        enabling.sensorFields.fill(SideInfoEnabling::Disabled);
        enabling.checkBoxes.fill(SideInfoEnabling::Disabled);
        break;
    case 3:
    case 4:
    case 5:
        // The results and the fit are of the record as it was analysed: its
        // project and pile texts are not edited there.
        enabling.projectFields = SideInfoEnabling::Disabled;
        enabling.pileFields = SideInfoEnabling::Disabled;
        enabling.sensorFields.fill(SideInfoEnabling::Disabled);
        enabling.checkBoxes.fill(SideInfoEnabling::Disabled);
        break;
    default:
        break;
    }
    return enabling;
}
