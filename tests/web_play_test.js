// Plays the browser build in headless Chromium: serves the site on 127.0.0.1,
// clicks to start, and checks the loading transcript on the console, the
// gauge in screenshots of the canvas, a shot fired with Space, frames paced by
// the browser's animation frames, Escape ending play, playing again without a
// reload or a download, fullscreen, the licence the page links to; on a
// phone-sized touch screen, the thumb controls; the page's installability and
// its play without the network. Run through web_play_test.sh.
'use strict';

const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const { after, before, test } = require('node:test');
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
  '.txt': 'text/plain', '.json': 'application/json',
};

// A static file server for the site, on a free port of 127.0.0.1 only. It
// counts the requests for each file, to tell what the page downloads.
function serveSite(folder) {
  const requests = new Map();
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    requests.set(name, (requests.get(name) || 0) + 1);
    const file = path.join(folder, name === '/' ? 'index.html' : path.normalize(name));
    if (!file.startsWith(folder) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': kContentTypes[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(response);
  });
  server.requests = requests;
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
  // Every sound context the page makes, to tell that an ended game's sound is
  // closed rather than left running beside the next one.
  window.audioContexts = [];
  const Audio = window.AudioContext;
  window.AudioContext = class extends Audio {
    constructor(...settings) {
      super(...settings);
      window.audioContexts.push(this);
    }
  };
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

// Where the ship is, as a share of the canvas's height from the top: the
// middle of the band, as tall as the ship, that holds the most of its bright
// hull colours in the picture's left part below the gauge (a shot or a spark
// of the same colours elsewhere does not move it). The screenshot is decoded
// by the page, which has the means.
async function shipHeight(page) {
  const file = path.join(options.shots, `ship-${String(++shotCount).padStart(3, '0')}.png`);
  const png = (await page.locator('#canvas').screenshot({ path: file })).toString('base64');
  const height = await page.evaluate(async (data) => {
    const picture = await createImageBitmap(await (await fetch(`data:image/png;base64,${data}`)).blob());
    const canvas = new OffscreenCanvas(picture.width, picture.height);
    const context = canvas.getContext('2d');
    context.drawImage(picture, 0, 0);
    const { width, height } = picture;
    const pixels = context.getImageData(0, 0, width, height).data;
    const top = Math.floor(height * 0.17);
    const rows = new Array(height).fill(0);
    for (let y = top; y < height; ++y) {
      for (let x = 0; x < Math.floor(width * 0.4); ++x) {
        const at = (y * width + x) * 4;
        const [r, g, b] = [pixels[at], pixels[at + 1], pixels[at + 2]];
        if (b > 200 && g > 150 && b - r > 60) rows[y] += 1;
      }
    }
    const band = Math.round(height * 0.1);
    let best = { count: 0, centre: null };
    let count = rows.slice(top, top + band).reduce((sum, n) => sum + n, 0);
    for (let y = top; y + band <= height; ++y) {
      if (count > best.count) best = { count, centre: y + band / 2 };
      count += (rows[y + band] || 0) - rows[y];
    }
    return best.count > 20 ? best.centre / height : null;
  }, png);
  assert.notEqual(height, null, 'no ship found in the canvas');
  return height;
}

// Reads the ship's height until `done` holds for it; returns that height.
async function waitForShip(page, done, what) {
  const limit = Date.now() + kPlayLimitMs;
  let seen;
  while (Date.now() < limit) {
    seen = await shipHeight(page);
    if (done(seen)) return seen;
  }
  assert.fail(`the ship never ${what}; last seen at ${seen}`);
}

// Waits until the game has run `frames` more frames.
async function waitFrames(page, frames) {
  const now = await page.evaluate(() => zephraneFrames);
  await page.waitForFunction((until) => zephraneFrames >= until, now + frames, { timeout: kPlayLimitMs });
}

const kLaunchOptions = {
  args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking',
    '--autoplay-policy=no-user-gesture-required', '--enable-unsafe-swiftshader'],
};
let browser;
let server;
let site;
before(async () => {
  fs.mkdirSync(options.shots, { recursive: true });
  server = await serveSite(path.resolve(options.site));
  site = `http://127.0.0.1:${server.address().port}/`;
  browser = await chromium.launch({ executablePath: options.chromium, ...kLaunchOptions });
});
after(async () => {
  await browser.close();
  server.close();
});

// Opens the page in a context of its own and waits until it can start.
async function openPage(contextOptions, ready) {
  const context = await browser.newContext(contextOptions);
  const page = await context.newPage();
  await page.addInitScript(countFramesInPage);
  const transcript = watchConsole(page);
  await page.goto(site);
  await page.locator('#status', { hasText: ready }).waitFor({ timeout: kLoadLimitMs });
  return { context, page, transcript };
}

// The game's files, which playing again must not fetch anew.
const kGameFiles = ['/zephrane.js', '/zephrane.wasm', '/zephrane.data'];
const downloads = () => kGameFiles.map((file) => server.requests.get(file) || 0);

test('the browser build plays in headless Chromium', async (t) => {
  const { context, page, transcript } = await openPage({ viewport: { width: 1280, height: 760 } }, 'Click to start');
  t.after(() => context.close());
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

  await t.test('Escape in fullscreen leaves fullscreen and play goes on', async (sub) => {
    await page.click('#fullscreen');
    const entered = await page.waitForFunction(() => document.fullscreenElement !== null, null, { timeout: 5000 })
      .then(() => true, () => false);
    if (!entered) {
      sub.skip('this Chromium grants no fullscreen');
      return;
    }
    assert.equal(await page.evaluate(() => document.fullscreenElement.id), 'stage');
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => document.fullscreenElement === null, null, { timeout: kPlayLimitMs });
    await waitFrames(page, 30);
    assert.ok(await page.locator('#ended').isHidden());
  });

  await t.test('Escape ends play: the loop stops and the page says so', async () => {
    await page.keyboard.press('Escape');
    await page.locator('#ended').waitFor({ state: 'visible', timeout: kPlayLimitMs });
    const stopped = await frameCounts(page);
    await page.waitForFunction((until) => window.animationFrames >= until, stopped.browser + 30,
      { timeout: kPlayLimitMs });
    const after = await frameCounts(page);
    assert.deepEqual([after.loop, after.drawn], [stopped.loop, stopped.drawn]);
    assert.deepEqual(await page.evaluate(() => window.audioContexts.map((audio) => audio.state)), ['closed']);
    t.diagnostic(`the page alone: ${((after.browser - stopped.browser) * 1000 / (after.at - stopped.at)).toFixed(1)} ` +
      'animation frames per second');
    await page.screenshot({ path: path.join(options.shots, 'ended.png') });
  });

  // Each way of playing again gives a game that starts as the program does:
  // the whole transcript, the start screen, a full gauge, a shot.
  const playAgainWays = [
    { name: 'the Play again button', press: () => page.click('#again') },
    { name: 'Enter', press: () => page.keyboard.press('Enter') },
  ];
  for (const [index, way] of playAgainWays.entries()) {
    await t.test(`${way.name} starts a fresh game without a reload or a download`, async () => {
      if (index > 0) {
        await page.keyboard.press('Escape');
        await page.locator('#ended').waitFor({ state: 'visible', timeout: kPlayLimitMs });
      }
      // The worker's own first caching is over before the count is taken.
      await page.evaluate(() => navigator.serviceWorker.ready);
      const fetched = downloads();
      const navigations = [];
      page.on('framenavigated', (frame) => navigations.push(frame.url()));
      const from = transcript.lines.length;
      await way.press();
      await transcript.waitFor((lines) => lines.length >= from + kTranscript.length, 'second transcript');
      assert.deepEqual(transcript.lines.slice(from, from + kTranscript.length), kTranscript);
      await waitForGauge(page, 10);
      const shotsBefore = transcript.lines.filter((line) => line === 'Deleting a projectile').length;
      await page.keyboard.press('Space');
      await waitForGauge(page, 9);
      await transcript.waitFor((lines) => lines.filter((line) => line === 'Deleting a projectile').length > shotsBefore,
        '"Deleting a projectile" in the new game');
      assert.deepEqual(downloads(), fetched);
      assert.deepEqual(navigations, []);
      // The new game's sound plays; every earlier one was closed.
      const sounds = await page.evaluate(() => window.audioContexts.map((audio) => audio.state));
      assert.deepEqual(sounds, [...Array(index + 1).fill('closed'), 'running']);
      assert.deepEqual(transcript.errors, []);
    });
  }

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

  await t.test('a desktop page shows no thumb controls and no request to turn the device', async () => {
    for (const selector of ['#pad', '#fire', '#turn']) assert.ok(await page.locator(selector).isHidden(), selector);
  });

  await t.test('the page links the licence, shipped beside it as text', async () => {
    const link = page.locator('#controls a', { hasText: 'licence' });
    const response = await page.request.get(new URL(await link.getAttribute('href'), page.url()).href);
    assert.equal(response.status(), 200);
    assert.match(response.headers()['content-type'], /^text\/plain/);
    assert.deepEqual(await response.body(), fs.readFileSync(options.licence));
  });
});

// 12 mm in CSS pixels, the smallest thumb target.
const kThumbPixels = (12 * 96) / 25.4;
const kPhoneLandscape = { width: 844, height: 390 };

test('on a phone-sized touch screen the thumb controls play the game', async (t) => {
  const { context, page, transcript } = await openPage(
    { viewport: kPhoneLandscape, hasTouch: true, isMobile: true }, 'Tap to start');
  t.after(() => context.close());
  await page.tap('#start');
  const cdp = await context.newCDPSession(page);
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  const centre = async (selector) => {
    const box = await page.locator(selector).boundingBox();
    return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  };

  await t.test('the pad and the fire button show, each target at least 12 mm', async () => {
    await transcript.waitFor((lines) => lines.length >= kTranscript.length, 'full transcript');
    for (const selector of ['#pad .up', '#pad .down', '#pad .left', '#pad .right', '#fire']) {
      const box = await page.locator(selector).boundingBox();
      assert.ok(box !== null, `${selector} is not shown`);
      assert.ok(box.width >= kThumbPixels - 0.5 && box.height >= kThumbPixels - 0.5,
        `${selector} is ${box.width}x${box.height}`);
    }
    assert.ok(await page.locator('#turn').isHidden());
    await waitForGauge(page, 10);
    await page.screenshot({ path: path.join(options.shots, 'phone-landscape.png') });
  });

  await t.test('a tap on fire shoots: the gauge drops a tick and the shot leaves the screen', async () => {
    assert.ok(!transcript.lines.includes('Deleting a projectile'));
    const fire = await centre('#fire');
    await page.touchscreen.tap(fire.x, fire.y);
    await waitForGauge(page, 9);
    await transcript.waitFor((lines) => lines.includes('Deleting a projectile'), '"Deleting a projectile"');
  });

  // In a fresh game, started with a tap on Play again, while no enemy is yet
  // near enough to strike the ship. On a slow machine one may come in time
  // and ram it (the gauge then reads 0, and there is no ship to follow): the
  // check is then made again in another fresh game.
  await t.test('holding up climbs, sliding to down dives, lifting the finger stops the ship', async () => {
    const kAttempts = 3;
    for (let attempt = 1; ; ++attempt) {
      await page.keyboard.press('Escape');
      await page.locator('#again').waitFor({ state: 'visible', timeout: kPlayLimitMs });
      assert.ok(await page.locator('#pad').isHidden(), 'the controls stay after play ended');
      await page.tap('#again');
      await waitForGauge(page, 10);
      const start = await shipHeight(page);
      const up = await centre('#pad .up');
      const down = await centre('#pad .down');
      await touch('touchStart', [{ x: up.x, y: up.y, id: 1 }]);
      const high = await waitForShip(page, (height) => height < start - 0.05, 'climbed');
      await touch('touchMove', [{ x: down.x, y: down.y, id: 1 }]);
      await waitForShip(page, (height) => height > high + 0.05, 'dived');
      await touch('touchEnd', []);
      assert.equal(await page.locator('#pad .held, #fire.held').count(), 0);
      await waitFrames(page, 5);
      const stopped = await shipHeight(page);
      await waitFrames(page, 30);
      const later = await shipHeight(page);
      if (await readGauge(page) === 0 && attempt < kAttempts) {
        t.diagnostic(`attempt ${attempt}: an enemy rammed the ship; again in a fresh game`);
        continue;
      }
      assert.ok(Math.abs(later - stopped) < 0.02, `the ship went on from ${stopped} to ${later} after the finger lifted`);
      break;
    }
    assert.deepEqual(transcript.errors, []);
  });

  await t.test('in portrait the page asks to turn the device', async () => {
    await page.setViewportSize({ width: kPhoneLandscape.height, height: kPhoneLandscape.width });
    await page.locator('#turn').waitFor({ state: 'visible', timeout: kPlayLimitMs });
    await page.screenshot({ path: path.join(options.shots, 'phone-portrait.png') });
  });
});

test('the page is installable and plays without the network after one visit', async (t) => {
  // A browser profile of its own: Chromium installs nothing from a private
  // (incognito) context, which is what a new context of a running browser is.
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'zephrane-web-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: options.chromium, viewport: { width: 1280, height: 760 }, ...kLaunchOptions,
  });
  t.after(async () => {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  });
  const page = context.pages()[0] || await context.newPage();
  await page.addInitScript(countFramesInPage);
  const transcript = watchConsole(page);
  await page.goto(site);
  await page.locator('#status', { hasText: 'Click to start' }).waitFor({ timeout: kLoadLimitMs });
  await page.evaluate(() => navigator.serviceWorker.ready);

  await t.test('Chromium finds nothing against installing it', async () => {
    const cdp = await context.newCDPSession(page);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    const manifest = await (await page.request.get(new URL('manifest.json', site).href)).json();
    for (const icon of manifest.icons) {
      const picture = await page.request.get(new URL(icon.src, site).href);
      assert.equal(picture.status(), 200, icon.src);
      const body = await picture.body();
      assert.equal(`${body.readUInt32BE(16)}x${body.readUInt32BE(20)}`, icon.sizes, icon.src);
    }
  });

  await t.test('offline, a reload shows the transcript and plays', async () => {
    const cached = await page.evaluate(async () => {
      const names = await caches.keys();
      return Promise.all(names.map(async (name) => [name, (await (await caches.open(name)).keys()).length]));
    });
    assert.equal(cached.length, 1, JSON.stringify(cached));
    await context.setOffline(true);
    const before = transcript.lines.length;
    const reloaded = await page.reload();
    assert.ok(reloaded.fromServiceWorker(), 'the page did not come from the worker');
    await page.locator('#status', { hasText: 'Click to start' }).waitFor({ timeout: kLoadLimitMs });
    await page.click('#start');
    await transcript.waitFor((lines) => lines.length >= before + kTranscript.length, 'transcript offline');
    assert.deepEqual(transcript.lines.slice(before, before + kTranscript.length), kTranscript);
    await waitForGauge(page, 10);
    await page.keyboard.press('Space');
    await waitForGauge(page, 9);
    assert.deepEqual(transcript.errors, []);
  });
});
