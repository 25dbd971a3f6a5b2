#!/usr/bin/env bash
# Installs what is missing, builds the editor and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake --preset dev
# The editor and what it links only; the test command builds the tests, benchmarks
# and tools as well.
cmake --build --preset dev -j "$(nproc)" --target quillmark
exec build/dev/src/app/quillmark
