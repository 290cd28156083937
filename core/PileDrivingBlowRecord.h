// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "EnergyTransferRatio.h"

#include <cstdint>

// The CASE values of one blow of a driving record, as the pile-driving
// monitor tables and charts them. A plain value; copies copy every field.
struct PileDrivingBlowRecord {
    // Marks a record that stands for no blow (FindRecord's "none", an average
    // over no blows).
    static constexpr std::int32_t kNoBlow = -1;

    std::int32_t blowNumber = kNoBlow; // 1-based number of the blow in its record
    float embeddedLength = 0.0f;       // m
    float csx = 0.0f;                  // largest compression stress, MPa
    float csi = 0.0f;                  // largest stress of a single force channel, MPa
    float emx = 0.0f;                  // largest transferred energy, kN.m
    float fmx = 0.0f;                  // largest force, display force unit
    float rsp = 0.0f;                  // CASE capacities, display force unit
    float rmx = 0.0f;
    float rsu = 0.0f;
    // Energy transfer ratio, % (at most 100); not a number where the blow
    // has none (and for a mean over no blow that has one), with the reason.
    float etr = 0.0f;
    EtrNone etrNone = EtrNone::Ratio;
    // The record ended before RMX's scan did: rmx is the least RMX can be.
    // An average over such a blow is a least too, and keeps the shortest
    // span scanned of its blows.
    bool rmxAtLeast = false;
    float rmxScannedMs = 0.0f;         // ms of the scan the record held
    float rmxFullMs = 0.0f;            // ms of the whole scan
    // Seconds since 1970-01-01 00:00 UTC as the blow stores it. An empty
    // record holds 0: its time means nothing, and 0 keeps every empty
    // record (and every table made of them) the same from run to run.
    std::uint32_t time = 0;

    bool IsEmpty() const { return blowNumber == kNoBlow; }
};
