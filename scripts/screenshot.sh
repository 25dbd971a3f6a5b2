#!/usr/bin/env bash
# Draws the main window offscreen with a real script pair loaded and its third level
# selected, into doc/screenshot.png (the picture of the README and the manual).
# Needs the real pairs in ../shared/realscripts beside the repository.
set -euo pipefail
cd "$(dirname "$0")/.."

pair=../shared/realscripts/TRLE_TRFR
if [[ ! -f $pair/Script_SCRIPT.DAT || ! -f $pair/Script_ENGLISH.DAT ]]; then
    echo "No real script pair in $pair: the screenshot needs one." >&2
    exit 1
fi

scripts/setup.sh editor
cmake --preset editor
cmake --build --preset editor -j "$(nproc)" --target quillmark-screenshot
QT_QPA_PLATFORM=offscreen build/editor/tools/quillmark-screenshot \
    "$pair/Script_SCRIPT.DAT" "$pair/Script_ENGLISH.DAT" 2 doc/screenshot.png
echo "Wrote doc/screenshot.png"
