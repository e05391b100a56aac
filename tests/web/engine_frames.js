// Compares browser builds by the frames they draw a second in each engine,
// in light play (the start screen gone, nothing pressed), beside the
// engine's floor (a page that only clears a WebGL canvas of the game's size
// every frame), and lists where each engine's threads spend their time per
// frame drawn, read from /proc: the engine's own work (its compositor, its
// WebGL process) apart from the software rasteriser's threads (llvmpipe,
// SwiftShader) that draw what the page asks. Not a test: figures for a person
// to compare builds with. Builds are measured in turns, round after round,
// so that a busy machine weighs on each alike.
// Usage, with the engines test's packages (scripts/install-deps):
//   NODE_PATH=build-web/node/node_modules xvfb-run -a -s "-screen 0 1600x1000x24" \
//     node tests/web/engine_frames.js [--rounds N] [--engines chromium,firefox,webkit] SITE_FOLDER...
'use strict';

const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { parseArgs } = require('node:util');
const { engineOpeners, framesPerSecond, kFloorPage } = require('./engines.js');
const { countDrawsInPage } = require('./picture.js');
const { startHost } = require('./host.js');

const { values: settings, positionals: sites } = parseArgs({
  allowPositionals: true,
  options: {
    rounds: { type: 'string', default: '3' },
    engines: { type: 'string', default: 'chromium,firefox,webkit' },
  },
});
const where = (program) => execFileSync('sh', ['-c', `command -v ${program}`], { encoding: 'utf8' }).trim();
const programs = {
  chromium: where('chromium'),
  firefox: where('firefox-esr'),
  webkitDriver: where('WebKitWebDriver'),
  minibrowser: execFileSync('sh', ['-c', "dpkg -L libwebkit2gtk-4.1-0 | grep '/MiniBrowser$' | head -n 1"],
    { encoding: 'utf8' }).trim(),
};
// Each engine's processes, by their command lines.
const kProcesses = { chromium: /chromium/, firefox: /firefox/, webkit: /WebKit|MiniBrowser/ };
const kMeasureMs = 4000;
// The start screen lasts five seconds of play; light play follows.
const kStartScreenMs = 5500;

// CPU time so far of every thread of the processes whose command line
// matches, in clock ticks, by thread.
function threadTimes(pattern) {
  const times = new Map();
  for (const pid of fs.readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      if (!pattern.test(fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8'))) continue;
      for (const tid of fs.readdirSync(`/proc/${pid}/task`)) {
        const stat = fs.readFileSync(`/proc/${pid}/task/${tid}/stat`, 'utf8');
        const name = stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')'));
        const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
        times.set(`${pid}/${tid}`, { name, ticks: Number(fields[11]) + Number(fields[12]) });
      }
    } catch {
      // A process that ended meanwhile.
    }
  }
  return times;
}

// Milliseconds of CPU per frame drawn, summed over threads of the same name
// (numbered workers counted together), the largest first.
function perFrame(before, after, frames) {
  const kTicksPerSecond = 100;
  const byName = new Map();
  for (const [id, { name, ticks }] of after) {
    const spent = ticks - (before.has(id) ? before.get(id).ticks : 0);
    const kind = name.replace(/[-\d#]+$/, '');
    byName.set(kind, (byName.get(kind) || 0) + (spent * 1000) / kTicksPerSecond / frames);
  }
  const all = [...byName.values()].reduce((sum, ms) => sum + ms, 0);
  const largest = [...byName].sort((a, b) => b[1] - a[1]).slice(0, 4)
    .map(([name, ms]) => `${name} ${ms.toFixed(1)}`).join(', ');
  return `${all.toFixed(1)} ms a frame (${largest})`;
}

// Frames a second drawn in the page now open, counted by the page's clock,
// and the engine's CPU per frame meanwhile.
async function measure(engine, counter, pattern) {
  const before = threadTimes(pattern);
  const started = Date.now();
  const rate = await framesPerSecond(engine.page, counter, kMeasureMs);
  const frames = (rate * (Date.now() - started)) / 1000;
  return { rate, cpu: perFrame(before, threadTimes(pattern), Math.max(frames, 1)) };
}

async function waitIn(view, fn, arg) {
  for (const limit = Date.now() + 180000; Date.now() < limit;) {
    if (await view.run(fn, arg)) return;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error(`waited in vain for ${fn}`);
}

async function lightPlay(engine, url, pattern) {
  await engine.page.goto(url);
  await waitIn(engine.page, () => document.getElementById('status') !== null &&
    document.getElementById('status').textContent === 'Click to start' && !document.getElementById('start').hidden);
  await engine.page.click('#start');
  await waitIn(engine.page, () => window.drawnFrames > 0);
  await engine.page.run((ms) => new Promise((resolve) => setTimeout(resolve, ms)), kStartScreenMs);
  return measure(engine, 'game', pattern);
}

async function floor(engine, url, pattern) {
  await engine.page.goto(url);
  await waitIn(engine.page, () => window.floorFrames > 10);
  return measure(engine, 'floor', pattern);
}

(async () => {
  if (sites.length === 0) throw new Error('usage: engine_frames.js [--rounds N] [--engines LIST] SITE_FOLDER...');
  const host = await startHost();
  const origin = `http://127.0.0.1:${host.port}`;
  sites.forEach((site, index) => host.addSite(`/build${index}/`, site, () => 'plain',
    { pageScript: `(${countDrawsInPage})();` }));
  host.addPage('/floor.html', kFloorPage);
  const home = fs.mkdtempSync(path.join(os.tmpdir(), 'engine-frames-'));
  process.env.HOME = home;
  try {
    for (const name of settings.engines.split(',')) {
      const engine = await engineOpeners[name](programs);
      try {
        for (let round = 1; round <= Number(settings.rounds); ++round) {
          for (const [index, site] of sites.entries()) {
            const game = await lightPlay(engine, `${origin}/build${index}/`, kProcesses[name]);
            console.log(`${engine.name} round ${round}: ${site}: ${game.rate.toFixed(1)} frames a second, ${game.cpu}`);
          }
          const bare = await floor(engine, `${origin}/floor.html`, kProcesses[name]);
          console.log(`${engine.name} round ${round}: the floor: ${bare.rate.toFixed(1)} frames a second, ${bare.cpu}`);
        }
      } finally {
        await engine.close();
      }
    }
  } finally {
    host.close();
    fs.rmSync(home, { recursive: true, force: true });
  }
})().catch((error) => {
  console.error(error);
  process.exit(1);
});
