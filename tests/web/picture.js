// Reading the game's picture in the browser tests.
'use strict';

// Put into a page before its own script: the frames the game draws. The
// loop turns once per animation frame but draws only in those that owe the
// game a step, and each frame it draws clears the canvas once.
function countDrawsInPage() {
  window.drawnFrames = 0;
  for (const context of [WebGLRenderingContext, WebGL2RenderingContext]) {
    const clear = context.prototype.clear;
    context.prototype.clear = function (mask) {
      window.drawnFrames += 1;
      return clear.call(this, mask);
    };
  }
}

// Run in a page, which has the means to decode a screenshot (a PNG, in
// base64): where the ship is, as a share of the picture's height from the
// top, or null where no ship shows. The middle of the band, as tall as the
// ship, that holds the most of its bright hull colours in the picture's left
// part below the gauge (a shot or a spark of the same colours elsewhere does
// not move it).
async function shipHeightInPage(data) {
  const picture = await createImageBitmap(await (await fetch(`data:image/png;base64,${data}`)).blob());
  const canvas = new OffscreenCanvas(picture.width, picture.height);
  const context = canvas.getContext('2d');
  context.drawImage(picture, 0, 0);
  const { width, height } = picture;
  const pixels = context.getImageData(0, 0, width, height).data;
  const top = Math.floor(height * 0.17);
  const rows = new Array(height).fill(0);
  for (let y = top; y < height; ++y) {
    for (let x = 0; x < Math.floor(width * 0.4); ++x) {
      const at = (y * width + x) * 4;
      const [r, g, b] = [pixels[at], pixels[at + 1], pixels[at + 2]];
      if (b > 200 && g > 150 && b - r > 60) rows[y] += 1;
    }
  }
  const band = Math.round(height * 0.1);
  let best = { count: 0, centre: null };
  let count = rows.slice(top, top + band).reduce((sum, n) => sum + n, 0);
  for (let y = top; y + band <= height; ++y) {
    if (count > best.count) best = { count, centre: y + band / 2 };
    count += (rows[y + band] || 0) - rows[y];
  }
  return best.count > 20 ? best.centre / height : null;
}

// Put into a page before its own script: `window.holdFrame()` lets the game
// draw one more frame, keeps the pixels it drew (read from the canvas right
// after the drawing, before the page is composited) and then holds the loop,
// so that the page keeps showing that frame; `window.heldFrame` has them
// (RGBA, rows from the bottom, as WebGL reads them), `window.letFrameGo()`
// lets the loop go on.
function holdFramesInPage() {
  const own = window.requestAnimationFrame.bind(window);
  // Every callback asked for while a frame is held (the game's, and any
  // other hook's counting frames), in order.
  let held = [];
  let wanted = false;
  window.heldFrame = null;
  window.holdFrame = () => {
    window.heldFrame = null;
    wanted = true;
  };
  window.letFrameGo = () => {
    window.heldFrame = null;
    const callbacks = held;
    held = [];
    for (const callback of callbacks) own(callback);
  };
  window.requestAnimationFrame = (callback) => own((time) => {
    if (window.heldFrame !== null) {
      held.push(callback);
      return;
    }
    const drawn = window.drawnFrames;
    callback(time);
    if (!wanted || window.drawnFrames === drawn) return;
    wanted = false;
    const canvas = document.getElementById('canvas');
    const gl = canvas.getContext('webgl2') || canvas.getContext('webgl');
    const pixels = new Uint8Array(gl.drawingBufferWidth * gl.drawingBufferHeight * 4);
    gl.bindFramebuffer(gl.FRAMEBUFFER, null);
    gl.readPixels(0, 0, gl.drawingBufferWidth, gl.drawingBufferHeight, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
    window.heldFrame = { width: gl.drawingBufferWidth, height: gl.drawingBufferHeight, pixels };
  });
}

// Run in the page while a frame is held: how many of the held frame's pixels
// a screenshot of the page (a PNG, in base64, the canvas at `left`, `top` in
// it at its own size) shows in another colour than the game drew, and the
// first such.
async function pictureDifferencesInPage([data, left, top]) {
  const picture = await createImageBitmap(await (await fetch(`data:image/png;base64,${data}`)).blob());
  const { width, height, pixels } = window.heldFrame;
  if (picture.width < left + width || picture.height < top + height) {
    const sizes = `a ${picture.width}x${picture.height} picture of a ${width}x${height} canvas at ${left},${top}`;
    return { differing: width * height, first: sizes };
  }
  const canvas = new OffscreenCanvas(width, height);
  const context = canvas.getContext('2d');
  context.drawImage(picture, -left, -top);
  const shown = context.getImageData(0, 0, width, height).data;
  let differing = 0;
  let first = null;
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      const at = (y * width + x) * 4;
      const drawnAt = ((height - 1 - y) * width + x) * 4;
      const seen = [shown[at], shown[at + 1], shown[at + 2]];
      const drawn = [pixels[drawnAt], pixels[drawnAt + 1], pixels[drawnAt + 2]];
      if (seen.every((value, channel) => value === drawn[channel])) continue;
      differing += 1;
      if (first === null) {
        first = `at ${x},${y} the page shows ${seen}, the game drew ${drawn} with alpha ${pixels[drawnAt + 3]}`;
      }
    }
  }
  return { differing, first };
}

module.exports = { countDrawsInPage, holdFramesInPage, pictureDifferencesInPage, shipHeightInPage };
