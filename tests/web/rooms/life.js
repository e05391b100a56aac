// The page's life around the game: hidden, it stands still and falls
// silent, and both go on where they were when shown; a mute control that
// answers the keyboard and touch; Escape ends play and the loop stops; a
// lost picture ends the game with a line and Play again.
'use strict';

const assert = require('node:assert/strict');
const path = require('node:path');
const {
  errors, kPlayLimitMs, options, playAgainAfterAStop, shipHeight, waitFrames, waitForGauge, waitIn,
} = require('../harness.js');
const { openSoundStatesInPage, setVisibilityInPage } = require('../hidden_page.js');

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
const waitForSound = async (view, state, limitMs = kPlayLimitMs) => assert.notEqual(
  await view.run(soundBecomesInPage, [state, limitMs]), null,
  `the sound still ${JSON.stringify(await soundStates(view))} ${limitMs} ms later, not ${state}`);
const frameCounts = (view) => view.run(() => ({
  loop: zephraneFrames, drawn: window.drawnFrames, browser: window.animationFrames, at: performance.now(),
}));

// The ship's travel a movement tick with the down arrow held
// (app/frame_step.cpp's kDownStep), in pixels of the game's 720 high picture.
const kShipDownStepPixels = 10;

// Chromium, in the game going on (the ship at the left, where it is read):
// hidden, the sound is suspended within a second, no frame runs and the
// picture stays; shown again, the game goes on from where it stood, with no
// jump, and its sound resumes.
async function hiddenAndShownInChromium(t, game) {
  const { view } = game;
  const page = game.pw;
  assert.deepEqual(await soundStates(view), ['running']);
  const kHiddenMs = 3000;

  let stood;
  await t.test('hidden: the sound is suspended within a second, no frame runs, the picture stays', async () => {
    const shown = await view.run(() => performance.now());
    await view.run(setVisibilityInPage, 'hidden');
    await waitForSound(view, 'suspended', 1000);
    const held = await frameCounts(view);
    const picture = await page.locator('#canvas').screenshot();
    stood = await shipHeight(game);
    // An arrow pressed while nobody sees the page waits for it.
    await page.keyboard.down('ArrowDown');
    await page.waitForFunction((until) => performance.now() >= until, shown + kHiddenMs, { timeout: kPlayLimitMs });
    const after = await frameCounts(view);
    assert.ok(after.browser > held.browser + 10, 'the browser drew no frames meanwhile');
    assert.deepEqual([after.loop, after.drawn], [held.loop, held.drawn], 'the game ran while hidden');
    assert.ok(picture.equals(await page.locator('#canvas').screenshot()), 'the picture changed while hidden');
    assert.deepEqual(await soundStates(view), ['suspended']);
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
    await waitFrames(view, 3);
    const height = await shipHeight(game);
    const [releasedAfter, readAfter] = await page.evaluate(() => [window.releasedAfter, window.releaseReadAfter]);
    await waitForSound(view, 'running');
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
}

// Firefox and WebKit, as in Chromium's check: hidden, the game runs no frame
// and its sound is suspended within a second; shown again, both go on. Where
// an engine's sound never runs here, it says so and checks the rest.
async function hiddenAndShown(t, game) {
  const { view } = game;
  const sounding = (await soundStates(view)).includes('running');
  if (!sounding) {
    t.diagnostic(`${game.name}'s sound does not run here (${JSON.stringify(await soundStates(view))}): ` +
      'its suspension is not checked, only that the game stands still and goes on');
  }
  const kHiddenAnimationFrames = 30;
  await view.run(setVisibilityInPage, 'hidden');
  if (sounding) {
    const waited = await view.run(soundBecomesInPage, ['suspended', 1000]);
    assert.notEqual(waited, null, `the sound still ${JSON.stringify(await soundStates(view))} a second after hiding`);
    t.diagnostic(`${game.name}: the sound suspended ${waited.toFixed(0)} ms after the page was hidden`);
  }
  const held = await frameCounts(view);
  await waitIn(view, (until) => window.animationFrames >= until, held.browser + kHiddenAnimationFrames,
    `${kHiddenAnimationFrames} animation frames while hidden`);
  const hidden = await frameCounts(view);
  assert.deepEqual([hidden.loop, hidden.drawn], [held.loop, held.drawn], 'the game ran while hidden');
  if (sounding) assert.ok((await soundStates(view)).every((state) => state === 'suspended'));
  await view.run(setVisibilityInPage, 'visible');
  await waitIn(view, (until) => window.drawnFrames >= until, held.drawn + 5, 'frames drawn once shown again');
  if (sounding) await waitForSound(view, 'running');
  assert.deepEqual(await errors(game), []);
}

// Chromium: Tab reaches the mute button past the game, which hears neither
// Tab nor the keys that press it; a click on mute silences it and leaves the
// keyboard with the game; nothing is stored.
const muteChecks = [
  ['Tab reaches the mute button past the game, which hears neither Tab nor the keys that press it',
    async ({ view, pw: page }) => {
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
      await waitForSound(view, 'suspended', 1000);
      assert.equal(await page.locator('#mute').getAttribute('aria-pressed'), 'true');
      assert.equal(await page.locator('#mute').textContent(), 'Unmute');
      // The game plays on, silent.
      await waitFrames(view, 10);
      await page.keyboard.press('Enter');
      await waitForSound(view, 'running');
      assert.equal(await page.locator('#mute').textContent(), 'Mute');
      assert.deepEqual(await page.evaluate(() => window.heardKeys), [], 'the game heard the page\'s keys');
    }],
  ['a click on mute silences it and leaves the keyboard with the game; nothing is stored',
    async ({ view, pw: page }) => {
      await page.click('#mute');
      await waitForSound(view, 'suspended', 1000);
      assert.equal(await page.evaluate(() => document.activeElement.id), 'canvas');
      // Muted stays muted through hiding and showing.
      await view.run(setVisibilityInPage, 'hidden');
      await view.run(setVisibilityInPage, 'visible');
      await waitFrames(view, 5);
      assert.deepEqual(await soundStates(view), ['suspended']);
      await page.click('#mute');
      await waitForSound(view, 'running');
      assert.deepEqual(await page.evaluate(() => [localStorage.length, sessionStorage.length, document.cookie]),
        [0, 0, '']);
    }],
];

// On a phone (Chromium's page of a phone's shape) the mute control shows,
// and the end of a touch unlocks the sound the browser held back.
async function muteOnAPhone(page, screen) {
  const view = { run: (fn, arg) => page.evaluate(fn, arg) };
  assert.ok(await page.locator('#mute').isVisible());
  const box = await page.locator('#mute').boundingBox();
  assert.ok(box.x >= 0 && box.y >= 0 && box.x + box.width <= screen.width, JSON.stringify(box));
  await page.tap('#mute');
  await waitForSound(view, 'suspended', 1000);
  await page.tap('#mute');
  await waitForSound(view, 'running');
  // Sound that the browser held back, as phones do until a touch ends: a
  // touch's start alone does not let it out, its end does.
  await page.evaluate(() => window.audioContexts.filter((audio) => audio.state !== 'closed')[0].suspend());
  await waitForSound(view, 'suspended');
  const now = await page.evaluate(() => zephraneFrames);
  await page.waitForFunction((until) => zephraneFrames >= until, now + 10, { timeout: kPlayLimitMs });
  assert.deepEqual(await soundStates(view), ['suspended']);
  await page.evaluate(() => document.dispatchEvent(new TouchEvent('touchend', { bubbles: true })));
  await waitForSound(view, 'running', 1000);
}

// Escape ends play: the loop stops, the page says so, the sound is closed.
async function escapeEndsPlay(t, game) {
  const { view } = game;
  await view.key('press', 'Escape');
  await waitIn(view, () => !document.getElementById('ended').hidden, undefined, 'the end of play');
  assert.equal(await view.run(() => document.getElementById('ended-line').textContent), 'Game over');
  const stopped = await frameCounts(view);
  await waitIn(view, (until) => window.animationFrames >= until, stopped.browser + 30, '30 animation frames');
  const after = await frameCounts(view);
  assert.deepEqual([after.loop, after.drawn], [stopped.loop, stopped.drawn]);
  const sounds = await view.run(() => window.audioContexts.map((audio) => audio.state));
  assert.ok(sounds.length > 0 && sounds.every((state) => state === 'closed'), JSON.stringify(sounds));
  t.diagnostic(`the page alone: ${((after.browser - stopped.browser) * 1000 / (after.at - stopped.at)).toFixed(1)} ` +
    'animation frames per second');
  await view.pageShot(path.join(options.shots, `${game.name.toLowerCase()}-ended.png`));
}

// A lost picture (WebGL context loss) ends the game with a line and Play
// again, never black with play going on; the stopped game draws nothing, its
// sound is closed, and Play again plays. `page` is Chromium's, its game
// started.
async function lostPictureEndsTheGame(game, page, transcript) {
  await waitForGauge(game, 10);
  await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const gl = canvas.getContext('webgl2') || canvas.getContext('webgl');
    gl.getExtension('WEBGL_lose_context').loseContext();
  });
  await page.locator('#ended').waitFor({ state: 'visible', timeout: kPlayLimitMs });
  assert.match(await page.locator('#ended-line').textContent(), /^The picture was lost/);
  await page.screenshot({ path: path.join(options.shots, 'picture-lost.png') });
  const stopped = await frameCounts(game.view);
  await page.waitForFunction((until) => window.animationFrames >= until, stopped.browser + 20, { timeout: kPlayLimitMs });
  const after = await frameCounts(game.view);
  assert.deepEqual([after.loop, after.drawn], [stopped.loop, stopped.drawn], 'the game played on');
  assert.equal(await page.evaluate(() => window.audioContexts.at(-1).state), 'closed');
  await playAgainAfterAStop(game, page, transcript);
  assert.deepEqual(transcript.errors, []);
}

module.exports = {
  escapeEndsPlay, hiddenAndShown, hiddenAndShownInChromium, lostPictureEndsTheGame, muteChecks, muteOnAPhone,
  soundStates,
};
