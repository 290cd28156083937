#!/bin/sh
# SPDX-FileCopyrightText: 2026 Velmaris Technology
# SPDX-License-Identifier: LicenseRef-Velmaris-Proprietary
#
# Times the batch CASE report export of report mode: PILES piles (100 by
# default) of the sample CASE result record, each listed under its own file,
# written as Word documents by `tarvex-inspect report batch`, the same
# routine the program's report mode runs.
#
#   tools/bench/batch_report_timing.sh BUILD_DIR [PILES] [FORMAT]
#
# Prints the wall time and the documents written; exits non-zero when a
# pile was not written. The goal: 100 piles in under 30 s.
set -eu

build=${1:?usage: batch_report_timing.sh BUILD_DIR [PILES] [FORMAT]}
piles=${2:-100}
format=${3:-1}
here=$(cd "$(dirname "$0")/../.." && pwd)
tool="$build/tools/query/tarvex-inspect"
[ -x "$tool" ] || { echo "no $tool: build tarvex-inspect first" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/records" "$work/out" "$work/config"
i=1
: > "$work/list.txt"
while [ "$i" -le "$piles" ]; do
    cp "$here/samples/P12.cas" "$work/records/P12-$i.cas"
    echo "$work/records/P12-$i.cas" >> "$work/list.txt"
    i=$((i + 1))
done

# A settings folder of its own: the format's default selection.
start=$(date +%s.%N)
status=0
XDG_CONFIG_HOME="$work/config" "$tool" report batch "$work/list.txt" "$work/out" --format "$format" \
    > "$work/result.json" || status=$?
end=$(date +%s.%N)
written=$(ls "$work/out" | wc -l)
awk -v s="$start" -v e="$end" -v p="$piles" -v f="$format" -v w="$written" \
    'BEGIN { printf "piles %d, format %d: %d documents written in %.2f s\n", p, f, w, e - s }'
exit "$status"
