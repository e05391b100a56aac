// Measures the frames the browser build draws a second in headless Chromium
// without a GPU (software WebGL), in light play (the first seconds after the
// start screen) and heavier play (later, firing and steering all the while),
// and lists where the page's main thread spends its time during light play,
// from Chromium's own profiler. Not a test: figures for a person to compare builds with.
// Several site folders (builds to compare) are measured in turns, round after
// round, so that a busy machine weighs on each alike.
// Usage: NODE_PATH=build-web/node/node_modules node tests/web/measure_fps.js [--rounds N] SITE_FOLDER...
'use strict';

const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const { chromium } = require('playwright-core');
const { countDrawsInPage } = require('./picture.js');

const { values: settings, positionals: sites } = require('node:util').parseArgs({
  allowPositionals: true,
  options: { rounds: { type: 'string', default: '2' }, chromium: { type: 'string', default: '/usr/bin/chromium' } },
});
const kWindowMs = 3000;
const kHeavyWindows = 8;

function serve(folder) {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.json': 'application/json' };
  const server = http.createServer((request, response) => {
    const name = new URL(request.url, 'http://localhost').pathname;
    const file = path.join(folder, name === '/' ? 'index.html' : path.normalize(name));
    if (!file.startsWith(folder) || !fs.existsSync(file)) return response.writeHead(404).end();
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Frames the game drew in the next `ms` of the page's time, per second.
function framesPerSecond(page, ms) {
  return page.evaluate((span) => new Promise((resolve) => {
    const from = window.drawnFrames;
    const start = performance.now();
    const check = () => {
      const now = performance.now();
      if (now - start >= span) resolve(((window.drawnFrames - from) * 1000) / (now - start));
      else requestAnimationFrame(check);
    };
    requestAnimationFrame(check);
  }), ms);
}

function selfTimes(profile) {
  const byName = new Map();
  const nodes = new Map(profile.nodes.map((node) => [node.id, node]));
  const deltas = profile.timeDeltas;
  let total = 0;
  profile.samples.forEach((id, index) => {
    const frame = nodes.get(id).callFrame;
    const name = `${frame.functionName || '(anonymous)'} ${path.basename(frame.url || '')}`;
    const delta = deltas[index] || 0;
    total += delta;
    byName.set(name, (byName.get(name) || 0) + delta);
  });
  return [...byName].sort((a, b) => b[1] - a[1]).slice(0, 20)
    .map(([name, time]) => `${((100 * time) / total).toFixed(1).padStart(5)}%  ${name}`);
}

async function measure(browser, site, withProfile) {
  const server = await serve(path.resolve(site));
  const page = await browser.newPage({ viewport: { width: 1280, height: 760 } });
  await page.addInitScript(countDrawsInPage);
  await page.goto(`http://127.0.0.1:${server.address().port}/`);
  await page.locator('#status', { hasText: 'Click to start' }).waitFor({ timeout: 120000 });
  await page.click('#start');
  const startScreen = await framesPerSecond(page, 4000);
  // The start screen lasts five seconds of play.
  await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 2000)));
  const light = await framesPerSecond(page, kWindowMs);
  let profile = null;
  if (withProfile) {
    const cdp = await page.context().newCDPSession(page);
    await cdp.send('Profiler.enable');
    await cdp.send('Profiler.start');
    await framesPerSecond(page, kWindowMs);
    ({ profile } = await cdp.send('Profiler.stop'));
  }
  const heavy = [];
  const shots = setInterval(() => page.keyboard.press('Space').catch(() => {}), 250);
  await page.keyboard.down('ArrowRight');
  for (let window = 0; window < kHeavyWindows; ++window) {
    await page.keyboard.up(window % 2 ? 'ArrowUp' : 'ArrowDown');
    await page.keyboard.down(window % 2 ? 'ArrowDown' : 'ArrowUp');
    heavy.push(await framesPerSecond(page, kWindowMs));
  }
  clearInterval(shots);
  await page.close();
  server.close();
  console.log(`${site}: start screen ${startScreen.toFixed(1)}, light play ${light.toFixed(1)}, ` +
    `heavier play ${heavy.map((fps) => fps.toFixed(1)).join(' ')} (slowest ${Math.min(...heavy).toFixed(1)}) fps`);
  if (profile) {
    console.log('  main thread in light play, self time:');
    for (const line of selfTimes(profile).slice(0, 8)) console.log(`  ${line}`);
  }
}

(async () => {
  const browser = await chromium.launch({
    executablePath: settings.chromium,
    args: ['--no-sandbox', '--disable-gpu', '--autoplay-policy=no-user-gesture-required', '--enable-unsafe-swiftshader'],
  });
  for (let round = 0; round < Number(settings.rounds); ++round) {
    for (const site of sites) await measure(browser, site, round === 0);
  }
  await browser.close();
})();
