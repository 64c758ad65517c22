#!/usr/bin/env bash
# Installs what the browser build and its tests need besides the desktop's packages:
# emscripten, the tools that build Debian's sources (scripts/web-deps.sh), Chromium, Node.js
# with npm, and playwright-core from package-lock.json. Idempotent and quiet when all is there.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(emscripten dpkg-dev tcl chromium)
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# node_modules holds what the lock file names once npm ci has installed from that very file.
if ! cmp -s package-lock.json node_modules/.vornik-installed-lock 2>/dev/null; then
  npm ci --no-audit --no-fund --loglevel=error >/dev/null
  cp package-lock.json node_modules/.vornik-installed-lock
fi
