// The browser page end to end in headless chromium. At 1280 x 800 with a mouse and keys: a whole game won
// by clicks with perfect play, the computer's pick shown for one tick, the end message over the final
// position with the tallies (stored before it shows) and input held back under it, a reload that keeps
// them, the dialogs' validation, a storage that refuses writes, the keyboard, the menu bar by keys and
// the focus after each command. On four screens (that one, a phone at 3 device pixels per CSS pixel held
// upright and sideways, and a 320 px phone, by touch): everything inside the window, the board at a whole
// number of device pixels per board pixel and sharp, the dialogs inside the window with their text whole
// and buttons a finger can hit, a whole game by touch with a long press to take, axe-core's rules; the
// board on the device-pixel grid at the phones' odd ratios; the page zoomed, the board and its buttons
// growing in whole steps while they fit; the storage notice inside the game. Two tabs winning at once;
// offline play once the service worker has the page, and a new build picked up on the second visit
// whatever the server's caching headers; no test entry points without a test. Screenshots of the
// screens, the zoomed page and the notice go to SHOTS_FOLDER. Every test has a page of its own and runs alone by
// name (--test-name-pattern). NIM_MOVE is the tests' perfect player (build/test/tests/support/nim_move).
// Usage: node tests/web/e2e.mjs WEB_BUILD_FOLDER NIM_MOVE [SHOTS_FOLDER]
import assert from 'node:assert/strict';
import { cpSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';

import { cacheName, recompressPng } from '../../web/bundle.mjs';
import { Browser, fileOf, serve, until } from './cdp.mjs';
import { IDLE, PHASE_HUMAN, PHASE_NOT_STARTED, READY, SLOTS, countByTurns, left, perfectPlayer, piecePoint, pieces } from './game_page.mjs';
import { readPng } from './png.mjs';

const [folder, nimMove, shots] = process.argv.slice(2);
if (!folder || !nimMove) {
  console.error('usage: e2e.mjs WEB_BUILD_FOLDER NIM_MOVE [SHOTS_FOLDER]');
  process.exit(2);
}
const perfectMove = perfectPlayer(nimMove);
const AXE = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

const PHASE_COMPUTER = 2;
const PHASE_COMPUTER_PICKED = 3;
const SCREENS = {
  desktop: { width: 1280, height: 800 },
  phone: { width: 390, height: 844, scale: 3, touch: true },
  landscape: { width: 844, height: 390, scale: 3, touch: true },
  small: { width: 320, height: 568, scale: 2, touch: true },
  sideways: { width: 740, height: 360, scale: 3, touch: true },
};



async function buttonAt(page, text, scope = '') {
  const found = await page.eval(`(() => { const all = [...document.querySelectorAll('${scope} button')]
      .filter((b) => b.textContent === ${JSON.stringify(text)} && b.getClientRects().length);
    const b = all[all.length - 1]; if (!b) return null; const r = b.getBoundingClientRect();
    return [r.left + r.width / 2, r.top + r.height / 2, b.disabled]; })()`);
  assert.ok(found, `a visible "${text}" button`);
  assert.equal(found[2], false, `"${text}" is enabled`);
  return found;
}

// A key by its name, as the keyboard sends it.
const KEY_CODES = { ArrowLeft: 37, ArrowUp: 38, ArrowRight: 39, ArrowDown: 40, Home: 36, End: 35, Escape: 27, Tab: 9, Enter: 13 };
function pressKey(page, key) {
  if (key.length === 1)
    return page.key(key, `Key${key.toUpperCase()}`, key.toUpperCase().charCodeAt(0));
  return page.key(key, key, KEY_CODES[key]);
}

async function clickButton(page, text, scope = '') {
  const [x, y] = await buttonAt(page, text, scope);
  await page.click(x, y);
}

async function tapButton(page, text, scope = '') {
  const [x, y] = await buttonAt(page, text, scope);
  await page.touch(x, y);
}

// The menu's pop-ups and commands by the program's own ids.
const POPUP = { file: 0, help: 1 };
const COMMAND = { giveup: 'ID_GAME_GIVE_UP', option: 'ID_GAME_OPTION', results: 'ID_GAME_RESULTS', howto: 'ID_APP_ABOUT' };

async function menu(page, title, item, touch = false) {
  const press = async (selector) => {
    const [x, y] = await page.centreOf(selector);
    await (touch ? page.touch(x, y) : page.click(x, y));
  };
  await press(`#menu-${POPUP[title]}`);
  await page.waitFor(`!document.getElementById('popup-${POPUP[title]}').hidden`, `the ${title} menu`);
  const id = await page.eval(`pommletTest.ids().${COMMAND[item]}`);
  await press(`[data-command="${id}"]`);
}

const messageText = (page) => page.waitFor(`(() => { const d = document.querySelector('dialog.message[open]');
  return d && d.querySelector('.text').textContent; })()`, 'the message', 20000);

// One human move of perfect play, by mouse clicks or by taps and a long press; the pieces left after it.
async function playHumanMove(page, touch = false) {
  const board = await pieces(page);
  const counts = board.map((row) => row.filter((p) => p >= 0).length);
  const { stack, take } = perfectMove(counts);
  const slots = board[stack].map((p, j) => (p >= 0 ? j : -1)).filter((j) => j >= 0).slice(0, take);
  for (const slot of slots) {
    const point = await piecePoint(page, stack, slot);
    assert.ok(point, `a free point on piece ${stack},${slot}`);
    await (touch ? page.touch(point[0], point[1]) : page.click(point[0], point[1]));
    await page.waitFor(`pommletTest.piece(${stack}, ${slot}) === 1`, `piece ${stack},${slot} selected`);
  }
  if (touch) {
    // Held on a selected piece: it goes with the others, and the press does not also deselect it.
    const point = await piecePoint(page, stack, slots[0]);
    await page.touch(point[0], point[1], `pommletTest.piece(${stack}, ${slots[0]}) === -1`);
    assert.equal((await pieces(page))[stack].filter((p) => p === 1).length, 0, 'nothing left selected');
  } else {
    await clickButton(page, 'Remove', '#board');
    await page.waitFor(`pommletTest.piece(${stack}, ${slots[0]}) === -1`, 'the removal');
  }
  return counts.reduce((a, b) => a + b) - take;
}

// A whole game won with perfect play, up to its end message; the message's text.
async function winGame(page, touch = false) {
  let count = await left(page);
  while (count > 1) {
    count = await playHumanMove(page, touch);
    if (count === 1)
      break;
    await page.waitFor(`pommletTest.phase() === ${PHASE_HUMAN} && !pommletTest.busy()`, 'the computer move', 20000);
    count = await left(page);
    assert.ok(count > 1, 'the computer never takes the last but one');
  }
  return messageText(page);
}

async function openPage(browser, screen = SCREENS.desktop, url = server.url) {
  const page = await browser.newPage();
  await page.enable();
  await page.addHooks();
  await page.setScreen(screen);
  await page.goto(url);
  await page.waitFor(READY, 'the game to start');
  return page;
}

// How far a device pixel's colour may be from its board pixel's where the raster sets it a shade off.
const SHADE = 8;

// The canvas's pixels against the screenshot: each board pixel is a square of k by k device pixels, for a
// whole k, but under the buttons and on the board's outermost ring of device pixels (where the lines around
// it may blend in). Chromium's raster may set a few rows a shade off (under 1 in 100 pixels at 3 device
// pixels per CSS pixel, by a few levels); a board smoothed or between device pixels differs everywhere.
async function assertSharp(page, screen) {
  const info = await page.eval(`(() => { const c = document.getElementById('canvas'); const r = c.getBoundingClientRect();
    const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
    let s = ''; for (let i = 0; i < d.length; i += 4) s += String.fromCharCode(d[i], d[i + 1], d[i + 2]);
    return { left: r.left, top: r.top, width: r.width, w: c.width, h: c.height, rgb: btoa(s),
      smooth: c.classList.contains('smooth'),
      buttons: [...document.querySelectorAll('#board button')].map((b) => { const q = b.getBoundingClientRect();
        return [q.left, q.top, q.right, q.bottom]; }) }; })()`);
  const ratio = screen.scale || 1;
  const k = Math.round((info.width * ratio) / info.w);
  assert.ok(k >= 1 && Math.abs((info.width * ratio) / info.w - k) < 1e-3, `a whole number of device pixels (${info.width * ratio / info.w})`);
  assert.equal(info.smooth, false, 'not smoothed');
  const shot = readPng(Buffer.from((await page.send('Page.captureScreenshot', { format: 'png' })).data, 'base64'));
  const rgb = Buffer.from(info.rgb, 'base64');
  const x0 = Math.round(info.left * ratio);
  const y0 = Math.round(info.top * ratio);
  let differ = 0;
  let first = null;
  let wrong = null;
  for (let y = 1; y < info.h * k - 1; ++y)
    for (let x = 1; x < info.w * k - 1; ++x) {
      const cx = (x0 + x) / ratio;
      const cy = (y0 + y) / ratio;
      if (info.buttons.some(([l, t, r, b]) => cx >= l - 1 && cx < r + 1 && cy >= t - 1 && cy < b + 1))
        continue;
      const s = ((y0 + y) * shot.width + x0 + x) * 3;
      const c = (Math.floor(y / k) * info.w + Math.floor(x / k)) * 3;
      const off = Math.max(...[0, 1, 2].map((i) => Math.abs(shot.pixels[s + i] - rgb[c + i])));
      if (off > 0) {
        differ += 1;
        first = first || `device pixel (${x},${y})`;
      }
      if (off > SHADE && !wrong)
        wrong = `device pixel (${x},${y}) is ${shot.pixels.slice(s, s + 3).join()} for board pixel ${rgb.slice(c, c + 3).join()}`;
    }
  const total = (info.w * k - 2) * (info.h * k - 2);
  assert.ok(differ < total / 100, `${differ} of ${total} device pixels differ from the board at ${k}x, first ${first}`);
  // A board row or column drawn a device pixel short or long moves the picture against the board: far off.
  assert.equal(wrong, null, `at ${k}x`);
  return k;
}

// Everything of the game, the heading and the line for touch screens inside the window.
const outside = (page) => page.eval(`(() => {
  const out = []; const w = innerWidth; const h = innerHeight;
  for (const el of document.querySelectorAll('.aside, .aside *, .frame, .menubar, #boardbox, #board button, .statusbar')) {
    const r = el.getBoundingClientRect();
    if (r.width && (r.left < -0.01 || r.top < -0.01 || r.right > w + 0.01 || r.bottom > h + 0.01))
      out.push(el.className || el.id || el.textContent);
  }
  return out; })()`);

// An open dialog: inside the window, nothing of it cut off at its sides nor shown smaller than its font,
// every button's text inside its button and, on a touch screen, every button and radio button's label at
// least a finger high, the labels one against the next.
async function assertDialogFits(page, touch) {
  const dialog = await page.eval(`(() => { const d = [...document.querySelectorAll('dialog[open]')].pop();
    const r = d.getBoundingClientRect();
    const rect = (el) => { const q = el.getBoundingClientRect(); return [q.left, q.top, q.right, q.bottom]; };
    return { box: [r.left, r.top, r.right, r.bottom], window: [innerWidth, innerHeight],
      scrolls: d.scrollWidth > d.clientWidth, zoom: getComputedStyle(d).zoom,
      items: [...d.querySelectorAll('.client *, .text, .buttons button')].filter((el) => el.getClientRects().length)
        .map((el) => [el.textContent.slice(0, 30), rect(el), el.tagName === 'BUTTON' ? null : parseFloat(getComputedStyle(el).fontSize)]),
      buttons: [...d.querySelectorAll('button')].map((b) => { const q = b.getBoundingClientRect();
        return [b.textContent, q.height, b.scrollWidth <= b.clientWidth]; }),
      radios: [...d.querySelectorAll('label')].map((l) => [l.textContent, rect(l)]) }; })()`);
  const [l, t, r, b] = dialog.box;
  assert.ok(l >= 0 && t >= 0 && r <= dialog.window[0] && b <= dialog.window[1], `dialog ${dialog.box} in ${dialog.window}`);
  assert.equal(dialog.scrolls, false, 'nothing to scroll to at the sides');
  assert.equal(dialog.zoom, '1', 'shown at its size');
  // A button's label may be set a little smaller to fit its button, as the templates' narrow font would be.
  for (const [text, [from, , to], size] of dialog.items) {
    assert.ok(from >= l - 0.5 && to <= r + 0.5, `"${text}" (${from} to ${to}) inside the dialog (${l} to ${r})`);
    assert.ok(size === null || size >= 11, `"${text}" at ${size} px`);
  }
  for (const [text, height, fits] of dialog.buttons) {
    assert.ok(fits, `"${text}" fits its button`);
    if (touch)
      assert.ok(height >= 44 - 0.01 * 44, `"${text}" is ${height} px high`);
  }
  if (touch)
    dialog.radios.forEach(([text, [, top, , bottom]], i) => {
      assert.ok(bottom - top >= 44 - 0.01 * 44, `"${text}" is ${bottom - top} px high`);
      const next = dialog.radios[i + 1];
      if (next)
        assert.ok(Math.abs(next[1][1] - bottom) < 1, `no gap between "${text}" and "${next[0]}" (${bottom} to ${next[1][1]})`);
    });
}

async function assertAccessible(page, what) {
  if (!await page.eval('typeof window.axe === "object"'))
    await page.eval(`${AXE};\ntrue`);
  const violations = await page.eval(`axe.run(document, { resultTypes: ['violations'] })
    .then((r) => r.violations.map((v) => v.id + ': ' + v.nodes.map((n) => n.target.join(' ')).join(', ')))`);
  assert.deepEqual(violations, [], `axe-core in ${what}`);
}

let server;
let browser;

before(async () => {
  server = await serve(folder);
  browser = await Browser.launch();
});

after(async () => {
  await browser?.close();
  server?.server.close();
});

// What the page wrote to its console: nothing.
function assertNoErrors(page, ignore = null) {
  assert.deepEqual(page.errors.filter((e) => !ignore || !ignore.test(e)), [], 'console errors');
}

// A page of its own, from a server of its own: another origin, so the storage, the service worker and
// the tallies of one test never reach another, and every test runs alone by name. Closed after the test.
async function ownPage(t, screen = SCREENS.desktop) {
  const own = await serve(folder);
  const page = await openPage(browser, screen, own.url);
  page.origin = own.url;
  t.after(async () => {
    await page.close();
    own.server.close();
  });
  return page;
}

// A page of its own whose storage refuses every write, started. Closed after the test.
async function refusingPage(t, screen = SCREENS.desktop) {
  const own = await serve(folder);
  const page = await browser.newPage();
  t.after(async () => {
    await page.close();
    own.server.close();
  });
  await page.enable();
  await page.addHooks();
  await page.setScreen(screen);
  await page.send('Page.addScriptToEvaluateOnNewDocument', { source:
    'Storage.prototype.setItem = function () { throw new DOMException("refused", "QuotaExceededError"); };' });
  await page.goto(own.url);
  await page.waitFor(READY, 'the game to start');
  return page;
}

// Settings put into the page's storage as another run would have left them; the page loaded again.
async function seedStorage(page, items) {
  await page.eval(`(() => { const items = ${JSON.stringify(items)};
    for (const [key, value] of Object.entries(items)) localStorage.setItem(key, value); })()`);
  await page.goto(page.origin);
  await page.waitFor(READY, 'the game to start again');
}

// A quick win: two pieces left in one stack, the human takes one and leaves the computer the last.
async function quickWin(page, url) {
  await page.goto(`${url}?position=0:3:0`);
  await page.waitFor(READY, 'the game to start');
  const point = await piecePoint(page, 0, 0);
  await page.click(point[0], point[1]);
  await page.waitFor('pommletTest.piece(0, 0) === 1', 'the piece selected');
  await clickButton(page, 'Remove', '#board');
  await page.waitFor('document.querySelector("dialog.message[open]")', 'the end message', 20000);
  await clickButton(page, 'OK', 'dialog.message[open]');
  await page.waitFor(IDLE, 'a new game');
}

describe('with a mouse and keys', () => {
  test('the page loads and draws the board', async (t) => {
    const page = await ownPage(t);
    assert.equal(await page.eval('pommletTest.phase()'), PHASE_NOT_STARTED);
    assert.deepEqual(await page.eval('[...document.querySelectorAll("#board button")].map((b) => [b.textContent, b.disabled])'),
      [['Computer start', false], ['Give up!', true], ['Remove', true]]);
    assert.equal(await page.eval('document.getElementById("status").textContent'), 'Ready');
    // The back buffer went into the canvas: the green board.
    assert.deepEqual(await page.eval(`Array.from(document.getElementById('canvas').getContext('2d')
      .getImageData(5, 5, 1, 1).data)`), [50, 130, 50, 255]);
    assert.ok(await page.eval('performance.getEntriesByName("pommlet-first-board").length === 1'), 'the first board is marked');
    // The window shows whole: nothing of the page is painted before the frame that shows the board.
    const [painted, drawn] = await page.waitFor(`(() => { const p = performance.getEntriesByName('first-contentful-paint')[0];
      return p && [p.startTime, performance.getEntriesByName('pommlet-first-board')[0].startTime]; })()`, 'the first paint');
    assert.ok(painted >= drawn, `the first contentful paint at ${painted} ms, the board at ${drawn} ms`);
    assertNoErrors(page);
  });

  test('a module that cannot start says so in the status line, in view', async (t) => {
    const broken = mkdtempSync(join(tmpdir(), 'pommlet-broken-'));
    cpSync(folder, broken, { recursive: true });
    writeFileSync(join(broken, 'pommlet.wasm'), 'not a module');
    const own = await serve(broken);
    const page = await browser.newPage();
    t.after(async () => {
      await page.close();
      own.server.close();
      rmSync(broken, { recursive: true, force: true });
    });
    await page.enable();
    await page.goto(own.url);
    const said = await page.waitFor(`(() => { const s = document.getElementById('status');
      return s.textContent.includes('could not start') && s.getClientRects().length > 0 && s.textContent; })()`,
    'the failure in the status line');
    assert.match(said, /^12Pommlet could not start: /);
    assert.ok(await page.eval('document.getElementById("frame").getBoundingClientRect().height > 0'), 'the window in view');
  });

  test('the Option dialog sets Fast and stores it', async (t) => {
    const page = await ownPage(t);
    await menu(page, 'file', 'option');
    const text = await page.waitFor(`document.querySelector('dialog[open]')?.textContent`, 'Option');
    for (const word of ['Speed', 'Slow', 'Normal', 'Fast'])
      assert.ok(text.includes(word), text);
    assert.equal(await page.eval('document.querySelector("dialog[open] input[value=\'1\']").checked'), true, 'Normal checked');
    // For a screen reader the three are one group, named by the box around them.
    await page.send('Accessibility.enable');
    const { nodes } = await page.send('Accessibility.getFullAXTree');
    const byId = new Map(nodes.map((n) => [n.nodeId, n]));
    const below = (n) => (n.childIds || []).flatMap((id) => (byId.has(id) ? [byId.get(id), ...below(byId.get(id))] : []));
    const group = nodes.find((n) => n.role?.value === 'radiogroup' && !n.ignored);
    assert.equal(group?.name?.value, 'Speed', 'a radio group named Speed');
    assert.deepEqual(below(group).filter((n) => n.role?.value === 'radio').map((n) => n.name?.value), ['Slow', 'Normal', 'Fast']);
    await page.clickSelector('dialog[open] input[value="2"]');
    await clickButton(page, 'OK', 'dialog[open]');
    await page.waitFor('pommletTest.interval() === 300', 'the fast period');
    assert.equal(await page.eval('localStorage.getItem("Speed")'), '2');
    assertNoErrors(page);
  });

  test('a whole game won by clicks with perfect play; the computer\'s pick shown for one tick; the message holds the final position', async (t) => {
    const page = await ownPage(t);
    await seedStorage(page, { Speed: '2' });
    assert.equal(await winGame(page), 'Congratulations!!\n\nComputer: 0 VS Human: 1');
    // The win was written before its message, and the final position stays on the board under it: the
    // canvas, the list of pieces and the buttons, whatever the core has set up behind.
    assert.equal(await page.eval('localStorage.getItem("HumaWin")'), '1', 'stored win');
    assert.equal(await page.eval('document.querySelectorAll("#pieces [role=option]").length'), 1, 'pieces under the message');
    assert.equal(await page.eval(`(() => { const c = document.getElementById('canvas').getContext('2d');
      let white = 0; const d = c.getImageData(0, 0, 480, 240).data;
      for (let i = 0; i < d.length; i += 4) if (d[i] > 200 && d[i + 1] > 200) white += 1; return white > 0 && white < 3000; })()`),
    true, 'one piece drawn');
    // Every pick of the computer in that game showed for exactly one tick.
    const calls = await page.eval('pommletTest.calls');
    let picks = 0;
    for (let i = 0; i < calls.length; ++i) {
      if (calls[i].name !== 'pommlet_tick' || calls[i].phase !== PHASE_COMPUTER_PICKED)
        continue;
      picks += 1;
      const picked = calls[i].pieces.map((p, k) => (p === 1 ? k : -1)).filter((k) => k >= 0);
      assert.ok(picked.length > 0, 'the pick shows selected pieces');
      assert.equal(calls[i - 1].pieces.filter((p) => p === 1).length, 0, 'nothing selected the tick before');
      assert.equal(calls[i + 1]?.name, 'pommlet_tick', 'the next call');
      assert.ok(picked.every((k) => calls[i + 1].pieces[k] === -1), 'the picked pieces go at the next tick');
    }
    assert.ok(picks >= 2, `the computer moved (${picks} picks seen)`);
    // Input waits: a press on the board while the message is up (as a script could make one) acts only
    // once it is dismissed, on the next game.
    await page.eval(`document.getElementById('pieces').dispatchEvent(new MouseEvent('mousedown', { button: 2, bubbles: true }))`);
    assert.equal(await page.eval('pommletTest.calls.length'), calls.length, 'nothing ran under the message');
    assert.ok(await page.eval('pommletTest.busy()'), 'held back');
    await clickButton(page, 'OK', 'dialog.message[open]');
    await page.waitFor(IDLE, 'a new game');
    assert.equal((await pieces(page)).flat().filter((p) => p === 0).length, 12, 'a full board');
    assert.equal(await page.eval('document.querySelectorAll("#pieces [role=option]").length'), 12, 'the list shows it');
    assert.equal(await page.eval('document.getElementById("moves").textContent.startsWith("New game.")'), true,
      'the new game is told once the message is gone');
    assert.equal((await page.eval('pommletTest.calls')).at(-1).name, 'pommlet_right_click', 'the held press ran after');
    assert.deepEqual(await page.eval('pommletTest.tallies()'), [0, 1]);
    assertNoErrors(page);
  });

  test('a reload keeps the tallies and the speed', async (t) => {
    const page = await ownPage(t);
    await seedStorage(page, { Speed: '2' });
    await quickWin(page, page.origin);
    await page.goto(page.origin);
    await page.waitFor(READY, 'the game to start again');
    assert.deepEqual(await page.eval('pommletTest.tallies()'), [0, 1]);
    assert.equal(await page.eval('pommletTest.interval()'), 300, 'speed after reload');
    await menu(page, 'file', 'results');
    await page.waitFor('document.querySelector("dialog[open] input")', 'Results');
    assert.deepEqual(await page.eval('[...document.querySelectorAll("dialog[open] input")].map((i) => [i.getAttribute("aria-label"), i.value])'),
      [['Computer Wins', '0'], ['Human Wins', '1']]);
    await clickButton(page, 'Cancel', 'dialog[open]');
    await page.waitFor('!document.querySelector("dialog[open]")', 'Results to close');
    assertNoErrors(page);
  });

  test('stored values: not a number is the default, out of range is refused by Results', async (t) => {
    const page = await ownPage(t);
    await seedStorage(page, { CompWin: 'many', HumaWin: '6000' });
    assert.deepEqual(await page.eval('pommletTest.tallies()'), [0, 6000]);
    await menu(page, 'file', 'results');
    await page.waitFor('document.querySelector("dialog[open] input")', 'Results');
    await clickButton(page, 'OK', 'dialog[open]');
    assert.equal(await messageText(page), 'Please enter an integer between 0 and 5000.');
    await clickButton(page, 'OK', 'dialog.message[open]');
    await page.waitFor('!document.querySelector("dialog.message[open]") && document.querySelector("dialog[open]")', 'back in Results');
    await clickButton(page, 'Clear Results', 'dialog[open]');
    await clickButton(page, 'OK', 'dialog[open]');
    await page.waitFor('!document.querySelector("dialog[open]")', 'Results to close');
    // Written under the settings' Web Lock, once the lock is had.
    await page.waitFor('!pommletTest.busy() && localStorage.getItem("HumaWin") === "0"', 'the tallies written');
    assert.deepEqual(await page.eval('[localStorage.getItem("CompWin"), localStorage.getItem("HumaWin"), ...pommletTest.tallies()]'),
      ['0', '0', 0, 0]);
    assertNoErrors(page);
  });

  test('the keyboard moves the cursor, toggles with Space and removes with Return', async (t) => {
    const page = await ownPage(t);
    await page.eval('document.getElementById("pieces").focus()');
    await page.key('End', 'End', 35);
    const rotation = await page.eval('pommletTest.rotation()');
    const rightStack = (rotation + 2) % 3;
    const active = 'document.getElementById("pieces").getAttribute("aria-activedescendant")';
    assert.equal(await page.eval(active), 'piece-2-0', 'End');
    // The cursor is an outline just outside the piece's cell, on the green: drawn for a key, gone with a click.
    const outline = `(() => { const r = pommletTest.pieceRect(${rightStack}, 0);
      return Array.from(document.getElementById('canvas').getContext('2d').getImageData(r.left - 1, r.top + 20, 1, 1).data); })()`;
    assert.deepEqual(await page.eval(outline), [0, 0, 0, 255], 'the cursor outline');
    const green = await page.eval(`(() => { const r = pommletTest.pieceRect(${rightStack}, 0);
      const c = document.getElementById('canvas').getBoundingClientRect(); return [c.left + r.left - 20, c.top + 5]; })()`);
    await page.click(green[0], green[1]);
    await page.waitFor(`${outline}.join() === '50,130,50,255'`, 'the outline to go with a click');
    await page.key('ArrowUp', 'ArrowUp', 38);
    await page.waitFor(`${outline}.join() === '0,0,0,255'`, 'the outline back with a key');
    await page.key('ArrowDown', 'ArrowDown', 40);
    await page.waitFor(`${active} === 'piece-2-2'`, 'Down to go to slot 2');
    await page.key(' ', 'Space', 32);
    await page.waitFor(`pommletTest.piece(${rightStack}, 2) === 1`, 'Space to select');
    assert.equal(await page.eval('document.getElementById("piece-2-2").getAttribute("aria-label")'),
      `Column 3, Pommlet 2 of ${SLOTS[rightStack]}, selected`);
    await page.key('Enter', 'Enter', 13);
    await page.waitFor(`pommletTest.piece(${rightStack}, 2) === -1`, 'Return to remove');
    const counts = [0, 1, 2].map((k) => SLOTS[(rotation + k) % 3]);
    counts[2] -= 1;
    // Read from the state the Return left, before the computer's next tick can change it.
    const removal = await page.eval('pommletTest.calls.filter((c) => c.name === "pommlet_key").pop()');
    assert.equal(removal.told, `You took 1 from column 3. Columns: ${counts.join(', ')}.`, 'what a screen reader hears');
    // The cursor moved on to the next present piece in reading order (slot 4, or 1 in a column of three).
    assert.equal(removal.cursor, SLOTS[rightStack] > 4 ? 'piece-2-4' : 'piece-2-1', 'cursor after removal');
    await menu(page, 'file', 'giveup');
    assert.equal(await messageText(page), 'Try again!');
    await clickButton(page, 'OK', 'dialog.message[open]');
    await page.waitFor(IDLE, 'a new game');
    assertNoErrors(page);
  });

  // The menu bar by keys alone, from the File title of a page where no game runs (Give up and Exit greyed,
  // reached as the others but not chosen): the keys pressed, then the menu open (its index, or null) and
  // the element with the focus.
  test('the menu bar by keys: across, into the menus, to either end, by letter, and out', async (t) => {
    const page = await ownPage(t);
    const OPTION = 'Option...';
    const RESULTS = 'Results...';
    const HOWTO = 'How to play the game...';
    const GIVE_UP = 'Give up';
    const EXIT = 'Exit';
    const rows = [
      [['ArrowRight'], null, 'Help'],
      [['ArrowRight', 'ArrowRight'], null, 'File'],
      [['ArrowLeft'], null, 'Help'],
      [['End'], null, 'Help'],
      [['End', 'Home'], null, 'File'],
      [['h'], null, 'Help'],
      [['ArrowDown'], 0, GIVE_UP],
      [['ArrowUp'], 0, EXIT],
      [['ArrowDown', 'ArrowDown'], 0, OPTION],
      [['ArrowDown', 'ArrowDown', 'ArrowDown'], 0, RESULTS],
      [['ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown', 'ArrowDown'], 0, GIVE_UP],
      [['ArrowDown', 'ArrowUp'], 0, EXIT],
      [['ArrowDown', 'End'], 0, EXIT],
      [['ArrowUp', 'Home'], 0, GIVE_UP],
      [['ArrowDown', 'e'], 0, EXIT],
      [['ArrowDown', 'x'], 0, EXIT],
      [['ArrowDown', 'Enter'], 0, GIVE_UP],
      [['ArrowDown', 'ArrowRight'], 1, HOWTO],
      [['ArrowDown', 'ArrowLeft'], 1, HOWTO],
      [['ArrowDown', 'ArrowRight', 'ArrowRight'], 0, GIVE_UP],
      [['ArrowDown', 'Escape'], null, 'File'],
      [['ArrowDown', 'ArrowRight', 'Escape'], null, 'Help'],
      [['ArrowDown', 'Escape', 'Escape'], null, 'pieces'],
      [['ArrowDown', 'Tab'], null, 'pieces'],
      [['ArrowRight', 'ArrowDown', 'Tab'], null, 'pieces'],
    ];
    const state = () => page.eval(`(() => { const a = document.activeElement;
      const open = [...document.querySelectorAll('.popup')].findIndex((p) => !p.hidden);
      return { open: open < 0 ? null : open, focus: a.id === 'pieces' ? 'pieces' : a.textContent,
        status: document.getElementById('status').textContent }; })()`);
    for (const [keys, open, focus] of rows) {
      await page.eval('document.getElementById("menu-0").focus()');
      for (const key of keys)
        await pressKey(page, key);
      const now = await state();
      assert.deepEqual({ open: now.open, focus: now.focus }, { open, focus }, keys.join(' '));
      if (open === null)
        assert.equal(now.status, 'Ready', `${keys.join(' ')}: the prompt gone`);
      else
        await pressKey(page, 'Escape');
    }
    // Tab leaves the bar with one title in the Tab order, the one last moved to.
    assert.deepEqual(await page.eval('[...document.querySelectorAll(".menutitle")].map((t) => t.tabIndex)'), [-1, 0]);
    assertNoErrors(page);
  });

  // Each command by keys from the menu, then its dialog or message closed by keys: the focus is back on
  // the element that had it before the menu (the board, a button), never lost on the page.
  test('after a menu command, its dialog and the game\'s message the focus is back where it was', async (t) => {
    const page = await ownPage(t);
    const focused = () => page.eval(`(() => { const a = document.activeElement;
      return a.id === 'pieces' ? 'pieces' : a.closest('#board') ? a.textContent : a.tagName; })()`);
    const openDialog = `document.querySelector('dialog[open]')`;
    // The keys that choose the command from the File title (an item's underlined letter chooses it), then
    // those that close what it opens.
    const rows = [
      ['pieces', ['ArrowDown', 'ArrowDown', 'Enter'], ['Escape']],
      ['pieces', ['ArrowDown', 'o'], ['Enter']],
      ['pieces', ['ArrowDown', 'ArrowDown', 'ArrowDown', 'Enter'], ['Enter']],
      ['pieces', ['ArrowDown', 'r'], ['Escape']],
      ['pieces', ['ArrowRight', 'ArrowDown', 'Enter'], ['Enter']],
      ['Computer start', ['ArrowRight', 'ArrowDown', 'Enter'], ['Escape']],
    ];
    for (const [from, choose, close] of rows) {
      const what = `${choose.join(' ')}, then ${close.join(' ')}, from ${from}`;
      await page.eval(from === 'pieces' ? 'document.getElementById("pieces").focus()'
        : `[...document.querySelectorAll('#board button')].find((b) => b.textContent === ${JSON.stringify(from)}).focus()`);
      await page.eval('document.getElementById("menu-0").focus()');
      for (const key of choose)
        await pressKey(page, key);
      await page.waitFor(openDialog, `the dialog of ${what}`);
      for (const key of close)
        await pressKey(page, key);
      await page.waitFor(`!${openDialog} && !pommletTest.busy()`, `the dialog of ${what} to close`);
      assert.equal(await focused(), from, what);
    }
    // A game's message: Give up from the menu while the board has the focus.
    await clickButton(page, 'Computer start', '#board');
    await page.waitFor(`pommletTest.phase() === ${PHASE_HUMAN} && !pommletTest.busy()`, 'the computer to move', 20000);
    await page.eval('document.getElementById("pieces").focus()');
    await page.eval('document.getElementById("menu-0").focus()');
    await pressKey(page, 'ArrowDown');
    await pressKey(page, 'g');
    assert.equal(await messageText(page), 'Try again!');
    await pressKey(page, 'Enter');
    await page.waitFor(IDLE, 'a new game');
    assert.equal(await focused(), 'pieces', 'after the message');
    assertNoErrors(page);
  });

  test('a storage that refuses writes: play goes on, said once', async (t) => {
    const refused = await refusingPage(t);
    assert.equal(await refused.eval('document.getElementById("notice").hidden'), true, 'no notice before a write');
    for (let i = 0; i < 2; ++i) {
      await menu(refused, 'file', 'option');
      await refused.waitFor('document.querySelector("dialog[open]")', 'Option');
      await clickButton(refused, 'OK', 'dialog[open]');
      // The speed is written once the page has the settings' lock, after the dialog has gone: the notice it
      // brings moves the menu bar, so the next click waits for it.
      await refused.waitFor('!document.querySelector("dialog[open]") && !pommletTest.busy()', 'Option to close and its write');
    }
    const [hidden, notice] = await refused.eval('[document.getElementById("notice").hidden, document.getElementById("notice").textContent]');
    assert.equal(hidden, false, 'the notice shows');
    assert.match(notice, /not be kept/);
    await clickButton(refused, 'Computer start', '#board');
    await refused.waitFor(`pommletTest.phase() >= ${PHASE_COMPUTER}`, 'the computer to start');
    assertNoErrors(refused);
  });

  test('the computer moves behind an open dialog; the menu greys what a started game forbids', async (t) => {
    const page = await ownPage(t);
    await clickButton(page, 'Computer start', '#board');
    await menu(page, 'help', 'howto');
    const text = await page.waitFor('document.querySelector("dialog[open]")?.textContent', 'How to play');
    assert.ok(text.includes('The one who takes the last "Pommlet" loses.') && text.includes('About 12Pommlet'), text);
    await page.waitFor(`pommletTest.phase() === ${PHASE_HUMAN}`, 'the computer to move', 20000);
    assert.ok(await page.eval('!!document.querySelector("dialog[open]")'), 'the dialog is still open');
    await clickButton(page, 'OK', 'dialog[open]');
    await page.clickSelector('#menu-0');
    assert.deepEqual(await page.eval('[...document.querySelectorAll("#popup-0 button")].map((b) => [b.textContent, b.getAttribute("aria-disabled") === "true"])'),
      [['Give up', false], ['Option...', true], ['Results...', false], ['Exit', true]]);
    assert.equal(await page.eval('document.getElementById("status").textContent'), 'Do you really want to give up?',
      'prompt of the focused item');
    await page.key('Escape', 'Escape', 27);
    await page.waitFor('document.getElementById("popup-0").hidden', 'the menu to close');
    assertNoErrors(page);
  });
});

// A screenshot of the page into the shots folder, when one was given.
async function shoot(page, name) {
  if (!shots)
    return;
  mkdirSync(shots, { recursive: true });
  const shot = await page.send('Page.captureScreenshot', { format: 'png' });
  writeFileSync(join(shots, `${name}.png`), Buffer.from(shot.data, 'base64'));
}

describe('on every screen', () => {
  for (const [name, screen] of Object.entries(SCREENS)) {
    test(`${name}: it all fits, the board is sharp, the dialogs fit and pass axe-core`, async () => {
      const page = await openPage(browser, screen);
      assert.deepEqual(await outside(page), [], 'outside the window');
      const k = await assertSharp(page, screen);
      assert.equal(k, screen.scale === 3 && screen.width > 320 ? 2 : 1, 'device pixels per board pixel');
      await shoot(page, name);
      await assertAccessible(page, `${name}: the first view`);
      const touch = Boolean(screen.touch);
      if (touch) {
        assert.equal(await page.eval('getComputedStyle(document.querySelector(".hint")).display'), 'block', 'the touch line');
        // Each board button answers a finger over 44 x 44 CSS pixels, and nothing lies over that area.
        const targets = await page.eval(`[...document.querySelectorAll('#board button')].map((b) => {
          const q = b.getBoundingClientRect(); const h = b.querySelector('.hit').getBoundingClientRect();
          const box = [Math.min(q.left, h.left), Math.min(q.top, h.top), Math.max(q.right, h.right), Math.max(q.bottom, h.bottom)];
          const x = (box[0] + box[2]) / 2;
          const answers = [box[1] + 1, (box[1] + box[3]) / 2, box[3] - 1].map((y) => b.contains(document.elementFromPoint(x, y)));
          return [b.textContent, box[2] - box[0], box[3] - box[1], answers]; })`);
        for (const [text, width, height, answers] of targets) {
          assert.ok(width >= 44 - 0.01 * 44 && height >= 44 - 0.01 * 44, `"${text}" answers ${width} x ${height} px`);
          assert.deepEqual(answers, [true, true, true], `"${text}" answers at the top, middle and foot of its area`);
        }
        for (const width of await page.eval('[...document.querySelectorAll(".menutitle")].map((t) => t.getBoundingClientRect().width)'))
          assert.ok(width >= 44, `a menu title ${width} px wide`);
        for (const height of await page.eval('[...document.querySelectorAll(".menutitle")].map((t) => t.getBoundingClientRect().height)'))
          assert.ok(height >= 44, `a menu title ${height} px high`);
      }
      await menu(page, 'file', 'results', touch);
      await page.waitFor('document.querySelector("dialog[open]")', 'the File menu to open Results');
      await assertDialogFits(page, touch);
      await assertAccessible(page, `${name}: Results`);
      await (touch ? tapButton : clickButton)(page, 'Cancel', 'dialog[open]');
      for (const [item, title] of [['option', 'Option'], ['howto', 'About 12Pommlet']]) {
        await menu(page, item === 'howto' ? 'help' : 'file', item, touch);
        await page.waitFor(`document.querySelector('dialog[open] .caption')?.textContent === ${JSON.stringify(title)}`, title);
        await assertDialogFits(page, touch);
        await assertAccessible(page, `${name}: ${title}`);
        await shoot(page, `${name}-${item}`);
        await page.key('Escape', 'Escape', 27);
        await page.waitFor('!document.querySelector("dialog[open]")', `${title} to close`);
      }
      // The menu, open.
      await (touch ? page.touch(...await page.centreOf('#menu-0')) : page.clickSelector('#menu-0'));
      await page.waitFor('!document.getElementById("popup-0").hidden', 'the File menu');
      await assertAccessible(page, `${name}: the File menu`);
      await shoot(page, `${name}-menu`);
      await page.key('Escape', 'Escape', 27);
      assertNoErrors(page);
      await page.close();
    });
  }

  // Phones' device-pixel ratios where a board pixel's length in CSS pixels is no 64th of a pixel (390 x 844
  // at 3 is the phone screen above): every
  // board pixel a square of whole device pixels all the same, no row or column short or long. The screen's
  // size, its ratio, and the device pixels per board pixel that fit.
  test('the board is on the device-pixel grid at 3, 2.8125 and 2.625 device pixels per CSS pixel', async (t) => {
    const page = await ownPage(t);
    const rows = [
      [360, 780, 3, 2],
      [740, 360, 3, 2],
      [300, 600, 3, 1],
      [412, 915, 2.625, 2],
      [384, 854, 2.8125, 2],
    ];
    for (const [width, height, scale, k] of rows) {
      const screen = { width, height, scale, touch: true };
      await page.setScreen(screen);
      await page.goto(page.origin);
      await page.waitFor(READY, 'the game to start');
      await page.waitFor(`Math.abs(devicePixelRatio - ${scale}) < 1e-6`, `the ratio ${scale}`);
      assert.equal(await assertSharp(page, screen), k, `${width} x ${height} at ${scale}`);
    }
    assertNoErrors(page);
  });

  // The page zoomed as the browser does (Ctrl+plus): the window as many device pixels, fewer CSS pixels,
  // more device pixels per CSS pixel. The board keeps its own size in CSS pixels as the text does, in
  // whole steps: k device pixels per board pixel, as many as fit, and its buttons' labels k times their
  // 12 pixels. A window of 1280 x 800 device pixels has room for no more than one; one of 2560 x 1600 for
  // the board at 2 x 2 and 3 x 3. The page is zoomed as it stands, with no reload, in and out again. The
  // window in device pixels, the zoom and k.
  test('zooming the page makes the board and its buttons larger in whole steps while they fit', async (t) => {
    const page = await ownPage(t);
    const rows = [
      [1280, 800, 1, 1],
      [1280, 800, 1.5, 1],
      [1280, 800, 2, 1],
      [1280, 800, 3, 1],
      [2560, 1600, 1, 1],
      [2560, 1600, 1.5, 2],
      [2560, 1600, 2, 2],
      [2560, 1600, 3, 3],
      [2560, 1600, 1, 1],
    ];
    for (const [width, height, zoom, k] of rows) {
      const what = `${width} x ${height} at ${zoom * 100} %`;
      const screen = { width: Math.floor(width / zoom), height: Math.floor(height / zoom), scale: zoom };
      await page.setScreen(screen);
      // The page has fitted the board to the new ratio: told the style sheet and scaled the canvas to its box
      // (whose height layout keeps in 64ths of a pixel).
      await page.waitFor(`(() => { const box = document.getElementById('boardbox').getBoundingClientRect();
        const canvas = document.getElementById('canvas').getBoundingClientRect();
        return Math.abs(devicePixelRatio - ${zoom}) < 1e-6
          && document.documentElement.style.getPropertyValue('--dpr') === String(devicePixelRatio)
          && Math.abs(canvas.width - box.width) < 1 / 32 && Math.abs(canvas.height - box.height) < 1 / 32; })()`, what);
      assert.deepEqual(await outside(page), [], `${what}: outside the window`);
      assert.equal(await assertSharp(page, screen), k, `${what}: device pixels per board pixel`);
      const labels = await page.eval(`[...document.querySelectorAll('#board button')].map((b) => {
        const text = document.createRange(); text.selectNodeContents(b.firstChild);
        return [b.textContent, parseFloat(getComputedStyle(b).fontSize) * devicePixelRatio,
          text.getBoundingClientRect().width <= b.clientWidth]; })`);
      assert.equal(labels.length, 3, `${what}: the board's buttons`);
      for (const [text, size, fits] of labels) {
        assert.ok(Math.abs(size - 12 * k) < 0.01, `${what}: "${text}" at ${size} device pixels`);
        assert.ok(fits, `${what}: "${text}" fits its button`);
      }
      if (shots) {
        mkdirSync(shots, { recursive: true });
        const shot = await page.send('Page.captureScreenshot', { format: 'png' });
        writeFileSync(join(shots, `zoom-${width}x${height}-${zoom * 100}.png`), Buffer.from(shot.data, 'base64'));
      }
    }
    assertNoErrors(page);
  });

  // The notice that the storage cannot be written, on a narrow phone, a tall one and one held sideways: under the
  // status line, as wide as the game, the window not stretched by it, everything inside the screen and
  // the board still on whole device pixels.
  for (const name of ['small', 'phone', 'sideways']) {
    const screen = SCREENS[name];
    test(`${name}: the notice that the storage cannot be written stays inside the game`, async (t) => {
      const refused = await refusingPage(t, screen);
      const frameWidth = await refused.eval('document.getElementById("frame").getBoundingClientRect().width');
      await menu(refused, 'file', 'option', true);
      await refused.waitFor('document.querySelector("dialog[open]")', 'Option');
      await tapButton(refused, 'OK', 'dialog[open]');
      await refused.waitFor('!document.getElementById("notice").hidden && !pommletTest.busy()', 'the notice');
      const laid = await refused.eval(`(() => { const r = (id) => { const q = document.getElementById(id).getBoundingClientRect();
        return [q.left, q.top, q.right, q.bottom]; };
        return { frame: r('frame'), board: r('boardbox'), notice: r('notice'), window: [innerWidth, innerHeight] }; })()`);
      assert.ok(laid.frame[2] - laid.frame[0] <= frameWidth + 0.01, `the window ${laid.frame[2] - laid.frame[0]} px wide, ${frameWidth} before`);
      assert.ok(laid.notice[0] >= laid.frame[0] && laid.notice[2] <= laid.frame[2], `the notice ${laid.notice} inside the window ${laid.frame}`);
      assert.ok(laid.notice[3] <= laid.window[1] && laid.frame[3] <= laid.window[1], `the notice ${laid.notice} on the screen (${laid.window})`);
      assert.deepEqual(await outside(refused), [], 'outside the window');
      await assertSharp(refused, screen);
      await shoot(refused, `notice-${name}`);
      assertNoErrors(refused);
    });
  }

  // A finger on the board while a menu is open closes the menu and does nothing more: tapped again with the
  // menu closed, the target acts once, so the first tap called nothing (calls run in the order of input).
  test('phone: a tap outside an open menu only closes it', async (t) => {
    // A piece of the rightmost column, clear of the File menu, which opens over the left of the board.
    const piece = async (page) => [(await page.eval('pommletTest.rotation()') + 2) % 3, 0];
    const rows = [
      ['a piece', async (page) => piecePoint(page, ...await piece(page)),
        async (page) => `pommletTest.piece(${(await piece(page)).join(', ')}) === 1`, 'pommlet_click'],
      ['Computer start', async (page) => (await buttonAt(page, 'Computer start', '#board')).slice(0, 2),
        async () => `pommletTest.phase() >= ${PHASE_COMPUTER}`, 'pommlet_command'],
    ];
    for (const [what, where, acted, call] of rows) {
      const page = await ownPage(t, SCREENS.phone);
      const [x, y] = await where(page);
      await page.touch(...await page.centreOf('#menu-0'));
      await page.waitFor('!document.getElementById("popup-0").hidden', 'the File menu');
      const mark = await page.eval('pommletTest.calls.length');
      await page.touch(x, y);
      await page.waitFor('document.getElementById("popup-0").hidden', `the menu to close on a tap on ${what}`);
      await page.touch(x, y);
      await page.waitFor(await acted(page), `a tap on ${what} with the menu closed`);
      const calls = await page.eval(`pommletTest.calls.slice(${mark}).map((c) => c.name)`);
      assert.equal(calls.filter((name) => name === call).length, 1, `${what}: ${calls}`);
      assertNoErrors(page);
    }
  });

  test('phone: a whole game by touch alone, a long press taking the selection', async () => {
    const page = await openPage(browser, SCREENS.phone);
    await page.eval(`window.menus = 0; document.addEventListener('contextmenu', (e) => { if (!e.defaultPrevented) window.menus += 1; })`);
    assert.equal(await page.eval('pommletTest.scale() * devicePixelRatio'), 2, 'two device pixels per board pixel');
    const text = await winGame(page, true);
    assert.match(text, /^Congratulations!!/);
    await assertDialogFits(page, true);
    await assertAccessible(page, 'the message box');
    await tapButton(page, 'OK', 'dialog.message[open]');
    await page.waitFor(IDLE, 'a new game');
    assert.equal(await page.eval('window.menus'), 0, 'no menu of the browser\'s own');
    assert.equal(await page.eval('getSelection().toString()'), '', 'no text selected');
    // A tap in the larger area above "Computer start" (the green between it and the pieces) presses it.
    const above = await page.eval(`(() => { const r = [...document.querySelectorAll('#board button')]
      .find((b) => b.textContent === 'Computer start').getBoundingClientRect(); return [r.left + 10, r.top - 4, r.height]; })()`);
    assert.ok(above[2] < 20, `the button keeps its size on the board (${above[2]} px)`);
    await page.touch(above[0], above[1]);
    await page.waitFor(`pommletTest.phase() >= ${PHASE_COMPUTER}`, 'the computer to start');
    assertNoErrors(page);
    await page.close();
  });
});

describe('two tabs', () => {
  test('keep every win, and each shows the other\'s', async () => {
    const tabs = [await browser.newPage({ newWindow: true }), await browser.newPage({ newWindow: true })];
    const stored = () => tabs[0].eval('Number(localStorage.getItem("HumaWin"))');
    const win = (tab) => quickWin(tab, server.url);
    for (const tab of tabs) {
      await tab.enable();
      await tab.addHooks();
      await tab.goto(server.url);
    }
    const storedBefore = await stored();
    const ROUNDS = 3;
    for (let round = 0; round < ROUNDS; ++round)
      await Promise.all(tabs.map(win));
    assert.equal(await stored(), storedBefore + 2 * ROUNDS, 'wins stored by both tabs');
    for (const tab of tabs) {
      await tab.waitFor(`pommletTest.tallies()[1] === ${storedBefore + 2 * ROUNDS}`, 'the other tab\'s wins shown');
      assertNoErrors(tab);
    }
  });
});

describe('the settings\' lock', () => {
  // Two windows with the game started, on a server of their own: one origin, one storage, shared by no
  // other test. Closed after the test.
  async function twoTabs(t) {
    const own = await serve(folder);
    const tabs = [await browser.newPage({ newWindow: true }), await browser.newPage({ newWindow: true })];
    t.after(async () => {
      await Promise.all(tabs.map((tab) => tab.close()));
      own.server.close();
    });
    for (const tab of tabs) {
      await tab.enable();
      await tab.addHooks();
      await tab.goto(own.url);
      await tab.waitFor(READY, 'the game to start');
    }
    return tabs;
  }

  // Two tabs count up one tally by turns under the lock, as the game counts a win. The lock alone keeps
  // them from writing at once; a tab that gets it just after the other let go may still see the storage as
  // it was before the other's write, and count on from that. Every count must stay.
  test('two tabs counting by turns keep every count', async (t) => {
    const tabs = await twoTabs(t);
    const COUNTS = 250;
    assert.deepEqual(await countByTurns(tabs, COUNTS), [String(2 * COUNTS), String(2 * COUNTS)], 'the counts each tab\'s storage holds');
    for (const tab of tabs)
      assertNoErrors(tab);
  });

  // The storage emptied behind the game's back (the browser's "clear site data") leaves the tab that wrote
  // last holding a lock for a write number the storage no longer shows: another tab's next count waits for
  // it once, then numbers past it, so that the count after goes at once.
  test('storage cleared behind the game\'s back costs one wait, then counting goes on', async (t) => {
    const tabs = await twoTabs(t);
    const [writer, counter] = tabs;
    assert.deepEqual(await countByTurns([writer], 3), ['3']);
    await counter.waitFor('localStorage.getItem("HumaWin") === "3"', 'the writer\'s counts in the other tab');
    await counter.eval('localStorage.clear()');
    const timed = () => counter.eval(`(async () => { const start = performance.now();
      await pommletTest.underSettingsLock(() => {
        const tally = pommletTest.readSetting('HumaWin');
        pommletTest.writeSetting('HumaWin', String(tally === -1 ? 1 : tally + 1));
      });
      return performance.now() - start; })()`);
    const first = await timed();
    const second = await timed();
    assert.ok(first < 5000, `the first count after the clear took ${first} ms`);
    assert.ok(second < 1000, `the next count took ${second} ms: it waited again`);
    assert.equal(await counter.eval('localStorage.getItem("HumaWin")'), '2', 'counted from the emptied storage');
    for (const tab of tabs)
      assertNoErrors(tab);
  });
});

describe('a win another tab keeps from the storage', () => {
  // Another tab holds the settings' Web Lock past the short wait while this one wins: the message comes
  // without the long stall, the page says at once that the win is not stored yet (and what becomes of it),
  // the storage does not hold a count it was not given, and the win goes in once the other tab lets go.
  test('is told at once and stored when the other tab lets go', async (t) => {
    // Both tabs on a server of their own: one origin, one storage, shared by no other test.
    const own = await serve(folder);
    const holder = await browser.newPage({ newWindow: true });
    const player = await browser.newPage({ newWindow: true });
    t.after(async () => {
      await Promise.all([holder.close(), player.close()]);
      own.server.close();
    });
    for (const tab of [holder, player]) {
      await tab.enable();
      await tab.addHooks();
    }
    await holder.goto(own.url);
    await holder.waitFor(READY, 'the holding tab to start');
    // Fast ticks: the win comes two ticks after the removal.
    await holder.eval('localStorage.setItem("Speed", "2")');
    const storedBefore = await holder.eval('Number(localStorage.getItem("HumaWin"))');
    await holder.eval(`new Promise((held) => { navigator.locks.request(document.title + " settings",
      () => new Promise((release) => { window.releaseSettings = release; held(); })); })`);
    await player.goto(`${own.url}?position=0:3:0`);
    await player.waitFor(READY, 'the game to start');
    const point = await piecePoint(player, 0, 0);
    await player.click(point[0], point[1]);
    await player.waitFor('pommletTest.piece(0, 0) === 1', 'the piece selected');
    const start = Date.now();
    await clickButton(player, 'Remove', '#board');
    const text = await messageText(player);
    const waitedMs = Date.now() - start;
    assert.equal(text, `Congratulations!!\n\nComputer: ${await player.eval('pommletTest.tallies()[0]')} VS Human: ${storedBefore + 1}`);
    assert.ok(waitedMs < 2500, `the message came ${waitedMs} ms after the removal: the page waited longer than the short wait`);
    const notice = await player.waitFor('!document.getElementById("notice").hidden && document.getElementById("notice").textContent',
      'the notice that the win is not stored yet');
    assert.equal(notice, 'The browser\'s storage for this page cannot be written (another tab of the game keeps it locked).' +
      '\n\nWins not stored yet are kept while the game runs, and stored as soon as it can be written.');
    assert.equal(await player.eval('Number(localStorage.getItem("HumaWin"))'), storedBefore, 'nothing stored while the lock is held');
    assert.equal(await player.eval('pommletTest.unstoredWins()'), 1, 'the win is kept');
    await holder.eval('window.releaseSettings()');
    await player.waitFor(`Number(localStorage.getItem("HumaWin")) === ${storedBefore + 1}`, 'the win stored once the lock is let go');
    assert.equal(await player.eval('pommletTest.unstoredWins()'), 0);
    await clickButton(player, 'OK', 'dialog.message[open]');
    await player.waitFor(IDLE, 'a new game');
    assert.equal(await player.eval('Number(localStorage.getItem("HumaWin"))'), storedBefore + 1, 'stored once');
    assertNoErrors(holder);
    assertNoErrors(player);
  });
});

describe('the shipped page', () => {
  test('has no test entry points and no position from the address without a test', async () => {
    const page = await browser.newPage();
    await page.enable();
    await page.goto(`${server.url}?position=0:3:0`);
    await page.waitFor('document.body.dataset.ready === "true"', 'the game to start');
    assert.deepEqual(await page.eval('[typeof window.pommletTest, typeof window.pommlet]'), ['undefined', 'undefined']);
    assert.equal(await page.eval('document.querySelectorAll("#pieces [role=option]").length'), 12, 'a full board');
    assertNoErrors(page);
    await page.close();
  });

  // The calls Main.cpp marks as the page's are what the module offers, with nothing but the runtime's own
  // beside them, and every call the page makes is one of them.
  test('the module offers the calls Main.cpp marks, and the page calls only those', async (t) => {
    const marked = [...readFileSync(new URL('../../web/Main.cpp', import.meta.url), 'utf8')
      .matchAll(/EMSCRIPTEN_KEEPALIVE [^(]*?\b(pommlet_\w+)\(/g)].map((m) => `_${m[1]}`).sort();
    const script = readFileSync(new URL('../../web/page.js', import.meta.url), 'utf8');
    const called = new Set([...script.matchAll(/\b_?(pommlet_\w+)\b(?=[(',\]])/g)].map((m) => `_${m[1]}`));
    const page = await ownPage(t);
    const offered = (await page.eval('pommletTest.exports()')).sort();
    assert.ok(marked.length > 20, `the marked calls found in Main.cpp (${marked})`);
    assert.deepEqual(offered.filter((name) => name.startsWith('_pommlet_')), marked, 'offered as marked');
    assert.deepEqual(offered.filter((name) => !name.startsWith('_pommlet_') && !/^(___|_malloc$)/.test(name)), [],
      'nothing offered beyond the marked calls and the runtime\'s own');
    assert.deepEqual([...called].filter((name) => !marked.includes(name)), [], 'called by the page but not marked');
  });

  // The style sizes and colours the board before any script runs: with scripts off, as the module draws it.
  test('the board\'s box has the module\'s size and colour before any script runs', async (t) => {
    const page = await ownPage(t);
    const drawn = await page.eval(`(() => { const c = document.getElementById('canvas');
      const [r, g, b] = c.getContext('2d').getImageData(5, 5, 1, 1).data;
      return { width: c.width, height: c.height, colour: 'rgb(' + r + ', ' + g + ', ' + b + ')' }; })()`);
    await page.send('Emulation.setScriptExecutionDisabled', { value: true });
    await page.goto(page.origin);
    const styled = await page.eval(`(() => { const box = document.getElementById('boardbox'); const r = box.getBoundingClientRect();
      const root = getComputedStyle(document.documentElement);
      return { width: Number(root.getPropertyValue('--board-width')), height: Number(root.getPropertyValue('--board-height')),
        colour: getComputedStyle(box).backgroundColor, ratio: r.width / r.height }; })()`);
    assert.deepEqual({ width: styled.width, height: styled.height, colour: styled.colour },
      { width: drawn.width, height: drawn.height, colour: drawn.colour });
    assert.ok(Math.abs(styled.ratio - drawn.width / drawn.height) < 0.01, `the box's shape ${styled.ratio}`);
  });

  // What a first visit downloads, counted as bench/web/firstframe.mjs counts it: every answer of the
  // page's server, gzip'd as it sends them, headers included, but the install icons, which chromium fetches
  // for itself. The page, the module, the manifest and the page's icon are all among them.
  test('a first visit downloads under 45,000 bytes of the page\'s own', async (t) => {
    const own = await serve(folder);
    const page = await browser.newPage();
    t.after(async () => {
      await page.close();
      own.server.close();
    });
    await page.enable();
    await page.send('Network.setCacheDisabled', { cacheDisabled: true });
    await page.send('Network.setBypassServiceWorker', { bypass: true });
    await page.goto(own.url);
    await page.waitFor('document.body.dataset.ready === "true"', 'the game to start');
    const files = () => {
      const answers = new Map();
      for (const { method, params } of page.events) {
        if (method === 'Network.responseReceived' && params.response.url.startsWith(own.url))
          answers.set(params.requestId, { path: new URL(params.response.url).pathname, bytes: null });
        if (method === 'Network.loadingFinished' && answers.has(params.requestId))
          answers.get(params.requestId).bytes = params.encodedDataLength;
      }
      return [...answers.values()].filter((f) => !/^\/icon-\d+\.png$/.test(f.path));
    };
    const needed = ['/', '/pommlet.wasm', '/manifest.webmanifest', '/12Pommlet.ico'];
    await until(() => needed.every((path) => files().some((f) => f.path === path && f.bytes !== null)),
      `the page's files to arrive (${needed})`);
    await until(() => files().every((f) => f.bytes !== null), 'every answer to finish');
    const list = files();
    const total = list.reduce((sum, f) => sum + f.bytes, 0);
    assert.ok(total < 45000, `${total} bytes: ${list.map((f) => `${f.path} ${f.bytes}`).join(', ')}`);
    assertNoErrors(page);
  });

  test('the service worker\'s cache is named after the files\' content', () => {
    const names = ['index.html', 'pommlet.wasm', '12Pommlet.ico', 'manifest.webmanifest', 'icon-192.png', 'icon-512.png'];
    const files = new Map(names.map((name) => [name, readFileSync(join(folder, name))]));
    const worker = readFileSync(join(folder, 'sw.js'), 'utf8');
    assert.ok(worker.includes(JSON.stringify(cacheName(files))), 'the built worker names the cache of these files');
    assert.equal(cacheName(new Map([...files].reverse())), cacheName(files), 'the same files, the same name');
    const changed = new Map(files);
    changed.set('pommlet.wasm', Buffer.concat([files.get('pommlet.wasm'), Buffer.from([0])]));
    assert.notEqual(cacheName(changed), cacheName(files), 'one byte more, another name');
  });

  test('the icons are recompressed, not changed', () => {
    const source = readFileSync(new URL('../../packaging/icons/192x192.png', import.meta.url));
    const made = recompressPng(source);
    assert.ok(made.length < source.length / 2, `${made.length} bytes against ${source.length}`);
    assert.deepEqual(readPng(made), readPng(source));
  });

  test('the test server answers a folder given with a trailing slash', () => {
    assert.equal(fileOf('/srv/page/', '/'), '/srv/page/index.html');
    assert.equal(fileOf('/srv/page', '/sub/'), '/srv/page/sub/index.html');
    assert.equal(fileOf('/srv/page/', '/../secret'), null);
  });
});

describe('offline', () => {
  test('once the service worker has the page, it starts and plays without the network', async () => {
    const own = await serve(folder);
    const offline = await Browser.launch();
    try {
      const page = await openPage(offline, SCREENS.desktop, own.url);
      await page.waitFor('navigator.serviceWorker.controller !== null', 'the service worker to control the page');
      await page.send('Network.emulateNetworkConditions', { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
      own.server.closeAllConnections();
      await new Promise((resolve) => own.server.close(resolve));
      await page.reload();
      await page.waitFor(READY, 'the game to start offline');
      assert.equal(await page.eval('document.querySelectorAll("#pieces [role=option]").length'), 12, 'the board');
      const point = await piecePoint(page, 0, 0);
      await page.click(point[0], point[1]);
      await page.waitFor('pommletTest.piece(0, 0) === 1', 'a piece selected');
      await clickButton(page, 'Remove', '#board');
      await page.waitFor(`pommletTest.phase() === ${PHASE_HUMAN} && pommletTest.piece(0, 0) === -1`, 'the computer to answer', 20000);
      assertNoErrors(page, /ERR_INTERNET_DISCONNECTED|Failed to load resource/);
    } finally {
      await offline.close();
    }
  });

  // How servers let browsers keep files: not at all, by the age of the file (a month-old Last-Modified and
  // no Cache-Control, as python's http.server answers), or for a year.
  const MONTH_AGO = new Date(Date.now() - 30 * 24 * 3600 * 1000).toUTCString();
  const CACHING = {
    'no caching': { 'Cache-Control': 'no-cache' },
    'kept by the file\'s age': { 'Last-Modified': MONTH_AGO },
    'kept for a year': { 'Cache-Control': 'public, max-age=31536000', 'Last-Modified': MONTH_AGO },
  };

  for (const [name, caching] of Object.entries(CACHING)) {
    test(`a new build is picked up on the second visit after it is published (${name})`, async () => {
      const builds = mkdtempSync(join(tmpdir(), 'pommlet-builds-'));
      const [oldBuild, newBuild] = [join(builds, 'old'), join(builds, 'new')];
      cpSync(folder, oldBuild, { recursive: true });
      cpSync(folder, newBuild, { recursive: true });
      // Another build: other content, so another cache.
      writeFileSync(join(newBuild, 'index.html'), readFileSync(join(newBuild, 'index.html'), 'utf8').replace('</body>', '<!--new--></body>'));
      writeFileSync(join(newBuild, 'sw.js'), readFileSync(join(newBuild, 'sw.js'), 'utf8').replace(/pommlet-page-[0-9a-f]+/, 'pommlet-page-0000000000000000'));
      let current = oldBuild;
      const own = await serve(() => current, caching);
      const other = await Browser.launch();
      try {
        const page = await openPage(other, SCREENS.desktop, own.url);
        await page.waitFor('navigator.serviceWorker.controller !== null', 'the service worker to control the page');
        current = newBuild;
        // The first visit after: the old build, while the new one is fetched and takes over.
        await page.goto(own.url);
        await page.waitFor(READY, 'the game to start');
        await page.waitFor(`caches.keys().then((keys) => keys.join() === 'pommlet-page-0000000000000000')`, 'the new build to take over');
        await page.goto(own.url);
        await page.waitFor(READY, 'the game to start');
        assert.ok(await page.eval('document.documentElement.outerHTML.includes("<!--new-->")'), 'the new build shows');
        assertNoErrors(page);
      } finally {
        await other.close();
        own.server.close();
        rmSync(builds, { recursive: true, force: true });
      }
    });
  }

  test('the service worker keeps every file, the icons too, each fetched once', async () => {
    const own = await serve(folder);
    const other = await Browser.launch();
    try {
      const page = await openPage(other, SCREENS.desktop, own.url);
      await page.waitFor('navigator.serviceWorker.controller !== null', 'the service worker to control the page');
      const kept = await page.eval(`caches.keys().then((keys) => caches.open(keys[0]))
        .then((cache) => cache.keys()).then((requests) => requests.map((r) => new URL(r.url).pathname).sort())`);
      assert.deepEqual(kept, ['/', '/12Pommlet.ico', '/icon-192.png', '/icon-512.png', '/manifest.webmanifest', '/pommlet.wasm']);
      // The worker fetched each file once past the browser's cache, and the page never as index.html.
      assert.deepEqual(own.fresh.filter((path) => path !== '/sw.js').sort(), kept, 'fetched past the cache');
      assert.ok(!own.requests.includes('/index.html'), `the requests: ${own.requests}`);
      // The page under its own name comes from the worker too.
      await page.send('Network.emulateNetworkConditions', { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
      assert.ok(await page.eval('fetch("index.html").then((r) => r.text()).then((t) => t.includes("pommletWasm"))'), 'index.html offline');
      assertNoErrors(page);
    } finally {
      await other.close();
      own.server.close();
    }
  });
});

// The shell around the board.
describe('the shell around the board', () => {
  test('Results shows stored tallies unsigned, and OK refuses them with the range message', async (t) => {
    const page = await ownPage(t);
    await seedStorage(page, { CompWin: '3000000000', HumaWin: '4294967295' });
    await menu(page, 'file', 'results');
    await page.waitFor('document.querySelector("dialog[open] input")', 'Results');
    const shown = await page.eval(`['Computer Wins', 'Human Wins'].map((name) =>
      document.querySelector('dialog[open] input[aria-label="' + name + '"]').value)`);
    assert.deepEqual(shown, ['3000000000', '4294967295'], 'as stored, unsigned');
    await clickButton(page, 'OK', 'dialog[open]');
    assert.equal(await messageText(page), 'Please enter an integer between 0 and 5000.');
    await clickButton(page, 'OK', 'dialog.message[open]');
    await page.waitFor('!document.querySelector("dialog.message[open]") && document.querySelector("dialog[open]")', 'back in Results');
    await clickButton(page, 'Cancel', 'dialog[open]');
    await page.waitFor('!document.querySelector("dialog[open]")', 'Results to close');
    assert.deepEqual(await page.eval('[localStorage.getItem("CompWin"), localStorage.getItem("HumaWin")]'),
      ['3000000000', '4294967295'], 'Cancel keeps them');
    assertNoErrors(page);
  });

  test('the computer\'s move that ends the game is said with its message', async (t) => {
    // One piece in column 1 (stack 0), two in column 2 (stack 1): the human takes the one, the computer
    // then leaves the last piece to the human.
    const page = await ownPage(t);
    await page.goto(`${page.origin}?position=0:97:0`);
    await page.waitFor(READY, 'the game to start');
    const point = await piecePoint(page, 0, 0);
    await page.click(point[0], point[1]);
    await page.waitFor('pommletTest.piece(0, 0) === 1', 'the piece selected');
    await clickButton(page, 'Remove', '#board');
    assert.match(await messageText(page), /^YOU LOSE!!\n\nComputer: \d+ VS Human: \d+$/);
    // What a reader hears as the message opens: its accessible description, the move first.
    await page.send('Accessibility.enable');
    const { nodes } = await page.send('Accessibility.getFullAXTree');
    const dialog = nodes.find((n) => n.role?.value === 'alertdialog');
    assert.ok(dialog, 'the message is an alert dialog');
    assert.match(dialog.description?.value ?? '',
      /^Computer took 1 from column 2\. Columns: 0, 1, 0\.\s+YOU LOSE!!\s+Computer: \d+ VS Human: \d+$/);
    await clickButton(page, 'OK', 'dialog.message[open]');
    await page.waitFor(IDLE, 'a new game');
    assert.match(await page.eval('document.getElementById("moves").textContent'), /^New game\. /);
    assertNoErrors(page);
  });
});
