#!/usr/bin/env bash
# Builds the C libraries the browser build links (SDL2, FreeType, SDL2_ttf, SDL2_mixer,
# SDL2_image, SQLite) with Emscripten from Debian's own source packages, once: each library is
# rebuilt only when its source version or its build flags change.
#   app/web/libraries.sh CACHE     libraries into CACHE/prefix (the source tarballs in CACHE/src)
# Emscripten would otherwise download its own copies at build time; here nothing is fetched but
# Debian source packages, through apt.
set -euo pipefail
cache=$(realpath -m "$1")
src=$cache/src prefix=$cache/prefix
mkdir -p "$src" "$prefix"
jobs=$(( $(nproc 2>/dev/null || echo 2) < 6 ? $(nproc 2>/dev/null || echo 2) : 6 ))

# apt-get source needs a source entry; it mirrors the machine's own Debian entry.
ensure_source_entry() {
    if apt-get indextargets --format '$(CREATED_BY)' 2>/dev/null | grep -qx Sources; then return; fi
    local list=/etc/apt/sources.list.d/debian.sources
    if [[ $(id -u) -ne 0 || ! -f $list ]]; then
        echo "app/web/libraries.sh: apt has no source entry (Types: deb-src); add one as root, beside $list" >&2
        exit 1
    fi
    local uri signed
    uri=$(awk '/^URIs:/ {print $2; exit}' "$list")
    signed=$(awk '/^Signed-By:/ {print $2; exit}' "$list")
    printf 'Types: deb-src\nURIs: %s\nSuites: bookworm\nComponents: main\nSigned-By: %s\n' "$uri" "$signed" \
        >/etc/apt/sources.list.d/ringhold-src.sources
    apt-get update -qq
}

# Downloads Debian source package $1 into $src once and prints the path of its original tarball.
fetch() {
    local package=$1 orig
    orig=$(find "$src" -maxdepth 1 -name "${package}_*.orig.tar.*" ! -name '*.asc' ! -name '*orig-*' | sort | tail -1)
    if [[ -z $orig ]]; then
        ensure_source_entry
        (cd "$src" && apt-get source --download-only -qq "$package" >/dev/null 2>&1) \
            || { echo "app/web/libraries.sh: apt-get source $package failed" >&2; exit 1; }
        orig=$(find "$src" -maxdepth 1 -name "${package}_*.orig.tar.*" ! -name '*.asc' ! -name '*orig-*' | sort | tail -1)
    fi
    echo "$orig"
}

# Builds library $1 from Debian source package $2 with build function $3 (given the name, the
# unpacked source folder and the rest of the arguments), unless the stamp says this tarball was
# built with these options and this build function. Only the installed library stays: the
# unpacked source and the build folder (130 MB for SQLite) are removed once it is in the prefix.
library() {
    local name=$1 package=$2 function=$3; shift 3
    local orig top dir stamp=$prefix/.stamp-$name want
    orig=$(fetch "$package")
    top=$(tar tf "$orig" | awk -F/ 'NR == 1 {print $1}')   # reads it all: no broken pipe
    [[ -n $top && $top != . ]] || { echo "app/web/libraries.sh: $orig has no folder of its own" >&2; exit 1; }
    dir=$src/$top
    want=$( (printf '%s\n' "${orig##*/}" "$function" "$@"; declare -f "$function") | sha1sum | cut -c1-16)
    [[ -f $stamp && $(cat "$stamp") == "$want" ]] && return 0
    echo "web: building $name (once; it is cached in $cache)"
    rm -rf "$dir" && tar xf "$orig" -C "$src"
    "$function" "$name" "$dir" "$@" >"$cache/$name.log" 2>&1 \
        || { echo "web: building $name failed; see $cache/$name.log" >&2; tail -20 "$cache/$name.log" >&2; exit 1; }
    rm -rf "$dir" "$cache/build-$name"
    echo "$want" >"$stamp"
}

cmake_library() {   # $1 name, $2 source folder, rest: CMake options
    local name=$1 dir=$2; shift 2
    rm -rf "$cache/build-$name"
    emcmake cmake -S "$dir" -B "$cache/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
        -DBUILD_SHARED_LIBS=OFF "$@"
    cmake --build "$cache/build-$name" -j "$jobs"
    cmake --install "$cache/build-$name"
}

# SQLite: the amalgamation is made on the host (it needs tclsh), then compiled for the browser.
# One connection per file and no shared memory: exclusive locking lets write-ahead logging run on
# Emscripten's in-memory file system.
sqlite() {
    local dir=$2
    rm -rf "$cache/build-sqlite" && mkdir -p "$cache/build-sqlite"
    (cd "$cache/build-sqlite" && "$dir/configure" --disable-tcl >/dev/null && make -j "$jobs" sqlite3.c sqlite3.h)
    emcc -O2 -c "$cache/build-sqlite/sqlite3.c" -o "$cache/build-sqlite/sqlite3.o" \
        -DSQLITE_THREADSAFE=0 -DSQLITE_DEFAULT_LOCKING_MODE=1 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_DEPRECATED
    mkdir -p "$prefix/lib" "$prefix/include"
    rm -f "$prefix/lib/libsqlite3.a"
    emar rcs "$prefix/lib/libsqlite3.a" "$cache/build-sqlite/sqlite3.o"
    cp "$cache/build-sqlite/sqlite3.h" "$prefix/include/"
}

library SDL2 libsdl2 cmake_library -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
library freetype freetype cmake_library -DFT_DISABLE_ZLIB=TRUE -DFT_DISABLE_BZIP2=TRUE -DFT_DISABLE_PNG=TRUE \
    -DFT_DISABLE_HARFBUZZ=TRUE -DFT_DISABLE_BROTLI=TRUE
library SDL2_ttf libsdl2-ttf cmake_library -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
library SDL2_mixer libsdl2-mixer cmake_library -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_GME=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_WAVE=ON
library SDL2_image libsdl2-image cmake_library -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG_SAVE=ON \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF
library sqlite sqlite3 sqlite
