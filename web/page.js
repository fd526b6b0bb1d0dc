// 12Pommlet's page: the window around the board (menu, buttons, status line, dialogs, ticks, settings,
// keyboard and screen-reader support). The game itself runs in pommlet.wasm, the same code as the desktop.
'use strict';

(function () {
  const BOARD_WIDTH = 480;
  const BOARD_HEIGHT = 392;
  const STACK_COUNT = 3;

  // Ids shared with the program (res/Resource.h).
  const IDOK = 1;
  const IDCANCEL = 2;
  const IDD_HOW_TO_PLAY = 100;
  const IDD_BOARD_FORM = 101;
  const IDD_OPTION = 132;
  const IDD_RESULTS = 133;
  const IDB_PIECE = 130;
  const IDB_PIECE_SELECTED = 131;
  const IDC_COMPUTER_START = 1000;
  const IDC_GIVE_UP = 1001;
  const IDC_REMOVE = 1002;
  const IDC_CLEAR_RESULTS = 1007;
  const IDC_COMPUTER_WINS = 1008;
  const IDC_HUMAN_WINS = 1009;
  const ID_GAME_GIVE_UP = 32771;
  const PHASE_NOT_STARTED = -1;
  const PHASE_COMPUTER_PICKED = 3;
  const KIND = { PUSH: 0, DEFPUSH: 1, GROUP: 2, RADIO: 3, EDIT: 4, STATIC: 5, ICON: 6 };
  const SS_CENTER = 0x0001;
  const BS_CENTER = 0x0300;
  const WS_EX_RIGHT = 0x1000;
  const APP_TITLE = '12Pommlet';
  const IDLE_MESSAGE = 'Ready';
  const MAX_TALLY = 5000;

  const $ = (id) => document.getElementById(id);
  const canvas = $('canvas');
  const context = canvas.getContext('2d', { alpha: false });
  const piecesBox = $('pieces');
  const status = $('status');

  let mod = null; // the game module
  let ticker = 0;
  let busy = false; // the core is inside a call (possibly asleep in a message box)
  let queue = Promise.resolve();
  let storageFailed = false;
  let cursor = null; // {column, slot}: the keyboard cursor, by screen column
  let cursorShown = false;
  let lastCounts = null; // pieces per screen column after the last call, to tell moves
  let audio = null;
  const buttons = {};
  // What the end-to-end test reads: refusal beeps, messages shown, and each call into the core with
  // the state it left.
  // firstDrawMs: when the first board reached the screen, for the benchmark.
  const test = { beeps: 0, messages: [], calls: [], firstDrawMs: 0 };

  // ---- The board form's dialog units, as the desktop turns them into pixels.
  const dluX = (x) => Math.trunc((6 * x + 2) / 4);
  const dluY = (y) => Math.trunc((13 * y + 4) / 8);

  function template(id) {
    return JSON.parse(mod.UTF8ToString(mod._pommlet_template(id)));
  }

  // ---- Settings: the same names as the desktop; a value that is not a number reads as the default.
  function readSetting(name, fallback) {
    let text = null;
    try {
      text = window.localStorage.getItem(name);
    } catch (e) {
      return fallback;
    }
    if (text === null || !/^\s*[+-]?\d+\s*$/.test(text))
      return fallback;
    const n = Number(text.trim());
    if (!Number.isSafeInteger(n) || n < -2147483648 || n > 4294967295)
      return fallback;
    return n >>> 0;
  }

  function writeSetting(name, value) {
    try {
      window.localStorage.setItem(name, String(value >>> 0));
    } catch (e) {
      if (!storageFailed) {
        storageFailed = true;
        const notice = $('notice');
        notice.textContent = 'This browser does not let the page store anything: results will not be kept.';
        notice.hidden = false;
      }
    }
  }

  // ---- Calls into the core, one at a time. While one is asleep in a message box, the others wait.
  function enter(name, args) {
    const run = async () => {
      busy = true;
      try {
        await mod.ccall(name, null, args.map(() => 'number'), args, { async: true });
      } finally {
        busy = false;
      }
      refresh(name === 'pommlet_tick' ? 'computer' : 'player');
      test.calls.push({ name, phase: mod._pommlet_phase(), pieces: pieceStates(), told: $('moves').textContent,
        cursor: piecesBox.getAttribute('aria-activedescendant') });
    };
    queue = queue.then(run, run);
    return queue;
  }

  // ---- Ticks: a timer with the core's period. A tick that comes while the core is busy is skipped:
  // the turn cycle ignores ticks in that state anyway.
  function startTicks(period) {
    stopTicks();
    ticker = window.setInterval(() => {
      if (!busy)
        enter('pommlet_tick', []);
    }, period);
    return ticker !== 0;
  }

  function stopTicks() {
    if (ticker)
      window.clearInterval(ticker);
    ticker = 0;
  }

  function beep() {
    test.beeps += 1;
    try {
      audio = audio || new (window.AudioContext || window.webkitAudioContext)();
      const osc = audio.createOscillator();
      const gain = audio.createGain();
      gain.gain.value = 0.1;
      osc.frequency.value = 880;
      osc.connect(gain).connect(audio.destination);
      osc.start();
      osc.stop(audio.currentTime + 0.08);
    } catch (e) {
      // No sound here: the refusal is still counted.
    }
  }

  // ---- Drawing: the core's back buffer, copied 1:1 into the canvas; the keyboard cursor on top.
  function paint() {
    const ptr = mod._pommlet_paint();
    const pixels = new Uint8ClampedArray(mod.HEAPU8.buffer, ptr, BOARD_WIDTH * BOARD_HEIGHT * 4);
    context.putImageData(new ImageData(pixels, BOARD_WIDTH, BOARD_HEIGHT), 0, 0);
    if (!test.firstDrawMs)
      window.requestAnimationFrame(() => { test.firstDrawMs = test.firstDrawMs || performance.now(); });
    if (cursor && cursorShown && document.activeElement === piecesBox) {
      const r = pieceRect(stackOf(cursor.column), cursor.slot);
      context.lineWidth = 2;
      context.strokeStyle = '#000';
      context.strokeRect(r.left - 2, r.top - 2, r.right - r.left + 4, r.bottom - r.top + 4);
      context.strokeStyle = '#fff';
      context.strokeRect(r.left - 4, r.top - 4, r.right - r.left + 8, r.bottom - r.top + 8);
    }
  }

  // Shows the board enlarged by a whole number of device pixels per board pixel, never smoothed.
  function fitToScreen() {
    const ratio = window.devicePixelRatio || 1;
    const factor = Math.max(1, Math.round(ratio));
    const scale = factor / ratio;
    $('board').style.transform = scale === 1 ? '' : `scale(${scale})`;
    $('boardbox').style.width = `${BOARD_WIDTH * scale}px`;
    $('boardbox').style.height = `${BOARD_HEIGHT * scale}px`;
    window.matchMedia(`(resolution: ${ratio}dppx)`).addEventListener('change', fitToScreen, { once: true });
  }

  // ---- The board's state as the page needs it.
  const stackOf = (column) => (mod._pommlet_rotation() + column) % STACK_COUNT;
  const slotsIn = (stack) => stack + 3;
  const piece = (stack, slot) => mod._pommlet_piece(stack, slot);
  const present = (column, slot) => slot < slotsIn(stackOf(column)) && piece(stackOf(column), slot) >= 0;

  function pieceRect(stack, slot) {
    return {
      left: mod._pommlet_piece_rect(stack, slot, 0),
      top: mod._pommlet_piece_rect(stack, slot, 1),
      right: mod._pommlet_piece_rect(stack, slot, 2),
      bottom: mod._pommlet_piece_rect(stack, slot, 3),
    };
  }

  // Every piece, by stack and slot: -1 removed, 0 present, 1 selected.
  function pieceStates() {
    const states = [];
    for (let stack = 0; stack < STACK_COUNT; ++stack)
      for (let slot = 0; slot < slotsIn(stack); ++slot)
        states.push(piece(stack, slot));
    return states;
  }

  function columnCounts() {
    const counts = [];
    for (let column = 0; column < STACK_COUNT; ++column) {
      let n = 0;
      for (let slot = 0; slot < slotsIn(stackOf(column)); ++slot)
        if (present(column, slot))
          n += 1;
      counts.push(n);
    }
    return counts;
  }

  // Says what the last move took and what is left, for a screen reader.
  function noteMove(who) {
    const counts = columnCounts();
    if (lastCounts && counts.reduce((a, b) => a + b) < lastCounts.reduce((a, b) => a + b)) {
      const column = counts.findIndex((n, i) => n < lastCounts[i]);
      const taken = lastCounts[column] - counts[column];
      const actor = who === 'computer' ? 'Computer took' : 'You took';
      $('moves').textContent = `${actor} ${taken} from column ${column + 1}. Columns: ${counts.join(', ')}.`;
    }
    lastCounts = counts;
  }

  // ---- Keyboard cursor (cursor.js), over the pieces present now.
  const cursorMoves = window.PommletCursor.over((column, slot) => present(column, slot));
  const presentInReadingOrder = (column) => cursorMoves.presentInReadingOrder(column);

  function keepCursor() {
    cursor = cursorMoves.keep(cursor);
  }

  function onBoardKey(event) {
    if (event.altKey || event.ctrlKey || event.metaKey)
      return;
    switch (event.key) {
    case 'ArrowUp':
    case 'ArrowDown':
    case 'ArrowLeft':
    case 'ArrowRight':
    case 'Home':
    case 'End':
      event.preventDefault();
      cursorShown = true;
      cursor = cursorMoves.move(cursor, event.key);
      refresh();
      return;
    case ' ':
      event.preventDefault();
      cursorShown = true;
      if (present(cursor.column, cursor.slot))
        enter('pommlet_click_piece', [stackOf(cursor.column), cursor.slot]);
      else
        refresh();
      return;
    case 'Enter':
      event.preventDefault();
      cursorShown = true;
      enter('pommlet_right_click', []);
      return;
    default:
      return;
    }
  }

  // ---- After every call: board, buttons, menu states and what a screen reader is told.
  function refresh(who) {
    keepCursor();
    if (who)
      noteMove(who);
    paint();
    for (const id of [IDC_COMPUTER_START, IDC_GIVE_UP, IDC_REMOVE])
      buttons[id].disabled = !mod._pommlet_enabled(id);
    updatePieceList();
  }

  function updatePieceList() {
    const items = [];
    for (let column = 0; column < STACK_COUNT; ++column) {
      const slots = presentInReadingOrder(column);
      slots.forEach((slot, index) => {
        const stack = stackOf(column);
        const r = pieceRect(stack, slot);
        const item = document.createElement('div');
        item.id = `piece-${column}-${slot}`;
        item.setAttribute('role', 'option');
        item.setAttribute('aria-selected', piece(stack, slot) > 0 ? 'true' : 'false');
        item.setAttribute('aria-label', `Column ${column + 1}, Pommlet ${index + 1} of ${slots.length}`);
        item.style.left = `${r.left}px`;
        item.style.top = `${r.top}px`;
        item.style.width = `${r.right - r.left}px`;
        item.style.height = `${r.bottom - r.top}px`;
        items.push(item);
      });
    }
    piecesBox.replaceChildren(...items);
    if (cursor && present(cursor.column, cursor.slot))
      piecesBox.setAttribute('aria-activedescendant', `piece-${cursor.column}-${cursor.slot}`);
    else
      piecesBox.removeAttribute('aria-activedescendant');
  }

  // ---- Dialogs, built from the program's own templates.
  function buildDialog(id, extraClass) {
    const tmpl = template(id);
    const dialog = document.createElement('dialog');
    if (extraClass)
      dialog.classList.add(extraClass);
    const caption = document.createElement('div');
    caption.className = 'caption';
    caption.id = `caption-${id}`;
    caption.textContent = tmpl.caption;
    dialog.setAttribute('aria-labelledby', caption.id);
    const client = document.createElement('div');
    client.className = 'client';
    client.style.width = `${dluX(tmpl.cx)}px`;
    client.style.height = `${dluY(tmpl.cy)}px`;
    const controls = {};
    let radios = 0;
    for (const item of tmpl.items) {
      let el;
      switch (item.kind) {
      case KIND.PUSH:
      case KIND.DEFPUSH:
        el = document.createElement('button');
        el.type = 'button';
        el.textContent = item.text;
        break;
      case KIND.GROUP:
        el = document.createElement('fieldset');
        el.setAttribute('aria-hidden', 'true');
        el.appendChild(document.createElement('legend')).textContent = item.text;
        if ((item.style & BS_CENTER) === BS_CENTER)
          el.firstChild.style.margin = '0 auto';
        break;
      case KIND.RADIO: {
        el = document.createElement('label');
        const input = document.createElement('input');
        input.type = 'radio';
        input.name = `radio-${id}`;
        input.value = String(radios++);
        el.append(input, item.text);
        break;
      }
      case KIND.EDIT:
        el = document.createElement('input');
        el.type = 'text';
        el.readOnly = true;
        // The tallies take the names of the group boxes around them.
        el.setAttribute('aria-label', item.id === IDC_COMPUTER_WINS ? 'Computer Wins' : 'Human Wins');
        break;
      case KIND.ICON:
        el = document.createElement('img');
        el.src = '12Pommlet.ico';
        el.alt = '';
        break;
      default:
        el = document.createElement('div');
        el.textContent = item.text;
        if (item.style & SS_CENTER)
          el.classList.add('center');
        break;
      }
      if (item.exStyle & WS_EX_RIGHT)
        el.style.textAlign = 'right';
      el.style.left = `${dluX(item.x)}px`;
      el.style.top = `${dluY(item.y)}px`;
      el.style.width = `${dluX(item.cx)}px`;
      el.style.height = `${dluY(item.cy)}px`;
      if (item.id !== -1)
        controls[item.id] = el;
      client.appendChild(el);
    }
    dialog.append(caption, client);
    document.body.appendChild(dialog);
    return { dialog, controls };
  }

  // Shows a dialog modally; resolves with the id it was ended with. Escape is Cancel.
  function doModal(built, onCommand) {
    return new Promise((resolve) => {
      const { dialog, controls } = built;
      const end = (result) => {
        dialog.close();
        dialog.remove();
        resolve(result);
      };
      dialog.addEventListener('cancel', (event) => {
        event.preventDefault();
        end(IDCANCEL);
      });
      for (const [id, el] of Object.entries(controls)) {
        if (el.tagName === 'BUTTON')
          el.addEventListener('click', () => onCommand(Number(id), end));
      }
      dialog.showModal();
      const def = controls[IDOK];
      if (def)
        def.focus();
    });
  }

  function messageBox(text, caption) {
    return new Promise((resolve) => {
      const dialog = document.createElement('dialog');
      dialog.className = 'message';
      dialog.setAttribute('role', 'alertdialog');
      const title = document.createElement('div');
      title.className = 'caption';
      title.id = 'message-caption';
      title.textContent = caption;
      const body = document.createElement('div');
      body.className = 'text';
      body.id = 'message-text';
      body.textContent = text;
      const row = document.createElement('div');
      row.className = 'buttons';
      const ok = document.createElement('button');
      ok.type = 'button';
      ok.textContent = 'OK';
      row.appendChild(ok);
      dialog.setAttribute('aria-labelledby', title.id);
      dialog.setAttribute('aria-describedby', body.id);
      dialog.append(title, body, row);
      document.body.appendChild(dialog);
      test.messages.push(text);
      const done = () => {
        dialog.close();
        dialog.remove();
        resolve();
      };
      ok.addEventListener('click', done);
      dialog.addEventListener('cancel', (event) => {
        event.preventDefault();
        done();
      });
      dialog.showModal();
      ok.focus();
    });
  }

  // The core's message box: the board as it stands stays in view while it waits.
  async function showMessage(text, caption) {
    refresh('computer');
    await messageBox(text, caption);
  }

  async function onOption() {
    if (!mod._pommlet_can_change_option())
      return;
    const built = buildDialog(IDD_OPTION);
    const radios = built.dialog.querySelectorAll('input[type="radio"]');
    const level = mod._pommlet_speed();
    radios.forEach((r) => {
      r.checked = Number(r.value) === level;
    });
    const result = await doModal(built, (id, end) => {
      if (id === IDOK || id === IDCANCEL)
        end(id);
    });
    if (result !== IDOK)
      return;
    const checked = Array.from(radios).find((r) => r.checked);
    await enter('pommlet_set_speed', [checked ? Number(checked.value) : -1]);
  }

  // An edit box's text as an unsigned number, or a message saying why not; the desktop's exchange rules.
  function readTally(input) {
    const text = input.value.trim();
    if (!/^[0-9]+$/.test(text) || Number(text) > 4294967295)
      return { error: 'Please enter an unsigned integer.' };
    const n = Number(text);
    if (n > MAX_TALLY)
      return { error: `Please enter an integer between 0 and ${MAX_TALLY}.` };
    return { value: n };
  }

  async function onResults() {
    const built = buildDialog(IDD_RESULTS);
    const comp = built.controls[IDC_COMPUTER_WINS];
    const huma = built.controls[IDC_HUMAN_WINS];
    comp.value = String(mod._pommlet_comp_win());
    huma.value = String(mod._pommlet_huma_win());
    let cleared = false;
    let values = null;
    const result = await doModal(built, async (id, end) => {
      if (id === IDC_CLEAR_RESULTS) {
        comp.value = '0';
        huma.value = '0';
        cleared = true;
      } else if (id === IDCANCEL) {
        end(IDCANCEL);
      } else if (id === IDOK) {
        // The human's box first: its message comes first when both are wrong.
        for (const input of [huma, comp]) {
          const read = readTally(input);
          if (read.error) {
            await messageBox(read.error, APP_TITLE);
            input.focus();
            input.select();
            return;
          }
        }
        values = { comp: Number(comp.value.trim()), huma: Number(huma.value.trim()) };
        end(IDOK);
      }
    });
    if (result === IDOK)
      await enter('pommlet_set_results', [cleared ? 1 : 0, values.comp, values.huma]);
  }

  async function onHowToPlay() {
    await doModal(buildDialog(IDD_HOW_TO_PLAY), (id, end) => end(id));
  }

  // ---- Menus: File and Help, with the prompts in the status line.
  function closeMenus() {
    for (const title of document.querySelectorAll('.menutitle')) {
      title.setAttribute('aria-expanded', 'false');
      $(title.getAttribute('aria-controls')).hidden = true;
    }
    status.textContent = IDLE_MESSAGE;
  }

  function openMenu(title) {
    closeMenus();
    const popup = $(title.getAttribute('aria-controls'));
    const item = (command) => popup.querySelector(`[data-command="${command}"]`);
    if (item('giveup'))
      item('giveup').disabled = !mod._pommlet_enabled(IDC_GIVE_UP);
    if (item('option'))
      item('option').disabled = !mod._pommlet_can_change_option();
    title.setAttribute('aria-expanded', 'true');
    popup.hidden = false;
    // A pop-up title has no prompt: the line goes blank over it.
    status.textContent = ' ';
    const first = popup.querySelector('button:enabled');
    if (first)
      first.focus();
  }

  function runCommand(command) {
    closeMenus();
    switch (command) {
    case 'giveup':
      if (mod._pommlet_enabled(IDC_GIVE_UP))
        enter('pommlet_command', [ID_GAME_GIVE_UP]);
      break;
    case 'option':
      onOption();
      break;
    case 'results':
      onResults();
      break;
    case 'howto':
      onHowToPlay();
      break;
    default:
      break;
    }
  }

  function setUpMenus() {
    for (const title of document.querySelectorAll('.menutitle')) {
      title.addEventListener('click', () => {
        if (title.getAttribute('aria-expanded') === 'true')
          closeMenus();
        else
          openMenu(title);
      });
      const popup = $(title.getAttribute('aria-controls'));
      popup.addEventListener('keydown', (event) => {
        const items = Array.from(popup.querySelectorAll('button:enabled'));
        const at = items.indexOf(document.activeElement);
        if (event.key === 'Escape') {
          closeMenus();
          title.focus();
        } else if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
          event.preventDefault();
          const step = event.key === 'ArrowDown' ? 1 : items.length - 1;
          items[(at + step) % items.length].focus();
        }
      });
      for (const item of popup.querySelectorAll('button')) {
        const prompt = () => {
          status.textContent = item.dataset.prompt;
        };
        item.addEventListener('mouseenter', prompt);
        item.addEventListener('focus', prompt);
        item.addEventListener('click', () => runCommand(item.dataset.command));
      }
    }
    document.addEventListener('mousedown', (event) => {
      if (!event.target.closest('.menu'))
        closeMenus();
    });
  }

  // ---- The board: its buttons from the form template, clicks and keys.
  function setUpBoard() {
    const form = template(IDD_BOARD_FORM);
    for (const item of form.items) {
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = item.text;
      button.style.left = `${dluX(item.x)}px`;
      button.style.top = `${dluY(item.y)}px`;
      button.style.width = `${dluX(item.cx)}px`;
      button.style.height = `${dluY(item.cy)}px`;
      button.addEventListener('click', () => enter('pommlet_command', [item.id]));
      buttons[item.id] = button;
      $('board').appendChild(button);
    }
    const boardPoint = (event) => {
      const r = canvas.getBoundingClientRect();
      return [Math.floor(((event.clientX - r.left) * BOARD_WIDTH) / r.width),
              Math.floor(((event.clientY - r.top) * BOARD_HEIGHT) / r.height)];
    };
    piecesBox.addEventListener('mousedown', (event) => {
      cursorShown = false;
      if (event.button === 0)
        enter('pommlet_click', boardPoint(event));
      else if (event.button === 2)
        enter('pommlet_right_click', []);
    });
    piecesBox.addEventListener('contextmenu', (event) => event.preventDefault());
    piecesBox.addEventListener('keydown', onBoardKey);
    piecesBox.addEventListener('blur', () => paint());
  }

  async function fetchBytes(name) {
    const response = await fetch(name);
    if (!response.ok)
      throw new Error(`${name}: ${response.status}`);
    return new Uint8Array(await response.arrayBuffer());
  }

  function handPicture(id, bytes) {
    const ptr = mod._pommlet_alloc(bytes.length);
    mod.HEAPU8.set(bytes, ptr);
    mod._pommlet_picture(id, ptr, bytes.length);
  }

  // A position given in the address (for comparing pictures with the desktop): rotation, then the
  // present and selected pieces as bit masks, bit 5 * stack + slot. Nothing moves on its own then.
  function positionFromAddress() {
    const match = /^(\d+):(\d+):(\d+)$/.exec(new URLSearchParams(window.location.search).get('position') || '');
    return match ? match.slice(1).map(Number) : null;
  }

  async function start() {
    const page = { startTicks, stopTicks, beep, writeSetting, showMessage };
    const [created, piecePicture, selectedPicture] = await Promise.all([
      createPommlet({ page }), fetchBytes('Piece.bmp'), fetchBytes('PieceSelected.bmp')]);
    mod = created;
    mod.page = page;
    handPicture(IDB_PIECE, piecePicture);
    handPicture(IDB_PIECE_SELECTED, selectedPicture);
    const seed = window.crypto.getRandomValues(new Uint32Array(1))[0];
    if (!mod._pommlet_start(readSetting('CompWin', 0), readSetting('HumaWin', 0), readSetting('Speed', 1), seed))
      throw new Error('the piece pictures could not be read');
    setUpBoard();
    setUpMenus();
    fitToScreen();
    const position = positionFromAddress();
    if (position)
      mod._pommlet_set_position(position[0], position[1], position[2]);
    lastCounts = columnCounts();
    refresh();
    document.body.dataset.ready = 'true';
  }

  // What the end-to-end test reads; nothing the player sees depends on it.
  window.pommlet = {
    test,
    ready: () => document.body.dataset.ready === 'true',
    busy: () => busy,
    phase: () => mod._pommlet_phase(),
    rotation: () => mod._pommlet_rotation(),
    tallies: () => [mod._pommlet_comp_win(), mod._pommlet_huma_win()],
    interval: () => mod._pommlet_interval(),
    piece: (stack, slot) => piece(stack, slot),
    pieceRect,
    enabled: (id) => mod._pommlet_enabled(id) === 1,
    picked: () => mod._pommlet_phase() === PHASE_COMPUTER_PICKED,
    notStarted: () => mod._pommlet_phase() === PHASE_NOT_STARTED,
  };

  start().catch((error) => {
    status.textContent = `12Pommlet could not start: ${error.message}`;
    console.error(error);
  });
})();
