// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "DriftNotice.h"
#include "EnergyTransferRatio.h"
#include "RecordedNothing.h"

#include <cstdint>

// Every value the driving tables take from one blow, computed once per blow
// and shared by the monitor and the spreadsheet export. Forces stay in kN:
// each table converts them to the unit it shows, so a change of unit needs
// no second computation.
struct DrivingBlowValues {
    std::int32_t blow = 0;          // from 1
    std::uint32_t time = 0;         // seconds since 1970, as the blow stores it
    float testLength = 0.0f;        // m below the gauges, the blow's own
    float embeddedLength = 0.0f;    // m, the blow's own (parameter block)
    float tableEmbeddedLength = 0.0f; // m, the per-blow channel settings' entry
    float csx = 0.0f;               // MPa
    float csi = 0.0f;               // MPa, largest single force channel
    float tsx = 0.0f;               // MPa
    float emx = 0.0f;               // kN.m
    float etr = 0.0f;               // %, at most 100; not a number where it is none
    EtrNone etrNone = EtrNone::Ratio; // why it is none
    float fmx = 0.0f;               // kN
    float rsp = 0.0f;               // kN
    float rmx = 0.0f;               // kN
    bool rmxAtLeast = false;        // the record cut RMX's scan short: rmx is the least
    float rmxScannedMs = 0.0f;      // ms of the scan the record held
    float rmxFullMs = 0.0f;         // ms of the whole scan
    float rsu = 0.0f;               // kN
    float dmx = 0.0f;               // mm
    float dfn = 0.0f;               // mm
    float beta = 0.0f;
    // How far the velocity drift correction moved the blow's ZV.
    DriftNotice drift;
    // The chosen channels that recorded nothing and were left out.
    SilentChannels silent;
};
