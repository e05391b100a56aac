#!/usr/bin/env bash
# Plays the browser build in headless Chromium: installs Debian's chromium and
# the npm package playwright-core (into build-web/node/, once) when missing,
# then runs web_play_test.js. Usage: web_play_test.sh READ_GAUGE_PROGRAM
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/lib/apt.sh"
web="$root/build-web"
playwright_version=1.66.0

if [ ! -f "$web/site/index.html" ] || [ ! -f "$web/site/zephrane.wasm" ]; then
  echo "No browser build in $web/site: build it with scripts/web" >&2
  exit 1
fi

ensure_packages chromium
command -v node >/dev/null || ensure_packages nodejs
command -v npm >/dev/null || ensure_packages npm
installed="$(node -p "require('$web/node/node_modules/playwright-core/package.json').version" 2>/dev/null || true)"
if [ "$installed" != "$playwright_version" ]; then
  mkdir -p "$web/node"
  npm install --prefix "$web/node" --no-audit --no-fund --no-save --loglevel=error \
    "playwright-core@$playwright_version"
fi

export NODE_PATH="$web/node/node_modules"
exec node "$root/tests/web_play_test.js" --site "$web/site" --read-gauge "${1:?usage: web_play_test.sh READ_GAUGE}" \
  --tick "$root/Assets/power_tick.png" --chromium "$(command -v chromium)" --shots "$web/test-shots" \
  --licence "$root/LICENSE"
