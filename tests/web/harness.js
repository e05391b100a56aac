// What every room of the browser tests shares: the options, the host and
// its sites, the page hooks, the waits, the console record, the gauge and
// the ship read from pictures of the canvas, and the game going on that
// checks share (a fresh one only where a check needs it, or to try again
// after an enemy rammed the ship).
'use strict';

const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { parseArgs } = require('node:util');
const { kFloorPage } = require('./engines.js');
const { recordSoundInPage } = require('./hidden_page.js');
const { scriptCalling, startHost } = require('./host.js');
const { gamepadsInPage } = require('./pads.js');
const { kMostPacedSteps, kPacedStepMs } = require('./pacing.js');
const { countDrawsInPage, holdFramesInPage, shipHeightInPage } = require('./picture.js');
const { followShipInPage } = require('./ship_pace.js');
const { kTranscript } = require('./transcript.js');

const { values: options } = parseArgs({
  options: {
    engine: { type: 'string' },
    site: { type: 'string' },
    'read-gauge': { type: 'string' },
    tick: { type: 'string' },
    chromium: { type: 'string' },
    firefox: { type: 'string' },
    'webkit-driver': { type: 'string' },
    minibrowser: { type: 'string' },
    shots: { type: 'string' },
    licence: { type: 'string' },
  },
});
const programs = {
  chromium: options.chromium, firefox: options.firefox, webkitDriver: options['webkit-driver'],
  minibrowser: options.minibrowser,
};

// Every wait is for something the page or the game does; the limits are only
// there so that a broken build fails instead of hanging. WebKit draws in
// software at a few frames a second here, so the limits are wide.
const kLoadLimitMs = 180000;
const kPlayLimitMs = 90000;
// How often a condition in the page is asked after, where a driver has no
// way to wait on one itself.
const kPollMs = 50;

// While developing, ZEPHRANE_WEB_TESTS=PATTERN runs only the checks whose
// names match; what they stand on (loading, starting) runs whatever it says.
const only = process.env.ZEPHRANE_WEB_TESTS ? new RegExp(process.env.ZEPHRANE_WEB_TESTS) : null;
const wanted = (...names) => only === null || names.some((name) => only.test(name));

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

// Beside the frames the game draws (countDrawsInPage, which counts them
// however its loop is driven), the browser's own animation frames.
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

// Every text the loading line shows, and every press of fire the thumb
// controls send, with its time and whether it is a repeat.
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

// The hooks of the page whose one game many checks follow: the console, the
// frames drawn, the sound contexts, the animation frames, the loading line,
// frames held for their pixels, the ship followed at a rate of the test's
// choosing, and gamepads. Frame holding goes in first, so that what the
// others ask of animation frames is held with the game.
const kFrameCounting = scriptCalling(countDrawsInPage, recordSoundInPage, countFramesInPage);
const kSharedPageScript = [
  scriptCalling(recordConsoleInPage, recordPageInPage, countDrawsInPage, recordSoundInPage, holdFramesInPage),
  `(${followShipInPage})(null);`,
  scriptCalling(countFramesInPage),
  `(${gamepadsInPage})(${JSON.stringify({ stepMs: kPacedStepMs, mostSteps: kMostPacedSteps })});`,
].join('\n');

// --- The host and its sites ------------------------------------------------

// Where the game lives on the host, as on a portal: a sub-path. The game
// that checks share takes its wasm gzip-compressed and its data
// brotli-compressed; the frames' copy comes plain with Content-Length, the
// copy played offline without it.
const kGamePath = '/games/zephrane/';
const kPlainPath = '/plain/zephrane/';
const kOfflinePath = '/offline/zephrane/';
const compressedBy = (file) => (file.endsWith('.data') ? 'br' : 'gzip');
const kGameFiles = ['zephrane.js', 'zephrane.wasm', 'zephrane.data'];

async function openHost() {
  const host = await startHost();
  const origin = `http://127.0.0.1:${host.port}`;
  const pageScript = scriptCalling(recordConsoleInPage, countDrawsInPage, recordSoundInPage, recordPageInPage);
  host.addSite(kGamePath, options.site, compressedBy, { pageScript: kSharedPageScript });
  host.addSite(kPlainPath, options.site, () => 'plain', { pageScript });
  host.addSite(kOfflinePath, options.site, () => 'chunked', { pageScript });
  host.addPage('/floor.html', kFloorPage);
  return { host, origin, downloads: () => kGameFiles.map((file) => host.requests.get(kGamePath + file) || 0) };
}

// --- Waits and readings in any engine's view --------------------------------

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
const waitForLine = (view, line, from = 0) => waitIn(view, ([wanted, at]) => window.testLog.lines.slice(at)
  .includes(wanted), [line, from], `"${line}" on the console`);
const waitFrames = async (view, frames) => {
  const now = await view.run(() => zephraneFrames);
  await waitIn(view, (until) => zephraneFrames >= until, now + frames, `${frames} frames`);
};
const waitForEnd = (view, what = 'the end of play') => waitIn(view,
  () => !document.getElementById('ended').hidden, undefined, what);

let shotCount = 0;
const shotFile = (name, what) => path.join(options.shots,
  `${name.toLowerCase()}-${what}-${String(++shotCount).padStart(3, '0')}.png`);

async function readGauge(game, view = game.view) {
  const file = shotFile(game.name, 'canvas');
  await view.shot('#canvas', file);
  return gaugeOf(file);
}

// A check that needs the ship finds it lost: an enemy rammed it (its gauge
// reads 0). Waits made while a check counts on the ship (`inPlay`) give up
// at once with this rather than wait out their limits.
class ShipLost extends Error {}
const gaugeOf = (file) => Number(execFileSync(options['read-gauge'], [file, options.tick], { encoding: 'utf8' }).trim());

// Pictures of the canvas until the gauge shows the ticks expected.
async function waitForGauge(game, ticks, view = game.view) {
  const limit = Date.now() + kPlayLimitMs;
  let seen;
  while (Date.now() < limit) {
    seen = await readGauge(game, view);
    if (seen === ticks) return;
    if (seen === 0 && game.shipNeeded > 0) throw new ShipLost(`the ship was lost waiting for ${ticks} ticks`);
  }
  assert.fail(`the gauge never showed ${ticks} ticks in ${game.name}; last seen ${seen}`);
}

// Where the ship is, as a share of the canvas's height from the top; the
// picture is decoded by the page, which has the means.
async function shipHeight(game, view = game.view) {
  const file = shotFile(game.name, 'ship');
  await view.shot('#canvas', file);
  if (game.shipNeeded > 0 && gaugeOf(file) === 0) throw new ShipLost('the ship was lost');
  const height = await view.run(shipHeightInPage, fs.readFileSync(file).toString('base64'));
  assert.notEqual(height, null, 'no ship found in the canvas');
  return height;
}

// Reads the ship's height until `done` holds for it; returns that height.
async function waitForShip(game, done, what) {
  const limit = Date.now() + kPlayLimitMs;
  let seen;
  while (Date.now() < limit) {
    seen = await shipHeight(game);
    if (done(seen)) return seen;
  }
  assert.fail(`the ship never ${what} in ${game.name}; last seen at ${seen}`);
}

// Every error the page logged, and in Chromium the browser's own errors
// about the page too.
async function errors(game, view = game.view) {
  return [...(await log(view)).errors, ...(game.browserErrors || [])];
}

// A click (or `press`) starts a game; its whole transcript comes, then the
// full gauge, and a shot fired with Space takes one tick and leaves the
// screen. `keys` is the view the keyboard goes through.
async function startAndShoot(game, { view = game.view, keys = view, press = () => view.click('#start') } = {}) {
  const before = (await log(view)).lines.length;
  await press();
  await waitForLines(view, before + kTranscript.length, 'the loading transcript');
  assert.deepEqual((await log(view)).lines.slice(before, before + kTranscript.length), kTranscript);
  await waitForGauge(game, 10, view);
  if (view === game.view) game.playStarted = Date.now();
  await keys.key('press', 'Space');
  await waitForGauge(game, 9, view);
  await waitForLine(view, 'Deleting a projectile', before + kTranscript.length);
}

// Run in the page: how many times it has asked for each of the game's files,
// whoever answered (the host, or the service worker from its copy, which the
// host never hears of).
function fetchesOfTheGameInPage() {
  return ['zephrane.js', 'zephrane.wasm', 'zephrane.data'].map((file) => performance.getEntriesByType('resource')
    .filter((entry) => new URL(entry.name).pathname.endsWith(`/${file}`)).length);
}

// The game ended, Play again (or `press`) plays a fresh game as the program
// starts: the whole transcript, the start screen, a full gauge, a shot;
// nothing of the game fetched again, from the host or from the worker's
// copy, and every earlier game's sound closed and the new one's running.
async function playAgainPlays(game, { press = () => game.view.click('#again') } = {}) {
  const { view } = game;
  await waitForEnd(view, 'the Play again button');
  // The worker's own first caching is over before the count is taken, where
  // the engine keeps a worker here (Chromium always does).
  if (game.name === 'Chromium') await view.run(() => navigator.serviceWorker.ready.then(() => true));
  const fetched = game.downloads();
  const asked = await view.run(fetchesOfTheGameInPage);
  const navigated = game.navigations ? game.navigations.length : 0;
  const earlier = await view.run(() => window.audioContexts.length);
  await startAndShoot(game, { press });
  assert.deepEqual(game.downloads(), fetched, 'the game\'s files were fetched again');
  assert.deepEqual(await view.run(fetchesOfTheGameInPage), asked, 'the page asked for the game\'s files again');
  if (game.navigations) assert.deepEqual(game.navigations.slice(navigated), [], 'the page was loaded again');
  const sounds = await view.run(() => window.audioContexts.map((audio) => audio.state));
  if (game.soundRuns) assert.deepEqual(sounds, [...Array(earlier).fill('closed'), 'running']);
  else assert.deepEqual(sounds.slice(0, earlier), Array(earlier).fill('closed'));
  assert.deepEqual(await errors(game), []);
}

// Ends the game going on and plays a fresh one, before any enemy is near.
// A ship lost and restarted with Space (a touch on FIRE, say) is back
// on the start screen, which hears no Escape: it is pressed until play ends.
async function freshGame(game) {
  const ended = () => game.view.run(() => !document.getElementById('ended').hidden);
  const limit = Date.now() + kPlayLimitMs;
  while (!await ended()) {
    assert.ok(Date.now() < limit, 'Escape never ended play');
    const now = await game.view.run(() => zephraneFrames);
    await game.view.key('press', 'Escape');
    await waitIn(game.view, (until) => !document.getElementById('ended').hidden || zephraneFrames >= until, now + 3,
      'the end of play or frames after Escape');
  }
  await game.view.click('#again');
  await waitForGauge(game, 10);
  game.playStarted = Date.now();
}

// Enemies come within seconds of a game's start (the first may reach the
// ship about six of the game's seconds in, and the game's seconds are never
// more than the wall clock's) and may ram a ship in their way: a check that
// needs the ship for `needMs` begins only where the game going on has that
// long left before then, and otherwise in a fresh game.
const kSafePlayMs = 5500;
async function youngGame(t, game, needMs) {
  const played = Date.now() - game.playStarted;
  if (played + needMs <= kSafePlayMs) return;
  t.diagnostic(`the game has played ${(played / 1000).toFixed(1)} s, and the check needs ` +
    `${(needMs / 1000).toFixed(1)} s more: a fresh one`);
  await freshGame(game);
}

// Runs a check that needs the ship for about `needMs` of play, in a game
// young enough (youngGame). A check gives its verdict, or its verdict and
// whether the gauge reads lower than the game's own shots explain (an
// enemy's shot may have struck the ship while a slow machine took its
// pictures); where an enemy rammed the ship all the same (the gauge reads 0)
// or struck it, the check is made again in a fresh game. A fault of the
// game's shows in every attempt.
async function inPlay(t, game, needMs, check) {
  const kAttempts = 3;
  for (let attempt = 1; ; ++attempt) {
    await youngGame(t, game, needMs);
    let result;
    game.shipNeeded = (game.shipNeeded || 0) + 1;
    try {
      result = await check();
    } catch (error) {
      if (!(error instanceof ShipLost) || attempt === kAttempts) throw error;
      result = { struck: true, verdict: () => { throw error; } };
    } finally {
      game.shipNeeded -= 1;
    }
    const verdict = typeof result === 'function' ? result : result.verdict;
    if (attempt < kAttempts && (result.struck === true || await readGauge(game) === 0)) {
      t.diagnostic(`attempt ${attempt}: an enemy rammed or struck the ship; again in a fresh game`);
      await freshGame(game);
      continue;
    }
    verdict();
    return;
  }
}

// Play again on a page of Chromium's own whose game stopped (a fault, a lost
// picture): the whole transcript anew, a full gauge, and a shot that costs a
// tick. `transcript` is the page's console record.
async function playAgainAfterAStop(game, page, transcript) {
  const from = transcript.lines.length;
  await page.click('#again');
  await transcript.waitFor((lines) => lines.length >= from + kTranscript.length, 'the transcript again');
  await waitForGauge(game, 10);
  await page.keyboard.press('Space');
  await waitForGauge(game, 9);
}

module.exports = {
  errors, freshGame, inPlay, kFrameCounting, kGameFiles, kGamePath, kLoadLimitMs, kOfflinePath, kPlainPath,
  kPlayLimitMs, kPollMs, kSharedPageScript, compressedBy, log, openHost, options, playAgainAfterAStop, playAgainPlays,
  programs, readGauge, recordConsoleInPage, recordPageInPage, shipHeight, shotFile, startAndShoot, waitFrames, waitForEnd,
  waitForGauge, waitForLine, waitForLines, waitForShip, waitForStatus, waitIn, wanted, youngGame,
};
