#!/usr/bin/env bash
# Installs what is missing, builds the editor and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh editor
cmake --preset editor
# The editor and what it links only; the test command builds the tests, benchmarks
# and tools as well.
cmake --build --preset editor -j "$(nproc)" --target quillmark
exec build/editor/src/app/quillmark
