#!/usr/bin/env bash
# Plays the browser build in one engine: runs tests/web/rooms/run.js with
# Debian's chromium (headless, through the npm package playwright-core),
# firefox-esr (through puppeteer-core) or WebKitGTK's MiniBrowser (through
# WebKitWebDriver and selenium-webdriver), which scripts/install-deps installs
# (the npm packages into build-web/node/, from tests/web/). Firefox and WebKit
# run under an X server of their own: Firefox has WebGL without a GPU only in
# a real window, and MiniBrowser always opens one.
# Usage: web_test.sh chromium|firefox|webkit READ_GAUGE_PROGRAM
# While developing, ZEPHRANE_WEB_TESTS=PATTERN runs only the checks it names
# (and what they stand on: loading the page, starting the game).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
web="$root/build-web"
engine="${1:?usage: web_test.sh chromium|firefox|webkit READ_GAUGE}"
read_gauge="${2:?usage: web_test.sh chromium|firefox|webkit READ_GAUGE}"

if [ ! -f "$web/site/index.html" ] || [ ! -f "$web/site/zephrane.wasm" ]; then
  echo "No browser build in $web/site: build it with scripts/web" >&2
  exit 1
fi
case "$engine" in
  chromium) programs=(chromium) ;;
  firefox) programs=(firefox-esr xvfb-run) ;;
  webkit) programs=(WebKitWebDriver xvfb-run) ;;
  *) echo "web_test.sh: no engine $engine (chromium, firefox or webkit)" >&2; exit 1 ;;
esac
# The engines' openers load every driver package.
for package in playwright-core puppeteer-core selenium-webdriver; do
  pinned="$(node -p "require('$root/tests/web/package-lock.json').packages['node_modules/$package'].version")"
  installed="$(node -p "require('$web/node/node_modules/$package/package.json').version" 2>/dev/null || true)"
  if [ "$installed" != "$pinned" ]; then
    echo "$package $pinned is missing: run scripts/install-deps" >&2
    exit 1
  fi
done
for program in "${programs[@]}"; do
  if ! command -v "$program" >/dev/null; then
    echo "$program is missing: run scripts/install-deps" >&2
    exit 1
  fi
done
minibrowser=""
if [ "$engine" = webkit ]; then
  minibrowser="$(dpkg -L libwebkit2gtk-4.1-0 2>/dev/null | grep '/MiniBrowser$' | head -n 1 || true)"
  if [ -z "$minibrowser" ]; then
    echo "WebKitGTK's MiniBrowser is missing: run scripts/install-deps" >&2
    exit 1
  fi
fi

export NODE_PATH="$web/node/node_modules"
run=(node "$root/tests/web/rooms/run.js" --engine "$engine" --site "$web/site" --read-gauge "$read_gauge"
  --tick "$root/Assets/power_tick.png" --shots "$web/test-shots/$engine" --licence "$root/LICENSE")
case "$engine" in
  chromium) exec "${run[@]}" --chromium "$(command -v chromium)" ;;
  firefox) run+=(--firefox "$(command -v firefox-esr)") ;;
  webkit) run+=(--webkit-driver "$(command -v WebKitWebDriver)" --minibrowser "$minibrowser") ;;
esac
# Each browser gets a home of its own, away from the user's profiles.
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
HOME="$home" xvfb-run -a -s "-screen 0 1600x1000x24" "${run[@]}"
