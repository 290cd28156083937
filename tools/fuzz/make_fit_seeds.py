#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Velmaris Technology
# SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
"""Writes the valid records that the compact inputs of fuzz_fit edit into
tests/data/fuzz/images/fit/, and its first seeds into tests/data/fuzz/fit/.

Fit result records built from the format's layout table, 165,774 bytes and
24 more per segment: a 20 m pile of 40 segments fitted over a segment range,
and one without segment values or range."""
import math
import struct
import sys

import compact_seeds

CASE = 256
WAVE = 289
SETTINGS = 164273
SOIL = 164294
ARRAYS = 165774


def fit(segments=40, window=1):
    data = bytearray(ARRAYS + 24 * segments)
    data[0:3] = b"Fit"
    struct.pack_into("<I", data, 20, 1)
    data[24:36] = b"Harbour Pier"
    data[196:200] = b"P-07"
    struct.pack_into("<fi", data, CASE, 0.4, 2)
    data[CASE + 8] = ord("C")
    struct.pack_into("<6f", data, CASE + 9, 90.0, 1.5, 60.0, 1.0, 2.0, 12.0)
    n = 1024
    struct.pack_into("<fi", data, WAVE, 0.05, n)
    for i in range(n):
        zv = 1000.0 * math.sin(math.pi * i / 80.0) if i < 80 else 0.0
        f = zv + (200.0 if 150 <= i < 250 else 0.0)
        struct.pack_into("<f", data, WAVE + 8 + 4 * i, f)
        struct.pack_into("<f", data, WAVE + 16392 + 4 * i, zv)
        for k in range(4):
            struct.pack_into("<f", data, WAVE + 32776 + 16384 * k + 4 * i, (k + 1) * 0.5 * zv)
            struct.pack_into("<f", data, WAVE + 98312 + 16384 * k + 4 * i, (k + 1) * 10.0 + i % 7)
    struct.pack_into("<10f", data, WAVE + 163848, 300.0, 200.0, 500.0, 5.3, 2400.0, 90.0,
                     4.0, 0.2, 20.0, 0.02)
    struct.pack_into("<4f4f4I4f4f4I", data, WAVE + 163888,
                     1.1, 1.2, 1.3, 1.4, 0.9, 0.9, 0.9, 0.9, 1, 0, 1, 1,
                     2.1, 2.2, 2.3, 2.4, 1.5, 1.5, 1.5, 1.5, 0, 1, 1, 1)
    data[SETTINGS:SETTINGS + 8] = b"IS" + bytes([1, 0, 1, 0, 1, 1])
    struct.pack_into("<Iii", data, SETTINGS + 8, window, 5, 20)
    data[SETTINGS + 20] = ord("F")
    for i in range(50):
        struct.pack_into("<f", data, SOIL + 4 * i, 2.0)
        for j, v in enumerate((145.0, 30.0, 3.5, 1.5, 1.5, 0.1)):
            struct.pack_into("<f", data, SOIL + 200 * (j + 1) + 4 * i, v)
    struct.pack_into("<18fii", data, SOIL + 1400, 0.8, 0.8, 0.8, 0.0, 800.0, 2.5, 0.3, 0.8, 0.0,
                     0.0, 0.0, 0.2, 1600.0, 500.0, 5.0, 1.5, 1.5, 0.3, 10, segments)
    values = ((lambda i: 5.0 + i), (lambda i: 2.5), (lambda i: 0.3), (lambda i: 1920.0),
              (lambda i: 0.2), (lambda i: 1.6))
    for k, value in enumerate(values):
        for i in range(segments):
            struct.pack_into("<f", data, ARRAYS + 4 * (k * segments + i), value(i))
    return bytes(data)


SEEDS = {
    "forty_segments.fit": fit(),
    "no_segments.fit": fit(segments=0, window=0),
}


def main():
    compact_seeds.write("fit", SEEDS, *sys.argv[1:2])


if __name__ == "__main__":
    main()
