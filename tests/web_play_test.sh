#!/usr/bin/env bash
# Plays the browser build in headless Chromium: runs web_play_test.js with
# Debian's chromium and the npm package playwright-core, which
# scripts/install-deps installs (into build-web/node/, from tests/web/).
# Usage: web_play_test.sh READ_GAUGE_PROGRAM
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
web="$root/build-web"

if [ ! -f "$web/site/index.html" ] || [ ! -f "$web/site/zephrane.wasm" ]; then
  echo "No browser build in $web/site: build it with scripts/web" >&2
  exit 1
fi
pinned="$(node -p "require('$root/tests/web/package-lock.json').packages['node_modules/playwright-core'].version")"
installed="$(node -p "require('$web/node/node_modules/playwright-core/package.json').version" 2>/dev/null || true)"
if ! command -v chromium >/dev/null || [ "$installed" != "$pinned" ]; then
  echo "Chromium or playwright-core $pinned is missing: run scripts/install-deps" >&2
  exit 1
fi

export NODE_PATH="$web/node/node_modules"
# While developing, ZEPHRANE_WEB_TESTS=PATTERN runs only the tests it names.
only=()
[ -n "${ZEPHRANE_WEB_TESTS:-}" ] && only=("--test-name-pattern=$ZEPHRANE_WEB_TESTS")
exec node "${only[@]}" "$root/tests/web_play_test.js" --site "$web/site" --read-gauge "${1:?usage: web_play_test.sh READ_GAUGE}" \
  --tick "$root/Assets/power_tick.png" --chromium "$(command -v chromium)" --shots "$web/test-shots" \
  --licence "$root/LICENSE"
