#!/usr/bin/env bash
# Builds the fight fuzzer (fuzz/) with clang in build-fuzz/ and fuzzes for the given number of
# seconds (default 60) from a scratch copy of fuzz/corpus. Exits non-zero on any crash, hang,
# leak or broken rule of the game, and keeps the input that caused it. ARENA_FUZZ_JOBS=N runs N
# fuzzing processes at once (libFuzzer's -fork); the default is one. ARENA_STEP=build only
# configures and builds the fuzzer, ARENA_STEP=run only fuzzes with the one built (test.sh builds
# ahead).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
jobs=${ARENA_FUZZ_JOBS:-1}
if ! [[ $seconds =~ ^[1-9][0-9]*$ && $jobs =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: [ARENA_FUZZ_JOBS=N] scripts/fuzz.sh [seconds]" >&2
    exit 2
fi

build="build-fuzz"
if [[ ${ARENA_STEP:-} != run ]]; then
    cmake -S . -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DARENA_FUZZ=ON -DARENA_TESTS=OFF
    cmake --build "$build" --target fight_fuzzer -j"$(nproc)"
fi
[[ ${ARENA_STEP:-} != build ]] || exit 0
fuzzer=$build/fuzz/fight_fuzzer

# The scratch directory lives until the next run: its corpus has what this run found.
run=$build/fuzz-run
rm -rf "$run"
mkdir -p "$run/corpus" "$run/findings"
cp fuzz/corpus/* "$run/corpus/"

args=(-max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -dict=fuzz/fight.dict
      -print_final_stats=1 -artifact_prefix="$run/findings/")
if ((jobs > 1)); then
    args+=(-fork="$jobs")
fi

echo "fuzz: $seconds s, $jobs process(es), log in $run/fuzz.log"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:symbolize=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The outer timeout only guards against a fuzzer that ignores -max_total_time.
set +e
timeout --kill-after=30 $((seconds + 300)) "$fuzzer" "${args[@]}" "$run/corpus" </dev/null 2>&1 |
    tee "$run/fuzz.log" | grep --line-buffered -v -E '^#[0-9]+[[:space:]]+(NEW|REDUCE) '
status=${PIPESTATUS[0]}
set -e

shopt -s nullglob
findings=("$run"/findings/*)
executions=$(grep -o -E '^#[0-9]+' "$run/fuzz.log" | tail -n 1 | tr -d '#')
corpus_files=("$run"/corpus/*)
corpus_bytes=$(cat "${corpus_files[@]}" | wc -c)
echo "fuzz: ${executions:-0} executions in $seconds s ($((${executions:-0} / seconds)) exec/s)," \
    "corpus ${#corpus_files[@]} inputs ($corpus_bytes bytes), ${#findings[@]} finding(s)"

if ((status != 0 || ${#findings[@]} > 0)); then
    echo "fuzz: FAILED (fuzzer exit status $status)" >&2
    for finding in "${findings[@]}"; do
        echo "  $finding" >&2
    done
    echo "replay one: $fuzzer FILE (ARENA_FUZZ_ECHO=1 shows the fight)" >&2
    exit 1
fi
echo "fuzz: no crash, hang, leak or broken rule"
