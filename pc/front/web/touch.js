// SPDX-License-Identifier: MIT
// Touch play: on-screen keys shaped for each game (shown on touch screens, and behind a
// button anywhere), which repeat while held as keys do, and taps on the picture typed as
// the keys the game reads: in tarnok the arrows and RETURN that take its pointer to the
// tapped hole, in gusherquest the map location when the game asks for one.
'use strict';
(() => {
  const page = window.pcPage;
  if (!page) return;
  const body = document.body;
  const panel = document.getElementById('touch');
  const toggle = document.getElementById('touch-toggle');
  const repeatDelayMs = 500, repeatEveryMs = 50;  // the PC keyboard's typematic defaults

  // Each key: [label, key name or character, class]. Rows top to bottom.
  const arrows = [[['Esc', 'Escape'], ['\u2191', 'ArrowUp'], ['PgUp', 'PageUp']],
                  [['\u2190', 'ArrowLeft'], ['\u2193', 'ArrowDown'], ['\u2192', 'ArrowRight']]];
  const letters = s => [...s].map(ch => [ch, ch]);
  // Not a key: brings up the phone's own keyboard.
  const keyboard = ['\u2328', 'keyboard'];
  const layouts = {
    // Play, the menus (their key letters), Y/N, the editor and the built-in boards.
    tarnok: [letters('MDEUVLSRIQ'), letters('YNCPBTAO'), ...arrows,
             [['Space', ' ', 'wide'], ['Return', 'Enter', 'wide'], keyboard]],
    // Commands, locations (A to Q and rows 1 to 16), answers and amounts.
    gusherquest: [letters('1234567890'), letters('QWERTYUIOP'), letters('ASDFGHJKL'), letters('ZXCVBNM'),
                  [['Esc', 'Escape'], ['\u232b', 'Backspace', 'wide'], ['Return', 'Enter', 'wide'], keyboard]],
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

  // A key held on screen: pressed at once, then repeated as a held key repeats.
  let held = null;
  function release() {
    if (!held) return;
    clearTimeout(held.timer);
    held.button.classList.remove('down');
    held = null;
  }
  panel.addEventListener('pointerdown', e => {
    const b = e.target.closest('button');
    if (!b || b.dataset.key === 'keyboard') return;
    e.preventDefault();
    release();
    b.classList.add('down');
    if (navigator.vibrate) navigator.vibrate(10);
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
    panel.addEventListener(ev, e => { if (held && e.pointerId === held.pointer) release(); });
  }
  window.addEventListener('blur', release);
  // The game keeps the keyboard: the on-screen keys never take the focus.
  panel.addEventListener('mousedown', e => e.preventDefault());
  panel.addEventListener('click', e => {
    const b = e.target.closest('button');
    if (b && b.dataset.key === 'keyboard') page.typing.focus();
  });

  function show(on) {
    panel.hidden = !on;
    body.classList.toggle('touch', on);
    toggle.setAttribute('aria-pressed', String(on));
    toggle.textContent = on ? 'Hide on-screen keys' : 'On-screen keys';
    page.layout();
  }
  const touchScreen = (window.matchMedia && matchMedia('(pointer: coarse)').matches) || navigator.maxTouchPoints > 0;
  show(touchScreen);
  toggle.addEventListener('click', () => {
    show(panel.hidden);
    page.canvas.focus();
  });

  // ---- Taps on the picture.
  const keyOfLetter = {U: 'ArrowUp', D: 'ArrowDown', L: 'ArrowLeft', R: 'ArrowRight', E: 'Enter'};
  function cString(m, p) {
    let s = '';
    for (let i = p; p && m.HEAPU8[i]; ++i) s += String.fromCharCode(m.HEAPU8[i]);
    return s;
  }
  const taps = {
    // The program answers with the keys that take its pointer to the hole and press
    // RETURN there, or with none when the tap is not on a hole or it is not waiting.
    tarnok(m, at) {
      if (typeof m._tarnok_keys_for_tap !== 'function') return [];
      return [...cString(m, m._tarnok_keys_for_tap(at.x, at.y))].map(k => keyOfLetter[k]);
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

  let tapStart = null;
  page.canvas.addEventListener('pointerdown', e => {
    tapStart = e.isPrimary ? {x: e.clientX, y: e.clientY, id: e.pointerId} : null;
  });
  page.canvas.addEventListener('pointerup', e => {
    const s = tapStart;
    tapStart = null;
    if (!s || s.id !== e.pointerId || Math.hypot(e.clientX - s.x, e.clientY - s.y) > 12) return;
    const at = page.screenPoint(e.clientX, e.clientY);
    const keysFor = taps[page.game];
    if (!at || !keysFor) return;
    // Asked once the program has taken the keys before and sits waiting again.
    page.whenIdle(m => { for (const k of keysFor(m, at)) page.press(k); });
  });
})();
