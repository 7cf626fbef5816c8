#!/usr/bin/env bash
# Builds the libFuzzer targets with the release's clang in build-fuzz/ and runs each one
# for a while. Each run starts from a scratch copy of fuzz/corpus/<target> and
# writes its new finds there, never into the repository. Prints per target the
# executions run, what was found and the slowest single input, and exits
# non-zero on any crash, leak, timeout, out-of-memory or mismatch.
#
#   scripts/fuzz.sh [seconds-per-target] [target...]
#
# Defaults: 60 seconds, every target that was built. KELVARA_FUZZ_WORKERS sets
# the processes per target (default 1); the targets run side by side. Each
# target has a long twin, <target>_long, which also draws the operands, texts
# and step counts that cost up to seconds each; it starts from the same corpus
# and, by default, runs a quarter of the time (one process) beside the others.
# A target named on the command line runs for the whole time.
# KELVARA_CPU=portable|adx|avx512ifma, passed on to the targets, fuzzes on
# that kernel path (a path the processor lacks is refused at start-up, with a
# line in the workers' logs, and the best one runs). KELVARA_FUZZ_SCRATCH
# names the scratch folder (default: a new temporary one, kept afterwards so
# that finds can be looked at and added to the corpus).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
workers=${KELVARA_FUZZ_WORKERS:-1}

# The "fuzz" preset of CMakePresets.json: clang, sanitizers, no window.
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$(nproc)"

long_targets=()
if [ $# -gt 0 ]; then
  targets=("$@")
else
  mapfile -t targets <build-fuzz/fuzz/targets.txt
  mapfile -t long_targets <build-fuzz/fuzz/long_targets.txt
fi
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets were built" >&2; exit 1; }

scratch=${KELVARA_FUZZ_SCRATCH:-$(mktemp -d -t kelvara-fuzz.XXXXXX)}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# run_target NAME SECONDS PROCESSES. Value profiling (features from the
# operands of compares) is off in the bounded nat and arithmetic targets: their
# inputs take a fraction of a millisecond, and the bookkeeping of those
# features took half their time. Their long twins and the other targets keep it.
run_target() {
  local t=$1 dir=$scratch/$1 profile=1
  case $t in nat | arithmetic) profile=0 ;; esac
  mkdir -p "$dir/corpus" "$dir/artifacts"
  cp -rn fuzz/corpus/"${t%_long}"/. "$dir/corpus/" 2>/dev/null || true
  local pids=() w
  for ((w = 0; w < $3; w++)); do
    build-fuzz/fuzz/fuzz_"$t" "$dir/corpus" -max_total_time="$2" -timeout=10 \
      -rss_limit_mb=4096 -max_len=8192 -use_value_profile=$profile -print_final_stats=1 -report_slow_units=1 \
      -artifact_prefix="$dir/artifacts/" >"$dir/worker-$w.log" 2>&1 &
    pids+=($!)
  done
  local failed=0
  for w in "${pids[@]}"; do wait "$w" || failed=1; done
  echo $failed >"$dir/failed"
}

for t in "${targets[@]}"; do
  [ -x build-fuzz/fuzz/fuzz_"$t" ] || { echo "unknown fuzz target: $t" >&2; exit 1; }
  run_target "$t" "$seconds" "$workers" &
done
for t in "${long_targets[@]}"; do
  run_target "$t" $(((seconds + 3) / 4)) 1 &
done
wait
targets+=("${long_targets[@]}")

status=0
printf '%-16s %12s  %-26s %s\n' target executions "slowest corpus input" found
for t in "${targets[@]}"; do
  dir=$scratch/$t
  execs=$(grep -h 'stat::number_of_executed_units' "$dir"/worker-*.log | awk '{s += $2} END {print s + 0}')
  # libFuzzer counts whole seconds; the replay of the grown corpus times each input.
  build-fuzz/fuzz/fuzz_"$t"_replay "$dir/corpus" >"$dir/replay.log" 2>/dev/null || echo 1 >"$dir/failed"
  slowest=$(sed -n 's/^replayed [0-9]* inputs; slowest \([0-9.]*\) s.*/\1 s/p' "$dir/replay.log")
  slow=$(find "$dir/artifacts" -type f -name 'slow-unit-*' | wc -l)
  finds=$(find "$dir/artifacts" -type f ! -name 'slow-unit-*' | sed 's|.*/||' | sort | tr '\n' ' ')
  note=""
  [ "$slow" = 0 ] || note="$slow inputs took over 1 s"
  if [ "$(cat "$dir/failed")" != 0 ] || [ -n "$finds" ]; then
    status=1
    printf '%-16s %12s  %-26s FAILED: %s%s (see %s)\n' "$t" "$execs" "${slowest:-?}" "$finds" "$note" "$dir"
    grep -h -m3 -E 'MISMATCH|ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error|SUMMARY' \
      "$dir"/worker-*.log | sed 's/^/    /' || true
  else
    printf '%-16s %12s  %-26s %s\n' "$t" "$execs" "${slowest:-?}" "${note:-nothing}"
  fi
done
echo "scratch corpus and logs: $scratch"
exit $status
