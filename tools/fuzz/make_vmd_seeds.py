#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Velmaris Technology
# SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
"""Writes the seed files of fuzz_vmd into tests/data/fuzz/vmd/.

Small VMD-family files built from the format's layout tables: few samples
per channel keep them a couple of kilobytes, so the fuzzer mutates the
headers rather than the samples."""
import pathlib
import struct
import sys


def vmd(magic, kind, samples, blows, info_offset=50, blow_offset=166, codes=(1, 0, 2, 0),
        shape=2, dims=(800.0, 800.0, 0.0, 0.0)):
    record = 284 + 32 * samples
    size = max(blow_offset + blows * record, info_offset + 116 + 284)
    data = bytearray(size)
    struct.pack_into("<10s3i", data, 0, magic.encode(), kind, info_offset, blow_offset)
    struct.pack_into("<20s20s20s4i40s", data, info_offset, b"Harbour Pier", b"Velmaris Lab",
                     b"Chen", samples, blows, 1683331200, 1682294400, b"QTV-M5")
    for b in range(blows):
        h = blow_offset + b * record
        struct.pack_into("<9f20s", data, h, 20.0 + b, 19.0, 0.16, 0.2, 0.2, 2400.0, 2400.0,
                         3800.0, 4000.0, b"P-17")
        struct.pack_into("<3f", data, h + 68, 0.4, 1.2, 60.0)
        struct.pack_into("<i", data, h + 116, 1683364203 + b)
        struct.pack_into("<4f4f4i4f4f4i4i", data, h + 120, 1.0, 1.0, 3.0, 3.0,
                         1.0, 1.0, 1.0, 1.0, 1, 1, 0, 0, 5.0, 5.0, 7.1, 7.1,
                         1.0, 1.0, 1.0, 1.0, 1, 1, 0, 0, *codes)
        struct.pack_into("<f", data, h + 248, 18.0)
        struct.pack_into("<i4f", data, h + 256, shape, *dims)
        struct.pack_into("<i", data, h + 280, 50)
        for ch in range(8):
            for i in range(samples):
                value = 0.25 * (i % 5) if ch >= 4 else float((b + 1) * 10 + ch + i % 3)
                struct.pack_into("<f", data, h + 284 + 4 * (ch * samples + i), value)
    return bytes(data)


SEEDS = {
    "kind3_v2_2blows": vmd("QTVPDA5", 3, 16, 2),
    "kind3_v2_aa": vmd("QTVPDA5", 3, 16, 1, codes=(1, 2, 0, 0)),
    "kind3_v1": vmd("QTVPDA4", 3, 16, 1, codes=(1, 2, 0, 0)),
    "kind4_fx": vmd("QTVPDA5FX", 4, 8, 3, shape=8, dims=(400.0, 300.0, 0.0, 20.0)),
    "kind0_pair3": vmd("QTVPDA5", 0, 8, 1, codes=(1, 1, 1, 0)),
    "kind_minus1_cs": vmd("QTVPDACS", -1, 8, 2),
    "info_elsewhere": vmd("QTVPDA3", 3, 8, 2, info_offset=300, blow_offset=1000),
    "other_magic": vmd("XYZ", 3, 4, 1),
}


def main():
    out = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else \
        pathlib.Path(__file__).resolve().parents[2] / "tests" / "data" / "fuzz" / "vmd"
    out.mkdir(parents=True, exist_ok=True)
    for name, data in SEEDS.items():
        (out / f"{name}.vmd").write_bytes(data)


if __name__ == "__main__":
    main()
