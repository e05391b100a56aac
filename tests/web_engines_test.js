// Plays the browser build in the engines beside Chromium that players meet:
// Firefox (Debian's Firefox ESR, driven over WebDriver BiDi by puppeteer-core,
// in a real window on an X server, where it has WebGL without a GPU) and
// WebKit, the engine of Safari and of every browser on an iPhone or iPad
// (WebKitGTK's MiniBrowser, driven by its WebDriver through
// selenium-webdriver). In each: loading compressed from a sub-path, the
// loading transcript, the gauge 10 then 9 after Space, Escape and Play again,
// a cross-origin iframe taking the keyboard after a click, play without
// the network after one visit, the game's speed with an arrow held, and a
// hidden page standing still and silent. A standard gamepad, as the Gamepad
// API reports one, plays in Chromium and in Firefox: the stick and the d-pad
// steer, A fires with the held repeat, two pads are kept apart, an unplugged
// pad lets go, Back quits. Each engine's frames drawn a second in light play
// are printed beside that engine's floor, a page that only clears a WebGL canvas of the
// game's size every frame. Run through web_engines_test.sh, under an X server.
'use strict';

const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { after, before, test } = require('node:test');
const { parseArgs } = require('node:util');
const { framesPerSecond, kFloorPage, openChromium, openFirefox, openWebKit } = require('./web/engines.js');
const { openSoundStatesInPage, recordSoundInPage, setVisibilityInPage } = require('./web/hidden_page.js');
const { scriptCalling, startHost } = require('./web/host.js');
const { kTranscript } = require('./web/transcript.js');
const {
  countDrawsInPage, holdFramesInPage, pictureDifferencesInPage, shipHeightInPage,
} = require('./web/picture.js');
const { kMostPacedSteps, kPacedStepMs, stepsBetween } = require('./web/pacing.js');
const {
  followShipInPage, judgePace, kMeasuredNoseTravel, paceOver, shipReadingInPage,
} = require('./web/ship_pace.js');
const { values: options } = parseArgs({
  options: {
    site: { type: 'string' },
    'read-gauge': { type: 'string' },
    tick: { type: 'string' },
    chromium: { type: 'string' },
    firefox: { type: 'string' },
    'webkit-driver': { type: 'string' },
    minibrowser: { type: 'string' },
    shots: { type: 'string' },
  },
});
const programs = {
  chromium: options.chromium, firefox: options.firefox, webkitDriver: options['webkit-driver'],
  minibrowser: options.minibrowser,
};

// Every wait is for something the page or the game does; the limits are only
// there so that a broken build fails instead of hanging. WebKit draws in
// software at a few frames a second here, so its limits are wide.
const kLoadLimitMs = 180000;
const kPlayLimitMs = 90000;
// How often a condition in the page is asked after, where a driver has no
// way to wait on one itself.
const kPollMs = 50;
// How long frames are counted, in the game and in the floor.
const kMeasureMs = 4000;

// Put into every page the host serves, before the page's own script: the
// console's lines and every error, where any driver can read them.
function recordConsoleInPage() {
  window.testLog = { lines: [], errors: [] };
  for (const [kind, list] of [['log', 'lines'], ['error', 'errors']]) {
    const write = console[kind];
    console[kind] = function (...args) {
      window.testLog[list].push(args.map(String).join(' '));
      return write.apply(this, args);
    };
  }
  window.addEventListener('error', (event) => window.testLog.errors.push(`uncaught: ${event.message}`));
  window.addEventListener('unhandledrejection', (event) => window.testLog.errors.push(`unhandled: ${event.reason}`));
}

// Gamepads as the Gamepad API reports them, played by the test: a browser's
// list from navigator.getGamepads(), a fresh snapshot at each call with a
// null where no pad is, and gamepadconnected and gamepaddisconnected on the
// window. Each pad has the standard mapping's 17 buttons and 4 axes.
//
// Each change to a pad is noted with when it was made and when the game
// first read the pads after it (SDL reads them in a frame step's first poll
// of events), and each turn of the game's loop with the time it began
// (`window.loopStarts`), so that a check can tell how much game time lay
// between two changes as the game saw them. `pacing` gives the loop's step
// and the most steps a turn runs (tests/web/pacing.js).
function gamepadsInPage(pacing) {
  const kButtons = 17;
  const slots = [null, null, null, null];
  const changes = [];
  const snapshot = (pad) => ({
    ...pad, axes: pad.axes.slice(), buttons: pad.buttons.map((button) => ({ ...button })),
  });
  Object.defineProperty(Navigator.prototype, 'getGamepads', {
    configurable: true,
    value: () => {
      const now = performance.now();
      for (let at = changes.length - 1; at >= 0 && changes[at].seenAt === null; --at) changes[at].seenAt = now;
      return slots.map((pad) => (pad === null ? null : snapshot(pad)));
    },
  });
  window.loopStarts = [];
  const requestFrame = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => requestFrame((time) => {
    const at = performance.now();
    const turns = window.zephraneFrames;
    callback(time);
    if (window.zephraneFrames !== turns) window.loopStarts.push(at);
  });
  const announce = (type, pad) => {
    const event = new Event(type);
    Object.defineProperty(event, 'gamepad', { value: snapshot(pad) });
    window.dispatchEvent(event);
  };
  const changed = (pad) => {
    pad.timestamp = performance.now();
    changes.push({ at: pad.timestamp, seenAt: null });
  };
  window.testPads = {
    changes,
    plug(index) {
      slots[index] = {
        id: `Test pad ${index} (STANDARD GAMEPAD Vendor: 045e Product: 02ea)`, index, mapping: 'standard',
        connected: true, timestamp: performance.now(), axes: [0, 0, 0, 0],
        buttons: Array.from({ length: kButtons }, () => ({ pressed: false, touched: false, value: 0 })),
      };
      announce('gamepadconnected', slots[index]);
    },
    unplug(index) {
      const pad = slots[index];
      slots[index] = null;
      pad.connected = false;
      announce('gamepaddisconnected', pad);
    },
    press(index, button, down) {
      const pad = slots[index];
      pad.buttons[button] = { pressed: down, touched: down, value: down ? 1 : 0 };
      changed(pad);
    },
    lean(index, axis, value) {
      const pad = slots[index];
      pad.axes[axis] = value;
      changed(pad);
    },
    // What is to happen `ms` later by the page's own clock, so that a press
    // or a lean lasts as long as it should however slowly the driver
    // answers; and not before the game has read the pads since their last
    // change, as the Gamepad API is sampled, never announced: a press that
    // begins and ends between two frame steps is one no game can see (and a
    // turn of the loop that owes no step reads nothing). A press that ends
    // play (Back) is let go when play has ended.
    after(ms, name, ...args) {
      const due = performance.now() + ms;
      const sampled = () => changes.every((change) => change.seenAt !== null) ||
        !document.getElementById('ended').hidden;
      return new Promise((resolve) => {
        const check = () => {
          if (performance.now() >= due && sampled()) resolve(this[name](...args));
          else setTimeout(check, 5);
        };
        setTimeout(check, ms);
      });
    },
    hold(index, button, ms) {
      this.press(index, button, true);
      return this.after(ms, 'press', index, button, false);
    },
    // Holds a button until the game has run at least `steps` frame steps
    // since it read the press (the fewest the loop's turns since may have
    // run), however long that takes on the page's clock.
    holdSteps(index, button, steps) {
      this.press(index, button, true);
      const change = changes.at(-1);
      const stepsSince = (at) => {
        const starts = window.loopStarts;
        let owed = 0;
        let ran = 0;
        for (let turn = starts.findLastIndex((start) => start <= at) + 1; turn < starts.length; ++turn) {
          owed = Math.min(owed + starts[turn] - starts[turn - 1], pacing.mostSteps * pacing.stepMs);
          const paid = Math.floor(owed / pacing.stepMs);
          ran += paid;
          owed -= paid * pacing.stepMs;
        }
        return ran;
      };
      return new Promise((resolve) => {
        const check = () => {
          if (change.seenAt !== null && stepsSince(change.seenAt) >= steps) resolve(this.press(index, button, false));
          else setTimeout(check, 5);
        };
        check();
      });
    },
  };
}

// A controller's held fire, as app/input.h times it: the repeats due after
// a button has been held `heldMs` of the game's time.
const kFireRepeat = (() => {
  const header = fs.readFileSync(path.join(__dirname, '..', 'app', 'input.h'), 'utf8');
  const read = (name) => Number(header.match(new RegExp(`${name} = (\\d+);`))[1]);
  return { delayMs: read('kFireRepeatDelayMs'), perSecond: read('kFireRepeatsPerSecond') };
})();
const fireRepeatsDue = (heldMs) => (heldMs < kFireRepeat.delayMs ? 0 :
  1 + Math.floor(((heldMs - kFireRepeat.delayMs) * kFireRepeat.perSecond) / 1000));

// The standard mapping's buttons and axes.
const kPadA = 0;
const kPadBack = 8;
const kPadStart = 9;
const kPadDown = 13;
const kPadLeftY = 1;
// A height, as a share of the canvas's, that the ship passes only near its
// bottom bound.
const kBottom = 0.7;

// --- What every engine is asked -----------------------------------------

// Asks the view until `fn(arg)` holds there; returns what it gave.
async function waitIn(view, fn, arg, what, limitMs = kPlayLimitMs) {
  const limit = Date.now() + limitMs;
  for (;;) {
    const value = await view.run(fn, arg);
    if (value) return value;
    if (Date.now() > limit) assert.fail(`${what} never came`);
    await new Promise((resolve) => setTimeout(resolve, kPollMs));
  }
}

const log = (view) => view.run(() => window.testLog);
const waitForStatus = (view, text) => waitIn(view,
  (wanted) => document.getElementById('status') !== null && document.getElementById('status').textContent === wanted &&
    !document.getElementById('start').hidden, text, `the line "${text}"`, kLoadLimitMs);
const waitForLines = (view, count, what) => waitIn(view, (wanted) => window.testLog.lines.length >= wanted, count,
  what);
const waitFrames = async (view, frames) => {
  const now = await view.run(() => zephraneFrames);
  await waitIn(view, (until) => zephraneFrames >= until, now + frames, `${frames} frames`);
};

let shotCount = 0;
const shotFile = (engine, what) => path.join(options.shots,
  `${engine.name.toLowerCase()}-${what}-${String(++shotCount).padStart(3, '0')}.png`);

async function readGauge(engine, view) {
  const file = shotFile(engine, 'canvas');
  await view.shot('#canvas', file);
  return Number(execFileSync(options['read-gauge'], [file, options.tick], { encoding: 'utf8' }).trim());
}

// Pictures of the canvas until the gauge shows the ticks expected.
async function waitForGauge(engine, view, ticks) {
  const limit = Date.now() + kPlayLimitMs;
  let seen;
  while (Date.now() < limit) {
    seen = await readGauge(engine, view);
    if (seen === ticks) return;
  }
  assert.fail(`the gauge never showed ${ticks} ticks in ${engine.name}; last seen ${seen}`);
}

// Where the ship is, as a share of the canvas's height; decoded by the page.
async function shipHeight(engine, view) {
  const file = shotFile(engine, 'ship');
  await view.shot('#canvas', file);
  const height = await view.run(shipHeightInPage, fs.readFileSync(file).toString('base64'));
  assert.notEqual(height, null, 'no ship found in the canvas');
  return height;
}

async function waitForShip(engine, view, done, what) {
  const limit = Date.now() + kPlayLimitMs;
  let seen;
  while (Date.now() < limit) {
    seen = await shipHeight(engine, view);
    if (done(seen)) return seen;
  }
  assert.fail(`the ship never ${what} in ${engine.name}; last seen at ${seen}`);
}

// A click starts the game; its whole transcript comes, then the full gauge,
// and a shot fired with Space takes one tick.
async function startAndShoot(engine, view, { keys = view, from = '#start' } = {}) {
  const before = (await log(view)).lines.length;
  await view.click(from);
  await waitForLines(view, before + kTranscript.length, 'the loading transcript');
  assert.deepEqual((await log(view)).lines.slice(before, before + kTranscript.length), kTranscript);
  await waitForGauge(engine, view, 10);
  await keys.key('press', 'Space');
  await waitForGauge(engine, view, 9);
}

// --- The host and the sites ----------------------------------------------

// The main play takes its wasm gzip-compressed and its data
// brotli-compressed from a sub-path; the iframe's copy comes plain with
// Content-Length, the copy played offline without it; the pads' copy has the
// test's gamepads.
const kGamePath = '/games/zephrane/';
const kPlainPath = '/plain/zephrane/';
const kOfflinePath = '/offline/zephrane/';
const kPadPath = '/pads/zephrane/';
const kPacePath = '/pace/zephrane/';
const compressedBy = (file) => (file.endsWith('.data') ? 'br' : 'gzip');
const kGameFiles = ['zephrane.js', 'zephrane.wasm', 'zephrane.data'];
let host;
let origin;
before(async () => {
  fs.mkdirSync(options.shots, { recursive: true });
  host = await startHost();
  origin = `http://127.0.0.1:${host.port}`;
  const pageScript = scriptCalling(recordConsoleInPage, countDrawsInPage);
  host.addSite(kGamePath, options.site, compressedBy,
    { pageScript: scriptCalling(recordConsoleInPage, countDrawsInPage, holdFramesInPage) });
  host.addSite(kPlainPath, options.site, () => 'plain', { pageScript });
  host.addSite(kOfflinePath, options.site, () => 'chunked', { pageScript });
  host.addSite(kPadPath, options.site, compressedBy,
    { pageScript: `${pageScript}\n(${gamepadsInPage})(` +
      `${JSON.stringify({ stepMs: kPacedStepMs, mostSteps: kMostPacedSteps })});` });
  host.addSite(kPacePath, options.site, compressedBy, {
    pageScript: `${pageScript}\n${scriptCalling(recordSoundInPage)}\n(${followShipInPage})(null);`,
  });
  // The portal is another origin: the same host reached by another name.
  host.addPage('/portal.html', '<!doctype html><title>Portal</title><link rel="icon" href="data:,">' +
    `<body style="margin:0"><iframe src="${origin}${kPlainPath}" width="1000" height="600" ` +
    'allow="fullscreen; autoplay" style="border:0"></iframe>');
  host.addPage('/floor.html', kFloorPage);
});
after(() => host.close());

// Frames a second of each engine, printed together at the end.
const frames = [];
after(() => {
  for (const { engine, game, floor } of frames) {
    console.log(`# ${engine}: the game ${game.toFixed(1)} frames a second in light play, its floor ` +
      `${floor.toFixed(1)}: ${(game / floor).toFixed(2)} of the floor`);
  }
});

// Light play: the start screen gone, the ship still, nothing fired.
async function measureFrames(t, engine) {
  await engine.page.goto(origin + kGamePath);
  await waitForStatus(engine.page, 'Click to start');
  await engine.page.click('#start');
  await waitForGauge(engine, engine.page, 10);
  const game = await framesPerSecond(engine.page, 'game', kMeasureMs);
  await engine.page.goto(`${origin}/floor.html`);
  await waitIn(engine.page, () => window.floorFrames > 10, undefined, 'the floor\'s frames');
  const floor = await framesPerSecond(engine.page, 'floor', kMeasureMs);
  frames.push({ engine: engine.name, game, floor });
  t.diagnostic(`${engine.name}: the game ${game.toFixed(1)} frames a second, the floor ${floor.toFixed(1)}, ` +
    `ratio ${(game / floor).toFixed(2)}`);
  assert.ok(game > 0 && floor > 0, `no frames: the game ${game}, the floor ${floor}`);
}

// The page shows the canvas exactly as the game drew it: a frame is held,
// its pixels read from the canvas as drawn, and a picture of the page shows
// the same colours all over the canvas, the sky the game left transparent
// as black.
async function showsThePictureDrawn(engine) {
  const { page } = engine;
  await page.goto(origin + kGamePath);
  await waitForStatus(page, 'Click to start');
  await page.click('#start');
  await waitForGauge(engine, page, 10);
  await page.run(() => window.holdFrame());
  await waitIn(page, () => window.heldFrame !== null, undefined, 'a held frame');
  // A picture of the whole page: WebKit's driver pictures an element's top
  // rows from an older frame.
  const file = shotFile(engine, 'held');
  await page.pageShot(file);
  const at = await page.run(() => {
    const place = document.getElementById('canvas').getBoundingClientRect();
    return [Math.round(place.left), Math.round(place.top)];
  });
  const picture = fs.readFileSync(file).toString('base64');
  const { differing, first } = await page.run(pictureDifferencesInPage, [picture, ...at]);
  await page.run(() => window.letFrameGo());
  assert.equal(differing, 0, `${differing} pixels of the page differ from the frame drawn; the first ${first}`);
}

// A fresh game on the page that follows the ship and the sound, started.
async function startFollowed(engine) {
  await engine.page.goto(origin + kPacePath);
  await waitForStatus(engine.page, 'Click to start');
  await engine.page.click('#start');
  await waitForGauge(engine, engine.page, 10);
}

// The right arrow held while the ship crosses the left of the picture, as
// in Chromium's speed check (tests/web/ship_pace.js): the pace, or null when
// an enemy rammed the ship on its way.
async function measureShipPace(engine) {
  const { page } = engine;
  await startFollowed(engine);
  const still = await waitIn(page, () => window.shipTrack.length > 0 &&
    { nose: window.shipTrack.at(-1).nose, ...window.pacedFrames }, undefined, 'the ship in a drawn frame');
  await page.key('down', 'ArrowRight');
  const reading = (from) => waitIn(page, shipReadingInPage, [from, still.shipless + 10], 'the ship under way');
  const under = await reading(still.nose);
  const end = under.lost ? under : await reading(kMeasuredNoseTravel);
  await page.key('up', 'ArrowRight');
  assert.deepEqual((await log(page)).errors, []);
  if (end.lost) return null;
  const turns = await page.run(([from, to]) => window.loopStarts.filter((at) => at >= from && at <= to),
    [under.at, end.at]);
  return paceOver(under, end, turns);
}

async function keepsTheDesktopsSpeed(t, engine) {
  let pace = null;
  for (let attempt = 1; pace === null; ++attempt) {
    pace = await measureShipPace(engine);
    if (pace === null) {
      assert.ok(attempt < 3, 'an enemy rammed the ship in every attempt');
      t.diagnostic(`${engine.name}: attempt ${attempt}: an enemy rammed the ship; again in a fresh game`);
    }
  }
  judgePace(t, `${engine.name} at its own rate`, null, pace);
}

const soundStates = (view) => view.run(openSoundStatesInPage);
// Run in the page: the ms until every open sound context is in `wanted`
// state, or null if that takes longer than `limitMs` of the page's clock.
function soundBecomesInPage([wanted, limitMs]) {
  const from = performance.now();
  return new Promise((resolve) => {
    const check = () => {
      const open = window.audioContexts.filter((audio) => audio.state !== 'closed');
      const waited = performance.now() - from;
      if (open.length > 0 && open.every((audio) => audio.state === wanted)) resolve(waited);
      else if (waited > limitMs) resolve(null);
      else setTimeout(check, 10);
    };
    check();
  });
}
const frameCounts = (view) => view.run(() => ({
  loop: zephraneFrames, drawn: window.drawnFrames, browser: window.pacedFrames.animation,
}));

// As in Chromium's check: hidden, the game runs no frame and its sound is
// suspended within a second; shown again, both go on. Where an engine's
// sound never runs here, it says so and checks the rest.
async function silentWhenHidden(t, engine) {
  const { page } = engine;
  await startFollowed(engine);
  const sounding = (await soundStates(page)).includes('running');
  if (!sounding) {
    t.diagnostic(`${engine.name}'s sound does not run here (${JSON.stringify(await soundStates(page))}): ` +
      'its suspension is not checked, only that the game stands still and goes on');
  }
  const kHiddenAnimationFrames = 30;
  await page.run(setVisibilityInPage, 'hidden');
  if (sounding) {
    const waited = await page.run(soundBecomesInPage, ['suspended', 1000]);
    assert.notEqual(waited, null, `the sound still ${JSON.stringify(await soundStates(page))} a second after hiding`);
    t.diagnostic(`${engine.name}: the sound suspended ${waited.toFixed(0)} ms after the page was hidden`);
  }
  const held = await frameCounts(page);
  await waitIn(page, (until) => window.pacedFrames.animation >= until, held.browser + kHiddenAnimationFrames,
    `${kHiddenAnimationFrames} animation frames while hidden`);
  const hidden = await frameCounts(page);
  assert.deepEqual([hidden.loop, hidden.drawn], [held.loop, held.drawn], 'the game ran while hidden');
  if (sounding) assert.ok((await soundStates(page)).every((state) => state === 'suspended'));
  await page.run(setVisibilityInPage, 'visible');
  await waitIn(page, (until) => window.drawnFrames >= until, held.drawn + 5, 'frames drawn once shown again');
  if (sounding) {
    assert.notEqual(await page.run(soundBecomesInPage, ['running', kPlayLimitMs]), null, 'the sound never resumed');
  }
  assert.deepEqual((await log(page)).errors, []);
}

// What every engine besides Chromium is asked (Chromium's own test asks it
// all and more).
async function playsEverywhere(t, engine) {
  const { page } = engine;

  await t.test('compressed downloads load from a sub-path; the keyboard plays', async () => {
    await page.goto(origin + kGamePath);
    await waitForStatus(page, 'Click to start');
    const files = ['zephrane.wasm', 'zephrane.data'];
    const sizes = await page.run((names) => names.map((file) => {
      const entry = performance.getEntriesByName(new URL(file, location.href).href)[0];
      return entry ? [entry.encodedBodySize, entry.decodedBodySize] : null;
    }), files);
    assert.ok(kGameFiles.every((file) => host.requests.get(kGamePath + file) >= 1));
    // The host compresses what the browser accepts: an engine that takes
    // no brotli over plain HTTP gets that file as it is.
    const compressed = files.filter((file, index) => {
      const { encoding, accepted } = host.sent.get(kGamePath + file);
      if (encoding === null) t.diagnostic(`${engine.name} took ${file} plain: it accepts only "${accepted}"`);
      else assert.ok(sizes[index][0] < sizes[index][1], `${file}: ${JSON.stringify(sizes[index])}`);
      return encoding !== null;
    });
    assert.ok(compressed.length > 0, `${engine.name} took no file compressed`);
    await startAndShoot(engine, page);
    await waitIn(page, () => window.testLog.lines.includes('Deleting a projectile'), undefined,
      '"Deleting a projectile"');
    await page.pageShot(path.join(options.shots, `${engine.name.toLowerCase()}.png`));
    assert.deepEqual((await log(page)).errors, []);
  });

  await t.test('Escape ends play; Play again plays without fetching the game again', async () => {
    const fetched = kGameFiles.map((file) => host.requests.get(kGamePath + file));
    await page.key('press', 'Escape');
    await waitIn(page, () => !document.getElementById('ended').hidden, undefined, 'the Play again button');
    await startAndShoot(engine, page, { from: '#again' });
    assert.deepEqual(kGameFiles.map((file) => host.requests.get(kGamePath + file)), fetched);
    assert.deepEqual((await log(page)).errors, []);
  });

  await t.test('inside a cross-origin iframe, a click gives the game the keyboard', async () => {
    await page.goto(`http://localhost:${host.port}/portal.html`);
    const frame = await page.frame();
    await waitForStatus(frame, 'Click to start');
    if (!engine.picturesFrames) {
      // Its driver pictures an element inside a frame from the wrong place,
      // so the gauge cannot be read there: Space is pressed until the game
      // says its shot has left the screen (the start screen loses the
      // presses before it).
      t.diagnostic(`${engine.name}'s driver cannot picture the frame's canvas: the shot is read from the game's lines`);
      const before = (await log(frame)).lines.length;
      await frame.click('#start');
      await waitForLines(frame, before + kTranscript.length, 'the loading transcript');
      assert.deepEqual((await log(frame)).lines.slice(before, before + kTranscript.length), kTranscript);
      const limit = Date.now() + kPlayLimitMs;
      while (!(await log(frame)).lines.slice(before).includes('Deleting a projectile')) {
        assert.ok(Date.now() < limit, 'no shot left the screen after Space');
        await page.key('press', 'Space');
        await waitFrames(frame, 3);
      }
    } else {
      await startAndShoot(engine, frame, { keys: page });
    }
    assert.deepEqual((await log(frame)).errors, []);
  });

  await t.test('after one visit, the game loads and plays without the network', async () => {
    await page.goto(origin + kOfflinePath);
    await waitForStatus(page, 'Click to start');
    const worker = await page.run(async () => {
      if (!('serviceWorker' in navigator)) return 'no serviceWorker in navigator';
      const ready = await Promise.race([navigator.serviceWorker.ready.then(() => 'ready'),
        new Promise((resolve) => setTimeout(() => resolve('not ready in 30 s'), 30000))]);
      return ready;
    });
    const warned = (await log(page)).lines.concat((await log(page)).errors).filter((line) => /offline/i.test(line));
    if (worker !== 'ready') {
      t.diagnostic(`${engine.name} keeps no service worker here (${worker}; ${warned.join(' ')}): offline play ` +
        'is not checked in it; the page still loads and plays from the network');
      await startAndShoot(engine, page);
      return;
    }
    host.setOffline(true);
    try {
      await page.reload();
      await waitForStatus(page, 'Click to start');
      assert.ok(await page.run(() => navigator.serviceWorker.controller !== null), 'no worker controls the page');
      await startAndShoot(engine, page);
    } finally {
      host.setOffline(false);
    }
    assert.deepEqual((await log(page)).errors, []);
  });

  await t.test('the page shows exactly the colours the game draws', () => showsThePictureDrawn(engine));

  await t.test('frames a second in light play, against the floor', (sub) => measureFrames(sub, engine));

  await t.test('the game keeps the desktop\'s speed with an arrow held', (sub) => keepsTheDesktopsSpeed(sub, engine));

  await t.test('silent when hidden: the game stands still, its sound stops, and both go on when shown',
    (sub) => silentWhenHidden(sub, engine));
}

// Runs `body` with the engine open, and closes it however the body ends.
async function withEngine(open, body) {
  const engine = await open(programs);
  try {
    await body(engine);
  } finally {
    await engine.close();
  }
}

test('the browser build plays in Firefox', (t) => withEngine(openFirefox, (engine) => playsEverywhere(t, engine)));
test('the browser build plays in WebKit', (t) => withEngine(openWebKit, (engine) => playsEverywhere(t, engine)));

// A standard gamepad plays as a controller plays the desktop game. The
// first pad is plugged in before the game starts, the second during play.
// Each check is made in a fresh game, ended with Back on the second pad and
// started again with Play again, before any enemy is near; on a slow machine
// one may still come in time and ram the ship (the gauge then reads 0), and
// the check is made again in another fresh game.
async function padsPlay(t, engine) {
  const { page } = engine;
  const pads = (fn, ...args) => page.run(([name, values]) => window.testPads[name](...values), [fn, args]);
  await page.goto(origin + kPadPath);
  await waitForStatus(page, 'Click to start');
  await pads('plug', 0);
  await page.click('#start');
  await waitForGauge(engine, page, 10);
  await pads('plug', 1);
  await waitFrames(page, 5);

  const inFreshGame = async (check) => {
    const kAttempts = 3;
    for (let attempt = 1; ; ++attempt) {
      await pads('hold', 1, kPadBack, 80);
      await waitIn(page, () => !document.getElementById('ended').hidden, undefined, 'the end of play after Back');
      await page.click('#again');
      await waitForGauge(engine, page, 10);
      // A check gives its verdict, or its verdict and whether the gauge
      // reads lower than the game's own shots explain: an enemy's shot may
      // have struck the ship while a slow machine took its pictures. A fault
      // of the game's shows in every attempt.
      const result = await check();
      const verdict = typeof result === 'function' ? result : result.verdict;
      if (attempt < kAttempts && (await readGauge(engine, page) === 0 || result.struck === true)) {
        t.diagnostic(`attempt ${attempt}: an enemy rammed or struck the ship; again in a fresh game`);
        continue;
      }
      verdict();
      return;
    }
  };
  // A move short enough to leave the ship well above its bottom bound.
  const kMoveMs = 150;
  // The ship, after the last move, stays where it stopped.
  const stillAfter = async () => {
    await waitFrames(page, 5);
    const stopped = await shipHeight(engine, page);
    await waitFrames(page, 20);
    return [stopped, await shipHeight(engine, page)];
  };
  const stayed = (start, [stopped, later], what) => {
    assert.ok(stopped > start + 0.02, `the ship did not dive (from ${start} to ${stopped}) before ${what}`);
    assert.ok(Math.abs(later - stopped) < 0.02, `the ship went on from ${stopped} to ${later} after ${what}`);
    assert.ok(stopped < kBottom, `the ship went on to its bottom bound (${stopped}) after ${what}`);
  };

  await t.test('a short press of A fires one shot, of Start another', () => inFreshGame(async () => {
    await pads('hold', 0, kPadA, 80);
    await waitForGauge(engine, page, 9);
    await pads('hold', 1, kPadStart, 80);
    await waitForGauge(engine, page, 8);
    await waitFrames(page, 20);
    const gauge = await readGauge(engine, page);
    return { verdict: () => assert.equal(gauge, 8), struck: gauge < 8 };
  }));

  await t.test('A held repeats, after half a second, and stops on release', () => inFreshGame(async () => {
    // Held 0.65 s of the game's time at least, however long the page's
    // clock takes for it on a busy machine; the game may see the release
    // later still, so the shots are counted against the game time the hold
    // lasted as the game saw it: the steps its loop ran from the turn that
    // read the press to the one that read the release.
    await pads('holdSteps', 0, kPadA, Math.ceil(650 / kPacedStepMs));
    await waitFrames(page, 3);
    const gauge = await readGauge(engine, page);
    await waitFrames(page, 30);
    const later = await readGauge(engine, page);
    const turns = await page.run(() => {
      const [press, release] = window.testPads.changes.slice(-2);
      if (press.seenAt === null || release.seenAt === null) return null;
      const starts = window.loopStarts;
      const first = starts.findLastIndex((at) => at <= press.seenAt);
      const last = starts.findLastIndex((at) => at <= release.seenAt);
      return starts.slice(Math.max(first - 1, 0), last);
    });
    assert.notEqual(turns, null, 'the game never read the pads after A was pressed or let go');
    const steps = stepsBetween(turns);
    // The press shoots, and each step between the press's and the
    // release's that finds a repeat due shoots again.
    const shotsAfter = (heldSteps) => 1 + fireRepeatsDue((heldSteps - 1) * kPacedStepMs);
    const least = 10 - shotsAfter(steps.most);
    const most = 10 - shotsAfter(steps.least);
    t.diagnostic(`${engine.name}: A held for ${steps.least} to ${steps.most} steps of the game; the gauge reads ` +
      `${gauge}, ${least} to ${most} expected`);
    return {
      struck: gauge < least || later < gauge,
      verdict: () => {
        assert.ok(gauge >= least && gauge <= most, `the gauge reads ${gauge} after A was held ${steps.least} to ` +
          `${steps.most} steps of the game (${least} to ${most} expected)`);
        assert.equal(later, gauge, 'the shots went on after A was let go');
      },
    };
  }));

  await t.test('the left stick steers, and a stick let go stops the ship', () => inFreshGame(async () => {
    const start = await shipHeight(engine, page);
    await pads('lean', 0, kPadLeftY, 1);
    await pads('after', kMoveMs, 'lean', 0, kPadLeftY, 0);
    const heights = await stillAfter();
    return () => stayed(start, heights, 'the stick was let go');
  }));

  await t.test('the d-pad steers; a direction one pad holds stays held when another lets go', () =>
    inFreshGame(async () => {
      // Only a direction still held takes the ship on to its bottom bound.
      await pads('press', 1, kPadDown, true);
      await pads('hold', 0, kPadDown, 100);
      await waitForShip(engine, page, (height) => height > kBottom, 'dived on while the second pad held down');
      await pads('press', 1, kPadDown, false);
      return () => {};
    }));

  await t.test('the keyboard is a source of its own beside the pads', () => inFreshGame(async () => {
    await page.key('down', 'ArrowDown');
    await pads('hold', 1, kPadDown, 100);
    await waitForShip(engine, page, (height) => height > kBottom, 'dived on while the arrow was held');
    await page.key('up', 'ArrowDown');
    return () => {};
  }));

  await t.test('an unplugged pad lets go of what it held; Back quits', async () => {
    await inFreshGame(async () => {
      const start = await shipHeight(engine, page);
      await pads('press', 0, kPadDown, true);
      await pads('after', kMoveMs, 'unplug', 0);
      const heights = await stillAfter();
      // Plugged in again, for another attempt.
      await pads('plug', 0);
      return () => stayed(start, heights, 'the pad was unplugged');
    });
    await pads('hold', 1, kPadBack, 80);
    await waitIn(page, () => !document.getElementById('ended').hidden, undefined, 'the end of play after Back');
    await page.pageShot(path.join(options.shots, `${engine.name.toLowerCase()}-pads.png`));
    assert.deepEqual((await log(page)).errors, []);
  });
}

test('a standard gamepad plays in Chromium', (t) => withEngine(openChromium, async (engine) => {
  await padsPlay(t, engine);
  await t.test('the page shows exactly the colours the game draws', () => showsThePictureDrawn(engine));
  await t.test('frames a second in light play, against the floor', (sub) => measureFrames(sub, engine));
}));
test('a standard gamepad plays in Firefox', (t) => withEngine(openFirefox, (engine) => padsPlay(t, engine)));
