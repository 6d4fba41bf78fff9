// SPDX-License-Identifier: MIT
// Touch play: on-screen keys shaped for each game (shown on touch screens, and behind a
// button anywhere), which repeat while held as keys do, and taps on the picture typed as
// the keys the game reads: in tarnok the arrows and RETURN that take its pointer to the
// tapped hole, in gusherquest the map location when the game asks for one, and on any
// screen the key a tapped word names (a menu line, "Press any key", the title).
'use strict';
(() => {
  const page = window.pcPage;
  if (!page) return;
  const body = document.body;
  const panel = document.getElementById('touch');
  const toggle = document.getElementById('touch-toggle');
  const repeatDelayMs = 500, repeatEveryMs = 50;  // the PC keyboard's typematic defaults

  // Each key: [label, key name or character, class]. Rows top to bottom, each wrapped into
  // as few lines as keys of at least minKeyPx fit. Esc ('quit': it ends a tarnok game at
  // once) stands apart from the arrows, and on touch is asked twice or held.
  const minKeyPx = 44, gapPx = 4;
  const esc = ['Esc', 'Escape', 'quit'];
  const letters = s => [...s].map(ch => [ch, ch]);
  // Not a key: brings up the phone's own keyboard.
  const keyboard = ['\u2328', 'keyboard'];
  const layouts = {
    // Play, the menus (their key letters), Y/N, the editor and the built-in boards.
    tarnok: [[...letters('MDEUVL'), esc], letters('SRIQYN'), letters('CPBTAO'),
             [['PgUp', 'PageUp'], ['\u2191', 'ArrowUp'], ['Space', ' ']],
             [['\u2190', 'ArrowLeft'], ['\u2193', 'ArrowDown'], ['\u2192', 'ArrowRight']],
             [['Return', 'Enter', 'wide'], keyboard]],
    // Commands, locations (A to Q and rows 1 to 16), answers and amounts.
    gusherquest: [letters('1234567890'), letters('QWERTYUIOP'), letters('ASDFGHJKL'), letters('ZXCVBNM'),
                  [['\u232b', 'Backspace', 'wide'], ['Return', 'Enter', 'wide'], keyboard, esc]],
  };

  function build(rows) {
    for (const keys of rows) {
      const row = document.createElement('div');
      row.className = 'row';
      for (const [label, key, cls] of keys) {
        const b = document.createElement('button');
        b.type = 'button';
        b.textContent = label;
        b.dataset.key = key;
        b.dataset.label = label;
        b.tabIndex = -1;  // the keyboard has its own keys
        b.setAttribute('aria-label', key === ' ' ? 'Space' : key === 'keyboard' ? "The device's keyboard"
          : key.length === 1 ? key : label);
        if (cls) b.className = cls;
        row.append(b);
      }
      panel.append(row);
    }
  }
  build(layouts[page.game] || layouts.gusherquest);
  // Keys a row holds (a wide key counts two); another script may add keys later.
  const weights = () => [...panel.querySelectorAll('.row')].map(row => [...row.children]
    .reduce((sum, b) => sum + (b.classList.contains('wide') ? 2 : 1), 0));
  // Sizes the keys: beside the picture (landscape) the narrowest column of keys that fits
  // the height, so that the picture has the rest; below it as many a line as fit the width.
  function fitKeys() {
    if (panel.hidden) return;
    const rowWeights = weights();
    // Lines of keys when perLine keys of minKeyPx fit beside each other.
    const lines = perLine => rowWeights.reduce((sum, w) => sum + Math.ceil(w / perLine), 0);
    const landscape = innerWidth > innerHeight;
    let perLine;
    if (landscape) {
      const most = Math.max(...rowWeights);
      for (perLine = 3; perLine < most && lines(perLine) * (minKeyPx + gapPx) + 2 * gapPx > innerHeight; ++perLine);
      body.style.setProperty('--keys-width', `${perLine * (minKeyPx + gapPx) + gapPx}px`);
    } else {
      body.style.removeProperty('--keys-width');
      perLine = Math.max(1, Math.floor((panel.clientWidth - gapPx) / (minKeyPx + gapPx)));
    }
    panel.querySelectorAll('.row').forEach((row, i) => {
      const w = rowWeights[i];
      row.style.setProperty('--per-line', String(Math.ceil(w / Math.ceil(w / perLine))));
    });
  }

  // A key held on screen: pressed at once, then repeated as a held key repeats.
  let held = null;
  function release() {
    if (!held) return;
    clearTimeout(held.timer);
    held.button.classList.remove('down');
    held = null;
  }
  // A key that ends the game: pressed when held, or tapped twice in a row.
  const holdQuitMs = 600, askAgainMs = 2500;
  let armed = null;
  function disarm() {
    if (!armed) return;
    clearTimeout(armed.timer);
    armed.button.textContent = armed.button.dataset.label;
    armed.button.classList.remove('armed');
    armed = null;
  }
  function quitKey(b, e) {
    const key = b.dataset.key;
    b.classList.add('down');
    if (armed && armed.button === b) {
      disarm();
      page.press(key);
      held = {button: b, pointer: e.pointerId, timer: 0};
      return;
    }
    disarm();
    held = {button: b, pointer: e.pointerId, timer: setTimeout(() => {
      held.quit = false;
      page.press(key);
    }, holdQuitMs), quit: true};
  }
  panel.addEventListener('pointerdown', e => {
    const b = e.target.closest('button');
    if (!b || b.dataset.key === 'keyboard') return;
    e.preventDefault();
    release();
    if (navigator.vibrate) navigator.vibrate(10);
    if (b.classList.contains('quit')) {
      quitKey(b, e);
      return;
    }
    disarm();
    b.classList.add('down');
    const key = b.dataset.key;
    page.press(key);
    held = {button: b, pointer: e.pointerId, timer: 0};
    const again = () => {
      page.press(key);
      held.timer = setTimeout(again, repeatEveryMs);
    };
    held.timer = setTimeout(again, repeatDelayMs);
  });
  for (const ev of ['pointerup', 'pointercancel', 'pointerleave']) {
    panel.addEventListener(ev, e => {
      if (!held || e.pointerId !== held.pointer) return;
      const b = held.button, tapped = held.quit && ev === 'pointerup';
      release();
      if (tapped) {
        // A short tap on a quit key asks for a second one.
        armed = {button: b, timer: setTimeout(disarm, askAgainMs)};
        b.textContent = `${b.dataset.label} again?`;
        b.classList.add('armed');
      }
    });
  }
  window.addEventListener('blur', release);
  // The game keeps the keyboard: the on-screen keys never take the focus.
  panel.addEventListener('mousedown', e => e.preventDefault());
  panel.addEventListener('click', e => {
    const b = e.target.closest('button');
    if (b && b.dataset.key === 'keyboard') page.typing.focus();
  });

  // ---- The device's own keyboard: while it is up the on-screen keys make room for it, and
  // a control puts it away; it offers digits where the game's question wants a number next
  // (gusherquest's LOCATION once its column letter is typed).
  const away = document.getElementById('keyboard-away');
  const numberNext = {gusherquest: /LOCATION \? [A-Za-z]$/};
  page.typing.addEventListener('focus', () => {
    body.classList.add('device-keyboard');
    away.hidden = false;
    page.layout();
  });
  page.typing.addEventListener('blur', () => {
    body.classList.remove('device-keyboard');
    away.hidden = true;
    fitKeys();
    page.layout();
  });
  away.addEventListener('click', () => {
    page.typing.blur();
    page.canvas.focus();
  });
  page.onText(({rows, row, col}) => {
    const asks = numberNext[page.game];
    const mode = asks && asks.test((rows[row] || '').slice(0, col)) ? 'numeric' : 'text';
    if (page.typing.inputMode !== mode) page.typing.inputMode = mode;
  });

  function show(on) {
    panel.hidden = !on;
    body.classList.toggle('touch', on);
    toggle.setAttribute('aria-pressed', String(on));
    toggle.textContent = on ? 'Hide keys' : 'On-screen keys';
    fitKeys();
    page.layout();
  }
  const refit = () => {
    fitKeys();
    page.layout();
  };
  window.addEventListener('resize', refit);
  new MutationObserver(refit).observe(panel, {childList: true, subtree: true});
  const touchScreen = (window.matchMedia && matchMedia('(pointer: coarse)').matches) || navigator.maxTouchPoints > 0;
  show(touchScreen);
  toggle.addEventListener('click', () => {
    show(panel.hidden);
    page.canvas.focus();
  });

  // ---- Taps on the picture.
  const keyOfLetter = {U: 'ArrowUp', D: 'ArrowDown', L: 'ArrowLeft', R: 'ArrowRight', E: 'Enter'};
  const taps = {
    // The program answers with the keys that take its pointer to the hole and press
    // RETURN there, or with none when the tap is not on a hole or it is not waiting.
    tarnok(m, at) {
      if (typeof m._tarnok_keys_for_tap !== 'function') return [];
      return [...page.answerText(m, m._tarnok_keys_for_tap(at.x, at.y))].map(k => keyOfLetter[k]);
    },
    // A map cell while the game asks "LOCATION": the reply cleared (ESC, as the game
    // reads it), then the column letter, the row number and RETURN.
    gusherquest(m, at) {
      const {rows, row, col} = page.textRows();
      const line = rows[row] || '';
      if (!line.slice(0, col).startsWith('LOCATION ? ')) return [];
      const cellH = at.height / 25, cellW = at.width / 80;
      const screenRow = Math.floor(at.y / cellH), screenCol = Math.floor(at.x / cellW);
      // Map rows 16 down to 1 on screen rows 1 to 16; column c (A to Q) in columns 4 + 2c, 5 + 2c.
      if (screenRow < 1 || screenRow > 16 || screenCol < 4 || screenCol > 37) return [];
      const location = String.fromCharCode(65 + Math.floor((screenCol - 4) / 2)) + String(17 - screenRow);
      return ['Escape', ...location, 'Enter'];
    },
  };

  // ---- Taps on the screen's text, read from its rows: a key named on the screen in
  // brackets ("(M)enu", "<D>RILL", "(ESC) to quit") or as "M for Menu" is that key, a line
  // of tarnok's menu is its first letter, and a screen that asks for any key takes a tap
  // anywhere as Space. Where the game reads a line (gusherquest's questions, ending "? "),
  // the reply is cleared first (ESC) and ended with RETURN.
  const namedKeys = {ESC: 'Escape', PGUP: 'PageUp', PGDN: 'PageDown', RETURN: 'Enter', ENTER: 'Enter', SPACE: ' '};
  const textRules = {
    tarnok: {menuHeading: /Please select one of the following/, lineInput: false},
    gusherquest: {menuHeading: null, lineInput: true},
  };
  // The keys named on a row: [key, first column, last column] of the word each stands in.
  function keysNamed(line) {
    const found = [];
    const word = (from, to) => {
      while (from > 0 && line[from - 1] !== ' ') --from;
      while (to < line.length - 1 && line[to + 1] !== ' ') ++to;
      return [from, to];
    };
    for (const m of line.matchAll(/[(<]([A-Za-z0-9]+)[)>]/g)) {
      const name = m[1].toUpperCase();
      const key = name.length === 1 ? name : namedKeys[name];
      if (key) found.push([key, ...word(m.index, m.index + m[0].length - 1)]);
    }
    for (const m of line.matchAll(/\b([A-Z]) for [A-Z][a-z]+/g)) found.push([m[1], m.index, m.index + m[0].length - 1]);
    return found;
  }
  function textTap(at) {
    const {rows, row: cursorRow, col: cursorCol} = page.textRows();
    if (!rows.length) return [];
    const row = Math.floor((at.y * rows.length) / at.height);
    const line = rows[row] || '';
    const col = Math.floor((at.x * (rows[0].length || 80)) / at.width);
    const rules = textRules[page.game] || {};
    let key = null;
    const named = keysNamed(line);
    // The key whose word is tapped, or the nearest within two columns.
    let best = 3;
    for (const [k, from, to] of named) {
      const d = col < from ? from - col : col > to ? col - to : 0;
      if (d < best) [best, key] = [d, k];
    }
    if (!key && rules.menuHeading) {
      const heading = rows.findIndex(r => rules.menuHeading.test(r));
      const first = /\S/.exec(line);
      if (heading >= 0 && row > heading && first && /[A-Za-z]/.test(first[0]) && col >= first.index - 2 &&
          col <= line.trimEnd().length + 1) key = first[0].toUpperCase();
    }
    if (!key && rows.some(r => /any key/i.test(r))) key = ' ';
    if (!key) return [];
    const asking = rules.lineInput && row === cursorRow && /\? $/.test((rows[cursorRow] || '').slice(0, cursorCol));
    return asking && key.length === 1 ? ['Escape', key, 'Enter'] : [key];
  }

  let tapStart = null;
  page.canvas.addEventListener('pointerdown', e => {
    tapStart = e.isPrimary ? {x: e.clientX, y: e.clientY, id: e.pointerId} : null;
  });
  page.canvas.addEventListener('pointerup', e => {
    const s = tapStart;
    tapStart = null;
    if (!s || s.id !== e.pointerId || Math.hypot(e.clientX - s.x, e.clientY - s.y) > 12) return;
    if (page.ended()) {
      page.press(' ');  // plays again, as any key does
      return;
    }
    const at = page.screenPoint(e.clientX, e.clientY);
    const keysFor = taps[page.game];
    if (!at || !keysFor) return;
    // Asked once the program has taken the keys before and sits waiting again.
    page.whenIdle(m => {
      let keys = keysFor(m, at);
      if (!keys.length) keys = textTap(at);
      // A key that ends the game, tapped on the screen, is asked for twice too.
      if (keys.includes('Escape') && keys.length === 1 && !confirmQuit(at)) return;
      for (const k of keys) page.press(k);
    });
  });
  // The first tap on a quit key on the screen says what a second one does.
  let quitTapAt = 0;
  function confirmQuit() {
    const now = Date.now();
    if (now - quitTapAt < askAgainMs) {
      quitTapAt = 0;
      page.say('');
      return true;
    }
    quitTapAt = now;
    page.say('Tap (ESC) again to quit.');
    return false;
  }
})();
