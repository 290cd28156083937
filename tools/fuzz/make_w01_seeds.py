#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Velmaris Technology
# SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
"""Writes the seed files of fuzz_w01 into tests/data/fuzz/w01/.

Small W01 record streams built from the format's record table: few samples
per channel keep them below two kilobytes, so the fuzzer mutates the record
heads and groups rather than the samples."""
import pathlib
import struct
import sys


def head(item, group, length):
    return struct.pack("<BBH", item, group, length)


def rec(item, group, payload=b""):
    return head(item, group, len(payload)) + payload


def f64(item, group, value):
    return rec(item, group, struct.pack("<d", value))


def u32(item, group, value):
    return rec(item, group, struct.pack("<I", value))


def u16(item, group, value):
    return rec(item, group, struct.pack("<H", value))


def header(blows, extra=False):
    out = rec(0, 1) + rec(2, 1, b"Nov 06 2002 PAL") + u32(3, 1, 101) + rec(1, 1)
    out += rec(0, 2) + u32(3, 2, 0) + u32(4, 2, blows) + u32(9, 2, 0) + rec(5, 2) + u32(17, 2, 2)
    out += rec(8, 2, b"Harbour Pier") + rec(6, 2, b"P-17") + rec(7, 2, b"2023-")
    out += rec(2, 2, bytes([0, 0x20, 2, 0, 0, 4])) + rec(2, 2, bytes([1, 0x20, 2, 0, 0, 4]))
    out += rec(0, 4)
    for code, value in ((b"w", 3800.0), (b"t", 19.0), (b"s", 0.2), (b"z", 2400.0 * 9.81),
                        (b"v", 3800.0), (b"|", 0.4), (b"u", 3.84e10)):
        out += u32(2, 4, code[0]) + f64(3, 4, value) + u16(4, 4, 1)
    if extra:
        out += u32(2, 4, ord("q")) + f64(3, 4, 1.0) + u16(4, 4, 1)
    out += rec(1, 4) + rec(0, 3) + rec(4, 3) + f64(6, 3, 0.0) + rec(1, 3)
    return out


def samples(values, width):
    fmt = "<h" if width == 2 else "<b"
    payload = struct.pack("<H", len(values)) + b"".join(struct.pack(fmt, v) for v in values)
    return head(6, 6, len(payload)) + payload


def channel(k, count, width, extra=False):
    accel = k < 2
    out = rec(0, 6, bytes([0 if accel else 1, 0x20])) + rec(2, 6, bytes([k % 2, 0]))
    out += u16(4, 6, count) + u16(5, 6, 1) + rec(13, 6, b"A1" if accel else b"F1")
    if accel:
        out += u16(7, 6, 1) + f64(9, 6, 1.5 * 49000.0)
    else:
        out += f64(16, 6, 1000.0 / 6.5)
    if extra:
        out += rec(77, 6, b"abcde")
    out += f64(15, 6, 1.0)
    if width == 2:
        values = [2048 + 40 * k + (i % 9) for i in range(count)]
    else:
        values = [(i % 50) - 25 for i in range(count)]
    return out + samples(values, width) + rec(1, 6)


def blow(b, count, width, extra=False):
    out = rec(0, 5) + rec(18, 5, struct.pack("<8H", 2023, 5, 1, 6, 9, 5, b, 0))
    out += u32(4, 5, 1) + u32(5, 5, 1) + f64(3, 5, 0.1 * b) + f64(6, 5, 0.0)
    out += f64(11, 5, 4000.0) + f64(12, 5, 5e-5) + f64(9, 5, 2400.0 * 9.81)
    out += f64(8, 5, 3.84e10) + f64(6, 3, 0.0) + f64(13, 5, 0.4) + f64(7, 5, 19.0)
    out += f64(10, 5, 3800.0) + f64(16, 5, 0.0)
    if extra:
        out += rec(99, 5, b"abc") + u32(4, 8, 7) + rec(1, 8) + rec(1, 3)
    for k in range(4):
        out += channel(k, count, width, extra)
    return out + rec(1, 5)


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "tests/data/fuzz/w01")
    root.mkdir(parents=True, exist_ok=True)
    seeds = {
        "one_blow_16bit.w01": header(1) + blow(1, 32, 2) + rec(0, 5),
        "three_blows_8bit.w01": header(3) + b"".join(blow(b, 24, 1) for b in (1, 2, 3)) + rec(0, 5),
        "unknown_items.w01": header(2, True) + blow(1, 100, 2, True) + blow(2, 20, 1) + rec(0, 5),
    }
    for name, data in seeds.items():
        (root / name).write_bytes(data)


if __name__ == "__main__":
    main()
