#!/usr/bin/env bash
# Runs every benchmark of a build once, briefly (--benchmark_min_time=0.01, the seconds
# form that Google Benchmark 1.7 takes): not to measure anything (see bench/README.md),
# but so that a benchmark that no longer measures what it says is found. Each one checks
# that its step did what it times and stops with an error otherwise; any such error, or
# a program that fails, fails this run. Without the corpus beside the repository
# (../shared), the benchmarks that need it stop with an error that says so, and only
# those are let pass. Argument: the build folder (default build/ci).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/ci}
corpus=no
[ -d ../shared ] && corpus=yes

shopt -s nullglob
programs=("$build"/bench/quillmark_*_bench)
if ((${#programs[@]} == 0)); then
    echo "bench-smoke: no benchmarks in $build/bench" >&2
    exit 1
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
failed=0
for program in "${programs[@]}"; do
    name=$(basename "$program")
    echo "== $name"
    if ! "$program" --benchmark_min_time=0.01 --benchmark_out="$out/$name.json" \
        --benchmark_out_format=json; then
        echo "bench-smoke: $name failed" >&2
        failed=1
        continue
    fi
    python3 - "$out/$name.json" "$name" "$corpus" <<'PY' || failed=1
import json, sys
path, name, corpus = sys.argv[1], sys.argv[2], sys.argv[3] == "yes"
with open(path) as f:
    runs = json.load(f).get("benchmarks", [])
if not runs:
    print(f"bench-smoke: {name} ran no benchmark", file=sys.stderr)
    sys.exit(1)
bad = 0
for run in runs:
    if not run.get("error_occurred"):
        continue
    message = run.get("error_message", "")
    if not corpus and message.endswith("beside the repository"):
        print(f"bench-smoke: {run['name']} skipped: {message}")
        continue
    print(f"bench-smoke: {run['name']}: {message}", file=sys.stderr)
    bad = 1
sys.exit(bad)
PY
done
exit "$failed"
