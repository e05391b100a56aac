// Plays the browser build in headless Chromium, served as hosts serve it:
// under a sub-path, compressed with gzip and brotli (Content-Length giving the
// compressed size), plain without Content-Length, and inside a cross-origin
// iframe. It clicks to start, and checks the loading transcript on the
// console, the gauge in screenshots of the canvas, a shot fired with Space,
// frames paced by the browser's animation frames, the game's speed at the
// browser's own rate and at 75 and 144 Hz, Escape ending play, playing
// again without a reload or a download, fullscreen, the licence the page links
// to; downloads cut short or refused, and Try again; a game that traps or
// aborts, and Play again; on a phone-sized touch screen, the thumb controls as
// an input source of their own; on a touchscreen laptop, the keyboard; the
// page's installability, and two builds on one origin each playing without
// the network. Where the page cannot load its files (a frame sandboxed without
// allow-same-origin or allow-scripts, a page opened from disk) it says why in
// one line; a download that stalls or ends short fails with Try again, which
// fetches only what is missing; the service worker clears caches of earlier
// namings; a lost picture ends the game; a hidden page stands still and falls
// silent, and a mute control answers the keyboard and touch; inside a taller
// portal page no key scrolls it, no context menu opens, and frames of the
// game's shape are filled with the links reachable. Run through
// web_play_test.sh (ZEPHRANE_WEB_TESTS=PATTERN runs only the tests whose names
// match, while developing).
'use strict';

const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { after, before, test } = require('node:test');
const { parseArgs } = require('node:util');
const { chromium } = require('playwright-core');
const { scriptCalling, startHost } = require('./web/host.js');
const { kTranscript } = require('./web/transcript.js');
const { openSoundStatesInPage, recordSoundInPage, setVisibilityInPage } = require('./web/hidden_page.js');
const { countDrawsInPage, shipHeightInPage } = require('./web/picture.js');
const {
  followShipInPage, judgePace, kMeasuredNoseTravel, paceOver, shipReadingInPage,
} = require('./web/ship_pace.js');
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
async function readGauge(view) {
  const file = path.join(options.shots, `canvas-${String(++shotCount).padStart(3, '0')}.png`);
  await view.locator('#canvas').screenshot({ path: file });
  return Number(execFileSync(options['read-gauge'], [file, options.tick], { encoding: 'utf8' }).trim());
}

// Screenshots the canvas until the gauge shows the ticks expected.
async function waitForGauge(view, ticks) {
  const limit = Date.now() + kPlayLimitMs;
  let seen;
  while (Date.now() < limit) {
    seen = await readGauge(view);
    if (seen === ticks) return;
  }
  assert.fail(`the gauge never showed ${ticks} ticks; last seen ${seen}`);
}

// Installed in the page before the game loads, after countDrawsInPage
// (which counts the frames the game draws, however its loop is driven) and
// recordSoundInPage (every sound context, to tell that an ended game's sound
// is closed rather than left running beside the next one): the browser's own
// animation frames are counted beside them.
function countFramesInPage() {
  window.animationFrames = 0;
  // Frames that come at least a 17 ms step after the last pay for a step of
  // the game and must be drawn, whatever else owes or pays; a frame that
  // comes sooner may rightly draw nothing. The game reads its clock a little
  // later in the same frame than this callback: a margin of 3 ms covers that.
  window.framesPayingAStep = 0;
  let previous = null;
  const count = (now) => {
    window.animationFrames += 1;
    if (previous !== null && now - previous >= 17 + 3) window.framesPayingAStep += 1;
    previous = now;
    requestAnimationFrame(count);
  };
  requestAnimationFrame(count);
}
const kFrameCounting = scriptCalling(countDrawsInPage, recordSoundInPage, countFramesInPage);

// The page's count of the game's loop, the frames drawn, the animation frames.
function frameCounts(page) {
  return page.evaluate(() => ({
    loop: zephraneFrames, drawn: window.drawnFrames, browser: window.animationFrames, at: performance.now(),
    paying: window.framesPayingAStep,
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
  const height = await page.evaluate(shipHeightInPage, png);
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


// Installed in the page before it loads, beside the frame counts: every text
// the loading line shows, and every press of fire the thumb controls send,
// with its time and whether it is a repeat.
function recordPageInPage() {
  window.statusTexts = [];
  window.firePresses = [];
  document.addEventListener('DOMContentLoaded', () => {
    const line = document.getElementById('status');
    if (line === null) return;
    const note = () => window.statusTexts.push(line.textContent);
    note();
    new MutationObserver(note).observe(line, { childList: true, characterData: true, subtree: true });
  });
  window.addEventListener('keydown', (event) => {
    if (event.key === ' ' && !event.isTrusted) window.firePresses.push({ at: event.timeStamp, repeat: event.repeat });
  }, true);
}

// A test's own way to make a game fail inside its code, in pages that ask
// for it: every function the game imports is wrapped, and once
// `window.zephraneFault` is set the next call fails from within whatever the
// game was doing (a frame, as a rule): 'trap' raises what a trap raises,
// 'abort' calls the C library's abort as the game would. The shipped page and
// game hold nothing of this.
function faultHookInPage() {
  window.zephraneFault = null;
  const instantiate = WebAssembly.instantiate;
  WebAssembly.instantiate = function (source, imports) {
    let abortImport = null;
    for (const space of Object.values(imports || {})) {
      for (const [name, value] of Object.entries(space)) {
        if (typeof value !== 'function') continue;
        if (value.name === '_abort') abortImport = value;
        space[name] = function (...args) {
          const fault = window.zephraneFault;
          if (fault !== null) {
            window.zephraneFault = null;
            if (fault === 'abort') abortImport();
            throw new WebAssembly.RuntimeError('unreachable (forced by the test)');
          }
          return value.apply(this, args);
        };
      }
    }
    if (abortImport === null) throw new Error('the game imports no abort');
    return instantiate.call(this, source, imports);
  };
}

const kLaunchOptions = {
  args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking',
    '--autoplay-policy=no-user-gesture-required', '--enable-unsafe-swiftshader'],
};
// Where the game lives on the host, as on a portal: a sub-path. The main play
// takes its wasm gzip-compressed and its data brotli-compressed; the iframe's
// copy comes plain with Content-Length, the offline builds' without.
const kGamePath = '/games/zephrane/';
const kPlainPath = '/plain/zephrane/';
const kFaultyPath = '/faulty/';
const kBuildPaths = ['/builds/1/', '/builds/2/'];
const compressedBy = (file) => (file.endsWith('.data') ? 'br' : 'gzip');
let browser;
let host;
let origin;
let secondBuild;
before(async () => {
  fs.mkdirSync(options.shots, { recursive: true });
  host = await startHost();
  origin = `http://127.0.0.1:${host.port}`;
  host.addSite(kGamePath, options.site, compressedBy);
  host.addSite(kPlainPath, options.site, () => 'plain');
  host.addSite(kFaultyPath, options.site, compressedBy);
  secondBuild = anotherBuild(options.site);
  host.addSite(kBuildPaths[0], options.site, () => 'chunked');
  host.addSite(kBuildPaths[1], secondBuild, () => 'chunked');
  browser = await chromium.launch({ executablePath: options.chromium, ...kLaunchOptions });
});
after(async () => {
  await browser.close();
  host.close();
  fs.rmSync(secondBuild, { recursive: true, force: true });
});

// A copy of the site as the next build would be: another page, and so a
// service worker with another cache name.
function anotherBuild(folder) {
  const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'zephrane-build-'));
  fs.cpSync(folder, copy, { recursive: true });
  fs.appendFileSync(path.join(copy, 'index.html'), '<!-- the next build -->\n');
  const worker = path.join(copy, 'sw.js');
  const stamped = fs.readFileSync(worker, 'utf8').replace(/(const kCache = `\$\{kScopeCaches\})([0-9a-f]+)`/,
    (whole, start, hash) => `${start}${[...hash].reverse().join('')}\``);
  assert.notEqual(stamped, fs.readFileSync(worker, 'utf8'), 'no cache name found in the service worker');
  fs.writeFileSync(worker, stamped);
  return copy;
}

// Opens the page in a context of its own and waits until it can start.
async function openPage(contextOptions, ready, { at = kGamePath, faults = false, from = browser } = {}) {
  const context = await from.newContext(contextOptions);
  const page = await context.newPage();
  await page.addInitScript(kFrameCounting);
  await page.addInitScript(recordPageInPage);
  if (faults) await page.addInitScript(faultHookInPage);
  const transcript = watchConsole(page);
  await page.goto(origin + at);
  await page.locator('#status', { hasText: ready }).waitFor({ timeout: kLoadLimitMs });
  return { context, page, transcript };
}

// Every share of the download the loading line showed, in percent.
async function sharesShown(view) {
  const texts = await view.evaluate(() => window.statusTexts);
  return texts.map((text) => /(\d+)%/.exec(text)).filter((match) => match).map((match) => Number(match[1]));
}

// The Fullscreen button gives the picture the whole screen, where the
// browser grants it; Escape then only leaves fullscreen, and play goes on.
// `view` is the page or the frame the game is in; keys go to the page.
async function fullscreenAndBack(sub, page, view) {
  await view.locator('#fullscreen').click();
  const entered = await view.waitForFunction(() => document.fullscreenElement !== null, null, { timeout: 5000 })
    .then(() => true, () => false);
  if (!entered) {
    sub.skip('this Chromium grants no fullscreen');
    return;
  }
  assert.equal(await view.evaluate(() => document.fullscreenElement.id), 'stage');
  await page.keyboard.press('Escape');
  await view.waitForFunction(() => document.fullscreenElement === null, null, { timeout: kPlayLimitMs });
  await waitFrames(view, 30);
  assert.ok(await view.locator('#ended').isHidden());
}

// The game's files, which playing again must not fetch anew.
const kGameFiles = ['zephrane.js', 'zephrane.wasm', 'zephrane.data'];
const downloads = () => kGameFiles.map((file) => host.requests.get(kGamePath + file) || 0);

test('the browser build plays in headless Chromium', async (t) => {
  const { context, page, transcript } = await openPage({ viewport: { width: 1280, height: 760 } }, 'Click to start');
  t.after(() => context.close());

  // Content-Length then counts the compressed bytes; the page counts the
  // bytes that arrive against the sizes the build wrote into it.
  await t.test('compressed downloads load from a sub-path, counted in shares of the sizes the build knows',
    async () => {
      const encodings = await page.evaluate((files) => files.map((file) => {
        const entry = performance.getEntriesByName(new URL(file, location.href).href)[0];
        return entry.encodedBodySize < entry.decodedBodySize;
      }), ['zephrane.wasm', 'zephrane.data']);
      assert.deepEqual(encodings, [true, true], 'the host sent the files uncompressed');
      const shares = await sharesShown(page);
      assert.ok(shares.length > 0 && shares.every((share) => share <= 100) && shares.at(-1) === 100, `${shares}`);
    });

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

  // The loop turns once per animation frame, and draws in each one whose
  // time pays for a 17 ms step: at least in every frame 17 ms after the last.
  await t.test('the game draws at most one frame per animation frame of the browser', async () => {
    const before = await frameCounts(page);
    await page.waitForFunction((until) => zephraneFrames >= until, before.loop + kCountedFrames,
      { timeout: kPlayLimitMs });
    const after = await frameCounts(page);
    const loop = after.loop - before.loop;
    const drawn = after.drawn - before.drawn;
    const browserFrames = after.browser - before.browser;
    const paying = after.paying - before.paying;
    t.diagnostic(`${drawn} frames drawn in ${browserFrames} animation frames, ` +
      `${(drawn * 1000 / (after.at - before.at)).toFixed(1)} frames per second`);
    assert.ok(loop >= kCountedFrames);
    assert.ok(drawn <= loop + 1, `${drawn} frames drawn in ${loop} turns of the loop`);
    assert.ok(drawn >= paying - 2, `${drawn} frames drawn in ${loop} turns of the loop, ` +
      `${paying} of them a step or more after the last`);
    assert.ok(Math.abs(loop - browserFrames) <= 2, `${loop} turns of the loop in ${browserFrames} animation frames`);
    assert.deepEqual(transcript.errors, []);
  });

  await t.test('Escape in fullscreen leaves fullscreen and play goes on', (sub) => fullscreenAndBack(sub, page, page));

  await t.test('Escape ends play: the loop stops and the page says so', async () => {
    await page.keyboard.press('Escape');
    await page.locator('#ended').waitFor({ state: 'visible', timeout: kPlayLimitMs });
    assert.equal(await page.locator('#ended-line').textContent(), 'Game over');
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

// ---------------------------------------------------------------------------
// The game's own speed on every display. The ship, steered right, travels
// 5 px a movement tick: its travel per second of wall time, read from the
// frames the game draws, gives the game's ticks a second, which must be the
// desktop's (58.8 on a machine that keeps up, at least 56) whatever the rate
// of the browser's animation frames.

// Plays a fresh page at `hz` (null: the browser's own rate) and holds the
// right arrow while the ship crosses the left of the picture: its ticks a
// second over that travel, the ticks the loop's turns paid for, the
// animation frames and frames drawn a second. Null when an enemy rammed the
// ship on its way.
async function measureShipPace(hz) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 760 } });
  try {
    const page = await context.newPage();
    await page.addInitScript(kFrameCounting);
    await page.addInitScript(followShipInPage, hz);
    const transcript = watchConsole(page);
    await page.goto(origin + kGamePath);
    await page.locator('#status', { hasText: 'Click to start' }).waitFor({ timeout: kLoadLimitMs });
    await page.click('#start');
    await waitForGauge(page, 10);
    const still = await page.evaluate(() => ({ nose: window.shipTrack.at(-1).nose, ...window.pacedFrames }));
    await page.keyboard.down('ArrowRight');
    // Each reading is the ship as drawn in a turn of the loop, and the
    // time the turn began. From one that shows it under way, until its nose
    // is past the measured travel.
    const reading = (done) => page.waitForFunction(shipReadingInPage, [done, still.shipless + 10],
      { timeout: kPlayLimitMs, polling: 50 }).then((handle) => handle.jsonValue());
    const under = await reading(still.nose);
    const end = under.lost ? under : await reading(kMeasuredNoseTravel);
    await page.keyboard.up('ArrowRight');
    assert.deepEqual(transcript.errors, []);
    if (end.lost) {
      await page.screenshot({ path: path.join(options.shots, `pace-${hz || 'own'}-lost-${++shotCount}.png`) });
      return null;
    }
    const turns = await page.evaluate(([from, to]) => window.loopStarts.filter((at) => at >= from && at <= to),
      [under.at, end.at]);
    return paceOver(under, end, turns);
  } finally {
    await context.close();
  }
}

test('the game keeps the desktop\'s speed at every display rate', async (t) => {
  for (const hz of [null, 75, 144]) {
    const rate = hz === null ? 'the browser\'s own rate' : `animation frames forced to ${hz} Hz`;
    await t.test(rate, async () => {
      let pace = null;
      for (let attempt = 1; pace === null; ++attempt) {
        pace = await measureShipPace(hz);
        if (pace === null) {
          assert.ok(attempt < 3, 'an enemy rammed the ship in every attempt');
          t.diagnostic(`${rate}: attempt ${attempt}: an enemy rammed the ship; again in a fresh game`);
        }
      }
      judgePace(t, rate, hz, pace);
    });
  }
});

// ---------------------------------------------------------------------------

test('a download that fails says which file and why, and Try again loads it', async (t) => {
  // No service worker: its own caching of the files would take the fault.
  const cases = [
    { fault: 'cut', file: 'zephrane.data', says: /^Could not load zephrane\.data: the download broke off/ },
    { fault: 'refuse', file: 'zephrane.wasm', says: /^Could not load zephrane\.wasm: the server answered 404/ },
  ];
  for (const { fault, file, says } of cases) {
    await t.test(`${file}, ${fault === 'cut' ? 'cut short' : 'refused'}`, async () => {
      host.failNext(kFaultyPath + file, fault);
      const { context, page, transcript } = await openPage({ viewport: { width: 1280, height: 760 },
        serviceWorkers: 'block' }, 'Could not load', { at: kFaultyPath });
      t.after(() => context.close());
      assert.match(await page.locator('#status').textContent(), says);
      assert.ok(await page.locator('#retry').isVisible());
      // A click beside the button, or Space, starts nothing half loaded.
      await page.click('#start', { position: { x: 5, y: 5 } });
      await page.keyboard.press('Space');
      assert.equal(await page.evaluate(() => zephraneFrames), 0);
      await page.click('#retry');
      await page.locator('#status', { hasText: 'Click to start' }).waitFor({ timeout: kLoadLimitMs });
      assert.ok(await page.locator('#retry').isHidden());
      await page.click('#start');
      await waitForGauge(page, 10);
      assert.deepEqual(transcript.lines.slice(0, kTranscript.length), kTranscript);
      for (const share of await sharesShown(page)) assert.ok(share <= 100, `${share}%`);
    });
  }
});

// ---- Never stuck at "Loading…" ----------------------------------------

// A portal's page holding the game's frame, sandboxed as `sandbox` says (no
// attribute when null), in a page `pageHeight` pixels high when given.
function portalPage(src, { width = 1000, height = 620, sandbox = null, allow = '', pageHeight = null } = {}) {
  const sandboxed = sandbox === null ? '' : ` sandbox="${sandbox}"`;
  const body = pageHeight === null ? 'margin:0' : `margin:0;height:${pageHeight}px`;
  return `<!doctype html><title>Portal</title><link rel="icon" href="data:,"><body style="${body}">` +
    `<iframe src="${src}" width="${width}" height="${height}" style="border:0;display:block"${sandboxed}` +
    ` allow="${allow}"></iframe><p>The portal's own page goes on below.</p></body>`;
}

test('where the page cannot load its files, one line says why and what would let it', async (t) => {
  // A host that lets every origin read the game: a sandboxed frame then plays.
  const kOpenPath = '/open/zephrane/';
  host.addSite(kOpenPath, options.site, () => 'plain', { cors: true });
  host.addPage('/sandboxed.html', portalPage(`${origin}${kPlainPath}`, { sandbox: 'allow-scripts' }));
  host.addPage('/sandboxed-open.html', portalPage(`${origin}${kOpenPath}`, { sandbox: 'allow-scripts' }));
  host.addPage('/scriptless.html', portalPage(`${origin}${kPlainPath}`, { sandbox: '' }));
  const context = await browser.newContext({ viewport: { width: 1040, height: 660 } });
  t.after(() => context.close());
  const page = await context.newPage();
  await page.addInitScript(kFrameCounting);
  const transcript = watchConsole(page);
  const frame = page.frameLocator('iframe');
  // No call the page makes (the service worker's, above all) may stop it
  // before its line is written.
  const uncaught = () => transcript.errors.filter((line) => /^uncaught|serviceWorker|Uncaught/.test(line));

  await t.test('in a frame sandboxed without allow-same-origin, from a host that allows only itself', async () => {
    await page.goto(`${origin}/sandboxed.html`);
    await frame.locator('#status', { hasText: 'sandboxed without allow-same-origin' }).waitFor({ timeout: kLoadLimitMs });
    t.diagnostic(await frame.locator('#status').textContent());
    assert.match(await frame.locator('#status').textContent(), /add allow-same-origin \(beside allow-scripts\)/);
    assert.ok(await frame.locator('#retry').isHidden(), 'Try again could not help');
    assert.deepEqual(uncaught(), []);
  });

  await t.test('in a frame sandboxed without allow-same-origin, from a host that allows every origin: it plays',
    async () => {
      await page.goto(`${origin}/sandboxed-open.html`);
      await frame.locator('#status', { hasText: 'Click to start' }).waitFor({ timeout: kLoadLimitMs });
      await frame.locator('#start').click();
      await waitForGauge(frame, 10);
      await page.keyboard.press('Space');
      await waitForGauge(frame, 9);
      assert.deepEqual(uncaught(), []);
    });

  await t.test('in a frame sandboxed without allow-scripts, the frame says it needs them', async () => {
    await page.goto(`${origin}/scriptless.html`);
    const line = frame.getByText('add allow-scripts to the frame');
    await line.waitFor({ timeout: kLoadLimitMs });
    assert.ok(await line.isVisible());
  });

  await t.test('opened from disk', async () => {
    await page.goto(`file://${path.resolve(options.site, 'index.html')}`);
    await page.locator('#status', { hasText: 'opened from disk' }).waitFor({ timeout: kLoadLimitMs });
    t.diagnostic(await page.locator('#status').textContent());
    assert.match(await page.locator('#status').textContent(), /serve its folder over http/);
    assert.ok(await page.locator('#retry').isHidden());
    assert.deepEqual(uncaught(), []);
  });
});

test('a download that stalls or ends short names its file, and Try again fetches only what is missing', async (t) => {
  // The page's patience, shortened for the test from a player's 20 s; the
  // files come plain, as a compressing host would take its own time over
  // them.
  const kStallLimitMs = 2000;
  const kPatiencePath = '/patience/zephrane/';
  host.addSite(kPatiencePath, options.site, () => 'plain');
  const cases = [
    { fault: 'stall', file: 'zephrane.data', kept: 'zephrane.wasm',
      says: /^Could not load zephrane\.data: nothing arrived for 2 s after \d+ bytes\.$/ },
    { fault: 'short', file: 'zephrane.wasm', kept: 'zephrane.data',
      says: /^Could not load zephrane\.wasm: the download ended after \d+ of \d+ bytes\.$/ },
  ];
  for (const { fault, file, kept, says } of cases) {
    await t.test(`${file}, ${fault === 'stall' ? 'stalled mid-body on an open connection' : 'closed cleanly short, with no length'}`,
      async () => {
        const requested = (name) => host.requests.get(kPatiencePath + name) || 0;
        host.failNext(kPatiencePath + file, fault);
        const context = await browser.newContext({ viewport: { width: 1280, height: 760 }, serviceWorkers: 'block' });
        t.after(() => context.close());
        const page = await context.newPage();
        await page.addInitScript((limit) => { window.zephraneStallLimitMs = limit; }, kStallLimitMs);
        await page.addInitScript(kFrameCounting);
        const before = { file: requested(file), kept: requested(kept) };
        await page.goto(origin + kPatiencePath);
        await page.locator('#status', { hasText: 'Could not load' }).waitFor({ timeout: kLoadLimitMs });
        const line = await page.locator('#status').textContent();
        t.diagnostic(line);
        assert.match(line, says);
        assert.ok(await page.locator('#retry').isVisible());
        // Nothing starts on half a file.
        await page.click('#start', { position: { x: 5, y: 5 } });
        await page.keyboard.press('Space');
        assert.equal(await page.evaluate(() => zephraneFrames), 0);
        assert.deepEqual([requested(file), requested(kept)], [before.file + 1, before.kept + 1]);
        await page.click('#retry');
        await page.locator('#status', { hasText: /Click to start|Could not load/ }).waitFor({ timeout: kLoadLimitMs });
        assert.equal(await page.locator('#status').textContent(), 'Click to start');
        assert.deepEqual([requested(file), requested(kept)], [before.file + 2, before.kept + 1],
          `Try again fetched ${file} and ${kept} that many times`);
        await page.click('#start');
        await waitForGauge(page, 10);
      });
  }
});

test('the service worker clears the caches of every earlier naming, and no other copy\'s', async (t) => {
  const kStalePath = '/stale/zephrane/';
  host.addSite(kStalePath, options.site, () => 'plain');
  host.addPage('/blank.html', '<!doctype html><title>Blank</title><link rel="icon" href="data:,">');
  const context = await browser.newContext({ viewport: { width: 1280, height: 760 } });
  t.after(() => context.close());
  const page = await context.newPage();
  await page.goto(`${origin}/blank.html`);
  const others = ['zephrane /another/copy/ 0123456789abcdef', 'a neighbour\'s cache'];
  await page.evaluate(async (names) => {
    for (const name of names) await (await caches.open(name)).put('/kept', new Response('kept'));
  }, ['zephrane-abc123', ...others]);
  await page.goto(origin + kStalePath);
  await page.locator('#status', { hasText: 'Click to start' }).waitFor({ timeout: kLoadLimitMs });
  await page.waitForFunction(async () => (await navigator.serviceWorker.ready).active.state === 'activated', null,
    { timeout: kLoadLimitMs, polling: 100 });
  const names = await page.evaluate(() => caches.keys());
  t.diagnostic(names.join(' | '));
  assert.ok(!names.includes('zephrane-abc123'), 'the earlier naming\'s cache is still there');
  for (const name of others) assert.ok(names.includes(name), `${name} is gone`);
  assert.ok(names.some((name) => name.startsWith(`zephrane ${kStalePath} `)), 'no cache of its own');
});

test('a lost picture ends the game with a line and Play again, never black with play going on', async (t) => {
  const { context, page, transcript } = await openPage({ viewport: { width: 1280, height: 760 } }, 'Click to start');
  t.after(() => context.close());
  await page.click('#start');
  await waitForGauge(page, 10);
  await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const gl = canvas.getContext('webgl2') || canvas.getContext('webgl');
    gl.getExtension('WEBGL_lose_context').loseContext();
  });
  await page.locator('#ended').waitFor({ state: 'visible', timeout: kPlayLimitMs });
  assert.match(await page.locator('#ended-line').textContent(), /^The picture was lost/);
  await page.screenshot({ path: path.join(options.shots, 'picture-lost.png') });
  const stopped = await frameCounts(page);
  await page.waitForFunction((until) => window.animationFrames >= until, stopped.browser + 20, { timeout: kPlayLimitMs });
  const after = await frameCounts(page);
  assert.deepEqual([after.loop, after.drawn], [stopped.loop, stopped.drawn], 'the game played on');
  assert.equal(await page.evaluate(() => window.audioContexts.at(-1).state), 'closed');
  const from = transcript.lines.length;
  await page.click('#again');
  await transcript.waitFor((lines) => lines.length >= from + kTranscript.length, 'the transcript again');
  await waitForGauge(page, 10);
  await page.keyboard.press('Space');
  await waitForGauge(page, 9);
  assert.deepEqual(transcript.errors, []);
});

// ---- Silent when hidden ------------------------------------------------

const setVisibility = (view, state) => view.evaluate(setVisibilityInPage, state);
const soundStates = (view) => view.evaluate(openSoundStatesInPage);
const waitForSound = (view, state, timeout = kPlayLimitMs) => view.waitForFunction((wanted) => {
  const open = window.audioContexts.filter((audio) => audio.state !== 'closed');
  return open.length > 0 && open.every((audio) => audio.state === wanted);
}, state, { timeout });

// The ship's travel a movement tick with the down arrow held (app/frame_step.cpp's
// kDownStep), in pixels of the game's 720 high picture.
const kShipDownStepPixels = 10;

test('silent when hidden: the game stands still, its sound stops, and both go on where they were', async (t) => {
  const { context, page } = await openPage({ viewport: { width: 1280, height: 760 } }, 'Click to start');
  t.after(() => context.close());
  await page.click('#start');
  await waitForGauge(page, 10);
  assert.deepEqual(await soundStates(page), ['running']);
  const kHiddenMs = 3000;

  let stood;
  await t.test('hidden: the sound is suspended within a second, no frame runs, the picture stays', async () => {
    const shown = await page.evaluate(() => performance.now());
    await setVisibility(page, 'hidden');
    await waitForSound(page, 'suspended', 1000);
    const held = await frameCounts(page);
    const picture = await page.locator('#canvas').screenshot();
    stood = await shipHeight(page);
    // An arrow pressed while nobody sees the page waits for it.
    await page.keyboard.down('ArrowDown');
    await page.waitForFunction((until) => performance.now() >= until, shown + kHiddenMs, { timeout: kPlayLimitMs });
    const after = await frameCounts(page);
    assert.ok(after.browser > held.browser + 10, 'the browser drew no frames meanwhile');
    assert.deepEqual([after.loop, after.drawn], [held.loop, held.drawn], 'the game ran while hidden');
    assert.ok(picture.equals(await page.locator('#canvas').screenshot()), 'the picture changed while hidden');
    assert.deepEqual(await soundStates(page), ['suspended']);
  });

  // The arrow, held since before the page was hidden, is let go a few of the
  // game's frames after it is shown again: the ship has gone as far as the
  // time since showing allows (a tick each 17 ms, and a few to spare), not
  // the hidden seconds' worth, which would take it to its bound at once.
  await t.test('shown again: the game goes on from where it stood, with no jump, and its sound resumes', async () => {
    const kFramesShown = 3;
    await page.evaluate((frames) => {
      window.releasedAfter = null;
      window.releaseReadAfter = null;
      const from = zephraneFrames;
      const shownAt = performance.now();
      // The game reads a key's release at the first step of its next turn,
      // begun in the next animation frame: on a busy machine, a while after
      // the release (whichever comes first, this one or the driver's).
      window.addEventListener('keyup', (event) => {
        if (event.key !== 'ArrowDown' || window.releaseReadAfter !== null) return;
        requestAnimationFrame(() => { window.releaseReadAfter = performance.now() - shownAt; });
      }, true);
      const watch = () => {
        if (zephraneFrames < from + frames) {
          requestAnimationFrame(watch);
          return;
        }
        window.dispatchEvent(new KeyboardEvent('keyup',
          { key: 'ArrowDown', code: 'ArrowDown', keyCode: 40, which: 40, bubbles: true, cancelable: true }));
        window.releasedAfter = performance.now() - shownAt;
      };
      Object.defineProperty(document, 'visibilityState', { value: 'visible', configurable: true });
      Object.defineProperty(document, 'hidden', { value: false, configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
      requestAnimationFrame(watch);
    }, kFramesShown);
    await page.waitForFunction(() => window.releasedAfter !== null, null, { timeout: kPlayLimitMs });
    await page.keyboard.up('ArrowDown');
    await waitFrames(page, 3);
    const height = await shipHeight(page);
    const [releasedAfter, readAfter] = await page.evaluate(() => [window.releasedAfter, window.releaseReadAfter]);
    await waitForSound(page, 'running');
    const travel = (height - stood) * 720;
    // A step each 17 ms until the turn that read the release, the four one
    // turn may catch up on, and one for what the turn before the showing
    // left owed.
    const allowed = (readAfter / 17 + 4 + 1) * kShipDownStepPixels;
    t.diagnostic(`${travel.toFixed(0)} px down in the ${releasedAfter.toFixed(0)} ms shown before the release ` +
      `(read by ${readAfter.toFixed(0)} ms; at most ${allowed.toFixed(0)} px); ${kHiddenMs} ms hidden would be ` +
      `${(kHiddenMs / 17 * kShipDownStepPixels).toFixed(0)}`);
    assert.ok(travel <= allowed, `the ship jumped ${travel} px`);
  });

  await t.test('Tab reaches the mute button past the game, which hears neither Tab nor the keys that press it',
    async () => {
      await page.evaluate(() => {
        window.heardKeys = [];
        window.addEventListener('keydown', (event) => window.heardKeys.push(event.key));
      });
      await page.locator('#canvas').focus();
      for (let i = 0; i < 6 && await page.evaluate(() => document.activeElement.id) !== 'mute'; ++i) {
        await page.keyboard.press('Tab');
      }
      assert.equal(await page.evaluate(() => document.activeElement.id), 'mute');
      await page.keyboard.press('Space');
      await waitForSound(page, 'suspended', 1000);
      assert.equal(await page.locator('#mute').getAttribute('aria-pressed'), 'true');
      assert.equal(await page.locator('#mute').textContent(), 'Unmute');
      // The game plays on, silent.
      await waitFrames(page, 10);
      await page.keyboard.press('Enter');
      await waitForSound(page, 'running');
      assert.equal(await page.locator('#mute').textContent(), 'Mute');
      assert.deepEqual(await page.evaluate(() => window.heardKeys), [], 'the game heard the page\'s keys');
    });

  await t.test('a click on mute silences it and leaves the keyboard with the game; nothing is stored', async () => {
    await page.click('#mute');
    await waitForSound(page, 'suspended', 1000);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'canvas');
    // Muted stays muted through hiding and showing.
    await setVisibility(page, 'hidden');
    await setVisibility(page, 'visible');
    await waitFrames(page, 5);
    assert.deepEqual(await soundStates(page), ['suspended']);
    await page.click('#mute');
    await waitForSound(page, 'running');
    assert.deepEqual(await page.evaluate(() => [localStorage.length, sessionStorage.length, document.cookie]),
      [0, 0, '']);
  });
});

test('on a phone the mute control shows, and the end of a touch unlocks the sound', async (t) => {
  const { context, page } = await openPage({ viewport: kPhoneLandscape, hasTouch: true, isMobile: true },
    'Tap to start');
  t.after(() => context.close());
  assert.ok(await page.locator('#mute').isVisible());
  await page.tap('#start');
  await waitForGauge(page, 10);
  const box = await page.locator('#mute').boundingBox();
  assert.ok(box.x >= 0 && box.y >= 0 && box.x + box.width <= kPhoneLandscape.width, JSON.stringify(box));
  await page.tap('#mute');
  await waitForSound(page, 'suspended', 1000);
  await page.tap('#mute');
  await waitForSound(page, 'running');
  // Sound that the browser held back, as phones do until a touch ends: a
  // touch's start alone does not let it out, its end does.
  await page.evaluate(() => window.audioContexts.at(-1).suspend());
  await waitForSound(page, 'suspended');
  await waitFrames(page, 10);
  assert.deepEqual(await soundStates(page), ['suspended']);
  await page.evaluate(() => document.dispatchEvent(new TouchEvent('touchend', { bubbles: true })));
  await waitForSound(page, 'running', 1000);
});

// ---- Embedded as portals embed -----------------------------------------

test('embedded as portals embed: keys never scroll the portal, no context menu, small frames filled', async (t) => {
  host.addPage('/tall-portal.html', portalPage(`${origin}${kPlainPath}`, { width: 836, height: 470,
    allow: 'autoplay', pageHeight: 4000 }));
  // Room for the largest frame; the portal's page is taller still.
  const context = await browser.newContext({ viewport: { width: 1100, height: 700 } });
  t.after(() => context.close());
  const page = await context.newPage();
  await page.addInitScript(kFrameCounting);
  const frame = page.frameLocator('iframe');
  await page.goto(`http://localhost:${host.port}/tall-portal.html`);
  await frame.locator('#status', { hasText: 'Click to start' }).waitFor({ timeout: kLoadLimitMs });
  const game = await (await page.$('iframe')).contentFrame();
  await frame.locator('#start').click();
  await waitForGauge(frame, 10);
  const scrolled = () => page.evaluate(() => [window.scrollX, window.scrollY]);

  await t.test('arrow keys and Space never scroll the page around the frame, in play or after it', async () => {
    for (const key of ['ArrowDown', 'ArrowUp', 'ArrowRight', 'ArrowLeft', 'Space', 'PageDown', 'End']) {
      await page.keyboard.press(key);
    }
    await page.keyboard.down('ArrowDown');
    await waitFrames(game, 20);
    await page.keyboard.up('ArrowDown');
    assert.deepEqual(await scrolled(), [0, 0]);
    await page.keyboard.press('Escape');
    await frame.locator('#ended').waitFor({ state: 'visible', timeout: kPlayLimitMs });
    for (const key of ['ArrowDown', 'PageDown', 'ArrowRight']) await page.keyboard.press(key);
    assert.deepEqual(await scrolled(), [0, 0]);
    // The portal's own page still scrolls with its own keys (the check
    // above could not fail otherwise).
    await page.locator('p').click();
    await page.keyboard.press('PageDown');
    await page.waitForFunction(() => window.scrollY > 0, null, { timeout: kPlayLimitMs });
    await page.evaluate(() => window.scrollTo(0, 0));
    await frame.locator('#again').click();
    await waitForGauge(frame, 10);
  });

  await t.test('no context menu and no selection over the game', async () => {
    await game.evaluate(() => {
      window.menus = [];
      window.addEventListener('contextmenu', (event) => window.menus.push(event.defaultPrevented));
    });
    await frame.locator('#canvas').click({ button: 'right' });
    await frame.locator('#canvas').click({ button: 'right', position: { x: 20, y: 400 } });
    assert.deepEqual(await game.evaluate(() => window.menus), [true, true]);
    assert.equal(await game.evaluate(() => getComputedStyle(document.getElementById('stage')).userSelect), 'none');
    assert.equal(await game.evaluate(() => document.getSelection().toString()), '');
    await frame.locator('#canvas').focus();
  });

  for (const [width, height] of [[640, 360], [836, 470], [1031, 580]]) {
    await t.test(`in a ${width}x${height} frame the picture fills it at 16:9, and the links are reachable`, async () => {
      await page.evaluate(([w, h]) => {
        const element = document.querySelector('iframe');
        element.width = w;
        element.height = h;
      }, [width, height]);
      await game.waitForFunction(([w, h]) => window.innerWidth === w && window.innerHeight === h, [width, height],
        { timeout: kPlayLimitMs });
      await waitFrames(game, 5);
      const room = await page.locator('iframe').boundingBox();
      const picture = await frame.locator('#canvas').boundingBox();
      const message = `picture ${JSON.stringify(picture)} in the frame ${JSON.stringify(room)}`;
      assert.ok(Math.abs(picture.width * 9 / 16 - picture.height) <= 1, message);
      assert.ok(picture.x >= room.x - 0.5 && picture.y >= room.y - 0.5 && picture.x + picture.width <= room.x + room.width + 0.5 &&
        picture.y + picture.height <= room.y + room.height + 0.5, `cut off: ${message}`);
      assert.ok(room.width - picture.width <= 1 && room.height - picture.height <= 1, `not filled: ${message}`);
      await page.screenshot({ path: path.join(options.shots, `frame-${width}x${height}.png`), clip: room });
      // From the game, Tab goes through the page's links, each inside the
      // frame and shown while it has the keyboard.
      await frame.locator('#canvas').focus();
      for (const wanted of ['mute', 'licence']) {
        await page.keyboard.press('Tab');
        const focused = await game.evaluate(() => {
          const element = document.activeElement;
          return { id: element.id || element.textContent, box: element.getBoundingClientRect().toJSON() };
        });
        assert.ok(focused.id.toLowerCase().includes(wanted), `Tab reached ${focused.id}`);
        const { x, y, right, bottom } = focused.box;
        assert.ok(x >= 0 && y >= 0 && right <= width && bottom <= height, `${wanted} at ${JSON.stringify(focused.box)}`);
        await game.waitForFunction(() => getComputedStyle(document.getElementById('controls')).opacity === '1', null,
          { timeout: kPlayLimitMs });
        if (wanted === 'mute') {
          await page.screenshot({ path: path.join(options.shots, `frame-${width}x${height}-links.png`), clip: room });
        }
      }
      await frame.locator('#canvas').focus();
    });
  }
});

test('a game that traps or aborts shows so, and Play again plays a fresh game', async (t) => {
  const { context, page, transcript } = await openPage({ viewport: { width: 1280, height: 760 } }, 'Click to start',
    { faults: true });
  t.after(() => context.close());
  await page.click('#start');
  for (const fault of ['trap', 'abort']) {
    await t.test(`a forced ${fault}`, async () => {
      await waitForGauge(page, 10);
      await page.evaluate((kind) => { window.zephraneFault = kind; }, fault);
      await page.locator('#ended').waitFor({ state: 'visible', timeout: kPlayLimitMs });
      assert.equal(await page.locator('#ended-line').textContent(), 'The game stopped on an error');
      assert.ok(transcript.errors.some((line) => line.startsWith('The game stopped on an error')), transcript.errors);
      await page.screenshot({ path: path.join(options.shots, `stopped-${fault}.png`) });
      // The stopped game draws nothing more, and its sound is closed.
      const stopped = await frameCounts(page);
      await page.waitForFunction((until) => window.animationFrames >= until, stopped.browser + 20,
        { timeout: kPlayLimitMs });
      assert.equal((await frameCounts(page)).drawn, stopped.drawn);
      assert.equal(await page.evaluate(() => window.audioContexts.at(-1).state), 'closed');
      const from = transcript.lines.length;
      await page.click('#again');
      await transcript.waitFor((lines) => lines.length >= from + kTranscript.length, 'the transcript again');
      await waitForGauge(page, 10);
      await page.keyboard.press('Space');
      await waitForGauge(page, 9);
      await page.keyboard.press('Escape');
      await page.locator('#ended').waitFor({ state: 'visible', timeout: kPlayLimitMs });
      assert.equal(await page.locator('#ended-line').textContent(), 'Game over');
      await page.click('#again');
    });
  }
});

test('inside a cross-origin iframe, as portals embed it', async (t) => {
  // The portal is another origin: the same host reached by another name.
  const portal = (allow) => `<!doctype html><title>Portal</title><link rel="icon" href="data:,"><body style="margin:0">` +
    `<iframe src="${origin}${kPlainPath}" width="1000" height="620" style="border:0" ${allow}></iframe></body>`;
  host.addPage('/portal.html', portal('allow="fullscreen; autoplay"'));
  host.addPage('/strict-portal.html', portal(''));
  const context = await browser.newContext({ viewport: { width: 1040, height: 660 } });
  t.after(() => context.close());
  const page = await context.newPage();
  await page.addInitScript(recordPageInPage);
  const transcript = watchConsole(page);

  await t.test('where the portal does not allow fullscreen, the button is hidden', async () => {
    await page.goto(`http://localhost:${host.port}/strict-portal.html`);
    const frame = page.frameLocator('iframe');
    await frame.locator('#status', { hasText: 'Click to start' }).waitFor({ timeout: kLoadLimitMs });
    assert.ok(await frame.locator('#fullscreen').isHidden());
  });

  await t.test('a click into the frame starts the game, and the keyboard reaches it', async () => {
    await page.goto(`http://localhost:${host.port}/portal.html`);
    const frame = page.frameLocator('iframe');
    await frame.locator('#status', { hasText: 'Click to start' }).waitFor({ timeout: kLoadLimitMs });
    // Sent plain with Content-Length, the files' size is known: the line
    // counts up in shares, to 100% and never past it.
    const shares = await sharesShown(await (await page.$('iframe')).contentFrame());
    assert.ok(shares.length > 0 && shares.every((share) => share <= 100) && shares.at(-1) === 100, `${shares}`);
    await frame.locator('#start').click();
    await waitForGauge(frame, 10);
    await page.keyboard.press('Space');
    await waitForGauge(frame, 9);
    assert.deepEqual(transcript.lines.slice(0, kTranscript.length), kTranscript);
    await page.screenshot({ path: path.join(options.shots, 'iframe.png') });
  });

  await t.test('the fullscreen button works where the portal allows it', async (sub) => {
    const game = await (await page.$('iframe')).contentFrame();
    assert.ok(await game.locator('#fullscreen').isVisible());
    await fullscreenAndBack(sub, page, game);
    assert.deepEqual(transcript.errors, []);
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
  const gaugeAfterFrames = async (frames) => {
    await waitFrames(page, frames);
    return readGauge(page);
  };

  await t.test('the picture takes the whole height; the pad and the fire button show, each target at least 12 mm',
    async () => {
      await transcript.waitFor((lines) => lines.length >= kTranscript.length, 'full transcript');
      const picture = await page.locator('#canvas').boundingBox();
      assert.ok(Math.abs(picture.height - kPhoneLandscape.height) <= 1, `the picture is ${picture.height} high`);
      for (const selector of ['#pad .up', '#pad .down', '#pad .left', '#pad .right', '#fire']) {
        const box = await page.locator(selector).boundingBox();
        assert.ok(box !== null, `${selector} is not shown`);
        assert.ok(box.width >= kThumbPixels - 0.5 && box.height >= kThumbPixels - 0.5,
          `${selector} is ${box.width}x${box.height}`);
      }
      assert.ok(await page.locator('#turn').isHidden());
      assert.ok(await page.locator('#controls .keys-only').isHidden(), 'a phone shows the keyboard hint');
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
  const inFreshGames = async (check) => {
    const kAttempts = 3;
    for (let attempt = 1; ; ++attempt) {
      await page.keyboard.press('Escape');
      await page.locator('#again').waitFor({ state: 'visible', timeout: kPlayLimitMs });
      assert.ok(await page.locator('#pad').isHidden(), 'the controls stay after play ended');
      await page.tap('#again');
      await waitForGauge(page, 10);
      const result = await check();
      if (await readGauge(page) === 0 && attempt < kAttempts) {
        t.diagnostic(`attempt ${attempt}: an enemy rammed the ship; again in a fresh game`);
        continue;
      }
      result();
      return;
    }
  };

  const firePresses = () => page.evaluate(() => window.firePresses);

  // Fingers that land and lift one at a time while others stay, which the
  // browser's touch input through CDP cannot do (it lifts every finger at
  // once): touch events made in the page, as the browser makes them.
  const fingerOn = (selector, identifier) => page.evaluate(([where, id]) => {
    const target = document.querySelector(where);
    const box = target.getBoundingClientRect();
    const finger = new Touch({ identifier: id, target, clientX: box.x + box.width / 2, clientY: box.y + box.height / 2 });
    window.testFingers = (window.testFingers || []).concat([finger]);
    target.dispatchEvent(new TouchEvent('touchstart', { touches: window.testFingers, targetTouches: window.testFingers,
      changedTouches: [finger], bubbles: true, cancelable: true }));
  }, [selector, identifier]);
  const fingerOff = (identifier) => page.evaluate((id) => {
    const finger = window.testFingers.find((touch) => touch.identifier === id);
    window.testFingers = window.testFingers.filter((touch) => touch !== finger);
    finger.target.dispatchEvent(new TouchEvent('touchend', { touches: window.testFingers,
      targetTouches: window.testFingers, changedTouches: [finger], bubbles: true, cancelable: true }));
  }, identifier);

  // Each finger that lands on FIRE fires, whether or not another holds it.
  await t.test('two thumbs alternating on fire each fire', async () => {
    await inFreshGames(async () => {
      const from = (await firePresses()).length;
      await fingerOn('#fire', 1);
      await waitFrames(page, 2);
      await fingerOn('#fire', 2);
      await waitFrames(page, 2);
      await fingerOff(1);
      await waitFrames(page, 2);
      await fingerOn('#fire', 1);
      await waitFrames(page, 2);
      await fingerOff(2);
      await fingerOff(1);
      const presses = (await firePresses()).slice(from).filter((press) => !press.repeat);
      const gauge = await gaugeAfterFrames(10);
      return () => {
        assert.equal(presses.length, 3, 'one press for each finger that landed');
        assert.ok(gauge <= 7 && gauge > 0, `the gauge reads ${gauge} after three landings`);
      };
    });
  });

  await t.test('a held fire repeats like a held Space: after half a second, then thirty a second', async () => {
    await inFreshGames(async () => {
      const fire = await centre('#fire');
      const from = (await firePresses()).length;
      await touch('touchStart', [{ x: fire.x, y: fire.y, id: 21 }]);
      await page.waitForFunction((count) => window.firePresses.length >= count, from + 4, { timeout: kPlayLimitMs });
      await touch('touchEnd', []);
      const presses = (await firePresses()).slice(from);
      const gauge = await gaugeAfterFrames(10);
      await waitFrames(page, 20);
      const later = (await firePresses()).length;
      return () => {
        assert.deepEqual(presses.slice(0, 4).map((press) => press.repeat), [false, true, true, true]);
        // Never sooner than the keyboard's: repeat k is due 500 ms + (k - 1) / 30 s after the press.
        for (const [k, press] of presses.entries()) {
          const due = k === 0 ? 0 : 500 + ((k - 1) * 1000) / 30;
          assert.ok(press.at - presses[0].at >= due - 2, `repeat ${k} came ${press.at - presses[0].at} ms after the press`);
        }
        // The game fired on the press and the repeats, at most once a frame;
        // the repeats stopped with the finger.
        assert.ok(gauge <= 8 && gauge >= 10 - presses.length, `the gauge reads ${gauge} after ${presses.length} presses`);
        assert.equal(later, from + presses.length);
      };
    });
  });

  await t.test('holding up climbs, sliding to down dives, lifting the finger stops the ship', async () => {
    await inFreshGames(async () => {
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
      return () => assert.ok(Math.abs(later - stopped) < 0.02,
        `the ship went on from ${stopped} to ${later} after the finger lifted`);
    });
    assert.deepEqual(transcript.errors, []);
  });

  // The pad is a source of its own: a thumb lifted lets go only of what it
  // held, and an arrow held on a keyboard (a tablet's, a laptop's) stays held.
  // The thumb lifts while the ship is low down; only an arrow still held
  // takes it on up to its top bound, however fast the frames come.
  await t.test('an arrow held on the keyboard survives a thumb lifted from the pad', async () => {
    await inFreshGames(async () => {
      await page.keyboard.down('ArrowDown');
      await waitForShip(page, (height) => height > 0.7, 'dived');
      await page.keyboard.up('ArrowDown');
      await page.keyboard.down('ArrowUp');
      await fingerOn('#pad .up', 3);
      await waitFrames(page, 2);
      await fingerOff(3);
      await waitForShip(page, (height) => height < 0.3, 'climbed on to the top after the thumb lifted');
      await page.keyboard.up('ArrowUp');
      return () => {};
    });
  });

  await t.test('in portrait the page asks to turn the device', async () => {
    await page.setViewportSize({ width: kPhoneLandscape.height, height: kPhoneLandscape.width });
    await page.locator('#turn').waitFor({ state: 'visible', timeout: kPlayLimitMs });
    await page.screenshot({ path: path.join(options.shots, 'phone-portrait.png') });
  });
});

// A laptop with a touch screen: the page has touch events, but the main
// pointer is fine and the keyboard is right there.
test('a touchscreen laptop in a portrait-shaped window plays with the keyboard', async (t) => {
  const laptop = await chromium.launch({ executablePath: options.chromium, ...kLaunchOptions,
    args: [...kLaunchOptions.args, '--touch-events=enabled'] });
  t.after(() => laptop.close());
  const { page, transcript } = await openPage({ viewport: { width: 700, height: 1000 } }, 'Click to start',
    { from: laptop });
  assert.ok(await page.evaluate(() => 'ontouchstart' in window), 'the page has no touch events');
  assert.ok(await page.locator('#controls .keys-only').isVisible());
  await page.click('#start');
  await waitForGauge(page, 10);
  for (const selector of ['#pad', '#fire', '#turn']) assert.ok(await page.locator(selector).isHidden(), selector);
  await page.keyboard.press('Space');
  await waitForGauge(page, 9);
  assert.deepEqual(transcript.errors, []);
});

test('the page is installable, and two builds on one origin each play without the network', async (t) => {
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
  await page.addInitScript(kFrameCounting);
  const transcript = watchConsole(page);
  for (const build of kBuildPaths) {
    await page.goto(origin + build);
    await page.locator('#status', { hasText: 'Click to start' }).waitFor({ timeout: kLoadLimitMs });
    await page.evaluate(() => navigator.serviceWorker.ready);
  }

  await t.test('Chromium finds nothing against installing it', async () => {
    const cdp = await context.newCDPSession(page);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    const manifest = await (await page.request.get(new URL('manifest.json', page.url()).href)).json();
    for (const icon of manifest.icons) {
      const picture = await page.request.get(new URL(icon.src, page.url()).href);
      assert.equal(picture.status(), 200, icon.src);
      const body = await picture.body();
      assert.equal(`${body.readUInt32BE(16)}x${body.readUInt32BE(20)}`, icon.sizes, icon.src);
    }
  });

  await t.test('each build keeps its own offline copy, named for its path', async () => {
    const cached = await page.evaluate(async () => {
      const names = await caches.keys();
      return Promise.all(names.map(async (name) => [name, (await (await caches.open(name)).keys()).length]));
    });
    assert.deepEqual(cached.map(([name]) => name.split(' ').slice(0, 2).join(' ')).sort(),
      kBuildPaths.map((build) => `zephrane ${build}`));
    const files = cached[0][1];
    assert.ok(files > 5 && cached.every(([, count]) => count === files), JSON.stringify(cached));
  });

  for (const build of kBuildPaths) {
    await t.test(`offline, ${build} loads from its own copy and plays`, async () => {
      await context.setOffline(true);
      const before = transcript.lines.length;
      const opened = await page.goto(origin + build);
      assert.ok(opened.fromServiceWorker(), 'the page did not come from the worker');
      await page.locator('#status', { hasText: 'Click to start' }).waitFor({ timeout: kLoadLimitMs });
      await page.click('#start');
      // The last page's game may still have printed a line or two (a shot
      // leaving the screen) after the count was taken.
      const fresh = (lines) => lines.slice(before + Math.max(0, lines.slice(before).indexOf(kTranscript[0])));
      await transcript.waitFor((lines) => fresh(lines).length >= kTranscript.length, 'transcript offline');
      assert.deepEqual(fresh(transcript.lines).slice(0, kTranscript.length), kTranscript);
      await waitForGauge(page, 10);
      await page.keyboard.press('Space');
      await waitForGauge(page, 9);
      await transcript.waitFor((lines) => fresh(lines).includes('Deleting a projectile'), '"Deleting a projectile"');
      assert.deepEqual(transcript.errors, []);
    });
  }
});
