// Keeps this build's page and files for offline play. The cache's name
// carries the build's version: a new build's worker fills its own cache,
// takes over at once and deletes the caches of older builds.
'use strict';
const cacheName = 'tractor-@TRACTOR_VERSION@';
const files = @TRACTOR_CACHED@;

self.addEventListener('install', (e) => {
  e.waitUntil(caches.open(cacheName).then((c) => c.addAll(files)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (e) => {
  e.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('tractor-') && n !== cacheName)
      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The page from the network while there is one (so a new build is seen),
// else the cached one; the hashed files never change, so the cache first.
self.addEventListener('fetch', (e) => {
  const req = e.request;
  if (req.method !== 'GET' || new URL(req.url).origin !== self.location.origin) return;
  if (req.mode === 'navigate') {
    e.respondWith(fetch(req).catch(() => caches.open(cacheName).then((c) => c.match('./'))));
    return;
  }
  e.respondWith(caches.open(cacheName).then((c) => c.match(req, { ignoreSearch: true }))
    .then((hit) => hit || fetch(req)));
});
