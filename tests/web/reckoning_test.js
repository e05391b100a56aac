// The browser tests' own reckoning, which every engine's checks count on,
// checked once here rather than in each browser: the steps the loop's turns
// pay for (tests/web/pacing.js, as app/browser_pacing.h pays them), the
// repeats a held controller button is due (tests/web/pads.js, from
// app/input.h), and the pace read from the ship's travel
// (tests/web/ship_pace.js). Run with node --test.
'use strict';

const assert = require('node:assert/strict');
const { test } = require('node:test');
const { kMostPacedSteps, kPacedStepMs, stepsBetween, stepsPaidFor } = require('./pacing.js');
const { fireRepeatsDue, kFireRepeat } = require('./pads.js');
const { judgePace, kShipStepPixels, paceOver } = require('./ship_pace.js');

// Turns begun `gaps` ms apart, from 1000 ms on the page's clock.
const turnsApart = (...gaps) => gaps.reduce((starts, gap) => [...starts, starts.at(-1) + gap], [1000]);

test('the loop\'s turns pay a step for each 17 ms, carrying what is left over', () => {
  const cases = [
    { gaps: [], steps: 0 },
    { gaps: [16], steps: 0 },
    { gaps: [17], steps: 1 },
    { gaps: [16, 1], steps: 1 },
    { gaps: [8, 8, 8, 8], steps: 1 },
    { gaps: [34], steps: 2 },
    // A turn keeps at most four steps' worth, however long it came after.
    { gaps: [1000], steps: kMostPacedSteps },
    { gaps: [1000, 17], steps: kMostPacedSteps + 1 },
    { gaps: Array(60).fill(1000 / 60), steps: 58 },
  ];
  for (const { gaps, steps } of cases) assert.equal(stepsPaidFor(turnsApart(...gaps)), steps, `${gaps}`);
});

test('what the first turn left owed may add a step, never more', () => {
  const cases = [
    { gaps: [16], least: 0, most: 1 },
    { gaps: [17], least: 1, most: 1 },
    { gaps: [10, 10], least: 1, most: 2 },
    { gaps: [1000], least: kMostPacedSteps, most: kMostPacedSteps },
  ];
  for (const { gaps, least, most } of cases) {
    assert.deepEqual(stepsBetween(turnsApart(...gaps)), { least, most }, `${gaps}`);
    assert.equal(stepsPaidFor(turnsApart(...gaps), kPacedStepMs - 1), most, `${gaps}`);
  }
});

test('a held button repeats as a held key does: once after the delay, then at the rate', () => {
  const { delayMs, perSecond } = kFireRepeat;
  assert.deepEqual([delayMs, perSecond], [500, 30], 'the timing app/input.h gives');
  const cases = [[0, 0], [499, 0], [500, 1], [533, 1], [534, 2], [1000, 16], [1500, 31]];
  for (const [heldMs, repeats] of cases) assert.equal(fireRepeatsDue(heldMs), repeats, `${heldMs} ms`);
});

// A reading of the ship's nose at `at` ms, with the frames counted so far.
const reading = (at, nose, animation, drawn) => ({ at, nose, frames: { animation, drawn, shipless: 0 } });

test('the pace: ticks a second from the nose\'s travel, steps paid, frames, the longest frame', () => {
  const turns = turnsApart(...Array(60).fill(17));
  const pace = paceOver(reading(1000, 200, 10, 10), reading(1000 + 60 * 17, 200 + 60 * kShipStepPixels, 70, 70),
    turns);
  assert.ok(Math.abs(pace.ticks - 1000 / 17) < 1e-9, `${pace.ticks}`);
  assert.ok(Math.abs(pace.paid - 1000 / 17) < 1e-9, `${pace.paid}`);
  assert.ok(Math.abs(pace.animationFrames - 1000 / 17) < 1e-9 && pace.drawnFrames === pace.animationFrames);
  assert.equal(pace.longestFrame, 17);
});

// What judgePace said, and whether it failed.
function judged(hz, pace) {
  const said = [];
  try {
    judgePace({ diagnostic: (line) => said.push(line) }, 'a rate', hz, pace);
    return { failed: null, said };
  } catch (error) {
    return { failed: error.message, said };
  }
}
const pace = (fields) => ({
  ticks: 58.8, paid: 58.8, animationFrames: 60, drawnFrames: 58.8, longestFrame: 20, seconds: 2.2, ...fields,
});

test('a pace is held to the desktop\'s where the machine kept up, and to the steps paid everywhere', () => {
  const cases = [
    { name: 'the desktop\'s pace', pace: pace({}), fails: null },
    { name: 'faster than the desktop', pace: pace({ ticks: 61, paid: 61 }), fails: /faster than the desktop/ },
    { name: 'ticks the steps did not pay for', pace: pace({ ticks: 58, paid: 50 }), fails: /not one tick a step paid/ },
    { name: 'slow on a machine that kept up', pace: pace({ ticks: 50, paid: 50 }), fails: /slower than the desktop/ },
    // A machine that did not keep up is said so, and only the steps paid are held.
    { name: 'slow where frames came few', pace: pace({ ticks: 20, paid: 20, drawnFrames: 5 }), fails: null,
      says: /did not keep up/ },
    { name: 'slow where a frame stalled', pace: pace({ ticks: 50, paid: 50, longestFrame: 200 }), fails: null,
      says: /did not keep up/ },
  ];
  for (const { name, pace: measured, fails, says } of cases) {
    const { failed, said } = judged(null, measured);
    if (fails === null) assert.equal(failed, null, name);
    else assert.match(failed || '', fails, name);
    if (says) assert.ok(said.some((line) => says.test(line)), `${name}: ${said}`);
  }
  // A forced rate the machine could not bring is said so.
  assert.ok(judged(144, pace({ animationFrames: 60 })).said.some((line) => /brings only/.test(line)));
});
