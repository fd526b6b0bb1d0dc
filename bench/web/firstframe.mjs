// The web page's weight and start: every byte it downloads (pictures included), and the time from
// navigation to the first board on screen in headless chromium against a blank page with one canvas,
// as a ratio of medians over alternating runs. Usage: node bench/web/firstframe.mjs WEB_BUILD [RUNS]
import { dirname } from 'node:path';
import { fileURLToPath } from 'node:url';

import { Browser, serve } from '../../tests/web/cdp.mjs';

const folder = process.argv[2];
const runs = Number(process.argv[3] || 15);
if (!folder) {
  console.error('usage: firstframe.mjs WEB_BUILD_FOLDER [RUNS]');
  process.exit(2);
}

const game = await serve(folder);
const blank = await serve(dirname(fileURLToPath(import.meta.url)));
const browser = await Browser.launch();

async function load(url, expression) {
  const page = await browser.newPage();
  await page.enable();
  // No cache: each run downloads everything, as a first visit does.
  await page.send('Network.setCacheDisabled', { cacheDisabled: true });
  await page.goto(url);
  const ms = await page.waitFor(expression, 'the first frame', 30000);
  // Every request the page made has finished (the icon may come last).
  const count = (method) => page.events.filter((e) => e.method === method).length;
  await page.waitFor('true', 'nothing');
  for (let i = 0; i < 200 && count('Network.requestWillBeSent') > count('Network.loadingFinished') + count('Network.loadingFailed'); ++i)
    await new Promise((r) => setTimeout(r, 10));
  let bytes = 0;
  const files = new Map();
  for (const event of page.events) {
    if (event.method === 'Network.responseReceived')
      files.set(event.params.requestId, event.params.response.url);
    if (event.method === 'Network.loadingFinished') {
      bytes += event.params.encodedDataLength;
      files.set(event.params.requestId, [files.get(event.params.requestId), event.params.encodedDataLength]);
    }
  }
  if (page.errors.length)
    throw new Error(page.errors.join('\n'));
  await browser.send('Target.closeTarget', { targetId: (await page.send('Target.getTargetInfo')).targetInfo.targetId });
  return { ms, bytes, files: [...files.values()] };
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};

// One of each first, not counted: the browser's own start-up costs go there.
await load(`${blank.url}blank.html`, 'window.baseline.firstDrawMs');
const first = await load(game.url, 'window.pommlet && pommlet.test.firstDrawMs');
const gameMs = [];
const blankMs = [];
for (let i = 0; i < runs; ++i) {
  blankMs.push((await load(`${blank.url}blank.html`, 'window.baseline.firstDrawMs')).ms);
  gameMs.push((await load(game.url, 'window.pommlet && pommlet.test.firstDrawMs')).ms);
}
await browser.close();
game.server.close();
blank.server.close();

console.log('files the page downloads (bytes on the wire, headers included):');
for (const file of first.files)
  if (Array.isArray(file))
    console.log(`  ${String(file[1]).padStart(7)}  ${file[0]}`);
console.log(`total: ${first.bytes} bytes (${(first.bytes / 1024).toFixed(1)} KiB; goal: under 300 KB)`);
const g = median(gameMs);
const b = median(blankMs);
console.log(`first board on screen, median of ${runs}: game ${g.toFixed(1)} ms, blank canvas page ${b.toFixed(1)} ms`);
console.log(`ratio: ${(g / b).toFixed(2)}x (aim: 1.2x)`);
