#!/usr/bin/env bash
# Installs what is missing, builds the editor and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake --preset dev
cmake --build --preset dev -j "$(nproc)"
editor=build/dev/src/app/quillmark
if [[ -x $editor ]]; then
    exec "$editor"
else
    echo "Built the script core and its tests; the editor window is not part of this build yet."
fi
