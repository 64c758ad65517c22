#!/usr/bin/env bash
# Installs what is missing, builds, and plays the bundled demo: in a window when a display
# is there, otherwise a short headless demo script whose screenshots land in out/demo/.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/src/desktop/vornik "$@"
fi
rm -rf out/demo && mkdir -p out/demo
./build/src/desktop/vornik --headless --data-dir out/demo/data --script scripts/demo.vks --host-log out/demo/host-log.jsonl "$@"
echo "No display: ran the headless demo; screenshots are in $(pwd)/out/demo/"
