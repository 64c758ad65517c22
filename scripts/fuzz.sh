#!/usr/bin/env bash
# Runs the libFuzzer targets of the clang build, each for SECONDS (default 60), on its seed
# corpus in fuzz/corpus/ with its dictionary. New inputs collect in build-clang/fuzz-runs/corpus/,
# logs in build-clang/fuzz-runs/logs/, crash inputs in build-clang/fuzz-runs/crashes/.
# Exits 1 when a target crashed. Usage: scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
all=(content_document_fuzz config_response_fuzz questionnaire_fuzz strings_file_fuzz script_fuzz)
targets=("${@:-${all[@]}}")

cmake --preset clang >/dev/null
cmake --build --preset clang -j "${VORNIK_JOBS:-$(nproc)}" --target "${targets[@]}" >/dev/null

dictionary() {
  case "$1" in
    strings_file_fuzz) echo fuzz/strings.dict ;;
    script_fuzz) echo fuzz/script.dict ;;
    *) echo fuzz/json.dict ;;
  esac
}

out=build-clang/fuzz-runs
failed=()
for target in "${targets[@]}"; do
  mkdir -p "$out/corpus/$target" "$out/logs" "$out/crashes/$target"
  log="$out/logs/$target.log"
  if build-clang/fuzz/"$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
       -dict="$(dictionary "$target")" -artifact_prefix="$out/crashes/$target/" \
       "$out/corpus/$target" "fuzz/corpus/$target" >"$log" 2>&1; then
    echo "$target: $(grep -m 1 '^Done ' "$log" || echo 'no summary'), no crash, peak $(sed -n 's/^stat::peak_rss_mb: *//p' "$log") MB"
  else
    echo "$target: CRASHED, input in $out/crashes/$target/ (log: $log)"
    grep -m 5 -E 'ERROR|runtime error|broken promise|Assertion' "$log" || tail -n 20 "$log"
    failed+=("$target")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "Crashed: ${failed[*]}. Copy the input into fuzz/regressions/<target>/ (replayed by the test suite) and fix."
  exit 1
fi
