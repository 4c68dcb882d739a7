#!/usr/bin/env bash
# Opens the game in a window, or, on a machine with no display, says so in one line and runs the
# headless tour instead. Extra arguments go to the game.
set -euo pipefail
bin=${1:-build/release/app/brimble}
shift || true

if [ ! -x "$bin" ]; then
  echo "play: $bin is not built (run: make play)" >&2
  exit 1
fi

# A display we can reach: Wayland, or an X display whose local socket exists (a DISPLAY left
# over from an old ssh session names a server that is gone).
have_display() {
  if [ -n "${WAYLAND_DISPLAY:-}" ]; then return 0; fi
  local d=${DISPLAY:-}
  [ -n "$d" ] || return 1
  case "$d" in
    :*|unix:*)
      local n=${d#*:}
      n=${n%%.*}
      [ -S "/tmp/.X11-unix/X$n" ] && return 0
      # Some systems keep the socket elsewhere (abstract sockets): trust xset when present.
      command -v xset >/dev/null 2>&1 && xset q >/dev/null 2>&1 && return 0
      return 1 ;;
    *) return 0 ;;  # a remote display: let SDL try
  esac
}

if ! have_display; then
  echo "No display found: running the headless tour instead."
  export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen
  exec "$bin" --tour "$@"
fi
exec "$bin" "$@"
