#!/usr/bin/env bash
# Opens the game in a window, or, on a machine with no display, says so and runs the headless tour.
set -euo pipefail
bin=${1:-build/release/brimble}
shift || true
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: running the headless tour instead."
  export SDL_AUDIODRIVER=dummy
  exec "$bin" --tour "$@"
fi
exec "$bin" "$@"
