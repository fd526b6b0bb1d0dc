#!/usr/bin/env python3
"""Carries out the front ends' table of what the program does around the board (tests/support/shell_steps.txt,
whose header explains every verb) on the real Windows program under Wine: the steps without a filter and
those whose filter names windows. The settings are the registry's (wine reg), the program's folder is FOLDER,
keys and clicks go through xdotool, and every "see" polls pommlet_probe until it holds or 20 s have passed.

    shell_steps.py TABLE EXE PROBE FOLDER
needs DISPLAY and WINEPREFIX (the program's X server and Wine prefix); prints a line a step, then the number
of steps and the seconds they took; exits 1 at the first step that fails, saying what was seen last."""
import os
import re
import subprocess
import sys
import tempfile
import time

# Absolute paths: the program runs in FOLDER.
TABLE, EXE, PROBE, FOLDER = map(os.path.abspath, sys.argv[1:5])
SEE_DEADLINE_S = 20
START_DEADLINE_S = 30
KEY = r'HKCU\Software\Vessamor\12Pommlet\Settings'
# The table's names of the settings, the registry's (board/SettingsStore.h) and the defaults a value never
# written reads as.
SETTINGS = {'computer': ('CompWin', 0), 'human': ('HumaWin', 0), 'speed': ('Speed', 1)}
# A file dialog's name box.
FIELD_IDS = {'filename': '1148'}

app = None


class StepFailed(Exception):
    pass


def run(*args):
    """The command's exit status and what it printed. Its output goes through files, not pipes: a Wine
    program may start a service of the prefix (the desktop's explorer.exe) that keeps a pipe open for good."""
    with tempfile.TemporaryFile('w+') as out, tempfile.TemporaryFile('w+') as err:
        status = subprocess.run(args, stdout=out, stderr=err, check=False).returncode
        out.seek(0)
        err.seek(0)
        return subprocess.CompletedProcess(args, status, out.read(), err.read())


def probe(*args):
    """The probe's report as lines, or None when the window asked for is not there."""
    out = run('wine', PROBE, *args)
    if out.returncode != 0:
        return None
    return out.stdout.replace('\r', '').splitlines()


def fact(lines, name):
    """The rest of the report's line NAME ..., or None."""
    for line in lines or []:
        if line.startswith(name + ' '):
            return line[len(name) + 1:]
        if line == name:
            return ''
    return None


def values(words):
    """computer=N human=N speed=N as {'computer': N, ...}."""
    wanted = {}
    for word in words:
        name, _, value = word.partition('=')
        if name not in SETTINGS or not value.isdigit():
            raise StepFailed(f'not a setting: {word}')
        wanted[name] = int(value)
    return wanted


def stored():
    """The settings as the registry holds them now, a value never written as its default; None when the
    query did not answer (Wine may end a query with an error status after printing it all, so the answer is
    judged by what it prints)."""
    out = run('wine', 'reg', 'query', KEY)
    text = out.stdout.replace('\r', '')
    if 'Unable to find' in out.stderr + text:
        return {name: default for name, (_, default) in SETTINGS.items()}
    if KEY.replace('HKCU', 'HKEY_CURRENT_USER') not in text:
        return None
    found = {}
    for name, (entry, default) in SETTINGS.items():
        m = re.search(rf'^\s+{entry}\s+REG_DWORD\s+0x([0-9a-fA-F]+)$', text, re.M)
        found[name] = int(m.group(1), 16) if m else default
    return found


def open_dialog():
    """The caption of the dialog that takes input, or None."""
    lines = probe('dialogs')
    return lines[-1].split('|', 1)[1] if lines else None


def field(dialog, ident):
    """The text of the dialog's control ID, its checked state, or None."""
    for line in probe('dialog', dialog) or []:
        m = re.match(r'control (-?\d+)\|checked (\d)\|focus \d\|(.*)', line)
        if m and m.group(1) == ident:
            return m.group(2) == '1', m.group(3)
    return None


def menu_items(words):
    """'Give up=off Option...=on' as [('Give up', 'off'), ('Option...', 'on')]: a name may hold spaces."""
    return re.findall(r'(.+?)=(on|off)(?:\s+|$)', ' '.join(words))


# Each "see": a function of the step's words that returns (holds, what was seen).
def see_title(words):
    title = fact(probe('frame'), 'title')
    return title == ' '.join(words), title


def see_status(words):
    status = fact(probe('frame'), 'status')
    return status == ' '.join(words), status


def see_panes(_):
    frame = probe('frame')
    width, panes = fact(frame, 'status-width'), fact(frame, 'panes')
    if width is None or not panes:
        return False, frame
    edges = [int(e) for e in panes.split()]
    # The message pane, then CAP, NUM and SCRL: each ends after the one before, none past the bar's width.
    holds = len(edges) == 4 and all(0 < a < b <= int(width) for a, b in zip(edges, edges[1:]))
    return holds, f'panes {panes}, status-width {width}'


def see_buttons(words):
    frame = probe('frame') or []
    states = dict(line.split()[1:3] for line in frame if line.startswith('button-state '))
    wanted = dict(word.split('=') for word in words)
    return all(states.get(ident) == state for ident, state in wanted.items()), states


def see_menu(words):
    lines = probe('menu')
    items = [tuple(line[len('item '):].rsplit('|', 1)) for line in lines or [] if line.startswith('item ')]
    return items == menu_items(words), lines


def see_nomenu(_):
    lines = probe('menu')
    return lines == ['nomenu'], lines


def see_dialog(words):
    # The dialog takes input: no message box or other dialog over it.
    lines = probe('dialogs')
    return bool(lines) and lines[-1] == 'dialog on|' + ' '.join(words), lines


def see_nodialog(_):
    # The frame is there and shows nothing over it.
    lines = probe('dialogs')
    if lines == []:
        focus_main_window()
    return lines == [], lines


def see_field(words):
    ident, text = FIELD_IDS.get(words[0], words[0]), ' '.join(words[1:])
    dialog = open_dialog()
    found = field(dialog, ident) if dialog else None
    return found is not None and found[1] == text, (dialog, found)


def see_checked(words):
    dialog = open_dialog()
    found = field(dialog, words[0]) if dialog else None
    return found is not None and found[0], (dialog, found)


def see_message(words):
    text = fact(probe('message'), 'message')
    return text == ' '.join(words), text


def see_stored(words):
    found = stored()
    return found == values(words), found


def see_file(words):
    path = os.path.join(FOLDER, words[0])
    try:
        with open(path, encoding='utf-8', newline='') as f:
            text = f.read()
    except OSError as e:
        return False, str(e)
    return text == ' '.join(words[1:]), text


def see_told(words):
    told = fact(probe('board'), 'description')
    return told is not None and ' '.join(words) in told, told


def see_help(words):
    text = fact(probe('board'), 'help')
    return text == ' '.join(words), text


SEES = {'title': see_title, 'status': see_status, 'panes': see_panes, 'buttons': see_buttons, 'menu': see_menu,
        'nomenu': see_nomenu, 'dialog': see_dialog, 'nodialog': see_nodialog, 'field': see_field,
        'checked': see_checked, 'message': see_message, 'stored': see_stored, 'file': see_file,
        'told': see_told, 'help': see_help}


def see(words):
    if not words or words[0] not in SEES:
        raise StepFailed('no such thing to see')
    check = SEES[words[0]]
    end = time.monotonic() + SEE_DEADLINE_S
    while True:
        holds, seen = check(words[1:])
        if holds:
            return
        if time.monotonic() > end:
            raise StepFailed(f'seen last: {seen}')
        time.sleep(0.1)


def store(words):
    wanted = values(words)
    for name, value in wanted.items():
        out = run('wine', 'reg', 'add', KEY, '/v', SETTINGS[name][0], '/t', 'REG_DWORD', '/d', str(value), '/f')
        if out.returncode != 0:
            raise StepFailed(f'wine reg add: {out.stdout}{out.stderr}'.strip())
    # The store holds them once a query reads them back.
    see(['stored', *words])


def write_file(words):
    with open(os.path.join(FOLDER, words[0]), 'w', encoding='utf-8', newline='') as f:
        f.write(' '.join(words[1:]))


def start(_):
    global app
    app = subprocess.Popen(['wine', EXE], cwd=FOLDER, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    end = time.monotonic() + START_DEADLINE_S
    while probe('frame') is None:
        if app.poll() is not None or time.monotonic() > end:
            raise StepFailed(f'the main window did not show (status {app.poll()})')
        time.sleep(0.1)
    focus_main_window()


def focus_main_window():
    """No window manager gives the keyboard focus: the test gives it to the main window, at the start and
    when a dialog has closed and left it nowhere. Without a window manager Wine sometimes does that when a
    file dialog closes (4 of 12 runs, after the table's last Save As): the X focus goes to the root window
    and no window of the program has the focus, so keys reach nothing. A person would click the window:
    the test clicks its title bar, which does nothing else."""
    wid = run('xdotool', 'search', '--name', '^12Pommlet$').stdout.split()
    if not wid:
        raise StepFailed('no X window named 12Pommlet')
    if run('xdotool', 'getwindowfocus').stdout.split() != wid[:1]:
        run('xdotool', 'windowfocus', '--sync', wid[0])
    if probe('focus') is not None:
        return
    left, top, width, _ = (int(n) for n in fact(probe('frame'), 'window').split())
    subprocess.run(['xdotool', 'mousemove', '--sync', str(left + width // 2), str(top + 10), 'click', '1'],
                   check=True)
    end = time.monotonic() + SEE_DEADLINE_S
    while probe('focus') is None:
        if time.monotonic() > end:
            raise StepFailed('the main window does not take the focus back')
        time.sleep(0.1)


def key(words):
    subprocess.run(['xdotool', 'key', '--clearmodifiers', *words], check=True)


def type_text(words):
    subprocess.run(['xdotool', 'type', ' '.join(words)], check=True)


def press(words):
    # A click at the middle of the button, as the mouse would: of the dialog that takes input, else of the
    # board form.
    end = time.monotonic() + SEE_DEADLINE_S
    while (place := fact(probe('button', words[0]), 'button')) is None:
        if time.monotonic() > end:
            raise StepFailed(f'no button {words[0]} shows')
        time.sleep(0.1)
    _, x, y, w, h, _ = place.split()
    at = [str(int(x) + int(w) // 2), str(int(y) + int(h) // 2)]
    # A move that waits for the pointer to arrive where it already is waits 15 s (a second press of the
    # same button).
    where = run('xdotool', 'getmouselocation', '--shell').stdout
    if re.findall(r'^[XY]=(\d+)$', where, re.M) != at:
        subprocess.run(['xdotool', 'mousemove', '--sync', *at], check=True)
    subprocess.run(['xdotool', 'click', '1'], check=True)


VERBS = {'store': store, 'file': write_file, 'start': start, 'key': key, 'type': type_text, 'press': press,
         'see': see}


def steps():
    """(line number, text, verb, words) of each step for Windows."""
    with open(TABLE, encoding='utf-8') as f:
        for number, line in enumerate(f, 1):
            text = line.strip()
            if not text or text.startswith('#'):
                continue
            m = re.match(r'\[([^\]]*)\]\s*(.*)', text)
            if m:
                if 'windows' not in m.group(1).split():
                    continue
                text = m.group(2)
            verb, *words = text.split()
            yield number, text, verb, words


def end_program():
    """File > Exit ends the program with status 0."""
    if app is None or app.poll() is not None:
        return
    key(['alt+f', 'x'])
    try:
        status = app.wait(SEE_DEADLINE_S)
    except subprocess.TimeoutExpired:
        raise StepFailed('File > Exit did not end the program') from None
    if status != 0:
        raise StepFailed(f'the program ended with status {status}')


def main():
    began = time.monotonic()
    count = 0
    number, text = 0, 'the end'
    try:
        for number, text, verb, words in steps():
            if verb not in VERBS:
                raise StepFailed('no such verb')
            t = time.monotonic()
            VERBS[verb](words)
            count += 1
            print(f'{number}: {text} ({time.monotonic() - t:.1f} s)', flush=True)
        number, text = 0, 'File > Exit at the end'
        end_program()
    except (StepFailed, subprocess.CalledProcessError) as e:
        print(f'shell_steps: line {number}: {text}: failed; {e}', file=sys.stderr, flush=True)
        if app is not None and app.poll() is None:
            app.kill()
            app.wait()
        return 1
    print(f'shell_steps: {count} steps in {time.monotonic() - began:.0f} s', flush=True)
    return 0


sys.exit(main())
