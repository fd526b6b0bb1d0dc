// Drives Debian's chromium for the web tests and the benchmark: starts it headless with a fresh profile,
// talks the DevTools protocol over its pipe (--remote-debugging-pipe: no port, no WebSocket), serves a
// folder on 127.0.0.1, and drives its pages with the mouse, the keys and a finger. Plain node.
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, normalize, sep } from 'node:path';
import { gzipSync } from 'node:zlib';
import { createHash } from 'node:crypto';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.bmp': 'image/bmp',
  '.ico': 'image/x-icon',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};
const COMPRESSED = new Set(['.html', '.js', '.mjs', '.css', '.wasm', '.bmp', '.ico', '.webmanifest']);

// The file a request names inside the folder (a folder's index.html for a path ending in '/'), or null
// for anything outside it.
export function fileOf(folder, urlPath) {
  const root = normalize(folder + sep);
  let path = decodeURIComponent(urlPath);
  if (path.endsWith('/'))
    path += 'index.html';
  const file = normalize(join(root, path));
  return file.startsWith(root) ? file : null;
}

// Each file's gzip'd form, made once for each content, as a static web server keeps it: compressing the
// page and the module at level 9 for every request took this server about 2 ms of each first visit, which
// the first board waited for.
const compressed = new Map();
function gzipped(body) {
  const key = createHash('sha256').update(body).digest('hex');
  if (!compressed.has(key))
    compressed.set(key, gzipSync(body, { level: 9 }));
  return compressed.get(key);
}

// Serves the files of one folder (nothing outside it) as a static web server would, compressed with gzip
// for a browser that accepts it. folder may be a function, asked at each request (a new build appears).
// caching: the caching headers of every answer (a header given as null is left out), by default none kept.
// pageScript: a script put first into the head of every HTML page it answers, for a browser driven with no
// way to run one before the page's own (the page sends no Content-Security-Policy that would refuse it).
// Resolves with the server, its address, the paths it was asked for and those asked past the browser's
// cache (a request that says no-cache).
export function serve(folder, caching = { 'Cache-Control': 'no-cache' }, { pageScript = null } = {}) {
  const folderNow = typeof folder === 'function' ? folder : () => folder;
  const requests = [];
  const fresh = [];
  const server = createServer((request, response) => {
    const url = new URL(request.url, 'http://x');
    requests.push(url.pathname);
    if (/\bno-cache\b/.test(request.headers['cache-control'] || request.headers.pragma || ''))
      fresh.push(url.pathname);
    const file = fileOf(folderNow(), url.pathname);
    if (!file) {
      response.writeHead(403).end();
      return;
    }
    let body;
    try {
      if (!statSync(file).isFile())
        throw new Error('not a file');
      body = readFileSync(file);
      if (pageScript && extname(file) === '.html')
        body = Buffer.from(body.toString('utf8').replace('<head>', () => `<head>\n<script>${pageScript}</script>`));
    } catch {
      response.writeHead(404).end();
      return;
    }
    const headers = { 'Content-Type': TYPES[extname(file)] || 'application/octet-stream' };
    for (const [name, value] of Object.entries(caching))
      if (value !== null)
        headers[name] = value;
    if (COMPRESSED.has(extname(file)) && /\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
      body = gzipped(body);
      headers['Content-Encoding'] = 'gzip';
    }
    headers['Content-Length'] = body.length;
    response.writeHead(200, headers);
    response.end(body);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => resolve({ server, requests, fresh, url: `http://127.0.0.1:${server.address().port}/` }));
  });
}

// What every run of chromium here is given: no background traffic of its own, nothing from before.
export const CHROMIUM_FLAGS = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync', '--force-color-profile=srgb', '--mute-audio',
  '--no-default-browser-check', '--disable-extensions',
  // Tabs the test is not looking at keep their timers: two tabs play at once.
  '--disable-background-timer-throttling', '--disable-renderer-backgrounding', '--disable-backgrounding-occluded-windows'];

export const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';

// A fresh profile folder, and the flags chromium needs as root (CI), where it runs only without its sandbox.
export function freshProfile() {
  const profile = mkdtempSync(join(tmpdir(), 'pommlet-chromium-'));
  const flags = [`--user-data-dir=${profile}`];
  if (process.getuid && process.getuid() === 0)
    flags.unshift('--no-sandbox');
  return { profile, flags };
}

// Whether any process of a process group is left.
function groupAlive(pgid) {
  try {
    process.kill(-pgid, 0);
    return true;
  } catch {
    return false;
  }
}

// Ends chromium and every helper it started (they share its process group), and returns once all have
// exited, so that nothing writes into the profile any more when it is removed: the browser's own close
// first, then SIGKILL to the group after a deadline. From the 'exit' handler only synchronous waits are
// possible: there the group is killed at once.
async function endGroup(child, close, deadlineMs = 5000) {
  if (child.exitCode === null && child.signalCode === null) {
    const ended = new Promise((resolve) => child.once('exit', resolve));
    close();
    await Promise.race([ended, new Promise((resolve) => setTimeout(resolve, deadlineMs))]);
  }
  const end = Date.now() + deadlineMs;
  while (groupAlive(child.pid) && Date.now() < end)
    await new Promise((resolve) => setTimeout(resolve, 50));
  if (groupAlive(child.pid))
    endGroupNow(child.pid);
}

export function endGroupNow(pgid, deadlineMs = 5000) {
  try {
    process.kill(-pgid, 'SIGKILL');
  } catch {
    return;
  }
  const end = Date.now() + deadlineMs;
  const pause = new Int32Array(new SharedArrayBuffer(4));
  while (groupAlive(pgid) && Date.now() < end)
    Atomics.wait(pause, 0, 0, 20);
}

// The tests' entry points into the page, run before its own script: window.pommletTest, with the position
// the address asks for (?position=ROTATION:PRESENT:SELECTED) for picture comparisons.
export const HOOKS = `window.pommletTest = {};
  { const m = /[?&]position=(\\d+):(\\d+):(\\d+)/.exec(location.search);
    if (m) window.pommletTest.position = m.slice(1).map(Number); }`;

export class Browser {
  static async launch() {
    const { profile, flags } = freshProfile();
    const args = [...flags, ...CHROMIUM_FLAGS, '--remote-debugging-pipe', 'about:blank'];
    // The protocol goes in on descriptor 3 and comes out on 4, each message ended by a NUL. Chromium and
    // its helpers in a process group of their own, which the clean-up waits for.
    const child = spawn(CHROMIUM, args, { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'], detached: true });
    let log = '';
    child.stderr.on('data', (text) => {
      log = (log + text).slice(-4000);
    });
    // A script that ends on an error must not leave chromium or its profile behind.
    process.on('exit', () => {
      endGroupNow(child.pid);
      rmSync(profile, { recursive: true, force: true });
    });
    const browser = new Browser(child, profile);
    await new Promise((resolve, reject) => {
      child.once('spawn', resolve);
      child.once('error', reject);
    });
    const version = await Promise.race([browser.send('Browser.getVersion'),
      new Promise((_, reject) => setTimeout(() => reject(new Error(`chromium did not answer:\n${log}`)), 30000))]);
    browser.version = version.product;
    return browser;
  }

  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    let buffer = '';
    child.stdio[4].setEncoding('utf8');
    child.stdio[4].on('data', (text) => {
      buffer += text;
      let end;
      while ((end = buffer.indexOf('\0')) >= 0) {
        this.receive(JSON.parse(buffer.slice(0, end)));
        buffer = buffer.slice(end + 1);
      }
    });
    child.on('exit', () => {
      for (const { reject } of this.pending.values())
        reject(new Error('chromium ended'));
      this.pending.clear();
    });
  }

  receive(message) {
    if (message.id && this.pending.has(message.id)) {
      const { resolve, reject, method } = this.pending.get(message.id);
      this.pending.delete(message.id);
      if (message.error)
        reject(new Error(`${method}: ${message.error.message} ${message.error.data || ''}`));
      else
        resolve(message.result);
    } else if (message.method) {
      for (const listener of this.listeners)
        listener(message);
    }
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    this.child.stdio[3].write(`${JSON.stringify({ id, method, params, sessionId })}\0`);
    return new Promise((resolve, reject) => this.pending.set(id, { resolve, reject, method }));
  }

  // A page in a window of its own shows (and takes input) even while another page is in front.
  async newPage({ newWindow = false } = {}) {
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank', newWindow });
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    return new Page(this, sessionId, targetId);
  }

  async close() {
    await endGroup(this.child, () => this.send('Browser.close').catch(() => {}));
    rmSync(this.profile, { recursive: true, force: true });
  }
}

// Waits for a condition with a deadline, polling.
export async function until(check, what, timeout = 15000) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const value = await check();
    if (value)
      return value;
    if (Date.now() > deadline)
      throw new Error(`waited ${timeout} ms for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 15));
  }
}

export class Page {
  constructor(browser, sessionId, targetId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.targetId = targetId;
    this.errors = [];
    this.events = [];
    browser.listeners.push((message) => {
      if (message.sessionId !== sessionId)
        return;
      this.events.push(message);
      const p = message.params;
      if (message.method === 'Runtime.consoleAPICalled' && (p.type === 'error' || p.type === 'warning'))
        this.errors.push(`console.${p.type}: ${p.args.map((a) => a.value ?? a.description).join(' ')}`);
      else if (message.method === 'Runtime.exceptionThrown')
        this.errors.push(`exception: ${p.exceptionDetails.exception?.description || p.exceptionDetails.text}`);
      else if (message.method === 'Log.entryAdded' && p.entry.level === 'error')
        this.errors.push(`log: ${p.entry.text} ${p.entry.url || ''}`);
    });
  }

  send(method, params = {}) {
    return this.browser.send(method, params, this.sessionId);
  }

  async enable() {
    await this.send('Runtime.enable');
    await this.send('Log.enable');
    await this.send('Page.enable');
    await this.send('Network.enable');
  }

  // The tests' entry points into the page, put there before each load: window.pommletTest, with the
  // position the address asks for (?position=ROTATION:PRESENT:SELECTED) for picture comparisons.
  async addHooks() {
    await this.send('Page.addScriptToEvaluateOnNewDocument', { source: HOOKS });
  }

  // The window's size in CSS pixels, its device pixels per CSS pixel and whether it is a touch screen.
  async setScreen({ width, height, scale = 1, touch = false }) {
    await this.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: scale, mobile: touch });
    await this.send('Emulation.setTouchEmulationEnabled', touch ? { enabled: true, maxTouchPoints: 5 } : { enabled: false });
  }

  async goto(url) {
    const loaded = this.waitEvent('Page.loadEventFired');
    await this.send('Page.navigate', { url });
    await loaded;
  }

  async reload() {
    const loaded = this.waitEvent('Page.loadEventFired');
    await this.send('Page.reload', { ignoreCache: false });
    await loaded;
  }

  waitEvent(method, timeout = 30000) {
    const start = this.events.length;
    return until(() => this.events.slice(start).find((e) => e.method === method), method, timeout);
  }

  async eval(expression) {
    const { result, exceptionDetails } = await this.send('Runtime.evaluate',
      { expression, returnByValue: true, awaitPromise: true });
    if (exceptionDetails)
      throw new Error(`${expression}: ${exceptionDetails.exception?.description || exceptionDetails.text}`);
    return result.value;
  }

  // Polls a page expression until it is truthy; fails with what it waited for after the deadline.
  waitFor(expression, what, timeout = 15000) {
    return until(() => this.eval(expression), `${what} (${expression})`, timeout);
  }

  async click(x, y, button = 'left') {
    const common = { x, y, button, clickCount: 1 };
    await this.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x, y });
    await this.send('Input.dispatchMouseEvent', { type: 'mousePressed', ...common, buttons: button === 'left' ? 1 : 2 });
    await this.send('Input.dispatchMouseEvent', { type: 'mouseReleased', ...common, buttons: 0 });
  }

  // A finger on the screen: down, then up at once (a tap), or only once the page shows what the press
  // was to do (a long press).
  async touch(x, y, heldUntil = null) {
    await this.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
    if (heldUntil)
      await this.waitFor(heldUntil, 'the long press to act');
    await this.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }

  // The middle of the element a selector finds (the last one when several match), in CSS pixels.
  async centreOf(selector) {
    const box = await this.eval(`(() => { const all = document.querySelectorAll(${JSON.stringify(selector)});
      const el = all[all.length - 1]; if (!el) return null; const r = el.getBoundingClientRect();
      return [r.left + r.width / 2, r.top + r.height / 2]; })()`);
    if (!box)
      throw new Error(`nothing at ${selector}`);
    return box;
  }

  async clickSelector(selector) {
    const [x, y] = await this.centreOf(selector);
    await this.click(x, y);
  }

  async key(key, code = key, keyCode = 0) {
    const text = key === ' ' ? ' ' : key === 'Enter' ? '\r' : undefined;
    await this.send('Input.dispatchKeyEvent', { type: 'keyDown', key, code, windowsVirtualKeyCode: keyCode, text });
    await this.send('Input.dispatchKeyEvent', { type: 'keyUp', key, code, windowsVirtualKeyCode: keyCode });
  }

  async close() {
    await this.browser.send('Target.closeTarget', { targetId: this.targetId });
  }
}
