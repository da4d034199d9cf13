#!/bin/sh
# Runs one fuzz target of build/fuzz for a number of seconds from its corpus and dictionary and
# prints one line: the target, clean or FOUND, executions, coverage and the inputs it found.
# Usage: scripts/fuzztarget.sh seconds build/fuzz/fuzz/fuzz_<name>
set -u
seconds=$1
target=$2
name=$(basename "$target" | sed 's/^fuzz_//')
corpus=build/fuzz/fuzz-corpus/$name
findings=build/fuzz/findings/$name
log=build/fuzz/logs/$name.log
mkdir -p "$findings" build/fuzz/logs
dict=""
[ -f "fuzz/$name.dict" ] && dict="-dict=fuzz/$name.dict"
# shellcheck disable=SC2086
if "$target" $dict -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -print_final_stats=1 -artifact_prefix="$PWD/$findings/" "$corpus" >"$log" 2>&1; then
    result=clean
else
    result=FOUND
fi
executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
coverage=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | sed 's/cov: //')
found=$(find "$findings" -type f | wc -l)
printf '%-18s %-6s executions %-12s coverage %-7s findings %s\n' "$name" "$result" \
    "${executions:-?}" "${coverage:-?}" "$found"
[ "$result" = clean ]
