// SPDX-License-Identifier: MIT
// Touch in headless Chromium beyond whole games (page_test.js plays those): the on-screen
// keys and page controls a thumb can hit on five screens, Esc asked twice or held, and taps
// on the screen's text (the title, a menu line, "Press any key", a key named on the screen,
// the end line) typed as the keys they name, the device's keyboard fitted to the question, and
// a steady cursor for a player who asks for less motion. Called by web_test.js.
'use strict';
const {phonePage, tapAt, tapScreen} = require('./page_test');
const {decodePng} = require('./png');

// Every on-screen key and page control: at least 44 x 44 CSS px, in view, apart from one
// another; Esc not beside an arrow; the picture in what the keys leave.
const screens = [[360, 640], [390, 844], [844, 390], [768, 1024], [1024, 768]];
const measure = `(() => {
  const shown = [...document.querySelectorAll('#touch button, #bar button, #bar a')].filter(b => b.offsetParent);
  const box = b => { const r = b.getBoundingClientRect(); return {key: b.dataset.key || b.id || b.textContent,
    left: r.left, top: r.top, right: r.right, bottom: r.bottom}; };
  const c = document.getElementById('canvas').getBoundingClientRect();
  return {keys: shown.map(box), picture: {w: c.width, h: c.height}};
})()`;
const apart = (a, b) => Math.max(a.left - b.right, b.left - a.right, a.top - b.bottom, b.top - a.bottom);

async function keySizes(ctx) {
  const {browser, origin, check} = ctx;
  for (const game of ['tarnok', 'gusherquest']) {
    for (const [w, h] of screens) {
      const page = await phonePage(browser, w, h);
      try {
        await page.goto(`${origin}/${game}.html`);
        await page.eval('pc.idle()');
        const {keys, picture} = await page.eval(measure);
        let problem = null;
        for (const k of keys) {
          if (problem) break;
          const kw = k.right - k.left, kh = k.bottom - k.top;
          if (kw < 44 || kh < 44) problem = `${k.key} is ${kw.toFixed(1)} x ${kh.toFixed(1)}`;
          else if (k.left < 0 || k.top < 0 || k.right > w + 0.5 || k.bottom > h + 0.5) problem = `${k.key} is out of view`;
          for (const o of keys) if (!problem && o !== k && apart(k, o) < 2) problem = `${k.key} touches ${o.key}`;
        }
        const escape = keys.find(k => k.key === 'Escape');
        for (const k of keys.filter(k => /^Arrow/.test(k.key))) {
          if (!problem && escape && apart(escape, k) < 44) problem = `Esc is ${apart(escape, k).toFixed(0)} px from ${k.key}`;
        }
        // Beside the keys on a tablet the picture takes most of the width.
        if (!problem && w === 1024 && picture.w < 0.8 * w) problem = `the picture is ${picture.w.toFixed(0)} px wide`;
        check(`${game} at ${w} x ${h}: keys and controls of 44 x 44 px or more, apart, Esc away from the arrows` +
              `${w === 1024 ? ', the picture 80 % of the width' : ''}`, problem);
      } finally {
        await page.close();
      }
    }
  }
}

async function keyAt(page, key) {
  return page.eval(`(() => { const b = [...document.querySelectorAll('#touch button')].find(b => b.dataset.key === ${JSON.stringify(key)});
    const r = b.getBoundingClientRect(); return {x: r.left + r.width / 2, y: r.top + r.height / 2}; })()`);
}

// Esc ends a tarnok game at once: one tap on its key asks again, a second ends the game, and
// so does holding it.
async function quitKey(ctx) {
  const {browser, origin, check} = ctx;
  const page = await phonePage(browser, 390, 844);
  try {
    for (const way of ['tapped twice', 'held']) {
      await page.goto(`${origin}/tarnok.html`);
      await page.eval('pc.idle()');
      await page.eval('pcPage.press(" "); pc.idle()');
      await page.eval('pcRecorded.typed()');
      const at = await keyAt(page, 'Escape');
      let afterOne = null;
      if (way === 'held') {
        await page.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [at]});
        await new Promise(r => setTimeout(r, 900));
        await page.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
      } else {
        await tapAt(page, at.x, at.y);
        await page.eval('pc.idle()');
        afterOne = {typed: await page.eval('pcRecorded.typed()'), label: await page.eval(
          `[...document.querySelectorAll('#touch button')].find(b => b.dataset.key === 'Escape').textContent`)};
        await tapAt(page, at.x, at.y);
      }
      await page.eval('pc.idle()');
      const typed = await page.eval('pcRecorded.typed()');
      check(`tarnok's on-screen Esc ${way} ends the game${afterOne ? ', one tap only asks again' : ''}`,
            afterOne && afterOne.typed.length ? `one tap typed ${JSON.stringify(afterOne.typed)}`
              : afterOne && !/again/.test(afterOne.label) ? `after one tap the key reads ${afterOne.label}`
                : JSON.stringify(typed) !== JSON.stringify([{code: 27}]) ? `it typed ${JSON.stringify(typed)}`
                  : (await page.until('pc.ended()', 3000).catch(() => null)) ? null : 'the game did not end');
    }
  } finally {
    await page.close();
  }
}

// Taps the text cell of the first row matching `pattern`, at the start of `word` in it.
async function tapText(page, pattern, word) {
  const rows = (await page.eval('pc.screenText()')).split('\n');
  const row = rows.findIndex(r => pattern.test(r));
  if (row < 0) throw new Error(`no row matches ${pattern}`);
  const col = rows[row].indexOf(word) + 1;
  const f = await page.eval('pc.picture()');
  await tapScreen(page, ((col + 0.5) * f.screenWidth) / rows[0].length, ((row + 0.5) * f.screenHeight) / 25);
}

// Each case: a game, keys typed first, the text tapped, and the keys the tap must type.
const textTaps = [
  {name: "tarnok's title, on \"M for Menu\"", game: 'tarnok', first: [], row: /M for Menu/, word: 'M for', want: [{text: 'M'}]},
  {name: "tarnok's title, anywhere else (\"any key to play\")", game: 'tarnok', first: [], row: /Tarnok, peg/, word: 'peg',
   want: [{text: ' '}]},
  {name: "a line of tarnok's menu", game: 'tarnok', first: ['m'], row: /Use built in boards/, word: 'built',
   want: [{text: 'U'}]},
  {name: 'tarnok\'s "Press Any Key..."', game: 'tarnok', first: ['i'], row: /Press Any Key/, word: 'Key', want: [{text: ' '}]},
  {name: 'tarnok\'s "(M)enu" under the board', game: 'tarnok', first: ['x'], row: /\(M\)enu/, word: '(M)enu', want: [{text: 'M'}]},
  {name: 'gusherquest\'s question "EGA (E) OR CGA (C)?", on (C)', game: 'gusherquest', first: [], row: /EGA \(E\)/, word: '(C)',
   want: [{code: 27}, {text: 'C'}, {code: 13}]},
  {name: 'gusherquest\'s "<D>RILL"', game: 'gusherquest', first: ['Enter'], row: /<D>RILL/, word: '<D>', want: [{text: 'D'}]},
];

async function screenTaps(ctx) {
  const {browser, origin, check} = ctx;
  const page = await phonePage(browser, 390, 844);
  try {
    for (const c of textTaps) {
      let problem = null;
      try {
        await page.goto(`${origin}/${c.game}.html`);
        await page.eval('pc.idle()');
        for (const k of c.first) await page.eval(`pcPage.press(${JSON.stringify(k)}); pc.idle()`);
        await page.eval('pcRecorded.typed()');
        await tapText(page, c.row, c.word);
        const typed = await page.eval('pcRecorded.typed()');
        if (JSON.stringify(typed) !== JSON.stringify(c.want)) problem = `it typed ${JSON.stringify(typed)}`;
      } catch (e) {
        problem = e.message;
      }
      check(`a tap on ${c.name} types ${JSON.stringify(c.want)}`, problem);
    }
    // The end line, and the ended screen, play again.
    await page.goto(`${origin}/tarnok.html`);
    await page.eval('pc.idle()');
    for (const where of ['the end line', 'the ended screen']) {
      await page.eval('pcPage.press(" "); pc.idle()');
      await page.eval('pcPage.press("Escape"); pc.idle()');
      await page.until('pc.ended()', 3000);
      if (where === 'the end line') {
        const r = await page.eval('(() => { const r = document.getElementById("ended").getBoundingClientRect(); return {x: r.left + r.width / 2, y: r.top + r.height / 2}; })()');
        await tapAt(page, r.x, r.y);
      } else {
        await tapScreen(page, 10, 10);
      }
      const again = await page.until('!pc.ended()', 3000).catch(() => false);
      check(`a tap on ${where} plays again`, again ? null : 'still ended');
      await page.eval('pc.idle()');
    }
  } finally {
    await page.close();
  }
}

// The device's keyboard: up, it takes the on-screen keys' room and a control puts it away;
// it offers digits once gusherquest's LOCATION has its column letter; pasted text is typed.
async function deviceKeyboard(ctx) {
  const {browser, origin, check} = ctx;
  const page = await phonePage(browser, 390, 844);
  const state = () => page.eval(`({keys: !!document.getElementById('touch').offsetParent,
    away: !document.getElementById('keyboard-away').hidden, focus: document.activeElement.id,
    mode: document.getElementById('typing').inputMode})`);
  try {
    await page.goto(`${origin}/gusherquest.html`);
    await page.eval('pc.idle()');
    await page.eval('pcPage.press("Enter"); pc.idle()');
    const at = await keyAt(page, 'keyboard');
    await tapAt(page, at.x, at.y);
    const up = await state();
    await page.eval('pcPage.press("D"); pc.idle()');
    const asked = await state();
    await page.eval('pcPage.press("H"); pc.idle()');
    const letter = await state();
    await page.eval('pcRecorded.typed()');
    await page.eval(`(() => { const data = new DataTransfer(); data.setData('text/plain', '8' + String.fromCharCode(10));
      document.getElementById('typing').dispatchEvent(new ClipboardEvent('paste', {clipboardData: data, bubbles: true,
                                                                                  cancelable: true})); })()`);
    const pasted = await page.eval('pcRecorded.typed()');
    await page.eval('document.getElementById("keyboard-away").click()');
    const down = await state();
    check("the device's keyboard: the on-screen keys make room, digits after LOCATION's letter, paste typed, put away",
          up.keys || !up.away || up.focus !== 'typing' ? `with it up: ${JSON.stringify(up)}`
            : asked.mode !== 'text' || letter.mode !== 'numeric' ? `it offers ${asked.mode} then ${letter.mode}`
              : JSON.stringify(pasted) !== JSON.stringify([{text: '8'}, {text: ' '}]) ? `the paste typed ${JSON.stringify(pasted)}`
                : !down.keys || down.away || down.focus !== 'canvas' ? `put away: ${JSON.stringify(down)}` : null);
  } finally {
    await page.close();
  }
}

// A player who asks for less motion: gusherquest's cursor shown steady, never blinking.
async function steadyCursor(ctx) {
  const {browser, origin, check} = ctx;
  const page = await browser.newPage();
  try {
    await page.send('Emulation.setEmulatedMedia', {features: [{name: 'prefers-reduced-motion', value: 'reduce'}]});
    await page.goto(`${origin}/gusherquest.html`);
    await page.eval('pc.idle()');
    const box = await page.eval(`(() => { const c = document.getElementById('cursor');
      if (c.hidden) return null; const r = c.getBoundingClientRect(); return {x: r.left + r.width / 2, y: r.top + r.height / 2}; })()`);
    const seen = [];
    for (let i = 0; box && i < 6; ++i) {
      const {data} = await page.send('Page.captureScreenshot', {format: 'png'});
      const png = decodePng(Buffer.from(data, 'base64'));
      const at = 3 * (Math.floor(box.y) * png.width + Math.floor(box.x));
      seen.push([...png.rgb.subarray(at, at + 3)].join());
      await new Promise(r => setTimeout(r, 120));
    }
    check('with prefers-reduced-motion the cursor is steady', !box ? 'no cursor is shown'
      : seen.some(s => s !== '170,170,170') ? `its place shows ${seen.join(' ')}` : null);
  } finally {
    await page.close();
  }
}

module.exports = {keySizes, quitKey, screenTaps, deviceKeyboard, steadyCursor};
