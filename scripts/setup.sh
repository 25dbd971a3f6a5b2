#!/usr/bin/env bash
# Installs the Debian packages a command needs, only those missing:
#     scripts/setup.sh [SET...]
#   editor   build and run the editor (the default)
#   test     build and run every test of the Linux build
#   ci       what continuous integration runs besides: the fuzzers (clang), the
#            formatting check, the checks of the Debian package
#   windows  the Windows build: MinGW-w64, Wine (and a virtual display to start the
#            zip's program on), what the Qt for MinGW is built with (its source
#            package's tools) and from (the host Qt's tools)
set -euo pipefail

editor=(
    g++ cmake make pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev
    qt6-translations-l10n fonts-wine fonts-dejavu-core
)
test=("${editor[@]}" libgtest-dev libgmock-dev libbenchmark-dev)
ci=(
    clang clang-format libclang-rt-14-dev
    desktop-file-utils appstream dpkg-dev file shared-mime-info
)
windows=(
    g++ cmake make qt6-base-dev qt6-base-dev-tools libgl-dev qt6-translations-l10n
    fonts-wine fonts-dejavu-core libgtest-dev g++-mingw-w64-x86-64-posix wine64 unzip
    xvfb xdotool
    ninja-build dpkg-dev xz-utils perl patch
)

(($#)) || set -- editor
packages=()
for set in "$@"; do
    case $set in
    editor) packages+=("${editor[@]}") ;;
    test) packages+=("${test[@]}") ;;
    ci) packages+=("${ci[@]}") ;;
    windows) packages+=("${windows[@]}") ;;
    *)
        echo "setup.sh: unknown set '$set' (editor, test, ci, windows)" >&2
        exit 2
        ;;
    esac
done

missing=()
for package in $(printf '%s\n' "${packages[@]}" | sort -u); do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
