"""A blind player's game, by ear: every key is pressed only after Orca has said what it did, and the
moves are chosen from what Orca said of the board. What Orca said is read from its debug output
("SPEECH OUTPUT" lines: what it asked to be spoken, before speech-dispatcher could cut an utterance
short). Sets the computer's speed in Option, starts a new game with Ctrl+N, wins a whole game and
clears the results; prints what was said after each key."""
import os
import re
import subprocess
import sys
import time

DEADLINE_S = 20
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)'(?: voice=\S+)?\s*(?:\{.*\})?\s*$", re.S)
# A piece as Orca names it, with the period it adds: "Column 2, Pommlet 3 of 4." or "..., selected."
PIECE_NAMED = r"^Column (\d), Pommlet (\d) of (\d)(?:, selected)?\.$"
COLUMNS = r"Columns: (\d), (\d), (\d)\."
KEYS_LINE = "Arrow keys move, Space selects, Return takes."
NIM_MOVE = sys.argv[3]  # the tests' perfect player: nim_move A B C prints the move


def game_windows_shown():
    """What the X server shows of the game: its windows on screen (the main window, and an open menu or
    dialog beside it) and the window with the keyboard; for telling a key the game never got from one
    the reader kept quiet about."""
    def run(*args):
        out = subprocess.run(["xdotool", *args], capture_output=True, text=True)
        return out.stdout.split() if out.returncode == 0 else []
    shown = run("search", "--onlyvisible", "--class", "^12Pommlet$")
    focus = subprocess.run(["xdotool", "getwindowfocus", "getwindowname"], capture_output=True, text=True)
    return "the game shows %d window(s); the keyboard is on %r" % (len(shown), focus.stdout.strip())


def fail(text):
    print("orca game: " + text, file=sys.stderr)
    print("orca game: " + game_windows_shown(), file=sys.stderr)
    sys.exit(1)


class Orca:
    """What Orca has said so far, from its debug file, and a record of it key by key."""

    def __init__(self, path):
        self.path = path
        self.offset = 0
        self.rest = b""
        self.open_line = None
        self.said = []
        self.transcript = []  # (key, index of the first line said after it)

    def read(self):
        try:
            with open(self.path, "rb") as f:
                f.seek(self.offset)
                data = f.read()
        except FileNotFoundError:
            return
        self.offset += len(data)
        *lines, self.rest = (self.rest + data).split(b"\n")
        for raw in lines:
            line = raw.decode("utf-8", "replace")
            if self.open_line is not None:
                # A text of several lines (a message box's) goes on, indented, up to its closing quote.
                self.open_line += "\n" + line.strip()
            elif "SPEECH OUTPUT: '" in line:
                self.open_line = line
            else:
                continue
            m = SPOKEN.search(self.open_line)
            if m:
                self.said.append(m.group(1).strip())
                self.open_line = None

    def mark(self):
        self.read()
        return len(self.said)

    def wait_for(self, pattern, since, what):
        """The first line said from index since on that matches pattern; fails after DEADLINE_S."""
        regex = re.compile(pattern)
        end = time.monotonic() + DEADLINE_S
        while True:
            self.read()
            for line in self.said[since:]:
                m = regex.search(line)
                if m:
                    return m
            if time.monotonic() > end:
                fail("Orca never said %s (/%s/); since then it said %s" % (what, pattern, self.said[since:]))
            time.sleep(0.05)

    def press(self, key, pattern, what):
        """Presses key and waits until Orca says what matches pattern."""
        since = self.mark()
        self.transcript.append((key, since))
        subprocess.run(["xdotool", "key", key], check=True)
        return self.wait_for(pattern, since, what)

    def chord(self, modifier, key, pattern, what):
        """modifier+key as a person types it: the modifier held down (until Orca has heard it) before
        the key. (Pressed all at once, the events reach the game in another order: Qt holds each key
        back until the screen reader's registry has seen it.) Right after a dialog has closed, the
        window manager may not have handed the keyboard back yet, so the chord waits until the game's
        window has it."""
        wait_for_game_focus()
        since = self.mark()
        self.transcript.append(("%s+%s" % (modifier, key), since))
        subprocess.run(["xdotool", "keydown", modifier], check=True)
        try:
            self.wait_for(r"^left %s$" % {"ctrl": "control", "alt": "alt"}[modifier], since, modifier)
            subprocess.run(["xdotool", "key", key], check=True)
            return self.wait_for(pattern, since, what)
        finally:
            subprocess.run(["xdotool", "keyup", modifier], check=True)

    def since(self, index):
        self.read()
        return self.said[index:]

    def print_transcript(self):
        self.read()
        print("orca game: what Orca said, key by key")
        print("  (start): %s" % " | ".join(self.said[: self.transcript[0][1]] if self.transcript else self.said))
        for n, (key, start) in enumerate(self.transcript):
            end = self.transcript[n + 1][1] if n + 1 < len(self.transcript) else len(self.said)
            print("  %s: %s" % (key, " | ".join(self.said[start:end])))


def winning_move(counts):
    """The tests' one perfect player (nim_move, from MisereNim.h): (column from 0, pieces to take)."""
    out = subprocess.run([NIM_MOVE, *map(str, counts)], capture_output=True, text=True, check=True).stdout.split()
    if out[2] != "win":
        fail("no winning move from %s" % (counts,))
    return int(out[0]), int(out[1])


class Player:
    """Knows only what Orca said: the board's columns and the piece under the cursor."""

    def __init__(self, orca):
        self.orca = orca
        self.counts = None
        self.column = None
        self.index = None

    def heard_piece(self, m):
        self.column, self.index = int(m.group(1)), int(m.group(2))

    def heard_columns(self, m):
        self.counts = tuple(int(m.group(i)) for i in (1, 2, 3))

    def step(self, key, column, index, what):
        """A cursor key, and the piece Orca names for it: the given column and place."""
        self.heard_piece(self.orca.press(key, r"^Column (%d), Pommlet (%d) of \d" % (column, index), what))

    def take(self, column, take):
        """Selects take pieces of a column (1-based) with the cursor keys and Space, then Return."""
        while self.column != column:
            key = "Right" if self.column < column else "Left"
            self.heard_piece(self.orca.press(key, PIECE_NAMED, "the piece " + key + " of the cursor"))
        while self.index > 1:
            self.step("Up", column, self.index - 1, "the piece above")
        for n in range(take):
            if n > 0:
                self.step("Down", column, self.index + 1, "the next piece")
            self.orca.press("space", r"^selected$", "that Space selected the piece")
        told = self.orca.press("Return", r"^notification You took %d from column %d\. %s$" % (take, column, COLUMNS),
                               "the player's move")
        self.heard_columns(told)


def wait_for_game_focus():
    """Until the X server's keyboard focus is on the game's main window, twice in a row."""
    end = time.monotonic() + DEADLINE_S
    seen = 0
    while seen < 2:
        out = subprocess.run(["xdotool", "getwindowfocus", "getwindowname"], capture_output=True, text=True)
        seen = seen + 1 if out.returncode == 0 and out.stdout.strip() == "12Pommlet" else 0
        if time.monotonic() > end:
            fail("the game's window never got the keyboard back (focus: %r)" % out.stdout.strip())
        time.sleep(0.05)


def choose_from_menu(orca, item, what):
    """Alt+F, then the item's letter while Alt is still held: with Orca running, Qt closes a menu
    opened by Alt+letter as soon as Alt is released. As with a chord, the game's window must have
    the keyboard first."""
    wait_for_game_focus()
    since = orca.mark()
    orca.transcript.append(("alt+f, " + item, since))
    subprocess.run(["xdotool", "keydown", "alt"], check=True)
    try:
        orca.wait_for(r"^left alt$", since, "Alt")
        subprocess.run(["xdotool", "key", "f"], check=True)
        orca.wait_for(r"^Give up", since, "the File menu's first item")
        subprocess.run(["xdotool", "key", item], check=True)
        orca.wait_for(r"^%s dialog\.$" % what, since, "the %s dialog" % what)
        orca.wait_for(r"^OK push button\.$", since, "the %s dialog's OK button" % what)
    finally:
        subprocess.run(["xdotool", "keyup", "alt"], check=True)


def wait_for_speed(config_home, level):
    path = os.path.join(config_home, "Vessamor", "12Pommlet.conf")
    end = time.monotonic() + DEADLINE_S
    while time.monotonic() < end:
        try:
            with open(path, encoding="utf-8") as f:
                if re.search(r"^Speed=%d$" % level, f.read(), re.M):
                    return
        except FileNotFoundError:
            pass
        time.sleep(0.05)
    fail("the speed %d was never stored in %s" % (level, path))


def main():
    orca = Orca(sys.argv[1])
    voice_log = sys.argv[2]
    player = Player(orca)

    # At start the piece under the cursor is named before any key, and the first line tells the keys.
    player.heard_piece(orca.wait_for(PIECE_NAMED, 0, "the piece under the cursor at start"))
    if (player.column, player.index) != (1, 1):
        fail("the cursor starts on column %d, piece %d" % (player.column, player.index))
    first = orca.wait_for(r"^notification New game\. %s %s$" % (COLUMNS, re.escape(KEYS_LINE)), 0,
                          "the first game and the keys")
    player.heard_columns(first)

    # Option: the speeds are radio buttons of the group "Speed"; Tab enters it on the checked one (the
    # stored Normal), Down checks Fast, Return confirms.
    choose_from_menu(orca, "o", "Option")
    orca.press("Tab", r"^Cancel push button\.$", "the Cancel button")
    since = orca.mark()
    orca.press("Tab", r"radio button", "a radio button")
    heard = orca.since(since)
    if heard[-3:] != ["Speed.", "Normal.", "selected radio button"]:
        fail("entering the speeds, Orca said %s" % heard)
    since = orca.mark()
    orca.press("Down", r"radio button", "the next speed")
    heard = orca.since(since)
    if heard[-2:] != ["Fast.", "selected radio button"]:
        fail("Down in the speeds, Orca said %s" % heard)
    player.heard_piece(orca.press("Return", PIECE_NAMED, "the board's piece after the Option dialog"))
    wait_for_speed(os.environ["XDG_CONFIG_HOME"], 2)

    # Ctrl+N deals a new game and says so, even when the deal is the one on the board already; where
    # another piece stands under the cursor now, it is named.
    since = orca.mark()
    columns = player.counts
    player.heard_columns(orca.chord("ctrl", "n", r"^notification New game\. %s$" % COLUMNS, "the new game"))
    if player.counts != columns:
        player.heard_piece(orca.wait_for(PIECE_NAMED, since, "the piece under the cursor in the new deal"))

    # A selection, and the cursor back on the selected piece says so.
    player.step("Down", player.column, player.index + 1, "the next piece")
    orca.press("space", r"^selected$", "that Space selected the piece")
    player.step("Up", player.column, player.index - 1, "the piece above")
    player.step("Down", player.column, player.index + 1, "the selected piece")
    if not orca.said[-1].endswith(", selected."):
        fail("the cursor back on the selected piece heard %r" % orca.said[-1])

    # Space again clears it (the move's count below shows it did); then a whole game, each move
    # chosen from the columns Orca told, each answer of the computer heard.
    orca.press("space", r"^space$", "Space")
    for _ in range(12):
        column, take = winning_move(player.counts)
        since = orca.mark()
        player.take(column + 1, take)
        if sum(player.counts) == 1:
            orca.wait_for(r"^Congratulations!!\n+Computer: \d+ VS Human: \d+\.$", since, "the win")
            orca.wait_for(r"^OK push button\.$", since, "the message's OK button")
            break
        answer = orca.wait_for(r"^notification Computer took (\d) from column (\d)\. %s$" % COLUMNS, since,
                               "the computer's move")
        player.counts = tuple(int(answer.group(i)) for i in (3, 4, 5))
        # Where the cursor is now: the last piece Orca named.
        named = [line for line in orca.since(since) if re.search(PIECE_NAMED, line)]
        player.heard_piece(re.search(PIECE_NAMED, named[-1]))
    else:
        fail("the game did not end")
    player.heard_columns(orca.press("Return", r"^notification New game\. %s$" % COLUMNS, "the next game"))

    # Results: Clear Results tells the two boxes' new values; Escape leaves them as they were.
    choose_from_menu(orca, "r", "Results")
    orca.press("Tab", r"^Cancel push button\.$", "the Cancel button")
    orca.press("Tab", r"^Clear Results push button\.$", "the Clear Results button")
    orca.press("space", r"^notification Computer Wins 0, Human Wins 0\.$", "the cleared results")
    orca.press("Escape", PIECE_NAMED, "the board's piece after the Results dialog")

    orca.print_transcript()
    with open(voice_log, encoding="utf-8", errors="replace") as f:
        voiced = f.read()
    if "Column 1, Pommlet" not in voiced:
        fail("the voice never received a piece's name")


if __name__ == "__main__":
    main()
