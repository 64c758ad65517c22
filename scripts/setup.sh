#!/usr/bin/env bash
# Installs every Debian package Vornik needs to build, test and run.
# Idempotent: when everything is already there it prints nothing and exits 0.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  clang libclang-rt-14-dev llvm
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  rapidjson-dev libcurl4-openssl-dev zlib1g-dev libpng-dev libdeflate-dev libsqlite3-dev libfmt-dev libcli11-dev libutfcpp-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  fonts-ipafont-gothic lame xdg-utils
  fonts-dejavu-core  # DejaVu Sans: the characters the IPA fonts lack (U+FFFD for bytes that are not UTF-8)
  nginx  # a real content server for the end-to-end tests of compressed and conditional fetches
  xvfb xauth  # a display for the windowed tests
  x11-utils  # xwininfo, xprop: where the windowed tests' window really is and what it is called
  appstream desktop-file-utils man-db  # the package's metainfo, .desktop file and man page are validated
  python3-jsonschema  # an independent validator of the content schema
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
