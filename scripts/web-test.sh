#!/usr/bin/env bash
# Builds the page (scripts/web.sh --build-only) and runs its tests in Debian's Chromium:
# tests/web/*.test.mjs with playwright-core, against loopback servers with the isolation
# headers. The desktop build in build/ gives the headless output and shots they compare with.
#
#   scripts/web-test.sh [--no-build]
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" != "--no-build" ]; then
  ./scripts/web.sh --build-only
  cmake --build build --target vornik -j "${VORNIK_JOBS:-$(nproc)}" >/dev/null
fi
# One file at a time: each starts its own Chromium, and the page plays in real time.
status=0
for file in tests/web/*.test.mjs; do
  node --test "$file" || status=1
done
exit $status
