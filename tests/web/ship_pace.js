// The game's own speed in a browser, read from the ship's travel with an
// arrow held: the part of the speed check every engine's test shares. The
// ship, steered right, travels 5 px a movement tick: its travel per second of
// wall time, read from the frames the game draws, gives the game's ticks a
// second, which must be the desktop's (58.8 on a machine that keeps up, at
// least 56) whatever the rate of the browser's animation frames.
'use strict';

const assert = require('node:assert/strict');
const { kMostPacedSteps, kPacedStepMs, stepsPaidFor } = require('./pacing.js');

// The desktop's movement ticks a second, 17 ms a frame, and the least allowed.
const kDesktopTicksPerSecond = 1000 / kPacedStepMs;
const kLeastTicksPerSecond = 56;
const kShipStepPixels = 5;
// The speed is the desktop's wherever the machine draws this many frames a
// second or more, and no frame takes longer than the steps one frame may
// catch up on (a longer one, the machine stalled, slows the game by design).
const kKeptUpDrawnFrames = 30;
// The ship's nose is followed from where it stands at the start of play to
// here, before the enemies that come in from the right reach it, as a rule.
const kMeasuredNoseTravel = 760;

// Installed before the page loads (it counts on `window.drawnFrames`, which
// the test's own hooks keep), so that one game can be followed through many
// checks. Each turn of the game's loop is noted with the time it began
// (`window.loopStarts`) and the animation frames are counted
// (`pacedFrames.animation`). `window.setAnimationRate(hz)` makes the
// browser's animation frames come on a timer at that rate instead of the
// display's, as on a display of that refresh rate (all callbacks of one
// frame together, each frame on the grid of its period); null gives the
// display's back. While `window.followShip(true)` holds, after each turn that
// drew, the ship's nose is read from the frame just drawn (its rightmost
// column of bright hull colours in the rows where the ship flies level, in
// the picture's pixels): `window.shipTrack`. A drawn frame without the ship
// counts in `pacedFrames.shipless`. The reading costs a read of the frame's
// pixels, which no other check should pay for. `hz` is the rate to start at.
function followShipInPage(hz) {
  window.shipTrack = [];
  window.loopStarts = [];
  window.pacedFrames = { animation: 0, drawn: 0, shipless: 0 };
  const kTop = 200;
  const kRows = 128;
  let band = null;
  let columns = null;
  const readNose = () => {
    const canvas = document.getElementById('canvas');
    const gl = canvas.getContext('webgl2') || canvas.getContext('webgl');
    if (gl === null) return null;
    const width = gl.drawingBufferWidth;
    const scale = gl.drawingBufferHeight / 720;
    const rows = Math.round(kRows * scale);
    if (band === null || band.length !== width * rows * 4) {
      band = new Uint8Array(width * rows * 4);
      columns = new Int32Array(width);
    }
    const bound = gl.getParameter(gl.FRAMEBUFFER_BINDING);
    gl.bindFramebuffer(gl.FRAMEBUFFER, null);
    gl.readPixels(0, gl.drawingBufferHeight - Math.round((kTop + kRows) * scale), width, rows, gl.RGBA,
      gl.UNSIGNED_BYTE, band);
    gl.bindFramebuffer(gl.FRAMEBUFFER, bound);
    columns.fill(0);
    for (let at = 0, x = 0; at < band.length; at += 4) {
      const r = band[at];
      const g = band[at + 1];
      const b = band[at + 2];
      if (b > 200 && g > 150 && b - r > 60) columns[x] += 1;
      if (++x === width) x = 0;
    }
    // The ship: the 128 px wide stretch holding the most hull colours.
    const span = Math.round(128 * scale);
    let best = { count: 0, start: 0 };
    let count = 0;
    for (let x = 0; x < span; ++x) count += columns[x];
    for (let x = 0; x + span <= width; ++x) {
      if (count > best.count) best = { count, start: x };
      count += (x + span < width ? columns[x + span] : 0) - columns[x];
    }
    if (best.count < 40) return null;
    // Its nose may stick out past that stretch, but not a ship's length.
    let nose = Math.min(best.start + 2 * span, width) - 1;
    while (nose > best.start && columns[nose] < 2) --nose;
    return nose / scale;
  };
  let following = false;
  window.followShip = (on) => {
    following = on;
    window.shipTrack = [];
    window.pacedFrames.shipless = 0;
  };
  const afterFrame = (callback) => (time) => {
    const at = performance.now();
    const loop = window.zephraneFrames;
    const drawn = window.drawnFrames;
    callback(time);
    if (window.zephraneFrames === loop) return;
    window.loopStarts.push(at);
    if (window.drawnFrames === drawn) return;
    window.pacedFrames.drawn += 1;
    if (!following) return;
    const nose = readNose();
    if (nose === null) window.pacedFrames.shipless += 1;
    else window.shipTrack.push({ at, nose });
  };
  const own = window.requestAnimationFrame.bind(window);
  const ownCancel = window.cancelAnimationFrame.bind(window);
  // Frames on a timer: callbacks waiting for the next, by ids of their own
  // (far above the browser's, so that a cancel finds the right one).
  let period = null;
  const waiting = new Map();
  let nextId = 1e9;
  let timer = null;
  const runFrame = () => {
    timer = null;
    const callbacks = [...waiting.values()];
    waiting.clear();
    const at = performance.now();
    for (const callback of callbacks) callback(at);
  };
  const request = (callback) => {
    if (period === null) return own(afterFrame(callback));
    const id = nextId++;
    waiting.set(id, afterFrame(callback));
    if (timer === null) {
      const now = performance.now();
      timer = setTimeout(runFrame, (Math.floor(now / period) + 1) * period - now);
    }
    return id;
  };
  window.setAnimationRate = (rate) => { period = rate === null ? null : 1000 / rate; };
  window.setAnimationRate(hz);
  window.requestAnimationFrame = request;
  window.cancelAnimationFrame = (id) => (waiting.has(id) ? waiting.delete(id) : ownCancel(id));
  const countAnimationFrame = () => {
    window.pacedFrames.animation += 1;
    request(countAnimationFrame);
  };
  request(countAnimationFrame);
}

// Run in the page while the arrow is held: the last reading, once its nose is
// past `from`, with the frames counted so far; `{ lost: true }` once more than
// `lost` drawn frames showed no ship (an enemy rammed it).
function shipReadingInPage([from, lost]) {
  const frames = window.pacedFrames;
  if (frames.shipless > lost) return { lost: true };
  const last = window.shipTrack.at(-1);
  return last !== undefined && last.nose > from && { ...last, frames: { ...frames } };
}

// The pace between two readings, `turns` being the loop's turns between them:
// movement ticks a second over that travel, the steps the turns paid for a
// second, the animation frames and frames drawn a second, the longest frame.
function paceOver(under, end, turns) {
  const seconds = (end.at - under.at) / 1000;
  return {
    ticks: (end.nose - under.nose) / kShipStepPixels / seconds,
    paid: stepsPaidFor(turns) / seconds,
    animationFrames: (end.frames.animation - under.frames.animation) / seconds,
    drawnFrames: (end.frames.drawn - under.frames.drawn) / seconds,
    longestFrame: Math.max(...turns.slice(1).map((at, turn) => at - turns[turn])),
    seconds,
  };
}

// Holds a pace measured at `hz` (null: the browser's own rate) to the
// desktop's, where the machine kept up, and says so where it did not.
function judgePace(t, rate, hz, pace) {
  const figures = `${pace.ticks.toFixed(1)} movement ticks a second (${(pace.ticks * kShipStepPixels).toFixed(0)} ` +
    `px/s) over ${pace.seconds.toFixed(1)} s, ${pace.animationFrames.toFixed(1)} animation frames and ` +
    `${pace.drawnFrames.toFixed(1)} drawn frames a second, the longest ${pace.longestFrame.toFixed(0)} ms; ` +
    `the loop's turns paid for ${pace.paid.toFixed(1)} steps a second`;
  t.diagnostic(`${rate}: ${figures}`);
  if (hz !== null && pace.animationFrames < hz * 0.9) {
    t.diagnostic(`${rate}: this machine's software drawing brings only ${pace.animationFrames.toFixed(1)} ` +
      `animation frames a second of the ${hz} asked; the pace is checked at the rate it keeps`);
  }
  // Every step is one movement tick, at the pace the frames pay for,
  // never faster than the desktop.
  assert.ok(pace.ticks <= kDesktopTicksPerSecond * 1.02, `faster than the desktop: ${figures}`);
  assert.ok(Math.abs(pace.ticks - pace.paid) * pace.seconds <= 2, `not one tick a step paid: ${figures}`);
  if (pace.drawnFrames >= kKeptUpDrawnFrames && pace.longestFrame <= kMostPacedSteps * kPacedStepMs) {
    assert.ok(pace.ticks >= kLeastTicksPerSecond, `slower than the desktop: ${figures}`);
  } else {
    t.diagnostic(`${rate}: this machine did not keep up just now (fewer than ${kKeptUpDrawnFrames} frames ` +
      `drawn a second, or a frame longer than ${kMostPacedSteps * kPacedStepMs} ms): the desktop's speed is not ` +
      'checked, only that the game slowed no further than its frames\' time allows');
  }
}

module.exports = {
  followShipInPage, judgePace, kMeasuredNoseTravel, kShipStepPixels, paceOver, shipReadingInPage,
};
