// Gamepads given to a page as a browser gives them, for the browser tests,
// and a controller's held fire as the game times it.
'use strict';

const fs = require('node:fs');
const path = require('node:path');

// Gamepads as the Gamepad API reports them, played by the test: a browser's
// list from navigator.getGamepads(), a fresh snapshot at each call with a
// null where no pad is, and gamepadconnected and gamepaddisconnected on the
// window. Each pad has the standard mapping's 17 buttons and 4 axes.
//
// Each change to a pad is noted with when it was made and when the game
// first read the pads after it (SDL reads them in a frame step's first poll
// of events); with the turns of the game's loop and the times they began
// (`window.loopStarts`, which followShipInPage in tests/web/ship_pace.js
// keeps), a check can tell how much game time lay between two changes as the
// game saw them. `pacing` gives the loop's step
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
    isPlugged: (index) => slots[index] !== null,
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
  const header = fs.readFileSync(path.join(__dirname, '..', '..', 'app', 'input.h'), 'utf8');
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

module.exports = {
  fireRepeatsDue, gamepadsInPage, kBottom, kFireRepeat, kPadA, kPadBack, kPadDown, kPadLeftY, kPadStart,
};
