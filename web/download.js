// One file of the game fetched whole, or not at all. A plain script for the
// page (its functions become the page's) and a module for node's test runner,
// which hands it fetches and timers of its own.
'use strict';

// How long a download may receive nothing (no answer, no byte) before it is
// given up: a phone changing networks or a stuck proxy keeps the connection
// open and sends nothing, forever.
const kStallLimitMs = 20000;

function loadFailure(file, what) {
  return new Error(`Could not load ${file}: ${what}.`);
}

// Resolves to the file's bytes. A download is measured by the bytes it
// delivers: hosts compress what they serve, and then Content-Length counts the
// compressed bytes while the body hands over the whole file, so only an
// unencoded body is held to it. `knownSize`, the size the build wrote into the
// page, holds every body to it, so that a body cut short by a clean close, with
// no length to betray it, never reaches the game. `progress(received, total)`
// follows it, total 0 where no size is known. `again` marks a second try,
// which goes past the browser's HTTP cache: the failed try may have left an
// entry there that the browser would wait on.
// `fetch` and `timers` ({ setTimeout, clearTimeout }) are the page's own.
async function downloadWhole(file, { fetch, timers, knownSize = 0, stallLimitMs = kStallLimitMs,
  progress = () => {}, again = false }) {
  const watchdog = new AbortController();
  let stalled = false;
  let timer = null;
  const rearm = () => {
    timers.clearTimeout(timer);
    timer = timers.setTimeout(() => {
      stalled = true;
      watchdog.abort();
    }, stallLimitMs);
  };
  const stallLine = () => `nothing arrived for ${Math.round(stallLimitMs / 1000)} s`;
  rearm();
  try {
    let response;
    try {
      response = await fetch(file, { signal: watchdog.signal, cache: again ? 'no-store' : 'default' });
    } catch (error) {
      throw loadFailure(file, stalled ? stallLine() : 'the network failed');
    }
    if (!response.ok) throw loadFailure(file, `the server answered ${response.status} ${response.statusText}`.trim());
    const encoding = response.headers.get('Content-Encoding');
    const length = Number(response.headers.get('Content-Length'));
    const sent = (encoding === null || encoding === 'identity') && length > 0 ? length : 0;
    const total = knownSize > 0 ? knownSize : sent;
    const chunks = [];
    let received = 0;
    try {
      const reader = response.body.getReader();
      for (;;) {
        rearm();
        const { done, value } = await reader.read();
        if (done) break;
        chunks.push(value);
        received += value.length;
        progress(received, total);
      }
    } catch (error) {
      throw loadFailure(file, stalled ? `${stallLine()} after ${received} bytes` : 'the download broke off');
    }
    for (const expected of [sent, knownSize]) {
      if (expected > 0 && received !== expected) {
        throw loadFailure(file, `the download ended after ${received} of ${expected} bytes`);
      }
    }
    const bytes = new Uint8Array(received);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.length;
    }
    return bytes.buffer;
  } finally {
    timers.clearTimeout(timer);
  }
}

if (typeof module !== 'undefined') module.exports = { downloadWhole, kStallLimitMs };
