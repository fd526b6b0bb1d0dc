// 12Pommlet's page: the window around the board (menu, buttons, status line, dialogs, ticks, storage,
// keyboard and screen-reader support). The game itself runs in pommlet.wasm, the same code as the desktop;
// every id, text, menu item and key the page uses comes from the module's tables.
'use strict';

(function () {
  const $ = (id) => document.getElementById(id);
  const canvas = $('canvas');
  const context = canvas.getContext('2d', { alpha: false });
  const piecesBox = $('pieces');
  const status = $('status');

  let R = null; // the program's tables: ids, texts, menu, keys (pommlet_resources)
  let mod = null; // the game module
  let ticker = 0;
  let busy = false; // the core is inside a call (possibly asleep in a message box)
  let queue = Promise.resolve();
  let audio = null;
  let writeError = '';
  let releaseLock = null;
  const buttons = {};
  // What the end-to-end test reads: refusal beeps, messages shown, and each call into the core with
  // the state it left. firstDrawMs: when the first board reached the screen, for the benchmark.
  const test = { beeps: 0, messages: [], calls: [], firstDrawMs: 0 };

  const json = (ptr) => JSON.parse(mod.UTF8ToString(ptr));
  const template = (id) => json(mod._pommlet_template(id));
  const board = () => json(mod._pommlet_pieces());

  // ---- The browser's storage, for the module's settings store. A value that is not a 32-bit number
  // reads as absent (-1), so the default applies.
  function readSetting(key) {
    let text = null;
    try {
      text = window.localStorage.getItem(key);
    } catch (e) {
      return -1;
    }
    if (text === null || !/^\s*[+-]?\d+\s*$/.test(text))
      return -1;
    const n = Number(text.trim());
    if (!Number.isSafeInteger(n) || n < -2147483648 || n > 4294967295)
      return -1;
    return n >>> 0;
  }

  function writeSetting(key, value) {
    try {
      window.localStorage.setItem(key, value);
      return true;
    } catch (e) {
      writeError = e.name || String(e);
      return false;
    }
  }

  // The settings' Web Lock, held until unlock; false when another tab keeps it longer than waitMs.
  function lock(waitMs) {
    if (!navigator.locks)
      return Promise.resolve(true);
    const abort = new AbortController();
    const timer = setTimeout(() => abort.abort(), waitMs);
    return new Promise((resolve) => {
      navigator.locks.request(`${document.title} settings`, { signal: abort.signal },
        () => new Promise((release) => {
          clearTimeout(timer);
          releaseLock = release;
          resolve(true);
        })).catch(() => resolve(false));
    });
  }

  function unlock() {
    if (releaseLock)
      releaseLock();
    releaseLock = null;
  }

  // ---- Calls into the core, one at a time. While one is asleep in a message box, the others wait.
  function enter(name, args, types) {
    const run = async () => {
      busy = true;
      try {
        await mod.ccall(name, null, types || args.map(() => 'number'), args, { async: true });
      } finally {
        busy = false;
      }
      refresh();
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

  // What a screen reader hears of the board: the latest move or new game.
  function tell(text) {
    $('moves').textContent = text;
  }

  // ---- Drawing: the core's back buffer, cursor included, copied 1:1 into the canvas.
  function paint() {
    const { width, height } = R.board;
    const ptr = mod._pommlet_paint();
    const pixels = new Uint8ClampedArray(mod.HEAPU8.buffer, ptr, width * height * 4);
    context.putImageData(new ImageData(pixels, width, height), 0, 0);
    if (!test.firstDrawMs)
      window.requestAnimationFrame(() => { test.firstDrawMs = test.firstDrawMs || performance.now(); });
  }

  // Shows the board enlarged by a whole number of device pixels per board pixel, never smoothed.
  function fitToScreen() {
    const { width, height } = R.board;
    const ratio = window.devicePixelRatio || 1;
    const factor = Math.max(1, Math.round(ratio));
    const scale = factor / ratio;
    $('board').style.transform = scale === 1 ? '' : `scale(${scale})`;
    $('boardbox').style.width = `${width * scale}px`;
    $('boardbox').style.height = `${height * scale}px`;
    window.matchMedia(`(resolution: ${ratio}dppx)`).addEventListener('change', fitToScreen, { once: true });
  }

  // ---- The board's state as the page needs it.
  const piece = (stack, slot) => mod._pommlet_piece(stack, slot);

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
    for (let stack = 0; stack < 3; ++stack)
      for (let slot = 0; slot < stack + 3; ++slot)
        states.push(piece(stack, slot));
    return states;
  }

  function onBoardKey(event) {
    if (event.altKey || event.ctrlKey || event.metaKey || !(event.key in R.key))
      return;
    event.preventDefault();
    enter('pommlet_key', [R.key[event.key]]);
  }

  // ---- After every call: board, buttons and what a screen reader is told.
  function refresh() {
    paint();
    for (const id of [R.id.IDC_COMPUTER_START, R.id.IDC_GIVE_UP, R.id.IDC_REMOVE])
      buttons[id].disabled = !mod._pommlet_enabled(id);
    updatePieceList();
  }

  function updatePieceList() {
    const { items, cursor } = board();
    let active = null;
    piecesBox.replaceChildren(...items.map((item) => {
      const el = document.createElement('div');
      el.id = `piece-${item.column}-${item.slot}`;
      el.setAttribute('role', 'option');
      el.setAttribute('aria-selected', item.selected ? 'true' : 'false');
      el.setAttribute('aria-label', item.name);
      el.style.left = `${item.left}px`;
      el.style.top = `${item.top}px`;
      el.style.width = `${item.right - item.left}px`;
      el.style.height = `${item.bottom - item.top}px`;
      if (item.column === cursor.column && item.slot === cursor.slot)
        active = el.id;
      return el;
    }));
    if (active)
      piecesBox.setAttribute('aria-activedescendant', active);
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
    client.style.width = `${tmpl.cx}px`;
    client.style.height = `${tmpl.cy}px`;
    const controls = {};
    let radios = 0;
    for (const item of tmpl.items) {
      let el;
      switch (item.kind) {
      case R.kind.PUSH:
      case R.kind.DEFPUSH:
        el = document.createElement('button');
        el.type = 'button';
        el.textContent = item.text;
        break;
      case R.kind.GROUP:
        el = document.createElement('fieldset');
        el.setAttribute('aria-hidden', 'true');
        el.appendChild(document.createElement('legend')).textContent = item.text;
        if ((item.style & R.style.BS_CENTER) === R.style.BS_CENTER)
          el.firstChild.style.margin = '0 auto';
        break;
      case R.kind.RADIO: {
        el = document.createElement('label');
        const input = document.createElement('input');
        input.type = 'radio';
        input.name = `radio-${id}`;
        input.value = String(radios++);
        el.append(input, item.text);
        break;
      }
      case R.kind.EDIT:
        el = document.createElement('input');
        el.type = 'text';
        el.readOnly = true;
        // A box is named by the group box it stands in.
        for (const box of tmpl.items.filter((g) => g.kind === R.kind.GROUP))
          if (item.x >= box.x && item.y >= box.y && item.x < box.x + box.cx && item.y < box.y + box.cy)
            el.setAttribute('aria-label', box.text);
        break;
      case R.kind.ICON:
        el = document.createElement('img');
        el.src = '12Pommlet.ico';
        el.alt = '';
        break;
      default:
        el = document.createElement('div');
        el.textContent = item.text;
        if (item.style & R.style.SS_CENTER)
          el.classList.add('center');
        break;
      }
      if (item.exStyle & R.style.WS_EX_RIGHT)
        el.style.textAlign = 'right';
      el.style.left = `${item.x}px`;
      el.style.top = `${item.y}px`;
      el.style.width = `${item.cx}px`;
      el.style.height = `${item.cy}px`;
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
        end(R.id.IDCANCEL);
      });
      for (const [id, el] of Object.entries(controls)) {
        if (el.tagName === 'BUTTON')
          el.addEventListener('click', () => onCommand(Number(id), end));
      }
      dialog.showModal();
      const def = controls[R.id.IDOK];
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
      ok.textContent = R.text.ok;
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

  // The core's message box: the board as it stands stays in view while it waits. Our own notice that
  // the settings cannot be kept shows on the page and does not stop the game.
  async function showMessage(text, caption, warning) {
    if (warning) {
      const notice = $('notice');
      notice.textContent = text;
      notice.hidden = false;
      return;
    }
    refresh();
    await messageBox(text, caption);
  }

  async function onOption() {
    if (!mod._pommlet_can_change_option())
      return;
    const built = buildDialog(R.id.IDD_OPTION);
    const radios = built.dialog.querySelectorAll('input[type="radio"]');
    const level = mod._pommlet_speed();
    radios.forEach((r) => {
      r.checked = Number(r.value) === level;
    });
    const result = await doModal(built, (id, end) => {
      if (id === R.id.IDOK || id === R.id.IDCANCEL)
        end(id);
    });
    if (result !== R.id.IDOK)
      return;
    const checked = Array.from(radios).find((r) => r.checked);
    await enter('pommlet_set_speed', [checked ? Number(checked.value) : -1]);
  }

  // An edit box's text as a tally, or the message that refuses it: the desktop's exchange rules.
  function readTally(input) {
    const n = mod.ccall('pommlet_parse_tally', 'number', ['string'], [input.value]);
    if (n === -1)
      return { error: R.text.notUnsigned };
    if (n === -2)
      return { error: R.text.outOfRange };
    return { value: n };
  }

  async function onResults() {
    // Another tab may have counted wins since this one last looked.
    await enter('pommlet_read_tallies', []);
    const built = buildDialog(R.id.IDD_RESULTS);
    const comp = built.controls[R.id.IDC_COMPUTER_WINS];
    const huma = built.controls[R.id.IDC_HUMAN_WINS];
    comp.value = String(mod._pommlet_comp_win());
    huma.value = String(mod._pommlet_huma_win());
    let cleared = false;
    let values = null;
    const result = await doModal(built, async (id, end) => {
      if (id === R.id.IDC_CLEAR_RESULTS) {
        comp.value = '0';
        huma.value = '0';
        cleared = true;
      } else if (id === R.id.IDCANCEL) {
        end(R.id.IDCANCEL);
      } else if (id === R.id.IDOK) {
        // The human's box first: its message comes first when both are wrong.
        const read = { huma: readTally(huma), comp: readTally(comp) };
        for (const [which, input] of [['huma', huma], ['comp', comp]]) {
          if (read[which].error) {
            await messageBox(read[which].error, R.text.appTitle);
            input.focus();
            input.select();
            return;
          }
        }
        values = { comp: read.comp.value, huma: read.huma.value };
        end(R.id.IDOK);
      }
    });
    if (result === R.id.IDOK)
      await enter('pommlet_set_results', [cleared ? 1 : 0, values.comp, values.huma]);
  }

  async function onHowToPlay() {
    await doModal(buildDialog(R.id.IDD_HOW_TO_PLAY), (id, end) => end(id));
  }

  // ---- Menus, from the program's menu, with the prompts in the status line.
  function closeMenus() {
    for (const title of document.querySelectorAll('.menutitle')) {
      title.setAttribute('aria-expanded', 'false');
      $(title.getAttribute('aria-controls')).hidden = true;
    }
    status.textContent = R.text.idle;
  }

  // Whether a menu command can be chosen now; a page cannot close itself, so Exit never can.
  function available(id) {
    if (id === R.id.ID_GAME_GIVE_UP)
      return mod._pommlet_enabled(R.id.IDC_GIVE_UP) === 1;
    if (id === R.id.ID_GAME_OPTION)
      return mod._pommlet_can_change_option() === 1;
    return id !== R.id.ID_APP_EXIT;
  }

  function openMenu(title) {
    closeMenus();
    const popup = $(title.getAttribute('aria-controls'));
    for (const item of popup.querySelectorAll('button'))
      item.disabled = !available(Number(item.dataset.command));
    title.setAttribute('aria-expanded', 'true');
    popup.hidden = false;
    // A pop-up title has no prompt: the line goes blank over it.
    status.textContent = ' ';
    const first = popup.querySelector('button:enabled');
    if (first)
      first.focus();
  }

  function runCommand(id) {
    closeMenus();
    if (!available(id))
      return;
    if (id === R.id.ID_GAME_GIVE_UP)
      enter('pommlet_command', [id]);
    else if (id === R.id.ID_GAME_OPTION)
      onOption();
    else if (id === R.id.ID_GAME_RESULTS)
      onResults();
    else if (id === R.id.ID_APP_ABOUT)
      onHowToPlay();
  }

  // A menu text with its '&' mnemonic underlined.
  function menuLabel(el, text) {
    const at = text.indexOf('&');
    if (at < 0 || at + 1 >= text.length) {
      el.textContent = text;
      return;
    }
    const u = document.createElement('u');
    u.textContent = text[at + 1];
    el.append(text.slice(0, at), u, text.slice(at + 2));
  }

  function buildMenus() {
    const bar = $('menubar');
    R.menu.forEach((popupTmpl, index) => {
      const menu = document.createElement('div');
      menu.className = 'menu';
      const title = document.createElement('button');
      title.type = 'button';
      title.className = 'menutitle';
      title.id = `menu-${index}`;
      title.setAttribute('role', 'menuitem');
      title.setAttribute('aria-haspopup', 'menu');
      title.setAttribute('aria-expanded', 'false');
      title.setAttribute('aria-controls', `popup-${index}`);
      menuLabel(title, popupTmpl.text);
      const popup = document.createElement('div');
      popup.className = 'popup';
      popup.id = `popup-${index}`;
      popup.setAttribute('role', 'menu');
      popup.setAttribute('aria-labelledby', title.id);
      popup.hidden = true;
      for (const item of popupTmpl.items) {
        if (item.id === 0) {
          const separator = document.createElement('div');
          separator.className = 'separator';
          separator.setAttribute('role', 'separator');
          popup.appendChild(separator);
          continue;
        }
        const button = document.createElement('button');
        button.type = 'button';
        button.setAttribute('role', 'menuitem');
        button.dataset.command = String(item.id);
        button.dataset.prompt = item.prompt;
        menuLabel(button, item.text);
        popup.appendChild(button);
      }
      menu.append(title, popup);
      bar.appendChild(menu);
    });
  }

  function setUpMenus() {
    buildMenus();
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
        item.addEventListener('click', () => runCommand(Number(item.dataset.command)));
      }
    }
    document.addEventListener('mousedown', (event) => {
      if (!event.target.closest('.menu'))
        closeMenus();
    });
  }

  // ---- The board: its buttons from the form template, clicks and keys.
  function setUpBoard() {
    const form = template(R.id.IDD_BOARD_FORM);
    for (const item of form.items) {
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = item.text;
      button.style.left = `${item.x}px`;
      button.style.top = `${item.y}px`;
      button.style.width = `${item.cx}px`;
      button.style.height = `${item.cy}px`;
      button.addEventListener('click', () => enter('pommlet_command', [item.id]));
      buttons[item.id] = button;
      $('board').appendChild(button);
    }
    const boardPoint = (event) => {
      const r = canvas.getBoundingClientRect();
      return [Math.floor(((event.clientX - r.left) * R.board.width) / r.width),
              Math.floor(((event.clientY - r.top) * R.board.height) / r.height)];
    };
    piecesBox.addEventListener('mousedown', (event) => {
      if (event.button === 0)
        enter('pommlet_click', boardPoint(event));
      else if (event.button === 2)
        enter('pommlet_right_click', []);
    });
    piecesBox.addEventListener('contextmenu', (event) => event.preventDefault());
    piecesBox.addEventListener('keydown', onBoardKey);
    piecesBox.addEventListener('focus', () => {
      mod._pommlet_focus(1);
      paint();
    });
    piecesBox.addEventListener('blur', () => {
      mod._pommlet_focus(0);
      paint();
    });
    // Another tab stored a result: show the tallies as they are stored now.
    window.addEventListener('storage', (event) => {
      if (event.key === R.setting.CompWin || event.key === R.setting.HumaWin || event.key === null)
        enter('pommlet_read_tallies', []);
    });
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
    const page = { startTicks, stopTicks, beep, tell, showMessage, readSetting, writeSetting,
      writeError: () => writeError, lock, unlock };
    const [created, piecePicture, selectedPicture] = await Promise.all([
      createPommlet({ page }), fetchBytes('Piece.bmp'), fetchBytes('PieceSelected.bmp')]);
    mod = created;
    mod.page = page;
    R = json(mod._pommlet_resources());
    handPicture(R.id.IDB_PIECE, piecePicture);
    handPicture(R.id.IDB_PIECE_SELECTED, selectedPicture);
    const seed = window.crypto.getRandomValues(new Uint32Array(1))[0];
    if (!mod._pommlet_start(seed))
      throw new Error('the piece pictures could not be read');
    status.textContent = R.text.idle;
    piecesBox.setAttribute('aria-label', R.text.board);
    canvas.width = R.board.width;
    canvas.height = R.board.height;
    setUpBoard();
    setUpMenus();
    fitToScreen();
    const position = positionFromAddress();
    if (position)
      mod._pommlet_set_position(position[0], position[1], position[2]);
    refresh();
    document.body.dataset.ready = 'true';
  }

  // What the end-to-end test reads; nothing the player sees depends on it.
  window.pommlet = {
    test,
    ready: () => document.body.dataset.ready === 'true',
    busy: () => busy,
    phase: () => mod._pommlet_phase(),
    phases: () => R.phase,
    ids: () => R.id,
    rotation: () => mod._pommlet_rotation(),
    tallies: () => [mod._pommlet_comp_win(), mod._pommlet_huma_win()],
    interval: () => mod._pommlet_interval(),
    piece: (stack, slot) => piece(stack, slot),
    pieceRect,
    board,
    enabled: (id) => mod._pommlet_enabled(id) === 1,
  };

  start().catch((error) => {
    status.textContent = `${document.title} could not start: ${error.message}`;
    console.error(error);
  });
})();
