#!/usr/bin/env bash
# Checks Brimble as a desktop gets it, from a built tree (default build/debug): installs it into a
# temporary prefix, validates the desktop entry and the AppStream metainfo, builds the Debian
# package and checks its contents, version and dependencies, then runs the installed program's
# headless tour from outside the source tree, with no path of this machine in the program.
set -euo pipefail
cd "$(dirname "$0")/.."
src=$PWD
build=${1:-build/debug}
id=org.brimble.Brimble
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "check-package: $*" >&2; exit 1; }

cmake --build "$build" --target brimble desktop_files >/dev/null
cmake --install "$build" --prefix "$tmp/usr" --strip >/dev/null
p=$tmp/usr

desktop-file-validate "$p/share/applications/$id.desktop"
appstreamcli validate --no-net --pedantic "$p/share/metainfo/$id.metainfo.xml" >/dev/null ||
  appstreamcli validate --no-net "$p/share/metainfo/$id.metainfo.xml"

# Every screenshot the metainfo names is one of the pictures published with the release.
grep -o '<image>[^<]*</image>' "$p/share/metainfo/$id.metainfo.xml" | sed 's#.*/\([^/<]*\)</image>#\1#' |
  while read -r shot; do
    [ -s "packaging/screenshots/$shot" ] || fail "the metainfo names screenshot $shot, not in packaging/screenshots"
  done
grep -q 'id="money-advertising"' "$p/share/metainfo/$id.metainfo.xml" ||
  fail "the metainfo's content rating does not declare the ads"
# The dock ties the window to its entry by the class the window gets, which is the entry's name.
grep -qx "StartupWMClass=$id" "$p/share/applications/$id.desktop" ||
  fail "the desktop entry's StartupWMClass is not $id"

(cd "$build" && cpack -G DEB -B "$tmp/pkg" >/dev/null)
debs=("$tmp"/pkg/brimble_*_*.deb)
[ -f "${debs[0]}" ] || fail "no brimble_VERSION_ARCH.deb made"
deb=${debs[0]}
dpkg-deb -c "$deb" | awk '{print $6}' | grep -v '/$' >"$tmp/contents.txt"
echo "check-package: $(basename "$deb") contains:"
grep -v '^./usr/share/brimble/' "$tmp/contents.txt" | sed 's/^/  /'
echo "  ... and $(grep -c '^./usr/share/brimble/' "$tmp/contents.txt") content files below /usr/share/brimble"
for f in usr/games/brimble usr/share/brimble/scenes/Main.xml usr/share/brimble/Resources/Xml/UIXml.xml \
  usr/share/applications/$id.desktop usr/share/metainfo/$id.metainfo.xml \
  usr/share/icons/hicolor/scalable/apps/$id.svg usr/share/icons/hicolor/48x48/apps/$id.png \
  usr/share/icons/hicolor/256x256/apps/$id.png usr/share/man/man6/brimble.6.gz \
  usr/share/doc/brimble/changelog.gz usr/share/doc/brimble/copyright; do
  grep -qx "\./$f" "$tmp/contents.txt" || fail "the package lacks /$f"
done
# Debian's own checks, errors and warnings alike (lintian warns that it runs as root in CI).
if ! lintian --fail-on error,warning "$deb" >"$tmp/lintian.txt" 2>&1; then
  grep -v 'running with root privileges' "$tmp/lintian.txt" >&2
  fail "lintian finds fault with $(basename "$deb")"
fi
version=$("$p/games/brimble" --version | awk '{print $2}')
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version is not $version"
depends=$(dpkg-deb -f "$deb" Depends)
for d in fonts-lxgw-wenkai fonts-wqy-microhei fonts-noto-color-emoji libsdl2 libsdl2-mixer libglib2.0 \
  libnotify libfontconfig libicu; do
  grep -q "$d" <<<"$depends" || fail "Depends lacks $d: $depends"
done
[[ "$(basename "$deb")" == "brimble_${version}_$(dpkg --print-architecture).deb" ]] ||
  fail "unexpected package name $(basename "$deb")"

# Nothing in the installed program points back at this machine's source or build tree.
if strings "$p/games/brimble" | grep -c -F -e "$src" >/dev/null; then
  fail "the installed program names the source tree $src"
fi
zgrep -q -- 'dump\\-reminders' "$p/share/man/man6/brimble.6.gz" ||
  fail "the manual page lacks the options of --help"

# The installed program plays every level, started from elsewhere, with only its own content.
mkdir -p "$tmp/run"
(cd "$tmp/run" && env -u BRIMBLE_ASSETS HOME="$tmp/run" XDG_DATA_HOME="$tmp/run/data" \
  SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen "$p/games/brimble" --tour >"$tmp/tour.txt" 2>"$tmp/tour.err") ||
  { tail -20 "$tmp/tour.err"; fail "the installed program's tour failed"; }
grep -E '^Tour: ' "$tmp/tour.txt" || fail "the tour did not finish"
echo "check-package: all good"
