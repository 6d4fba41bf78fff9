// SPDX-License-Identifier: MIT
// tarnok's hint on a phone (390 x 844, touch), in headless Chromium: a game from the standard
// board to the Cardinal points played by asking for a hint after every jump and tapping
// "Play it", ending on the native program's picture for the keys the page typed; every
// verdict on the way, and at lost boards, the same as tarnok-solve's on the same boards; a
// board that needs more memory than the page gives the solver refused plainly, with the game
// going on; Cancel stopping the search at once; no worker, no hint. Called by web_test.js.
'use strict';
const {execFileSync} = require('child_process');
const path = require('path');
const {decodePng, firstDifference} = require('./png');
const {keyScript, phonePage, tapAt, tapKeys} = require('./page_test');

const holeList = bits => bits.flatMap((b, i) => (b ? [i + 1] : [])).join(',');
const withPegs = holes => Array.from({length: 37}, (_, i) => (holes.includes(i + 1) ? 1 : 0));
const cardinalPoints = [1, 3, 4, 8, 9, 15, 19, 23, 29, 30, 34, 35, 37];
const standard = Array.from({length: 37}, (_, i) => (i === 18 ? 0 : 1));
// A board with hole 4 empty and a long win, once said to need more than the page's solver may
// take (about 1.7 GiB): its levels, keyed under the mirror, counted their positions twice. Since
// the weighted pagoda functions no board known needs more than the page's room (this one about
// 90 MiB, every loss known 0.3 GiB at most): while tarnok-solve --memory 896M answers it, the
// page must answer it too; a board over the room gets the plain refusal.
const tooBig = {start: Array.from({length: 37}, (_, i) => (i === 3 ? 0 : 1)), end: withPegs([13, 18])};

// The save file that holds a board and an endgame and no jumps.
const saveOf = (start, end) => [0, ...start.flatMap((c, i) => [c, end[i]])];

async function screenPicture(page) {
  const url = await page.eval('pc.screenPng()');
  return decodePng(Buffer.from(url.slice(url.indexOf(',') + 1), 'base64'));
}

// Taps a control of the page by its id.
async function tapControl(page, id) {
  const at = await page.eval(`(() => { const b = document.getElementById(${JSON.stringify(id)});
    if (!b || b.hidden) return null; const r = b.getBoundingClientRect();
    return {x: r.left + r.width / 2, y: r.top + r.height / 2}; })()`);
  if (!at) throw new Error(`no #${id} to tap`);
  await tapAt(page, at.x, at.y);
}

// Makes a jump with the keys the game's own routing gives for it, as "Play it" does.
async function playJump(page, from, to) {
  await page.eval(`new Promise(done => pcPage.whenIdle(m => {
    const p = m._tarnok_keys_for_jump(${from}, ${to});
    const named = {U: 'ArrowUp', D: 'ArrowDown', L: 'ArrowLeft', R: 'ArrowRight', E: 'Enter'};
    for (let i = p; m.HEAPU8[i]; ++i) pcPage.press(named[String.fromCharCode(m.HEAPU8[i])]);
    done();
  }))`);
  await page.eval('pc.idle()');
}

// The board in play, from the game itself.
const boardNow = page => page.eval(`new Promise(done => pcPage.whenIdle(m => {
  const p = m._tarnok_boards_in_play();
  const b = [];
  for (let i = 0; i < 37; ++i) b.push(m.HEAPU8[p + i] === 49 ? 1 : 0);
  done(b);
}))`);

const hintText = page => page.eval('document.getElementById("hint-panel").hidden ? "" : document.getElementById("hint-text").textContent');

// Asks for a hint by the on-screen key and waits for the answer (not a progress line).
async function askHint(page, timeoutMs = 60000) {
  await page.eval('document.getElementById("hint-text").textContent = ""');
  await tapControl(page, 'hint-key');
  const end = Date.now() + timeoutMs;
  for (;;) {
    const t = await hintText(page);
    if (t && !/^Searching|^Looking/.test(t)) return t;
    if (Date.now() > end) throw new Error(`no answer within ${timeoutMs} ms (the hint says ${JSON.stringify(t)})`);
    await new Promise(r => setTimeout(r, 30));
  }
}

async function hintChecks(ctx) {
  const {browser, origin, check, runNative, nativeDir} = ctx;
  const solve = (start, end) => {
    try {
      return execFileSync(path.join(nativeDir, 'tarnok-solve'), ['--hint', '--start', holeList(start), '--end', holeList(end)],
                          {encoding: 'utf8'}).trim();
    } catch (e) {
      return `${e.stdout}`.trim() || `status ${e.status}`;
    }
  };
  const verdict = t => (/^This board can still be won/.test(t) ? 'win' : /^This board can no longer reach/.test(t) ? 'loss' : t);
  const page = await phonePage(browser, 390, 844);
  try {
    await page.goto(`${origin}/tarnok.html`);
    await page.eval('pc.idle()');
    // The standard board with the Cardinal points as its endgame, chosen by on-screen keys.
    await page.eval('pcRecorded.typed()');
    await tapKeys(page, ['M', 'V', 'C', 'P']);
    let board = [...standard];
    const differences = [];
    let problem = null, jumps = 0;
    for (; jumps < 40 && !problem; ++jumps) {
      const said = await askHint(page);
      const native = solve(board, withPegs(cardinalPoints));
      if (verdict(said) !== verdict(native)) differences.push(`after ${jumps} jumps the page says ${said}, tarnok-solve ${native}`);
      const m = /jump (\d+) over (\d+) into (\d+)\.$/.exec(said);
      if (!m) {
        problem = `after ${jumps} jumps the hint says ${JSON.stringify(said)}`;
        break;
      }
      const [from, over, to] = m.slice(1).map(Number);
      if (!board[from - 1] || !board[over - 1] || board[to - 1]) problem = `the hint's jump ${from} over ${over} into ${to} is not on the board`;
      [board[from - 1], board[over - 1], board[to - 1]] = [0, 0, 1];
      await tapControl(page, 'hint-play');
      await page.eval('pc.idle()');
      if ((await page.eval('pc.screenText()')).includes('Congratulations! You have won!')) {
        ++jumps;
        break;
      }
    }
    const typed = await page.eval('pcRecorded.typed()');
    const won = (await page.eval('pc.screenText()')).includes('Congratulations! You have won!');
    const native = runNative({game: 'tarnok', keys: keyScript(typed)});
    check('a phone: the standard board played to the Cardinal points by a hint and "Play it" at every jump, as natively with the keys they typed',
          problem || (differences.length ? differences.join('; ') : !won ? `no win after ${jumps} jumps`
            : firstDifference(native.png, await screenPicture(page))));

    // Lost boards: the standard endgame (the position classes), and the Letter E gone wrong
    // at its 8th jump (17 over 18 into 19 after tarnok-solve's first seven).
    await page.goto(`${origin}/tarnok.html`);
    await page.eval('pc.idle()');
    await tapKeys(page, [' ']);
    const atStart = await askHint(page);
    const nativeStart = solve(standard, withPegs([19]));
    await tapKeys(page, ['M', 'V', 'L', 'P']);
    const letterE = withPegs([1, 2, 3, 5, 11, 18, 19, 20, 25, 31, 35, 36, 37]);
    const firstSeven = [[6, 19], [4, 6], [7, 5], [20, 7], [18, 20], [31, 18], [8, 6]];
    for (const [from, to] of [...firstSeven, [17, 19]]) await playJump(page, from, to);
    const afterJump = await askHint(page);
    const nativeAfter = solve(await boardNow(page), letterE);
    check('at lost boards the hint says so, as tarnok-solve does',
          verdict(nativeAfter) !== 'loss' ? `tarnok-solve says ${nativeAfter} after the Letter E's 8th jump` : atStart !== nativeStart
            ? `on the standard board the page says ${JSON.stringify(atStart)}, tarnok-solve ${JSON.stringify(nativeStart)}`
            : afterJump !== nativeAfter ? `at the lost Letter E the page says ${JSON.stringify(afterJump)}, tarnok-solve ${JSON.stringify(nativeAfter)}` : null);

    // Again, from the session's answers: no search, so the panel never says it is looking.
    await page.eval(`window.hintTexts = [];
      new MutationObserver(() => hintTexts.push(document.getElementById('hint-text').textContent))
        .observe(document.getElementById('hint-text'), {childList: true, characterData: true, subtree: true}); 1`);
    const again = await askHint(page);
    const seen = await page.eval('hintTexts');
    check("a board asked about again is answered from the session's answers, without a search",
          again !== afterJump ? `it says ${JSON.stringify(again)}`
            : seen.some(t => /^Looking|^Searching/.test(t)) ? `it searched again: ${JSON.stringify(seen)}` : null);

    // The next visit: isolated by the service worker, so the solver runs on every core.
    await page.goto(`${origin}/tarnok.html`);
    await page.eval('pc.idle()');
    const isolated = await page.eval('crossOriginIsolated');
    check('from the second visit on the service worker makes the page cross-origin isolated', isolated ? null : 'it is not');
    await page.eval(`pc.loadSave(${JSON.stringify(saveOf(tooBig.start, tooBig.end))})`);
    await tapKeys(page, [' ', 'M', 'L']);
    // "Loaded" is flashed for a moment before play goes on.
    for (let i = 0; i < 200 && !(await boardNow(page)).some(Boolean); ++i) await new Promise(r => setTimeout(r, 30));

    // Cancel: the search stops at once (the tab's processes go quiet) and the game goes on.
    const cpu = async () => (await browser.send('SystemInfo.getProcessInfo')).processInfo
      .filter(p => p.type === 'renderer').reduce((s, p) => s + p.cpuTime, 0);
    await tapControl(page, 'hint-key');
    await page.until('/^Searching/.test(document.getElementById("hint-text").textContent)', 30000)
      .catch(async () => { throw new Error(`no progress line: the hint says ${JSON.stringify(await hintText(page))}`); });
    await tapControl(page, 'hint-cancel');
    const cancelled = await hintText(page);
    // With shared memory (as here) the search's threads stop at their next step; where there
    // is none, the browser ends the worker busy in its search within its grace of 2 s.
    await new Promise(r => setTimeout(r, 500));
    const c0 = await cpu();
    await new Promise(r => setTimeout(r, 1000));
    const busy = (await cpu()) - c0;
    await page.eval('pcRecorded.typed()');
    await tapKeys(page, ['ArrowRight']);
    const goesOn = (await page.eval('pcRecorded.typed()')).length === 1 && (await page.eval('pc.ended()')) === null;
    check('Cancel stops the search at once, and the game goes on',
          !/cancelled/.test(cancelled) ? `the hint says ${JSON.stringify(cancelled)}` : busy > 0.2
            ? `the tab used ${busy.toFixed(2)} s of processor time in a second, half a second after` : !goesOn ? 'the game did not take a key' : null);

    // More memory than the page gives: the plain refusal, as tarnok-solve words it.
    const refused = await askHint(page, 120000);
    await page.eval('pcRecorded.typed()');
    await tapKeys(page, ['ArrowLeft']);
    const stillGoes = (await page.eval('pcRecorded.typed()')).length === 1 && (await page.eval('pc.ended()')) === null;
    const nativeRefusal = (() => {
      try {
        execFileSync(path.join(nativeDir, 'tarnok-solve'), ['--memory', '896M', '--start', holeList(tooBig.start), '--end',
                                                            holeList(tooBig.end)], {encoding: 'utf8', stdio: 'pipe'});
        return 'no refusal';
      } catch (e) {
        return `${e.stderr}`;
      }
    })();
    // The estimate depends on the threads the search runs on; the words are the native one's.
    const need = /would need about ([0-9.]+) ([KMG]iB)/.exec(refused);
    const mib = need ? Number(need[1]) * {KiB: 1 / 1024, MiB: 1, GiB: 1024}[need[2]] : 0;
    // Once the levels are refused, the depth-first search goes on alone for a while; in the
    // page, slower than natively, that while is long enough to find this win at times.
    const wonInstead = /^This board can still be won: jump [0-9]+ over [0-9]+ into [0-9]+\.$/.test(refused);
    const fits = nativeRefusal === 'no refusal';
    check('a board needing more memory than the page gives gets the plain refusal (or the win its depth-first search finds first), one that fits its win, and the game goes on',
          fits ? (!wonInstead ? `the hint says ${JSON.stringify(refused)}` : !stillGoes ? 'the game did not take a key' : null)
          : !/would need about [0-9.]+ [KMG]iB \(estimated from its levels\)/.test(nativeRefusal) ? `tarnok-solve says ${JSON.stringify(nativeRefusal)}`
            : !wonInstead && (!/^Out of memory: this search would need about [0-9.]+ [KMG]iB \(estimated from its levels\), more than the 896 MiB this page may take\. The game goes on\.$/.test(refused) || mib <= 896)
              ? `the hint says ${JSON.stringify(refused)}` : !stillGoes ? 'the game did not take a key' : null);
  } finally {
    await page.close();
  }

  // No Worker in the page: the hint says so and the game goes on.
  const bare = await browser.newPage();
  try {
    await bare.send('Page.addScriptToEvaluateOnNewDocument', {source: 'delete window.Worker;'});
    await bare.goto(`${origin}/tarnok.html`);
    await bare.eval('pc.idle()');
    await bare.eval('pcPage.press("x"); pc.idle()');
    await bare.eval('document.getElementById("hint-ask").click()');
    await bare.until('document.getElementById("hint-text").textContent !== ""', 5000);
    const said = await hintText(bare);
    check('without a Worker the hint says there is none, and the game goes on',
          /^No hint in this browser/.test(said) && (await bare.eval('pc.ended()')) === null ? null : `it says ${JSON.stringify(said)}`);
  } finally {
    await bare.close();
  }
}

module.exports = {hintChecks};
