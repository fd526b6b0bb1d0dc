// The web page's board against the desktop's, pixel for pixel: for each position (rotation, pieces present,
// pieces selected) the canvas of the page opened with ?position= and the desktop view's picture from
// board_png must be identical everywhere but under the three buttons.
// Usage: node tests/web/pixels.mjs WEB_BUILD_FOLDER BOARD_PNG_PROGRAM
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { inflateSync } from 'node:zlib';

import { Browser, assert, assertEqual, runChecks, serve } from './cdp.mjs';

const [folder, boardPng] = process.argv.slice(2);
if (!folder || !boardPng) {
  console.error('usage: pixels.mjs WEB_BUILD_FOLDER BOARD_PNG_PROGRAM');
  process.exit(2);
}

const ALL = 0b11111_01111_00111; // every piece: 3, 4 and 5 slots
const bit = (stack, slot) => 1 << (5 * stack + slot);
// Each rotation, a full board and boards with gaps and selections (corners and the centre over them).
const POSITIONS = [];
for (let rotation = 0; rotation < 3; ++rotation) {
  POSITIONS.push([rotation, ALL, 0]);
  POSITIONS.push([rotation, ALL & ~bit(0, 1) & ~bit(2, 4) & ~bit(1, 0), bit(2, 0) | bit(2, 2) | bit(2, 3)]);
  POSITIONS.push([rotation, bit(1, 4) | bit(1, 3) | bit(0, 2), bit(1, 4) | bit(1, 3)]);
}
POSITIONS.push([0, bit(2, 4), 0]);
POSITIONS.push([1, ALL, ALL]);

// An 8-bit RGB or RGBA PNG, not interlaced, as Qt writes it: width, height and RGB bytes.
function readPng(file) {
  const data = readFileSync(file);
  let at = 8;
  let width = 0;
  let height = 0;
  let channels = 0;
  const idat = [];
  while (at < data.length) {
    const length = data.readUInt32BE(at);
    const type = data.toString('latin1', at + 4, at + 8);
    const body = data.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      assert(body[8] === 8 && (body[9] === 2 || body[9] === 6) && body[12] === 0, `${file}: an 8-bit RGB(A) PNG`);
      channels = body[9] === 2 ? 3 : 4;
    } else if (type === 'IDAT') {
      idat.push(body);
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const pixels = Buffer.alloc(width * height * 3);
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? line[i - channels] : 0;
      const b = previous[i];
      const c = i >= channels ? previous[i - channels] : 0;
      let predictor = 0;
      if (filter === 1) predictor = a;
      else if (filter === 2) predictor = b;
      else if (filter === 3) predictor = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a);
        const pb = Math.abs(p - b);
        const pc = Math.abs(p - c);
        predictor = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[i] = (line[i] + predictor) & 0xff;
    }
    for (let x = 0; x < width; ++x)
      line.copy(pixels, (y * width + x) * 3, x * channels, x * channels + 3);
    previous = line;
  }
  return { width, height, pixels };
}

const out = mkdtempSync(join(tmpdir(), 'pommlet-pixels-'));
const server = await serve(folder);
let browser;

const failed = await runChecks([
  ['the desktop draws the positions', async () => {
    execFileSync(boardPng, [out, ...POSITIONS.map((p) => p.join(':'))], { stdio: 'inherit', timeout: 120000 });
  }],
  ['the page\'s board is the desktop\'s, pixel for pixel, buttons aside', async () => {
    browser = await Browser.launch();
    const page = await browser.newPage();
    await page.enable();
    for (const [rotation, present, selected] of POSITIONS) {
      const what = `position ${rotation}:${present}:${selected}`;
      await page.goto(`${server.url}?position=${rotation}:${present}:${selected}`);
      await page.waitFor('window.pommlet && pommlet.ready()', 'the page');
      assertEqual(await page.eval('pommlet.rotation()'), rotation, `${what}: rotation`);
      const web = await page.eval(`(() => {
        const c = document.getElementById('canvas');
        const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
        let s = ''; for (let i = 0; i < d.length; i += 4) s += String.fromCharCode(d[i], d[i + 1], d[i + 2]);
        const buttons = [...document.querySelectorAll('#board button')].map((b) =>
          [b.offsetLeft, b.offsetTop, b.offsetWidth, b.offsetHeight]);
        return { width: c.width, height: c.height, rgb: btoa(s), buttons }; })()`);
      const desk = readPng(join(out, `${rotation}-${present}-${selected}.png`));
      assertEqual([web.width, web.height], [desk.width, desk.height], `${what}: board size`);
      const rgb = Buffer.from(web.rgb, 'base64');
      const underButton = (x, y) => web.buttons.some(([bx, by, bw, bh]) => x >= bx && x < bx + bw && y >= by && y < by + bh);
      let differ = 0;
      let first = null;
      for (let y = 0; y < desk.height; ++y)
        for (let x = 0; x < desk.width; ++x) {
          if (underButton(x, y))
            continue;
          const i = (y * desk.width + x) * 3;
          if (rgb[i] !== desk.pixels[i] || rgb[i + 1] !== desk.pixels[i + 1] || rgb[i + 2] !== desk.pixels[i + 2]) {
            differ += 1;
            first = first || `(${x},${y}) web ${[...rgb.subarray(i, i + 3)]} desktop ${[...desk.pixels.subarray(i, i + 3)]}`;
          }
        }
      assert(differ === 0, `${what}: ${differ} pixels differ, first at ${first}`);
    }
    assertEqual(page.errors, [], 'console errors');
  }],
]);

if (browser)
  await browser.close();
server.server.close();
rmSync(out, { recursive: true, force: true });
process.exit(failed ? 1 : 0);
