#!/usr/bin/env bash
# The paired benchmarks (Kelvara against GMP or OpenSSL, interleaved on the
# same operands) of one or more builds, as one Markdown table: a column per
# build, each cell the first run's ratio and, in brackets, the other runs'.
#
#   scripts/speed-table.sh [-r RUNS] [-c CORE] [-f FILTER] BUILD_DIR...
#
# Each run is pinned to one core, so that a busy machine moves both sides of a
# pair together rather than one of them.
set -euo pipefail

runs=2 core=0 filter='BM_Pair'
while getopts 'r:c:f:' opt; do
    case "$opt" in
        r) runs=$OPTARG ;;
        c) core=$OPTARG ;;
        f) filter=$OPTARG ;;
        *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))
if [ $# -eq 0 ]; then
    echo "usage: $0 [-r RUNS] [-c CORE] [-f FILTER] BUILD_DIR..." >&2
    exit 2
fi

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# One line per pair: name, Kelvara's and the reference's median times, ratio.
run_once() {
    taskset -c "$core" "$1/bench/kelvara_bench" --benchmark_filter="$filter" 2>/dev/null |
        awk 'function num(s) {  # the console suffixes: 1.2k, 3.4M, 5.6m
                if (s ~ /k$/) return substr(s, 1, length(s) - 1) * 1e3
                if (s ~ /M$/) return substr(s, 1, length(s) - 1) * 1e6
                if (s ~ /m$/) return substr(s, 1, length(s) - 1) * 1e-3
                return s + 0
            }
            /^BM_Pair/ {
            a = b = r = ""
            for (i = 2; i <= NF; ++i) {
                if ($i ~ /^a_us=/) a = substr($i, 6)
                if ($i ~ /^b_us=/) b = substr($i, 6)
                if ($i ~ /^ratio=/) r = substr($i, 7)
            }
            if (r != "") printf "%s %.4g %.4g %.3f\n", $1, num(a), num(b), num(r)
        }'
}

columns=0
for dir in "$@"; do
    if [ ! -x "$dir/bench/kelvara_bench" ]; then
        echo "$0: no $dir/bench/kelvara_bench; build it first" >&2
        exit 1
    fi
    for ((run = 1; run <= runs; ++run)); do run_once "$dir" >"$out/$columns.$run"; done
    columns=$((columns + 1))
done

header="| pair | Kelvara µs | reference µs |"
rule="| --- | --- | --- |"
for dir in "$@"; do
    header+=" ratio, $(basename "$dir") |"
    rule+=" --- |"
done
echo "$header"
echo "$rule"
# Times from the first build's first run; ratios from every run of every build.
while read -r name a b _; do
    line="| \`$name\` | $a | $b |"
    for ((col = 0; col < columns; ++col)); do
        first=$(awk -v n="$name" '$1 == n { print $4 }' "$out/$col.1")
        others=""
        for ((run = 2; run <= runs; ++run)); do
            others+="${others:+, }$(awk -v n="$name" '$1 == n { print $4 }' "$out/$col.$run")"
        done
        line+=" ${first}${others:+ ($others)} |"
    done
    echo "$line"
done <"$out/0.1"
