// SPDX-FileCopyrightText: 2026 Velmaris Technology
// SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#pragma once

#include <ostream>
#include <string>
#include <vector>

class CTvxModel;
class JsonWriter;
struct ToeMobilisation;

// tarvex-inspect fit --csv FILE --length L --wave-speed CL
//     --material-wave-speed C --density RHO --area A [--jc JC]
//     [--perimeter P] [--embedded-length E] [--steps N]
//     [--area-below DEPTH:AREA[,DEPTH:AREA...]]
// Loads the blow of the CSV file into the CASE computation, builds the
// signal-matching model from it as the signal-matching analysis does, fits it
// to the measured force with the view's automatic fit and writes the fit, the
// soil model and the simulated static load test as one JSON object to out.
// The pile above the embedded length (default: all of it embedded) stands
// in air and carries no resistance. --area-below gives the pile's section
// changes: from DEPTH m below the gauges down, the cross-section area is AREA
// m2 (the impedance follows it); without it the pile keeps the gauge
// section to its toe. --steps caps the fit's trials. Returns the exit code: 0, 1 for a
// refused input (message on err), 2 for a usage error.
int RunFitCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The option summary of the fit command.
void PrintFitUsage(std::ostream& out);

// The capacities of the model as members of the open object: shaft,
// toe_mobilised, toe and total (null where the toe's resistance is not
// known, then toe_at_least and total_at_least, the least they carry),
// toe_max_displacement and toe_needed_displacement (what the rule compares),
// toe_on_upper_bound, on_bounds (the values that ended on a bound),
// matches_blow and mq_matching_level.
void WriteCapacities(JsonWriter& json, const CTvxModel& model, const ToeMobilisation& toe);
