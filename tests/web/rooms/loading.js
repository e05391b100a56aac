// Loading as hosts serve the game: compressed from a sub-path, plain with
// and without Content-Length, inside cross-origin frames of portals (where
// keys never scroll the portal, no context menu opens, and frames of the
// game's shape are filled), after one visit without the network; where the
// page cannot load its files (a sandboxed frame, a page opened from disk) it
// says why in one line; the service worker's caches; installability; the
// licence the page links to.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { chromium } = require('playwright-core');
const {
  errors, kGameFiles, kGamePath, kLoadLimitMs, kPlainPath, kOfflinePath, kPlayLimitMs, log, options, startAndShoot,
  waitFrames, waitForGauge, waitForLines, waitForStatus,
} = require('../harness.js');
const { fullscreenAndBack } = require('./input.js');
const { kTranscript } = require('../transcript.js');

// Every share of the download the loading line showed, in percent.
async function sharesShown(view) {
  const texts = await view.run(() => window.statusTexts);
  return texts.map((text) => /(\d+)%/.exec(text)).filter((match) => match).map((match) => Number(match[1]));
}
const countedToTheWhole = (shares) => assert.ok(
  shares.length > 0 && shares.every((share) => share <= 100) && shares.at(-1) === 100, `${shares}`);

// The page of the game that checks share, loaded from a sub-path with its
// wasm gzip-compressed and its data brotli-compressed, Content-Length giving
// the compressed size. The host compresses what the browser accepts: an
// engine that takes no brotli over plain HTTP gets that file as it is, and
// says so; Chromium takes both compressed. The page counts the bytes that
// arrive against the sizes the build wrote into it.
async function loadsCompressed(t, game, { host, origin }) {
  const { view } = game;
  await view.goto(origin + kGamePath);
  await waitForStatus(view, 'Click to start');
  const files = ['zephrane.wasm', 'zephrane.data'];
  const sizes = await view.run((names) => names.map((file) => {
    const entry = performance.getEntriesByName(new URL(file, location.href).href)[0];
    return entry ? [entry.encodedBodySize, entry.decodedBodySize] : null;
  }), files);
  assert.ok(kGameFiles.every((file) => host.requests.get(kGamePath + file) >= 1));
  const compressed = files.filter((file, index) => {
    const { encoding, accepted } = host.sent.get(kGamePath + file);
    if (encoding === null) t.diagnostic(`${game.name} took ${file} plain: it accepts only "${accepted}"`);
    else assert.ok(sizes[index][0] < sizes[index][1], `${file}: ${JSON.stringify(sizes[index])}`);
    return encoding !== null;
  });
  if (game.name === 'Chromium') {
    assert.deepEqual(compressed, files, 'the host sent the files uncompressed');
    countedToTheWhole(await sharesShown(view));
  }
  assert.ok(compressed.length > 0, `${game.name} took no file compressed`);
}

// A click starts the game, and the whole loading transcript arrives, with no
// failure.
async function startsWithTheWholeTranscript(game) {
  const { view } = game;
  await view.click('#start');
  await waitForLines(view, kTranscript.length, 'the whole transcript');
  assert.deepEqual((await log(view)).lines.slice(0, kTranscript.length), kTranscript);
  assert.deepEqual(await errors(game), []);
}

// The portal is another origin: the same host reached by another name. It
// allows the frame fullscreen.
const kPortal = '/portal.html';
const addPortal = (host, origin) => host.addPage(kPortal, '<!doctype html><title>Portal</title>' +
  `<link rel="icon" href="data:,"><body style="margin:0"><iframe src="${origin}${kPlainPath}" width="1000" ` +
  'height="620" allow="fullscreen; autoplay" style="border:0"></iframe>');

// Inside a cross-origin iframe, a click into the frame starts the game and
// gives it the keyboard. Sent plain with Content-Length, the files' size is
// known: in Chromium the line counts up in shares, to 100% and never past it,
// and the fullscreen button works where the portal allows it.
async function iframeTakesTheKeyboard(t, game, { host, origin }) {
  const { view } = game;
  addPortal(host, origin);
  await view.goto(`http://localhost:${host.port}${kPortal}`);
  const frame = await view.frame();
  await waitForStatus(frame, 'Click to start');
  if (game.name === 'Chromium') countedToTheWhole(await sharesShown(frame));
  if (!game.picturesFrames) {
    // Its driver pictures an element inside a frame from the wrong place,
    // so the gauge cannot be read there: Space is pressed until the game
    // says its shot has left the screen (the start screen loses the
    // presses before it).
    t.diagnostic(`${game.name}'s driver cannot picture the frame's canvas: the shot is read from the game's lines`);
    const before = (await log(frame)).lines.length;
    await frame.click('#start');
    await waitForLines(frame, before + kTranscript.length, 'the loading transcript');
    assert.deepEqual((await log(frame)).lines.slice(before, before + kTranscript.length), kTranscript);
    const limit = Date.now() + kPlayLimitMs;
    while (!(await log(frame)).lines.slice(before).includes('Deleting a projectile')) {
      assert.ok(Date.now() < limit, 'no shot left the screen after Space');
      await view.key('press', 'Space');
      await waitFrames(frame, 3);
    }
  } else {
    await startAndShoot(game, { view: frame, keys: view });
  }
  await view.pageShot(path.join(options.shots, `${game.name.toLowerCase()}-iframe.png`));
  if (game.name === 'Chromium') {
    const inner = await (await game.pw.$('iframe')).contentFrame();
    assert.ok(await inner.locator('#fullscreen').isVisible());
    await t.test('the fullscreen button works where the portal allows it', (sub) => fullscreenAndBack(sub, game.pw, inner));
  }
  assert.deepEqual(await errors(game, frame), []);
}

// After one visit, the game loads and plays without the network, served by
// the service worker; where an engine keeps no worker it says so and checks
// that the page plays from the network.
async function playsOffline(t, game, { host, origin }) {
  const { view } = game;
  await view.goto(origin + kOfflinePath);
  await waitForStatus(view, 'Click to start');
  const worker = await view.run(async () => {
    if (!('serviceWorker' in navigator)) return 'no serviceWorker in navigator';
    const ready = await Promise.race([navigator.serviceWorker.ready.then(() => 'ready'),
      new Promise((resolve) => setTimeout(() => resolve('not ready in 30 s'), 30000))]);
    return ready;
  });
  const warned = (await log(view)).lines.concat((await log(view)).errors).filter((line) => /offline/i.test(line));
  if (worker !== 'ready') {
    t.diagnostic(`${game.name} keeps no service worker here (${worker}; ${warned.join(' ')}): offline play ` +
      'is not checked in it; the page still loads and plays from the network');
    await startAndShoot(game);
    return;
  }
  host.setOffline(true);
  try {
    await view.reload();
    await waitForStatus(view, 'Click to start');
    assert.ok(await view.run(() => navigator.serviceWorker.controller !== null), 'no worker controls the page');
    await startAndShoot(game);
  } finally {
    host.setOffline(false);
  }
  assert.deepEqual(await errors(game), []);
}

// ---- Chromium's pages of their own --------------------------------------

// The page links the licence, shipped beside it as text.
async function linksTheLicence(game) {
  const page = game.pw;
  const link = page.locator('#controls a', { hasText: 'licence' });
  const response = await page.request.get(new URL(await link.getAttribute('href'), page.url()).href);
  assert.equal(response.status(), 200);
  assert.match(response.headers()['content-type'], /^text\/plain/);
  assert.deepEqual(await response.body(), fs.readFileSync(options.licence));
}

// A portal's page holding the game's frame, sandboxed as `sandbox` says (no
// attribute when null), in a page `pageHeight` pixels high when given.
function portalPage(src, { width = 1000, height = 620, sandbox = null, allow = '', pageHeight = null } = {}) {
  const sandboxed = sandbox === null ? '' : ` sandbox="${sandbox}"`;
  const body = pageHeight === null ? 'margin:0' : `margin:0;height:${pageHeight}px`;
  return `<!doctype html><title>Portal</title><link rel="icon" href="data:,"><body style="${body}">` +
    `<iframe src="${src}" width="${width}" height="${height}" style="border:0;display:block"${sandboxed}` +
    ` allow="${allow}"></iframe><p>The portal's own page goes on below.</p></body>`;
}

// Where the page cannot load its files, one line says why and what would let it.
async function cannotLoadHere(t, { browser, host, origin, gameOf, watchConsole, kFrameCounting }) {
  // A host that lets every origin read the game: a sandboxed frame then plays.
  const kOpenPath = '/open/zephrane/';
  host.addSite(kOpenPath, options.site, () => 'plain', { cors: true });
  host.addPage('/sandboxed.html', portalPage(`${origin}${kPlainPath}`, { sandbox: 'allow-scripts' }));
  host.addPage('/sandboxed-open.html', portalPage(`${origin}${kOpenPath}`, { sandbox: 'allow-scripts' }));
  host.addPage('/scriptless.html', portalPage(`${origin}${kPlainPath}`, { sandbox: '' }));
  const context = await browser.newContext({ viewport: { width: 1040, height: 660 } });
  t.after(() => context.close());
  const page = await context.newPage();
  await page.addInitScript(kFrameCounting);
  const transcript = watchConsole(page);
  const frame = page.frameLocator('iframe');
  // No call the page makes (the service worker's, above all) may stop it
  // before its line is written.
  const uncaught = () => transcript.errors.filter((line) => /^uncaught|serviceWorker|Uncaught/.test(line));

  await t.test('in a frame sandboxed without allow-same-origin, from a host that allows only itself', async () => {
    await page.goto(`${origin}/sandboxed.html`);
    await frame.locator('#status', { hasText: 'sandboxed without allow-same-origin' }).waitFor({ timeout: kLoadLimitMs });
    t.diagnostic(await frame.locator('#status').textContent());
    assert.match(await frame.locator('#status').textContent(), /add allow-same-origin \(beside allow-scripts\)/);
    assert.ok(await frame.locator('#retry').isHidden(), 'Try again could not help');
    assert.deepEqual(uncaught(), []);
  });

  await t.test('in a frame sandboxed without allow-same-origin, from a host that allows every origin: it plays',
    async () => {
      await page.goto(`${origin}/sandboxed-open.html`);
      await frame.locator('#status', { hasText: 'Click to start' }).waitFor({ timeout: kLoadLimitMs });
      await frame.locator('#start').click();
      const game = gameOf(await (await page.$('iframe')).contentFrame());
      await waitForGauge(game, 10);
      await page.keyboard.press('Space');
      await waitForGauge(game, 9);
      assert.deepEqual(uncaught(), []);
    });

  await t.test('in a frame sandboxed without allow-scripts, the frame says it needs them', async () => {
    await page.goto(`${origin}/scriptless.html`);
    const line = frame.getByText('add allow-scripts to the frame');
    await line.waitFor({ timeout: kLoadLimitMs });
    assert.ok(await line.isVisible());
  });

  await t.test('opened from disk', async () => {
    await page.goto(`file://${path.resolve(options.site, 'index.html')}`);
    await page.locator('#status', { hasText: 'opened from disk' }).waitFor({ timeout: kLoadLimitMs });
    t.diagnostic(await page.locator('#status').textContent());
    assert.match(await page.locator('#status').textContent(), /serve its folder over http/);
    assert.ok(await page.locator('#retry').isHidden());
    assert.deepEqual(uncaught(), []);
  });
}

// The service worker clears the caches of every earlier naming, and no
// other copy's.
async function workerClearsEarlierCaches(t, { browser, host, origin }) {
  const kStalePath = '/stale/zephrane/';
  host.addSite(kStalePath, options.site, () => 'plain');
  host.addPage('/blank.html', '<!doctype html><title>Blank</title><link rel="icon" href="data:,">');
  const context = await browser.newContext({ viewport: { width: 1280, height: 760 } });
  t.after(() => context.close());
  const page = await context.newPage();
  await page.goto(`${origin}/blank.html`);
  const others = ['zephrane /another/copy/ 0123456789abcdef', 'a neighbour\'s cache'];
  await page.evaluate(async (names) => {
    for (const name of names) await (await caches.open(name)).put('/kept', new Response('kept'));
  }, ['zephrane-abc123', ...others]);
  await page.goto(origin + kStalePath);
  await page.locator('#status', { hasText: 'Click to start' }).waitFor({ timeout: kLoadLimitMs });
  await page.waitForFunction(async () => (await navigator.serviceWorker.ready).active.state === 'activated', null,
    { timeout: kLoadLimitMs, polling: 100 });
  const names = await page.evaluate(() => caches.keys());
  t.diagnostic(names.join(' | '));
  assert.ok(!names.includes('zephrane-abc123'), 'the earlier naming\'s cache is still there');
  for (const name of others) assert.ok(names.includes(name), `${name} is gone`);
  assert.ok(names.some((name) => name.startsWith(`zephrane ${kStalePath} `)), 'no cache of its own');
}

// Embedded as portals embed, in a page taller than the window whose frame
// is not allowed fullscreen: keys never scroll the portal, no context menu,
// small frames filled.
async function embeddedAsPortalsEmbed(t, { browser, host, origin, gameOf }) {
  host.addPage('/tall-portal.html', portalPage(`${origin}${kPlainPath}`, { width: 836, height: 470,
    allow: 'autoplay', pageHeight: 4000 }));
  // Room for the largest frame; the portal's page is taller still.
  const context = await browser.newContext({ viewport: { width: 1100, height: 700 } });
  t.after(() => context.close());
  const page = await context.newPage();
  const frame = page.frameLocator('iframe');
  await page.goto(`http://localhost:${host.port}/tall-portal.html`);
  await frame.locator('#status', { hasText: 'Click to start' }).waitFor({ timeout: kLoadLimitMs });
  const inner = await (await page.$('iframe')).contentFrame();
  const game = gameOf(inner);

  await t.test('where the portal does not allow fullscreen, the button is hidden', async () => {
    assert.ok(await frame.locator('#fullscreen').isHidden());
  });

  await frame.locator('#start').click();
  await waitForGauge(game, 10);
  const scrolled = () => page.evaluate(() => [window.scrollX, window.scrollY]);

  await t.test('arrow keys and Space never scroll the page around the frame, in play or after it', async () => {
    for (const key of ['ArrowDown', 'ArrowUp', 'ArrowRight', 'ArrowLeft', 'Space', 'PageDown', 'End']) {
      await page.keyboard.press(key);
    }
    await page.keyboard.down('ArrowDown');
    await waitFrames(game.view, 20);
    await page.keyboard.up('ArrowDown');
    assert.deepEqual(await scrolled(), [0, 0]);
    await page.keyboard.press('Escape');
    await frame.locator('#ended').waitFor({ state: 'visible', timeout: kPlayLimitMs });
    for (const key of ['ArrowDown', 'PageDown', 'ArrowRight']) await page.keyboard.press(key);
    assert.deepEqual(await scrolled(), [0, 0]);
    // The portal's own page still scrolls with its own keys (the check
    // above could not fail otherwise).
    await page.locator('p').click();
    await page.keyboard.press('PageDown');
    await page.waitForFunction(() => window.scrollY > 0, null, { timeout: kPlayLimitMs });
    await page.evaluate(() => window.scrollTo(0, 0));
    await frame.locator('#again').click();
    await waitForGauge(game, 10);
  });

  await t.test('no context menu and no selection over the game', async () => {
    await inner.evaluate(() => {
      window.menus = [];
      window.addEventListener('contextmenu', (event) => window.menus.push(event.defaultPrevented));
    });
    await frame.locator('#canvas').click({ button: 'right' });
    await frame.locator('#canvas').click({ button: 'right', position: { x: 20, y: 400 } });
    assert.deepEqual(await inner.evaluate(() => window.menus), [true, true]);
    assert.equal(await inner.evaluate(() => getComputedStyle(document.getElementById('stage')).userSelect), 'none');
    assert.equal(await inner.evaluate(() => document.getSelection().toString()), '');
    await frame.locator('#canvas').focus();
  });

  for (const [width, height] of [[640, 360], [836, 470], [1031, 580]]) {
    await t.test(`in a ${width}x${height} frame the picture fills it at 16:9, and the links are reachable`, async () => {
      await page.evaluate(([w, h]) => {
        const element = document.querySelector('iframe');
        element.width = w;
        element.height = h;
      }, [width, height]);
      await inner.waitForFunction(([w, h]) => window.innerWidth === w && window.innerHeight === h, [width, height],
        { timeout: kPlayLimitMs });
      await waitFrames(game.view, 5);
      const room = await page.locator('iframe').boundingBox();
      const picture = await frame.locator('#canvas').boundingBox();
      const message = `picture ${JSON.stringify(picture)} in the frame ${JSON.stringify(room)}`;
      assert.ok(Math.abs(picture.width * 9 / 16 - picture.height) <= 1, message);
      assert.ok(picture.x >= room.x - 0.5 && picture.y >= room.y - 0.5 && picture.x + picture.width <= room.x + room.width + 0.5 &&
        picture.y + picture.height <= room.y + room.height + 0.5, `cut off: ${message}`);
      assert.ok(room.width - picture.width <= 1 && room.height - picture.height <= 1, `not filled: ${message}`);
      await page.screenshot({ path: path.join(options.shots, `frame-${width}x${height}.png`), clip: room });
      // From the game, Tab goes through the page's links, each inside the
      // frame and shown while it has the keyboard.
      await frame.locator('#canvas').focus();
      for (const wanted of ['mute', 'licence']) {
        await page.keyboard.press('Tab');
        const focused = await inner.evaluate(() => {
          const element = document.activeElement;
          return { id: element.id || element.textContent, box: element.getBoundingClientRect().toJSON() };
        });
        assert.ok(focused.id.toLowerCase().includes(wanted), `Tab reached ${focused.id}`);
        const { x, y, right, bottom } = focused.box;
        assert.ok(x >= 0 && y >= 0 && right <= width && bottom <= height, `${wanted} at ${JSON.stringify(focused.box)}`);
        await inner.waitForFunction(() => getComputedStyle(document.getElementById('controls')).opacity === '1', null,
          { timeout: kPlayLimitMs });
        if (wanted === 'mute') {
          await page.screenshot({ path: path.join(options.shots, `frame-${width}x${height}-links.png`), clip: room });
        }
      }
      await frame.locator('#canvas').focus();
    });
  }
}

// A copy of the site as the next build would be: another page, and so a
// service worker with another cache name.
function anotherBuild(folder) {
  const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'zephrane-build-'));
  // The site's own folder, where build-web/site is a link to another's.
  fs.cpSync(fs.realpathSync(folder), copy, { recursive: true });
  fs.appendFileSync(path.join(copy, 'index.html'), '<!-- the next build -->\n');
  const worker = path.join(copy, 'sw.js');
  const stamped = fs.readFileSync(worker, 'utf8').replace(/(const kCache = `\$\{kScopeCaches\})([0-9a-f]+)`/,
    (whole, start, hash) => `${start}${[...hash].reverse().join('')}\``);
  assert.notEqual(stamped, fs.readFileSync(worker, 'utf8'), 'no cache name found in the service worker');
  fs.writeFileSync(worker, stamped);
  return copy;
}

// The page is installable, and two builds on one origin each play without
// the network. A browser profile of its own: Chromium installs nothing from a
// private (incognito) context, which is what a new context of a running
// browser is.
async function installableAndOffline(t, { host, origin, launchOptions, watchConsole, kFrameCounting, gameOf }) {
  const kBuildPaths = ['/builds/1/', '/builds/2/'];
  const secondBuild = anotherBuild(options.site);
  host.addSite(kBuildPaths[0], options.site, () => 'chunked');
  host.addSite(kBuildPaths[1], secondBuild, () => 'chunked');
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'zephrane-web-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: options.chromium, viewport: { width: 1280, height: 760 }, ...launchOptions,
  });
  t.after(async () => {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
    fs.rmSync(secondBuild, { recursive: true, force: true });
  });
  const page = context.pages()[0] || await context.newPage();
  await page.addInitScript(kFrameCounting);
  const transcript = watchConsole(page);
  const game = gameOf(page);
  for (const build of kBuildPaths) {
    await page.goto(origin + build);
    await page.locator('#status', { hasText: 'Click to start' }).waitFor({ timeout: kLoadLimitMs });
    await page.evaluate(() => navigator.serviceWorker.ready);
  }

  await t.test('Chromium finds nothing against installing it', async () => {
    const cdp = await context.newCDPSession(page);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);
    const manifest = await (await page.request.get(new URL('manifest.json', page.url()).href)).json();
    for (const icon of manifest.icons) {
      const picture = await page.request.get(new URL(icon.src, page.url()).href);
      assert.equal(picture.status(), 200, icon.src);
      const body = await picture.body();
      assert.equal(`${body.readUInt32BE(16)}x${body.readUInt32BE(20)}`, icon.sizes, icon.src);
    }
  });

  await t.test('each build keeps its own offline copy, named for its path', async () => {
    const cached = await page.evaluate(async () => {
      const names = await caches.keys();
      return Promise.all(names.map(async (name) => [name, (await (await caches.open(name)).keys()).length]));
    });
    assert.deepEqual(cached.map(([name]) => name.split(' ').slice(0, 2).join(' ')).sort(),
      kBuildPaths.map((build) => `zephrane ${build}`));
    const files = cached[0][1];
    assert.ok(files > 5 && cached.every(([, count]) => count === files), JSON.stringify(cached));
  });

  for (const build of kBuildPaths) {
    await t.test(`offline, ${build} loads from its own copy and plays`, async () => {
      await context.setOffline(true);
      const before = transcript.lines.length;
      const opened = await page.goto(origin + build);
      assert.ok(opened.fromServiceWorker(), 'the page did not come from the worker');
      await page.locator('#status', { hasText: 'Click to start' }).waitFor({ timeout: kLoadLimitMs });
      await page.click('#start');
      // The last page's game may still have printed a line or two (a shot
      // leaving the screen) after the count was taken.
      const fresh = (lines) => lines.slice(before + Math.max(0, lines.slice(before).indexOf(kTranscript[0])));
      await transcript.waitFor((lines) => fresh(lines).length >= kTranscript.length, 'transcript offline');
      assert.deepEqual(fresh(transcript.lines).slice(0, kTranscript.length), kTranscript);
      await waitForGauge(game, 10);
      await page.keyboard.press('Space');
      await waitForGauge(game, 9);
      await transcript.waitFor((lines) => fresh(lines).includes('Deleting a projectile'), '"Deleting a projectile"');
      assert.deepEqual(transcript.errors, []);
    });
  }
}

module.exports = {
  cannotLoadHere, embeddedAsPortalsEmbed, iframeTakesTheKeyboard, installableAndOffline, linksTheLicence,
  loadsCompressed, playsOffline, startsWithTheWholeTranscript, workerClearsEarlierCaches,
};
