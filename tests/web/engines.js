// The browser engines the web game is played in, each behind one small set of
// calls, for the engines test and the frames tool: Chromium (headless,
// through playwright-core), Firefox (Debian's Firefox ESR in a real window,
// over WebDriver BiDi through puppeteer-core) and WebKit (WebKitGTK's
// MiniBrowser, through its WebDriver and selenium-webdriver). Firefox and
// WebKit need an X server. `programs` names the browsers and drivers:
// { chromium, firefox, webkitDriver, minibrowser }.
'use strict';

const { spawn } = require('node:child_process');
const fs = require('node:fs');
const net = require('node:net');
const { chromium } = require('playwright-core');
const puppeteer = require('puppeteer-core');
const { Builder, By, Key } = require('selenium-webdriver');

// The page's size: the canvas shows the game at its own 1280x720.
const kViewport = { width: 1280, height: 760 };
// How long WebKit's driver may take to listen, so that a broken install
// fails instead of hanging; and how often it is asked meanwhile.
const kDriverStartLimitMs = 180000;
const kPollMs = 50;

// A page that only clears a canvas of the game's size with WebGL, without
// antialiasing, every animation frame: the most any page drawing that canvas
// can get from the engine.
const kFloorPage = `<!doctype html><title>Floor</title><link rel="icon" href="data:,">
<body style="margin:0;background:#000"><canvas id="canvas" width="1280" height="720"></canvas><script>
window.floorFrames = 0;
const gl = document.getElementById('canvas').getContext('webgl2', { antialias: false }) ||
  document.getElementById('canvas').getContext('webgl', { antialias: false });
const frame = () => {
  gl.clearColor(0, 0, window.floorFrames % 2 ? 0.1 : 0, 1);
  gl.clear(gl.COLOR_BUFFER_BIT);
  window.floorFrames += 1;
  requestAnimationFrame(frame);
};
requestAnimationFrame(frame);
</script>`;

// A view is a page, or the game's frame inside a page: run(fn, arg) runs a
// function in it and returns what it returns; click(selector); key('press' |
// 'down' | 'up', name) with the names 'Space', 'Enter', 'Escape' and the
// arrows (keys go to whatever has the focus); shot(selector, file) saves a
// picture of an element; page.frame() gives the view of the first iframe.

// Chromium, headless, through playwright-core.
async function openChromium(programs) {
  const browser = await chromium.launch({
    executablePath: programs.chromium,
    args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking',
      '--autoplay-policy=no-user-gesture-required', '--enable-unsafe-swiftshader'],
  });
  const context = await browser.newContext({ viewport: kViewport });
  const page = await context.newPage();
  const view = (target, keyboard) => ({
    run: (fn, arg) => target.evaluate(fn, arg),
    click: (selector) => target.locator(selector).click(),
    key: (action, name) => keyboard[action](name),
    shot: async (selector, file) => target.locator(selector).screenshot({ path: file }),
  });
  return {
    name: 'Chromium',
    picturesFrames: true,
    page: {
      ...view(page, page.keyboard),
      goto: (url) => page.goto(url),
      reload: () => page.reload(),
      pageShot: (file) => page.screenshot({ path: file }),
      frame: async () => view(await (await page.$('iframe')).contentFrame(), page.keyboard),
    },
    // The browser itself, for what only Chromium is asked (pages of other
    // shapes, touch screens, its own installability).
    playwright: { browser, context, page },
    close: () => browser.close(),
  };
}

// Firefox in a real window (headless, it has no WebGL without a GPU), over
// WebDriver BiDi.
async function openFirefox(programs) {
  const browser = await puppeteer.launch({
    browser: 'firefox', protocol: 'webDriverBiDi', executablePath: programs.firefox, headless: false,
    defaultViewport: kViewport,
    extraPrefsFirefox: { 'media.autoplay.default': 0, 'media.autoplay.blocking_policy': 0 },
  });
  const page = await browser.newPage();
  const kKeys = { Space: ' ' };
  const view = (target) => ({
    run: (fn, arg) => target.evaluate(fn, arg),
    click: (selector) => target.click(selector),
    key: (action, name) => page.keyboard[action](kKeys[name] || name),
    shot: async (selector, file) => (await target.$(selector)).screenshot({ path: file }),
  });
  return {
    name: 'Firefox',
    picturesFrames: true,
    page: {
      ...view(page),
      goto: (url) => page.goto(url),
      reload: () => page.reload(),
      pageShot: (file) => page.screenshot({ path: file }),
      frame: async () => view(await (await page.$('iframe')).contentFrame()),
    },
    close: () => browser.close(),
  };
}

const freePort = () => new Promise((resolve) => {
  const server = net.createServer().listen(0, '127.0.0.1', () => {
    const { port } = server.address();
    server.close(() => resolve(port));
  });
});

// WebKit: WebKitGTK's WebDriver starts its MiniBrowser in a real window.
// Its driver runs no script before a page's own, so the host
// (tests/web/host.js) puts the hooks into the page.
async function openWebKit(programs) {
  const port = await freePort();
  const server = spawn(programs.webkitDriver, [`--port=${port}`], { stdio: ['ignore', 'ignore', 'inherit'] });
  const serverEnded = new Promise((resolve) => server.once('exit', resolve));
  const driver = await connectWebKit(port, serverEnded, programs.minibrowser);
  // The window's chrome takes some of its height: the page gets the rest.
  await driver.manage().window().setRect({ width: kViewport.width, height: kViewport.height + 100 });
  const inner = await driver.executeScript('return [window.innerWidth, window.innerHeight]');
  await driver.manage().window().setRect({
    width: 2 * kViewport.width - inner[0], height: kViewport.height + 100 + kViewport.height - inner[1],
  });
  const kKeys = {
    Space: Key.SPACE, Enter: Key.ENTER, Escape: Key.ESCAPE, ArrowUp: Key.ARROW_UP, ArrowDown: Key.ARROW_DOWN,
    ArrowRight: Key.ARROW_RIGHT, ArrowLeft: Key.ARROW_LEFT,
  };
  // A driver works in one document at a time: each call of a view enters
  // the view's document first.
  const view = (enter) => ({
    run: async (fn, arg) => {
      await enter();
      return driver.executeScript(`return (${fn}).apply(null, arguments)`, arg === undefined ? null : arg);
    },
    click: async (selector) => {
      await enter();
      await (await driver.findElement(By.css(selector))).click();
    },
    key: async (action, name) => {
      const actions = driver.actions();
      if (action === 'press') await actions.keyDown(kKeys[name]).keyUp(kKeys[name]).perform();
      else if (action === 'down') await actions.keyDown(kKeys[name]).perform();
      else await actions.keyUp(kKeys[name]).perform();
    },
    shot: async (selector, file) => {
      await enter();
      const png = await (await driver.findElement(By.css(selector))).takeScreenshot();
      fs.writeFileSync(file, Buffer.from(png, 'base64'));
    },
  });
  const top = () => driver.switchTo().defaultContent();
  return {
    name: 'WebKit',
    picturesFrames: false,
    page: {
      ...view(top),
      goto: async (url) => {
        await top();
        await driver.get(url);
      },
      reload: async () => {
        await top();
        await driver.navigate().refresh();
      },
      pageShot: async (file) => {
        await top();
        fs.writeFileSync(file, Buffer.from(await driver.takeScreenshot(), 'base64'));
      },
      frame: async () => view(async () => {
        await top();
        await driver.switchTo().frame(await driver.findElement(By.css('iframe')));
      }),
    },
    close: async () => {
      await driver.quit().catch(() => {});
      server.kill();
      await serverEnded;
    },
  };
}

// The driver listens a moment after it starts.
async function connectWebKit(port, serverEnded, minibrowser) {
  let ended = false;
  serverEnded.then(() => { ended = true; });
  const limit = Date.now() + kDriverStartLimitMs;
  for (;;) {
    try {
      return await new Builder().usingServer(`http://127.0.0.1:${port}`).withCapabilities({
        browserName: 'MiniBrowser',
        'webkitgtk:browserOptions': { binary: minibrowser, args: ['--automation'] },
      }).build();
    } catch (error) {
      if (ended || Date.now() > limit || !/ECONNREFUSED/.test(String(error))) throw error;
      await new Promise((resolve) => setTimeout(resolve, kPollMs));
    }
  }
}

// Frames a second counted by the page's clock, drawn by the game or by the
// floor; the driver's own time never counts.
const framesPerSecond = (view, counter, ms) => view.run(async ([name, span]) => {
  const count = () => (name === 'game' ? window.drawnFrames : window.floorFrames);
  const from = [count(), performance.now()];
  await new Promise((resolve) => setTimeout(resolve, span));
  return ((count() - from[0]) * 1000) / (performance.now() - from[1]);
}, [counter, ms]);

const engineOpeners = { chromium: openChromium, firefox: openFirefox, webkit: openWebKit };

module.exports = {
  engineOpeners, framesPerSecond, kFloorPage, openChromium, openFirefox, openWebKit,
};
