// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#include "BedRecordWriter.h"

#include "AppSettings.h"
#include "CBlowRecord.h"
#include "CChannelSettings.h"
#include "CTestInfo.h"
#include "GaugeChannels.h"
#include "PileTestBed.h"
#include "TestParamBlock.h"

#include <vector>

namespace {

// A strain channel holds F / (c^2 rho A) with c in km/s; the sensitivities
// are those the records of the samples carry.
constexpr float kStrainSensitivity = 1.5f;
constexpr float kAccelSensitivity = 0.35f;
constexpr float kJc = 0.5f;

} // namespace

BedRecordWriter::BedRecordWriter()
{
    // Not a VMD-family file: the .VMD3 writer would otherwise look for the
    // record's own file. Force from strain, velocity from acceleration.
    appSettings().m_nFileType = -1;
    appSettings().m_nSensorMode = 0;
    m_Frame.SetCurrentBlow(1);
    m_Frame.GetChannelSettings().SetBlowChannelPairs(0, 0, 0);
}

bool BedRecordWriter::Write(const pilesim::BedPile& pile, const pilesim::BedBlow& blow, const std::string& path,
                            std::span<const float> secondAccelerometerAdds)
{
    const auto count = static_cast<int>(blow.force.size());
    const auto density = static_cast<float>(blow.density);
    const auto c = static_cast<float>(blow.waveSpeed);
    const auto area = static_cast<float>(blow.area);
    const auto length = static_cast<float>(blow.length);
    const float hammerWeight = static_cast<float>(pile.pile.ram.ramMass * 9.81 / 1000.0);
    CBlowRecord& rec = m_Frame.GetBlowRecord();
    if (!rec.Init(density, c, c, area, length, count, blow.dtMs, hammerWeight))
        return false;
    rec.SetAreaCopy(area);

    // Both gauges of a pair read the same: the bed's blows carry their
    // instruments' faults already.
    const float ea = c * c * density * area;
    const float z = density * c * area;
    GaugeChannels gauges;
    gauges.strain1.resize(blow.force.size());
    gauges.accel1.assign(blow.force.size(), 0.0f);
    for (std::size_t i = 0; i < blow.force.size(); ++i) {
        gauges.strain1[i] = blow.force[i] / ea;
        if (i > 0)
            gauges.accel1[i] = (blow.zv[i] - blow.zv[i - 1]) / z * 1000.0f / blow.dtMs;
    }
    gauges.strain2 = gauges.strain1;
    gauges.accel2 = gauges.accel1;
    for (std::size_t i = 0; i < secondAccelerometerAdds.size() && i < gauges.accel2.size(); ++i)
        gauges.accel2[i] += secondAccelerometerAdds[i];
    gauges.strainSensitivity = kStrainSensitivity;
    gauges.accelSensitivity = kAccelSensitivity;
    if (!gauges.LoadInto(m_Frame))
        return false;

    CTestInfo info;
    info.m_strProjectName = "Fit test bed";
    info.m_strTestCompany = "Simulated";
    info.m_nBlowCount = 1;
    info.m_strPileId = pile.id;
    // A bed blow is dated as a test can be: a record of no date is refused.
    info.m_strTestDate = "2025-4-18";
    info.m_strConstructionDate = "2025-3-20";
    m_Frame.SetTestInfo(info);

    TestParamBlock p;
    p.pileLength = static_cast<float>(pile.pile.Length());
    p.embeddedLength = static_cast<float>(blow.embeddedLengthGiven ? blow.embeddedLength : blow.length);
    p.testLength = length;
    p.area = area;
    p.waveSpeed = c;
    p.overallWaveSpeed = c;
    p.jc = kJc;
    p.accelSensitivity = {kAccelSensitivity, kAccelSensitivity, 0.0f, 0.0f};
    p.accelReplay = {1.0f, 1.0f, 1.0f, 1.0f};
    p.accelPair = {true, true, false, false};
    p.strainSensitivity = {kStrainSensitivity, kStrainSensitivity, 0.0f, 0.0f};
    p.strainReplay = {1.0f, 1.0f, 1.0f, 1.0f};
    p.strainPair = {true, true, false, false};
    // The record keeps the section, from which the reader takes the
    // perimeter: a square of the pile's perimeter gives the window the
    // perimeter the engineer gives the tool.
    p.perimeter = static_cast<float>(blow.perimeter);
    p.sectionShape = 2;
    p.sectionDims = {p.perimeter / 4.0f, p.perimeter / 4.0f, 0.0f, 0.0f};
    p.density = density;
    p.ratio = 0.02f;
    // The ram's fall from its speed at impact, with the hammer's losses.
    const double v = pile.pile.ram.impactVelocity;
    p.dropHeight = static_cast<float>(v * v / (2.0 * 9.81 * pilesim::kHammerEfficiency));
    p.hammerWeight = hammerWeight;
    p.ratedEnergy = p.dropHeight * hammerWeight;
    m_Frame.ApplyTestParams(p);
    m_Frame.SetChannelSelection(true);
    return m_Frame.SaveVmdFile(path, 0, 1, 0, 1, 3);
}
