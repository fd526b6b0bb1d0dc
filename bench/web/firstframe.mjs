// The web page's weight and start: every request it makes with its bytes on the wire (served gzip'd, as
// a web server would), and the time from navigation to the first board on screen in headless chromium
// against a blank page with one canvas, as a ratio of medians over alternating runs, each with a cold
// cache and without the service worker (a first visit). --cpu-slowdown N runs both pages on a CPU N times
// slower (DevTools' throttling), as on a phone.
// Usage: node bench/web/firstframe.mjs [--cpu-slowdown N] WEB_BUILD [RUNS]
import { dirname } from 'node:path';
import { fileURLToPath } from 'node:url';

import { Browser, serve, until } from '../../tests/web/cdp.mjs';

const args = process.argv.slice(2);
let slowdown = 1;
const option = args.indexOf('--cpu-slowdown');
if (option >= 0)
  slowdown = Number(args.splice(option, 2)[1]);
const [folder, runsArg] = args;
const runs = Number(runsArg || 15);
if (!folder || !(slowdown >= 1) || !(runs >= 1)) {
  console.error('usage: firstframe.mjs [--cpu-slowdown N] WEB_BUILD_FOLDER [RUNS]');
  process.exit(2);
}

const game = await serve(folder);
const blank = await serve(dirname(fileURLToPath(import.meta.url)));
const browser = await Browser.launch();
// Each page marks its first frame with a performance mark: the game when its first board is drawn.
const MARK = (name) => `performance.getEntriesByName(${JSON.stringify(name)})[0]?.startTime`;

async function load(url, mark) {
  const page = await browser.newPage();
  await page.enable();
  // No cache and no service worker: each run downloads everything, as a first visit does.
  await page.send('Network.setCacheDisabled', { cacheDisabled: true });
  await page.send('Network.setBypassServiceWorker', { bypass: true });
  if (slowdown !== 1)
    await page.send('Emulation.setCPUThrottlingRate', { rate: slowdown });
  await page.goto(url);
  const ms = await page.waitFor(MARK(mark), 'the first frame', 30000);
  // Every request the page made has finished (the icon may come last).
  const count = (method) => page.events.filter((e) => e.method === method).length;
  await until(() => count('Network.requestWillBeSent') <= count('Network.loadingFinished') + count('Network.loadingFailed'),
    'the requests to finish', 5000).catch(() => {});
  const files = new Map();
  for (const event of page.events) {
    if (event.method === 'Network.responseReceived')
      files.set(event.params.requestId, { url: event.params.response.url, bytes: 0 });
    if (event.method === 'Network.loadingFinished' && files.has(event.params.requestId))
      files.get(event.params.requestId).bytes = event.params.encodedDataLength;
  }
  if (page.errors.length)
    throw new Error(page.errors.join('\n'));
  await page.close();
  const list = [...files.values()];
  return { ms, bytes: list.reduce((sum, f) => sum + f.bytes, 0), files: list };
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};

// One of each first, not counted: the browser's own start-up costs go there.
await load(`${blank.url}blank.html`, 'blank-first-frame');
const first = await load(game.url, 'pommlet-first-board');
const gameMs = [];
const blankMs = [];
for (let i = 0; i < runs; ++i) {
  blankMs.push((await load(`${blank.url}blank.html`, 'blank-first-frame')).ms);
  gameMs.push((await load(game.url, 'pommlet-first-board')).ms);
}
await browser.close();
game.server.close();
blank.server.close();

console.log(`requests of a first visit: ${first.files.length} (bytes on the wire, gzip'd, headers included):`);
for (const file of first.files)
  console.log(`  ${String(file.bytes).padStart(7)}  ${file.url}`);
// Chromium fetches the manifest's icon to see whether the page can be installed: not the page's own.
const own = first.files.filter((f) => !/\/icon-\d+\.png$/.test(f.url)).reduce((sum, f) => sum + f.bytes, 0);
console.log(`total: ${first.bytes} bytes (${(first.bytes / 1024).toFixed(1)} KiB); the page's own, without the icon the`);
console.log(`browser fetches for installing: ${own} bytes (${(own / 1024).toFixed(1)} KiB; goal: under 45 KB)`);
const g = median(gameMs);
const b = median(blankMs);
const cpu = slowdown === 1 ? '' : ` on a CPU ${slowdown}x slower`;
console.log(`first board on screen${cpu}, median of ${runs}: game ${g.toFixed(1)} ms, blank canvas page ${b.toFixed(1)} ms`);
const range = (values) => `${Math.min(...values).toFixed(1)} to ${Math.max(...values).toFixed(1)} ms`;
console.log(`  each run: game ${range(gameMs)}, blank ${range(blankMs)}`);
console.log(`ratio: ${(g / b).toFixed(2)}x (goal: within 2x)`);
