#!/usr/bin/env bash
# Runs every fuzz target for SECONDS each, all at once, from the seed corpus
# (tests/fuzz/make_corpus.sh) and the corpus grown by earlier runs, and
# prints the executions of each and in all. An input that crashes, hangs
# (10 s) or trips a sanitizer is kept in BUILD/fuzz-artifacts and the script
# fails: turn it into a row of tests/badinput_test.cpp.
#   tests/fuzz/run_fuzz.sh 30              the CI smoke run
#   tests/fuzz/run_fuzz.sh 3600            a longer run
# BUILD (default build-fuzz) must hold the targets:
#   CC=clang CXX=clang++ cmake -S . -B build-fuzz -DZOLMET_FUZZ=ON -DZOLMET_TESTS=OFF
#   cmake --build build-fuzz -j2
# ZOLMET_FUZZ_FINITE=1 in the environment also fails a run whose report
# prints inf or nan.
set -uo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
seconds="${1:?usage: run_fuzz.sh SECONDS [BUILD]}"
build="${2:-$root/build-fuzz}"
corpus="$build/fuzz-corpus"
artifacts="$build/fuzz-artifacts"
mkdir -p "$artifacts"
"$root/tests/fuzz/make_corpus.sh" "$corpus/seed" > /dev/null

targets=()
for t in reader dc ac check writers sweep dialog; do
  [ -x "$build/tests/fuzz/zolmet_fuzz_$t" ] && targets+=("$t")
done
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets in $build/tests/fuzz" >&2; exit 2; }

pids=()
for t in "${targets[@]}"; do
  mkdir -p "$corpus/$t"
  "$build/tests/fuzz/zolmet_fuzz_$t" "$corpus/$t" "$corpus/seed/$t" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
    -print_final_stats=1 -artifact_prefix="$artifacts/$t-" > "$build/fuzz-$t.log" 2>&1 &
  pids+=($!)
done

status=0
total=0
for i in "${!targets[@]}"; do
  t="${targets[$i]}"
  wait "${pids[$i]}" || status=1
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/fuzz-$t.log" | tail -1)
  runs=${runs:-0}
  total=$((total + runs))
  printf '%-8s %12s executions  %s\n' "$t" "$runs" "$(grep -m1 -E '^==[0-9]+== ?ERROR: |^SUMMARY: ' "$build/fuzz-$t.log" || echo 'no findings')"
done
printf '%-8s %12s executions\n' all "$total"
[ $status -eq 0 ] || { echo "findings kept in $artifacts; logs in $build/fuzz-*.log" >&2; }
exit $status
