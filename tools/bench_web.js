// The browser build's figures in headless Chromium: each game page's weight, the time
// from load to its first frame, and the tab's CPU while the game waits for a key.
//
//   node tools/bench_web.js [SITE_DIR]      (after scripts/build_web.sh; default build-web/site)
'use strict';
const fs = require('fs');
const path = require('path');
const {Browser} = require('../tests/web/browser');

const site = path.resolve(process.argv[2] || 'build-web/site');
const loads = 7;         // first-frame times: the median of this many loads
const idleSeconds = 10;  // CPU: measured over this long

const median = xs => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// Seconds of processor time the browser's renderer processes have used so far.
async function rendererCpu(browser) {
  const {processInfo} = await browser.send('SystemInfo.getProcessInfo');
  return processInfo.filter(p => p.type === 'renderer').reduce((sum, p) => sum + p.cpuTime, 0);
}

(async () => {
  const browser = await Browser.launch();
  try {
    const page = await browser.newPage();
    console.log(`${'page'.padEnd(22)} ${'weight'.padStart(9)} ${'first frame'.padStart(12)} ` +
                `${'idle CPU'.padStart(9)} ${'main thread'.padStart(12)}`);
    for (const [game, query] of [['tarnok', ''], ['tarnok', '?args=/C'], ['gusherquest', '']]) {
      const files = [`${game}.html`, 'page.css', 'pc.js', `${game}.js`];
      const bytes = files.reduce((sum, f) => sum + fs.statSync(path.join(site, f)).size, 0);
      const url = `file://${site}/${game}.html${query}`;
      const frames = [];
      for (let i = 0; i < loads; ++i) {
        await page.goto(url);
        frames.push(await page.until('pc.firstFrameMs()'));
      }
      await page.eval('pc.idle()');
      await page.send('Performance.enable');
      const metrics = async () => Object.fromEntries((await page.send('Performance.getMetrics')).metrics
        .map(m => [m.name, m.value]));
      const cpu0 = await rendererCpu(browser), m0 = await metrics();
      await new Promise(r => setTimeout(r, idleSeconds * 1000));
      const cpu1 = await rendererCpu(browser), m1 = await metrics();
      const seconds = m1.Timestamp - m0.Timestamp;
      const idle = (100 * (cpu1 - cpu0)) / seconds;
      const main = (100 * (m1.TaskDuration - m0.TaskDuration)) / seconds;
      console.log(`${(game + query).padEnd(22)} ${(bytes / 1e6).toFixed(2).padStart(6)} MB ` +
                  `${median(frames).toFixed(0).padStart(9)} ms ${idle.toFixed(2).padStart(7)} % ` +
                  `${main.toFixed(2).padStart(10)} %`);
    }
  } finally {
    await browser.close();
  }
})().catch(e => {
  console.error(`bench_web: ${e.stack || e}`);
  process.exit(1);
});
