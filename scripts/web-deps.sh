#!/usr/bin/env bash
# Builds the libraries the browser build links (SDL2, SDL2_image, SDL2_ttf, SDL2_mixer,
# freetype, zlib, libpng, SQLite, libdeflate) for WebAssembly from Debian's sources, into a
# prefix that is reused while this script is unchanged. Prints the prefix on its last line.
#
#   VORNIK_WEB_DEPS  the prefix (default ~/.cache/vornik/web-deps/<hash of this script>)
#   VORNIK_JOBS      parallel jobs (default: the number of cores)
#
# Emscripten's own ports download their sources while building, which a closed network cannot,
# so every library here comes from `apt-get source` and is linked by path. Progress goes to
# standard error.
set -euo pipefail

script="$(readlink -f "$0")"
hash="$(sha256sum "$script" | cut -c1-12)"
prefix="${VORNIK_WEB_DEPS:-$HOME/.cache/vornik/web-deps/$hash}"
jobs="${VORNIK_JOBS:-$(nproc)}"
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

export NODE_PATH=/usr/share/nodejs
# Every object is built for threads: wasm-ld refuses to put objects without shared-memory
# atomics into a threaded program.
flags="-O2 -pthread"
export CFLAGS="$flags" CXXFLAGS="$flags" LDFLAGS="-pthread"

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

# apt-get source needs a deb-src entry for each Debian source the machine already uses.
add_source_entries() {
  if apt-get indextargets --format '$(CREATED_BY)' 2>/dev/null | grep -q '^Sources$'; then return 0; fi
  local entries=/etc/apt/sources.list.d/vornik-deb-src
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    if [ -f "$f" ] && [ "$f" != "$entries.sources" ] && grep -q '^URIs:.*debian' "$f"; then
      sed -n 's/^Types:.*/Types: deb-src/p; /^URIs:/p; /^Suites:/p; /^Components:/p; /^Signed-By:/p; /^$/p' "$f"
    fi
  done >"$work/deb-src.sources"
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    if [ -f "$f" ]; then grep -h '^deb .*debian' "$f" | sed 's/^deb /deb-src /' || true; fi
  done >"$work/deb-src.list"
  if [ -s "$work/deb-src.sources" ]; then $sudo cp "$work/deb-src.sources" "$entries.sources"; fi
  if [ -s "$work/deb-src.list" ]; then $sudo cp "$work/deb-src.list" "$entries.list"; fi
  $sudo apt-get update -qq
}

work="$(mktemp -d "${TMPDIR:-/tmp}/vornik-web-deps.XXXXXX")"
trap 'rm -rf "$work"' EXIT
staging="$prefix.partial"
rm -rf "$staging"
mkdir -p "$staging/include" "$staging/lib"

add_source_entries
cd "$work"
for package in libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer freetype zlib libpng1.6 sqlite3 libdeflate; do
  echo "== fetching $package" >&2
  apt-get source -qq "$package" >/dev/null 2>&1 || apt-get source "$package"
done
source_dir() { find "$work" -maxdepth 1 -mindepth 1 -type d -name "$1" | head -n1; }

cmake_build() {  # cmake_build <source> <name> <options...>
  local src="$1" name="$2"
  shift 2
  echo "== building $name" >&2
  emcmake cmake -S "$src" -B "$work/build-$name" -G Ninja -Wno-dev \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$staging" \
    -DCMAKE_PREFIX_PATH="$staging" -DCMAKE_FIND_ROOT_PATH="$staging" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$work/$name.log" 2>&1 || { tail -40 "$work/$name.log"; return 1; }
  cmake --build "$work/build-$name" -j "$jobs" >>"$work/$name.log" 2>&1 || { tail -40 "$work/$name.log"; return 1; }
  cmake --install "$work/build-$name" >>"$work/$name.log" 2>&1 || { tail -40 "$work/$name.log"; return 1; }
}

# zlib: its CMake build wants a folder Debian's tarball leaves out; its configure works.
echo "== building zlib" >&2
(cd "$(source_dir 'zlib-*')" && emconfigure ./configure --static --prefix="$staging" >"$work/zlib.log" 2>&1 \
  && emmake make -j "$jobs" install >>"$work/zlib.log" 2>&1) || { tail -40 "$work/zlib.log"; exit 1; }

# libdeflate 1.14 builds with its Makefile only.
echo "== building libdeflate" >&2
(cd "$(source_dir 'libdeflate-*')" && emmake make -j "$jobs" CC=emcc AR=emar CFLAGS="$flags" libdeflate.a >"$work/libdeflate.log" 2>&1 \
  && cp libdeflate.a "$staging/lib/" && cp libdeflate.h "$staging/include/") || { tail -40 "$work/libdeflate.log"; exit 1; }

# libpng writes the screenshots, with the zlib above; its SIMD filters are x86 and Arm code.
cmake_build "$(source_dir 'libpng1.6-*')" libpng \
  -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_HARDWARE_OPTIMIZATIONS=OFF

# freetype reads gzip-compressed fonts with the zlib above (its bundled copy would clash with
# it at link time); nothing else optional.
cmake_build "$(source_dir 'freetype-*')" freetype \
  -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON

cmake_build "$(source_dir 'libsdl2-2*')" SDL2 \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=ON -DSDL_PTHREADS=ON

cmake_build "$(source_dir 'libsdl2-image-*')" SDL2_image \
  -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON \
  -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF \
  -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_BMP=ON -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF \
  -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF \
  -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF

cmake_build "$(source_dir 'libsdl2-ttf-*')" SDL2_ttf \
  -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_HARFBUZZ=OFF

cmake_build "$(source_dir 'libsdl2-mixer-*')" SDL2_mixer \
  -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF \
  -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF \
  -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_CMD=OFF

# SQLite from the amalgamation its source tree generates. Exclusive locking keeps the
# write-ahead log's index in memory instead of in a shared mapping of a file, which this
# emscripten's libc cannot partly unmap without leaving a lock held.
echo "== building sqlite3" >&2
(cd "$(source_dir 'sqlite3-*')" && ./configure >"$work/sqlite3.log" 2>&1 && make sqlite3.c >>"$work/sqlite3.log" 2>&1 \
  && emcc $flags -DSQLITE_THREADSAFE=1 -DSQLITE_DEFAULT_LOCKING_MODE=1 -DSQLITE_OMIT_LOAD_EXTENSION \
       -DSQLITE_DQS=0 -c sqlite3.c -o sqlite3.o \
  && emar rcs "$staging/lib/libsqlite3.a" sqlite3.o && cp sqlite3.h sqlite3ext.h "$staging/include/") \
  || { tail -40 "$work/sqlite3.log"; exit 1; }

touch "$staging/.complete"
rm -rf "$prefix"
mv "$staging" "$prefix"
echo "$prefix"
