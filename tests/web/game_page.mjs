// What the browser tests read of the game's page through its test entry points (window.pommletTest), the
// same for every engine: a page here is anything with eval(expression) that resolves with the value.
import { execFileSync } from 'node:child_process';

export const PHASE_NOT_STARTED = -1;
export const PHASE_HUMAN = 1;
export const SLOTS = [3, 4, 5];
export const READY = 'window.pommletTest && pommletTest.ready && pommletTest.ready()';
export const IDLE = `pommletTest.phase() === ${PHASE_NOT_STARTED} && !pommletTest.busy()`;

// The move of perfect play for the pieces left in each stack, from the tests' one perfect player (nim_move,
// built from the C++ judge): { stack, take }, one piece from the fullest stack where no move wins.
export function perfectPlayer(nimMove) {
  return (counts) => {
    const [stack, take] = execFileSync(nimMove, counts.map(String), { encoding: 'utf8' }).split(' ').map(Number);
    return { stack, take };
  };
}

// Every piece by stack and slot: -1 removed, 0 present, 1 selected.
export const PIECES = `(() => { const p = [];
  for (let s = 0; s < 3; ++s) { const row = []; for (let j = 0; j < s + 3; ++j) row.push(pommletTest.piece(s, j)); p.push(row); }
  return p; })()`;
export const pieces = (page) => page.eval(PIECES);
export const left = async (page) => (await pieces(page)).flat().filter((p) => p >= 0).length;

// A point of the page inside the piece, where no piece drawn after it (which would win the hit) lies.
export function piecePoint(page, stack, slot) {
  return page.eval(`(() => {
    const canvas = document.getElementById('canvas').getBoundingClientRect();
    const scale = canvas.width / 480;
    const inside = (r, x, y) => x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
    const r = pommletTest.pieceRect(${stack}, ${slot});
    for (let y = r.top + 8; y < r.bottom - 4; y += 3)
      for (let x = r.left + 8; x < r.right - 4; x += 3) {
        let covered = false;
        for (let j = ${slot} + 1; j < ${SLOTS[stack]}; ++j)
          if (pommletTest.piece(${stack}, j) >= 0 && inside(pommletTest.pieceRect(${stack}, j), x - 6, y - 6)) covered = true;
        if (!covered) return [canvas.left + (x + 0.5) * scale, canvas.top + (y + 0.5) * scale];
      }
    return null; })()`);
}

// Each tab counts the "HumaWin" tally up n times under the page's settings lock, as the game counts a win,
// all at once and so by turns. Resolves with what each tab's storage holds once every count is done: as
// soon as all show every count, or as they stand after waitMs.
export async function countByTurns(tabs, n, waitMs = 5000) {
  const count = `(async () => { for (let i = 0; i < ${n}; ++i)
    await pommletTest.underSettingsLock(() => {
      const tally = pommletTest.readSetting('HumaWin');
      pommletTest.writeSetting('HumaWin', String(tally === -1 ? 1 : tally + 1));
    }); })()`;
  // Started in every tab before any is waited for: a driver that runs one window at a time still gets
  // them counting together.
  for (const tab of tabs)
    await tab.eval(`(window.counted = null, ${count}.then(() => { window.counted = 'done'; },
      (error) => { window.counted = String(error); }), 0)`);
  for (const tab of tabs) {
    const counted = await tab.waitFor('window.counted', 'the counts', 60000);
    if (counted !== 'done')
      throw new Error(`counting failed: ${counted}`);
  }
  const total = String(n * tabs.length);
  const stored = () => Promise.all(tabs.map((tab) => tab.eval('localStorage.getItem("HumaWin")')));
  for (const deadline = Date.now() + waitMs; Date.now() < deadline;) {
    const seen = await stored();
    if (seen.every((value) => value === total))
      return seen;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  return stored();
}
