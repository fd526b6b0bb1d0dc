// The page's service worker: on the first visit it keeps every file of the page in a cache named after
// their content, and from then on the page comes from there, with the network or without it. A new build
// has new content, so a new cache: the browser installs it while a visit runs, it takes over at once and
// drops the old one, and the next visit shows the new build. The build puts CACHE (the cache's name) and
// FILES (the page's files) before this script.
/* global CACHE, FILES */
'use strict';

const PREFIX = CACHE.slice(0, CACHE.lastIndexOf('-') + 1);

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((key) => key.startsWith(PREFIX) && key !== CACHE).map((key) => caches.delete(key))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET')
    return;
  // The page's address may carry a query; its files are the same for every one.
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(event.request, { ignoreSearch: true }))
    .then((kept) => kept || fetch(event.request)));
});
