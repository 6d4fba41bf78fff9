// SPDX-License-Identifier: MIT
// Put into every page a browser test opens, before the page's own scripts: where the page
// hands the game's program its input and its screen's text (the program's side of the page,
// as createGame receives it), records what the keys gave the program and every text row the
// screen showed, even a row shown only a moment, for tests to read as window.pcRecorded.
'use strict';
(() => {
  const KEY = 1, TEXT = 2, BREAK = 3, UNIT = 1 << 24;  // as pc/front/web.cpp unpacks an input
  const typed = [], rows = [];
  const keep = (list, most) => { if (list.length > most) list.splice(0, list.length - most); };
  let game;
  Object.defineProperty(window, 'createGame', {
    configurable: true,
    get: () => game,
    set(f) {
      game = typeof f !== 'function' ? f : module => {
        const page = module.page, take = page.takeInput, show = page.showText;
        page.takeInput = () => {
          const packed = take();
          if (packed >= 0) typed.push(packed);
          keep(typed, 1000);
          return packed;
        };
        page.showText = (text, row, col) => {
          for (const r of text.split('\n')) {
            const t = r.trimEnd();
            if (t && rows[rows.length - 1] !== t) rows.push(t);
          }
          keep(rows, 4000);
          return show(text, row, col);
        };
        return f(module);
      };
    },
  });
  window.pcRecorded = {
    // What the program took since the last call, oldest first: a one-code key as {code}, a
    // two-code key as {scan}, text as {text}, Ctrl+Break as 'break'.
    typed: () => typed.splice(0).map(p => {
      const kind = Math.floor(p / UNIT), v = p % UNIT;
      if (kind === KEY) return v >= 256 ? {code: v >> 8} : {scan: v};
      if (kind === TEXT) return {text: String.fromCodePoint(v)};
      return kind === BREAK ? 'break' : kind;
    }),
    // The rows the screen has shown since the last call.
    rowsShown: () => rows.splice(0),
  };
})();
