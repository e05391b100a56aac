// The page's life around the game: hidden and shown again, muted, and the
// keys that belong to the page rather than the game. A plain script for the
// page; keepPageLife() is called once, before the page's own key listeners.
'use strict';

// Every sound context made on the page, the game's among them (SDL makes its
// own): made before the game's script runs, so none escapes.
function watchAudioContexts() {
  const contexts = new Set();
  for (const name of ['AudioContext', 'webkitAudioContext']) {
    const Original = window[name];
    if (typeof Original !== 'function') continue;
    window[name] = class extends Original {
      constructor(...settings) {
        super(...settings);
        contexts.add(this);
        this.addEventListener('statechange', () => {
          if (this.state === 'closed') contexts.delete(this);
        });
      }
    };
  }
  return contexts;
}

// `playing()` gives the game being played, or null; each game has hold() and
// carryOn() (web/silence.js) to pause and resume its loop. `mute` is the
// page's button, `ownsKeys` the part of the page whose buttons and links keep
// Space and Enter from the game.
function keepPageLife({ playing, mute, ownsKeys }) {
  const contexts = watchAudioContexts();
  let muted = false;
  let held = null;
  const hidden = () => document.visibilityState === 'hidden';
  const soundWanted = () => !hidden() && !muted;

  // A context that comes back to life when it should be quiet (SDL's own
  // gesture listeners resume it) is quietened again; one that should play
  // waits for a gesture when the browser will not resume it without one.
  function applySound() {
    for (const context of contexts) {
      if (!soundWanted() && context.state === 'running') context.suspend().catch(() => {});
      if (soundWanted() && context.state === 'suspended') context.resume().catch(() => {});
    }
  }
  function watch(context) {
    if (context.zephraneWatched) return;
    context.zephraneWatched = true;
    context.addEventListener('statechange', () => {
      if (!soundWanted() && context.state === 'running') context.suspend().catch(() => {});
    });
  }

  // A hidden page stands still: the game's loop is paused where it is and
  // resumed from there, so nothing moves while nobody sees it.
  function applyLoop() {
    const game = playing();
    if (held !== null && held !== game) held = null;
    if (game === null) return;
    if (typeof game.hold !== 'function') return;
    if (hidden() && held === null) {
      game.hold();
      held = game;
    } else if (!hidden() && held === game) {
      held = null;
      game.carryOn();
    }
  }
  function apply() {
    for (const context of contexts) watch(context);
    applyLoop();
    applySound();
  }
  document.addEventListener('visibilitychange', apply);

  // The choice lasts as long as the page: the game stores nothing, nor does
  // the page for it.
  function showMute() {
    mute.textContent = muted ? 'Unmute' : 'Mute';
    mute.setAttribute('aria-pressed', String(muted));
  }
  mute.addEventListener('click', (event) => {
    muted = !muted;
    showMute();
    apply();
    // A click leaves the keyboard with the game; a key press on the button
    // (Tab, then Space or Enter) stays on it.
    const canvas = document.getElementById('canvas');
    if (event.detail > 0 && playing() !== null && canvas) canvas.focus();
  });
  showMute();

  // Browsers let sound start only on a gesture, and on touch screens the end
  // of a touch is the gesture that counts (not its start, which SDL listens
  // for).
  for (const type of ['keydown', 'mousedown', 'pointerdown', 'touchend']) {
    window.addEventListener(type, apply, { capture: true, passive: true });
  }

  // Tab moves through the page's buttons and links, even while the game,
  // which would keep it, has the keyboard; Space and Enter on one of them
  // press it without reaching the game.
  const pageKey = (event) => event.key === 'Tab' ||
    ((event.key === ' ' || event.key === 'Enter') && event.target instanceof Element && ownsKeys.contains(event.target));
  for (const type of ['keydown', 'keyup', 'keypress']) {
    window.addEventListener(type, (event) => {
      if (pageKey(event)) event.stopImmediatePropagation();
    }, true);
  }

  // A page inside a portal's frame: keys that would scroll never reach past
  // it to the embedding page, whether or not the game is playing.
  const kScrollKeys = new Set(['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', ' ', 'PageUp', 'PageDown',
    'Home', 'End']);
  window.addEventListener('keydown', (event) => {
    const onControl = event.target instanceof Element && event.target.closest('button, a') !== null;
    if (kScrollKeys.has(event.key) && !(event.key === ' ' && onControl)) event.preventDefault();
  }, true);

  return {
    // A game just started: it runs only if the page is seen.
    gameStarted: apply,
  };
}
