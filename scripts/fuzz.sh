#!/usr/bin/env bash
# Runs the libFuzzer targets of the clang build, each for SECONDS (default 60), on its seed
# corpus in fuzz/corpus/ with its dictionary. New inputs collect in build-clang/fuzz-runs/corpus/,
# logs in build-clang/fuzz-runs/logs/, crash inputs in build-clang/fuzz-runs/crashes/.
# Exits 1 when a target crashed. Usage: scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
all=(content_document_fuzz config_response_fuzz questionnaire_fuzz strings_file_fuzz script_fuzz picture_fuzz)
targets=("${@:-${all[@]}}")

cmake --preset clang >/dev/null
cmake --build --preset clang -j "${VORNIK_JOBS:-$(nproc)}" --target "${targets[@]}" >/dev/null

# The options of each target beside the common ones: its dictionary. For pictures: a limit on
# one allocation far below a picture bomb's pixels and far above the largest accepted picture,
# and no leak check, since SDL keeps an allocation from its first failed JPEG decode.
options() {
  case "$1" in
    strings_file_fuzz) echo -dict=fuzz/strings.dict ;;
    script_fuzz) echo -dict=fuzz/script.dict ;;
    picture_fuzz) echo -malloc_limit_mb=512 ;;
    *) echo -dict=fuzz/json.dict ;;
  esac
}

out=build-clang/fuzz-runs
failed=()
for target in "${targets[@]}"; do
  mkdir -p "$out/corpus/$target" "$out/logs" "$out/crashes/$target"
  log="$out/logs/$target.log"
  leaks=1
  [ "$target" = picture_fuzz ] && leaks=0
  if ASAN_OPTIONS="detect_leaks=$leaks" build-clang/fuzz/"$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
       $(options "$target") -artifact_prefix="$out/crashes/$target/" \
       "$out/corpus/$target" "fuzz/corpus/$target" >"$log" 2>&1; then
    echo "$target: $(grep -a -m 1 '^Done ' "$log" || echo 'no summary'), no crash, peak $(sed -n 's/^stat::peak_rss_mb: *//p' "$log") MB"
  else
    echo "$target: CRASHED, input in $out/crashes/$target/ (log: $log)"
    grep -a -m 5 -E 'ERROR|runtime error|broken promise|Assertion' "$log" || tail -n 20 "$log"
    failed+=("$target")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "Crashed: ${failed[*]}. Copy the input into fuzz/regressions/<target>/ (replayed by the test suite) and fix."
  exit 1
fi
