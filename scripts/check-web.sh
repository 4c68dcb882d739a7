#!/usr/bin/env bash
# The browser edition's check, as CI runs it: build the page (make web; its libraries are built
# once per machine into a cache outside the tree), then play it in headless Chromium with a phone's
# screen and touch (tests/web/play.mjs): the start screen drawn, level 1 played to its victory
# with touch events, the progress kept across a reload. Figures land in build/web-test/.
set -euo pipefail
cd "$(dirname "$0")/.."
make --no-print-directory web
cd tests/web
npm ci --no-audit --no-fund --loglevel=error
node play.mjs ../../build/web ../../build/web-test
