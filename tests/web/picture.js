// Reading the game's picture in the browser tests.
'use strict';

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

module.exports = { shipHeightInPage };
