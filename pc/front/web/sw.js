// SPDX-License-Identifier: MIT
// The site's service worker: the files of one build kept in a cache of that build, each
// checked against the build's own SHA-256 before it is kept or preferred (so that a login
// page, an error page or a cut-off file is never taken for it), and served from the cache
// at once. A page asks the host, for a moment only, whether it has a new build (its
// worker's list differs): if so the new build's files are kept and served from then on,
// and the new build's worker takes over. A cache write that fails (storage full) loses
// nothing but the copy: the file is still served.
'use strict';
// Written by the build (site_files.cmake) as JSON: every file with its SHA-256 (hex), each
// game's own files, fetched once that game has started rather than at the first visit, and
// the files fetched only when the page asks for them.
const site = {stamp: '', files: {}, games: {}, whenAsked: []};  // the build's list
const cachePrefix = 'dos-games';
// How long a page waits for the host before the kept copy is served, and how much longer
// it waits, once the host has answered, for a new build's files.
const raceMs = 250;
const newBuildMs = 3000;
const scope = self.registration.scope;
const scopePath = new URL(scope).pathname;

const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));
const hex = buffer => [...new Uint8Array(buffer)].map(b => b.toString(16).padStart(2, '0')).join('');
const keyOf = name => new URL(name, scope).href;
const cacheOf = build => `${cachePrefix}-${build.stamp}`;

// The build files are served from: this worker's, or the host's newer one once its files
// are kept (until the newer build's own worker takes over).
let serving = site;

// The file of the site a request asks for ('index.html' for the folder), or null.
function siteName(url) {
  const u = new URL(url);
  if (u.origin !== self.location.origin || !u.pathname.startsWith(scopePath)) return null;
  const name = decodeURIComponent(u.pathname.slice(scopePath.length)) || 'index.html';
  return Object.hasOwn(serving.files, name) || Object.hasOwn(site.files, name) ? name : null;
}

// The host's answer for a file: {response, body, same} where same says whether it is the
// build's file (a plain 200 answer of the site's own origin with the bytes the build made).
async function fromHost(url, name, build = serving) {
  const response = await fetch(url, {cache: 'no-cache', credentials: 'same-origin'});
  let same = response.status === 200 && response.type === 'basic' && !response.redirected;
  const body = await response.arrayBuffer();
  if (same) same = hex(await crypto.subtle.digest('SHA-256', body)) === build.files[name];
  return {response, body, same};
}
// Every answer carries the headers that isolate the site from other origins (it loads
// nothing from them), so that from the second visit on tarnok's hint may run its search on
// every core, in memory its threads share.
const answer = ({response, body}) => {
  const headers = new Headers(response.headers);
  headers.set('Cross-Origin-Opener-Policy', 'same-origin');
  headers.set('Cross-Origin-Embedder-Policy', 'require-corp');
  return new Response(body, {status: response.status, statusText: response.statusText, headers});
};

// Keeps a build's file; a write that fails (no room, storage refused) keeps nothing and is
// no failure of the request. True once it is kept.
async function keep(name, got, build = serving) {
  try {
    const cache = await caches.open(cacheOf(build));
    await cache.put(keyOf(name), answer(got));
    return true;
  } catch (e) {
    return false;
  }
}

// A kept copy of a build's file, or null. Storage that is full or failing may take long to
// answer, or never answer: after cacheWaitMs there is no copy.
const cacheWaitMs = 1000;
async function kept(name, build = serving) {
  try {
    const copy = caches.match(keyOf(name), {cacheName: cacheOf(build)});
    return (await Promise.race([copy, sleep(cacheWaitMs).then(() => null)])) || null;
  } catch (e) {
    return null;
  }
}

// Keeps every file of a build not kept yet: from an older build's cache when the build did
// not change it, else from the host, but for the games' own files unless `all`, and never
// those fetched only when asked for (tarnok's solver, kept once a hint has loaded it). True
// when all of those are kept.
async function keepBuild(build, all) {
  const own = new Set(Object.values(build.games).flat());
  const asked = new Set(build.whenAsked || []);
  const done = await Promise.all(Object.keys(build.files).map(async name => {
    if (await kept(name, build)) return true;
    try {
      // This worker's own copy was checked as it was kept: the same bytes need no new check.
      const mine = build !== site && site.files[name] === build.files[name] ? await kept(name, site) : null;
      const old = mine || (await Promise.race([caches.match(keyOf(name)), sleep(cacheWaitMs).then(() => null)]));
      if (old) {
        const body = await old.arrayBuffer();
        if ((mine || hex(await crypto.subtle.digest('SHA-256', body)) === build.files[name]) &&
            (await keep(name, {response: old, body}, build))) return true;
      }
      if (asked.has(name) || (!all && own.has(name))) return true;
      const got = await fromHost(keyOf(name), name, build);
      return got.same && (await keep(name, got, build));
    } catch (e) {
      return false;  // no network: kept at a later visit
    }
  }));
  return done.every(Boolean);
}

self.addEventListener('install', e => e.waitUntil(keepBuild(site, false).then(() => self.skipWaiting())));

self.addEventListener('activate', e => e.waitUntil((async () => {
  for (const name of await caches.keys()) {
    if (name.startsWith(cachePrefix) && name !== cacheOf(site)) await caches.delete(name);
  }
  await self.clients.claim();
})()));

// A page asks, once its game has started and the page is idle, for the rest of the site.
self.addEventListener('message', e => {
  if (e.data === 'keep-site') e.waitUntil(keepBuild(serving, true));
});

// The host's build as its worker script lists it, or null (no answer, not a worker).
async function hostBuild() {
  const response = await fetch(self.location.href, {cache: 'no-cache', credentials: 'same-origin'});
  if (response.status !== 200 || response.type !== 'basic' || response.redirected) return null;
  const listed = /^const site = (\{[\s\S]*?\n\});$/m.exec(await response.text());
  try {
    const build = listed ? JSON.parse(listed[1]) : null;
    return build && typeof build.stamp === 'string' && build.files && build.games ? build : null;
  } catch (e) {
    return null;
  }
}

// The host's build when it is newer and its pages' files are kept within ms, or null.
async function newerBuild(ms) {
  const end = Date.now() + ms;
  const timeUp = () => sleep(Math.max(0, end - Date.now())).then(() => null);
  try {
    const build = await Promise.race([hostBuild(), timeUp()]);
    if (!build || build.stamp === serving.stamp || build.stamp === site.stamp) return null;
    self.registration.update().catch(() => {});  // its own worker, to take over
    return (await Promise.race([keepBuild(build, false), timeUp()])) ? build : null;
  } catch (e) {
    return null;
  }
}

// The answers never wait for a copy to be kept: a full storage may take long to refuse it.
async function page(request, name, e) {
  const copy = await kept(name);
  const host = fromHost(request.url, name);
  host.catch(() => {});
  if (!copy) {
    // Nothing kept: what the host says (a login page, say) is all there is.
    const got = await host;
    if (got.same) e.waitUntil(keep(name, got));
    return answer(got);
  }
  // The host is asked for the page and for its build at once; a host that answers within a
  // moment is given a little longer to tell whether it has a new build.
  const newer = newerBuild(raceMs + newBuildMs);
  const got = await Promise.race([host, sleep(raceMs).then(() => null)]).catch(() => null);
  const build = got && (await newer);
  if (build) {
    serving = build;  // this page and all after it: the new build
    return (await kept(name)) || answer(got);
  }
  if (got && got.same) return answer(got);
  // The host is slow, gone, or answers with something else: the kept page.
  return copy;
}

async function file(request, name, e) {
  const copy = await kept(name);
  if (copy) return copy;
  const got = await fromHost(request.url, name);
  if (got.same) e.waitUntil(keep(name, got));
  return answer(got);
}

self.addEventListener('fetch', e => {
  const request = e.request;
  if (request.method !== 'GET') return;
  const name = siteName(request.url);
  if (name === null) return;  // not a file of this build: the browser's own way
  e.respondWith(request.mode === 'navigate' ? page(request, name, e) : file(request, name, e));
});
