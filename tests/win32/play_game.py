#!/usr/bin/env python3
"""Plays one whole game on the running Windows program under Wine and wins it, as a person would: it reads
the board through the program's screen-reader interface (pommlet_probe board), clicks pieces and the board
with xdotool, and waits for the computer's answer. At every turn it saves the board as the screen shows it,
with the position it shows, for the pixel comparison with the Linux program.

    play_game.py PROBE OUT_DIR NIM_MOVE
prints 'position R:P:S FILE' lines (FILE: a PNG of the board area) and ends when the game is won."""
import re
import subprocess
import sys
import time

PROBE, OUT, NIM_MOVE = sys.argv[1], sys.argv[2], sys.argv[3]
SPACING = (480 - 157) // 2
SLOTS = {(20, 40): 0, (20, 140): 1, (80, 40): 2, (80, 140): 3, (50, 90): 4}
DEADLINE_S = 30


def run(*args):
    return subprocess.run(args, capture_output=True, text=True, check=False)


def probe_board():
    out = run('wine', PROBE, 'board')
    if out.returncode != 0:
        return None
    lines = out.stdout.replace('\r', '').splitlines()
    head = re.match(r'list (.*)\|role (\d+)\|count (\d+)\|at (-?\d+) (-?\d+) (\d+) (\d+)', lines[0])
    # After the head: the list's description and help, then one line an item.
    items = [line for line in lines[1:] if line.startswith('item ')]
    if not head or len(items) != int(head.group(3)):
        return None
    board = {'name': head.group(1), 'role': int(head.group(2)),
             'x': int(head.group(4)), 'y': int(head.group(5)), 'items': []}
    board['description'] = next((line[len('description '):] for line in lines if line.startswith('description ')), '')
    for line in items:
        m = re.match(r'item (\d+)\|Column (\d), Pommlet (\d) of (\d)(?:, selected)?\|role (\d+)\|selected (\d)\|focused (\d)\|'
                     r'at (-?\d+) (-?\d+) (\d+) (\d+)', line)
        if not m:
            # The board changed while it was being read (the computer's move): read it again.
            return None
        column = int(m.group(2)) - 1
        x, y = int(m.group(8)), int(m.group(9))
        slot = SLOTS[(x - board['x'] - column * SPACING, y - board['y'])]
        board['items'].append({'column': column, 'slot': slot, 'role': int(m.group(5)),
                               'selected': m.group(6) == '1', 'x': x, 'y': y,
                               'w': int(m.group(10)), 'h': int(m.group(11))})
    return board


def message_box():
    out = run('wine', PROBE, 'message')
    return out.stdout.replace('\r', '').strip()[len('message '):] if out.returncode == 0 else None


def wait(what, condition):
    end = time.monotonic() + DEADLINE_S
    while time.monotonic() < end:
        value = condition()
        if value:
            return value
        time.sleep(0.1)
    raise SystemExit(f'timed out waiting for {what}')


def counts(board):
    return [sum(1 for i in board['items'] if i['column'] == k) for k in range(3)]


def click_point(board, item):
    """A point of the piece that no later-drawn piece covers: the centre piece at its middle, a corner piece
    at its corner away from the column's centre."""
    if item['slot'] == 4:
        return item['x'] + item['w'] // 2, item['y'] + item['h'] // 2
    dx = 8 if item['slot'] in (0, 1) else item['w'] - 8
    dy = 8 if item['slot'] in (0, 2) else item['h'] - 8
    return item['x'] + dx, item['y'] + dy


def misere_move(heaps):
    """(column, count) that leaves the computer a lost position, from the tests' one perfect player
    (nim_move); one piece from the fullest column when there is none."""
    column, take, _ = run(NIM_MOVE, *map(str, heaps)).stdout.split()
    return int(column), int(take)


def position(board, rotation):
    present = selected = 0
    for item in board['items']:
        stack = (rotation + item['column']) % 3
        bit = 1 << (5 * stack + item['slot'])
        present |= bit
        if item['selected']:
            selected |= bit
    return f'{rotation}:{present}:{selected}'


def shoot(board, name):
    path = f'{OUT}/{name}.png'
    subprocess.run(['import', '-window', 'root', '-crop', f'480x392+{board["x"]}+{board["y"]}', '+repage', path],
                   check=True)
    return path


board = wait('the board', probe_board)
if board['name'] != 'Board' or board['role'] != 33 or any(i['role'] != 34 for i in board['items']):
    raise SystemExit('the board is not a list named "Board" of list items')
heaps = counts(board)
if sorted(heaps) != [3, 4, 5]:
    raise SystemExit(f'a new game shows {heaps}')
rotation = heaps[0] - 3
turn = 0
while True:
    turn += 1
    heaps = counts(board)
    print(f'position {position(board, rotation)} {shoot(board, f"turn{turn}")}', flush=True)
    column, take = misere_move(heaps)
    pieces = [i for i in board['items'] if i['column'] == column][:take]
    for item in pieces:
        x, y = click_point(board, item)
        subprocess.run(['xdotool', 'mousemove', '--sync', str(x), str(y), 'click', '1'], check=True)
    board = wait('the selection', lambda: (lambda b: b if b and sum(i['selected'] for i in b['items']) == take
                                            else None)(probe_board()))
    print(f'position {position(board, rotation)} {shoot(board, f"turn{turn}-selected")}', flush=True)
    # A right click on the bare top of the board takes the selection.
    subprocess.run(['xdotool', 'mousemove', '--sync', str(board['x'] + 240), str(board['y'] + 15), 'click', '3'],
                   check=True)
    left = sum(heaps) - take

    def answered():
        text = message_box()
        if text is not None:
            return ('end', text)
        b = probe_board()
        if b and b['description'].startswith('Computer took') and len(b['items']) < left:
            return ('turn', b)
        return None

    kind, value = wait('the computer', answered)
    if kind == 'end':
        print(f'message {value}', flush=True)
        break
    board = value
