#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Velmaris Technology
# SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
"""Writes the seed files of fuzz_numbered_text into
tests/data/fuzz/numbered_text/.

Text records in the wide and the narrow layout of 512 samples, with each of
the time keys, written line by line from the layout."""
import pathlib
import sys


def header(keys, marker="VEL:"):
    return [
        "Pile driving analyzer text record",
        "Project Name - , Pile Name - , PD -",
        "  FM    VM    AR    EM    WS     LI      LP      DATE     HR:MM:SS",
        " 1.00  1.00   1963  391  4000    1.00    20.0  05-March-24  12:00:00",
        "  EG    AG    A1    A2    F1    F2    RF1   RF2   RV1   RV2",
        "  391   1963 10.00 10.00  6.50  6.50  1.00  1.00  1.00  1.00",
        "  LE    SP    WH    WR            ACTIVE TRANS  ****",
        " 20.0   2.40   0.0   0.0  METRIC    F12    A12  ",
        "BN      1/     1; BCNT= 1250; SET=  0.000; CI=  0.000;BT=  0.000",
    ] + keys + [marker]


def wide(values):
    return ["".join("%5d" % values[16 * r + k] for k in range(16)) for r in range(len(values) // 16)]


def narrow(values):
    rows = []
    for first in range(0, len(values), 10):
        running = values[first] - 5
        row = "%4d " % running
        for v in values[first:first + 10]:
            row += "%3d" % (v - running)
            running = v
        rows.append(row)
    return rows


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "tests/data/fuzz/numbered_text")
    root.mkdir(parents=True, exist_ok=True)
    velocity = [(i % 30) * 3 - 40 for i in range(512)]
    force = [100 + (i % 20) * 2 for i in range(512)]
    seeds = {
        "wide_512.000": header(["SAM: 512", "FRE: 10000"]) + wide(velocity) + ["FOR:"] + wide(force),
        "narrow_512_stime.001": header(["SAM: 512", "STIME=50"]) + narrow(velocity) + ["FOR:"] + narrow(force),
        "force_first_freq.000": header(["SAM: 512", "FREQ 20000"], "FOR:") + narrow(force) + ["VEL:"]
        + narrow(velocity),
    }
    for name, lines in seeds.items():
        (root / name).write_bytes("".join(line + "\r\n" for line in lines).encode("ascii"))


if __name__ == "__main__":
    main()
