#!/usr/bin/env bash
# Builds the libraries the browser edition links, for WebAssembly, from Debian's own source
# packages (never emscripten's ports: they download). The result goes to a cache outside the work
# tree, keyed by the library versions and this script, so a second build of the game reuses it:
#   ${BRIMBLE_WEB_CACHE:-~/.cache/brimble-web}/<key>/prefix/{include,lib}
# Says how far it got on standard error, as it goes (the first build takes minutes), and prints
# the prefix alone on standard output. Needs the emscripten and node-acorn packages
# (scripts/install-deps.sh --web installs them).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=${BRIMBLE_WEB_CACHE:-$HOME/.cache/brimble-web}
jobs=${JOBS:-$(nproc)}

# Source packages, in build order. zlib and libpng first: FreeType, SDL2_image link them.
sources=(zlib libpng1.6 freetype libsdl2 libsdl2-ttf libsdl2-image libogg libvorbis libsdl2-mixer
         sqlite3 pugixml fmtlib box2d bullet)

# A private apt configuration that knows Debian's source index; the machine's own is left alone.
apt_dir="$root/apt"
mkdir -p "$apt_dir/lists/partial"
cat > "$apt_dir/src.sources" <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
apt_opts=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt_dir"
          -o "Dir::State::Lists=$apt_dir/lists" -o APT::Sandbox::User=root)
[ -n "$(ls "$apt_dir/lists" 2>/dev/null | grep Sources)" ] || apt-get "${apt_opts[@]}" update -qq

version_of() { apt-cache "${apt_opts[@]}" showsrc "$1" | awk '/^Version:/ {print $2; exit}'; }

# Bump the recipe when a change below alters what gets built.
key_text="recipe=3"
for s in "${sources[@]}"; do key_text+=" $s=$(version_of "$s")"; done
key=$(printf '%s' "$key_text" | sha256sum | cut -c1-16)
cache="$root/$key"
prefix="$cache/prefix"
if [ -f "$cache/done" ]; then
  echo "web deps: cached at $cache" >&2
  echo "$prefix"
  exit 0
fi

echo "web deps: building into $cache ($key_text)" >&2
rm -rf "$cache"
mkdir -p "$cache/src" "$prefix/include" "$prefix/lib"
# Debian's emscripten ships a frozen, prebuilt system cache: use it as it is.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
src="$cache/src"

fetch() {  # unpacks source package $1 and prints its folder
  (cd "$src" && apt-get "${apt_opts[@]}" source -qq --download-only "$1" >/dev/null 2>&1)
  local dsc; dsc=$(ls "$src"/"$1"_*.dsc | head -n 1)
  local dir="$src/$1"
  (cd "$src" && dpkg-source -q --no-check -x "$dsc" "$dir" >/dev/null 2>&1)
  echo "$dir"
}

cm() {  # configure, build and install a CMake project for the web
  local dir=$1; shift
  emcmake cmake -S "$dir" -B "$dir/_web" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_POSITION_INDEPENDENT_CODE=OFF -DCMAKE_FIND_ROOT_PATH="$prefix" \
    "-DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node;--no-experimental-fetch" -Wno-dev "$@" >"$dir/_web.log" 2>&1 || { tail -30 "$dir/_web.log" >&2; exit 1; }
  cmake --build "$dir/_web" -j "$jobs" >>"$dir/_web.log" 2>&1 || { tail -30 "$dir/_web.log" >&2; exit 1; }
  cmake --install "$dir/_web" >>"$dir/_web.log" 2>&1
}

ac() {  # autotools project: configure, build and install for the web
  local dir=$1; shift
  (cd "$dir" && emconfigure ./configure --prefix="$prefix" --host=wasm32-unknown-emscripten \
      --disable-shared --enable-static "$@" CFLAGS="-O2 -I$prefix/include" LDFLAGS="-L$prefix/lib" \
      PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" >"$dir/_web.log" 2>&1 \
    && emmake make -j "$jobs" >>"$dir/_web.log" 2>&1 && emmake make install >>"$dir/_web.log" 2>&1) \
    || { tail -30 "$dir/_web.log" >&2; exit 1; }
}

t0=$(date +%s)
step() { echo "web deps: $1 ($(( $(date +%s) - t0 )) s)" >&2; }

step zlib
d=$(fetch zlib)
# zlib's own configure: its CMake build makes a shared library emscripten cannot link statically.
(cd "$d" && CHOST=wasm32 emconfigure ./configure --static --prefix="$prefix" >"$d/_web.log" 2>&1 \
  && emmake make -j "$jobs" libz.a >>"$d/_web.log" 2>&1 && emmake make install >>"$d/_web.log" 2>&1) \
  || { tail -30 "$d/_web.log" >&2; exit 1; }

step libpng
d=$(fetch libpng1.6)
cm "$d" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DZLIB_ROOT="$prefix"

step freetype
d=$(fetch freetype)
cm "$d" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
  -DFT_DISABLE_BROTLI=ON -DZLIB_ROOT="$prefix"

step SDL2
d=$(fetch libsdl2)
cm "$d" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF -DSDL_THREADS=OFF

sdl_flags=(-DSDL2_DIR="$prefix/lib/cmake/SDL2" -DBUILD_SHARED_LIBS=OFF)

step SDL2_ttf
d=$(fetch libsdl2-ttf)
cm "$d" "${sdl_flags[@]}" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
  -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2"

step SDL2_image
d=$(fetch libsdl2-image)
cm "$d" "${sdl_flags[@]}" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_PNG=ON \
  -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_AVIF=OFF \
  -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DZLIB_ROOT="$prefix" \
  -DPNG_LIBRARY="$prefix/lib/libpng16.a" -DPNG_PNG_INCLUDE_DIR="$prefix/include"

step libogg
d=$(fetch libogg)
cm "$d" -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF

step libvorbis
d=$(fetch libvorbis)
cm "$d" -DOGG_ROOT="$prefix" -DBUILD_TESTING=OFF

step SDL2_mixer
d=$(fetch libsdl2-mixer)
cm "$d" "${sdl_flags[@]}" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_OPUS=OFF \
  -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF \
  -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_VORBIS=VORBISFILE -DSDL2MIXER_VORBIS_VORBISFILE_SHARED=OFF \
  -DSDL2MIXER_WAVE=ON -DSDL2MIXER_DEPS_SHARED=OFF \
  -DOgg_ROOT="$prefix" -DVorbis_ROOT="$prefix"

step sqlite3
d=$(fetch sqlite3)
# Debian ships SQLite's full source tree: make the amalgamation natively, then compile it for the web.
(cd "$d" && mkdir -p _native && cd _native && ../configure >"$d/_web.log" 2>&1 \
  && make -j "$jobs" sqlite3.c >>"$d/_web.log" 2>&1) || { tail -30 "$d/_web.log" >&2; exit 1; }
emcc -O2 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0 -c "$d/_native/sqlite3.c" -o "$d/sqlite3.o"
emar rcs "$prefix/lib/libsqlite3.a" "$d/sqlite3.o"
cp "$d/_native/sqlite3.h" "$d/_native/sqlite3ext.h" "$prefix/include/"

step pugixml
d=$(fetch pugixml)
cm "$d" -DPUGIXML_BUILD_TESTS=OFF

step fmt
d=$(fetch fmtlib)
cm "$d" -DFMT_TEST=OFF -DFMT_DOC=OFF

step box2d
d=$(fetch box2d)
cm "$d" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF

step bullet
d=$(fetch bullet)
# Only the three libraries the game links (Bullet 3, soft bodies and the rest are half the build).
emcmake cmake -S "$d" -B "$d/_web" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF \
  -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_EXTRAS=OFF \
  -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DUSE_GLUT=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF \
  -DUSE_GRAPHICAL_BENCHMARK=OFF -Wno-dev >"$d/_web.log" 2>&1 \
  && cmake --build "$d/_web" -j "$jobs" --target BulletDynamics BulletCollision LinearMath \
     >>"$d/_web.log" 2>&1 || { tail -30 "$d/_web.log" >&2; exit 1; }
find "$d/_web" -name 'libBulletDynamics.a' -o -name 'libBulletCollision.a' -o -name 'libLinearMath.a' \
  | xargs -I{} cp {} "$prefix/lib/"
mkdir -p "$prefix/include/bullet"
(cd "$d/src" && find . -name '*.h' -print0 | tar -cf - --null -T -) | tar -xf - -C "$prefix/include/bullet"

# Header-only libraries come from the machine's own packages.
step headers
cp -r /usr/include/nlohmann "$prefix/include/"
[ -d /usr/include/CLI ] && cp -r /usr/include/CLI "$prefix/include/"

touch "$cache/done"
step done
echo "$prefix"
