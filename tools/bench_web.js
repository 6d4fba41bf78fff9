// SPDX-License-Identifier: MIT
// The browser build's figures in headless Chromium: each game page's weight (with its
// on-screen keys, tarnok's hint control (not its solver: tools/bench_hint.js), its worker,
// manifest and icons), the time from load to its first frame,
// and the tab's CPU while the game waits for a key, in a desktop window and on a phone
// (390 x 844, touch, the on-screen keys shown).
//
//   node tools/bench_web.js [SITE_DIR]      (after scripts/build_web.sh; default build-web/site)
'use strict';
const fs = require('fs');
const path = require('path');
const {Browser} = require('../tests/web/browser');

const site = path.resolve(process.argv[2] || 'build-web/site');
const loads = 7;         // first-frame times: the median of this many loads
const settleSeconds = 3;  // CPU: measured from this long after the game sits waiting (once the
                          // load's own work is done: the WebAssembly's optimised compile, the
                          // garbage of the loads before)
const idleSeconds = 20;   // and over this long

const median = xs => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// Seconds of processor time the browser's processes of a type have used so far: the
// renderers (the tab's own work), the GPU process (where the browser's display
// compositor draws the tab's frames in software).
async function cpuOf(browser, type) {
  const {processInfo} = await browser.send('SystemInfo.getProcessInfo');
  return processInfo.filter(p => p.type === type).reduce((sum, p) => sum + p.cpuTime, 0);
}

(async () => {
  console.log(`${'page'.padEnd(28)} ${'weight'.padStart(9)} ${'first frame'.padStart(12)} ` +
              `${'idle CPU'.padStart(9)} ${'main thread'.padStart(12)} ${'compositor'.padStart(11)}`);
  const cases = [['tarnok', '', false], ['tarnok', '?args=/C', false], ['gusherquest', '', false],
                 ['tarnok', '', true], ['gusherquest', '', true]];
  for (const [game, query, phone] of cases) {
    // A browser of its own for each page, so that the renderers' CPU is that page's alone
    // (a closed page's renderer goes on working for a while as it winds down).
    const browser = await Browser.launch();
    try {
      const page = await browser.newPage(phone ? 390 : 1024, phone ? 844 : 768, {record: false});
      if (phone) {
        await page.send('Emulation.setDeviceMetricsOverride', {width: 390, height: 844, deviceScaleFactor: 1,
                                                               mobile: true});
        await page.send('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 5});
      }
      const files = [`${game}.html`, 'page.css', 'store.js', 'pc.js', 'touch.js', 'reader.js', 'hint.js', `${game}.js`, 'sw.js',
                     `${game}.webmanifest`, `icons/${game}-32.png`, `icons/${game}-256.png`];
      const bytes = files.reduce((sum, f) => sum + (fs.existsSync(path.join(site, f)) ? fs.statSync(path.join(site, f)).size : 0), 0);
      const url = `file://${site}/${game}.html${query}`;
      const frames = [];
      for (let i = 0; i < loads; ++i) {
        await page.goto(url);
        frames.push(await page.until('pc.firstFrameMs()'));
      }
      await page.eval('pc.idle()');
      await new Promise(r => setTimeout(r, settleSeconds * 1000));
      await page.send('Performance.enable');
      const metrics = async () => Object.fromEntries((await page.send('Performance.getMetrics')).metrics
        .map(m => [m.name, m.value]));
      const cpu0 = await cpuOf(browser, 'renderer'), gpu0 = await cpuOf(browser, 'GPU'), m0 = await metrics();
      await new Promise(r => setTimeout(r, idleSeconds * 1000));
      const cpu1 = await cpuOf(browser, 'renderer'), gpu1 = await cpuOf(browser, 'GPU'), m1 = await metrics();
      const seconds = m1.Timestamp - m0.Timestamp;
      const idle = (100 * (cpu1 - cpu0)) / seconds;
      const main = (100 * (m1.TaskDuration - m0.TaskDuration)) / seconds;
      const compositor = (100 * (gpu1 - gpu0)) / seconds;
      const name = `${game}${query}${phone ? ' (phone)' : ''}`;
      console.log(`${name.padEnd(28)} ${(bytes / 1e6).toFixed(2).padStart(6)} MB ` +
                  `${median(frames).toFixed(0).padStart(9)} ms ${idle.toFixed(2).padStart(7)} % ` +
                  `${main.toFixed(2).padStart(10)} % ${compositor.toFixed(2).padStart(9)} %`);
    } finally {
      await browser.close();
    }
  }
})().catch(e => {
  console.error(`bench_web: ${e.stack || e}`);
  process.exit(1);
});
