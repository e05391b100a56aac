// The player's input: the keyboard (the gauge full after the start screen,
// a shot with Space, Escape in fullscreen), standard gamepads beside it, the
// thumb controls of a phone as an input source of their own, and a
// touchscreen laptop's keyboard.
'use strict';

const assert = require('node:assert/strict');
const path = require('node:path');
const { chromium } = require('playwright-core');
const {
  errors, inPlay, kPlayLimitMs, log, options, readGauge, shipHeight, waitFrames, waitForEnd, waitForGauge,
  waitForLine, waitForShip,
} = require('../harness.js');
const { kPacedStepMs, stepsBetween } = require('../pacing.js');
const {
  fireRepeatsDue, kBottom, kPadA, kPadBack, kPadDown, kPadLeftY, kPadStart,
} = require('../pads.js');
const { kTranscript } = require('../transcript.js');

// The start screen dims the gauge past what the reader takes for a tick, so
// a full gauge also tells that play has begun and Space will be heard.
async function gaugeFullAfterTheStartScreen(game) {
  await waitForGauge(game, 10);
  await game.view.pageShot(path.join(options.shots, `${game.name.toLowerCase()}.png`));
}

async function spaceFires(game) {
  // Nothing has fired yet, so the line that follows comes from this shot.
  assert.ok(!(await log(game.view)).lines.includes('Deleting a projectile'));
  await game.view.key('press', 'Space');
  await waitForGauge(game, 9);
  await waitForLine(game.view, 'Deleting a projectile');
  assert.deepEqual(await errors(game), []);
}

// The Fullscreen button gives the picture the whole screen, where the
// browser grants it; Escape then only leaves fullscreen, and play goes on.
// `view` is Chromium's page or the frame the game is in; keys go to `page`.
async function fullscreenAndBack(t, page, view) {
  await view.locator('#fullscreen').click();
  const entered = await view.waitForFunction(() => document.fullscreenElement !== null, null, { timeout: 5000 })
    .then(() => true, () => false);
  if (!entered) {
    t.skip('this Chromium grants no fullscreen');
    return;
  }
  assert.equal(await view.evaluate(() => document.fullscreenElement.id), 'stage');
  await page.keyboard.press('Escape');
  await view.waitForFunction(() => document.fullscreenElement === null, null, { timeout: kPlayLimitMs });
  const now = await view.evaluate(() => zephraneFrames);
  await view.waitForFunction((until) => zephraneFrames >= until, now + 30, { timeout: kPlayLimitMs });
  assert.ok(await view.locator('#ended').isHidden());
}

// ---- Gamepads ----------------------------------------------------------

// A standard gamepad plays as a controller plays the desktop game (the
// pads are the page's, as tests/web/pads.js gives them). The first pad is
// plugged in before the game starts, the second during play. Checks that
// need the ship where a game starts it are made after it has been brought
// back there; one that an enemy spoils is made again in a fresh game.
const pads = (game, fn, ...args) => game.view.run(([name, values]) => window.testPads[name](...values), [fn, args]);

// A move short enough to leave the ship well above its bottom bound.
const kMoveMs = 150;
// Where the ship flies at the start of a game, as a share of the picture's
// height, and a little below, which tells it is back up there.
const kStartHeight = 0.4;

// The ship back up near where it starts, with the up arrow.
async function shipBackUp(game) {
  if (await shipHeight(game) <= kStartHeight) return;
  await game.view.key('down', 'ArrowUp');
  await waitForShip(game, (height) => height <= kStartHeight, 'climbed back');
  await game.view.key('up', 'ArrowUp');
  await waitFrames(game.view, 3);
}

// The ship, after the last move, stays where it stopped.
async function stillAfter(game) {
  await waitFrames(game.view, 5);
  const stopped = await shipHeight(game);
  await waitFrames(game.view, 20);
  return [stopped, await shipHeight(game)];
}
const stayed = (start, [stopped, later], what) => {
  assert.ok(stopped > start + 0.02, `the ship did not dive (from ${start} to ${stopped}) before ${what}`);
  assert.ok(Math.abs(later - stopped) < 0.02, `the ship went on from ${stopped} to ${later} after ${what}`);
  assert.ok(stopped < kBottom, `the ship went on to its bottom bound (${stopped}) after ${what}`);
};

// The checks of pads that spend no more than two ticks, by name; the held A,
// which spends most of a gauge, is `heldAFires`.
const padChecks = new Map([
  ['a short press of A fires one shot, of Start another', async (game) => {
    const from = await readGauge(game);
    await pads(game, 'hold', 0, kPadA, 80);
    await waitForGauge(game, from - 1);
    await pads(game, 'hold', 1, kPadStart, 80);
    await waitForGauge(game, from - 2);
    await waitFrames(game.view, 20);
    const gauge = await readGauge(game);
    return { verdict: () => assert.equal(gauge, from - 2), struck: gauge < from - 2 };
  }],
  ['the left stick steers, and a stick let go stops the ship', async (game) => {
    await shipBackUp(game);
    const start = await shipHeight(game);
    await pads(game, 'lean', 0, kPadLeftY, 1);
    await pads(game, 'after', kMoveMs, 'lean', 0, kPadLeftY, 0);
    const heights = await stillAfter(game);
    return () => stayed(start, heights, 'the stick was let go');
  }],
  ['the d-pad steers; a direction one pad holds stays held when another lets go', async (game) => {
    await shipBackUp(game);
    // Only a direction still held takes the ship on to its bottom bound.
    await pads(game, 'press', 1, kPadDown, true);
    await pads(game, 'hold', 0, kPadDown, 100);
    await waitForShip(game, (height) => height > kBottom, 'dived on while the second pad held down');
    await pads(game, 'press', 1, kPadDown, false);
    return () => {};
  }],
  ['the keyboard is a source of its own beside the pads', async (game) => {
    await shipBackUp(game);
    await game.view.key('down', 'ArrowDown');
    await pads(game, 'hold', 1, kPadDown, 100);
    await waitForShip(game, (height) => height > kBottom, 'dived on while the arrow was held');
    await game.view.key('up', 'ArrowDown');
    return () => {};
  }],
  ['an unplugged pad lets go of what it held', async (game) => {
    try {
      await shipBackUp(game);
      const start = await shipHeight(game);
      await pads(game, 'press', 0, kPadDown, true);
      await pads(game, 'after', kMoveMs, 'unplug', 0);
      const heights = await stillAfter(game);
      return () => stayed(start, heights, 'the pad was unplugged');
    } finally {
      // Plugged in again, for another attempt and the checks after.
      if (!await pads(game, 'isPlugged', 0)) await pads(game, 'plug', 0);
    }
  }],
]);

const plugFirstPad = (game) => pads(game, 'plug', 0);
const plugSecondPad = async (game) => {
  await pads(game, 'plug', 1);
  await waitFrames(game.view, 5);
};

// A held A repeats, after half a second, and stops on release. Held 0.65 s
// of the game's time at least, however long the page's clock takes for it
// on a busy machine; the game may see the release later still, so the shots
// are counted against the game time the hold lasted as the game saw it: the
// steps its loop ran from the turn that read the press to the one that read
// the release. Made where a game has just begun, its gauge at 9 or 10.
async function heldAFires(t, game) {
  await inPlay(t, game, 1500, async () => {
    const from = await readGauge(game);
    await pads(game, 'holdSteps', 0, kPadA, Math.ceil(650 / kPacedStepMs));
    await waitFrames(game.view, 3);
    const gauge = await readGauge(game);
    await waitFrames(game.view, 30);
    const later = await readGauge(game);
    const turns = await game.view.run(() => {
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
    const least = from - shotsAfter(steps.most);
    const most = from - shotsAfter(steps.least);
    t.diagnostic(`${game.name}: A held for ${steps.least} to ${steps.most} steps of the game; the gauge reads ` +
      `${gauge} from ${from}, ${least} to ${most} expected`);
    return {
      struck: gauge < least || later < gauge,
      verdict: () => {
        assert.ok(gauge >= least && gauge <= most, `the gauge reads ${gauge} from ${from} after A was held ` +
          `${steps.least} to ${steps.most} steps of the game (${least} to ${most} expected)`);
        assert.equal(later, gauge, 'the shots went on after A was let go');
      },
    };
  });
}

// Back ends play.
async function backQuits(game) {
  await pads(game, 'hold', 1, kPadBack, 80);
  await waitForEnd(game.view, 'the end of play after Back');
  await game.view.pageShot(path.join(options.shots, `${game.name.toLowerCase()}-pads.png`));
  assert.deepEqual(await errors(game), []);
}

// ---- A phone's thumb controls ------------------------------------------

// 12 mm in CSS pixels, the smallest thumb target.
const kThumbPixels = (12 * 96) / 25.4;
const kPhoneLandscape = { width: 844, height: 390 };

// On a phone-sized touch screen, in a page of its own: the thumb controls
// play the game, and the mute control (the page's life) answers a tap.
async function phonePlays(t, { browser, origin, openPage, gameOf, muteOnAPhone }) {
  const { context, page, transcript } = await openPage(browser,
    { viewport: kPhoneLandscape, hasTouch: true, isMobile: true }, 'Tap to start');
  t.after(() => context.close());
  const game = gameOf(page);
  await page.tap('#start');
  const cdp = await context.newCDPSession(page);
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  const centre = async (selector) => {
    const box = await page.locator(selector).boundingBox();
    return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  };
  const gaugeAfterFrames = async (frames) => {
    await waitFrames(game.view, frames);
    return readGauge(game);
  };
  const firePresses = () => page.evaluate(() => window.firePresses);
  const inFreshGame = async () => {
    await page.keyboard.press('Escape');
    await page.locator('#again').waitFor({ state: 'visible', timeout: kPlayLimitMs });
    assert.ok(await page.locator('#pad').isHidden(), 'the controls stay after play ended');
    await page.tap('#again');
    await waitForGauge(game, 10);
    touchGame.playStarted = Date.now();
  };
  // One that an enemy spoils is made again in a fresh game, started with a
  // tap on Play again.
  game.view.click = (selector) => page.tap(selector);
  const touchGame = game;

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
      await waitForGauge(game, 10);
      touchGame.playStarted = Date.now();
      await page.screenshot({ path: path.join(options.shots, 'phone-landscape.png') });
    });

  await t.test('a tap on fire shoots: the gauge drops a tick and the shot leaves the screen', async () => {
    assert.ok(!transcript.lines.includes('Deleting a projectile'));
    const fire = await centre('#fire');
    await page.touchscreen.tap(fire.x, fire.y);
    await waitForGauge(game, 9);
    await transcript.waitFor((lines) => lines.includes('Deleting a projectile'), '"Deleting a projectile"');
  });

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
    const finger = window.testFingers.find((one) => one.identifier === id);
    window.testFingers = window.testFingers.filter((one) => one !== finger);
    finger.target.dispatchEvent(new TouchEvent('touchend', { touches: window.testFingers,
      targetTouches: window.testFingers, changedTouches: [finger], bubbles: true, cancelable: true }));
  }, identifier);

  // Each finger that lands on FIRE fires, whether or not another holds it.
  await t.test('two thumbs alternating on fire each fire', (sub) => inPlay(sub, touchGame, 1000, async () => {
    const before = await readGauge(game);
    const from = (await firePresses()).length;
    await fingerOn('#fire', 1);
    await waitFrames(game.view, 2);
    await fingerOn('#fire', 2);
    await waitFrames(game.view, 2);
    await fingerOff(1);
    await waitFrames(game.view, 2);
    await fingerOn('#fire', 1);
    await waitFrames(game.view, 2);
    await fingerOff(2);
    await fingerOff(1);
    const presses = (await firePresses()).slice(from).filter((press) => !press.repeat);
    const gauge = await gaugeAfterFrames(10);
    return {
      struck: gauge < before - 3,
      verdict: () => {
        assert.equal(presses.length, 3, 'one press for each finger that landed');
        assert.ok(gauge <= before - 3 && gauge > 0, `the gauge reads ${gauge} from ${before} after three landings`);
      },
    };
  }));

  await t.test('holding up climbs, sliding to down dives, lifting the finger stops the ship',
    (sub) => inPlay(sub, touchGame, 2500, async () => {
      const start = await shipHeight(game);
      const up = await centre('#pad .up');
      const down = await centre('#pad .down');
      await touch('touchStart', [{ x: up.x, y: up.y, id: 1 }]);
      const high = await waitForShip(game, (height) => height < start - 0.05, 'climbed');
      await touch('touchMove', [{ x: down.x, y: down.y, id: 1 }]);
      await waitForShip(game, (height) => height > high + 0.05, 'dived');
      await touch('touchEnd', []);
      assert.equal(await page.locator('#pad .held, #fire.held').count(), 0);
      await waitFrames(game.view, 5);
      const stopped = await shipHeight(game);
      await waitFrames(game.view, 30);
      const later = await shipHeight(game);
      return () => assert.ok(Math.abs(later - stopped) < 0.02,
        `the ship went on from ${stopped} to ${later} after the finger lifted`);
    }));

  // The pad is a source of its own: a thumb lifted lets go only of what it
  // held, and an arrow held on a keyboard (a tablet's, a laptop's) stays held.
  // The thumb lifts while the ship is low down; only an arrow still held
  // takes it on up to its top bound, however fast the frames come.
  await t.test('an arrow held on the keyboard survives a thumb lifted from the pad',
    (sub) => inPlay(sub, touchGame, 3000, async () => {
      await page.keyboard.down('ArrowDown');
      await waitForShip(game, (height) => height > 0.7, 'dived');
      await page.keyboard.up('ArrowDown');
      await page.keyboard.down('ArrowUp');
      await fingerOn('#pad .up', 3);
      await waitFrames(game.view, 2);
      await fingerOff(3);
      await waitForShip(game, (height) => height < 0.3, 'climbed on to the top after the thumb lifted');
      await page.keyboard.up('ArrowUp');
      return () => {};
    }));

  await t.test('on a phone the mute control shows, and the end of a touch unlocks the sound',
    () => muteOnAPhone(page, kPhoneLandscape));

  // The held FIRE spends up to most of a gauge: in a fresh game, started
  // with a tap on Play again, the controls gone while play had ended.
  await t.test('a held fire repeats like a held Space: after half a second, then thirty a second', async (sub) => {
    await inFreshGame();
    await inPlay(sub, touchGame, 1500, async () => {
      const before = await readGauge(game);
      const fire = await centre('#fire');
      const from = (await firePresses()).length;
      await touch('touchStart', [{ x: fire.x, y: fire.y, id: 21 }]);
      await page.waitForFunction((count) => window.firePresses.length >= count, from + 4, { timeout: kPlayLimitMs });
      await touch('touchEnd', []);
      const presses = (await firePresses()).slice(from);
      const gauge = await gaugeAfterFrames(10);
      await waitFrames(game.view, 20);
      const later = (await firePresses()).length;
      return {
        struck: gauge < before - presses.length,
        verdict: () => {
          assert.deepEqual(presses.slice(0, 4).map((press) => press.repeat), [false, true, true, true]);
          // Never sooner than the keyboard's: repeat k is due 500 ms + (k - 1) / 30 s after the press.
          for (const [k, press] of presses.entries()) {
            const due = k === 0 ? 0 : 500 + ((k - 1) * 1000) / 30;
            assert.ok(press.at - presses[0].at >= due - 2,
              `repeat ${k} came ${press.at - presses[0].at} ms after the press`);
          }
          // The game fired on the press and the repeats, at most once a
          // frame; the repeats stopped with the finger.
          assert.ok(gauge <= before - 2 && gauge >= before - presses.length,
            `the gauge reads ${gauge} from ${before} after ${presses.length} presses`);
          assert.equal(later, from + presses.length);
        },
      };
    });
    assert.deepEqual(transcript.errors, []);
  });

  await t.test('in portrait the page asks to turn the device', async () => {
    await page.setViewportSize({ width: kPhoneLandscape.height, height: kPhoneLandscape.width });
    await page.locator('#turn').waitFor({ state: 'visible', timeout: kPlayLimitMs });
    await page.screenshot({ path: path.join(options.shots, 'phone-portrait.png') });
  });
}

// A laptop with a touch screen: the page has touch events, but the main
// pointer is fine and the keyboard is right there.
async function touchscreenLaptop(t, { launchOptions, openPage, gameOf }) {
  const laptop = await chromium.launch({ executablePath: options.chromium, ...launchOptions,
    args: [...launchOptions.args, '--touch-events=enabled'] });
  t.after(() => laptop.close());
  const { page, transcript } = await openPage(laptop, { viewport: { width: 700, height: 1000 } }, 'Click to start');
  const game = gameOf(page);
  assert.ok(await page.evaluate(() => 'ontouchstart' in window), 'the page has no touch events');
  assert.ok(await page.locator('#controls .keys-only').isVisible());
  await page.click('#start');
  await waitForGauge(game, 10);
  for (const selector of ['#pad', '#fire', '#turn']) assert.ok(await page.locator(selector).isHidden(), selector);
  await page.keyboard.press('Space');
  await waitForGauge(game, 9);
  assert.deepEqual(transcript.errors, []);
}

module.exports = {
  backQuits, fullscreenAndBack, gaugeFullAfterTheStartScreen, heldAFires, kPhoneLandscape, padChecks, phonePlays,
  plugFirstPad, plugSecondPad, spaceFires, touchscreenLaptop,
};
