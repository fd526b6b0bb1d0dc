// Drives Firefox and WebKit for the web tests through one small interface: launch(engine) gives a browser
// with newPage() and close(); a page navigates, evaluates script, clicks at a point, presses keys, takes a
// screenshot, goes offline and closes. Firefox (Debian's firefox-esr) speaks WebDriver BiDi natively over a
// WebSocket (--remote-debugging-port; the small client is here, over node:net). WebKit is WebKitGTK's
// MiniBrowser, started by WebKitWebDriver (classic WebDriver over HTTP) on an X server of its own (Xvfb).
// Every process runs in a process group of its own that close() ends and waits for; one the script leaves
// when it ends on an error is killed then (cdp.mjs's endGroupNow), and the temporary profile goes with it.
// Plain node.
import { spawn } from 'node:child_process';
import { createHash, randomBytes } from 'node:crypto';
import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { connect, createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { endGroupNow, until } from './cdp.mjs';

export const FIREFOX = process.env.FIREFOX || '/usr/bin/firefox-esr';
export const WEBKIT_DRIVER = process.env.WEBKIT_DRIVER || '/usr/bin/WebKitWebDriver';
// Debian ships WebKitGTK's small browser with the library (libwebkit2gtk-4.1-0), not on the PATH.
export const MINIBROWSER = process.env.MINIBROWSER || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

const START_MS = 30000;
const COMMAND_MS = 60000;

// The keys by their names in KeyboardEvent.key, as WebDriver sends them: Enter is the main keyboard's Return
// (WebDriver's own "Enter" is the keypad's).
const KEYS = {
  ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014', ArrowDown: '\uE015',
  Home: '\uE011', End: '\uE010', Escape: '\uE00C', Tab: '\uE004', Enter: '\uE006', ' ': ' ',
};

// The page's errors where the browser does not report them itself: console.error and console.warn,
// exceptions and promises rejected with no handler, kept in window.pageErrors.
export const ERROR_CATCHER = `window.pageErrors = [];
  for (const level of ['error', 'warn']) {
    const original = console[level];
    console[level] = function (...args) {
      window.pageErrors.push('console.' + level + ': ' + args.map(String).join(' '));
      return original.apply(this, args);
    };
  }
  window.addEventListener('error', (e) => window.pageErrors.push('exception: ' + e.message));
  window.addEventListener('unhandledrejection', (e) => window.pageErrors.push('rejection: ' + (e.reason && e.reason.message || e.reason)));`;

// The expression's value, passed back as JSON, the same way by both protocols: a promise is awaited.
const asJson = (expression) => `(async () => JSON.stringify({ value: await (${expression}) }))()`;

// Starts a process in a group of its own, its error output kept (the end) for the report when it fails.
function startGroup(command, args, options = {}) {
  const child = spawn(command, args, { stdio: ['ignore', 'pipe', 'pipe', ...(options.extra || [])], detached: true, env: options.env });
  child.log = '';
  for (const stream of [child.stdout, child.stderr])
    stream.on('data', (text) => {
      child.log = (child.log + text).slice(-8000);
    });
  // A script that ends on an error must not leave the process behind.
  const onExit = () => endGroupNow(child.pid);
  process.on('exit', onExit);
  child.forget = () => process.off('exit', onExit);
  return child;
}

function waitSpawn(child) {
  return new Promise((resolve, reject) => {
    child.once('spawn', resolve);
    child.once('error', reject);
  });
}

// Whether a process of the group still runs. A zombie does not: it has ended and only waits for init to
// collect it, which may take a second here.
function running(pgid) {
  for (const pid of readdirSync('/proc')) {
    if (!/^\d+$/.test(pid))
      continue;
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      const [state, , group] = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      if (Number(group) === pgid && state !== 'Z')
        return true;
    } catch {
      // Gone while looked at.
    }
  }
  return false;
}

function killGroup(child) {
  try {
    process.kill(-child.pid, 'SIGKILL');
  } catch {
    // Gone already.
  }
}

// Ends a process group: end() asks it to go; whatever still runs after the deadline is killed. Returns once
// none of it runs.
async function stopGroup(child, end, deadlineMs = 5000) {
  if (child.exitCode === null && child.signalCode === null)
    end();
  try {
    await until(() => child.exitCode !== null || child.signalCode !== null, 'the process to end', deadlineMs);
    await until(() => !running(child.pid), 'its helpers to end', deadlineMs);
  } catch {
    killGroup(child);
    await until(() => !running(child.pid), 'the process group to end when killed', deadlineMs);
  }
  child.forget();
}

// ---- A WebSocket client, enough for one local server: text frames, fragments, ping and close.
class WebSocketClient {
  static open(url) {
    const { hostname, port, pathname } = new URL(url);
    const key = randomBytes(16).toString('base64');
    const accept = createHash('sha1').update(`${key}258EAFA5-E914-47DA-95CA-C5AB0DC85B11`).digest('base64');
    return new Promise((resolve, reject) => {
      const socket = connect(Number(port), hostname);
      let head = Buffer.alloc(0);
      const onData = (chunk) => {
        head = Buffer.concat([head, chunk]);
        const end = head.indexOf('\r\n\r\n');
        if (end < 0)
          return;
        socket.off('data', onData);
        const answer = head.subarray(0, end).toString('latin1');
        if (!/^HTTP\/1\.1 101/.test(answer) || !answer.includes(accept)) {
          socket.destroy();
          reject(new Error(`no WebSocket at ${url}: ${answer.split('\r\n')[0]}`));
          return;
        }
        resolve(new WebSocketClient(socket, head.subarray(end + 4)));
      };
      socket.on('data', onData);
      socket.once('error', reject);
      socket.write(`GET ${pathname} HTTP/1.1\r\nHost: ${hostname}:${port}\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n` +
        `Sec-WebSocket-Key: ${key}\r\nSec-WebSocket-Version: 13\r\n\r\n`);
    });
  }

  constructor(socket, rest) {
    this.socket = socket;
    this.buffer = Buffer.alloc(0);
    this.fragments = [];
    this.onmessage = () => {};
    this.onclose = () => {};
    socket.on('data', (chunk) => this.receive(chunk));
    socket.on('close', () => this.onclose());
    socket.on('error', () => {});
    if (rest.length)
      this.receive(rest);
  }

  receive(chunk) {
    this.buffer = Buffer.concat([this.buffer, chunk]);
    for (;;) {
      if (this.buffer.length < 2)
        return;
      const fin = (this.buffer[0] & 0x80) !== 0;
      const opcode = this.buffer[0] & 0x0f;
      let length = this.buffer[1] & 0x7f;
      let at = 2;
      if (length === 126) {
        if (this.buffer.length < 4)
          return;
        length = this.buffer.readUInt16BE(2);
        at = 4;
      } else if (length === 127) {
        if (this.buffer.length < 10)
          return;
        length = Number(this.buffer.readBigUInt64BE(2));
        at = 10;
      }
      // A server's frames are not masked.
      if (this.buffer.length < at + length)
        return;
      const payload = this.buffer.subarray(at, at + length);
      this.buffer = this.buffer.subarray(at + length);
      if (opcode === 0x8) {
        this.socket.end();
        return;
      }
      if (opcode === 0x9) {
        this.frame(0xa, payload);
        continue;
      }
      if (opcode === 0xa)
        continue;
      this.fragments.push(payload);
      if (fin) {
        const text = Buffer.concat(this.fragments).toString('utf8');
        this.fragments = [];
        this.onmessage(text);
      }
    }
  }

  // A client's frames are masked.
  frame(opcode, payload) {
    const mask = randomBytes(4);
    const length = payload.length;
    const head = length < 126 ? Buffer.from([0x80 | opcode, 0x80 | length])
      : length < 65536 ? Buffer.from([0x80 | opcode, 0x80 | 126, length >> 8, length & 0xff])
        : Buffer.concat([Buffer.from([0x80 | opcode, 0x80 | 127]), (() => {
          const b = Buffer.alloc(8);
          b.writeBigUInt64BE(BigInt(length));
          return b;
        })()]);
    const body = Buffer.from(payload);
    for (let i = 0; i < body.length; ++i)
      body[i] ^= mask[i & 3];
    this.socket.write(Buffer.concat([head, mask, body]));
  }

  send(text) {
    this.frame(0x1, Buffer.from(text, 'utf8'));
  }

  close() {
    this.socket.destroy();
  }
}

// ---- Firefox over WebDriver BiDi.
// Prefs of the profile: nothing of its own at start, and windows the test is not looking at keep their timers
// (two tabs play at once). The remote agent sets its own recommended prefs besides.
const FIREFOX_PREFS = {
  'browser.shell.checkDefaultBrowser': false,
  'browser.startup.homepage_override.mstone': 'ignore',
  'datareporting.policy.dataSubmissionEnabled': false,
  'toolkit.telemetry.reportingpolicy.firstRun': false,
  'dom.min_background_timeout_value': 4,
  'dom.timeout.enable_budget_timer_throttling': false,
};

class FirefoxBrowser {
  static async launch({ preload }) {
    const profile = mkdtempSync(join(tmpdir(), 'pommlet-firefox-'));
    writeFileSync(join(profile, 'user.js'),
      Object.entries(FIREFOX_PREFS).map(([name, value]) => `user_pref(${JSON.stringify(name)}, ${JSON.stringify(value)});\n`).join(''));
    const env = { ...process.env, MOZ_CRASHREPORTER_DISABLE: '1', XDG_CACHE_HOME: join(profile, 'cache') };
    const child = startGroup(FIREFOX, ['--headless', '--no-remote', '--profile', profile, '--remote-debugging-port=0', 'about:blank'], { env });
    // After the handler that ends Firefox, so that nothing writes into the profile as it goes.
    const removeProfile = () => rmSync(profile, { recursive: true, force: true });
    process.on('exit', removeProfile);
    const browser = new FirefoxBrowser(child, profile, removeProfile);
    try {
      await waitSpawn(child);
      const address = await until(() => /WebDriver BiDi listening on (ws:\/\/\S+)/.exec(child.log)?.[1] || child.exitCode !== null,
        'Firefox\'s WebDriver BiDi', START_MS);
      if (address === true)
        throw new Error(`Firefox ended:\n${child.log}`);
      browser.socket = await WebSocketClient.open(`${address}/session`);
      browser.socket.onmessage = (text) => browser.receive(JSON.parse(text));
      browser.socket.onclose = () => browser.ended('the WebSocket closed');
      const { capabilities } = await browser.send('session.new', { capabilities: {} });
      browser.version = `${capabilities.browserName} ${capabilities.browserVersion}`;
      await browser.send('session.subscribe', { events: ['log.entryAdded'] });
      if (preload)
        await browser.send('script.addPreloadScript', { functionDeclaration: `() => { ${preload} }` });
      // The window Firefox starts with never takes the focus when headless (keys do not press its buttons):
      // the pages go into windows opened here.
      const { contexts } = await browser.send('browsingContext.getTree', { maxDepth: 0 });
      browser.spare.push((await browser.send('browsingContext.create', { type: 'window' })).context);
      await browser.send('browsingContext.close', { context: contexts[0].context });
    } catch (error) {
      await browser.close();
      throw error;
    }
    return browser;
  }

  constructor(child, profile, removeProfile) {
    this.name = 'firefox';
    // Commands for several windows go at once.
    this.windowsTakeTurns = false;
    this.child = child;
    this.profile = profile;
    this.removeProfile = removeProfile;
    this.pageScript = null;
    // A crash of a content process is not told apart from other failures here.
    this.crashes = 0;
    this.spare = [];
    this.open = new Set();
    this.nextId = 1;
    this.pending = new Map();
    this.logs = new Map();
    child.on('exit', () => this.ended('Firefox ended'));
  }

  ended(why) {
    for (const { reject } of this.pending.values())
      reject(new Error(why));
    this.pending.clear();
  }

  receive(message) {
    if (message.type === 'event') {
      if (message.method === 'log.entryAdded') {
        const entry = message.params;
        const context = entry.source?.context;
        if ((entry.level === 'error' || entry.level === 'warn') && this.logs.has(context))
          this.logs.get(context).push(`${entry.type === 'console' ? `console.${entry.method}` : 'exception'}: ${entry.text}`);
      }
      return;
    }
    const waiting = this.pending.get(message.id);
    if (!waiting)
      return;
    this.pending.delete(message.id);
    if (message.type === 'error')
      waiting.reject(new Error(`${waiting.method}: ${message.error}: ${message.message}`));
    else
      waiting.resolve(message.result);
  }

  send(method, params = {}) {
    const id = this.nextId++;
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        this.pending.delete(id);
        reject(new Error(`${method}: no answer in ${COMMAND_MS} ms`));
      }, COMMAND_MS);
      this.pending.set(id, {
        method,
        resolve: (value) => {
          clearTimeout(timer);
          resolve(value);
        },
        reject: (error) => {
          clearTimeout(timer);
          reject(error);
        },
      });
      this.socket.send(JSON.stringify({ id, method, params }));
    });
  }

  // A window left blank by a page closed before, or a new one; in front, with the focus.
  async newPage({ width = 1280, height = 800 } = {}) {
    let context = this.spare.pop();
    if (!context)
      ({ context } = await this.send('browsingContext.create', { type: 'window' }));
    this.logs.set(context, []);
    await this.send('browsingContext.setViewport', { context, viewport: { width, height }, devicePixelRatio: 1 });
    await this.send('browsingContext.activate', { context });
    const page = new FirefoxPage(this, context);
    this.open.add(page);
    return page;
  }

  // Firefox's processes ended at once: its own close takes seconds, writing a profile that is thrown away.
  async close() {
    await stopGroup(this.child, () => killGroup(this.child));
    this.socket?.close();
    this.removeProfile();
    process.off('exit', this.removeProfile);
  }
}

class FirefoxPage {
  constructor(browser, context) {
    this.browser = browser;
    this.context = context;
  }

  async goto(url) {
    await this.browser.send('browsingContext.navigate', { context: this.context, url, wait: 'complete' });
  }

  async reload() {
    await this.browser.send('browsingContext.reload', { context: this.context, wait: 'complete' });
  }

  async eval(expression) {
    const answer = await this.browser.send('script.evaluate', { expression: asJson(expression),
      target: { context: this.context }, awaitPromise: true, resultOwnership: 'none' });
    if (answer.type === 'exception')
      throw new Error(`${expression}: ${answer.exceptionDetails.text}`);
    return JSON.parse(answer.result.value).value;
  }

  async actions(actions) {
    await this.browser.send('input.performActions', { context: this.context, actions });
  }

  async screenshot() {
    const { data } = await this.browser.send('browsingContext.captureScreenshot', { context: this.context });
    return Buffer.from(data, 'base64');
  }

  // The network switched off for the page, where the browser can: how, or why not.
  async setOffline() {
    try {
      await this.browser.send('emulation.setNetworkConditions', { networkConditions: { type: 'offline' }, contexts: [this.context] });
      return { offline: true, how: 'emulation.setNetworkConditions offline' };
    } catch (error) {
      // Firefox before 141 has no such command.
      if (!/unknown command/.test(error.message))
        throw error;
      return { offline: false, how: `no offline switch in ${this.browser.version} (${error.message})` };
    }
  }

  errors() {
    return Promise.resolve([...this.browser.logs.get(this.context)]);
  }

  async closeWindow() {
    await this.browser.send('browsingContext.close', { context: this.context });
    this.browser.logs.delete(this.context);
  }

  get id() {
    return this.context;
  }
}

// ---- WebKit: MiniBrowser over classic WebDriver, on a private Xvfb.
function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// An X server of its own on a display number it picks itself (-displayfd), as scripts/lib/xvfb.sh starts one.
async function startXvfb() {
  const child = startGroup('Xvfb', ['-displayfd', '3', '-screen', '0', '1920x1080x24', '-noreset', '-nolisten', 'tcp'],
    { extra: ['pipe'] });
  await waitSpawn(child);
  let number = '';
  child.stdio[3].on('data', (text) => {
    number += text;
  });
  await until(() => /\d+\n/.test(number) || child.exitCode !== null, 'Xvfb to start', START_MS);
  if (child.exitCode !== null)
    throw new Error(`Xvfb ended:\n${child.log}`);
  child.display = `:${number.trim()}`;
  return child;
}

class WebKitBrowser {
  static async launch({ preload }) {
    const browser = new WebKitBrowser(preload);
    try {
      browser.xvfb = await startXvfb();
      const port = await freePort();
      browser.base = `http://127.0.0.1:${port}`;
      // GTK on the private X server, with no accessibility bus to look for; what MiniBrowser keeps of its own
      // (caches, a salt for its storage) in the temporary profile, not in the home folder.
      const env = { ...process.env, DISPLAY: browser.xvfb.display, GDK_BACKEND: 'x11', NO_AT_BRIDGE: '1',
        XDG_CACHE_HOME: join(browser.profile, 'cache'), XDG_DATA_HOME: join(browser.profile, 'data'),
        XDG_CONFIG_HOME: join(browser.profile, 'config') };
      browser.driver = startGroup(WEBKIT_DRIVER, [`--port=${port}`, '--host=local'], { env });
      // MiniBrowser, started by the driver, says so on its standard error when a page's process dies.
      for (const stream of [browser.driver.stdout, browser.driver.stderr])
        stream.on('data', (text) => {
          browser.crashes += (String(text).match(/WebProcess CRASHED/g) || []).length;
        });
      process.on('exit', browser.removeProfile);
      await waitSpawn(browser.driver);
      await until(async () => browser.driver.exitCode !== null || (await browser.http('GET', '/status').catch(() => null))?.ready,
        'WebKitWebDriver to answer', START_MS);
      if (browser.driver.exitCode !== null)
        throw new Error(`WebKitWebDriver ended:\n${browser.driver.log}`);
      const session = await browser.http('POST', '/session', { capabilities: { alwaysMatch: {
        'webkitgtk:browserOptions': { binary: MINIBROWSER, args: ['--automation'] } } } });
      browser.session = `/session/${session.sessionId}`;
      browser.version = `${session.capabilities.browserName} ${session.capabilities.browserVersion}`;
      browser.current = await browser.command('GET', '/window');
      browser.spare.push(browser.current);
    } catch (error) {
      await browser.close();
      throw error;
    }
    return browser;
  }

  constructor(preload) {
    this.name = 'webkit';
    this.windowsTakeTurns = true;
    // How many times a page's web process has died (MiniBrowser's word for it).
    this.crashes = 0;
    // Classic WebDriver runs no script before the page's own: the server puts it into the page.
    this.pageScript = `${preload || ''}\n${ERROR_CATCHER}`;
    this.spare = [];
    this.open = new Set();
    this.profile = mkdtempSync(join(tmpdir(), 'pommlet-webkit-'));
    this.removeProfile = () => rmSync(this.profile, { recursive: true, force: true });
    // One session, one window at a time: each page's commands switch to its window first, one after another.
    this.queue = Promise.resolve();
  }

  http(method, path, body = undefined) {
    const data = body === undefined ? null : Buffer.from(JSON.stringify(body));
    return new Promise((resolve, reject) => {
      const req = request(`${this.base}${path}`, { method, timeout: COMMAND_MS,
        headers: data ? { 'Content-Type': 'application/json; charset=utf-8', 'Content-Length': data.length } : {} }, (response) => {
        const chunks = [];
        response.on('data', (chunk) => chunks.push(chunk));
        response.on('end', () => {
          let answer;
          try {
            answer = JSON.parse(Buffer.concat(chunks).toString('utf8'));
          } catch (error) {
            reject(new Error(`${method} ${path}: ${error.message}`));
            return;
          }
          if (response.statusCode !== 200)
            reject(new Error(`${method} ${path}: ${answer.value?.error}: ${answer.value?.message}`));
          else
            resolve(answer.value);
        });
      });
      req.on('timeout', () => req.destroy(new Error(`${method} ${path}: no answer in ${COMMAND_MS} ms`)));
      req.on('error', reject);
      req.end(data);
    });
  }

  command(method, path, body = undefined) {
    return this.http(method, `${this.session}${path}`, body);
  }

  // Runs commands for one window, switched to it, with no other page's commands in between.
  inWindow(handle, run) {
    const next = this.queue.then(async () => {
      if (this.current !== handle) {
        await this.command('POST', '/window', { handle });
        this.current = handle;
      }
      return run();
    });
    this.queue = next.catch(() => {});
    return next;
  }

  // A window left blank by a page closed before (MiniBrowser's first window at first), or a new one, sized so
  // that its page has the size asked for.
  async newPage({ width = 1280, height = 800 } = {}) {
    let handle = this.spare.pop();
    if (!handle) {
      // Opened from a window of the session: the one in use, or any left once that was closed.
      const from = this.current ?? (await this.command('GET', '/window/handles'))[0];
      ({ handle } = await this.inWindow(from, () => this.command('POST', '/window/new', { type: 'window' })));
    }
    const page = new WebKitPage(this, handle);
    this.open.add(page);
    await this.inWindow(handle, async () => {
      await this.command('POST', '/window/rect', { width, height });
      const [innerWidth, innerHeight] = JSON.parse((await this.command('POST', '/execute/sync',
        { script: 'return JSON.stringify([innerWidth, innerHeight]);', args: [] })));
      await this.command('POST', '/window/rect', { width: 2 * width - innerWidth, height: 2 * height - innerHeight });
    });
    return page;
  }

  // The driver, MiniBrowser and its processes (one process group) ended at once, then the X server.
  async close() {
    if (this.driver)
      await stopGroup(this.driver, () => killGroup(this.driver));
    if (this.xvfb)
      await stopGroup(this.xvfb, () => this.xvfb.kill('SIGTERM'));
    this.removeProfile();
    process.off('exit', this.removeProfile);
  }
}

class WebKitPage {
  constructor(browser, handle) {
    this.browser = browser;
    this.handle = handle;
    this.kept = [];
  }

  run(method, path, body) {
    return this.browser.inWindow(this.handle, () => this.browser.command(method, path, body));
  }

  // The errors of the page that goes are kept before the next comes.
  async keepErrors() {
    this.kept.push(...await this.currentErrors());
  }

  async currentErrors() {
    return (await this.run('POST', '/execute/sync', { script: 'return JSON.stringify(window.pageErrors || []);', args: [] })
      .then(JSON.parse).catch(() => []));
  }

  async goto(url) {
    await this.keepErrors();
    await this.run('POST', '/url', { url });
  }

  async reload() {
    await this.keepErrors();
    await this.run('POST', '/refresh', {});
  }

  async eval(expression) {
    const answer = await this.run('POST', '/execute/async', { args: [], script: `const done = arguments[arguments.length - 1];
      ${asJson(expression)}.then((json) => done({ json }), (error) => done({ error: String(error && error.message || error) }));` });
    if (answer.error !== undefined)
      throw new Error(`${expression}: ${answer.error}`);
    return JSON.parse(answer.json).value;
  }

  async actions(actions) {
    await this.run('POST', '/actions', { actions });
  }

  async screenshot() {
    return Buffer.from(await this.run('GET', '/screenshot'), 'base64');
  }

  // Classic WebDriver has no switch for the network: the test takes the server away instead.
  setOffline() {
    return Promise.resolve({ offline: false, how: 'no offline switch in classic WebDriver' });
  }

  async errors() {
    return [...this.kept, ...await this.currentErrors()];
  }

  async closeWindow() {
    await this.run('DELETE', '/window');
    this.browser.current = null;
  }

  get id() {
    return this.handle;
  }
}

// What both engines' pages do the same way over their own calls.
for (const Page of [FirefoxPage, WebKitPage]) {
  Object.assign(Page.prototype, {
    // Polls a page expression until it is truthy; fails with what it waited for after the deadline.
    waitFor(expression, what, timeout = 15000) {
      return until(() => this.eval(expression), `${what} (${expression})`, timeout);
    },

    // A left click at a point of the page, in CSS pixels.
    click(x, y) {
      return this.actions([{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions: [
        { type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport', duration: 0 },
        { type: 'pointerDown', button: 0 }, { type: 'pointerUp', button: 0 }] }]);
    },

    // A finger pressed at a point of the page, in CSS pixels, and lifted at once or, given heldUntil (a page
    // expression), once that holds. The input source keeps the finger down between the two calls.
    async touch(x, y, heldUntil = null) {
      const finger = (actions) => this.actions([{ type: 'pointer', id: 'finger', parameters: { pointerType: 'touch' }, actions }]);
      await finger([{ type: 'pointerMove', x: Math.round(x), y: Math.round(y), origin: 'viewport', duration: 0 },
        { type: 'pointerDown', button: 0 }]);
      if (heldUntil)
        await this.waitFor(heldUntil, 'the long press to act');
      await finger([{ type: 'pointerUp', button: 0 }]);
    },

    // The page's window closed, or, when it is the last (the session would end with it), left blank for the
    // next page.
    async close() {
      this.browser.open.delete(this);
      if (this.browser.open.size || this.browser.spare.length) {
        await this.closeWindow();
      } else {
        await this.goto('about:blank');
        this.browser.spare.push(this.id);
      }
    },

    // A key by its KeyboardEvent.key name, pressed and let go.
    key(name) {
      const value = KEYS[name] ?? (name.length === 1 ? name : null);
      if (value === null)
        throw new Error(`no such key: ${name}`);
      return this.actions([{ type: 'key', id: 'keyboard', actions: [{ type: 'keyDown', value }, { type: 'keyUp', value }] }]);
    },
  });
}

export const ENGINES = { firefox: FirefoxBrowser, webkit: WebKitBrowser };

// The browser of an engine, started. preload: a script to run before the page's own on every page; where the
// protocol cannot do that the browser's pageScript is set, for the test's server to put into the page.
export function launch(engine, { preload = null } = {}) {
  if (!ENGINES[engine])
    throw new Error(`no such engine: ${engine} (${Object.keys(ENGINES).join(', ')})`);
  return ENGINES[engine].launch({ preload });
}
