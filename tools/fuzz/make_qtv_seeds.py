#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Velmaris Technology
# SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
"""Writes the seed files of fuzz_qtv into tests/data/fuzz/qtv/.

QTV files built from the format's layout table. The format has no short
form (15,360 bytes at least), so there are few seeds: the head as the
program writes it, one whose "Time:" stands later, and one without it."""
import pathlib
import struct
import sys

TITLE = "大应变 CASE 法".encode("gbk")


def qtv(shift=0, time=True, strain_sens=(4.0, 5.0), size=None):
    data = bytearray(16640 + shift if size is None else size)
    data[0:4] = b"QTV\n"
    data[4:18] = TITLE
    data[18:30] = b"      \nSite:"
    data[30:38] = b"Pier 7\0\0"
    data[38] = 0x0A
    if time:
        data[39 + shift:44 + shift] = b"Time:"
    s = shift
    data[44 + s:52 + s] = b"23-05-06"
    data[53 + s:62 + s] = b"09:05:03\n"
    data[62 + s:126 + s] = b" " * 64
    struct.pack_into("<BBH", data, 126 + s, 0x1E, 0x01, 1)
    struct.pack_into("<dh", data, 130 + s, 19.5, 50)
    struct.pack_into("<BBB", data, 140 + s, 1, 1, 0)
    struct.pack_into("<7d", data, 147 + s, 0.2, 2450.0, 1.5 * 98, 2.5 * 98, *strain_sens, 0.35)
    struct.pack_into("<hB6f", data, 203 + s, 3800, 0xFF, 3700.0, 0.21, 0.22, 2400.0, 60.0, 1.5)
    data[230 + s:249 + s] = b"2023-05-06 09:05:03"
    for c in range(4):
        for i in range(1024):
            struct.pack_into("<f", data, 256 + s + 4 * (c * 1024 + i), float((c + 1) * 100 + i % 50))
    return bytes(data)


SEEDS = {
    "written": qtv(),
    "time_later": qtv(shift=3),
    "no_time_zero_sens": qtv(shift=98, time=False, strain_sens=(0.0, 5.0)),
}


def main():
    root = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else \
        pathlib.Path(__file__).resolve().parents[2] / "tests" / "data" / "fuzz" / "qtv"
    root.mkdir(parents=True, exist_ok=True)
    for name, data in SEEDS.items():
        (root / (name + ".QTV")).write_bytes(data)


if __name__ == "__main__":
    main()
