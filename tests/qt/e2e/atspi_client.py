"""A screen reader's view of the game over AT-SPI: finds the board, reads its pieces, follows a
selection made with Space and the description told after each move. Keys go in through xdotool."""
import re
import subprocess
import sys
import time

import pyatspi
from gi.repository import Atspi, GLib

DEADLINE_S = 20
NAME = re.compile(r"^Column ([123]), Pommlet ([1-5]) of ([1-5])$")


def fail(text):
    print("atspi client: " + text, file=sys.stderr)
    sys.exit(1)


def pump_until(predicate, seconds):
    """Runs the main loop, so that events arrive, until predicate() holds (its value) or the time is up (None)."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        value = predicate()
        if value:
            return value
        context.iteration(False)
        time.sleep(0.05)
    return None


def wait_for(predicate, what):
    """Waits until predicate() holds, or fails the test when the deadline passes."""
    value = pump_until(predicate, DEADLINE_S)
    if not value:
        fail("gave up waiting for " + what)
    return value


def find_board():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is None:
            continue
        try:
            board = pyatspi.findDescendant(app, lambda a: a is not None and a.name == "Board" and a.getRoleName() == "list")
        except Exception:  # an application leaving while we look
            continue
        if board is not None:
            return board
    return None


def pieces(board):
    return [c for c in board if c is not None and c.getRole() == pyatspi.ROLE_LIST_ITEM]


def states(acc):
    return acc.getState()


def key(*names):
    subprocess.run(["xdotool", "key", "--delay", "50", *names], check=True)


def main():
    board = wait_for(find_board, "the board in the accessibility tree")
    # Ask the program every time, as a reader that trusts nothing it saw before.
    board.get_application().set_cache_mask(Atspi.Cache.NONE)

    # Twelve pieces named by column and place, three columns of 3, 4 and 5, then the three buttons.
    items = pieces(board)
    names = [p.name for p in items]
    if len(items) != 12:
        fail("the board has %d pieces: %s" % (len(items), names))
    columns = {}
    for name in names:
        m = NAME.match(name)
        if not m:
            fail("a piece is named %r" % name)
        columns.setdefault(int(m.group(1)), set()).add(int(m.group(2)))
        if int(m.group(3)) not in (3, 4, 5):
            fail("a piece is named %r" % name)
    counts = [len(columns.get(k, ())) for k in (1, 2, 3)]
    if sorted(counts) != [3, 4, 5]:
        fail("the columns hold %s" % counts)
    buttons = [c.name for c in board if c is not None and c.getRole() == pyatspi.ROLE_PUSH_BUTTON]
    if buttons != ["Computer start", "Give up!", "Remove"]:
        fail("the board's buttons are %s" % buttons)
    for p in items:
        st = states(p)
        if not (st.contains(pyatspi.STATE_SELECTABLE) and st.contains(pyatspi.STATE_FOCUSABLE)):
            fail("%s is not selectable and focusable" % p.name)
        if st.contains(pyatspi.STATE_SELECTED):
            fail("%s is selected before any move" % p.name)
    first = items[0]
    if first.name != "Column 1, Pommlet 1 of %d" % counts[0]:
        fail("the first piece is %r" % first.name)
    wait_for(lambda: states(first).contains(pyatspi.STATE_FOCUSED), "the piece under the cursor to be focused")

    events = []

    def on_event(event):
        events.append((event.type, event.detail1, event.source))

    pyatspi.Registry.registerEventListener(
        on_event,
        "object:state-changed:selected",
        "object:state-changed:focused",
        "object:property-change:accessible-description",
        "object:children-changed",
    )
    # The program learns that someone listens a moment later, and sends no events before. Move the
    # cursor down and back up until the focus events of those moves come, then start afresh from the
    # first piece.
    end = time.monotonic() + DEADLINE_S
    heard = None
    while not heard and time.monotonic() < end:
        key("Down", "Up")
        heard = pump_until(lambda: any(t.startswith("object:state-changed:focused") for t, _, _ in events), 1)
    if not heard:
        fail("gave up waiting for the program to send events")
    wait_for(lambda: states(first).contains(pyatspi.STATE_FOCUSED), "the cursor back on the first piece")
    del events[:]

    # Space selects the piece under the cursor: its selected state changes and the event says so.
    key("space")
    wait_for(
        lambda: any(t.startswith("object:state-changed:selected") and d == 1 and s == first for t, d, s in events),
        "the selected state of %s" % first.name,
    )
    if not states(first).contains(pyatspi.STATE_SELECTED):
        fail("%s does not read as selected" % first.name)

    # Return removes it: the board loses a child and tells the move.
    key("Return")
    left = [counts[0] - 1, counts[1], counts[2]]
    told = "You took 1 from column 1. Columns: %d, %d, %d." % tuple(left)
    wait_for(
        lambda: any(t.startswith("object:property-change:accessible-description") for t, _, _ in events)
        and board.description == told,
        "the description %r (it is %r)" % (told, board.description),
    )
    wait_for(lambda: any(t.startswith("object:children-changed:remove") for t, _, _ in events), "children-changed")
    if len(pieces(board)) != 11:
        fail("the board still has %d pieces" % len(pieces(board)))

    # The computer's answer is told the same way.
    wait_for(lambda: board.description.startswith("Computer took "), "the computer's move to be told")
    m = re.match(r"^Computer took (\d) from column ([123])\. Columns: (\d), (\d), (\d)\.$", board.description)
    if not m:
        fail("the computer's move reads %r" % board.description)
    after = [int(m.group(i)) for i in (3, 4, 5)]
    taken = int(m.group(1))
    column = int(m.group(2)) - 1
    expected = list(left)
    expected[column] -= taken
    if after != expected:
        fail("%r does not follow from %s" % (board.description, left))
    if len(pieces(board)) != sum(after):
        fail("the board has %d pieces, the description says %d" % (len(pieces(board)), sum(after)))
    pyatspi.Registry.deregisterEventListener(
        on_event,
        "object:state-changed:selected",
        "object:property-change:accessible-description",
        "object:children-changed",
    )
    print("read: %s; %s" % (told, board.description))


if __name__ == "__main__":
    main()
