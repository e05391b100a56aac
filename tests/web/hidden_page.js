// A page hidden and shown, and its sound, for the browser tests' checks that
// a hidden game stands still and falls silent. Each function runs in the page.
'use strict';

// Put into a page before its own script: every sound context the page
// makes, in `window.audioContexts`.
function recordSoundInPage() {
  window.audioContexts = [];
  const Audio = window.AudioContext;
  window.AudioContext = class extends Audio {
    constructor(...settings) {
      super(...settings);
      window.audioContexts.push(this);
    }
  };
}

// Drivers keep every page visible: the page is given the state a browser
// gives a hidden or shown tab, and told, as a browser tells it.
function setVisibilityInPage(visibility) {
  Object.defineProperty(document, 'visibilityState', { value: visibility, configurable: true });
  Object.defineProperty(document, 'hidden', { value: visibility === 'hidden', configurable: true });
  document.dispatchEvent(new Event('visibilitychange'));
}

// The states of the sound contexts not closed (those of ended games are).
function openSoundStatesInPage() {
  return window.audioContexts.filter((audio) => audio.state !== 'closed').map((audio) => audio.state);
}

module.exports = { openSoundStatesInPage, recordSoundInPage, setVisibilityInPage };
