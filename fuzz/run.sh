#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a bounded time, as many at once as
# there are cores.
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
# One target: its own corpus, dictionary, findings and log; its summary, and its log's
# end when it found something.
run_target() {
    local target=$1 corpus dict findings
    corpus=$work/corpus/$target
    dict=fuzz/corpus/script.dict
    if [[ $target == fuzz_text_compiler ]]; then
        dict=fuzz/corpus/text.dict
    elif [[ $target == fuzz_ng_chunk ]]; then
        dict=fuzz/corpus/ng.dict
    fi
    findings=build/fuzz/findings/$target
    mkdir -p "$corpus" "$findings"
    local found=0
    build/fuzz/fuzz/$target "$corpus" "$work/seeds/$target" "fuzz/regressions/$target" \
        -dict="$dict" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 \
        -artifact_prefix="$findings/" -print_final_stats=1 2>"$work/$target.log" || found=1
    {
        echo "== $target for ${seconds}s"
        ((found)) && tail -40 "$work/$target.log"
        grep -E "stat::number_of_executed_units|cov:|stat::peak_rss_mb" "$work/$target.log" |
            tail -4 || true
    } >"$work/$target.summary"
    return $found
}

# As many targets at once as there are cores: each still runs its full time, on a core
# of its own.
status=0
pids=()
names=()
finish_oldest() {
    wait "${pids[0]}" || status=1
    cat "$work/${names[0]}.summary"
    pids=("${pids[@]:1}")
    names=("${names[@]:1}")
}
for target in fuzz_script_pair fuzz_language_file fuzz_settings_record fuzz_text_compiler \
    fuzz_ng_chunk fuzz_write_back; do
    ((${#pids[@]} < $(nproc))) || finish_oldest
    run_target "$target" &
    pids+=($!)
    names+=("$target")
done
while ((${#pids[@]})); do
    finish_oldest
done
exit $status
