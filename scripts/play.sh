#!/usr/bin/env bash
# Installs what is missing, builds the game, and plays the bundled demo: in a window when a
# display is there, otherwise a short headless demo script whose screenshots land in out/demo/.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake --preset default >/dev/null
# Only the game and its assets: the tests and benchmarks are for ./scripts/test.sh.
cmake --build --preset default --target vornik -j "$(nproc)" -- --quiet
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/src/desktop/vornik "$@"
fi
rm -rf out/demo && mkdir -p out/demo
# The script's answers (one "ok" a command) are for programs, and the game's log for when
# something goes wrong: both are kept next to the screenshots.
if ./build/src/desktop/vornik --headless --data-dir out/demo/data --script scripts/demo.vks \
     --host-log out/demo/host-log.jsonl "$@" >out/demo/answers.txt 2>out/demo/log.txt; then
  echo "No display: ran the headless demo; screenshots are in $(pwd)/out/demo/"
else
  status=$?
  cat out/demo/log.txt >&2
  exit "$status"
fi
