// The browser page end to end in headless chromium: a whole game won by clicks with perfect play, the
// computer's pick shown for one tick, the end message with the tallies (stored before it shows), a reload
// that keeps them, the dialogs' validation, a storage that refuses writes, the keyboard, and no console
// error anywhere. Usage: node tests/web/e2e.mjs build/web
import { Browser, assert, assertEqual, runChecks, serve } from './cdp.mjs';

const folder = process.argv[2];
if (!folder) {
  console.error('usage: e2e.mjs WEB_BUILD_FOLDER');
  process.exit(2);
}

const PHASE_NOT_STARTED = -1;
const PHASE_HUMAN = 1;
const PHASE_COMPUTER_PICKED = 3;
const SLOTS = [3, 4, 5];

// Perfect misere Nim: the nim sum to zero, except near the end, where an odd number of single pieces is left.
function perfectMove(counts) {
  const big = counts.filter((n) => n > 1).length;
  if (big === 1) {
    const stack = counts.findIndex((n) => n > 1);
    const ones = counts.filter((n) => n === 1).length;
    return { stack, take: ones % 2 === 1 ? counts[stack] : counts[stack] - 1 };
  }
  if (big === 0) {
    const stack = counts.findIndex((n) => n > 0);
    return { stack, take: 1 };
  }
  const sum = counts.reduce((a, b) => a ^ b, 0);
  for (let stack = 0; stack < 3; ++stack)
    if ((counts[stack] ^ sum) < counts[stack])
      return { stack, take: counts[stack] - (counts[stack] ^ sum) };
  const stack = counts.indexOf(Math.max(...counts));
  return { stack, take: 1 };
}

const pieces = (page) => page.eval(`(() => { const p = [];
  for (let s = 0; s < 3; ++s) { const row = []; for (let j = 0; j < s + 3; ++j) row.push(pommlet.piece(s, j)); p.push(row); }
  return p; })()`);

// A point of the page inside the piece, where no piece visited after it (which would win the hit) lies.
async function piecePoint(page, stack, slot) {
  return page.eval(`(() => {
    const canvas = document.getElementById('canvas').getBoundingClientRect();
    const scale = canvas.width / 480;
    const inside = (r, x, y) => x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
    const r = pommlet.pieceRect(${stack}, ${slot});
    for (let y = r.top + 2; y < r.bottom; y += 3)
      for (let x = r.left + 2; x < r.right; x += 3) {
        let covered = false;
        for (let j = ${slot} + 1; j < ${SLOTS[stack]}; ++j)
          if (pommlet.piece(${stack}, j) >= 0 && inside(pommlet.pieceRect(${stack}, j), x, y)) covered = true;
        if (!covered) return [canvas.left + (x + 0.5) * scale, canvas.top + (y + 0.5) * scale];
      }
    return null; })()`);
}

async function clickButton(page, text, scope = '') {
  const found = await page.eval(`(() => { const all = [...document.querySelectorAll('${scope} button')]
      .filter((b) => b.textContent === ${JSON.stringify(text)} && b.getClientRects().length);
    const b = all[all.length - 1]; if (!b) return null; const r = b.getBoundingClientRect();
    return [r.left + r.width / 2, r.top + r.height / 2, b.disabled]; })()`);
  assert(found, `a visible "${text}" button`);
  assert(!found[2], `"${text}" is enabled`);
  await page.click(found[0], found[1]);
}

// The menu's pop-ups and commands by the program's own ids.
const POPUP = { file: 0, help: 1 };
const COMMAND = { giveup: 'ID_GAME_GIVE_UP', option: 'ID_GAME_OPTION', results: 'ID_GAME_RESULTS', howto: 'ID_APP_ABOUT' };

async function menu(page, title, item) {
  await page.clickSelector(`#menu-${POPUP[title]}`);
  await page.waitFor(`!document.getElementById('popup-${POPUP[title]}').hidden`, `the ${title} menu`);
  const id = await page.eval(`pommlet.ids().${COMMAND[item]}`);
  await page.clickSelector(`[data-command="${id}"]`);
}

const openDialog = (page) => page.eval(`(() => { const d = document.querySelector('dialog[open]:last-of-type');
  return d ? d.textContent : null; })()`);

async function playHumanMove(page) {
  const board = await pieces(page);
  const counts = board.map((row) => row.filter((p) => p >= 0).length);
  const { stack, take } = perfectMove(counts);
  const slots = board[stack].map((p, j) => (p >= 0 ? j : -1)).filter((j) => j >= 0).slice(0, take);
  for (const slot of slots) {
    const point = await piecePoint(page, stack, slot);
    assert(point, `a free point on piece ${stack},${slot}`);
    await page.click(point[0], point[1]);
    await page.waitFor(`pommlet.piece(${stack}, ${slot}) === 1`, `piece ${stack},${slot} selected`);
  }
  await clickButton(page, 'Remove', '#board');
  await page.waitFor(`pommlet.piece(${stack}, ${slots[0]}) === -1`, 'the removal');
  return counts.reduce((a, b) => a + b) - take;
}

let browser;
let page;
const server = await serve(folder);
const allErrors = [];

const failed = await runChecks([
  ['page loads and draws the board', async () => {
    browser = await Browser.launch();
    page = await browser.newPage();
    await page.enable();
    await page.goto(server.url);
    await page.waitFor('window.pommlet && pommlet.ready()', 'the game to start');
    assertEqual(await page.eval('pommlet.phase()'), PHASE_NOT_STARTED, 'phase');
    assertEqual(await page.eval('[...document.querySelectorAll("#board button")].map((b) => [b.textContent, b.disabled])'),
      [['Computer start', false], ['Give up!', true], ['Remove', true]], 'buttons');
    assertEqual(await page.eval('document.getElementById("status").textContent'), 'Ready', 'status line');
    // The back buffer went into the canvas: the green board, and pieces in the first column.
    const pixel = await page.eval(`Array.from(document.getElementById('canvas').getContext('2d')
      .getImageData(5, 5, 1, 1).data)`);
    assertEqual(pixel, [50, 130, 50, 255], 'background pixel');
  }],
  ['the Option dialog sets Fast and stores it', async () => {
    await menu(page, 'file', 'option');
    const text = await page.waitFor(`(() => { const d = document.querySelector('dialog[open]'); return d && d.textContent; })()`, 'Option');
    assert(text.includes('Speed') && text.includes('Slow') && text.includes('Normal') && text.includes('Fast'), text);
    assertEqual(await page.eval('document.querySelector("dialog[open] input[value=\'1\']").checked'), true, 'Normal checked');
    await page.clickSelector('dialog[open] input[value="2"]');
    await clickButton(page, 'OK', 'dialog[open]');
    await page.waitFor('pommlet.interval() === 300', 'the fast period');
    assertEqual(await page.eval('localStorage.getItem("Speed")'), '2', 'stored speed');
  }],
  ['a whole game won by clicks with perfect play', async () => {
    let left = 12;
    while (left > 1) {
      left = await playHumanMove(page);
      if (left === 1)
        break;
      await page.waitFor(`pommlet.phase() === ${PHASE_HUMAN} && !pommlet.busy()`, 'the computer move', 20000);
      left = await page.eval('[0,1,2].map((s) => [...Array(s + 3).keys()].filter((j) => pommlet.piece(s, j) >= 0).length).reduce((a, b) => a + b)');
      assert(left > 1, 'the computer never takes the last but one');
    }
    const message = await page.waitFor(`(() => { const d = document.querySelector('dialog.message[open]');
      return d && d.querySelector('.text').textContent; })()`, 'the end message', 20000);
    assertEqual(message, 'Congratulations!!\n\nComputer: 0 VS Human: 1', 'end message');
    // The win was written before its message, and the final position stays on the board under it.
    assertEqual(await page.eval('localStorage.getItem("HumaWin")'), '1', 'stored win');
    assertEqual((await pieces(page)).flat().filter((p) => p >= 0).length, 1, 'pieces under the message');
    await page.eval('window.ticksBeforeOk = pommlet.test.calls.length');
    await clickButton(page, 'OK', 'dialog.message[open]');
    await page.waitFor(`pommlet.phase() === ${PHASE_NOT_STARTED} && !pommlet.busy()`, 'a new game');
    assertEqual((await pieces(page)).flat().filter((p) => p === 0).length, 12, 'a full board');
    assertEqual(await page.eval('pommlet.tallies()'), [0, 1], 'tallies');
  }],
  ['the computer\'s pick is shown for exactly one tick', async () => {
    const calls = await page.eval('pommlet.test.calls');
    let picks = 0;
    for (let i = 0; i < calls.length; ++i) {
      if (calls[i].name !== 'pommlet_tick' || calls[i].phase !== PHASE_COMPUTER_PICKED)
        continue;
      picks += 1;
      const picked = calls[i].pieces.map((p, k) => (p === 1 ? k : -1)).filter((k) => k >= 0);
      assert(picked.length > 0, 'the pick shows selected pieces');
      assertEqual(calls[i - 1].pieces.filter((p) => p === 1).length, 0, 'nothing selected the tick before');
      const next = calls[i + 1];
      assertEqual(next.name, 'pommlet_tick', 'the next call');
      assert(picked.every((k) => next.pieces[k] === -1), 'the picked pieces go at the next tick');
    }
    assert(picks >= 2, `the computer moved (${picks} picks seen)`);
  }],
  ['a reload keeps the tallies', async () => {
    await page.goto(server.url);
    await page.waitFor('window.pommlet && pommlet.ready()', 'the game to start again');
    assertEqual(await page.eval('pommlet.tallies()'), [0, 1], 'tallies after reload');
    assertEqual(await page.eval('pommlet.interval()'), 300, 'speed after reload');
    await menu(page, 'file', 'results');
    await page.waitFor('document.querySelector("dialog[open] input")', 'Results');
    assertEqual(await page.eval('[...document.querySelectorAll("dialog[open] input")].map((i) => [i.getAttribute("aria-label"), i.value])'),
      [['Computer Wins', '0'], ['Human Wins', '1']], 'Results boxes');
    await clickButton(page, 'Cancel', 'dialog[open]');
    await page.waitFor('!document.querySelector("dialog[open]")', 'Results to close');
  }],
  ['stored values: not a number is the default, out of range is refused by Results', async () => {
    await page.eval('localStorage.setItem("CompWin", "many"); localStorage.setItem("HumaWin", "6000")');
    await page.goto(server.url);
    await page.waitFor('window.pommlet && pommlet.ready()', 'the game to start again');
    assertEqual(await page.eval('pommlet.tallies()'), [0, 6000], 'tallies read');
    await menu(page, 'file', 'results');
    await page.waitFor('document.querySelector("dialog[open] input")', 'Results');
    await clickButton(page, 'OK', 'dialog[open]');
    const message = await page.waitFor(`(() => { const d = document.querySelector('dialog.message[open]');
      return d && d.querySelector('.text').textContent; })()`, 'the range message');
    assertEqual(message, 'Please enter an integer between 0 and 5000.', 'validation');
    await clickButton(page, 'OK', 'dialog.message[open]');
    await page.waitFor('!document.querySelector("dialog.message[open]") && document.querySelector("dialog[open]")', 'back in Results');
    await clickButton(page, 'Clear Results', 'dialog[open]');
    await clickButton(page, 'OK', 'dialog[open]');
    await page.waitFor('!document.querySelector("dialog[open]")', 'Results to close');
    // Written under the settings' Web Lock, once the lock is had.
    await page.waitFor('!pommlet.busy() && localStorage.getItem("HumaWin") === "0"', 'the tallies written');
    assertEqual(await page.eval('[localStorage.getItem("CompWin"), localStorage.getItem("HumaWin"), ...pommlet.tallies()]'),
      ['0', '0', 0, 0], 'cleared tallies');
  }],
  ['the keyboard moves the cursor, toggles with Space and removes with Return', async () => {
    await page.eval('document.getElementById("pieces").focus()');
    await page.key('End', 'End', 35);
    const rotation = await page.eval('pommlet.rotation()');
    const rightStack = (rotation + 2) % 3;
    assertEqual(await page.eval('document.getElementById("pieces").getAttribute("aria-activedescendant")'), 'piece-2-0', 'End');
    // The cursor is an outline just outside the piece's cell, on the green: drawn for a key, gone with a click.
    const outline = `(() => { const r = pommlet.pieceRect(${rightStack}, 0);
      return Array.from(document.getElementById('canvas').getContext('2d').getImageData(r.left - 1, r.top + 20, 1, 1).data); })()`;
    assertEqual(await page.eval(outline), [0, 0, 0, 255], 'the cursor outline');
    const green = await page.eval(`(() => { const r = pommlet.pieceRect(${rightStack}, 0);
      const c = document.getElementById('canvas').getBoundingClientRect(); return [c.left + r.left - 20, c.top + 5]; })()`);
    await page.click(green[0], green[1]);
    await page.waitFor(`${outline}.join() === '50,130,50,255'`, 'the outline to go with a click');
    await page.key('ArrowUp', 'ArrowUp', 38);
    assertEqual(await page.eval(outline), [0, 0, 0, 255], 'the outline back with a key');
    await page.key('ArrowDown', 'ArrowDown', 40);
    assertEqual(await page.eval('document.getElementById("pieces").getAttribute("aria-activedescendant")'), 'piece-2-2', 'Down goes to slot 2');
    await page.key(' ', 'Space', 32);
    await page.waitFor(`pommlet.piece(${rightStack}, 2) === 1`, 'Space to select');
    assertEqual(await page.eval('document.getElementById("piece-2-2").getAttribute("aria-label")'),
      `Column 3, Pommlet 2 of ${SLOTS[rightStack]}, selected`, 'accessible name, as selected');
    await page.key('Enter', 'Enter', 13);
    await page.waitFor(`pommlet.piece(${rightStack}, 2) === -1`, 'Return to remove');
    const counts = [0, 1, 2].map((k) => SLOTS[(rotation + k) % 3]);
    counts[2] -= 1;
    // Read from the state the Return left, before the computer's next tick can change it.
    const removal = await page.eval('pommlet.test.calls.filter((c) => c.name === "pommlet_key").pop()');
    assertEqual(removal.told, `You took 1 from column 3. Columns: ${counts.join(', ')}.`, 'what a screen reader hears');
    // The cursor moved on to the next present piece in reading order (slot 4, or 1 in a column of three).
    assertEqual(removal.cursor, SLOTS[rightStack] > 4 ? 'piece-2-4' : 'piece-2-1', 'cursor after removal');
    await menu(page, 'file', 'giveup');
    await page.waitFor('document.querySelector("dialog.message[open]")', 'Try again!');
    assertEqual(await page.eval('document.querySelector("dialog.message[open] .text").textContent'), 'Try again!', 'give-up message');
    await clickButton(page, 'OK', 'dialog.message[open]');
    await page.waitFor(`pommlet.phase() === ${PHASE_NOT_STARTED} && !pommlet.busy()`, 'a new game');
    allErrors.push(...page.errors);
  }],
  ['a storage that refuses writes: play goes on, said once', async () => {
    const refused = await browser.newPage();
    await refused.enable();
    await refused.send('Page.addScriptToEvaluateOnNewDocument', { source:
      'Storage.prototype.setItem = function () { throw new DOMException("refused", "QuotaExceededError"); };' });
    await refused.goto(server.url);
    await refused.waitFor('window.pommlet && pommlet.ready()', 'the game to start');
    assertEqual(await refused.eval('document.getElementById("notice").hidden'), true, 'no notice before a write');
    for (let i = 0; i < 2; ++i) {
      await menu(refused, 'file', 'option');
      await refused.waitFor('document.querySelector("dialog[open]")', 'Option');
      await clickButton(refused, 'OK', 'dialog[open]');
      await refused.waitFor('!document.querySelector("dialog[open]")', 'Option to close');
    }
    const notice = await refused.eval('[document.getElementById("notice").hidden, document.getElementById("notice").textContent]');
    assertEqual(notice[0], false, 'the notice shows');
    assert(/not be kept/.test(notice[1]), notice[1]);
    await clickButton(refused, 'Computer start', '#board');
    allErrors.push(...refused.errors);
    refused.errors.length = 0;
    page = refused;
  }],
  ['the computer moves behind an open dialog; the menu greys what a started game forbids', async () => {
    await menu(page, 'help', 'howto');
    const text = await page.waitFor('document.querySelector("dialog[open]")?.textContent', 'How to play');
    assert(text.includes('The one who takes the last "Pommlet" loses.') && text.includes('About 12Pommlet'), text);
    await page.waitFor(`pommlet.phase() === ${PHASE_HUMAN}`, 'the computer to move', 20000);
    assert(await page.eval('!!document.querySelector("dialog[open]")'), 'the dialog is still open');
    await clickButton(page, 'OK', 'dialog[open]');
    await page.clickSelector('#menu-0');
    assertEqual(await page.eval('[...document.querySelectorAll("#popup-0 button")].map((b) => [b.textContent, b.disabled])'),
      [['Give up', false], ['Option...', true], ['Results...', false], ['Exit', true]], 'File menu');
    assertEqual(await page.eval('document.getElementById("status").textContent'), 'Do you really want to give up?', 'prompt of the focused item');
    await page.key('Escape', 'Escape', 27);
    await page.waitFor('document.getElementById("popup-0").hidden', 'the menu to close');
    allErrors.push(...page.errors);
  }],
  ['two tabs keep every win, and each shows the other\'s', async () => {
    const tabs = [await browser.newPage({ newWindow: true }), await browser.newPage({ newWindow: true })];
    const stored = () => tabs[0].eval('Number(localStorage.getItem("HumaWin"))');
    // A quick win: two pieces left in one stack, the human takes one and leaves the computer the last.
    const win = async (tab) => {
      await tab.goto(`${server.url}?position=0:3:0`);
      await tab.waitFor('window.pommlet && pommlet.ready()', 'the game to start');
      const point = await piecePoint(tab, 0, 0);
      await tab.click(point[0], point[1]);
      await tab.waitFor('pommlet.piece(0, 0) === 1', 'the piece selected');
      await clickButton(tab, 'Remove', '#board');
      await tab.waitFor('document.querySelector("dialog.message[open]")', 'the end message', 20000);
      await clickButton(tab, 'OK', 'dialog.message[open]');
      await tab.waitFor(`pommlet.phase() === ${PHASE_NOT_STARTED} && !pommlet.busy()`, 'a new game');
    };
    for (const tab of tabs) {
      await tab.enable();
      await tab.goto(server.url);
    }
    const before = await stored();
    const ROUNDS = 3;
    for (let round = 0; round < ROUNDS; ++round)
      await Promise.all(tabs.map(win));
    assertEqual(await stored(), before + 2 * ROUNDS, 'wins stored by both tabs');
    for (const tab of tabs) {
      await tab.waitFor(`pommlet.tallies()[1] === ${before + 2 * ROUNDS}`, 'the other tab\'s wins shown');
      allErrors.push(...tab.errors);
    }
  }],
  ['no console error', async () => {
    assertEqual(allErrors, [], 'console errors');
  }],
]);

if (browser)
  await browser.close();
server.server.close();
process.exit(failed ? 1 : 0);
