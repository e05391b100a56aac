// Plays the browser build in one engine (--engine chromium, firefox or
// webkit), room by room, in the order a player meets them: one game that the
// checks share (loading, the start screen, a shot, the frames and the
// speed, gamepads, the hidden page, mute, the exact picture, Escape, Play
// again), and afterwards the pages that a check needs fresh (frames of
// portals, a page offline, and in Chromium a phone, and the faults,
// sandboxed frames, a touchscreen laptop, installability, one after
// another). Run through tests/web_test.sh; ZEPHRANE_WEB_TESTS=
// PATTERN runs only the checks whose names match (and what they stand on).
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const { after, test } = require('node:test');
const { engineOpeners } = require('../engines.js');
const harness = require('../harness.js');
const {
  escapeEndsPlay, hiddenAndShown, hiddenAndShownInChromium, lostPictureEndsTheGame, muteChecks, muteOnAPhone,
} = require('./life.js');
const faults = require('./faults.js');
const input = require('./input.js');
const loading = require('./loading.js');
const picture = require('./picture.js');
const speed = require('./speed.js');

const {
  compressedBy, freshGame, inPlay, kFrameCounting, kLoadLimitMs, kPlayLimitMs, openHost, options, playAgainPlays,
  programs, readGauge, recordPageInPage, wanted, youngGame,
} = harness;
const engineName = options.engine;
assert.ok(engineName in engineOpeners, `--engine is one of ${Object.keys(engineOpeners).join(', ')}`);

// Fresh pages of Chromium's own take the game from a path of their own, with
// the test's hooks put in by the driver rather than by the host.
const kFreshPath = '/fresh/zephrane/';
const kLaunchOptions = {
  args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking',
    '--autoplay-policy=no-user-gesture-required', '--enable-unsafe-swiftshader'],
};

// A check of the shared game, skipped where the pattern leaves it out.
const check = (t, name, fn) => t.test(name, { skip: !wanted(name) }, fn);

// The checks that ask for a ship where a game starts it begin in a young
// game, and see that the ship is there: one an enemy rammed all the same
// ends that game for a fresh one.
async function shipInPlay(t, game, needMs) {
  await youngGame(t, game, needMs);
  if (await readGauge(game) !== 0) return;
  t.diagnostic('an enemy rammed the ship; a fresh game');
  await freshGame(game);
}

// ---- Chromium's pages of their own ---------------------------------------

// The console of a page driven by playwright: the game's lines (the page
// logs its standard output; the browser's own notices come as warnings) and
// every error, with a way to wait for a line.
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
    const done = () => {
      if (!predicate(lines)) return false;
      clearTimeout(timer);
      resolve();
      return true;
    };
    if (!done()) waiters.push(done);
  });
  return { lines, errors, waitFor };
}

// A game in a playwright page or frame, seen through the view every engine
// gives (tests/web/engines.js).
function gameOf(target) {
  const page = typeof target.page === 'function' ? target.page() : target;
  return {
    name: 'Chromium',
    view: {
      run: (fn, arg) => target.evaluate(fn, arg),
      click: (selector) => target.locator(selector).click(),
      key: (action, name) => page.keyboard[action](name),
      shot: (selector, file) => target.locator(selector).screenshot({ path: file }),
      pageShot: (file) => page.screenshot({ path: file }),
    },
  };
}

function chromiumPages(browser, host, origin) {
  host.addSite(kFreshPath, options.site, compressedBy);
  // Opens the game's page in a context of its own and waits until it can start.
  const openPage = async (from, contextOptions, ready, { at = kFreshPath, faults: hook = null } = {}) => {
    const context = await from.newContext(contextOptions);
    const page = await context.newPage();
    await page.addInitScript(kFrameCounting);
    await page.addInitScript(recordPageInPage);
    if (hook !== null) await page.addInitScript(hook);
    const transcript = watchConsole(page);
    await page.goto(origin + at);
    await page.locator('#status', { hasText: ready }).waitFor({ timeout: kLoadLimitMs });
    return { context, page, transcript };
  };
  const where = {
    browser, host, origin, openPage, gameOf, watchConsole, kFrameCounting, launchOptions: kLaunchOptions,
    muteOnAPhone, lostPicture: lostPictureEndsTheGame,
  };
  // Each a page of its own, named and run as a group of checks: the phone's
  // first, then the others.
  return [['on a phone-sized touch screen the thumb controls play the game', (t) => input.phonePlays(t, where)],
    ['a touchscreen laptop in a portrait-shaped window plays with the keyboard',
      (t) => input.touchscreenLaptop(t, where)],
    ['embedded as portals embed: keys never scroll the portal, no context menu, small frames filled',
      (t) => loading.embeddedAsPortalsEmbed(t, where)],
    ['where the page cannot load its files, one line says why and what would let it',
      (t) => loading.cannotLoadHere(t, where)],
    ['the service worker clears the caches of every earlier naming, and no other copy\'s',
      (t) => loading.workerClearsEarlierCaches(t, where)],
    ['the page is installable, and two builds on one origin each play without the network',
      (t) => loading.installableAndOffline(t, where)],
    ...faults.brokenDownloads.map((broken) => [
      `a download that fails says which file and why, and Try again loads it: ${broken.name}`,
      (t) => faults.brokenDownloadRetried(t, broken, where)]),
    ...faults.shortDownloads.map((short) => [
      `a download that stalls or ends short names its file, and Try again fetches only what is missing: ${short.name}`,
      (t) => faults.shortDownloadRetried(t, short, where)]),
    ['a game that traps or aborts shows so, and Play again plays a fresh game', (t) => faults.trapsAndAborts(t, where)],
  ];
}

// ---- The game every engine's checks share ---------------------------------

// The checks that need the ship begin in a game that has played a few
// seconds at most (harness.js's youngGame), before any enemy is near: where
// the game going on is older, Escape and Play again give a fresh one first.
async function sharedGame(t, game, served) {
  const chromium = game.name === 'Chromium';
  const pads = game.name !== 'WebKit';
  const { view } = game;
  const padCheck = (name, needMs) => check(t, `a standard gamepad: ${name}`,
    (sub) => inPlay(sub, game, needMs, () => input.padChecks.get(name)(game)));
  const speedAt = (name, hz) => check(t, name, async (sub) => {
    await shipInPlay(sub, game, 3500);
    await speed.keepsTheDesktopsSpeed(sub, game, hz);
  });

  // The first game: loading, the start screen, a shot, the speed, the
  // hidden page, the frames, mute, the picture, the page around it.
  await t.test('compressed downloads load from a sub-path, counted in shares of the sizes the build knows',
    (sub) => loading.loadsCompressed(sub, game, served));
  if (pads) await input.plugFirstPad(game);
  await t.test('the whole loading transcript arrives, with no failure', () => loading.startsWithTheWholeTranscript(game));
  await t.test('after the start screen the canvas shows the scene with a full gauge',
    () => input.gaugeFullAfterTheStartScreen(game));
  game.playStarted = Date.now();
  // Before any enemy fires, so that the shot that leaves the screen is this
  // one; then the ship crosses the picture before the first enemy is near.
  await check(t, 'Space fires a shot that costs a tick and leaves the screen', () => input.spaceFires(game));
  await speedAt(`the game keeps the desktop's speed with an arrow held, at ${game.name}'s own rate`, null);
  if (pads) await input.plugSecondPad(game);
  await check(t, 'silent when hidden: the game stands still, its sound stops, and both go on where they were',
    async (sub) => {
      await shipInPlay(sub, game, 1000);
      if (chromium) await hiddenAndShownInChromium(sub, game);
      else await hiddenAndShown(sub, game);
    });
  if (chromium) {
    await check(t, 'the game draws at most one frame per animation frame of the browser',
      (sub) => speed.drawsOncePerAnimationFrame(sub, game));
    for (const [name, muteCheck] of muteChecks) await check(t, name, () => muteCheck(game));
  }
  await check(t, 'the page shows exactly the colours the game draws', () => picture.showsThePictureDrawn(game));
  if (chromium) {
    await check(t, 'Escape in fullscreen leaves fullscreen and play goes on',
      (sub) => input.fullscreenAndBack(sub, game.pw, game.pw));
    await check(t, 'the picture fills the window with its aspect kept', () => picture.fillsTheWindow(game));
    await check(t, 'a desktop page shows no thumb controls and no request to turn the device',
      () => picture.noThumbControlsOnADesktop(game));
    await check(t, 'the page links the licence, shipped beside it as text', () => loading.linksTheLicence(game));
  }
  await t.test('Escape ends play: the loop stops and the page says so', (sub) => escapeEndsPlay(sub, game));

  // Played again: the speed at other rates, and gamepads.
  await t.test('the Play again button starts a fresh game without a reload or a download', () => playAgainPlays(game));
  if (chromium) await speedAt('the game keeps the desktop\'s speed with animation frames forced to 75 Hz', 75);
  if (pads) {
    await padCheck('a short press of A fires one shot, of Start another', 1500);
    await padCheck('the left stick steers, and a stick let go stops the ship', 1500);
    await padCheck('the d-pad steers; a direction one pad holds stays held when another lets go', 2500);
    await t.test('a standard gamepad: Back quits', () => input.backQuits(game));
  }
  if (chromium) {
    await t.test('Enter starts a fresh game without a reload or a download',
      () => playAgainPlays(game, { press: () => view.key('press', 'Enter') }));
    await speedAt('the game keeps the desktop\'s speed with animation frames forced to 144 Hz', 144);
  } else if (pads) {
    await t.test('after Back, the Play again button starts a fresh game', () => playAgainPlays(game));
  }
  if (pads) {
    await padCheck('the keyboard is a source of its own beside the pads', 2500);
    await padCheck('an unplugged pad lets go of what it held', 1500);
    await check(t, 'a standard gamepad: A held repeats, after half a second, and stops on release',
      (sub) => input.heldAFires(sub, game));
  }

  // Pages of their own, in the same tab: a portal's frame, and a page
  // played offline; light play is measured in the last game so started (the
  // game fresh, its ship still, its one shot gone).
  await check(t, 'inside a cross-origin iframe, a click gives the game the keyboard',
    (sub) => loading.iframeTakesTheKeyboard(sub, game, served));
  if (!chromium) {
    await check(t, 'after one visit, the game loads and plays without the network',
      (sub) => loading.playsOffline(sub, game, served));
  }
  await check(t, 'light play: the frames a second the game draws, beside the engine\'s floor', async (sub) => {
    await speed.lightPlay(sub, game, chromium ? await view.frame() : view);
    await speed.againstTheFloor(sub, game, served.origin);
  });
}

test(`the browser build plays in ${engineName}`, async (t) => {
  fs.mkdirSync(options.shots, { recursive: true });
  const served = await openHost();
  t.after(() => served.host.close());
  const engine = await engineOpeners[engineName](programs);
  t.after(() => engine.close());
  const game = {
    name: engine.name, view: engine.page, picturesFrames: engine.picturesFrames, downloads: served.downloads,
    soundRuns: engine.name === 'Chromium',
  };
  if (engine.playwright) {
    const { page } = engine.playwright;
    game.pw = page;
    game.browserErrors = [];
    game.navigations = [];
    page.on('console', (message) => { if (message.type() === 'error') game.browserErrors.push(message.text()); });
    page.on('pageerror', (error) => game.browserErrors.push(`uncaught: ${error.message}`));
    page.on('framenavigated', (frame) => game.navigations.push(frame.url()));
  }
  await t.test('one game, as a player meets it', (sub) => sharedGame(sub, game, served));
  if (engine.playwright) {
    const pages = chromiumPages(engine.playwright.browser, served.host, served.origin);
    // One at a time: two side by side starved a game's first seconds on a
    // busy machine, and an enemy rammed the ship before a check could see it.
    for (const [name, body] of pages) await check(t, name, body);
  }
});

after(() => speed.printFrames());
