// The browser page end to end in Firefox and in WebKit, through webdriver.mjs (Firefox over WebDriver BiDi,
// WebKitGTK's MiniBrowser over classic WebDriver): a whole game won by mouse clicks with perfect play, its
// end message and the tally going up; a whole game by keys (arrows, Space, Return) from stored tallies; a
// whole game by touch (taps, and a long press to take) where the driver's finger reaches the page as one; two
// windows winning at once, each keeping every win and showing the other's; the board, pixel for pixel,
// against the desktop's pictures from board_png for every position of tests/support/positions.txt; and
// offline play once the service worker has the page (last: its server goes away). Each engine's browser
// starts once for all of them and every scenario has a server, and so an origin and a storage, of its own.
// What an engine cannot do is said in the output with its reason, and each engine's time is printed.
// NIM_MOVE is the tests' perfect player (build/test/tests/support/nim_move).
// Usage: node tests/web/engines.mjs ENGINE[,ENGINE] WEB_BUILD_FOLDER NIM_MOVE BOARD_PNG_PROGRAM
//   (ENGINE: firefox or webkit)
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';

import { HOOKS, serve, until } from './cdp.mjs';
import { IDLE, PHASE_HUMAN, PIECES, READY, SLOTS, countByTurns, left, perfectPlayer, piecePoint, pieces } from './game_page.mjs';
import { readPng } from './png.mjs';
import { ENGINES, launch } from './webdriver.mjs';

const [engineList, folder, nimMove, boardPng] = process.argv.slice(2);
const engines = (engineList || '').split(',').filter(Boolean);
if (!engines.length || !engines.every((e) => e in ENGINES) || !folder || !nimMove || !boardPng) {
  console.error(`usage: engines.mjs ENGINE[,ENGINE] WEB_BUILD_FOLDER NIM_MOVE BOARD_PNG_PROGRAM (ENGINE: ${Object.keys(ENGINES).join(', ')})`);
  process.exit(2);
}
// Stopped from outside (a time limit, Ctrl+C): out through the exit handlers, which end the browsers.
for (const signal of ['SIGINT', 'SIGTERM'])
  process.once(signal, () => process.exit(1));

// Top left, top right, centre, bottom left, bottom right: the order the cursor goes up and down a column.
const READING_ORDER = [0, 2, 4, 1, 3];
const HUMAN_TURN = `pommletTest.phase() === ${PHASE_HUMAN} && !pommletTest.busy()`;
const MESSAGE = 'document.querySelector("dialog.message[open] .text")?.textContent';

// The front ends' one table of positions, each as ROTATION:PRESENT:SELECTED.
const POSITIONS = readFileSync(new URL('../support/positions.txt', import.meta.url), 'utf8').split('\n')
  .filter((line) => line && !line.startsWith('#')).map((line) => line.split(':').map(Number));

const perfectMove = perfectPlayer(nimMove);
const counts = (board) => board.map((row) => row.filter((p) => p >= 0).length);


// A click (press: 'touch' for a tap) on the visible, enabled button of that text.
async function clickButton(page, text, scope, press = 'click') {
  const found = await page.eval(`(() => { const all = [...document.querySelectorAll('${scope} button')]
      .filter((b) => b.textContent === ${JSON.stringify(text)} && b.getClientRects().length);
    const b = all[all.length - 1]; if (!b) return null; const r = b.getBoundingClientRect();
    return [r.left + r.width / 2, r.top + r.height / 2, b.disabled]; })()`);
  assert.ok(found, `a visible "${text}" button`);
  assert.equal(found[2], false, `"${text}" is enabled`);
  await page[press](found[0], found[1]);
}

// The pieces of perfect play's next move selected, one press each (press: 'click' or 'touch'): the stack
// and the slots taken.
async function selectMove(page, press) {
  const board = await pieces(page);
  const { stack, take } = perfectMove(counts(board));
  const slots = board[stack].map((p, j) => (p >= 0 ? j : -1)).filter((j) => j >= 0).slice(0, take);
  for (const slot of slots) {
    const point = await piecePoint(page, stack, slot);
    assert.ok(point, `a free point on piece ${stack},${slot}`);
    await page[press](point[0], point[1]);
    await page.waitFor(`pommletTest.piece(${stack}, ${slot}) === 1`, `piece ${stack},${slot} selected by a ${press}`);
  }
  return { stack, slots };
}

// One human move of perfect play by mouse clicks on the pieces and the Remove button.
async function mouseMove(page) {
  const { stack, slots } = await selectMove(page, 'click');
  await clickButton(page, 'Remove', '#board');
  await page.waitFor(`pommletTest.piece(${stack}, ${slots[0]}) === -1`, 'the removal');
}

const KEY_CALLS = 'pommletTest.calls.filter((c) => c.name === "pommlet_key").length';

// A key for the board, and the wait for the page to have handled it: the calls of keys so far, counted
// before it.
async function boardKey(page, key, mark) {
  await page.key(key);
  await page.waitFor(`${KEY_CALLS} > ${mark} && !pommletTest.busy()`, `the key ${JSON.stringify(key)} handled`);
}

// One human move of perfect play by keys alone: the cursor over to the column (Left, Right), up and down it
// to pieces not yet selected, Space on each, Return to take them.
async function keyMove(page) {
  const start = await pieces(page);
  const { stack, take } = perfectMove(counts(start));
  const column = (stack - await page.eval('pommletTest.rotation()') + 3) % 3;
  for (let presses = 0; ; ++presses) {
    assert.ok(presses < 40, `the cursor reaches ${take} pieces of column ${column + 1}`);
    const { board, cursor, keys } = await page.eval(`({ board: ${PIECES},
      cursor: document.getElementById('pieces').getAttribute('aria-activedescendant'), keys: ${KEY_CALLS} })`);
    if (board[stack].filter((p) => p === 1).length === take) {
      await boardKey(page, 'Enter', keys);
      break;
    }
    const [, at, slot] = (/^piece-(\d)-(\d)$/.exec(cursor) || []).map(Number);
    let key;
    if (at === undefined) {
      key = 'Home';
    } else if (at !== column) {
      key = at < column ? 'ArrowRight' : 'ArrowLeft';
    } else if (board[stack][slot] === 0) {
      key = ' ';
    } else {
      const order = READING_ORDER.filter((j) => j < SLOTS[stack] && board[stack][j] >= 0);
      key = order.slice(order.indexOf(slot) + 1).some((j) => board[stack][j] === 0) ? 'ArrowDown' : 'ArrowUp';
    }
    await boardKey(page, key, keys);
  }
  // The board as the Return left it, before the computer's next tick can change it.
  const taken = await page.eval('pommletTest.calls.filter((c) => c.name === "pommlet_key").pop().pieces');
  const row = taken.slice([0, 3, 7][stack], [3, 7, 12][stack]);
  assert.equal(row.filter((p) => p >= 0).length, counts(start)[stack] - take, 'Return took the selected pieces');
}

// One human move of perfect play by touch: a tap on each piece to take, then a press held on one of them
// until the pieces go, which neither deselects it nor leaves anything selected.
async function touchMove(page) {
  const { stack, slots } = await selectMove(page, 'touch');
  const point = await piecePoint(page, stack, slots[0]);
  await page.touch(point[0], point[1], `pommletTest.piece(${stack}, ${slots[0]}) === -1`);
  assert.equal((await pieces(page))[stack].filter((p) => p === 1).length, 0, 'nothing left selected');
}

// What kind of pointer the page hears when the test's finger touches the status line, where a press does
// nothing.
async function pointerHeard(page) {
  await page.eval(`(() => { window.heardPointer = null; document.addEventListener('pointerdown',
    (event) => { window.heardPointer = event.pointerType; }, { capture: true, once: true }); return true; })()`);
  const box = await page.eval('(() => { const r = document.getElementById("status").getBoundingClientRect(); ' +
    'return [r.left + r.width / 2, r.top + r.height / 2]; })()');
  await page.touch(box[0], box[1]);
  return page.waitFor('window.heardPointer', 'the press to reach the page');
}

// A whole game won with perfect play, up to its end message; the message's text.
async function winGame(page, move) {
  for (;;) {
    await move(page);
    if (await left(page) === 1)
      break;
    await page.waitFor(HUMAN_TURN, 'the computer move', 20000);
    assert.ok(await left(page) > 1, 'the computer never takes the last but one');
  }
  return page.waitFor(MESSAGE, 'the end message', 20000);
}

// A quick win: two pieces left in one stack, the human takes one and leaves the computer the last. The end
// message's text.
async function quickWin(page, url) {
  await page.goto(`${url}?position=0:3:0`);
  await page.waitFor(READY, 'the game to start');
  const point = await piecePoint(page, 0, 0);
  await page.click(point[0], point[1]);
  await page.waitFor('pommletTest.piece(0, 0) === 1', 'the piece selected');
  await clickButton(page, 'Remove', '#board');
  const text = await page.waitFor(MESSAGE, 'the end message', 20000);
  await clickButton(page, 'OK', 'dialog.message[open]');
  await page.waitFor(IDLE, 'a new game');
  return text.replace(/\s+/g, ' ');
}

async function assertNoErrors(page, ignore = null) {
  assert.deepEqual((await page.errors()).filter((e) => !ignore || !ignore.test(e)), [], 'the page\'s errors');
}

// The canvas as it is drawn, losslessly (a PNG the browser makes of it), where it lies on the page and the
// boxes of the buttons over it, in board pixels.
async function readCanvas(page) {
  const web = await page.eval(`(() => {
    const c = document.getElementById('canvas');
    const origin = c.getBoundingClientRect();
    const scale = origin.width / c.width;
    const buttons = [...document.querySelectorAll('#board button')].map((b) => { const r = b.getBoundingClientRect();
      return [(r.left - origin.left) / scale, (r.top - origin.top) / scale, r.width / scale, r.height / scale]; });
    return { png: c.toDataURL('image/png'), buttons, left: origin.left, top: origin.top, scale }; })()`);
  return { ...web, ...readPng(Buffer.from(web.png.slice(web.png.indexOf(',') + 1), 'base64')) };
}

// The pixels two pictures of the board's size differ in, but where skip(x, y): their count and the first.
function differences({ width, height }, [nameA, a], [nameB, b], skip) {
  let count = 0;
  let first = null;
  for (let y = 0; y < height; ++y)
    for (let x = 0; x < width; ++x) {
      const i = (y * width + x) * 3;
      if (skip(x, y) || (a[i] === b[i] && a[i + 1] === b[i + 1] && a[i + 2] === b[i + 2]))
        continue;
      count += 1;
      first = first || `(${x},${y}) ${nameA} ${[...a.subarray(i, i + 3)]} ${nameB} ${[...b.subarray(i, i + 3)]}`;
    }
  return { count, first };
}

// Whether a board pixel lies under one of the buttons, or within margin of one.
const underButton = (buttons, margin = 0) => (x, y) => buttons.some(([bx, by, bw, bh]) =>
  x >= bx - margin && x < bx + bw + margin && y >= by - margin && y < by + bh + margin);

// The desktop's pictures of every position, drawn once.
const pictures = mkdtempSync(join(tmpdir(), 'pommlet-engines-'));
before(() => {
  execFileSync(boardPng, [pictures, ...POSITIONS.map((p) => p.join(':'))], { stdio: 'inherit', timeout: 120000 });
});
process.on('exit', () => rmSync(pictures, { recursive: true, force: true }));

for (const engine of engines) {
  describe(engine, () => {
    let browser;
    let began;

    before(async () => {
      began = Date.now();
      browser = await launch(engine, { preload: HOOKS });
      console.log(`${engine}: ${browser.version} started in ${((Date.now() - began) / 1000).toFixed(1)} s`);
    });

    after(async () => {
      await browser?.close();
      console.log(`${engine}: all scenarios in ${((Date.now() - began) / 1000).toFixed(1)} s`);
    });

    // A scenario, run once more in a new browser when the engine's web process died under it, which ends the
    // WebDriver session. WebKitGTK 2.50's dies now and then on an assertion of its own (SIGILL at a ud2 in
    // libwebkit2gtk, in the page's main thread): in 3 of 28 runs of these scenarios beside the Windows tests,
    // in 1 of 75 runs of the two-window scenario alone. The crash is said in the output; a second crash, or
    // a failure without one, fails the scenario.
    function scenario(name, body) {
      test(name, async (t) => {
        for (let attempt = 1; ; ++attempt) {
          const cleanUps = [];
          const scope = { after: (cleanUp) => cleanUps.push(cleanUp), skip: (why) => t.skip(why) };
          const crashesBefore = browser.crashes;
          let failure = null;
          try {
            await body(scope);
          } catch (error) {
            failure = error;
          }
          const crashed = browser.crashes > crashesBefore;
          for (const cleanUp of cleanUps.reverse())
            await Promise.resolve().then(cleanUp).catch((error) => {
              // What a dead session cannot close goes with the browser.
              if (!crashed)
                failure ??= error;
            });
          if (!failure)
            return;
          if (!crashed || attempt > 1)
            throw failure;
          console.log(`${engine}: the web process crashed during "${name}" (${failure.message}); ` +
            'the browser is started again and the scenario run once more');
          await browser.close();
          browser = await launch(engine, { preload: HOOKS });
        }
      });
    }

    // A server of the scenario's own (an origin, so a storage and a service worker, of its own) and a page on
    // it, started with the settings given in its storage. Both closed after the scenario.
    async function ownPage(t, settings = {}) {
      const own = await serve(folder, undefined, { pageScript: browser.pageScript });
      t.after(() => {
        own.server.closeAllConnections();
        own.server.close();
      });
      const page = await browser.newPage();
      t.after(() => page.close());
      if (Object.keys(settings).length) {
        // Written from a small file of the origin, as another run of the game would have left them.
        await page.goto(`${own.url}sw.js`);
        await page.eval(`(() => { for (const [key, value] of Object.entries(${JSON.stringify(settings)}))
          localStorage.setItem(key, value); })()`);
      }
      await page.goto(own.url);
      await page.waitFor(READY, 'the game to start');
      return { page, own };
    }

    scenario('a whole game won by mouse clicks with perfect play, its message and the tally going up', async (t) => {
      const { page } = await ownPage(t, { Speed: '2' });
      assert.equal(await page.eval('pommletTest.interval()'), 300, 'the fast period');
      assert.equal(await winGame(page, mouseMove), 'Congratulations!!\n\nComputer: 0 VS Human: 1');
      assert.equal(await page.eval('localStorage.getItem("HumaWin")'), '1', 'the win stored before its message');
      assert.equal(await page.eval('document.querySelectorAll("#pieces [role=option]").length'), 1, 'the last piece under the message');
      await clickButton(page, 'OK', 'dialog.message[open]');
      await page.waitFor(IDLE, 'a new game');
      assert.equal(await page.eval('document.querySelectorAll("#pieces [role=option]").length'), 12, 'a full board');
      assert.deepEqual(await page.eval('pommletTest.tallies()'), [0, 1]);
      await assertNoErrors(page);
    });

    scenario('a whole game won by keys alone (arrows, Space, Return) from stored tallies', async (t) => {
      const { page } = await ownPage(t, { Speed: '2', CompWin: '2', HumaWin: '5' });
      assert.deepEqual(await page.eval('pommletTest.tallies()'), [2, 5], 'the stored tallies');
      // Keys go to the window with the focus, there to the board.
      await page.waitFor('document.hasFocus()', 'the window to have the focus');
      await page.eval('document.getElementById("pieces").focus()');
      assert.equal(await winGame(page, keyMove), 'Congratulations!!\n\nComputer: 2 VS Human: 6');
      assert.equal(await page.eval('localStorage.getItem("HumaWin")'), '6', 'the win stored');
      // Return on the message's button, which has the focus, dismisses it.
      await page.waitFor('document.activeElement === document.querySelector("dialog.message[open] button")', 'the focus on OK');
      await page.key('Enter');
      await page.waitFor(IDLE, 'a new game after Return on the message');
      assert.deepEqual(await page.eval('pommletTest.tallies()'), [2, 6]);
      assert.deepEqual(await page.eval('[...new Set(pommletTest.calls.map((c) => c.name))].sort()'),
        ['pommlet_key', 'pommlet_tick'], 'the game played by keys alone, the computer on its ticks');
      await assertNoErrors(page);
    });

    scenario('a whole game won by touch alone, a long press taking the selection', async (t) => {
      const { page } = await ownPage(t, { Speed: '2' });
      const heard = await pointerHeard(page);
      if (heard !== 'touch') {
        const why = `the driver's touch pointer reaches the page as a ${heard} pointer, so no finger can be tried`;
        console.log(`${engine}: touch: ${why}`);
        t.skip(why);
        return;
      }
      assert.equal(await winGame(page, touchMove), 'Congratulations!!\n\nComputer: 0 VS Human: 1');
      assert.equal(await page.eval('localStorage.getItem("HumaWin")'), '1', 'the win stored');
      await clickButton(page, 'OK', 'dialog.message[open]', 'touch');
      await page.waitFor(IDLE, 'a new game after a tap on OK');
      assert.deepEqual(await page.eval('pommletTest.tallies()'), [0, 1]);
      assert.ok(await page.eval('pommletTest.calls.some((c) => c.name === "pommlet_right_click")'), 'the long press took the pieces');
      await assertNoErrors(page);
    });

    scenario('two windows keep every win, and each shows the other\'s', async (t) => {
      const { page: first, own } = await ownPage(t, { Speed: '2' });
      const second = await browser.newPage();
      t.after(() => second.close());
      const tabs = [first, second];
      if (browser.windowsTakeTurns)
        console.log(`${engine}: two windows: one WebDriver session drives one window at a time, so the test's clicks in the two ` +
          'take turns; the two games run at once');
      const ROUNDS = 3;
      const said = [[], []];
      for (let round = 0; round < ROUNDS; ++round)
        (await Promise.all(tabs.map((tab) => quickWin(tab, own.url)))).forEach((text, i) => said[i].push(text));
      // Each window's copy of the storage is brought up to date a moment after the other writes: waited for.
      // What each window stored, shows, keeps unstored and said in its end messages, for the report.
      const state = (tab) => tab.eval(`({ stored: Number(localStorage.getItem('HumaWin')), shown: pommletTest.tallies()[1],
        unstored: pommletTest.unstoredWins() })`);
      let seen = null;
      await until(async () => {
        seen = (await Promise.all(tabs.map(state))).map((s, i) => ({ ...s, said: said[i] }));
        return seen.every(({ stored, shown }) => stored === 2 * ROUNDS && shown === 2 * ROUNDS);
      }, 'every win stored and shown in both windows').catch((error) => {
        throw new Error(`${error.message}; seen last: ${JSON.stringify(seen)}`);
      });
      // The same lock and storage, worked harder: the two count one tally up together, as the game counts a
      // win, and keep every count.
      const COUNTS = 150;
      const total = 2 * ROUNDS + 2 * COUNTS;
      assert.deepEqual(await countByTurns(tabs, COUNTS), [String(total), String(total)], 'the counts each window\'s storage holds');
      for (const tab of tabs)
        await assertNoErrors(tab);
    });

    scenario('the board is the desktop\'s, pixel for pixel, buttons aside, in every position', async (t) => {
      const { page, own } = await ownPage(t);
      for (const [rotation, present, selected] of POSITIONS) {
        const what = `position ${rotation}:${present}:${selected}`;
        await page.goto(`${own.url}?position=${rotation}:${present}:${selected}`);
        await page.waitFor(READY, `${what}: the page`);
        assert.equal(await page.eval('pommletTest.rotation()'), rotation, `${what}: rotation`);
        const desktop = readPng(join(pictures, `${rotation}-${present}-${selected}.png`));
        const web = await readCanvas(page);
        assert.deepEqual([web.width, web.height], [desktop.width, desktop.height], `${what}: board size`);
        const drawn = differences(web, ['web', web.pixels], ['desktop', desktop.pixels], underButton(web.buttons));
        assert.equal(drawn.count, 0, `${what}: ${drawn.count} pixels differ, first at ${drawn.first}`);
        if (present !== 32231 || selected !== 0)
          continue;
        // The full board as the screen shows it: one screen pixel for each board pixel, not smoothed, but
        // around the buttons and on the board's outermost ring, where the lines around it may blend in.
        assert.equal(web.scale, 1, `${what}: one CSS pixel per board pixel`);
        // The screen catches up with the canvas a frame or more after the page is ready (WebKit may still
        // show the board before the pieces went on): the screenshot is taken again until it matches, or
        // the last one's differences stand.
        const ring = (x, y) => x === 0 || y === 0 || x === web.width - 1 || y === web.height - 1;
        let shown = null;
        await until(async () => {
          const shot = readPng(await page.screenshot());
          const screen = Buffer.alloc(web.width * web.height * 3);
          for (let y = 0; y < web.height; ++y)
            shot.pixels.copy(screen, y * web.width * 3, ((Math.round(web.top) + y) * shot.width + Math.round(web.left)) * 3,
              ((Math.round(web.top) + y) * shot.width + Math.round(web.left) + web.width) * 3);
          shown = differences(web, ['shown', screen], ['drawn', web.pixels], (x, y) => ring(x, y) || underButton(web.buttons, 1)(x, y));
          return shown.count === 0;
        }, 'the screen to show the board as drawn', 5000).catch(() => {});
        assert.equal(shown.count, 0, `${what}: ${shown.count} board pixels shown otherwise than drawn, first at ${shown.first}`);
      }
      await assertNoErrors(page);
    });

    // Last: its server goes away, and with it the origin's network for good.
    scenario('once the service worker has the page, it starts and plays without the network', async (t) => {
      const { page, own } = await ownPage(t);
      await page.waitFor('navigator.serviceWorker.controller !== null', 'the service worker to control the page');
      const { offline, how } = await page.setOffline();
      console.log(`${engine}: offline: ${how}${offline ? ', and' : ':'} the server closed`);
      own.server.closeAllConnections();
      await new Promise((resolve) => own.server.close(resolve));
      await page.reload();
      await page.waitFor(READY, 'the game to start offline');
      assert.ok(await page.eval('navigator.serviceWorker.controller !== null'), 'the page came through the service worker');
      assert.equal(await page.eval('document.querySelectorAll("#pieces [role=option]").length'), 12, 'the board');
      const point = await piecePoint(page, 0, 0);
      await page.click(point[0], point[1]);
      await page.waitFor('pommletTest.piece(0, 0) === 1', 'a piece selected');
      await clickButton(page, 'Remove', '#board');
      await page.waitFor(`pommletTest.phase() === ${PHASE_HUMAN} && pommletTest.piece(0, 0) === -1`, 'the computer to answer', 20000);
      await assertNoErrors(page);
    });
  });
}
