// Plays the browser build in headless Chromium: serves the site on 127.0.0.1,
// clicks to start, and checks the loading transcript on the console, the
// gauge in screenshots of the canvas, a shot fired with Space, frames paced by
// the browser's animation frames, Escape ending play, and the licence the page
// links to. Run through web_play_test.sh, which installs what this needs.
'use strict';

const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const { test } = require('node:test');
const { parseArgs } = require('node:util');
const { chromium } = require('playwright-core');

const { values: options } = parseArgs({
  options: {
    site: { type: 'string' },
    'read-gauge': { type: 'string' },
    tick: { type: 'string' },
    chromium: { type: 'string' },
    shots: { type: 'string' },
    licence: { type: 'string' },
  },
});

// Every wait is for something the page or the game does; the limits are only
// there so that a broken build fails instead of hanging.
const kLoadLimitMs = 120000;
const kPlayLimitMs = 60000;
// A few seconds of play at the browser's pace.
const kCountedFrames = 120;

const kImages = [
  'ship', 'player_projectile', 'ship_trail', 'enemy_ships', 'enemy_ship_trail', 'enemy_projectile', 'hud',
  'power_tick', 'background_test', 'star', 'background_01_small', 'background_02_small', 'background_03_small',
  'background_05_small', 'planet', 'explosion', 'ammo_pack', 'boss', 'start_screen', 'enemy_power_tick',
];
const kTranscript = [
  'window initialized',
  'renderer initialized',
  'loading main theme:',
  'Succesfully loaded music!',
  ...kImages.flatMap((name) => [`Loading: Assets/${name}.png...`, 'Loaded!']),
];

const kContentTypes = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.png': 'image/png',
  '.txt': 'text/plain',
};

// A static file server for the site, on a free port of 127.0.0.1 only.
function serveSite(folder) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const file = path.join(folder, name === '/' ? 'index.html' : path.normalize(name));
    if (!file.startsWith(folder) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': kContentTypes[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// The game's console lines (the page logs its standard output; the browser's
// own notices come as warnings) and every error, with a way to wait for a line.
function watchConsole(page) {
  const lines = [];
  const errors = [];
  let waiters = [];
  page.on('console', (message) => {
    if (message.type() === 'log') lines.push(message.text());
    if (message.type() === 'error') errors.push(message.text());
    waiters = waiters.filter((waiter) => !waiter());
  });
  page.on('pageerror', (error) => errors.push(`uncaught: ${error.message}`));
  const waitFor = (predicate, what) => new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`no ${what} on the console:\n${lines.join('\n')}`)), kPlayLimitMs);
    const check = () => {
      if (!predicate(lines)) return false;
      clearTimeout(timer);
      resolve();
      return true;
    };
    if (!check()) waiters.push(check);
  });
  return { lines, errors, waitFor };
}

let shotCount = 0;
async function readGauge(page) {
  const file = path.join(options.shots, `canvas-${String(++shotCount).padStart(3, '0')}.png`);
  await page.locator('#canvas').screenshot({ path: file });
  return Number(execFileSync(options['read-gauge'], [file, options.tick], { encoding: 'utf8' }).trim());
}

// Screenshots the canvas until the gauge shows the ticks expected.
async function waitForGauge(page, ticks) {
  const limit = Date.now() + kPlayLimitMs;
  let seen;
  while (Date.now() < limit) {
    seen = await readGauge(page);
    if (seen === ticks) return;
  }
  assert.fail(`the gauge never showed ${ticks} ticks; last seen ${seen}`);
}

// Installed in the page before the game loads. Every frame of the game
// clears the canvas exactly once, so counting the clears counts the frames the
// game really ran, however its loop is driven; the browser's own animation
// frames are counted beside them.
function countFramesInPage() {
  window.drawnFrames = 0;
  for (const context of [WebGLRenderingContext, WebGL2RenderingContext]) {
    const clear = context.prototype.clear;
    context.prototype.clear = function (mask) {
      window.drawnFrames += 1;
      return clear.call(this, mask);
    };
  }
  window.animationFrames = 0;
  const count = () => {
    window.animationFrames += 1;
    requestAnimationFrame(count);
  };
  requestAnimationFrame(count);
}

// The page's count of the game's loop, the frames drawn, the animation frames.
function frameCounts(page) {
  return page.evaluate(() => ({
    loop: zephraneFrames, drawn: window.drawnFrames, browser: window.animationFrames, at: performance.now(),
  }));
}

test('the browser build plays in headless Chromium', async (t) => {
  fs.mkdirSync(options.shots, { recursive: true });
  const server = await serveSite(path.resolve(options.site));
  const browser = await chromium.launch({
    executablePath: options.chromium,
    args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking',
      '--autoplay-policy=no-user-gesture-required', '--enable-unsafe-swiftshader'],
  });
  t.after(async () => {
    await browser.close();
    server.close();
  });
  const page = await browser.newPage({ viewport: { width: 1280, height: 760 } });
  await page.addInitScript(countFramesInPage);
  const transcript = watchConsole(page);
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  await page.locator('#status', { hasText: 'Click to start' }).waitFor({ timeout: kLoadLimitMs });
  await page.click('#start');

  await t.test('the whole loading transcript arrives, with no failure', async () => {
    await transcript.waitFor((lines) => lines.length >= kTranscript.length, 'full transcript');
    assert.deepEqual(transcript.lines.slice(0, kTranscript.length), kTranscript);
    assert.deepEqual(transcript.errors, []);
  });

  // The start screen dims the gauge past what the reader takes for a tick, so
  // a full gauge also tells that play has begun and Space will be heard.
  await t.test('after the start screen the canvas shows the scene with a full gauge', async () => {
    await waitForGauge(page, 10);
    await page.screenshot({ path: path.join(options.shots, 'page.png') });
  });

  await t.test('Space fires a shot that costs a tick and leaves the screen', async () => {
    // Nothing has fired yet, so the line that follows comes from this shot.
    assert.ok(!transcript.lines.includes('Deleting a projectile'));
    await page.keyboard.press('Space');
    await waitForGauge(page, 9);
    await transcript.waitFor((lines) => lines.includes('Deleting a projectile'), '"Deleting a projectile"');
  });

  await t.test('the game draws one frame per animation frame of the browser', async () => {
    const before = await frameCounts(page);
    await page.waitForFunction((until) => zephraneFrames >= until, before.loop + kCountedFrames,
      { timeout: kPlayLimitMs });
    const after = await frameCounts(page);
    const loop = after.loop - before.loop;
    const drawn = after.drawn - before.drawn;
    const browserFrames = after.browser - before.browser;
    t.diagnostic(`${drawn} frames drawn in ${browserFrames} animation frames, ` +
      `${(drawn * 1000 / (after.at - before.at)).toFixed(1)} frames per second`);
    assert.ok(loop >= kCountedFrames);
    assert.ok(Math.abs(drawn - loop) <= 1, `${drawn} frames drawn in ${loop} turns of the loop`);
    assert.ok(Math.abs(loop - browserFrames) <= 2, `${loop} turns of the loop in ${browserFrames} animation frames`);
    assert.deepEqual(transcript.errors, []);
  });

  await t.test('Escape ends play: the loop stops and the page says so', async () => {
    await page.keyboard.press('Escape');
    await page.locator('#ended').waitFor({ state: 'visible', timeout: kPlayLimitMs });
    const stopped = await frameCounts(page);
    await page.waitForFunction((until) => window.animationFrames >= until, stopped.browser + 30,
      { timeout: kPlayLimitMs });
    const after = await frameCounts(page);
    assert.deepEqual([after.loop, after.drawn], [stopped.loop, stopped.drawn]);
    t.diagnostic(`the page alone: ${((after.browser - stopped.browser) * 1000 / (after.at - stopped.at)).toFixed(1)} ` +
      'animation frames per second');
    await page.screenshot({ path: path.join(options.shots, 'ended.png') });
  });

  await t.test('the picture fills the window with its aspect kept', async () => {
    const controlsHeight = (await page.locator('#controls').boundingBox()).height;
    for (const viewport of [{ width: 1280, height: 760 }, { width: 700, height: 900 }, { width: 1600, height: 500 }]) {
      await page.setViewportSize(viewport);
      const box = await page.locator('#canvas').boundingBox();
      const room = { width: viewport.width, height: viewport.height - controlsHeight };
      const message = `canvas ${box.width}x${box.height} in a ${viewport.width}x${viewport.height} window`;
      assert.ok(Math.abs(box.width * 9 / 16 - box.height) <= 1, message);
      assert.ok(box.width <= room.width + 1 && box.height <= room.height + 1, message);
      assert.ok(room.width - box.width <= 1 || room.height - box.height <= 1, message);
    }
  });

  await t.test('the page links the licence, shipped beside it as text', async () => {
    const link = page.locator('#controls a', { hasText: 'licence' });
    const response = await page.request.get(new URL(await link.getAttribute('href'), page.url()).href);
    assert.equal(response.status(), 200);
    assert.match(response.headers()['content-type'], /^text\/plain/);
    assert.deepEqual(await response.body(), fs.readFileSync(options.licence));
  });
});
