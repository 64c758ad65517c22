#!/usr/bin/env bash
# Installs what is missing, builds the given preset (default: "default") and runs its tests,
# with VORNIK_JOBS parallel jobs (default: one per core).
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
jobs="${VORNIK_JOBS:-$(nproc)}"
./scripts/setup.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$jobs"
ctest --preset "$preset" -j "$jobs"
