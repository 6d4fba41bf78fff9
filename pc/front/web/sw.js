// SPDX-License-Identifier: MIT
// The site's service worker: every file of the site kept in a cache at the first visit,
// each request answered from the network when there is one (so a new version is what
// the next visit gets, and it replaces the cached one) and from the cache when not. Each
// answer comes with the headers that isolate the site from other origins, so that tarnok's
// hint, from the second visit on, may run its search on every core (shared memory).
'use strict';
const cacheName = 'dos-games';
const siteFiles = ['./', 'index.html', 'page.css', 'store.js', 'pc.js', 'touch.js',
                   'tarnok.html', 'tarnok.js', 'tarnok.webmanifest',
                   'gusherquest.html', 'gusherquest.js', 'gusherquest.webmanifest',
                   'hint.js', 'icons/tarnok-32.png', 'icons/tarnok-256.png', 'icons/gusherquest-32.png',
                   'icons/gusherquest-256.png'];
// tarnok's solver is fetched only when a hint is first asked for, and kept from then on.

self.addEventListener('install', e => {
  // A file that is missing (an icon the build could not make) does not stop the rest.
  e.waitUntil(caches.open(cacheName).then(cache => Promise.all(siteFiles.map(f => cache.add(f).catch(() => {}))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', e => e.waitUntil(self.clients.claim()));

// The site loads nothing from other origins, so it loses nothing by refusing them.
function isolated(response) {
  if (response.type === 'opaque' || response.status === 0) return response;
  const headers = new Headers(response.headers);
  headers.set('Cross-Origin-Opener-Policy', 'same-origin');
  headers.set('Cross-Origin-Embedder-Policy', 'require-corp');
  return new Response(response.body, {status: response.status, statusText: response.statusText, headers});
}

self.addEventListener('fetch', e => {
  const request = e.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  e.respondWith((async () => {
    const cache = await caches.open(cacheName);
    try {
      const response = await fetch(request);
      if (response.ok) await cache.put(request, response.clone());
      return isolated(response);
    } catch (err) {
      const kept = await cache.match(request, {ignoreSearch: true});
      if (kept) return isolated(kept);
      throw err;
    }
  })());
});
