#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Velmaris Technology
# SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
"""Writes the seed files of fuzz_x01 into tests/data/fuzz/x01/.

X01 files built from the format's layout table: blocks of 8,448 bytes, four
channels of 1024 counts and a 256-byte header. The seeds carry the three
stamp forms, a partial trailing block and a test length below 1 m."""
import pathlib
import struct
import sys


def block(number, stamp, test_length=10.0, embedded=9.0):
    data = bytearray(8448)
    for c in range(4):
        for i in range(1024):
            count = 2048 + (10 * i if c == 2 else (i % 30) * (c + 1))
            struct.pack_into("<h", data, c * 2048 + 2 * i, count)
    struct.pack_into("<3Hh", data, 8192, 1, 0, 0, 250)
    struct.pack_into("<8d", data, 8200, 1.0, 1.0, test_length, 2000.0, 38400.0, 23.544, 4000.0, 3800.0)
    data[8264:8270] = b"PILE-7"
    data[8274:8288] = stamp
    data[8288:8295] = b"Harbour"
    struct.pack_into("<dd", data, 8314, 0.0, embedded)
    struct.pack_into("<4h", data, 8330, number, 0, 102, 51)
    struct.pack_into("<3d", data, 8338, 0.0, 200.0, 250.0)
    struct.pack_into("<2d", data, 8362, 2000.0, 38400.0)
    data[8378:8386] = bytes([0x02, 0x20, 0, 0, 0, 0, 0, 0])
    struct.pack_into("<dhdh", data, 8386, 0.0, 0, 0.4, 512)
    data[8406:8420] = stamp
    struct.pack_into("<4f", data, 8432, 0.9, 0.8, 0.7, 0.6)
    return bytes(data)


BINARY = b"20090212\0\0" + bytes([30, 0, 14, 0])
SHORT_MONTH = b"12-Feb-09\0" + bytes([30, 0, 14, 0])
LONG_MONTH = b"12-February-09"

SEEDS = {
    "one_block": block(1, BINARY),
    "two_blocks_partial": block(1, SHORT_MONTH) + block(2, LONG_MONTH, embedded=0.0) + bytes(100),
    "short_test_length": block(1, BINARY, test_length=0.5),
}


def main():
    root = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else \
        pathlib.Path(__file__).resolve().parents[2] / "tests" / "data" / "fuzz" / "x01"
    root.mkdir(parents=True, exist_ok=True)
    for name, data in SEEDS.items():
        (root / (name + ".x01")).write_bytes(data)


if __name__ == "__main__":
    main()
