// Faults, each in a page of its own: downloads cut short, refused, stalled
// or ended short, and Try again; a game that traps or aborts, and Play again.
'use strict';

const assert = require('node:assert/strict');
const path = require('node:path');
const {
  compressedBy, kLoadLimitMs, kPlayLimitMs, options, playAgainAfterAStop, waitForGauge,
} = require('../harness.js');
const { kTranscript } = require('../transcript.js');

// Every share of the download the loading line showed, in percent.
async function sharesShown(page) {
  const texts = await page.evaluate(() => window.statusTexts);
  return texts.map((text) => /(\d+)%/.exec(text)).filter((match) => match).map((match) => Number(match[1]));
}

// A download that fails says which file and why, and Try again loads it.
// No service worker: its own caching of the files would take the fault.
const kFaultyPath = '/faulty/';
const brokenDownloads = [
  { fault: 'cut', file: 'zephrane.data', name: 'zephrane.data, cut short',
    says: /^Could not load zephrane\.data: the download broke off/ },
  { fault: 'refuse', file: 'zephrane.wasm', name: 'zephrane.wasm, refused',
    says: /^Could not load zephrane\.wasm: the server answered 404/ },
];
async function brokenDownloadRetried(t, { fault, file, says }, { browser, host, openPage, gameOf }) {
  // A site of its own, so that a case run beside another takes its own fault.
  const at = `${kFaultyPath}${fault}/`;
  host.addSite(at, options.site, compressedBy);
  host.failNext(at + file, fault);
  const { context, page, transcript } = await openPage(browser, { viewport: { width: 1280, height: 760 },
    serviceWorkers: 'block' }, 'Could not load', { at });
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
  await waitForGauge(gameOf(page), 10);
  assert.deepEqual(transcript.lines.slice(0, kTranscript.length), kTranscript);
  for (const share of await sharesShown(page)) assert.ok(share <= 100, `${share}%`);
}

// A download that stalls or ends short names its file, and Try again
// fetches only what is missing. The page's patience, shortened for the test
// from a player's 20 s; the files come plain, as a compressing host would
// take its own time over them.
const kStallLimitMs = 2000;
const kPatiencePath = '/patience/';
const shortDownloads = [
  { fault: 'stall', file: 'zephrane.data', kept: 'zephrane.wasm',
    name: 'zephrane.data, stalled mid-body on an open connection',
    says: /^Could not load zephrane\.data: nothing arrived for 2 s after \d+ bytes\.$/ },
  { fault: 'short', file: 'zephrane.wasm', kept: 'zephrane.data',
    name: 'zephrane.wasm, closed cleanly short, with no length',
    says: /^Could not load zephrane\.wasm: the download ended after \d+ of \d+ bytes\.$/ },
];
async function shortDownloadRetried(t, { fault, file, kept, says }, { browser, host, origin, gameOf, kFrameCounting }) {
  // A site of its own, so that a case run beside another takes its own fault.
  const at = `${kPatiencePath}${fault}/`;
  host.addSite(at, options.site, () => 'plain');
  const requested = (name) => host.requests.get(at + name) || 0;
  host.failNext(at + file, fault);
  const context = await browser.newContext({ viewport: { width: 1280, height: 760 }, serviceWorkers: 'block' });
  t.after(() => context.close());
  const page = await context.newPage();
  await page.addInitScript((limit) => { window.zephraneStallLimitMs = limit; }, kStallLimitMs);
  await page.addInitScript(kFrameCounting);
  const before = { file: requested(file), kept: requested(kept) };
  await page.goto(origin + at);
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
  await waitForGauge(gameOf(page), 10);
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

// A game that traps, then one that aborts, each shows so, stops drawing and
// closes its sound, and Play again plays a fresh game after it; the last
// such game ends as any does. `lostPicture`, run first on the same page,
// ends its game by a lost picture, and Play again plays after that too.
async function trapsAndAborts(t, { browser, openPage, gameOf, lostPicture }) {
  const { context, page, transcript } = await openPage(browser, { viewport: { width: 1280, height: 760 } },
    'Click to start', { faults: faultHookInPage });
  t.after(() => context.close());
  const game = gameOf(page);
  await page.click('#start');
  await t.test('a lost picture ends the game with a line and Play again, never black with play going on',
    () => lostPicture(game, page, transcript));
  for (const fault of ['trap', 'abort']) {
    await t.test(`a forced ${fault}`, async () => {
      await waitForGauge(game, 9);
      await page.evaluate((kind) => { window.zephraneFault = kind; }, fault);
      await page.locator('#ended').waitFor({ state: 'visible', timeout: kPlayLimitMs });
      assert.equal(await page.locator('#ended-line').textContent(), 'The game stopped on an error');
      assert.ok(transcript.errors.some((line) => line.startsWith('The game stopped on an error')), transcript.errors);
      await page.screenshot({ path: path.join(options.shots, `stopped-${fault}.png`) });
      // The stopped game draws nothing more, and its sound is closed.
      const stopped = await page.evaluate(() => [window.animationFrames, window.drawnFrames]);
      await page.waitForFunction((until) => window.animationFrames >= until, stopped[0] + 20,
        { timeout: kPlayLimitMs });
      assert.equal(await page.evaluate(() => window.drawnFrames), stopped[1]);
      assert.equal(await page.evaluate(() => window.audioContexts.at(-1).state), 'closed');
      await playAgainAfterAStop(game, page, transcript);
    });
  }
  await t.test('after a game that stopped on an error, the next ends as any game does', async () => {
    await page.keyboard.press('Escape');
    await page.locator('#ended').waitFor({ state: 'visible', timeout: kPlayLimitMs });
    assert.equal(await page.locator('#ended-line').textContent(), 'Game over');
  });
}

module.exports = {
  brokenDownloadRetried, brokenDownloads, shortDownloadRetried, shortDownloads, trapsAndAborts,
};
