// 12Pommlet's page: the window around the board (menu, buttons, status line, dialogs, ticks, storage,
// keyboard, touch and screen-reader support). The game itself runs in pommlet.wasm, the same code as the
// desktop; every id, text, menu item and key the page uses comes from the module's tables.
'use strict';

(function () {
  const $ = (id) => document.getElementById(id);
  const canvas = $('canvas');
  const context = canvas.getContext('2d', { alpha: false });
  const piecesBox = $('pieces');
  const status = $('status');
  // A press of the board held this long takes the selection, as a right click does.
  const LONG_PRESS_MS = 500;
  // How far a finger may wander while pressing before the press counts for nothing, in CSS pixels.
  const PRESS_SLOP_PX = 12;
  // The least height of a target for a finger, in CSS pixels.
  const TOUCH_TARGET_PX = 44;

  // Entry points for the tests: present only when a test put the object there before the page loaded.
  const hooks = window.pommletTest && typeof window.pommletTest === 'object' ? window.pommletTest : null;

  let R = null; // the program's tables: ids, texts, menu, keys (pommlet_resources)
  let mod = null; // the game module
  let ticker = 0;
  let pending = 0; // calls into the core queued or under way
  let queue = Promise.resolve();
  let message = null; // while the game's message is up: resolves when it is dismissed
  let toldUnderMessage = null; // what a screen reader is to hear once the message is gone
  let toldByComputer = null; // the line the ticks told since the player's last call, for the game's message
  let audio = null;
  let writeError = '';
  let holdsLock = false;
  let heldWinsAsked = false; // the lock is asked for, to store wins another tab kept from the storage
  let pieceAreaBottom = 0; // the lowest edge of any piece: the board buttons' hit areas stay below it
  const buttons = {};

  const json = (ptr) => JSON.parse(mod.UTF8ToString(ptr));
  const template = (id) => json(mod._pommlet_template(id));
  const board = () => json(mod._pommlet_pieces());
  const coarse = window.matchMedia('(any-pointer: coarse)');

  // ---- The browser's storage, for the module's settings store. A value that is not a 32-bit number
  // reads as absent (-1), so the default applies.
  function readSetting(key) {
    let text;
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
      if (holdsLock)
        wroteUnderLock = true;
      return true;
    } catch (e) {
      writeError = e.name || String(e);
      return false;
    }
  }

  // The settings' Web Lock: resolves with the function that lets go of it, or null when another tab keeps
  // it longer than waitMs (no deadline when null).
  function takeLock(waitMs) {
    const abort = new AbortController();
    const timer = waitMs === null ? 0 : setTimeout(() => abort.abort(), waitMs);
    return new Promise((resolve) => {
      navigator.locks.request(`${document.title} settings`, { signal: abort.signal },
        () => new Promise((release) => {
          clearTimeout(timer);
          resolve(release);
        })).catch(() => resolve(null));
    });
  }

  // A Web Lock keeps two tabs from writing the settings at once, but it does not make their views of the
  // storage agree: a tab that gets the lock just after another let go may still read what was there
  // before that tab's writes, and count on from it, losing a win. So a tab that wrote under the lock also
  // numbers its writes in the storage (WRITES_KEY) and holds a second lock named after that number until
  // it writes again; the lock manager, which every tab sees alike, tells the next holder which number its
  // storage must show before it reads.
  const WRITES_KEY = 'Writes';
  // How long a tab waits for its storage to show another tab's writes. They arrive within milliseconds;
  // a number that never shows means the storage was changed behind the game's back, and the tab goes on.
  const CATCH_UP_MS = 3000;
  const writtenLock = () => `${document.title} settings written `;
  let wroteUnderLock = false;
  let releaseWritten = null; // lets go of this tab's last "written" lock

  const storedWrites = () => Math.max(0, readSetting(WRITES_KEY));

  // The highest write number any tab holds a lock for.
  async function latestWrites() {
    const { held = [] } = await navigator.locks.query();
    const prefix = writtenLock();
    return held.reduce((latest, { name }) =>
      (name.startsWith(prefix) ? Math.max(latest, Number(name.slice(prefix.length)) || 0) : latest), 0);
  }

  // Resolves with the latest write number once this tab's storage shows it, or at the deadline.
  async function catchUp() {
    const latest = await latestWrites();
    const deadline = performance.now() + CATCH_UP_MS;
    while (storedWrites() < latest && performance.now() < deadline)
      await new Promise((resolve) => setTimeout(resolve, 2));
    return latest;
  }

  // After writes under the lock: the next number, in the storage and as this tab's "written" lock, taken
  // before the settings' lock is let go. The number goes past any a tab holds, so that storage cleared
  // behind the game's back costs one wait, not one on every call.
  async function publishWrites(latest) {
    const number = Math.max(storedWrites(), latest) + 1;
    const error = writeError;
    if (!writeSetting(WRITES_KEY, String(number))) {
      writeError = error;
      return;
    }
    const release = await new Promise((resolve) => {
      navigator.locks.request(`${writtenLock()}${number}`, { ifAvailable: true },
        (lock) => (lock ? new Promise((letGo) => resolve(letGo)) : resolve(null)));
    });
    if (release) {
      if (releaseWritten)
        releaseWritten();
      releaseWritten = release;
    }
  }

  // Runs call() holding the settings' lock, once this tab's storage shows every write made under it; the
  // module may read and write a tally there. When another tab keeps the lock past waitMs (no deadline when
  // null), call() runs without it and the module keeps what it would have stored. Without Web Locks there
  // is no other tab to wait for.
  async function underSettingsLock(call, waitMs) {
    if (!navigator.locks) {
      holdsLock = true;
      try {
        call();
      } finally {
        holdsLock = false;
      }
      return;
    }
    const release = await takeLock(waitMs);
    if (!release) {
      call();
      return;
    }
    try {
      const latest = await catchUp();
      holdsLock = true;
      wroteUnderLock = false;
      try {
        call();
      } finally {
        holdsLock = false;
      }
      if (wroteUnderLock)
        await publishWrites(latest);
    } finally {
      release();
    }
  }

  // A win another tab kept from the storage (it was told) goes in as soon as that tab lets go: the lock is
  // asked for without a deadline.
  function storeHeldWins() {
    if (heldWinsAsked || !navigator.locks || !mod._pommlet_unstored_wins())
      return;
    heldWinsAsked = true;
    underSettingsLock(() => {
      heldWinsAsked = false;
      mod._pommlet_store_wins();
    }, null).then(refresh);
  }

  // ---- Calls into the core, in order. Each returns at once; while the game's message is up the next ones
  // wait for it to go. A call that may write a tally runs inside the settings' Web Lock.
  function enter(name, args, locked = false) {
    pending += 1;
    const run = async () => {
      try {
        if (message)
          await message;
        // What the player's own calls tell answers them at once; only the ticks' lines are kept.
        const own = name !== 'pommlet_tick';
        const call = () => {
          if (own)
            toldByComputer = null;
          mod[`_${name}`](...args);
        };
        try {
          if (locked)
            await underSettingsLock(call, R.lockWaitMs);
          else
            call();
        } finally {
          if (own)
            toldByComputer = null;
        }
        if (locked)
          storeHeldWins();
        refresh();
        if (hooks)
          hooks.calls.push({ name, phase: mod._pommlet_phase(), pieces: pieceStates(), told: $('moves').textContent,
            cursor: piecesBox.getAttribute('aria-activedescendant') });
      } finally {
        pending -= 1;
      }
    };
    queue = queue.then(run, run);
    return queue;
  }

  // ---- Ticks: a timer with the core's period. A tick that comes while calls are waiting is skipped: the
  // turn cycle ignores ticks in that state anyway.
  function startTicks(period) {
    stopTicks();
    ticker = window.setInterval(() => {
      if (!pending)
        enter('pommlet_tick', [], true);
    }, period);
    return ticker !== 0;
  }

  function stopTicks() {
    if (ticker)
      window.clearInterval(ticker);
    ticker = 0;
  }

  function beep() {
    if (hooks)
      hooks.beeps += 1;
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
      // No sound here: the refusal stands without it.
    }
  }

  // What a screen reader hears of the board: the latest move or new game; under a message, once it is gone.
  // The computer's move that ends the game is told a tick before the game's message, which takes the
  // reader's attention at once: the message says that move again first.
  function tell(text) {
    if (message) {
      toldUnderMessage = text;
    } else {
      $('moves').textContent = text;
      toldByComputer = text;
    }
  }

  // ---- Drawing: the core's back buffer, cursor included, copied 1:1 into the canvas. Under the game's
  // message the board stays as it was when the message came.
  function paint() {
    if (message)
      return;
    const { width, height } = R.board;
    const ptr = mod._pommlet_paint();
    const pixels = new Uint8ClampedArray(mod.HEAPU8.buffer, ptr, width * height * 4);
    context.putImageData(new ImageData(pixels, width, height), 0, 0);
    if (!document.body.dataset.drawn) {
      document.body.dataset.drawn = 'true';
      window.requestAnimationFrame(() => performance.mark('pommlet-first-board'));
    }
  }

  // ---- The board's size. The style sheet sizes the board's box before any script runs: its own size in
  // CSS pixels to the nearest whole number of device pixels per board pixel, at most the largest that fits,
  // or, where none does, the largest size that fits. It knows the common pixel ratios; the page gives it
  // the exact one, again whenever the page is zoomed, and smooths only a size that is not a whole number of
  // device pixels per board pixel.
  function fitToScreen() {
    const ratio = window.devicePixelRatio || 1;
    document.documentElement.style.setProperty('--dpr', String(ratio));
    const scale = boardScale();
    const devicePixels = scale * ratio;
    const whole = Math.abs(devicePixels - Math.round(devicePixels)) <= 1e-3 && devicePixels >= 1;
    canvas.classList.toggle('smooth', !whole);
    // The canvas at the board's own size, scaled to its box: by exactly a whole number of device pixels
    // per board pixel where that fits. Its box's length in CSS pixels is kept in 64ths of a pixel, which
    // at 3 or 2.625 device pixels per CSS pixel is a shade off a whole number of device pixels, and a
    // board drawn to it would gain or lose a device pixel row somewhere.
    canvas.style.transform = `scale(${whole ? Math.round(devicePixels) / ratio : scale})`;
    snapToDevicePixels(ratio);
    placeHitAreas(scale);
    window.matchMedia(`(resolution: ${ratio}dppx)`).addEventListener('change', fitToScreen, { once: true });
  }

  // The notice stands under the status line, as wide as the game: the board makes room for its height,
  // which depends on the board's width in turn, until the two agree.
  function fitNotice() {
    const notice = $('notice');
    const root = document.documentElement;
    for (let tries = 0; tries < 4; ++tries) {
      const height = notice.hidden ? 0 : notice.getBoundingClientRect().height;
      if (Math.abs(parseFloat(getComputedStyle(root).getPropertyValue('--notice-h')) - height) < 0.5)
        break;
      root.style.setProperty('--notice-h', `${height}px`);
    }
    fitToScreen();
  }

  // The window is centred, which may put the board between two device pixels, where every board pixel would
  // straddle them: the window moves by less than a step, so that the board starts on a device pixel. The
  // step is the fewest CSS pixels that are a whole number of device pixels, which layout keeps exactly.
  function snapToDevicePixels(ratio) {
    const frame = $('frame');
    frame.style.left = '';
    frame.style.top = '';
    let step = 1 / ratio;
    for (let n = 1; n <= 16; ++n)
      if (Math.abs(n * ratio - Math.round(n * ratio)) < 1e-6) {
        step = n;
        break;
      }
    const { left, top } = $('boardbox').getBoundingClientRect();
    const snap = (at) => Math.round(at / step) * step - at;
    frame.style.left = `${snap(left)}px`;
    frame.style.top = `${snap(top)}px`;
  }

  // CSS pixels per board pixel, as laid out now.
  function boardScale() {
    return $('boardbox').getBoundingClientRect().width / R.board.width;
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
    if (message)
      return;
    paint();
    for (const id of [R.id.IDC_COMPUTER_START, R.id.IDC_GIVE_UP, R.id.IDC_REMOVE])
      buttons[id].disabled = !mod._pommlet_enabled(id);
    updatePieceList();
  }

  // Board coordinates as a share of the board, for boxes that grow with it.
  const share = (value, whole) => `${(value * 100) / whole}%`;

  function placeOnBoard(el, left, top, width, height) {
    el.style.left = share(left, R.board.width);
    el.style.top = share(top, R.board.height);
    el.style.width = share(width, R.board.width);
    el.style.height = share(height, R.board.height);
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
      placeOnBoard(el, item.left, item.top, item.right - item.left, item.bottom - item.top);
      if (item.column === cursor.column && item.slot === cursor.slot)
        active = el.id;
      return el;
    }));
    if (active)
      piecesBox.setAttribute('aria-activedescendant', active);
    else
      piecesBox.removeAttribute('aria-activedescendant');
  }

  // ---- Dialogs, built from the program's own templates. On a touch screen the push buttons and the radio
  // buttons grow to a finger's height (a radio button's label down to the next one, with no gap between
  // them), and whatever lies below or beside them moves down with them.
  const inside = (item, box) => item.x >= box.x && item.y >= box.y && item.x < box.x + box.cx && item.y < box.y + box.cy;

  // An item's height as laid out: a radio button's label on a touch screen reaches the next one below it.
  function heightOf(item, tmpl) {
    if (!coarse.matches || item.kind !== R.kind.RADIO)
      return item.cy;
    const below = tmpl.items.filter((o) => o.kind === R.kind.RADIO && o.x === item.x && o.y > item.y && o.y - item.y <= 2 * item.cy);
    return below.length ? Math.min(...below.map((o) => o.y)) - item.y : item.cy;
  }

  // The template's heights stretched, top to bottom, so that each of those targets is a finger high: a
  // map from the template's y to the dialog's, the same for items side by side.
  function stretchForTouch(tmpl) {
    const grow = coarse.matches
      ? tmpl.items.filter((item) => item.kind === R.kind.PUSH || item.kind === R.kind.DEFPUSH || item.kind === R.kind.RADIO)
        .map((item) => ({ top: item.y, bottom: item.y + heightOf(item, tmpl) })).sort((a, b) => a.top - b.top)
      : [];
    const points = [...new Set(grow.flatMap((g) => [g.top, g.bottom]))].sort((a, b) => a - b);
    // Each stretch between two points, at first its own height.
    const lengths = points.slice(1).map((p, i) => p - points[i]);
    const between = (g) => lengths.map((_, i) => i).filter((i) => points[i] >= g.top && points[i + 1] <= g.bottom);
    for (const g of grow) {
      const spans = between(g);
      const have = spans.reduce((sum, i) => sum + lengths[i], 0);
      if (have < TOUCH_TARGET_PX)
        for (const i of spans)
          lengths[i] += ((TOUCH_TARGET_PX - have) * (points[i + 1] - points[i])) / (g.bottom - g.top);
    }
    return (y) => {
      let at = y;
      for (let i = 0; i < lengths.length && y > points[i]; ++i)
        at += ((lengths[i] - (points[i + 1] - points[i])) * Math.min(1, (y - points[i]) / (points[i + 1] - points[i])));
      return at;
    };
  }

  // The room a dialog has across: the window's width less a margin.
  const dialogRoom = () => document.documentElement.clientWidth - 16;

  function buildControl(item, tmpl, id, radioIndex) {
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
      el.appendChild(document.createElement('legend')).textContent = item.text;
      if ((item.style & R.style.BS_CENTER) === R.style.BS_CENTER)
        el.firstChild.style.margin = '0 auto';
      break;
    case R.kind.RADIO: {
      el = document.createElement('label');
      const input = document.createElement('input');
      input.type = 'radio';
      input.name = `radio-${id}`;
      input.value = String(radioIndex);
      el.append(input, item.text);
      break;
    }
    case R.kind.EDIT:
      el = document.createElement('input');
      el.type = 'text';
      el.readOnly = true;
      // A box is named by the group box it stands in.
      for (const box of tmpl.items.filter((g) => g.kind === R.kind.GROUP))
        if (inside(item, box))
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
    if (item.id !== -1)
      el.dataset.controlId = String(item.id);
    return el;
  }

  // A dialog as its template lays it out, in pixels; or, where that is wider than the window, in reading
  // order with its text wrapping, each group box holding what lies inside it and the push buttons in a
  // row at the foot. Radio buttons are a group named by the group box around them, for a screen reader.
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
    const flow = tmpl.cx + 2 > dialogRoom();
    const stretch = stretchForTouch(tmpl);
    if (flow) {
      client.classList.add('flow');
    } else {
      client.style.width = `${tmpl.cx}px`;
      client.style.height = `${stretch(tmpl.cy)}px`;
    }
    const groups = new Map(); // group box item -> { box: its element, radios: the radio buttons' group }
    const groupOf = (item) => [...groups.keys()].find((box) => inside(item, box));
    const buttonRow = document.createElement('div');
    buttonRow.className = 'buttons';
    const controls = {};
    let defaultButton = null;
    let radios = 0;
    const order = flow ? [...tmpl.items].sort((a, b) => a.y - b.y || a.x - b.x) : tmpl.items;
    // Group boxes first, so that what lies inside one finds it.
    for (const item of order.filter((i) => i.kind === R.kind.GROUP)) {
      const box = buildControl(item, tmpl, id, 0);
      const legend = box.querySelector('legend');
      legend.id = `legend-${id}-${groups.size}`;
      groups.set(item, { box, legend, radios: null });
    }
    for (const item of order) {
      const el = item.kind === R.kind.GROUP ? groups.get(item).box : buildControl(item, tmpl, id, radios);
      if (item.kind === R.kind.RADIO)
        radios += 1;
      if (!flow) {
        el.style.left = `${item.x}px`;
        el.style.top = `${stretch(item.y)}px`;
        el.style.width = `${item.cx}px`;
        el.style.height = `${stretch(item.y + heightOf(item, tmpl)) - stretch(item.y)}px`;
      }
      if (item.id !== -1)
        controls[item.id] = el;
      if (item.kind === R.kind.DEFPUSH)
        defaultButton = el;
      const group = item.kind === R.kind.GROUP ? null : groups.get(groupOf(item));
      if (flow && (item.kind === R.kind.PUSH || item.kind === R.kind.DEFPUSH)) {
        buttonRow.appendChild(el);
      } else if (group && item.kind === R.kind.RADIO) {
        if (!group.radios) {
          group.radios = document.createElement('div');
          group.radios.className = 'radios';
          group.radios.setAttribute('role', 'radiogroup');
          group.radios.setAttribute('aria-labelledby', group.legend.id);
          (flow ? group.box : client).appendChild(group.radios);
        }
        group.radios.appendChild(el);
      } else if (flow && group) {
        group.box.appendChild(el);
      } else {
        client.appendChild(el);
      }
    }
    // Laid out by the template, a group box is only a frame drawn around controls beside it; a screen
    // reader hears its name from the controls.
    if (!flow)
      for (const { box } of groups.values())
        box.setAttribute('aria-hidden', 'true');
    if (buttonRow.childElementCount)
      client.appendChild(buttonRow);
    dialog.append(caption, client);
    document.body.appendChild(dialog);
    return { dialog, controls, defaultButton };
  }

  // A label wider than its button is set smaller until it fits, as the templates' narrow font would have it.
  function fitDialog(dialog) {
    for (const button of dialog.querySelectorAll('.client button')) {
      button.style.fontSize = '';
      if (button.scrollWidth > button.clientWidth) {
        const size = parseFloat(getComputedStyle(button).fontSize);
        button.style.fontSize = `${Math.floor((size * (button.clientWidth - 4)) / button.scrollWidth * 10) / 10}px`;
      }
    }
  }

  // Shows a dialog modally; returns the function that closes it and gives the focus back to where it was
  // when the dialog opened.
  function showDialog(dialog) {
    const back = document.activeElement;
    dialog.showModal();
    fitDialog(dialog);
    const refit = () => fitDialog(dialog);
    window.addEventListener('resize', refit);
    return () => {
      window.removeEventListener('resize', refit);
      dialog.close();
      dialog.remove();
      focusBack(back);
    };
  }

  // Shows a dialog modally; resolves with the id it was ended with. Escape is Cancel.
  function doModal(built, onCommand) {
    return new Promise((resolve) => {
      const { dialog, controls } = built;
      let close = null;
      const end = (result) => {
        close();
        resolve(result);
      };
      dialog.addEventListener('cancel', (event) => {
        event.preventDefault();
        end(R.id.IDCANCEL);
      });
      // Return on any other control (a radio button, a box) chooses the default button, as on the desktop.
      dialog.addEventListener('keydown', (event) => {
        if (event.key !== 'Enter' || event.altKey || event.ctrlKey || event.metaKey || !built.defaultButton ||
            event.target.tagName === 'BUTTON')
          return;
        event.preventDefault();
        built.defaultButton.click();
      });
      for (const [id, el] of Object.entries(controls)) {
        if (el.tagName === 'BUTTON')
          el.addEventListener('click', () => onCommand(Number(id), end));
      }
      close = showDialog(dialog);
      const def = controls[R.id.IDOK];
      if (def)
        def.focus();
    });
  }

  // told: a line a screen reader hears first, with the message (the move that ended the game).
  function messageBox(text, caption, told = null) {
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
      if (told) {
        const move = document.createElement('div');
        move.id = 'message-told';
        move.hidden = true;
        move.textContent = told;
        dialog.append(move);
        dialog.setAttribute('aria-describedby', `${move.id} ${body.id}`);
      }
      document.body.appendChild(dialog);
      if (hooks)
        hooks.messages.push(text);
      let close = null;
      const done = () => {
        close();
        resolve();
      };
      ok.addEventListener('click', done);
      dialog.addEventListener('cancel', (event) => {
        event.preventDefault();
        done();
      });
      close = showDialog(dialog);
      ok.focus();
    });
  }

  // The core's message box, called from inside the core: the board as it stands now stays in view under
  // it, and the next game shows, and input goes on, only once it is dismissed. Our own notice that the
  // settings cannot be kept shows on the page and does not stop the game.
  function showMessage(text, caption, warning) {
    if (warning) {
      const notice = $('notice');
      notice.textContent = text;
      notice.hidden = false;
      fitNotice();
      return;
    }
    refresh();
    message = messageBox(text, caption, toldByComputer).then(() => {
      message = null;
      if (toldUnderMessage !== null)
        tell(toldUnderMessage);
      toldUnderMessage = null;
      refresh();
    });
  }

  // The Option round, begun by the core with the level to show; it ends in the core when the dialog closes.
  async function onOption(level) {
    const built = buildDialog(R.id.IDD_OPTION);
    const radios = built.dialog.querySelectorAll('input[type="radio"]');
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
    await enter('pommlet_end_option', [1, checked ? Number(checked.value) : -1], true);
  }

  // An edit box's text as a tally, or the message that refuses it: the desktop's exchange rules. The text
  // goes to the module as UTF-8 on its stack, for the one call.
  function readTally(input) {
    const top = mod.stackSave();
    const size = input.value.length * 3 + 1;
    const text = mod.stackAlloc(size);
    mod.stringToUTF8(input.value, text, size);
    const n = mod._pommlet_parse_tally(text);
    mod.stackRestore(top);
    if (n === -1)
      return { error: R.text.notUnsigned };
    if (n === -2)
      return { error: R.text.outOfRange };
    return { value: n };
  }

  // The Results round, begun by the core with the tallies as stored now (another tab's wins included), as
  // their boxes show them; it ends in the core when the dialog closes with OK.
  async function onResults(compText, humaText) {
    const built = buildDialog(R.id.IDD_RESULTS);
    const comp = built.controls[R.id.IDC_COMPUTER_WINS];
    const huma = built.controls[R.id.IDC_HUMAN_WINS];
    comp.value = compText;
    huma.value = humaText;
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
      await enter('pommlet_end_results', [1, cleared ? 1 : 0, values.comp, values.huma], true);
  }

  async function onHowToPlay() {
    await doModal(buildDialog(R.id.IDD_HOW_TO_PLAY), (id, end) => end(id));
  }

  // ---- Menus, from the program's menu, with the prompts in the status line, by mouse, touch and keys as
  // a menu bar: Alt and a title's underlined letter open its menu, Left and Right go across, Down and Up
  // into a menu and through it, Home and End to either end, an item's underlined letter chooses it (another
  // letter goes to the item it starts), Escape back to the title and a second one out of the bar, Tab out of
  // the bar. Greyed items are reached as the others, with their prompts, but cannot be chosen. After a
  // command the focus goes back to where it was before the menu (the board, a button).
  const titles = () => Array.from(document.querySelectorAll('.menutitle'));
  const popupOf = (title) => $(title.getAttribute('aria-controls'));
  let lastFocus = null; // the last element with the focus outside the menu bar and the dialogs

  function closeMenus() {
    for (const title of titles()) {
      title.setAttribute('aria-expanded', 'false');
      popupOf(title).hidden = true;
    }
    status.textContent = R.text.idle;
  }

  // The focus back where it was: the element given, else the last one outside the menus, else the board.
  function focusBack(el = null) {
    for (const candidate of [el, lastFocus])
      if (candidate && candidate !== document.body && candidate.isConnected && !candidate.disabled) {
        candidate.focus({ preventScroll: true });
        if (document.activeElement === candidate)
          return;
      }
    piecesBox.focus({ preventScroll: true });
  }

  // The menu bar keeps one title in the Tab order: the one last moved to.
  function focusTitle(title) {
    for (const t of titles())
      t.tabIndex = t === title ? 0 : -1;
    title.focus();
  }

  // Whether a menu command can be chosen now, as the core answers it (a page cannot close itself, so Exit
  // never can).
  function available(id) {
    return mod._pommlet_enabled(id) === 1;
  }

  const isGreyed = (item) => item.getAttribute('aria-disabled') === 'true';

  // Opens a title's menu with the focus on its first item (or its last: toEnd), greyed or not, as the
  // desktop highlights it.
  function openMenu(title, toEnd = false) {
    closeMenus();
    const popup = popupOf(title);
    for (const item of popup.querySelectorAll('button'))
      item.setAttribute('aria-disabled', available(Number(item.dataset.command)) ? 'false' : 'true');
    title.setAttribute('aria-expanded', 'true');
    popup.hidden = false;
    // A pop-up title has no prompt: the line goes blank over it.
    status.textContent = ' ';
    const items = popup.querySelectorAll('button');
    const item = items[toEnd ? items.length - 1 : 0];
    for (const t of titles())
      t.tabIndex = t === title ? 0 : -1;
    (item || title).focus();
  }

  const isOpen = () => titles().some((title) => title.getAttribute('aria-expanded') === 'true');

  // The next of els after at (going round) whose text starts with the key or underlines it, or null.
  function byLetter(els, at, key) {
    if (key.length !== 1 || !/\S/.test(key))
      return null;
    const letter = key.toLowerCase();
    for (let n = 1; n <= els.length; ++n) {
      const el = els[(at + n) % els.length];
      if (el.textContent.trim().toLowerCase().startsWith(letter) || el.dataset.mnemonic === letter)
        return el;
    }
    return null;
  }

  function onTitleKey(event, title) {
    if (event.altKey || event.ctrlKey || event.metaKey)
      return;
    const all = titles();
    const at = all.indexOf(title);
    const go = (index) => focusTitle(all[(index + all.length) % all.length]);
    switch (event.key) {
    case 'ArrowRight':
      go(at + 1);
      break;
    case 'ArrowLeft':
      go(at - 1);
      break;
    case 'Home':
      go(0);
      break;
    case 'End':
      go(all.length - 1);
      break;
    case 'ArrowDown':
      openMenu(title);
      break;
    case 'ArrowUp':
      openMenu(title, true);
      break;
    case 'Escape':
      // The first closes the menu, the next leaves the bar.
      if (isOpen())
        closeMenus();
      else
        focusBack();
      break;
    default: {
      const found = byLetter(all, at, event.key);
      if (!found)
        return;
      focusTitle(found);
    }
    }
    event.preventDefault();
  }

  function onMenuKey(event, title) {
    if (event.altKey || event.ctrlKey || event.metaKey)
      return;
    const items = Array.from(popupOf(title).querySelectorAll('button'));
    const at = items.indexOf(document.activeElement);
    const all = titles();
    const next = (step) => all[(all.indexOf(title) + step + all.length) % all.length];
    switch (event.key) {
    case 'ArrowDown':
    case 'ArrowUp':
      if (items.length)
        items[(at + (event.key === 'ArrowDown' ? 1 : items.length - 1)) % items.length].focus();
      break;
    case 'Home':
    case 'End':
      if (items.length)
        items[event.key === 'Home' ? 0 : items.length - 1].focus();
      break;
    case 'ArrowRight':
    case 'ArrowLeft':
      openMenu(next(event.key === 'ArrowRight' ? 1 : -1));
      break;
    case 'Escape':
      closeMenus();
      focusTitle(title);
      break;
    case 'Tab':
      // Out of the bar from its title, where the browser's own Tab goes on.
      closeMenus();
      focusTitle(title);
      return;
    default: {
      // An underlined letter that one item has chooses it; one that several have goes through them.
      const letter = event.key.length === 1 ? event.key.toLowerCase() : '';
      const marked = items.filter((el) => letter && el.dataset.mnemonic === letter);
      if (marked.length === 1 && !isGreyed(marked[0])) {
        runCommand(Number(marked[0].dataset.command));
        break;
      }
      const found = marked.length > 1 ? byLetter(marked, marked.indexOf(document.activeElement), event.key)
        : marked[0] || byLetter(items, at, event.key);
      if (!found)
        return;
      found.focus();
    }
    }
    event.preventDefault();
  }

  // Alt and a title's underlined letter, anywhere but under a dialog, open that title's menu.
  function onMenuAccessKey(event) {
    if (!event.altKey || event.ctrlKey || event.metaKey || document.querySelector('dialog[open]'))
      return;
    const letter = /^Key[A-Z]$/.test(event.code) ? event.code.slice(3).toLowerCase() : event.key.toLowerCase();
    const title = titles().find((t) => t.dataset.mnemonic === letter);
    if (!title)
      return;
    event.preventDefault();
    openMenu(title);
  }

  // The core decides whether the command can be chosen now and what it does; its dialogs come back here.
  function runCommand(id) {
    closeMenus();
    focusBack();
    enter('pommlet_command', [id]);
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
    el.dataset.mnemonic = text[at + 1].toLowerCase();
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
      title.tabIndex = index === 0 ? 0 : -1;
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
      // With a menu open, the mouse opens another by moving onto its title.
      title.addEventListener('mouseenter', () => {
        if (isOpen() && title.getAttribute('aria-expanded') !== 'true')
          openMenu(title);
      });
      title.addEventListener('keydown', (event) => onTitleKey(event, title));
      const popup = popupOf(title);
      popup.addEventListener('keydown', (event) => onMenuKey(event, title));
      for (const item of popup.querySelectorAll('button')) {
        const prompt = () => {
          status.textContent = item.dataset.prompt;
        };
        item.addEventListener('mouseenter', prompt);
        item.addEventListener('focus', prompt);
        item.addEventListener('click', () => {
          if (!isGreyed(item))
            runCommand(Number(item.dataset.command));
        });
      }
    }
    // A press outside an open menu closes it and does nothing more: no piece or button under it answers.
    let swallowClick = false;
    document.addEventListener('pointerdown', (event) => {
      swallowClick = false;
      if (!isOpen() || event.target.closest('.menu'))
        return;
      const hadFocus = $('menubar').contains(document.activeElement);
      closeMenus();
      if (hadFocus || document.activeElement === document.body)
        focusBack();
      event.preventDefault();
      event.stopPropagation();
      swallowClick = true;
    }, true);
    document.addEventListener('click', (event) => {
      if (!swallowClick)
        return;
      swallowClick = false;
      event.preventDefault();
      event.stopPropagation();
    }, true);
    document.addEventListener('keydown', onMenuAccessKey);
    document.addEventListener('focusin', (event) => {
      if (!event.target.closest('#menubar, dialog'))
        lastFocus = event.target;
    });
  }

  // ---- The board: its buttons from the form template, presses and keys.

  // Each board button keeps its place and size on the board; on a small board its hit area grows to a
  // finger's height: into the green between the pieces and the buttons, into the gap between two buttons
  // (first for the one with less room on its other side), and, for the lowest, over the status line below
  // the board, which answers no press.
  function placeHitAreas(scale) {
    const want = TOUCH_TARGET_PX / scale;
    const statusLine = document.querySelector('.statusbar').getBoundingClientRect().height / scale;
    const rects = Object.values(buttons).map((b) => ({ b, ...b.boardRect }));
    const across = (r, o) => o !== r && o.x < r.x + r.cx && o.x + o.cx > r.x;
    for (const r of rects) {
      r.need = Math.max(0, want - r.cy);
      r.above = rects.filter((o) => across(r, o) && o.y + o.cy <= r.y).sort((a, b) => b.y - a.y)[0];
      r.below = rects.filter((o) => across(r, o) && o.y >= r.y + r.cy).sort((a, b) => a.y - b.y)[0];
      r.roomUp = r.above ? 0 : Math.max(0, r.y - pieceAreaBottom);
      r.roomDown = r.below ? 0 : Math.max(0, R.board.height - (r.y + r.cy));
    }
    for (const a of rects) {
      const b = a.below;
      if (!b)
        continue;
      const gap = Math.max(0, b.y - (a.y + a.cy));
      const needA = Math.max(0, a.need - a.roomUp);
      const needB = Math.max(0, b.need - b.roomDown);
      const toA = needA + needB <= gap ? needA + (gap - needA - needB) / 2 : (gap * needA) / (needA + needB);
      a.roomDown = toA;
      b.roomUp = gap - toA;
    }
    for (const r of rects) {
      const half = r.need / 2;
      const up = Math.min(r.roomUp, half + Math.max(0, half - r.roomDown));
      let down = Math.min(r.roomDown, half + Math.max(0, half - r.roomUp));
      if (!r.below && up + down < r.need)
        down = Math.min(r.roomDown + statusLine, r.need - up);
      // In CSS pixels from the button's padding box, its border included.
      const border = parseFloat(getComputedStyle(r.b).borderTopWidth) || 0;
      const hit = r.b.querySelector('.hit');
      hit.style.top = `${-(up * scale + border)}px`;
      hit.style.bottom = `${-(down * scale + border)}px`;
    }
  }

  // A press on the board: the mouse acts at once, the left button as a left click and the right as a
  // right click. A finger or pen acts when it lifts: a short press is a left click where it touched, and a
  // press held for a moment takes the selection, as a right click does, and is nothing more.
  function setUpBoardInput() {
    const boardPoint = (event) => {
      const r = canvas.getBoundingClientRect();
      return [Math.floor(((event.clientX - r.left) * R.board.width) / r.width),
              Math.floor(((event.clientY - r.top) * R.board.height) / r.height)];
    };
    let press = null;
    const endPress = () => {
      if (press)
        clearTimeout(press.timer);
      press = null;
    };
    piecesBox.addEventListener('mousedown', (event) => {
      if (event.button === 0)
        enter('pommlet_click', boardPoint(event));
      else if (event.button === 2)
        enter('pommlet_right_click', []);
    });
    piecesBox.addEventListener('pointerdown', (event) => {
      if (event.pointerType === 'mouse' || !event.isPrimary)
        return;
      // No mouse events follow, and the browser neither selects text nor opens its own menu.
      event.preventDefault();
      piecesBox.focus({ preventScroll: true });
      endPress();
      const held = { id: event.pointerId, point: boardPoint(event), x: event.clientX, y: event.clientY };
      held.timer = setTimeout(() => {
        held.long = true;
        enter('pommlet_right_click', []);
      }, LONG_PRESS_MS);
      press = held;
    });
    piecesBox.addEventListener('pointermove', (event) => {
      if (press && event.pointerId === press.id &&
          Math.hypot(event.clientX - press.x, event.clientY - press.y) > PRESS_SLOP_PX)
        endPress();
    });
    piecesBox.addEventListener('pointerup', (event) => {
      if (!press || event.pointerId !== press.id)
        return;
      if (!press.long)
        enter('pommlet_click', press.point);
      endPress();
    });
    piecesBox.addEventListener('pointercancel', endPress);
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
  }

  function setUpBoard() {
    const form = template(R.id.IDD_BOARD_FORM);
    for (const item of form.items) {
      const button = document.createElement('button');
      button.type = 'button';
      button.textContent = item.text;
      button.dataset.controlId = String(item.id);
      const hit = document.createElement('span');
      hit.className = 'hit';
      button.appendChild(hit);
      button.boardRect = { x: item.x, y: item.y, cx: item.cx, cy: item.cy };
      placeOnBoard(button, item.x, item.y, item.cx, item.cy);
      button.addEventListener('click', () => enter('pommlet_command', [item.id]));
      buttons[item.id] = button;
      $('board').appendChild(button);
    }
    pieceAreaBottom = Math.max(...board().items.map((item) => item.bottom));
    setUpBoardInput();
    // Another tab stored a result: show the tallies as they are stored now.
    window.addEventListener('storage', (event) => {
      if (event.key === R.setting.CompWin || event.key === R.setting.HumaWin || event.key === null)
        enter('pommlet_read_tallies', []);
    });
    window.addEventListener('resize', fitNotice);
  }

  // The module, compiled while the page loaded (the page's head started it), instantiated here with the
  // page's services as its imports (PAGE_IMPORT in Main.cpp). Strings cross as UTF-8 ended by a 0. The
  // page calls each export pommlet_NAME as mod._pommlet_NAME.
  async function loadModule(page) {
    const decoder = new TextDecoder();
    const encoder = new TextEncoder();
    let heap = null;
    const text = (ptr) => decoder.decode(heap.subarray(ptr, heap.indexOf(0, ptr)));
    // At most size - 1 bytes of whole characters, then the 0.
    const writeText = (string, ptr, size) => {
      heap[ptr + encoder.encodeInto(string, heap.subarray(ptr, ptr + size - 1)).written] = 0;
    };
    const imports = {
      page: {
        startTicks: (period) => (page.startTicks(period) ? 1 : 0),
        stopTicks: () => page.stopTicks(),
        beep: () => page.beep(),
        tell: (what) => page.tell(text(what)),
        showMessage: (said, caption, warning) => page.showMessage(text(said), text(caption), warning !== 0),
        readSetting: (key) => page.readSetting(text(key)),
        writeSetting: (key, value) => (page.writeSetting(text(key), text(value)) ? 1 : 0),
        writeError: (buffer, size) => writeText(page.writeError(), buffer, size),
        holdsLock: () => (page.holdsLock() ? 1 : 0),
        showAbout: () => page.showAbout(),
        showOption: (level) => page.showOption(level),
        showResults: (comp, huma) => page.showResults(text(comp), text(huma)),
      },
      // The C library's exit, which only an abort reaches.
      wasi_snapshot_preview1: { proc_exit: (code) => { throw new WebAssembly.RuntimeError(`the game stopped (${code})`); } },
    };
    // Instantiated at once, without a turn of the event loop in which the page would be laid out first.
    const { exports } = new WebAssembly.Instance(await window.pommletWasm, imports);
    heap = new Uint8Array(exports.memory.buffer);
    exports._initialize();
    const loaded = { HEAPU8: heap, UTF8ToString: text, stringToUTF8: writeText, stackSave: exports.stackSave,
      stackAlloc: exports.stackAlloc, stackRestore: exports.stackRestore };
    for (const [name, value] of Object.entries(exports))
      if (name.startsWith('pommlet_'))
        loaded[`_${name}`] = value;
    return loaded;
  }

  function exposeHooks() {
    Object.assign(hooks, {
      calls: [],
      beeps: 0,
      messages: [],
      ready: () => document.body.dataset.ready === 'true',
      busy: () => pending > 0 || message !== null,
      phase: () => mod._pommlet_phase(),
      phases: () => R.phase,
      ids: () => R.id,
      rotation: () => mod._pommlet_rotation(),
      tallies: () => [mod._pommlet_comp_win(), mod._pommlet_huma_win()],
      unstoredWins: () => mod._pommlet_unstored_wins(),
      underSettingsLock: (call) => underSettingsLock(call, null),
      readSetting,
      writeSetting,
      interval: () => mod._pommlet_interval(),
      piece: (stack, slot) => piece(stack, slot),
      pieceRect,
      board,
      enabled: (id) => mod._pommlet_enabled(id) === 1,
      scale: boardScale,
      exports: () => Object.keys(mod).filter((key) => key.startsWith('_') && typeof mod[key] === 'function'),
    });
  }

  async function start() {
    const page = { startTicks, stopTicks, beep, tell, showMessage, readSetting, writeSetting,
      writeError: () => writeError, holdsLock: () => holdsLock,
      showAbout: () => { onHowToPlay(); }, showOption: (level) => { onOption(level); },
      showResults: (comp, huma) => { onResults(comp, huma); } };
    mod = await loadModule(page);
    // Shown from here, within this task: the browser lays it out and paints it once, board and all.
    document.documentElement.classList.remove('starting');
    R = json(mod._pommlet_resources());
    const seed = window.crypto.getRandomValues(new Uint32Array(1))[0];
    if (!mod._pommlet_start(seed))
      throw new Error('the piece pictures could not be read');
    status.textContent = R.text.idle;
    piecesBox.setAttribute('aria-label', R.text.board);
    $('board-help').textContent = R.text.boardHelp;
    canvas.width = R.board.width;
    canvas.height = R.board.height;
    setUpBoard();
    setUpMenus();
    fitToScreen();
    // A test may ask for a position (rotation, then the present and selected pieces as bit masks, bit
    // 5 * stack + slot), to compare pictures with the desktop. Nothing moves on its own then.
    if (hooks && hooks.position)
      mod._pommlet_set_position(...hooks.position);
    refresh();
    if (hooks)
      exposeHooks();
    document.body.dataset.ready = 'true';
    // Kept for offline play; a new build is picked up on the next visit: the worker's script is checked
    // past the HTTP cache, whatever the server's caching headers. Registered once the first board is on
    // screen, which does not wait for it.
    if ('serviceWorker' in navigator && window.isSecureContext)
      window.requestAnimationFrame(() => setTimeout(() => navigator.serviceWorker.register('sw.js', { updateViaCache: 'none' })
        .catch((error) => console.warn(`offline play: ${error.message}`))));
  }

  function fail(error) {
    document.documentElement.classList.remove('starting');
    status.textContent = `${document.title} could not start: ${error.message}`;
    console.error(error);
  }

  start().catch(fail);
})();
