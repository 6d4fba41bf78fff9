// SPDX-License-Identifier: MIT
// The browser build in Debian's headless Chromium: each game typed a key script through
// window.pc shows the same text dump and the same pixels as the native headless run;
// tarnok typed with real key events shows the same pictures; a saved game outlives a
// reload, and an uploaded file the game would not load changes nothing.
//
//   node tests/web/web_test.js SITE_DIR NATIVE_BUILD_DIR
'use strict';
const {execFileSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {Browser} = require('./browser');
const {decodePng, firstDifference} = require('./png');
const pageChecks = require('./page_test');
const networkChecks = require('./network_test');
const touchChecks = require('./touch_test');
const hintChecks = require('./hint_test');
const {serve} = require('./site_server');

const [siteDir, nativeDir] = process.argv.slice(2).map(p => path.resolve(p));
if (!siteDir || !nativeDir) {
  console.error('usage: node web_test.js SITE_DIR NATIVE_BUILD_DIR');
  process.exit(2);
}
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'pc-web-native-'));

// Whole runs typed through window.pc, each against the native headless run.
const jump = '<up><up><space><down><down><ret>';  // the first jump of a game, from the title
const scriptCases = [
  {name: 'tarnok in graphics', game: 'tarnok', keys: `x${jump}`},
  {name: 'tarnok on the menu', game: 'tarnok', keys: 'm<dump><down>'},
  {name: 'tarnok in text (/C)', game: 'tarnok', args: '/C', keys: `x<dump>${jump}`},
  {name: 'tarnok on a CGA', game: 'tarnok', adapter: 'cga', keys: `x${jump}`},
  {name: 'gusherquest map', game: 'gusherquest', ticks: 1000, keys: '<ret>'},
  {name: 'gusherquest 3-D view', game: 'gusherquest', ticks: 1000, keys: '<ret><dump>m'},
  {name: 'gusherquest drilled well', game: 'gusherquest', ticks: 1000, keys: '<ret>DH8<ret><dump>n<ret>'},
];

let failures = 0;
function check(name, problem) {
  if (problem) {
    ++failures;
    console.log(`FAIL ${name}: ${problem}`);
  } else {
    console.log(`ok   ${name}`);
  }
}

// The first line where two text dumps differ.
function textDifference(want, got) {
  if (got === null || got === undefined) return 'no dump was written';
  const w = want.split('\n'), g = got.split('\n');
  for (let i = 0; i < Math.max(w.length, g.length); ++i) {
    if (w[i] !== g[i]) return `line ${i + 1} is\n  "${g[i]}", expected\n  "${w[i]}"`;
  }
  return null;
}

let nativeRuns = 0;
// The native program's dumps for a key script, in a folder of its own (with an
// optional save file in it).
function runNative(c, saveBytes = null) {
  const dir = path.join(work, `run-${++nativeRuns}`);
  fs.mkdirSync(dir);
  if (saveBytes) fs.writeFileSync(path.join(dir, 'tarnok.sav'), saveBytes);
  fs.writeFileSync(path.join(dir, 'keys.txt'), c.keys);
  const env = {...process.env, PC_DISPLAY: 'headless', PC_KEYS: 'keys.txt', PC_DUMP: 'dump'};
  if (c.adapter) env.PC_ADAPTER = c.adapter;
  if (c.ticks !== undefined) env.PC_TICKS = String(c.ticks);
  try {
    execFileSync(path.join(nativeDir, c.game), c.args ? c.args.split(' ') : [], {cwd: dir, env, stdio: 'ignore'});
  } catch (e) {
    if (e.status !== 3 && e.status !== 0) throw new Error(`native ${c.game} ended with ${e.status}`);
  }
  const read = name => fs.readFileSync(path.join(dir, name));
  const numbered = [];
  for (let k = 1; fs.existsSync(path.join(dir, `dump-${k}.txt`)); ++k) numbered.push(read(`dump-${k}.txt`).toString());
  return {dump: read('dump.txt').toString(), numbered, png: decodePng(read('dump.png')), dir};
}

async function canvasPicture(page) {
  const url = await page.eval('pc.screenPng()');
  return decodePng(Buffer.from(url.slice(url.indexOf(',') + 1), 'base64'));
}

// Settings for pc.run / pc.restart, as the query string would give them.
const options = c => JSON.stringify({args: c.args, adapter: c.adapter, ticks: c.ticks});

async function scriptRuns(page, origin) {
  for (const c of scriptCases) {
    const native = runNative(c);
    await page.goto(`${origin}/${c.game}.html`);
    const got = await page.eval(`pc.run(${JSON.stringify(c.keys)}, ${options(c)})`);
    let problem = textDifference(native.dump, got.dump);
    if (!problem && got.dumps.length !== native.numbered.length) {
      problem = `${got.dumps.length} numbered dumps, expected ${native.numbered.length}`;
    }
    for (let k = 0; !problem && k < native.numbered.length; ++k) {
      const d = textDifference(native.numbered[k], got.dumps[k]);
      if (d) problem = `dump ${k + 1}: ${d}`;
    }
    if (!problem) problem = firstDifference(native.png, await canvasPicture(page));
    if (!problem && !(await page.eval('pc.ended()'))) problem = 'no end-of-program line';
    check(`${c.name}: dump and picture as native`, problem);
  }
}

// Real key events, one press at a time, each taken before the next.
const keyNames = {
  up: ['ArrowUp', 'ArrowUp', 38], down: ['ArrowDown', 'ArrowDown', 40], ret: ['Enter', 'Enter', 13, '\r'],
  space: [' ', 'Space', 32, ' '], esc: ['Escape', 'Escape', 27],
};
async function typeKeys(page, presses) {
  for (const p of presses) {
    const named = keyNames[p];
    if (named) {
      const [key, code, keyCode, text] = named;
      await page.press(key, {code, keyCode, text});
    } else {
      await page.press(p, {code: `Key${p.toUpperCase()}`, keyCode: p.toUpperCase().charCodeAt(0), text: p});
    }
    await page.eval('pc.idle()');
  }
}

async function realKeys(page, origin) {
  for (const c of [{name: 'graphics', args: undefined}, {name: 'text (/C)', args: '/C'}]) {
    const presses = ['x', 'up', 'up', 'space', 'down', 'down', 'ret'];
    const native = runNative({game: 'tarnok', args: c.args, keys: `x${jump}`});
    await page.goto(`${origin}/tarnok.html${c.args ? `?args=${c.args}` : ''}`);
    await page.eval('pc.idle()');
    await page.send('Runtime.evaluate', {expression: 'document.getElementById("canvas").focus()'});
    await typeKeys(page, presses);
    check(`tarnok ${c.name} typed with real key events: picture as native`,
          firstDifference(native.png, await canvasPicture(page)));
  }
  // The end of the program, and a key that starts it again.
  await typeKeys(page, ['esc']);
  const ended = await page.eval('pc.ended()');
  check('the end-of-program line', ended && ended.includes('The game has ended. Press any key to play again.')
    ? null : `the line is ${JSON.stringify(ended)}`);
  await typeKeys(page, ['x']);
  check('a key after the end plays again', (await page.eval('pc.ended()')) === null ? null : 'still ended');
}

// Key presses as the keyboard sends them (DevTools modifiers: 2 Ctrl, 8 Shift) and what
// each gives the program, as the window front end maps them; null: the browser keeps it.
const ctrl = 2, shift = 8;
const keyCases = [
  {key: 'ArrowUp', keyCode: 38, want: {scan: 72}},
  {key: 'ArrowRight', keyCode: 39, modifiers: ctrl, want: {scan: 116}},
  {key: 'PageDown', keyCode: 34, want: {scan: 81}},
  {key: 'Home', code: 'Numpad7', keyCode: 36, want: {scan: 71}},  // the keypad without Num Lock
  {key: 'Insert', keyCode: 45, want: {scan: 82}},
  {key: 'Delete', keyCode: 46, want: {scan: 83}},
  {key: 'F1', keyCode: 112, want: {scan: 59}},
  {key: 'F10', keyCode: 121, modifiers: shift, want: {scan: 93}},
  {key: 'Tab', keyCode: 9, want: {code: 9}},
  {key: 'Tab', keyCode: 9, modifiers: shift, want: {scan: 15}},
  {key: 'Backspace', keyCode: 8, want: {code: 8}},
  {key: 'Enter', keyCode: 13, text: '\r', want: {code: 13}},
  {key: 'a', code: 'KeyA', keyCode: 65, modifiers: ctrl, want: {code: 1}},
  {key: 'z', code: 'KeyY', keyCode: 90, modifiers: ctrl, want: {code: 26}},  // a German layout's Z
  {key: '\u0444', code: 'KeyA', keyCode: 65, modifiers: ctrl, want: {code: 1}},  // a layout without Latin letters
  {key: 'Z', code: 'KeyZ', keyCode: 90, modifiers: shift, text: 'Z', want: {text: 'Z'}},
  {key: '\u00e9', code: 'Digit2', keyCode: 50, text: '\u00e9', want: {text: '\u00e9'}},  // a layout's letter
  {key: 'F5', keyCode: 116, want: null},
  {key: 'r', code: 'KeyR', keyCode: 82, modifiers: ctrl, want: null},
  {key: 'c', code: 'KeyC', keyCode: 67, modifiers: ctrl, want: 'break'},
  // Dvorak: every Ctrl key by the letter the layout types, C and R too.
  {key: 'j', code: 'KeyC', keyCode: 74, modifiers: ctrl, want: {code: 10}},
  {key: 'c', code: 'KeyI', keyCode: 67, modifiers: ctrl, want: 'break'},
  {key: 'p', code: 'KeyR', keyCode: 80, modifiers: ctrl, want: {code: 16}},
  {key: 'r', code: 'KeyO', keyCode: 82, modifiers: ctrl, want: null},
  {key: 'v', code: 'KeyV', keyCode: 86, modifiers: ctrl, want: null},  // paste: the browser's, its text typed
];

async function keyMapping(page, origin) {
  await page.goto(`${origin}/tarnok.html?args=/C`);
  await page.eval('pc.idle()');
  await page.eval('pcRecorded.typed()');
  for (const c of keyCases) {
    // Ctrl+Break ends the program: the next case plays again.
    if (await page.eval('pc.ended() !== null')) {
      await page.goto(`${origin}/tarnok.html?args=/C`);
      await page.eval('pc.idle()');
    }
    await page.press(c.key, {code: c.code || c.key, keyCode: c.keyCode, text: c.text, modifiers: c.modifiers || 0});
    await page.eval('pc.idle()');
    const got = await page.eval('pcRecorded.typed()');
    const want = c.want === null ? [] : [c.want];
    const name = `${c.modifiers & ctrl ? 'Ctrl+' : ''}${c.modifiers & shift ? 'Shift+' : ''}${c.key}`;
    check(`the key ${name} gives ${JSON.stringify(want)}`,
          JSON.stringify(got) === JSON.stringify(want) ? null : `it gave ${JSON.stringify(got)}`);
  }
}

// A setting the program refuses ends it with its message on the end-of-program line.
async function refusedSetting(page, origin) {
  await page.goto(`${origin}/gusherquest.html?adapter=hercules`);
  const line = await page.until('pc.ended()');
  check('a refused setting shows its message on the end-of-program line',
        /unknown PC_ADAPTER 'hercules'/.test(line) && line.endsWith('Press any key to play again.')
          ? null : `the line is ${JSON.stringify(line)}`);
}

async function uploadFile(page, bytes) {
  const file = path.join(work, `upload-${Date.now()}.sav`);
  fs.writeFileSync(file, bytes);
  await page.eval('document.getElementById("note").textContent = ""');
  const {root} = await page.send('DOM.getDocument');
  const {nodeId} = await page.send('DOM.querySelector', {nodeId: root.nodeId, selector: '#upload'});
  await page.send('DOM.setFileInputFiles', {nodeId, files: [file]});
  await page.until('pc.note() !== ""');
  return page.eval('pc.note()');
}

async function saveFile(page, origin) {
  await page.goto(`${origin}/tarnok.html`);
  await page.eval('pc.run(" <up><up><space><down><down><ret>ms")');
  const afterSave = await canvasPicture(page);
  const saved = await page.eval('pc.saveFile()');
  check('a save in the page writes tarnok.sav', saved && saved.length === 77 ? null : `it holds ${JSON.stringify(saved)}`);

  await page.reload();
  await page.eval('pc.run(" ml")');
  check('a reload and a load bring the saved game back', firstDifference(afterSave, await canvasPicture(page)));

  const moveFromNowhere = Buffer.from(saved);
  moveFromNowhere[1] = 200;
  const damagedFiles = [
    {name: 'a move from no hole', bytes: moveFromNowhere},
    {name: 'too short', bytes: Buffer.from(saved).subarray(0, 74)},
    {name: 'a megabyte', bytes: Buffer.alloc(1 << 20, 1)},
  ];
  for (const d of damagedFiles) {
    const note = await uploadFile(page, d.bytes);
    const kept = await page.eval('pc.saveFile()');
    await page.eval('pc.run(" ml")');
    check(`a damaged upload (${d.name}) gets "File error!" and changes nothing`,
          note !== 'File error!' ? `the page says ${JSON.stringify(note)}`
            : JSON.stringify(kept) !== JSON.stringify(saved) ? 'the saved game changed'
              : firstDifference(afterSave, await canvasPicture(page)));
  }

  // The download button gives the saved game's bytes as tarnok.sav.
  const downloads = path.join(work, 'downloads');
  fs.mkdirSync(downloads, {recursive: true});
  await page.browser.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads});
  await page.eval('document.getElementById("download").click()');
  const downloaded = path.join(downloads, 'tarnok.sav');
  for (let i = 0; i < 100 && !fs.existsSync(downloaded); ++i) await new Promise(r => setTimeout(r, 50));
  check('the download button gives tarnok.sav', !fs.existsSync(downloaded) ? 'no file arrived'
    : Buffer.compare(fs.readFileSync(downloaded), Buffer.from(saved)) ? 'it holds other bytes' : null);

  // A good file from elsewhere (the native game's) becomes the saved game.
  const other = runNative({game: 'tarnok', keys: ' <left><left><space><right><right><ret>ms'});
  const otherSave = fs.readFileSync(path.join(other.dir, 'tarnok.sav'));
  const loaded = runNative({game: 'tarnok', keys: ' ml'}, otherSave);
  const goodNote = await uploadFile(page, otherSave);
  await page.eval('pc.run(" ml")');
  check('an uploaded save file loads in the game', /is now the saved game/.test(goodNote)
    ? firstDifference(loaded.png, await canvasPicture(page)) : `the page says ${JSON.stringify(goodNote)}`);
}

// The page straight from disk, as a player might open it.
async function fromDisk(page) {
  for (const game of ['tarnok', 'gusherquest']) {
    const before = page.errors.length;
    await page.goto(`file://${siteDir}/${game}.html`);
    await page.until('pc.framesDrawn() > 0');
    check(`${game} opened from file:// draws its screen`,
          page.errors.length > before ? JSON.stringify(page.errors[before]) : null);
  }
}

// A page whose program did not come along says so instead of showing nothing.
async function missingProgram(page) {
  const dir = path.join(work, 'site-without-program');
  fs.mkdirSync(dir);
  for (const f of ['tarnok.html', 'page.css', 'store.js', 'pc.js', 'touch.js']) fs.copyFileSync(path.join(siteDir, f), path.join(dir, f));
  const before = page.errors.length;
  await page.goto(`file://${dir}/tarnok.html`);
  const line = await page.eval('document.getElementById("ended").hidden ? null : document.getElementById("ended").textContent');
  check('a page without its program says it could not be loaded',
        /could not be loaded/.test(line || '') && page.errors.length === before ? null : `the line is ${JSON.stringify(line)}`);
}

// Main-thread time of the tab over a few seconds while the game waits for a key.
async function idleCpu(page, origin, game) {
  await page.goto(`${origin}/${game}.html${game === 'tarnok' ? '?args=/C' : ''}`);
  await page.eval('pc.idle()');
  await page.send('Performance.enable');
  const metric = async () => {
    const {metrics} = await page.send('Performance.getMetrics');
    const m = Object.fromEntries(metrics.map(x => [x.name, x.value]));
    return {task: m.TaskDuration, at: m.Timestamp};
  };
  const a = await metric();
  await new Promise(r => setTimeout(r, 3000));
  const b = await metric();
  return (100 * (b.task - a.task)) / (b.at - a.at);
}

(async () => {
  const server = await serve(siteDir);
  const origin = `http://127.0.0.1:${server.address().port}`;
  const browser = await Browser.launch();
  // The page's checks on phones, storage and tabs run meanwhile in browsers of their own
  // (a tab out of sight is slowed down, so each browser plays in one tab at a time).
  const checks = {...pageChecks, ...networkChecks, ...touchChecks, ...hintChecks};
  const groups = [['touchPlay', 'keySizes', 'quitKey', 'screenTaps', 'deviceKeyboard', 'steadyCursor'], ['pictureSizes', 'cursorBlink', 'keyboardAndAccess', 'liveRegion', 'storageFailures', 'twoTabs'],
                  ['networks', 'fullStorage'], ['hintChecks']];
  const pageBrowsers = await Promise.all(groups.map(() => Browser.launch()));
  const pageParts = Promise.all(groups.map(async (parts, i) => {
    const ctx = {browser: pageBrowsers[i], origin, check, runNative, work, siteDir, nativeDir};
    for (const part of parts) await checks[part](ctx);
  }));
  try {
    const page = await browser.newPage();
    await scriptRuns(page, origin);
    await realKeys(page, origin);
    await keyMapping(page, origin);
    await refusedSetting(page, origin);
    await saveFile(page, origin);
    await fromDisk(page);
    await missingProgram(page);
    for (const game of ['tarnok', 'gusherquest']) {
      const cpu = await idleCpu(page, origin, game);
      console.log(`note ${game} waiting for a key: the tab's main thread busy ${cpu.toFixed(2)} % of the time`);
    }
    const errors = page.errors.map(e => (e.exception ? e.exception.description : e.text));
    check('no uncaught errors in the pages', errors.length ? errors.join('\n') : null);
    await pageParts;
  } finally {
    await pageParts.catch(() => {});
    for (const b of pageBrowsers) await b.close();
    await browser.close();
    await server.stop();
    fs.rmSync(work, {recursive: true, force: true});
  }
  console.log(failures ? `${failures} browser check(s) failed` : 'all browser checks passed');
  process.exit(failures ? 1 : 0);
})().catch(e => {
  console.error(`browser test broke off: ${e.stack || e}`);
  process.exit(1);
});
