#!/usr/bin/env bash
# Plays the browser build in Firefox and WebKit, and with gamepads in Chromium
# and Firefox: runs web_engines_test.js under an X server of its own (Firefox
# has WebGL without a GPU only in a real window; MiniBrowser always opens
# one), with Debian's firefox-esr, webkit2gtk-driver and chromium and the npm
# packages puppeteer-core, selenium-webdriver and playwright-core, which
# scripts/install-deps installs (into build-web/node/, from tests/web/).
# Usage: web_engines_test.sh READ_GAUGE_PROGRAM
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
web="$root/build-web"

if [ ! -f "$web/site/index.html" ] || [ ! -f "$web/site/zephrane.wasm" ]; then
  echo "No browser build in $web/site: build it with scripts/web" >&2
  exit 1
fi
for package in playwright-core puppeteer-core selenium-webdriver; do
  pinned="$(node -p "require('$root/tests/web/package-lock.json').packages['node_modules/$package'].version")"
  installed="$(node -p "require('$web/node/node_modules/$package/package.json').version" 2>/dev/null || true)"
  if [ "$installed" != "$pinned" ]; then
    echo "$package $pinned is missing: run scripts/install-deps" >&2
    exit 1
  fi
done
minibrowser="$(dpkg -L libwebkit2gtk-4.1-0 2>/dev/null | grep '/MiniBrowser$' | head -n 1 || true)"
for program in chromium firefox-esr WebKitWebDriver xvfb-run; do
  if ! command -v "$program" >/dev/null; then
    echo "$program is missing: run scripts/install-deps" >&2
    exit 1
  fi
done
if [ -z "$minibrowser" ]; then
  echo "WebKitGTK's MiniBrowser is missing: run scripts/install-deps" >&2
  exit 1
fi

export NODE_PATH="$web/node/node_modules"
# While developing, ZEPHRANE_WEB_TESTS=PATTERN runs only the tests it names,
# as in web_play_test.sh.
# Each browser gets a home of its own, away from the user's profiles.
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
HOME="$home" xvfb-run -a -s "-screen 0 1600x1000x24" node --test-concurrency=1 ${ZEPHRANE_WEB_TESTS:+--test-name-pattern="$ZEPHRANE_WEB_TESTS"} "$root/tests/web_engines_test.js" \
  --site "$web/site" --read-gauge "${1:?usage: web_engines_test.sh READ_GAUGE}" --tick "$root/Assets/power_tick.png" \
  --chromium "$(command -v chromium)" --firefox "$(command -v firefox-esr)" \
  --webkit-driver "$(command -v WebKitWebDriver)" --minibrowser "$minibrowser" --shots "$web/test-shots/engines"
