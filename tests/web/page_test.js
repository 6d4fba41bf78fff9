// SPDX-License-Identifier: MIT
// The page on phones and in any window, in headless Chromium: both games played by taps
// alone (on-screen keys and taps on the picture) in portrait and landscape, each ending on
// the screen the native program shows for the keys the taps typed; the picture's size and
// sharp scaling; saves with storage full, missing or blocked, and across two tabs.
// Called by web_test.js.
'use strict';
const fs = require('fs');
const path = require('path');
const {decodePng, firstDifference} = require('./png');

async function screenPicture(page) {
  const url = await page.eval('pc.screenPng()');
  return decodePng(Buffer.from(url.slice(url.indexOf(',') + 1), 'base64'));
}
async function canvasPicture(page) {
  const url = await page.eval('pc.canvasPng()');
  return decodePng(Buffer.from(url.slice(url.indexOf(',') + 1), 'base64'));
}

// What the page typed, as a key script the native program reads.
function keyScript(typed) {
  const scans = {72: '<up>', 80: '<down>', 75: '<left>', 77: '<right>', 73: '<pgup>'};
  const codes = {13: '<ret>', 27: '<esc>', 8: '<bs>', 32: '<space>'};
  return typed.map(t => (t.text !== undefined ? (t.text === '<' ? '<lt>' : t.text === ' ' ? '<space>' : t.text)
    : t.code !== undefined ? codes[t.code] || `?${t.code}` : scans[t.scan] || `?scan${t.scan}`)).join('');
}

async function phonePage(browser, width, height) {
  const page = await browser.newPage(width, height);
  await page.send('Emulation.setDeviceMetricsOverride', {width, height, deviceScaleFactor: 1, mobile: true});
  await page.send('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 5});
  return page;
}

async function tapAt(page, x, y) {
  await page.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [{x, y}]});
  await page.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
}

// Taps each on-screen key in turn (by its key name or character), each taken before the next.
async function tapKeys(page, keys) {
  for (const key of keys) {
    const at = await page.eval(`(() => {
      const b = [...document.querySelectorAll('#touch button')].find(b => b.dataset.key === ${JSON.stringify(key)});
      if (!b) return null;
      const r = b.getBoundingClientRect();
      return {x: r.left + r.width / 2, y: r.top + r.height / 2, seen: r.width > 0 && r.bottom <= innerHeight};
    })()`);
    if (!at || !at.seen) throw new Error(`no on-screen key ${key} in view`);
    await tapAt(page, at.x, at.y);
    await page.eval('pc.idle()');
  }
}

// Taps the screen's pixel (x, y) on the picture.
async function tapScreen(page, x, y) {
  const at = await page.eval(`(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    const f = pc.picture();
    return {x: r.left + (${x} + 0.5) * r.width / f.screenWidth, y: r.top + (${y} + 0.5) * r.height / f.screenHeight};
  })()`);
  await tapAt(page, at.x, at.y);
  await page.eval('pc.idle()');
}

// The BIOS tick count of the time of day now.
function ticksNow() {
  const d = new Date();
  const seconds = d.getHours() * 3600 + d.getMinutes() * 60 + d.getSeconds() + d.getMilliseconds() / 1000;
  return Math.floor((seconds * 1193182) / 65536);
}

// A screen's text rows without their trailing blanks.
const rowsOf = text => text.split('\n').map(r => r.trimEnd());
// Whether a native text dump (its first line names the mode) holds these rows from row `first` on.
const sameRows = (dump, first, rows) => {
  const d = rowsOf(dump).slice(1 + first, 1 + first + rows.length);
  return rows.every((r, i) => r === d[i]);
};

// Grid (row, column) of tarnok's holes 1 to 37, and where a hole's centre is on the
// 640 x 350 board screen.
const holeCells = [[1, 3, 5], [2, 2, 6], [3, 1, 7], [4, 1, 7], [5, 1, 7], [6, 2, 6], [7, 3, 5]]
  .flatMap(([r, a, b]) => Array.from({length: b - a + 1}, (_, i) => [r, a + i]));
const holeCentre = h => ({x: 46 * holeCells[h - 1][1] + 135, y: 35 * holeCells[h - 1][0] + 34});
// The Cross (a built-in board) won in eight jumps.
const crossWin = [[12, 2], [26, 12], [17, 19], [19, 6], [2, 12], [21, 19], [12, 26], [32, 19]];

async function touchPlay(ctx) {
  const {browser, origin, check, runNative} = ctx;
  for (const [w, h] of [[390, 844], [844, 390]]) {
    const view = `${w} x ${h}`;
    const page = await phonePage(browser, w, h);
    try {
      await page.goto(`${origin}/tarnok.html`);
      await page.eval('pc.idle()');
      const shown = await page.eval('!document.getElementById("touch").hidden');
      check(`${view}: a touch screen gets the on-screen keys`, shown ? null : 'they are hidden');
      // The menu, the built-in boards, The Cross, play it: on-screen keys alone.
      await page.eval('pcRecorded.typed()');
      await tapKeys(page, ['M', 'U', 'T', 'P']);
      for (const [from, to] of crossWin) {
        for (const hole of [from, to]) {
          const c = holeCentre(hole);
          await tapScreen(page, c.x, c.y);
        }
      }
      const typed = await page.eval('pcRecorded.typed()');
      const text = await page.eval('pc.screenText()');
      const native = runNative({game: 'tarnok', keys: keyScript(typed)});
      check(`${view}: tarnok's Cross won by taps on its holes, as natively with the keys they typed`,
            !text.includes('Congratulations! You have won!') ? 'no win on the screen'
              : firstDifference(native.png, await screenPicture(page)));

      // gusherquest: the display question, a well drilled at a tapped map cell, completed.
      // Not every prospect has oil there, so the page is loaded again until this one does.
      let asked = false, before = 0, answered = 0, map = [];
      const outcomes = [];
      for (let attempt = 0; attempt < 20 && !asked; ++attempt) {
        before = ticksNow();
        await page.goto(`${origin}/gusherquest.html`);
        await page.eval('pc.idle()');
        await page.eval('pcRecorded.typed()');
        await tapKeys(page, ['Enter']);
        answered = ticksNow();
        map = rowsOf(await page.eval('pc.screenText()')).slice(0, 17);
        await tapKeys(page, ['D']);
        // Map cell H8: column H (c = 7) in screen columns 18 and 19, row 8 on screen row 9.
        await tapScreen(page, 19 * 8 + 4, 9 * 14 + 7);
        // Drilling takes some seconds of the game's clock before the question.
        let outcome = '';
        for (let i = 0; i < 600 && !outcome; ++i) {
          const rows = rowsOf(await page.eval('pc.screenText()'));
          outcome = rows.some(r => /DO YOU WISH TO COMPLETE\?$/.test(r)) ? 'asked'
            : rows.some(r => /NO PAY ZONE/.test(r)) ? 'dry' : '';
          if (!outcome) await new Promise(r => setTimeout(r, 30));
        }
        asked = outcome === 'asked';
        outcomes.push(outcome || 'nothing');
      }
      let script = '', oilNative = null;
      if (asked) {
        await page.eval('pc.idle()');
        await tapKeys(page, ['Y', 'Enter']);
        script = keyScript(await page.eval('pcRecorded.typed()'));
        // The game seeds its prospect from the clock of day twice: when it starts (the map
        // shows that one) and when the display question is answered (the logs show it).
        // The native run starts at the first tick and waits for the second.
        const final = rowsOf(await page.eval('pc.screenText()'));
        for (let ticks = before - 40; ticks <= answered && !oilNative; ++ticks) {
          if (!sameRows(runNative({game: 'gusherquest', ticks, keys: '<ret>'}).dump, 0, map)) continue;
          for (let wait = 0; wait <= answered - ticks + 40 && !oilNative; ++wait) {
            const run = runNative({game: 'gusherquest', ticks, keys: `<wait:${wait}>${script}`});
            if (sameRows(run.dump, 0, final)) oilNative = run;
          }
          break;
        }
      }
      const oilText = await page.eval('pc.screenText()');
      const drilledRow = oilText.split('\n')[9] || '';
      check(`${view}: gusherquest's well at a tapped map cell drilled and completed, as natively`,
            !asked ? `no prospect with pay at H8 in twenty loads (${outcomes.join(', ')})` : !oilNative ? 'no native run makes the same prospect'
              : !/<ret>D<esc>H8<ret>Y<ret>$/.test(script) ? `the taps typed ${script}`
                : !/[\u2591-\u2593\u2588]/.test(drilledRow.slice(18, 20)) ? `H8 is not marked: ${drilledRow}`
                  : firstDifference(oilNative.png, await screenPicture(page)));
      // A key held on screen repeats, as a held key does, until it is let go.
      await page.goto(`${origin}/gusherquest.html`);
      await page.eval('pc.idle()');
      await page.eval('pcRecorded.typed()');
      const one = await page.eval(`(() => { const b = [...document.querySelectorAll('#touch button')].find(b => b.dataset.key === '1');
        const r = b.getBoundingClientRect(); return {x: r.left + r.width / 2, y: r.top + r.height / 2}; })()`);
      await page.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [one]});
      await new Promise(r => setTimeout(r, 900));
      const pressed = await page.eval('document.querySelector("#touch button.down") !== null');
      await page.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
      const held = await page.eval('pcRecorded.typed()');
      await new Promise(r => setTimeout(r, 300));
      const after = await page.eval('pcRecorded.typed()');
      check(`${view}: an on-screen key held looks pressed and repeats until it is let go`,
            !pressed ? 'it does not look pressed' : held.length < 3 || held.some(t => t.text !== '1')
              ? `holding it typed ${JSON.stringify(held)}` : after.length ? `it went on: ${JSON.stringify(after)}` : null);
    } finally {
      await page.close();
    }
  }
}

// The picture in three windows: the largest 4:3 picture the screen's box holds, each
// pixel what nearest-neighbour whole steps then linear filtering make of the screen.
function sharpScaled(src, w, h) {
  const kx = Math.max(1, Math.floor(w / src.width)), ky = Math.max(1, Math.floor(h / src.height));
  const px = src.width * kx, py = src.height * ky;
  const axis = (out, pre, k) => Array.from({length: out}, (_, i) => {
    const u = Math.min(Math.max(((i + 0.5) * pre) / out - 0.5, 0), pre - 1);
    const p0 = Math.floor(u), p1 = Math.min(p0 + 1, pre - 1);
    return [Math.floor(p0 / k), Math.floor(p1 / k), u - p0];
  });
  const xs = axis(w, px, kx), ys = axis(h, py, ky);
  const out = new Uint8Array(w * h * 3);
  const at = (x, y, c) => src.rgb[(y * src.width + x) * 3 + c];
  for (let j = 0; j < h; ++j) {
    const [a, b, fy] = ys[j];
    for (let i = 0; i < w; ++i) {
      const [l, r, fx] = xs[i];
      for (let c = 0; c < 3; ++c) {
        const top = at(l, a, c) * (1 - fx) + at(r, a, c) * fx;
        const bottom = at(l, b, c) * (1 - fx) + at(r, b, c) * fx;
        out[(j * w + i) * 3 + c] = Math.round(top * (1 - fy) + bottom * fy);
      }
    }
  }
  return out;
}

async function pictureSizes(ctx) {
  const {browser, origin, check, runNative} = ctx;
  const native = runNative({game: 'tarnok', keys: 'x'});
  // Window sizes, device pixels a pixel, and whether it is a touch screen (a tablet, with
  // the on-screen keys beside the picture in landscape and below it in portrait). 400 x 300
  // of 2 device pixels is an 800 x 600 window zoomed to 200 %; 360 x 640 of one device pixel a
  // small phone whose picture is too thin for every stroke.
  const sizes = [[390, 844, 1], [390, 844, 3], [800, 600, 1], [400, 300, 2], [1920, 1080, 1], [1024, 768, 1, 'touch'],
                 [768, 1024, 1, 'touch'], [360, 640, 1, 'touch']];
  for (const [w, h, dpr, touch] of sizes) {
    const page = await browser.newPage(w, h);
    try {
      await page.send('Emulation.setDeviceMetricsOverride', {width: w, height: h, deviceScaleFactor: dpr, mobile: !!touch});
      if (touch) await page.send('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 5});
      await page.goto(`${origin}/tarnok.html`);
      await page.eval('pc.idle()');
      await typeLive(page, ['x']);
      const p = await page.eval('pc.picture()');
      // The keyboard's frame (2 CSS px) goes round the picture, inside the screen's box.
      const box = await page.eval(`(() => { const r = document.getElementById("screen").getBoundingClientRect();
        const c = document.getElementById("canvas").getBoundingClientRect();
        return {w: Math.floor((r.width - 4) * ${dpr}), h: Math.floor((r.height - 4) * ${dpr}),
                inset: Math.min(c.left - r.left, c.top - r.top, r.right - c.right, r.bottom - c.bottom),
                offset: getComputedStyle(document.getElementById("canvas")).outlineOffset,
                cssHeight: c.height, turn: !document.getElementById("turn").hidden}; })()`);
      const fill = Math.min(box.w, Math.floor((4 * box.h) / 3));
      let problem = p.canvasWidth !== p.w || p.canvasHeight !== p.h ? `a ${p.canvasWidth} x ${p.canvasHeight} canvas shown ${p.w} x ${p.h}`
        : Math.abs(p.w - fill) > 1 || Math.abs(p.h - (3 * p.w) / 4) > 1
          ? `a ${p.w} x ${p.h} picture in a ${box.w} x ${box.h} box`
          : box.inset < 1.5 || box.offset !== '0px' ? `the frame is ${box.offset} off a picture ${box.inset} px inside its box`
            : dpr === 2 && box.cssHeight < 0.8 * h ? `zoomed, the picture is ${box.cssHeight} of ${h} px high`
              : box.turn !== (w === 360) ? `the hint to turn the phone is ${box.turn ? 'shown' : 'not shown'}` : null;
      if (!problem && touch) {
        // The picture's box is all the screen the keys leave: the whole height above the page's
        // controls beside them in landscape, the whole width above them in portrait.
        const r = await page.eval(`Object.fromEntries(['screen', 'touch', 'bar', 'turn'].map(id => {
          const b = document.getElementById(id).getBoundingClientRect();
          return [id, {left: b.left, top: b.top, right: b.right, bottom: b.bottom, shown: b.width > 0 && b.height > 0}];
        }))`);
        const landscape = w > h;
        const rest = landscape ? r.screen.left === 0 && r.screen.top === 0 && r.screen.bottom === r.bar.top &&
            r.bar.bottom === h && r.screen.right === r.touch.left
          : r.screen.left === 0 && r.screen.top === 0 && r.screen.right === w && r.screen.bottom === (r.turn.shown ? r.turn.top : r.touch.top);
        if (!r.touch.shown || r.touch.right > w || r.touch.bottom > h) problem = `the keys are at ${JSON.stringify(r.touch)}`;
        else if (!rest) problem = `the picture's box is ${JSON.stringify(r.screen)}, the keys ${JSON.stringify(r.touch)}`;
      }
      if (!problem) {
        const got = await canvasPicture(page);
        const want = sharpScaled(native.png, p.w, p.h);
        let worst = 0, where = 0;
        for (let i = 0; i < want.length; i += 3) {
          for (let c = 0; c < 3; ++c) {
            const d = Math.abs(want[i + c] - got.rgb[i + c]);
            if (d > worst) [worst, where] = [d, i / 3];
          }
        }
        if (worst > 3) problem = `pixel (${where % p.w}, ${Math.floor(where / p.w)}) is off by ${worst}`;
      }
      check(`the picture in a ${w} x ${h} ${touch ? `touch screen, ${w > h ? 'beside' : 'above'} the on-screen keys,` : 'window'}${dpr > 1 ? ` of ${dpr} device pixels a pixel` : ''} fills the largest 4:3 area inside the focus frame, scaled sharp from the native screen${w === 360 ? ', with a hint to turn the phone' : ''}`,
            problem);
    } finally {
      await page.close();
    }
  }
}

// Types keys into the running game as the keyboard would and waits until it has taken them.
async function typeLive(page, keys) {
  await page.send('Page.bringToFront');  // a tab out of sight draws no frames
  await page.eval('pcRecorded.rowsShown()');  // what the keys bring is looked for from here on
  for (const k of keys) await page.eval(`pcPage.press(${JSON.stringify(k)}); pc.idle()`);
}

// Whether the screen shows a row that matches within a few seconds (or has shown one since
// the last look: a flashed message may come and go while the test looks elsewhere).
async function screenShows(page, pattern, tries = 100) {
  for (let i = 0; i < tries; ++i) {
    const rows = await page.eval('pcRecorded.rowsShown()');
    if (rows.some(r => pattern.test(r))) return true;
    await new Promise(r => setTimeout(r, 30));
  }
  return false;
}

// Storage that keeps nothing: neither game hangs or refuses to start, a save gives the
// game's own failure and the page says what happened; without IndexedDB the save lasts
// for the tab. Storage that works but may be cleared (lasting storage refused) saves, and
// the page says what may become of the save. `note`: what the page must say afterwards,
// in plain words (no error's name).
const says = /./;
const storageCases = [
  {name: 'a site quota of 1 byte', quota: 1, state: 'refused', save: /Save error!/, note: says},
  {name: 'IndexedDB missing', script: 'Object.defineProperty(window, "indexedDB", {value: undefined});',
   state: 'tab', save: /Saved/, note: /lasts only while this tab is open/},
  {name: 'site data blocked (opening throws)', state: 'refused', save: /Save error!/, note: says,
   script: 'IDBFactory.prototype.open = function() { throw new DOMException("blocked", "SecurityError"); };'},
  {name: 'site data blocked (opening fails)', state: 'refused', save: /Save error!/, note: says,
   script: `IDBFactory.prototype.open = function() {
     const r = {}; setTimeout(() => { r.error = new DOMException("denied", "UnknownError"); r.onerror && r.onerror({preventDefault() {}}); }, 0); return r; };`},
  {name: 'lasting storage refused', script: 'navigator.storage.persist = () => Promise.resolve(false);',
   state: 'lasting', save: /Saved/, note: /may still clear saved games.*"Download save file" keeps a copy/},
  {name: 'lasting storage granted', script: 'navigator.storage.persist = () => Promise.resolve(true);',
   state: 'lasting', save: /Saved/, note: /^$/},
];

async function storageFailures(ctx) {
  const {browser, check} = ctx;
  // The same site under another name: an origin whose storage no page has opened yet.
  const origin = ctx.origin.replace('127.0.0.1', 'localhost');
  for (const c of storageCases) {
    const page = await browser.newPage();
    try {
      if (c.script) await page.send('Page.addScriptToEvaluateOnNewDocument', {source: c.script});
      if (c.quota) await page.send('Storage.overrideQuotaForOrigin', {origin, quotaSize: c.quota});
      const before = page.errors.length;
      await page.goto(`${origin}/gusherquest.html`);
      await page.until('pc.framesDrawn() > 0');
      const oilStarts = page.errors.length === before;
      await page.goto(`${origin}/tarnok.html`);
      await page.until('pc.framesDrawn() > 0');
      await page.eval('pc.idle()');
      const state = await page.eval('pc.storage()');
      await typeLive(page, ['x', 'm', 's']);
      const failed = await screenShows(page, c.save);
      // What the page says may follow the game's message by a moment.
      let note = '';
      for (let i = 0; i < 50 && !c.note.test(note = await page.eval('pc.note()')); ++i) {
        await new Promise(r => setTimeout(r, 20));
      }
      // The game goes on: the flashed message goes, and R resumes play.
      await typeLive(page, ['r']);
      const playing = await screenShows(page, /\(ESC\) to quit \(M\)enu/, 300);
      let problem = !oilStarts ? `gusherquest broke: ${JSON.stringify(page.errors[before])}`
        : state !== c.state ? `the storage is ${state}` : !failed ? `no ${c.save} after S`
          : !c.note.test(note) ? `the page does not say ${c.note}` : /Error\b/.test(note) ? 'the note names an error'
            : !playing ? 'the game did not go on'
            : page.errors.length > before ? JSON.stringify(page.errors[before]) : null;
      if (!problem && c.state === 'tab') {
        // Kept for the tab: a load finds it.
        await typeLive(page, ['m', 'l']);
        if (!(await screenShows(page, /Loaded/))) problem = 'the save made in this tab does not load';
      }
      check(`with ${c.name}: both games start, S gives ${c.save.source}, the page tells the player and the game goes on`,
            problem ? `${problem} (the page says ${JSON.stringify(note)})` : null);
    } finally {
      if (c.quota) await page.send('Storage.overrideQuotaForOrigin', {origin}).catch(() => {});
      await page.close();
    }
  }

  // Storage that fails after the start, by an error or by never answering: the save's
  // close fails, the page says so and nothing hangs.
  const later = [
    {name: 'fills up', script: 'IDBObjectStore.prototype.put = function() { throw new DOMException("full", "QuotaExceededError"); }'},
    {name: 'never answers', script: 'IDBDatabase.prototype.transaction = function() { return {objectStore: () => ({put() {}, delete() {}})}; }'},
  ];
  for (const c of later) {
    const page = await browser.newPage();
    try {
      await page.goto(`${origin}/tarnok.html`);
      await page.eval('pc.idle()');
      await page.eval(c.script);
      await typeLive(page, ['x', 'm', 's']);
      const failed = await screenShows(page, /Close error\./, 300);
      const note = await page.eval('pc.note()');
      await typeLive(page, ['r']);
      const playing = await screenShows(page, /\(ESC\) to quit \(M\)enu/, 300);
      check(`storage that ${c.name} after the start: S gives "Close error.", the page says so, the game goes on`,
            !failed ? `no "Close error." (the page says ${JSON.stringify(note)})` : !note ? 'the page says nothing'
              : !playing ? 'the game did not go on' : null);
    } finally {
      await page.close();
    }
  }
}

// Two tabs of tarnok: a save made in B is what a load in A finds and A's download gives.
async function twoTabs(ctx) {
  const {browser, origin, check, work} = ctx;
  const a = await browser.newPage(), b = await browser.newPage();
  try {
    for (const p of [a, b]) {
      await p.goto(`${origin}/tarnok.html`);
      await p.send('Page.bringToFront');
      await p.eval('pc.idle()');
    }
    await typeLive(a, [' ', 'ArrowUp', 'ArrowUp', ' ', 'ArrowDown', 'ArrowDown', 'Enter', 'm', 's']);
    await screenShows(a, /Saved/);
    await typeLive(b, [' ', 'ArrowLeft', 'ArrowLeft', ' ', 'ArrowRight', 'ArrowRight', 'Enter', 'm', 's']);
    await screenShows(b, /Saved/);
    const saved = await b.eval('pc.saveFile()');
    await typeLive(a, ['m', 'l']);
    await screenShows(a, /Loaded/, 300);
    const inA = await a.eval('pc.saveFile()');
    const downloads = path.join(work, 'tab-downloads');
    fs.mkdirSync(downloads, {recursive: true});
    await browser.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads});
    await a.send('Page.bringToFront');
    await a.eval('document.getElementById("download").click()');
    const file = path.join(downloads, 'tarnok.sav');
    for (let i = 0; i < 100 && !fs.existsSync(file); ++i) await new Promise(r => setTimeout(r, 50));
    const same = x => JSON.stringify(x) === JSON.stringify(saved);
    check("two tabs: B's save is what A's load and A's download give",
          !saved ? 'B saved nothing' : !same(inA) ? "A's load found another file"
            : !fs.existsSync(file) ? 'no download' : !same(Array.from(fs.readFileSync(file))) ? 'A downloaded another file'
              : null);
  } finally {
    await a.close();
    await b.close();
  }
}

// gusherquest's text cursor blinks where the game's cursor stands, in the colour of the
// text there, at the window's rate (267 ms on, 267 ms off), from the first screen on:
// blinked by a worker, or by the page where no worker can draw or start; and again once
// its tab, out of sight a while (when it blinks nothing), is back.
async function cursorBlink(ctx) {
  const {browser, origin, check} = ctx;
  const phaseMs = 267;
  const ways = [['from the first screen on, by its worker', ''],
                ['from the first screen on, by the page', 'HTMLCanvasElement.prototype.transferControlToOffscreen = undefined;'],
                ['from the first screen on, by the page where no worker may start',
                 'window.Worker = function() { throw new DOMException("refused", "SecurityError"); };'],
                ['once its tab is back in sight', '', 'hide']];
  for (const [way, script, hide] of ways) {
    const page = await browser.newPage();
    try {
      if (script) await page.send('Page.addScriptToEvaluateOnNewDocument', {source: script});
      await page.goto(`${origin}/gusherquest.html`);
      await page.eval('pc.idle()');
      if (hide) {
        const other = await browser.newPage();
        await other.send('Page.bringToFront');
        await page.until('document.visibilityState === "hidden"', 5000);
        await other.close();
      }
      await page.send('Page.bringToFront');
      const box = await page.eval(`(() => { const c = document.getElementById('cursor'); const r = c.getBoundingClientRect();
        const k = document.getElementById('canvas').getBoundingClientRect();
        return c.hidden ? null : {x: r.left + r.width / 2, y: r.top + r.height / 2, cx: r.left + r.width / 2 - k.left,
                                  cy: r.top + r.height / 2 - k.top}; })()`);
      let problem = box ? null : 'no cursor is shown';
      if (box) {
        const under = await canvasPicture(page);
        const at = 3 * (Math.floor(box.cy) * under.width + Math.floor(box.cx));
        const off = [...under.rgb.subarray(at, at + 3)].join(), on = '170,170,170';
        // The frames the browser draws, with the time of each: a blink is one frame a phase.
        // A frame taken late stands for those it replaced, so the gaps are whole phases.
        const frames = [];
        const listener = msg => {
          if (msg.method !== 'Page.screencastFrame' || msg.sessionId !== page.sessionId) return;
          page.send('Page.screencastFrameAck', {sessionId: msg.params.sessionId}).catch(() => {});
          const png = decodePng(Buffer.from(msg.params.data, 'base64'));
          const i = 3 * (Math.floor(box.y) * png.width + Math.floor(box.x));
          frames.push({at: msg.params.metadata.timestamp * 1000, seen: [...png.rgb.subarray(i, i + 3)].join()});
        };
        browser.listeners.push(listener);
        await page.send('Page.startScreencast', {format: 'png', everyNthFrame: 1});
        for (let i = 0; i < 100 && frames.length < 12; ++i) await new Promise(r => setTimeout(r, 50));
        await page.send('Page.stopScreencast');
        browser.listeners.splice(browser.listeners.indexOf(listener), 1);
        const odd = frames.find(f => f.seen !== on && f.seen !== off);
        if (odd) problem = `the cursor's place shows ${odd.seen}, neither the cursor (${on}) nor the screen under it (${off})`;
        else if (frames.length < 4 || !frames.some(f => f.seen === on) || !frames.some(f => f.seen === off)) {
          problem = `${frames.length} frames, all ${frames.length ? frames[0].seen : 'none'}`;
        }
        // The first frame is the screen as the recording starts; the others are blinks, each
        // a change of phase after an odd number of phases (none after an even one), and on
        // average one phase apart (a timer may be late now and then).
        let phases = 0;
        for (let i = 2; i < frames.length && !problem; ++i) {
          const gap = frames[i].at - frames[i - 1].at, n = Math.round(gap / phaseMs);
          const changed = frames[i].seen !== frames[i - 1].seen;
          phases += n;
          if (n % 2 !== (changed ? 1 : 0)) {
            problem = `${changed ? 'a change' : 'no change'} of phase after ${gap.toFixed(0)} ms`;
          }
        }
        const average = (frames[frames.length - 1].at - frames[1].at) / phases;
        if (!problem && Math.abs(average - phaseMs) > 20) problem = `a phase lasts ${average.toFixed(0)} ms on average`;
        if (problem) problem += ` (${frames.map(f => `${(f.at - frames[0].at).toFixed(0)}:${f.seen}`).join(' ')})`;
      }
      check(`gusherquest's cursor blinks ${way}, in its colour, ${phaseMs} ms a phase`,
            problem);
    } finally {
      await page.close();
    }
  }
}

// The keyboard and screen readers: the canvas shows that it has the keyboard, F9 leaves the
// game for the page's controls (Tab goes among them, the game gets none of it), a click on a
// control gives the keyboard back, and the screen's text rows reach a live region.
async function keyboardAndAccess(ctx) {
  const {browser, origin, check} = ctx;
  const page = await browser.newPage();
  try {
    await page.goto(`${origin}/tarnok.html`);
    await page.eval('pc.idle()');
    const focus = () => page.eval(`(() => { const a = document.activeElement;
      return {id: a.id || a.tagName, inBar: !!a.closest('#bar'),
              outline: getComputedStyle(document.getElementById('canvas')).outlineStyle}; })()`);
    const start = await focus();
    check('the canvas has the keyboard at the start and shows it', start.id === 'canvas' && start.outline !== 'none'
      ? null : JSON.stringify(start));
    await page.eval('pcRecorded.typed()');
    await page.press('F9', {keyCode: 120});
    const left = await focus();
    await page.press('Tab', {keyCode: 9});
    const tabbed = await focus();
    const typed = await page.eval('pcRecorded.typed()');
    check('F9 leaves the game for the page controls, and Tab goes among them',
          !left.inBar || !tabbed.inBar || tabbed.id === left.id ? `${JSON.stringify(left)} then ${JSON.stringify(tabbed)}`
            : left.outline !== 'none' ? 'the canvas still shows the keyboard'
              : typed.length ? `the game got ${JSON.stringify(typed)}` : null);
    for (const control of ['touch-toggle', 'download']) {
      await page.eval(`document.getElementById(${JSON.stringify(control)}).focus(); document.getElementById(${JSON.stringify(control)}).click()`);
      const after = await focus();
      check(`a click on #${control} gives the keyboard back to the game`, after.id === 'canvas' ? null : JSON.stringify(after));
    }
    await page.eval('document.getElementById("touch-toggle").click()');
    // A phone's keyboard: keys that name no key, their text typed as input.
    await page.eval('pcRecorded.typed(); document.getElementById("typing").focus()');
    await page.send('Input.dispatchKeyEvent', {type: 'rawKeyDown', key: 'Unidentified', code: '', windowsVirtualKeyCode: 229});
    await page.send('Input.insertText', {text: 'mY'});
    await page.send('Input.dispatchKeyEvent', {type: 'keyUp', key: 'Unidentified', code: '', windowsVirtualKeyCode: 229});
    const soft = await page.eval('pcRecorded.typed()');
    check("a phone's own keyboard types its text into the game",
          JSON.stringify(soft) === JSON.stringify([{text: 'm'}, {text: 'Y'}]) ? null : `it gave ${JSON.stringify(soft)}`);
    await page.eval('document.getElementById("canvas").focus()');
    await typeLive(page, ['r']);
    // Text of a graphics screen and of the text menu, as a screen reader is told them.
    await typeLive(page, ['x']);
    await page.until('pc.spokenText().includes("(ESC) to quit (M)enu (D)isplay endgame")', 3000).catch(() => {});
    const board = await page.eval('pc.spokenText()');
    await typeLive(page, ['m']);
    await page.until('pc.spokenText().includes("Please select one of the following")', 3000).catch(() => {});
    const menu = await page.eval('pc.spokenText()');
    check("the screen's text rows reach the live region, in graphics and on the text menu",
          !board.includes('(ESC) to quit (M)enu (D)isplay endgame') ? `on the board it says ${JSON.stringify(board)}`
            : !menu.includes('Please select one of the following') ? `on the menu it says ${JSON.stringify(menu)}` : null);
  } finally {
    await page.close();
  }
}

// What a screen reader hears: tarnok's board in words (pegs left, the pointer's hole and what
// is in it, the selection, the jump made) in graphics and text; gusherquest's map once when it
// appears and again on request, a redraw saying only what changed; no padding anywhere.
async function liveRegion(ctx) {
  const {browser, origin, check} = ctx;
  const page = await browser.newPage();
  const heard = async keys => {
    for (const k of keys) await page.eval(`pcPage.press(${JSON.stringify(k)}); pc.idle()`);
    await new Promise(r => setTimeout(r, 400));
    await page.eval('pc.idle()');
    return page.eval('pc.spokenText()');
  };
  const padded = text => text.split('\n').find(l => /\s{2,}|^\s|\s$/.test(l));
  try {
    for (const [mode, query] of [['graphics', ''], ['text', '?args=/C']]) {
      await page.goto(`${origin}/tarnok.html${query}`);
      await page.eval('pc.idle()');
      const selected = await heard(['x', 'ArrowUp', 'ArrowUp', ' ']);
      const jumped = await heard(['ArrowDown', 'ArrowDown', 'Enter']);
      const want = ['35 pegs left. The pointer is on hole 19, with a peg. No peg selected.', 'jump from 6 to 19'];
      check(`tarnok in ${mode}: the live region says the board in words, the selection and the jump`,
            !selected.includes('Selected: the peg in hole 6.') ? `with a peg selected it says ${JSON.stringify(selected)}`
              : want.some(w => !jumped.includes(w)) ? `after the jump it says ${JSON.stringify(jumped)}`
                : /^[!.\s]+$/m.test(jumped) || padded(jumped) ? `it says ${JSON.stringify(jumped)}` : null);
    }
    await page.goto(`${origin}/gusherquest.html`);
    await page.eval('pc.idle()');
    const map = await heard(['Enter']);
    const redrawn = await heard([' ']);
    await page.eval('document.getElementById("read-screen").click()');
    const asked = await heard([]);
    const mapSaid = /The map, row by row: 16( \d){17}; 15/;
    check("gusherquest's map: said when it appears and on request, not at a redraw; no padding",
          !mapSaid.test(map) ? `as it appears: ${JSON.stringify(map.slice(0, 200))}`
            : /The map/.test(redrawn) || !/BALANCE/.test(redrawn) ? `at a redraw: ${JSON.stringify(redrawn.slice(0, 200))}`
              : !mapSaid.test(asked) ? `asked: ${JSON.stringify(asked.slice(0, 200))}`
                : padded(map) || padded(asked) ? `padded: ${JSON.stringify(padded(map) || padded(asked))}` : null);
  } finally {
    await page.close();
  }
}

module.exports = {cursorBlink, keyboardAndAccess, liveRegion, touchPlay, pictureSizes, storageFailures, twoTabs, keyScript, typeLive,
                  screenShows, phonePage, tapAt, tapKeys, tapScreen};
