// The game's speed and its frames: at most one frame drawn per animation
// frame of the browser and one in each that pays for a step; the desktop's
// speed with an arrow held, at the browser's own rate and at others; the
// frames drawn a second in light play beside the engine's floor.
'use strict';

const assert = require('node:assert/strict');
const { framesPerSecond } = require('../engines.js');
const {
  errors, freshGame, kPlayLimitMs, shotFile, waitIn,
} = require('../harness.js');
const {
  judgePace, kMeasuredNoseTravel, paceOver, shipReadingInPage,
} = require('../ship_pace.js');

// A few seconds of play at the browser's pace.
const kCountedFrames = 120;
// How long frames are counted, in the game and in the floor.
const kMeasureMs = 4000;

// The loop turns once per animation frame, and draws in each one whose time
// pays for a 17 ms step: at least in every frame 17 ms after the last.
async function drawsOncePerAnimationFrame(t, game) {
  const { view } = game;
  const counts = () => view.run(() => ({
    loop: zephraneFrames, drawn: window.drawnFrames, browser: window.animationFrames, at: performance.now(),
    paying: window.framesPayingAStep,
  }));
  const before = await counts();
  await waitIn(view, (until) => zephraneFrames >= until, before.loop + kCountedFrames, `${kCountedFrames} frames`);
  const after = await counts();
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
  assert.deepEqual(await errors(game), []);
}

// The nose's place that tells the ship is back at the left of the picture,
// where it starts (its nose at 228) and where the checks that read it look.
const kNoseBackLeft = 300;

// With animation frames at `hz` (null: the browser's own rate), holds the
// right arrow while the ship crosses the left of the picture from where it
// stands at the start of a game: its ticks a second over that travel, the
// ticks the loop's turns paid for, the animation frames and frames drawn a
// second. Then steers it back to the left. Null when an enemy rammed the ship
// on its way.
async function measureShipPace(game, hz) {
  const { view } = game;
  await view.run((rate) => {
    window.setAnimationRate(rate);
    window.followShip(true);
  }, hz);
  try {
    const still = await waitIn(view, () => window.shipTrack.length > 0 &&
      { nose: window.shipTrack.at(-1).nose, ...window.pacedFrames }, undefined, 'the ship in a drawn frame');
    await view.key('down', 'ArrowRight');
    // Each reading is the ship as drawn in a turn of the loop, and the time
    // the turn began. From one that shows it under way, until its nose is
    // past the measured travel.
    const reading = (from) => waitIn(view, shipReadingInPage, [from, still.shipless + 10], 'the ship under way');
    const under = await reading(still.nose);
    const end = under.lost ? under : await reading(kMeasuredNoseTravel);
    await view.key('up', 'ArrowRight');
    assert.deepEqual(await errors(game), []);
    if (end.lost) {
      await view.shot('#canvas', shotFile(game.name, `pace-${hz || 'own'}-lost`));
      return null;
    }
    const turns = await view.run(([from, to]) => window.loopStarts.filter((at) => at >= from && at <= to),
      [under.at, end.at]);
    const pace = paceOver(under, end, turns);
    await view.run(() => window.setAnimationRate(null));
    // Back to the left, where the checks that follow look for the ship; an
    // enemy met on the way ends this game for a fresh one.
    await view.key('down', 'ArrowLeft');
    const back = await waitIn(view, ([nose, lost]) => (window.pacedFrames.shipless > lost ? 'lost'
      : window.shipTrack.at(-1).nose < nose && 'back'), [kNoseBackLeft, end.frames.shipless + 10],
    'the ship back at the left');
    await view.key('up', 'ArrowLeft');
    if (back === 'lost') await freshGame(game);
    return pace;
  } finally {
    await view.run(() => {
      window.setAnimationRate(null);
      window.followShip(false);
    });
  }
}

// The game keeps the desktop's speed (tests/web/ship_pace.js) at `hz`, in the
// game going on, which must have just begun.
async function keepsTheDesktopsSpeed(t, game, hz) {
  const rate = hz === null ? `${game.name} at its own rate` : `animation frames forced to ${hz} Hz`;
  let pace = null;
  for (let attempt = 1; pace === null; ++attempt) {
    pace = await measureShipPace(game, hz);
    if (pace === null) {
      assert.ok(attempt < 3, 'an enemy rammed the ship in every attempt');
      t.diagnostic(`${rate}: attempt ${attempt}: an enemy rammed the ship; again in a fresh game`);
      await freshGame(game);
    }
  }
  judgePace(t, rate, hz, pace);
}

// Frames a second of each engine, printed together at the end.
const framesSeen = [];
function printFrames() {
  for (const { engine, game, floor } of framesSeen) {
    console.log(`# ${engine}: the game ${game.toFixed(1)} frames a second in light play, its floor ` +
      `${floor.toFixed(1)}: ${(game / floor).toFixed(2)} of the floor`);
  }
}

// Light play (the start screen gone, the ship still, its one shot gone) in
// `view`, the page or frame of a game just started: the frames the game
// draws a second, a measurement to set beside the engine's floor, and a
// check only that frames come.
async function lightPlay(t, game, view) {
  game.lightPlay = await framesPerSecond(view, 'game', kMeasureMs);
  t.diagnostic(`${game.name}: the game draws ${game.lightPlay.toFixed(1)} frames a second in light play`);
  assert.ok(game.lightPlay > 0, 'no frames drawn');
}

// The engine's floor, in the game's tab once play is over there.
async function againstTheFloor(t, game, origin) {
  const { view } = game;
  await view.goto(`${origin}/floor.html`);
  await waitIn(view, () => window.floorFrames > 10, undefined, 'the floor\'s frames', kPlayLimitMs);
  const floor = await framesPerSecond(view, 'floor', kMeasureMs);
  const played = game.lightPlay;
  assert.ok(floor > 0, 'the floor drew no frames');
  if (played === undefined) return;
  framesSeen.push({ engine: game.name, game: played, floor });
  t.diagnostic(`${game.name}: the game ${played.toFixed(1)} frames a second, the floor ${floor.toFixed(1)}, ` +
    `ratio ${(played / floor).toFixed(2)}`);
}

module.exports = { againstTheFloor, drawsOncePerAnimationFrame, keepsTheDesktopsSpeed, lightPlay, printFrames };
