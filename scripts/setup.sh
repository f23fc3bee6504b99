#!/usr/bin/env bash
# Shared set-up of ./run and ./test: installs missing Debian packages, configures and builds a preset.
# Everything here talks on stderr so that stdout belongs to the program alone.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

say() { printf '%s\n' "$*" >&2; }

install_missing_packages() {
    local wanted missing=()
    while read -r wanted; do
        [[ -z "$wanted" || "$wanted" == \#* ]] && continue
        if ! dpkg-query -W -f='${Status}' "$wanted" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$wanted")
        fi
    done < "$ROOT/scripts/packages.txt"
    [[ ${#missing[@]} -eq 0 ]] && return 0

    local sudo=()
    if [[ $(id -u) -ne 0 ]]; then
        if ! command -v sudo >/dev/null 2>&1; then
            say "setup: missing packages (${missing[*]}) and no sudo to install them; install them as root."
            exit 1
        fi
        sudo=(sudo)
    fi
    say "setup: installing ${missing[*]}"
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq >&2
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
}

# build_preset NAME: configure once, then build incrementally.
build_preset() {
    local preset="$1"
    cd "$ROOT"
    if [[ ! -f "build/$preset/build.ninja" ]]; then
        say "setup: configuring the $preset build"
        cmake --preset "$preset" >&2
    fi
    say "setup: building ($preset)"
    cmake --build --preset "$preset" >&2
}
