// The page's driver of the shell's table (tests/support/shell_steps.txt): what the program does around the
// board, step by step, on the real page in headless chromium at 1280 x 800. The steps without a filter
// and those kept to "web" are carried out in order: real keys and mouse clicks through the DevTools
// protocol, the storage written as another tab of the game would write it, and every "see" waits up to
// 20 s for the page to show what it names. One line per step as it goes; the first failure ends the run
// with its line, its step and what the page showed last.
// Usage: node tests/web/shell_steps.mjs WEB_BUILD_FOLDER [TABLE]
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

import { Browser, serve } from './cdp.mjs';

const [folder, tableFile = fileURLToPath(new URL('../support/shell_steps.txt', import.meta.url))] = process.argv.slice(2);
if (!folder) {
  console.error('usage: shell_steps.mjs WEB_BUILD_FOLDER [TABLE]');
  process.exit(2);
}

const SEE_TIMEOUT_MS = 20000;
const SCREEN = { width: 1280, height: 800 };
// The settings as the page keeps them in its storage (the entries of board/SettingsStore.h, R.setting in
// page.js), and what one never written reads as.
const SETTINGS = {
  computer: { key: 'CompWin', default: 0 },
  human: { key: 'HumaWin', default: 0 },
  speed: { key: 'Speed', default: 1 },
};

// ---- The table: its steps for the page, each with its line number.
function readSteps(file) {
  const steps = [];
  readFileSync(file, 'utf8').split('\n').forEach((raw, index) => {
    let line = raw.trim();
    if (!line || line.startsWith('#'))
      return;
    const filter = /^\[([^\]]*)\]\s*/.exec(line);
    if (filter) {
      if (!filter[1].split(/\s+/).includes('web'))
        return;
      line = line.slice(filter[0].length);
    }
    steps.push({ number: index + 1, line, text: raw.trim() });
  });
  return steps;
}

// "a=1 b=2" as { a: '1', b: '2' }.
function pairs(words) {
  const out = {};
  for (const word of words.split(/\s+/).filter(Boolean)) {
    const at = word.indexOf('=');
    if (at <= 0)
      throw new Error(`not NAME=VALUE: ${word}`);
    out[word.slice(0, at)] = word.slice(at + 1);
  }
  return out;
}

// ---- Keys, by xdotool's names: a chord like alt+f is its modifiers held around the key.
const MODIFIERS = {
  alt: { bit: 1, key: 'Alt', code: 'AltLeft', keyCode: 18 },
  ctrl: { bit: 2, key: 'Control', code: 'ControlLeft', keyCode: 17 },
  super: { bit: 4, key: 'Meta', code: 'MetaLeft', keyCode: 91 },
  shift: { bit: 8, key: 'Shift', code: 'ShiftLeft', keyCode: 16 },
};
const NAMED_KEYS = {
  Return: { key: 'Enter', code: 'Enter', keyCode: 13, text: '\r' },
  Escape: { key: 'Escape', code: 'Escape', keyCode: 27 },
  Tab: { key: 'Tab', code: 'Tab', keyCode: 9 },
  space: { key: ' ', code: 'Space', keyCode: 32, text: ' ' },
  BackSpace: { key: 'Backspace', code: 'Backspace', keyCode: 8 },
  Delete: { key: 'Delete', code: 'Delete', keyCode: 46 },
  Home: { key: 'Home', code: 'Home', keyCode: 36 },
  End: { key: 'End', code: 'End', keyCode: 35 },
  Up: { key: 'ArrowUp', code: 'ArrowUp', keyCode: 38 },
  Down: { key: 'ArrowDown', code: 'ArrowDown', keyCode: 40 },
  Left: { key: 'ArrowLeft', code: 'ArrowLeft', keyCode: 37 },
  Right: { key: 'ArrowRight', code: 'ArrowRight', keyCode: 39 },
};

function parseChord(name) {
  const parts = name.split('+');
  const last = parts.pop();
  const modifiers = parts.map((part) => {
    const modifier = MODIFIERS[part.toLowerCase()];
    if (!modifier)
      throw new Error(`no such modifier: ${part}`);
    return modifier;
  });
  const bits = modifiers.reduce((sum, m) => sum | m.bit, 0);
  let key = NAMED_KEYS[last];
  if (!key && /^[a-zA-Z0-9]$/.test(last)) {
    const shifted = (bits & MODIFIERS.shift.bit) !== 0;
    const char = shifted ? last.toUpperCase() : last;
    key = { key: char, code: /\d/.test(last) ? `Digit${last}` : `Key${last.toUpperCase()}`,
      keyCode: last.toUpperCase().charCodeAt(0), text: char };
  }
  if (!key)
    throw new Error(`no such key: ${last}`);
  // With Alt, Control or Meta held a key types nothing.
  const typed = bits & (MODIFIERS.alt.bit | MODIFIERS.ctrl.bit | MODIFIERS.super.bit) ? undefined : key.text;
  return { modifiers, bits, key, typed };
}

async function pressChord(page, name) {
  const { modifiers, bits, key, typed } = parseChord(name);
  let held = 0;
  for (const m of modifiers) {
    held |= m.bit;
    await page.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', key: m.key, code: m.code,
      windowsVirtualKeyCode: m.keyCode, modifiers: held });
  }
  const common = { key: key.key, code: key.code, windowsVirtualKeyCode: key.keyCode, modifiers: bits };
  await page.send('Input.dispatchKeyEvent', typed ? { type: 'keyDown', ...common, text: typed } : { type: 'rawKeyDown', ...common });
  await page.send('Input.dispatchKeyEvent', { type: 'keyUp', ...common });
  for (const m of [...modifiers].reverse()) {
    held &= ~m.bit;
    await page.send('Input.dispatchKeyEvent', { type: 'keyUp', key: m.key, code: m.code,
      windowsVirtualKeyCode: m.keyCode, modifiers: held });
  }
}

// ---- What the page shows now, all at once: each "see" compares its part of it.
const SNAPSHOT = `(() => {
  const text = (el) => (el ? el.textContent : null);
  const open = [...document.querySelectorAll('dialog[open]')];
  const message = open.find((d) => d.classList.contains('message'));
  const dialog = open.filter((d) => !d.classList.contains('message')).pop();
  const controls = {};
  for (const el of dialog ? dialog.querySelectorAll('[data-control-id]') : []) {
    const input = el.matches('input') ? el : el.querySelector('input');
    controls[el.dataset.controlId] = { text: input && input.type === 'text' ? input.value : el.textContent.trim(),
      checked: Boolean(input && input.checked) };
  }
  const popup = document.querySelector('.popup:not([hidden])');
  const board = document.getElementById('pieces');
  const help = (board.getAttribute('aria-describedby') || '').split(/\\s+/).filter((id) => id && id !== 'moves');
  const stored = {};
  for (const [name, key] of Object.entries(${JSON.stringify(Object.fromEntries(Object.entries(SETTINGS).map(([n, s]) => [n, s.key])))}))
    stored[name] = localStorage.getItem(key);
  return {
    title: document.title,
    status: text(document.getElementById('status')),
    buttons: Object.fromEntries([...document.querySelectorAll('#board button[data-control-id]')]
      .map((b) => [b.dataset.controlId, b.disabled ? 'off' : 'on'])),
    menu: popup ? [...popup.querySelectorAll('[role="menuitem"]')]
      .map((i) => i.textContent.trim() + '=' + (i.getAttribute('aria-disabled') === 'true' ? 'off' : 'on')).join(' ') : null,
    dialog: dialog ? text(dialog.querySelector('.caption')) : null,
    message: message ? text(message.querySelector('.text')) : null,
    controls,
    told: text(document.getElementById('moves')),
    help: help.map((id) => text(document.getElementById(id))).join(' '),
    stored,
  };
})()`;

const joinLines = (text) => text.split(/\s*\n\s*/).filter(Boolean).join(' ').trim();

// Each "see": from the snapshot, what it shows (for the report) and whether that is what the step says.
const SEES = {
  title: (s, want) => [s.title, s.title === want],
  status: (s, want) => [s.status, s.status === want],
  buttons: (s, want) => {
    const wanted = pairs(want);
    const seen = Object.keys(wanted).map((id) => `${id}=${s.buttons[id] ?? 'absent'}`).join(' ');
    return [seen, Object.entries(wanted).every(([id, state]) => s.buttons[id] === state)];
  },
  menu: (s, want) => [s.menu ?? 'no menu open', s.menu === want],
  nomenu: (s) => [s.menu ?? 'no menu open', s.menu === null],
  dialog: (s, want) => {
    const seen = `dialog ${JSON.stringify(s.dialog)}${s.message === null ? '' : `, message ${JSON.stringify(s.message)} over it`}`;
    return [seen, s.dialog === want && s.message === null];
  },
  nodialog: (s) => [`dialog ${JSON.stringify(s.dialog)}, message ${JSON.stringify(s.message)}`, s.dialog === null && s.message === null],
  field: (s, want) => {
    const [, id, text = ''] = /^(\S+)\s*(.*)$/.exec(want);
    const control = s.dialog === null ? undefined : s.controls[id];
    return [control ? control.text : `no control ${id} in ${JSON.stringify(s.dialog)}`, Boolean(control) && control.text === text];
  },
  checked: (s, want) => {
    const checked = Object.entries(s.controls).filter(([, c]) => c.checked).map(([id]) => id);
    return [`checked: ${checked.join(' ') || 'none'}`, checked.length === 1 && checked[0] === want];
  },
  message: (s, want) => {
    const seen = s.message === null ? null : joinLines(s.message);
    return [seen ?? 'no message', seen === want];
  },
  stored: (s, want) => {
    const wanted = pairs(want);
    const value = (name) => {
      if (!SETTINGS[name])
        throw new Error(`no such setting: ${name}`);
      return s.stored[name] === null ? String(SETTINGS[name].default) : s.stored[name];
    };
    const seen = Object.keys(wanted).map((name) => `${name}=${value(name)}`).join(' ');
    return [seen, Object.entries(wanted).every(([name, v]) => value(name) === v)];
  },
  told: (s, want) => [s.told, s.told !== null && s.told.includes(want)],
  help: (s, want) => [s.help, s.help === want],
};

class StepFailure extends Error {}

async function see(page, words) {
  const [, what, want = ''] = /^(\S+)\s*(.*)$/.exec(words);
  const check = SEES[what];
  if (!check)
    throw new StepFailure(`the page has no "see ${what}"`);
  const deadline = Date.now() + SEE_TIMEOUT_MS;
  for (;;) {
    const [seen, ok] = check(await page.eval(SNAPSHOT), want);
    if (ok)
      return;
    if (Date.now() > deadline)
      throw new StepFailure(`not so after ${SEE_TIMEOUT_MS / 1000} s; seen last: ${seen}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// A real click at the middle of a button: the open dialog's control, else the board form's.
async function press(page, id) {
  const at = await page.eval(`(() => {
    const dialog = [...document.querySelectorAll('dialog[open]')].filter((d) => !d.classList.contains('message')).pop();
    const el = (dialog || document.getElementById('board')).querySelector('button[data-control-id="${Number(id)}"]');
    if (!el || !el.getClientRects().length) return null;
    const r = el.getBoundingClientRect();
    return [r.left + r.width / 2, r.top + r.height / 2];
  })()`);
  if (!at)
    throw new StepFailure(`no button ${id} to press`);
  await page.click(at[0], at[1]);
}

// The storage written from another tab of the same origin: the page hears it as it would hear another
// copy of the game.
async function store(other, page, started, words) {
  const items = {};
  for (const [name, value] of Object.entries(pairs(words))) {
    if (!SETTINGS[name])
      throw new StepFailure(`no such setting: ${name}`);
    items[SETTINGS[name].key] = value;
  }
  const json = JSON.stringify(items);
  await other.eval(`(() => { for (const [key, value] of Object.entries(${json}))
    localStorage.setItem(key, value); })()`);
  // Each tab's renderer has its own copy of the storage, brought up to date a moment later: the step is
  // done once the game's page reads what the other tab wrote, as another copy of the game stores a
  // value and only later does the player open Results.
  if (started) {
    await page.waitFor(`Object.entries(${json}).every(([key, value]) => localStorage.getItem(key) === value)`,
      'the game\'s page to see the store', SEE_TIMEOUT_MS);
  }
}

async function main() {
  const steps = readSteps(tableFile);
  const server = await serve(folder);
  const browser = await Browser.launch();
  const began = Date.now();
  let failed = false;
  try {
    // The other tab first, in a window of its own, on a file of the page's origin.
    const other = await browser.newPage({ newWindow: true });
    await other.enable();
    await other.goto(`${server.url}sw.js`);
    const page = await browser.newPage({ newWindow: true });
    await page.enable();
    await page.setScreen(SCREEN);
    await page.send('Page.bringToFront');
    let started = false;
    for (const step of steps) {
      const stepBegan = Date.now();
      const [, verb, words = ''] = /^(\S+)\s*(.*)$/.exec(step.line);
      try {
        if (!started && ['key', 'type', 'press', 'see'].includes(verb))
          throw new StepFailure('the page has not started yet');
        switch (verb) {
        case 'store':
          await store(other, page, started, words);
          break;
        case 'start':
          await page.goto(server.url);
          await page.waitFor('document.body.dataset.ready === "true"', 'the page to be ready', SEE_TIMEOUT_MS);
          started = true;
          break;
        case 'key':
          for (const name of words.split(/\s+/).filter(Boolean))
            await pressChord(page, name);
          break;
        case 'type':
          await page.send('Input.insertText', { text: words });
          break;
        case 'press':
          await press(page, words);
          break;
        case 'see':
          await see(page, words);
          break;
        default:
          throw new StepFailure(`the page has no step "${verb}"`);
        }
        if (page.errors.length)
          throw new StepFailure(`the page reported: ${page.errors.join('; ')}`);
      } catch (error) {
        console.log(`line ${step.number}: ${step.text}\n  FAILED: ${error instanceof StepFailure ? error.message : error.stack}`);
        failed = true;
        break;
      }
      console.log(`line ${step.number}: ${step.text} (${((Date.now() - stepBegan) / 1000).toFixed(2)} s)`);
    }
  } finally {
    await browser.close();
    server.server.close();
  }
  const seconds = ((Date.now() - began) / 1000).toFixed(1);
  if (failed) {
    console.log(`shell steps: failed after ${seconds} s`);
    return 1;
  }
  console.log(`shell steps: ${steps.length} steps in ${seconds} s`);
  return 0;
}

// Out at once: the browser's start-up deadline in cdp.mjs would keep node waiting for half a minute.
process.exit(await main());
