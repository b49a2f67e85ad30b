#!/usr/bin/env bash
# The browser build end to end: builds the page, serves it on 127.0.0.1 and plays it in headless
# Chromium (tests/web/game.test.js, endless.test.js, then visit.test.js through a proxy, then
# trouble.test.js). Installs Chromium, emscripten and playwright-core when they
# are missing. LANES_NATIVE_DIR picks the native build whose assets and lanes-headless are used:
# by default build/default when ./test has built it, else build/web. LANES_SLOW=1 adds the
# throttled first-visit measurements (tests/web/measure.js).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root"

scripts/deps.sh web

native="${LANES_NATIVE_DIR:-}"
if [ -z "$native" ]; then
  if [ -x build/default/hosts/headless/lanes-headless ]; then native="$root/build/default"; else native="$root/build/web"; fi
fi
if [ ! -f "$native/CMakeCache.txt" ]; then
  cmake -S . -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLANES_BUILD_TESTS=OFF -DLANES_BUILD_BENCH=OFF >/dev/null
fi
jobs=$(nproc 2>/dev/null || echo 2)
echo "== web: native tools in $native"
cmake --build "$native" --target lanes-assets lanes-headless levels progress -j "$jobs"

echo "== web: the browser build"
cmake --preset web -DLANES_NATIVE_DIR="$native" >/dev/null
cmake --build --preset web -j "$jobs"
site="$root/build/web-em/site"

for f in "$site"/lanes-*.wasm "$site"/lanes-*.js "$site"/*.pack; do
  raw=$(stat -c %s "$f")
  gz=$(stat -c %s "$f.gz" 2>/dev/null || echo -)
  printf 'web: %-26s %8d bytes, %8s gzip\n' "$(basename "$f")" "$raw" "$gz"
done

if [ ! -d tests/web/node_modules/playwright-core ]; then
  echo "== web: installing playwright-core"
  (cd tests/web && npm ci --no-audit --no-fund)
fi

echo "== web: headless Chromium"
LANES_WEB_SITE="$site" LANES_HEADLESS="$native/hosts/headless/lanes-headless" \
  LANES_LEVELS="$native/tools/levels/levels" node --test tests/web/game.test.js
LANES_WEB_SITE="$site" LANES_HEADLESS="$native/hosts/headless/lanes-headless" \
  LANES_LEVELS="$native/tools/levels/levels" node --test tests/web/endless.test.js
LANES_WEB_SITE="$site" node --test tests/web/visit.test.js
LANES_WEB_SITE="$site" LANES_WEB_GAME="$root/build/web-em/game-js" LANES_WEB_ASSETS="$native/assets" \
  node --test tests/web/trouble.test.js

# The first-visit figures over a throttled link: timings vary, so they are reported, not tested.
if [ "${LANES_SLOW:-}" = 1 ]; then
  echo "== web: a phone's first visit over a throttled link"
  node tests/web/measure.js "$site"
fi
