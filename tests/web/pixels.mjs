// The web page's board against the desktop's, pixel for pixel: for each position (rotation, pieces present,
// pieces selected) the canvas of the page opened with ?position= and the desktop view's picture from
// board_png must be identical everywhere but under the three buttons. The page takes the position from the
// tests' entry points (cdp.mjs, addHooks), which read it from the address.
// Usage: node tests/web/pixels.mjs WEB_BUILD_FOLDER BOARD_PNG_PROGRAM
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { Browser, serve } from './cdp.mjs';
import { readPng } from './png.mjs';

const [folder, boardPng] = process.argv.slice(2);
if (!folder || !boardPng) {
  console.error('usage: pixels.mjs WEB_BUILD_FOLDER BOARD_PNG_PROGRAM');
  process.exit(2);
}

// The front ends' one table of positions (tests/support/positions.txt), each as ROTATION:PRESENT:SELECTED.
const POSITIONS = readFileSync(new URL('../support/positions.txt', import.meta.url), 'utf8').split('\n')
  .filter((line) => line && !line.startsWith('#')).map((line) => line.split(':').map(Number));

const out = mkdtempSync(join(tmpdir(), 'pommlet-pixels-'));
let server;
let browser;

// The desktop's pictures, drawn once before the comparison (a test run alone by name needs them too).
before(async () => {
  execFileSync(boardPng, [out, ...POSITIONS.map((p) => p.join(':'))], { stdio: 'inherit', timeout: 120000 });
  server = await serve(folder);
  browser = await Browser.launch();
});

after(async () => {
  await browser?.close();
  server?.server.close();
  rmSync(out, { recursive: true, force: true });
});

test('the page\'s board is the desktop\'s, pixel for pixel, buttons aside', async () => {
  const page = await browser.newPage();
  await page.enable();
  await page.addHooks();
  for (const [rotation, present, selected] of POSITIONS) {
    const what = `position ${rotation}:${present}:${selected}`;
    await page.goto(`${server.url}?position=${rotation}:${present}:${selected}`);
    await page.waitFor('window.pommletTest.ready && pommletTest.ready()', 'the page');
    assert.equal(await page.eval('pommletTest.rotation()'), rotation, `${what}: rotation`);
    const web = await page.eval(`(() => {
      const c = document.getElementById('canvas');
      const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      let s = ''; for (let i = 0; i < d.length; i += 4) s += String.fromCharCode(d[i], d[i + 1], d[i + 2]);
      const scale = c.getBoundingClientRect().width / c.width;
      const origin = c.getBoundingClientRect();
      const buttons = [...document.querySelectorAll('#board button')].map((b) => { const r = b.getBoundingClientRect();
        return [(r.left - origin.left) / scale, (r.top - origin.top) / scale, r.width / scale, r.height / scale]; });
      return { width: c.width, height: c.height, rgb: btoa(s), buttons }; })()`);
    const desk = readPng(join(out, `${rotation}-${present}-${selected}.png`));
    assert.deepEqual([web.width, web.height], [desk.width, desk.height], `${what}: board size`);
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
    assert.equal(differ, 0, `${what}: ${differ} pixels differ, first at ${first}`);
  }
  assert.deepEqual(page.errors, [], 'console errors');
});
