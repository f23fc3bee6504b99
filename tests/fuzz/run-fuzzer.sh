#!/usr/bin/env bash
# run-fuzzer.sh FUZZER SECONDS [-libfuzzer_flag=value...] SEED_DIR...: runs FUZZER for SECONDS on a
# copy of the seeds (the source tree is never written) and fails on a crash, a hang, a sanitizer
# report or too much memory. Seed folders that do not exist are skipped (a target may have no
# regressions yet). A failing input is kept and named on stderr.
set -euo pipefail
fuzzer="$1"
seconds="$2"
shift 2
flags=()
while [[ $# -gt 0 && "$1" == -* ]]; do
    flags+=("$1")
    shift
done

work="$(mktemp -d "${TMPDIR:-/tmp}/roadsquad-fuzz.XXXXXX")"
mkdir -p "$work/corpus" "$work/seeds" "$work/artifacts"
for seeds in "$@"; do
    [[ -d "$seeds" ]] || continue
    # Flattened into one folder; the path keeps same-named seeds of different folders apart.
    while IFS= read -r -d '' file; do
        name="${file#"$seeds"/}"
        cp "$file" "$work/seeds/$(basename "$seeds")_${name//\//_}"
    done < <(find "$seeds" -type f ! -name '.*' -print0)
done

# The targets' own log lines are closed away (-close_fd_mask); libFuzzer's lines and sanitizer reports
# still reach the output file, whose end is shown on a failure.
status=0
"$fuzzer" "$work/corpus" "$work/seeds" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 \
    -malloc_limit_mb=1024 -close_fd_mask=3 -artifact_prefix="$work/artifacts/" -print_final_stats=1 \
    "${flags[@]}" \
    >"$work/output.txt" 2>&1 || status=$?
grep -E '^(#[0-9]+[[:space:]]+DONE|Done [0-9]+ runs|stat::number_of_executed_units|stat::peak_rss_mb)' "$work/output.txt" || true
echo "corpus: $(find "$work/corpus" -type f | wc -l) new inputs"
if [[ $status -ne 0 ]] || [[ -n "$(ls -A "$work/artifacts")" ]]; then
    tail -n 80 "$work/output.txt" >&2
    echo "$(basename "$fuzzer") failed (exit $status); kept $work" >&2
    exit 1
fi
rm -rf "$work"
