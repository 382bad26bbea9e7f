#!/usr/bin/env bash
# Installs the Debian packages that building, running, testing and packaging need, and only
# those that are missing, so that a second run costs one dpkg query and prints nothing. Every
# failure ends with one line that names the packages and the reason, and a non-zero status.
# Usage: deps.sh [fuzz]: with "fuzz", also clang and its libFuzzer and sanitizer runtimes, which
# only `make fuzz` needs.
set -uo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-svg-dev qt6-qpa-plugins libgl-dev
    qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
    libmediainfo-dev
    libavformat-dev libavcodec-dev libavfilter-dev libswresample-dev libswscale-dev libavutil-dev
    libebur128-dev
    libgtest-dev libgmock-dev dbus-daemon
    ffmpeg mediainfo
    xvfb xauth xdotool imagemagick fonts-dejavu-core
    desktop-file-utils appstream dpkg-dev file man-db groff-base
)
if [ "${1:-}" = fuzz ]; then
    # llvm-14 holds the symbolizer that names the lines in a fuzzer's report.
    packages+=(clang-14 libclang-rt-14-dev llvm-14)
fi

fail() {
    echo "deps: cannot install ${missing[*]}: $*" >&2
    exit 1
}

# dpkg-query exits 1 when it knows nothing of some of the names; what it prints for the others
# is still right, so its status is not the answer. A package removed with its configuration
# left shows "config-files" and counts as missing.
installed=$(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${packages[@]}" 2>/dev/null |
    awk '$2 == "installed" { sub(/:.*/, "", $1); print $1 }')
missing=()
for p in "${packages[@]}"; do
    grep -qx -- "$p" <<<"$installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null 2>&1 || fail "not root and no sudo to become root"
    sudo=(sudo)
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
log=$(mktemp)
trap 'rm -f "$log"' EXIT
reason() {
    # The package tool's own last error line says why; its progress output does not.
    local line
    line=$(grep -E '^(E|W): ' "$log" | tail -n 1)
    [ -n "$line" ] || line=$(grep -v '^[[:space:]]*$' "$log" | tail -n 1)
    echo "${line:-$1}"
}
"${sudo[@]}" apt-get update -qq >"$log" 2>&1 || fail "apt-get update failed: $(reason 'no reason given')"
"${sudo[@]}" apt-get install -y -qq "${missing[@]}" >"$log" 2>&1 ||
    fail "apt-get install failed: $(reason 'no reason given')"
exit 0
