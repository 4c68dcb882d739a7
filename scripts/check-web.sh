#!/usr/bin/env bash
# The browser edition's check, as CI runs it: build the page (make web; its libraries are built
# once per machine into a cache outside the tree), then play it in headless Chromium as a player
# on a phone would (tests/web/play.mjs, docs/web.md): a phone with a notch, a small phone, a
# tablet and no WebGL; touch, device motion, sound, two tabs, the honest start, the first visit's
# download; then Lighthouse's scores. Figures and screenshots land in build/web-test/.
set -euo pipefail
cd "$(dirname "$0")/.."
make --no-print-directory web
cd tests/web
npm ci --no-audit --no-fund --loglevel=error
node play.mjs ../../build/web ../../build/web-test
