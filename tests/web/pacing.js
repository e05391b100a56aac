// The browser loop's pacing (app/browser_pacing.h) as the browser tests
// reckon with it: from the times the loop's turns began, the game steps they
// ran.
'use strict';

// The game time of each step, and the most steps one animation frame runs.
const kPacedStepMs = 17;
const kMostPacedSteps = 4;

// The steps the loop's turns after the first pay for, as the browser's loop
// pays them: each turn owes the wall time since the one before, at most four
// steps' worth is kept, and each 17 ms kept pays a step. What the first turn
// left owed is not known (`carriedMs`, less than a step): it may add a step.
function stepsPaidFor(loopStarts, carriedMs = 0) {
  let owed = carriedMs;
  let steps = 0;
  for (let turn = 1; turn < loopStarts.length; ++turn) {
    owed = Math.min(owed + loopStarts[turn] - loopStarts[turn - 1], kMostPacedSteps * kPacedStepMs);
    const paid = Math.floor(owed / kPacedStepMs);
    steps += paid;
    owed -= paid * kPacedStepMs;
  }
  return steps;
}

// The fewest and the most steps those turns may have run, whatever the first
// one left owed.
const stepsBetween = (loopStarts) => ({
  least: stepsPaidFor(loopStarts, 0),
  most: stepsPaidFor(loopStarts, kPacedStepMs - 1e-6),
});

module.exports = { kPacedStepMs, kMostPacedSteps, stepsPaidFor, stepsBetween };
