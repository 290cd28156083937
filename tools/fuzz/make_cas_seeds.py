#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Velmaris Technology
# SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
"""Writes the valid records that the compact inputs of fuzz_cas edit into
tests/data/fuzz/images/cas/, and its first seeds into tests/data/fuzz/cas/.

CASE result records built from the format's layout table. A record is
164,897 bytes (the older "TarvexFit" image 164,249), so there are only a
few seeds: a record as the program writes it, one of an older writer in
sensor mode 1 (blanks in the result block, no pile section) and the older
image."""
import math
import struct
import sys

import compact_seeds

DATA = 256
RESULT = 164249
TIME = 164457
PARAM = 164689
SIZE = 164897


def cas(tag=b"TvxCas-1", version=1, old=False, blanks=False, section=True):
    data = bytearray(RESULT if old else SIZE)
    data[0:len(tag)] = tag
    struct.pack_into("<I", data, 20, version)
    for off, text in ((24, b"Harbour Pier"), (74, b"Velmaris Lab"), (124, b"Chen"),
                      (144, b"2023Y5M6D"), (176, b"2023Y4M24D"), (196, b"P-07"),
                      (216, b"QTV-M5")):
        data[off:off + len(text)] = text
    d = DATA
    struct.pack_into("<8f", data, d, 19.13, 0.2, 4.0, 2400.0, 90.0, 1.5, 60.0, 0.05)
    n = 1024
    for i in range(n):
        zv = 1000.0 * math.sin(math.pi * i / 80.0) if i < 80 else 0.0
        f = zv - (300.0 * math.sin(math.pi * (i - 140) / 80.0) if 140 <= i < 220 else 0.0)
        struct.pack_into("<f", data, d + 32 + 4 * i, f)
        struct.pack_into("<f", data, d + 16416 + 4 * i, zv)
        for k in range(4):
            struct.pack_into("<f", data, d + 32804 + 16384 * k + 4 * i, (k + 1) * 0.5 * zv)
            struct.pack_into("<f", data, d + 98340 + 16384 * k + 4 * i, (k + 1) * 10.0 + i % 7)
    struct.pack_into("<i", data, d + 32800, n)
    struct.pack_into("<fi", data, d + 163876, 0.4, 2)
    data[d + 163884] = ord("L")
    struct.pack_into("<3f", data, d + 163885, 1.0, 2.0, 12.07)
    struct.pack_into("<4f4f4I4f4f4I", data, d + 163897,
                     1.1, 1.2, 1.3, 1.4, 0.9, 0.8, 0.7, 0.6, 1, 0, 1, 1,
                     2.1, 2.2, 2.3, 2.4, 1.5, 1.6, 1.7, 1.8, 0, 1, 1, 1)
    if old:
        return bytes(data)
    struct.pack_into("<fifii", data, RESULT, 7.0, 3, 5.0, 1, 2)
    data[RESULT + 20:RESULT + 208] = b" " * 188
    if blanks:
        data[RESULT + 8:RESULT + 12] = b"    "
        data[RESULT + 16:RESULT + 20] = b"    "
    data[TIME:TIME + 6] = b"9:15:3"
    data[TIME + 32:TIME + 232] = b" " * 200
    struct.pack_into("<2f", data, PARAM, 21.0, 18.0)
    data[PARAM + 8:PARAM + 208] = b" " * 200
    if section:
        struct.pack_into("<i4f", data, PARAM + 8, 3, 400.0, 300.0, 0.0, 0.0)
    return bytes(data)


SEEDS = {
    "written.cas": cas(),
    "older_writer_mode1.cas2": cas(version=2, blanks=True, section=False),
    "old_fit_image.cas": cas(tag=b"TarvexFit", old=True),
}


def main():
    compact_seeds.write("cas", SEEDS, *sys.argv[1:2])


if __name__ == "__main__":
    main()
