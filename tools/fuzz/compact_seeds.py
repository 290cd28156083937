# SPDX-FileCopyrightText: 2026 Velmaris Technology
# SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
"""Writes the valid records of a format whose fuzz target takes compact
inputs (see CompactImage in FuzzSupport.h) and that target's first seeds.

The records go to tests/data/fuzz/images/<format>/; the seeds to
tests/data/fuzz/<format>/: one input per record that keeps it as it is,
and one short file taken as it is (the first 300 bytes of the first
record). Records are numbered in name order, as the target reads them."""
import pathlib

DATA = pathlib.Path(__file__).resolve().parents[2] / "tests" / "data" / "fuzz"


def write(fmt, records, root=DATA):
    images = pathlib.Path(root) / "images" / fmt
    seeds = pathlib.Path(root) / fmt
    images.mkdir(parents=True, exist_ok=True)
    seeds.mkdir(parents=True, exist_ok=True)
    names = sorted(records)
    for k, name in enumerate(names):
        (images / name).write_bytes(records[name])
        (seeds / ("record_" + str(k))).write_bytes(bytes([k + 1, 0, 0, 0]))
    (seeds / "short_file").write_bytes(b"\x00" + records[names[0]][:300])
