// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include "ToeReflection.h"

#include <optional>
#include <string>

class CCaseCalc;
class FrameState;

// Why the computation holds no CASE value: no channel of the blow gave its
// force or its velocity (the wave selection found none to combine), or its
// toe reflection t2 = t1 + 2L/c_L returns at or past the record's last
// sample (CheckToeReflection). Empty when it holds them.
std::string CaseReflectionFault(const CCaseCalc& calc);
// Why the blow the frame holds has no CASE value in calc, loaded from it:
// a missing force or velocity channel as above; the blow record's test
// length and wave speed tell where its toe reflection returns (the computation may hold its length cut to the
// record). Empty when it has them.
std::string BlowReflectionFault(const FrameState& frame, const CCaseCalc& calc);
// The toe reflection of the blow the frame shows: the CASE computation's in
// a CASE mode, else the blow's own as the original-wave mode computes it
// (MakeBlowCaseCalc), with the blow record's test length and wave speed.
// None without samples.
std::optional<ToeReflection> ShownBlowToe(const FrameState& frame);
// Why that blow holds no CASE value; empty when it holds them.
std::string ShownBlowReflectionFault(const FrameState& frame);
