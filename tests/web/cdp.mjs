// A small Chrome DevTools Protocol client for the web tests and the benchmark: starts Debian's chromium
// headless with a fresh profile, serves a folder on 127.0.0.1, and drives its pages. Plain node, no npm
// packages.
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, normalize } from 'node:path';

import { MiniWebSocket } from './websocket.mjs';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.bmp': 'image/bmp',
  '.ico': 'image/x-icon',
};

// Serves the files of one folder (nothing outside it); resolves with the server and its address.
export function serve(folder) {
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = normalize(join(folder, path === '/' ? 'index.html' : path));
    if (!file.startsWith(normalize(folder) + '/')) {
      response.writeHead(403).end();
      return;
    }
    let body;
    try {
      if (!statSync(file).isFile())
        throw new Error('not a file');
      body = readFileSync(file);
    } catch {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-store' });
    response.end(body);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => resolve({ server, url: `http://127.0.0.1:${server.address().port}/` }));
  });
}

export class Browser {
  static async launch() {
    const profile = mkdtempSync(join(tmpdir(), 'pommlet-chromium-'));
    const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--force-color-profile=srgb', '--force-device-scale-factor=1',
      '--mute-audio', '--no-default-browser-check', '--disable-extensions',
      // Tabs the test is not looking at keep their timers: two tabs play at once.
      '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
      '--disable-backgrounding-occluded-windows',
      `--user-data-dir=${profile}`, '--remote-debugging-port=0', 'about:blank'];
    // As root (CI), chromium runs only with its sandbox off.
    if (process.getuid && process.getuid() === 0)
      args.unshift('--no-sandbox');
    const child = spawn(process.env.CHROMIUM || '/usr/bin/chromium', args, { stdio: ['ignore', 'ignore', 'pipe'] });
    const wsUrl = await new Promise((resolve, reject) => {
      let text = '';
      const timer = setTimeout(() => reject(new Error(`chromium did not start:\n${text}`)), 30000);
      child.stderr.on('data', (chunk) => {
        text += chunk;
        const match = /DevTools listening on (ws:\/\/\S+)/.exec(text);
        if (match) {
          clearTimeout(timer);
          resolve(match[1]);
        }
      });
      child.on('exit', (code) => reject(new Error(`chromium ended (${code}):\n${text}`)));
    });
    child.stderr.resume();
    // A script that ends on an error must not leave chromium or its profile behind.
    process.on('exit', () => {
      if (child.exitCode === null)
        child.kill('SIGKILL');
      rmSync(profile, { recursive: true, force: true });
    });
    const browser = new Browser(child, profile);
    await browser.connect(wsUrl);
    return browser;
  }

  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
  }

  connect(wsUrl) {
    this.ws = new MiniWebSocket(wsUrl);
    this.ws.onmessage = (event) => {
      const message = JSON.parse(event.data);
      if (message.id && this.pending.has(message.id)) {
        const { resolve, reject } = this.pending.get(message.id);
        this.pending.delete(message.id);
        if (message.error)
          reject(new Error(`${message.error.message} ${message.error.data || ''}`));
        else
          resolve(message.result);
      } else if (message.method) {
        for (const listener of this.listeners)
          listener(message);
      }
    };
    return new Promise((resolve, reject) => {
      this.ws.onopen = resolve;
      this.ws.onerror = reject;
    });
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    this.ws.send(JSON.stringify({ id, method, params, sessionId }));
    return new Promise((resolve, reject) => this.pending.set(id, { resolve, reject }));
  }

  // A page in a window of its own shows (and takes input) even while another page is in front.
  async newPage({ newWindow = false } = {}) {
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank', newWindow });
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    return new Page(this, sessionId);
  }

  async close() {
    try {
      await Promise.race([this.send('Browser.close'), new Promise((r) => setTimeout(r, 3000))]);
    } catch {
      // Already gone.
    }
    this.ws.close();
    if (this.child.exitCode === null) {
      await Promise.race([new Promise((r) => this.child.on('exit', r)), new Promise((r) => setTimeout(r, 5000))]);
      if (this.child.exitCode === null)
        this.child.kill('SIGKILL');
    }
    rmSync(this.profile, { recursive: true, force: true });
  }
}

export class Page {
  constructor(browser, sessionId) {
    this.browser = browser;
    this.sessionId = sessionId;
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

  async goto(url) {
    const loaded = this.waitEvent('Page.loadEventFired');
    await this.send('Page.navigate', { url });
    await loaded;
  }

  waitEvent(method, timeout = 30000) {
    const start = this.events.length;
    return new Promise((resolve, reject) => {
      const deadline = Date.now() + timeout;
      const poll = () => {
        const found = this.events.slice(start).find((e) => e.method === method);
        if (found)
          resolve(found);
        else if (Date.now() > deadline)
          reject(new Error(`no ${method} within ${timeout} ms`));
        else
          setTimeout(poll, 10);
      };
      poll();
    });
  }

  async eval(expression) {
    const { result, exceptionDetails } = await this.send('Runtime.evaluate',
      { expression, returnByValue: true, awaitPromise: true });
    if (exceptionDetails)
      throw new Error(`${expression}: ${exceptionDetails.exception?.description || exceptionDetails.text}`);
    return result.value;
  }

  // Polls a page expression until it is truthy; fails with what it says after the deadline.
  async waitFor(expression, what, timeout = 15000) {
    const deadline = Date.now() + timeout;
    for (;;) {
      const value = await this.eval(expression);
      if (value)
        return value;
      if (Date.now() > deadline)
        throw new Error(`waited ${timeout} ms for ${what} (${expression})`);
      await new Promise((r) => setTimeout(r, 15));
    }
  }

  async click(x, y, button = 'left') {
    const common = { x, y, button, clickCount: 1 };
    await this.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x, y });
    await this.send('Input.dispatchMouseEvent', { type: 'mousePressed', ...common, buttons: button === 'left' ? 1 : 2 });
    await this.send('Input.dispatchMouseEvent', { type: 'mouseReleased', ...common, buttons: 0 });
  }

  // Clicks the middle of the element a selector finds (the last one when several match).
  async clickSelector(selector) {
    const box = await this.eval(`(() => { const all = document.querySelectorAll(${JSON.stringify(selector)});
      const el = all[all.length - 1]; if (!el) return null; const r = el.getBoundingClientRect();
      return [r.left + r.width / 2, r.top + r.height / 2]; })()`);
    if (!box)
      throw new Error(`nothing to click at ${selector}`);
    await this.click(box[0], box[1]);
  }

  async key(key, code = key, keyCode = 0) {
    const text = key === ' ' ? ' ' : key === 'Enter' ? '\r' : undefined;
    await this.send('Input.dispatchKeyEvent', { type: 'keyDown', key, code, windowsVirtualKeyCode: keyCode, text });
    await this.send('Input.dispatchKeyEvent', { type: 'keyUp', key, code, windowsVirtualKeyCode: keyCode });
  }
}

// Runs the named checks in order and reports each; exits 1 when one fails.
export async function runChecks(checks) {
  let failed = 0;
  for (const [name, check] of checks) {
    const start = Date.now();
    try {
      await check();
      console.log(`ok   ${name} (${Date.now() - start} ms)`);
    } catch (error) {
      failed += 1;
      console.log(`FAIL ${name}: ${error.stack || error}`);
    }
  }
  return failed;
}

export function assert(condition, message) {
  if (!condition)
    throw new Error(message);
}

export function assertEqual(actual, expected, what) {
  const a = JSON.stringify(actual);
  const e = JSON.stringify(expected);
  if (a !== e)
    throw new Error(`${what}: expected ${e}, got ${a}`);
}
