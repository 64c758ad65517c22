#!/usr/bin/env bash
# Builds the page into build-web/ and serves it on loopback with the headers it needs.
#
#   scripts/web.sh [--build-only] [--port PORT]
#
# Installs what is missing, builds the WebAssembly dependencies once (scripts/web-deps.sh,
# cached under ~/.cache/vornik/web-deps), stages the demo's assets with the desktop build's
# generator (build/), then builds the web preset and serves it at http://127.0.0.1:PORT/.
set -euo pipefail
cd "$(dirname "$0")/.."

serve=1
port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --build-only) serve=0 ;;
    --port) port="$2"; shift ;;
    *) echo "usage: scripts/web.sh [--build-only] [--port PORT]" >&2; exit 2 ;;
  esac
  shift
done
jobs="${VORNIK_JOBS:-$(nproc)}"

./scripts/setup.sh
./scripts/web-setup.sh
VORNIK_WEB_DEPS="$(./scripts/web-deps.sh | tail -n1)"
export VORNIK_WEB_DEPS

# The asset generator runs on this machine: the desktop build stages what the page packs.
[ -f build/build.ninja ] || cmake --preset default >/dev/null
cmake --build build --target demo_assets -j "$jobs" >/dev/null

cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"

if [ "$serve" -eq 1 ]; then
  exec node scripts/web-server.mjs --root build-web --port "$port"
fi
echo "The page is in build-web/ (serve it with: node scripts/web-server.mjs --root build-web)"
