#!/usr/bin/env bash
# Checks the tracked C++ files (or the files given) against .clang-format with clang-format 14
# (Debian's clang-format package): lists the files whose formatting differs and ends with 1 if any
# does. `clang-format -i FILE...` formats them. CLANG_FORMAT picks another clang-format binary.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

format="${CLANG_FORMAT:-clang-format}"
if ! command -v "$format" >/dev/null 2>&1; then
    echo "check-format: $format is not installed (Debian package clang-format)" >&2
    exit 2
fi
# Other versions break lines differently; the tree is formatted with 14.
if ! "$format" --version | grep -q 'version 14\.'; then
    echo "check-format: $("$format" --version) is not clang-format 14; its verdict may differ" >&2
fi

if [[ $# -gt 0 ]]; then
    files=("$@")
else
    mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h')
fi
[[ ${#files[@]} -eq 0 ]] && exit 0

# --dry-run --Werror reports every difference as "FILE:LINE:COL: error: ..." and fails the file.
status=0
report=$(printf '%s\0' "${files[@]}" | xargs -0 "$format" --dry-run --Werror 2>&1) || status=$?
offending=$(sed -n 's/^\(.*\):[0-9][0-9]*:[0-9][0-9]*: error: .*/\1/p' <<<"$report" | sort -u)
if [[ -n "$offending" ]]; then
    echo "check-format: $(wc -l <<<"$offending") of ${#files[@]} files differ from .clang-format:" >&2
    printf '%s\n' "$offending"
    exit 1
fi
if [[ $status -ne 0 ]]; then
    echo "check-format: $format failed:" >&2
    printf '%s\n' "$report" >&2
    exit 2
fi
echo "check-format: ${#files[@]} files match .clang-format" >&2
