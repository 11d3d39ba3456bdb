// Keeps the game playable with no network: every file of one build is cached under that build's
// version on the first visit, and later visits are served from that cache. A new build comes with
// a new version (the build writes it into this file), is cached whole beside the old one, and then
// replaces it; the page names each file with its own version, so no visit mixes two builds.
'use strict';

const VERSION = '@GAME_VERSION@';
const PREFIX = 'stickman-flight-';
const CACHE = PREFIX + VERSION;
const FILES = @GAME_CACHED_FILES@;

// The versioned files may come from the browser's cache (a name is one content); the page is asked
// of the server again, so that the cache never keeps an older page than this build's.
self.addEventListener('install', (event) => {
  const requests = FILES.map((file) => new Request(file, { cache: file === './' ? 'no-cache' : 'default' }));
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(requests)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith(PREFIX) && n !== CACHE)
      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

// The page itself is asked of the network first (a new build shows at once when online), and
// comes from the cache when the network fails; its files come from the cache first.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  if (request.mode === 'navigate') {
    event.respondWith(fetch(request).catch(() =>
      caches.open(CACHE).then((cache) => cache.match('./', { ignoreSearch: true }))
        .then((page) => page || Response.error())));
    return;
  }
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(request))
    .then((cached) => cached || fetch(request)));
});
