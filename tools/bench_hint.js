// SPDX-License-Identifier: MIT
// tarnok's hint in headless Chromium: the time from asking to the answer (and the solver's
// memory) for the positions of a typical game, the built-in boards and patterns, on one
// thread (a page without cross-origin isolation) and on one a core (isolated); and the
// solver's download. DevTools' CPU throttling reaches pages, not their workers, so
// tools/bench_hint.sh runs this again with the processor's time cut to a quarter (a CPU
// quota) for the figures of a phone 4x slower.
//
//   node tools/bench_hint.js [SITE_DIR] [NATIVE_BUILD_DIR] [LABEL] [one|several|one,several]   (after scripts/build_web.sh and the native build)
'use strict';
const {execFileSync} = require('child_process');
const fs = require('fs');
const path = require('path');
const {Browser} = require('../tests/web/browser');
const {serve} = require('../tests/web/site_server');

const site = path.resolve(process.argv[2] || 'build-web/site');
const native = path.resolve(process.argv[3] || 'build');
const label = process.argv[4] || 'the CPU as it is';
// 'one' (not isolated: one thread), 'several' (isolated: one a core), or both.
const modes = (process.argv[5] || 'one,several').split(',');

// The 37 holes by grid row and column, and the jumps between them.
const cells = [[1, 3, 5], [2, 2, 6], [3, 1, 7], [4, 1, 7], [5, 1, 7], [6, 2, 6], [7, 3, 5]]
  .flatMap(([r, a, b]) => Array.from({length: b - a + 1}, (_, i) => [r, a + i]));
const holeAt = (r, c) => cells.findIndex(([R, C]) => R === r && C === c) + 1;
const jumps = cells.flatMap(([r, c], i) => [[0, -1], [-1, 0], [0, 1], [1, 0]]
  .map(([dr, dc]) => [i + 1, holeAt(r + dr, c + dc), holeAt(r + 2 * dr, c + 2 * dc)]).filter(([, o, t]) => o && t));
const withPegs = holes => Array.from({length: 37}, (_, i) => (holes.includes(i + 1) ? 1 : 0));
const without = holes => Array.from({length: 37}, (_, i) => (holes.includes(i + 1) ? 0 : 1));
const list = b => b.flatMap((x, i) => (x ? [i + 1] : [])).join(',');
const jump = (b, from, to) => {
  const j = jumps.find(([f, , t]) => f === from && t === to);
  const n = [...b];
  [n[j[0] - 1], n[j[1] - 1], n[j[2] - 1]] = [0, 0, 1];
  return n;
};

// The positions: Letter E from the standard board as tarnok-solve wins it, after 0, 5, 10,
// 15 and 20 jumps; the same game gone wrong at its 8th jump (17 over 18 into 19, a loss),
// played on by the first jump left, after 8, 10, 15 and 20; each built-in board and pattern.
const standard = without([19]);
const letterE = withPegs([1, 2, 3, 5, 11, 18, 19, 20, 25, 31, 35, 36, 37]);
const wonMoves = execFileSync(path.join(native, 'tarnok-solve'), ['--start', list(standard), '--end', list(letterE)],
                              {encoding: 'utf8'}).trim().split('\n').map(l => l.split(' - ').map(Number));
const positions = [];
let b = standard;
wonMoves.forEach(([f, t], k) => {
  if (k % 5 === 0) positions.push({name: `Letter E, won game, after ${k} jumps`, start: b, end: letterE});
  b = jump(b, f, t);
});
b = standard;
for (let k = 0; k <= 20; ++k) {
  if (k >= 8 && (k === 8 || k % 5 === 0)) positions.push({name: `Letter E, gone wrong at jump 8, after ${k} jumps`, start: b, end: letterE});
  const next = k < 7 ? wonMoves[k] : k === 7 ? [17, 19] : jumps.find(([f, o, t]) => b[f - 1] && b[o - 1] && !b[t - 1]);
  if (!next) break;
  b = jump(b, next[0], next[next.length - 1]);
}
positions.push(
  {name: 'Standard Tarnok (to the centre)', start: standard, end: withPegs([19])},
  {name: 'The Cross', start: withPegs([6, 12, 17, 18, 19, 20, 21, 26, 32]), end: withPegs([19])},
  {name: 'Angles', start: without([23]), end: withPegs([15])},
  {name: 'Corners', start: without([1, 3, 9, 15, 23, 29, 35, 37]), end: withPegs([19])},
  {name: 'One way', start: standard, end: without([5, 6, 7, 10, 11, 12, 13, 14, 24, 25, 26, 27, 28, 31, 32, 33])},
  {name: 'Cardinal points', start: standard, end: withPegs([1, 3, 4, 8, 9, 15, 19, 23, 29, 30, 34, 35, 37])},
  {name: 'Letter E', start: standard, end: letterE});

// The headers the site's service worker adds from the second visit on.
const isolation = {'Cross-Origin-Opener-Policy': 'same-origin', 'Cross-Origin-Embedder-Policy': 'require-corp'};

// Asks a fresh hint worker about one board: the time to load the solver, then to the answer.
const ask = (boards) => `new Promise(done => {
  const w = new Worker('hint_worker.js');
  let t = performance.now(), loadMs = 0;
  w.onmessage = e => {
    if (!e.data.answer) return;
    if (!loadMs) {
      loadMs = performance.now() - t;
      t = performance.now();
      w.postMessage({boards: ${JSON.stringify(boards)}});
      return;
    }
    done({ms: performance.now() - t, loadMs, ...e.data.answer});
    w.terminate();
  };
  // The board as its own endgame: no search, only the solver's load.
  w.postMessage({boards: ${JSON.stringify(boards.slice(0, 37).repeat(2))}});
})`;

(async () => {
  const size = f => (fs.existsSync(path.join(site, f)) ? fs.statSync(path.join(site, f)).size : 0);
  const kb = files => (files.reduce((s, f) => s + size(f), 0) / 1e3).toFixed(0);
  console.log(`hint control on the page (hint.js): ${kb(['hint.js'])} kB; the solver when first asked: ` +
              `${kb(['hint_worker.js', 'hint-solver.js', 'hint-solver.wasm'])} kB on one thread, ` +
              `${kb(['hint_worker.js', 'hint-solver-threads.js', 'hint-solver-threads.wasm', 'hint-solver-threads.worker.js'])} kB on several`);
  for (const isolated of [false, true]) {
    if (!modes.includes(isolated ? 'several' : 'one')) continue;
    {
      const server = await serve(site, {headers: isolated ? isolation : {}});
      const browser = await Browser.launch();
      try {
        const page = await browser.newPage();
        await page.goto(`${server.origin}/index.html`);
        const isolatedNow = await page.eval('crossOriginIsolated');
        console.log(`\n${isolatedNow ? 'several threads (cross-origin isolated)' : 'one thread'}, ${label}:`);
        for (const p of positions) {
          const r = await page.eval(ask(p.start.join('') + p.end.join('')));
          console.log(`  ${p.name.padEnd(46)} ${(r.ms / 1000).toFixed(2).padStart(6)} s  ${r.kind.split(' ')[0].padEnd(5)} ` +
                      `memory ${(r.memoryBytes / 2 ** 20).toFixed(0).padStart(4)} MiB  (load ${r.loadMs.toFixed(0)} ms, ${r.threads} threads)`);
        }
        const {processInfo} = await browser.send('SystemInfo.getProcessInfo');
        console.log(`  CPU seconds of the renderer: ${processInfo.filter(p => p.type === 'renderer').reduce((s, p) => s + p.cpuTime, 0).toFixed(1)}`);
      } finally {
        await browser.close();
        await server.stop();
      }
    }
  }
})().catch(e => {
  console.error(`bench_hint: ${e.stack || e}`);
  process.exit(1);
});
