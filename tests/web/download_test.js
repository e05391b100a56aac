// The page's download of one file (web/download.js), on bodies that arrive
// whole, come compressed, are cut short, stall, or are refused. The fetches are
// made here, and so is time: the watchdog's timer fires when a case says so.
// Run with node --test.
'use strict';

const assert = require('node:assert/strict');
const path = require('node:path');
const { test } = require('node:test');
const { downloadWhole, kStallLimitMs } = require(path.join(__dirname, '..', '..', 'web', 'download.js'));

const kFile = 'zephrane.data';
const kBytes = Uint8Array.from({ length: 1000 }, (_, i) => i % 251);

// Timers that fire only when told: `fire()` runs what is due, as the page's
// would after the limit passed with nothing arriving.
function handTimers() {
  const pending = new Map();
  let next = 0;
  return {
    setTimeout: (run, ms) => {
      pending.set(++next, { run, ms });
      return next;
    },
    clearTimeout: (id) => pending.delete(id),
    armed: () => [...pending.values()].map((timer) => timer.ms),
    fire: () => {
      const due = [...pending.values()];
      pending.clear();
      for (const timer of due) timer.run();
    },
  };
}

// A body that hands over `chunks` and then ends (`ending: 'close'`), fails
// ('break'), or sends nothing more until the download is aborted ('stall').
function body(chunks, ending, signal) {
  let sent = 0;
  return new ReadableStream({
    pull(controller) {
      if (sent < chunks.length) {
        controller.enqueue(chunks[sent++]);
        return undefined;
      }
      if (ending === 'close') controller.close();
      if (ending === 'break') controller.error(new TypeError('network error'));
      if (ending !== 'stall') return undefined;
      return new Promise((resolve) => signal.addEventListener('abort', () => {
        controller.error(new DOMException('aborted', 'AbortError'));
        resolve();
      }));
    },
  }, { highWaterMark: 0 });
}

// A fetch answering as `answer` says: a status, headers, the chunks of the
// body and how it ends; or no answer at all until aborted ('silent').
function hostFetch(answer) {
  return (file, { signal }) => {
    if (answer === 'silent') {
      return new Promise((resolve, reject) => signal.addEventListener('abort',
        () => reject(new DOMException('aborted', 'AbortError'))));
    }
    if (answer === 'unreachable') return Promise.reject(new TypeError('Failed to fetch'));
    const { status = 200, headers = {}, chunks = [kBytes], ending = 'close' } = answer;
    return Promise.resolve(new Response(body(chunks, ending, signal), { status, headers }));
  };
}

const halves = [kBytes.subarray(0, 500), kBytes.subarray(500)];

test('a body is taken only whole: its bytes, its size known or sent, nothing less', async (t) => {
  const cases = [
    { name: 'whole, size known', answer: { chunks: halves }, knownSize: 1000 },
    { name: 'whole, plain with Content-Length', answer: { headers: { 'Content-Length': '1000' } } },
    // The compressed length never holds a decoded body back.
    { name: 'compressed, Content-Length of the compressed bytes', knownSize: 1000,
      answer: { headers: { 'Content-Length': '400', 'Content-Encoding': 'gzip' } } },
    { name: 'no size anywhere', answer: { chunks: halves } },
    { name: 'closed cleanly short, no Content-Length', answer: { chunks: [halves[0]] }, knownSize: 1000,
      fails: /^Could not load zephrane\.data: the download ended after 500 of 1000 bytes\.$/ },
    { name: 'closed cleanly short of Content-Length', answer: { chunks: [halves[0]], headers: { 'Content-Length': '1000' } },
      fails: /ended after 500 of 1000 bytes/ },
    { name: 'longer than the build made it', answer: { chunks: halves }, knownSize: 600,
      fails: /ended after 1000 of 600 bytes/ },
    { name: 'broken off', answer: { chunks: [halves[0]], ending: 'break' }, knownSize: 1000,
      fails: /^Could not load zephrane\.data: the download broke off\.$/ },
    { name: 'refused', answer: { status: 404 }, knownSize: 1000, fails: /: the server answered 404\.$/ },
    { name: 'no network', answer: 'unreachable', knownSize: 1000, fails: /: the network failed\.$/ },
  ];
  for (const { name, answer, knownSize, fails } of cases) {
    await t.test(name, async () => {
      const timers = handTimers();
      const shares = [];
      const loading = downloadWhole(kFile, { fetch: hostFetch(answer), timers, knownSize,
        progress: (received, total) => shares.push([received, total]) });
      if (fails) {
        await assert.rejects(loading, { message: fails });
      } else {
        assert.deepEqual(new Uint8Array(await loading), kBytes);
        const total = knownSize || (answer.headers && answer.headers['Content-Encoding'] ? 0 : 1000);
        assert.deepEqual(shares.at(-1), [1000, answer.headers || knownSize ? total : 0]);
      }
      assert.deepEqual(timers.armed(), [], 'the watchdog outlives the download');
    });
  }
});

test('a download that receives nothing for the limit is given up, its file named', async (t) => {
  const cases = [
    { name: 'no answer at all', answer: 'silent', says: /^Could not load zephrane\.data: nothing arrived for 20 s\.$/ },
    { name: 'stalled mid-body', answer: { chunks: [halves[0]], ending: 'stall' },
      says: /^Could not load zephrane\.data: nothing arrived for 20 s after 500 bytes\.$/ },
  ];
  for (const { name, answer, says } of cases) {
    await t.test(name, async () => {
      const timers = handTimers();
      let received = 0;
      const loading = downloadWhole(kFile, { fetch: hostFetch(answer), timers, knownSize: 1000,
        progress: (bytes) => { received = bytes; } });
      const settled = loading.then(() => 'whole', (error) => error);
      // Wait until the download is waiting on the network, as far as it gets.
      const expected = answer === 'silent' ? 0 : 500;
      while (received < expected) await new Promise((resolve) => setImmediate(resolve));
      await new Promise((resolve) => setImmediate(resolve));
      assert.deepEqual(timers.armed(), [kStallLimitMs]);
      timers.fire();
      const outcome = await settled;
      assert.ok(outcome instanceof Error, `the download ended ${outcome}`);
      assert.match(outcome.message, says);
      assert.deepEqual(timers.armed(), []);
    });
  }

  await t.test('every chunk that arrives gives the download the whole limit again', async () => {
    const timers = handTimers();
    const rearmed = [];
    const counting = { ...timers, setTimeout: (run, ms) => {
      rearmed.push(ms);
      return timers.setTimeout(run, ms);
    } };
    const chunks = Array.from({ length: 10 }, (_, i) => kBytes.subarray(i * 100, (i + 1) * 100));
    const bytes = await downloadWhole(kFile, { fetch: hostFetch({ chunks }), timers: counting, knownSize: 1000,
      stallLimitMs: 1500 });
    assert.equal(bytes.byteLength, 1000);
    // Once before the answer, then before each read: ten chunks and the end.
    assert.deepEqual(rearmed, Array(12).fill(1500));
  });
});
