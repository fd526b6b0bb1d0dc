// The page's service worker: on the first visit it keeps every file of the page in a cache named after
// their content, and from then on the page comes from there, with the network or without it. A new build
// has new content, so a new cache: the browser installs it while a visit runs, it takes over at once and
// drops the old one, and the next visit shows the new build. The build puts CACHE (the cache's name) and
// FILES (the page's files, the page itself as './') before this script.
/* global CACHE, FILES */
'use strict';

const PREFIX = CACHE.slice(0, CACHE.lastIndexOf('-') + 1);
// The page under its own name is the page kept as './': it is fetched once.
const INDEX = new URL('index.html', self.location).href;

// Each file fetched from the server past the browser's HTTP cache, which a server's caching headers may
// have let keep an older build's copy; a file the server does not give fails the install.
const keep = (cache, file) => fetch(new Request(file, { cache: 'reload' })).then((response) => {
  if (!response.ok)
    throw new Error(`${file}: ${response.status} ${response.statusText}`);
  return cache.put(file, response);
});

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE)
    .then((cache) => Promise.all(FILES.map((file) => keep(cache, file))))
    .then(() => self.skipWaiting()));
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
  const asked = event.request.url.split(/[?#]/)[0];
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(event.request, { ignoreSearch: true })
      .then((kept) => kept || (asked === INDEX ? cache.match('./') : undefined)))
    .then((kept) => kept || fetch(event.request)));
});
