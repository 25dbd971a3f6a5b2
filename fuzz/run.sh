#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a bounded time.
# Usage: fuzz/run.sh [seconds per target, default 90]
# New crashes are left in build/fuzz/findings/<target>/; copy them into
# fuzz/regressions/<target>/ once fixed, so the normal tests replay them.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-90}

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

work=build/fuzz/work
rm -rf "$work/seeds"
fuzz/seed.sh "$work/seeds"
status=0
for target in fuzz_script_pair fuzz_language_file fuzz_settings_record fuzz_text_compiler \
    fuzz_ng_chunk fuzz_write_back; do
    corpus=$work/corpus/$target
    dict=fuzz/corpus/script.dict
    if [[ $target == fuzz_text_compiler ]]; then
        dict=fuzz/corpus/text.dict
    elif [[ $target == fuzz_ng_chunk ]]; then
        dict=fuzz/corpus/ng.dict
    fi
    findings=build/fuzz/findings/$target
    mkdir -p "$corpus" "$findings"
    echo "== $target for ${seconds}s"
    if ! build/fuzz/fuzz/$target "$corpus" "$work/seeds/$target" "fuzz/regressions/$target" \
        -dict="$dict" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 \
        -artifact_prefix="$findings/" -print_final_stats=1 2>"$work/$target.log"; then
        status=1
        tail -40 "$work/$target.log"
    fi
    grep -E "stat::number_of_executed_units|cov:|stat::peak_rss_mb" "$work/$target.log" | tail -4 || true
done
exit $status
