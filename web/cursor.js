// The keyboard cursor over the board's pieces, by screen column and slot. Within a column the pieces are
// read top row, centre, bottom row (slots 0, 2, 4, 1, 3); across, the cursor goes to the neighbouring
// column that has a piece. Plain functions of what is present, so node can test them without a page.
'use strict';

(function (root) {
  const READING_ORDER = [0, 2, 4, 1, 3];
  const COLUMNS = 3;

  // present(column, slot) tells whether a piece stands there. Places are {column, slot}; null is none.
  function over(present) {
    const readingIndex = (slot) => READING_ORDER.indexOf(slot);
    const presentInReadingOrder = (column) => READING_ORDER.filter((slot) => present(column, slot));

    function firstIn(column) {
      const slots = presentInReadingOrder(column);
      return slots.length ? { column, slot: slots[0] } : null;
    }

    // The neighbouring column with a piece: the same slot if it is there, else its first piece.
    function across(from, step) {
      for (let column = from.column + step; column >= 0 && column < COLUMNS; column += step) {
        if (presentInReadingOrder(column).length)
          return present(column, from.slot) ? { column, slot: from.slot } : firstIn(column);
      }
      return null;
    }

    // The first piece of the leftmost (step -1) or rightmost (step +1) column with a piece.
    function endmost(step) {
      const columns = step > 0 ? [2, 1, 0] : [0, 1, 2];
      for (const column of columns) {
        const first = firstIn(column);
        if (first)
          return first;
      }
      return null;
    }

    // The next (+1) or previous (-1) piece in reading order in the same column; no wrap.
    function within(from, step) {
      const slots = presentInReadingOrder(from.column);
      const index = readingIndex(from.slot);
      const next = step > 0 ? slots.find((s) => readingIndex(s) > index)
                            : slots.filter((s) => readingIndex(s) < index).pop();
      return next === undefined ? null : { column: from.column, slot: next };
    }

    // Where a key takes the cursor; it stays where it is at an end.
    function move(from, key) {
      let to = null;
      switch (key) {
      case 'ArrowUp': to = within(from, -1); break;
      case 'ArrowDown': to = within(from, +1); break;
      case 'ArrowLeft': to = across(from, -1); break;
      case 'ArrowRight': to = across(from, +1); break;
      case 'Home': to = endmost(-1); break;
      case 'End': to = endmost(+1); break;
      default: break;
      }
      return to || from;
    }

    // After a change: the start on the leftmost column's first piece; a removed piece hands the
    // cursor to the next piece of its column, else the previous, else as Right, else as Left would;
    // a new game keeps its column and slot.
    function keep(cursor) {
      if (!cursor)
        return endmost(-1);
      if (present(cursor.column, cursor.slot))
        return cursor;
      return within(cursor, +1) || within(cursor, -1) || across(cursor, +1) || across(cursor, -1) || cursor;
    }

    return { move, keep, presentInReadingOrder };
  }

  root.PommletCursor = { READING_ORDER, over };
})(globalThis);
