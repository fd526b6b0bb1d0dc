// Where the page's keyboard cursor lands: a table of boards with removed pieces, keys and the place each
// key leads to, and where the cursor goes when its piece is removed. Usage: node tests/web/cursor_test.mjs
import '../../web/cursor.js';

import { assertEqual, runChecks } from './cdp.mjs';

const { over } = globalThis.PommletCursor;

// A board by screen column: the slots present in each (a column shows 3, 4 or 5 slots by rotation).
const board = (columns) => over((column, slot) => columns[column].includes(slot));
const FULL_345 = [[0, 1, 2], [0, 1, 2, 3], [0, 1, 2, 3, 4]];
const FULL_534 = [[0, 1, 2, 3, 4], [0, 1, 2], [0, 1, 2, 3]];
const at = (column, slot) => ({ column, slot });

// [what, board, from, key, to]
const MOVES = [
  ['Down reads 0, 2, 4, 1, 3', FULL_534, at(0, 0), 'ArrowDown', at(0, 2)],
  ['Down from 2 to the centre', FULL_534, at(0, 2), 'ArrowDown', at(0, 4)],
  ['Down from the centre to the bottom row', FULL_534, at(0, 4), 'ArrowDown', at(0, 1)],
  ['Down stops at the end', FULL_534, at(0, 3), 'ArrowDown', at(0, 3)],
  ['Up stops at the start', FULL_534, at(0, 0), 'ArrowUp', at(0, 0)],
  ['Up from the bottom row to the centre', FULL_534, at(0, 1), 'ArrowUp', at(0, 4)],
  ['Down skips a removed piece', [[0, 1, 3], [0, 1, 2], [0]], at(0, 0), 'ArrowDown', at(0, 1)],
  ['Down in a column of three: 0, 2, 1', FULL_345, at(0, 2), 'ArrowDown', at(0, 1)],
  ['Right keeps the slot', FULL_345, at(0, 2), 'ArrowRight', at(1, 2)],
  ['Right to a missing slot: the first piece', FULL_534, at(0, 4), 'ArrowRight', at(1, 0)],
  ['Right skips an empty column', [[0, 1, 2], [], [1, 3]], at(0, 1), 'ArrowRight', at(2, 1)],
  ['Right, slot gone: first in reading order', [[0, 1, 2], [], [4, 3]], at(0, 1), 'ArrowRight', at(2, 4)],
  ['Right stops at the last column', FULL_345, at(2, 0), 'ArrowRight', at(2, 0)],
  ['Right with only empty columns after it stays', [[0], [], []], at(0, 0), 'ArrowRight', at(0, 0)],
  ['Left skips an empty column', [[2], [], [0, 1]], at(2, 1), 'ArrowLeft', at(0, 2)],
  ['Left stops at the first column', FULL_345, at(0, 1), 'ArrowLeft', at(0, 1)],
  ['Home: first piece of the leftmost column', FULL_345, at(2, 3), 'Home', at(0, 0)],
  ['Home skips an empty leftmost column', [[], [3, 1], [0]], at(2, 0), 'Home', at(1, 1)],
  ['End: first piece of the rightmost column', FULL_345, at(0, 1), 'End', at(2, 0)],
  ['End skips an empty rightmost column', [[1], [4, 2], []], at(0, 1), 'End', at(1, 2)],
  ['Other keys do nothing', FULL_345, at(1, 1), 'PageDown', at(1, 1)],
];

// [what, board after the change, cursor before, where it goes]
const KEEPS = [
  ['Start: the leftmost column\'s first piece', FULL_534, null, at(0, 0)],
  ['Start with an empty leftmost column', [[], [2], [0]], null, at(1, 2)],
  ['Its piece still there: it stays', FULL_345, at(1, 3), at(1, 3)],
  ['Removed: the next in reading order', [[0, 1, 3], [0], [0]], at(0, 4), at(0, 1)],
  ['Removed, last in order: the previous', [[0, 2, 4], [0], [0]], at(0, 3), at(0, 4)],
  ['Column emptied: as Right would', [[], [0, 3], [1]], at(0, 3), at(1, 3)],
  ['Rightmost column emptied: as Left would', [[0], [2, 4], []], at(2, 2), at(1, 2)],
  ['A new game: the same column and slot', FULL_345, at(2, 4), at(2, 4)],
];

const failed = await runChecks([
  ['keys move the cursor as the table says', () => {
    for (const [what, columns, from, key, to] of MOVES)
      assertEqual(board(columns).move(from, key), to, what);
  }],
  ['a removed piece hands the cursor on', () => {
    for (const [what, columns, before, after] of KEEPS)
      assertEqual(board(columns).keep(before), after, what);
  }],
]);
process.exit(failed ? 1 : 0);
