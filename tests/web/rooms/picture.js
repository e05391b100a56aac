// The picture: the page shows exactly the colours the game draws; the
// picture fills the window with the game's aspect kept; a desktop page shows
// no thumb controls.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const { shotFile, waitIn } = require('../harness.js');
const { pictureDifferencesInPage } = require('../picture.js');

// A frame is held, its pixels read from the canvas as drawn, and a picture
// of the page shows the same colours all over the canvas, the sky the game
// left transparent as black.
async function showsThePictureDrawn(game) {
  const { view } = game;
  await view.run(() => window.holdFrame());
  await waitIn(view, () => window.heldFrame !== null, undefined, 'a held frame');
  // A picture of the whole page: WebKit's driver pictures an element's top
  // rows from an older frame.
  const file = shotFile(game.name, 'held');
  await view.pageShot(file);
  const at = await view.run(() => {
    const place = document.getElementById('canvas').getBoundingClientRect();
    return [Math.round(place.left), Math.round(place.top)];
  });
  const picture = fs.readFileSync(file).toString('base64');
  const { differing, first } = await view.run(pictureDifferencesInPage, [picture, ...at]);
  await view.run(() => window.letFrameGo());
  assert.equal(differing, 0, `${differing} pixels of the page differ from the frame drawn; the first ${first}`);
}

// Chromium's page in windows of other shapes, and back to the one it had.
async function fillsTheWindow(game) {
  const page = game.pw;
  const had = page.viewportSize();
  const controlsHeight = (await page.locator('#controls').boundingBox()).height;
  for (const viewport of [{ width: 1280, height: 760 }, { width: 700, height: 900 }, { width: 1600, height: 500 }]) {
    await page.setViewportSize(viewport);
    const box = await page.locator('#canvas').boundingBox();
    const room = { width: viewport.width, height: viewport.height - controlsHeight };
    const message = `canvas ${box.width}x${box.height} in a ${viewport.width}x${viewport.height} window`;
    assert.ok(Math.abs(box.width * 9 / 16 - box.height) <= 1, message);
    assert.ok(box.width <= room.width + 1 && box.height <= room.height + 1, message);
    assert.ok(room.width - box.width <= 1 || room.height - box.height <= 1, message);
  }
  await page.setViewportSize(had);
}

async function noThumbControlsOnADesktop(game) {
  for (const selector of ['#pad', '#fire', '#turn']) assert.ok(await game.pw.locator(selector).isHidden(), selector);
}

module.exports = { fillsTheWindow, noThumbControlsOnADesktop, showsThePictureDrawn };
