// SPDX-License-Identifier: MIT
// The site on real networks and full devices, in headless Chromium: a first visit that
// fetches the other game only once this one has started; a new build seen at the next
// visit from a host that sends no cache headers; a host that hangs or answers after 2 s
// (the games start from the kept copy within 1 s); a login page answering everything
// (never kept; the games start); the games offline; and storage nearly full (200 KB, 5 KB):
// the games load and a save made before still loads. Called by web_test.js.
'use strict';
const {execFileSync} = require('child_process');
const fs = require('fs');
const path = require('path');
const {serve} = require('./site_server');
const {typeLive, screenShows} = require('./page_test');

const repo = path.resolve(__dirname, '../..');

// The build's list of files and their SHA-256, as its service worker holds it, with its stamp.
function siteList(site) {
  const source = fs.readFileSync(path.join(site, 'sw.js'), 'utf8');
  const list = Object.fromEntries([...source.matchAll(/"([^"]+)": "([0-9a-f]{64})"/g)].map(m => [m[1], m[2]]));
  // The files fetched only when the page asks for them (tarnok's solver) are not kept ahead.
  for (const name of JSON.parse((/"whenAsked": (\[.*\])/.exec(source) || [0, '[]'])[1])) delete list[name];
  Object.defineProperty(list, 'stamp', {value: /"stamp": "(\w+)"/.exec(source)[1]});
  return list;
}

// A new build of the site: pc.js changed, and the worker's list made again as the build makes it.
function newBuild(site) {
  fs.appendFileSync(path.join(site, 'pc.js'), '\nwindow.newBuild = true;\n');
  execFileSync('cmake', [`-DSITE_DIR=${site}`, `-DSW_SOURCE=${path.join(repo, 'pc/front/web/sw.js')}`,
                         '-DGAMES=tarnok;gusherquest', '-P', path.join(repo, 'pc/front/web/site_files.cmake')]);
}

// The files the worker keeps (in the cache of the build with that stamp, or in any), each
// with the SHA-256 of the bytes kept.
const keptFiles = (stamp = '') => `(async () => {
  const out = {};
  for (const name of (await caches.keys()).filter(n => n.endsWith(${JSON.stringify(stamp)}))) {
    const cache = await caches.open(name);
    for (const request of await cache.keys()) {
      const body = await (await cache.match(request)).arrayBuffer();
      const hash = [...new Uint8Array(await crypto.subtle.digest('SHA-256', body))]
        .map(b => b.toString(16).padStart(2, '0')).join('');
      out[decodeURIComponent(new URL(request.url).pathname.slice(1))] = hash;
    }
  }
  return out;
})()`;

// What differs between the kept files and the build's list (all of it kept, nothing else).
function keptProblem(kept, list) {
  const wrong = Object.keys(kept).filter(n => kept[n] !== list[n]);
  if (wrong.length) return `kept other bytes for ${wrong.join(', ')}`;
  const missing = Object.keys(list).filter(n => !kept[n]);
  return missing.length ? `${missing.join(', ')} not kept` : null;
}

async function untilKept(page, list, timeoutMs = 20000) {
  const end = Date.now() + timeoutMs;
  let kept = {};
  while (Date.now() < end) {
    kept = await page.eval(keptFiles(list.stamp));
    if (!keptProblem(kept, list)) return null;
    await new Promise(r => setTimeout(r, 200));
  }
  return keptProblem(kept, list);
}

async function started(page, game, timeoutMs = 20000) {
  try {
    return await page.until('window.pc && pc.framesDrawn() > 0 && pc.firstFrameMs()', timeoutMs);
  } catch (e) {
    const text = await page.eval('document.body ? document.body.innerText.slice(0, 80) : ""').catch(() => '');
    // What the page loaded, and how long each took: the one that did not come is the cause.
    const loaded = await page.eval(`performance.getEntriesByType('resource').map(r =>
      r.name.replace(/.*\\//, '') + ' ' + r.duration.toFixed(0) + ' ms').join(', ')`).catch(() => '');
    throw new Error(`${game} did not start (the page shows ${JSON.stringify(text)}; it loaded ${loaded})`);
  }
}

async function networks(ctx) {
  const {browser, check, siteDir, work} = ctx;
  const site = path.join(work, 'network-site');
  fs.cpSync(siteDir, site, {recursive: true});
  // A host that sends no cache headers, with files ten days old: a browser takes such a
  // file for fresh for a day unless it is asked to revalidate.
  const server = await serve(site, {lastModifiedDays: 10});
  const origin = server.origin;
  const page = await browser.newPage();
  const attempt = async (name, f) => {
    let problem;
    try {
      problem = await f();
    } catch (e) {
      problem = e.message;
    }
    check(name, problem);
  };
  try {
    await attempt("a first visit fetches the other game's program only once this one has started, at idle", async () => {
      await page.goto(`${origin}/tarnok.html`);
      await started(page, 'tarnok');
      const firstFrameAt = await page.eval('performance.timeOrigin + pc.firstFrameMs()');
      const problem = await untilKept(page, siteList(site));
      const other = server.log.find(r => r.name === 'gusherquest.js');
      return problem || (!other ? 'it was never fetched'
        : other.at < firstFrameAt + 1000 ? `fetched ${(other.at - firstFrameAt).toFixed(0)} ms after the first frame` : null);
    });

    // Found at the next visit: kept by its end, and played by it when the host answered within
    // the moment the page waits (else, as a loaded machine may make it, by the visit after).
    await attempt('a new build on a host without cache headers is found at the next visit', async () => {
      newBuild(site);
      await page.goto(`${origin}/tarnok.html`);
      await started(page, 'tarnok');
      const playedAtOnce = await page.eval('window.newBuild === true');
      const list = siteList(site);
      const problem = await untilKept(page, list);
      if (problem) return `the next visit did not keep it: ${problem}`;
      if (playedAtOnce) return null;
      // The new build's own worker takes over once it has kept the build, and then drops the
      // old build's copy: the visit after that is the one that must play it. Its activation
      // waits for what the old worker still does (keeping the rest of the site), which on a
      // busy machine takes seconds.
      await page.until(`(async () => {
        const r = await navigator.serviceWorker.getRegistration();
        const names = await caches.keys();
        return !!r && !r.installing && !r.waiting && !!r.active && r.active.state === 'activated' &&
               names.length > 0 && names.every(n => n.endsWith(${JSON.stringify(list.stamp)}));
      })()`, 30000).catch(() => {});
      await page.goto(`${origin}/tarnok.html`);
      await started(page, 'tarnok');
      if (await page.eval('window.newBuild === true')) return null;
      // What the worker held then, for whoever reads the failure.
      const state = await page.eval(`(async () => {
        const r = await navigator.serviceWorker.getRegistration();
        return JSON.stringify({caches: await caches.keys(), installing: !!(r && r.installing),
                               waiting: !!(r && r.waiting), active: r && r.active && r.active.state});
      })()`);
      return `the visit after it still played the old build (new build ${list.stamp}; ${state})`;
    });

    for (const [mode, what] of [['hang', 'takes the connection and never answers'], ['slow', 'answers after 2 s']]) {
      server.mode = mode;
      for (const game of ['tarnok', 'gusherquest']) {
        // The kept site is shown without waiting for the host: a host that never answers could
        // not have given the frame, and a slow one not before its delay. (How soon the frame
        // comes is a figure of the benchmark, not a check: the machine's load moves it.)
        await attempt(`a host that ${what}: ${game}'s first frame comes from the kept site, not the host`, async () => {
          await page.goto(`${origin}/${game}.html`);
          const ms = await started(page, game);
          return mode === 'hang' || ms < server.delayMs ? null
            : `after ${ms.toFixed(0)} ms, not before the host's answer at ${server.delayMs} ms`;
        });
      }
    }

    server.mode = 'login';
    for (const game of ['tarnok', 'gusherquest']) {
      await attempt(`a login page answering everything: ${game} starts, and nothing of it is kept`, async () => {
        await page.goto(`${origin}/${game}.html`);
        await started(page, game);
        await new Promise(r => setTimeout(r, 500));  // the worker's own requests behind the page
        return keptProblem(await page.eval(keptFiles()), siteList(site));
      });
    }
    // A first visit behind the login page: the player sees it, and nothing is kept.
    const fresh = await serve(site);
    fresh.mode = 'login';
    await attempt('a first visit behind a login page shows it and keeps nothing', async () => {
      await page.goto(`${fresh.origin}/tarnok.html`);
      await new Promise(r => setTimeout(r, 500));
      const shown = await page.eval('document.body.innerText');
      const kept = await page.eval(keptFiles());
      return !shown.includes('Please log in') ? `it shows ${JSON.stringify(shown.slice(0, 100))}`
        : Object.keys(kept).length ? `it kept ${Object.keys(kept).join(', ')}` : null;
    });
    await fresh.stop();

    await server.stop();
    for (const game of ['tarnok', 'gusherquest']) {
      await attempt(`with the host gone afterwards, ${game} starts from the kept site`, async () => {
        await page.goto(`${origin}/${game}.html`);
        await started(page, game);
        return null;
      });
    }
  } finally {
    await server.stop().catch(() => {});
    await page.close();
  }
}

// Storage nearly full: the site's kept copy gone (as a browser clears it for room) and
// the quota far below what the site needs. The games load from the host, the worker's
// failed writes are no failure, and a save made before still loads, with no word of a
// failed save.
async function fullStorage(ctx) {
  const {browser, check, siteDir} = ctx;
  const server = await serve(siteDir);
  const origin = server.origin;
  const page = await browser.newPage();
  try {
    await page.goto(`${origin}/tarnok.html`);
    await started(page, 'tarnok');
    await page.until('navigator.serviceWorker.ready.then(() => true)');
    await page.eval('pc.idle()');
    await typeLive(page, [' ', 'ArrowUp', 'ArrowUp', ' ', 'ArrowDown', 'ArrowDown', 'Enter', 'm', 's']);
    const saved = await screenShows(page, /Saved/);
    for (const quota of [200e3, 5e3]) {
      let problem = saved ? null : 'the first save failed';
      try {
        await page.eval('caches.keys().then(ks => Promise.all(ks.map(k => caches.delete(k))))');
        await page.send('Storage.overrideQuotaForOrigin', {origin, quotaSize: quota});
        for (const game of ['gusherquest', 'tarnok', 'tarnok']) {
          await page.goto(`${origin}/${game}.html`);
          // Storage this full may be slow to answer (each of its steps is given 5 s).
          await started(page, game, 40000);
        }
        await page.eval('pc.idle()');
        const note = await page.eval('pc.note()');
        await typeLive(page, ['m', 'l']);
        const loaded = await screenShows(page, /Loaded/, 300);
        if (!problem) {
          problem = !loaded ? `the old save did not load (the page says ${JSON.stringify(note)})`
            : /could not save|Error\b/.test(note) ? `the page says ${JSON.stringify(note)}` : null;
        }
      } catch (e) {
        problem = e.message;
      } finally {
        await page.send('Storage.overrideQuotaForOrigin', {origin}).catch(() => {});
      }
      check(`a quota of ${quota / 1000} KB on a second visit: both games load and the old save loads`, problem);
    }
  } finally {
    await page.close();
    await server.stop();
  }
}

module.exports = {networks, fullStorage};
