// @ts-check
// The play page offline: every file of the page kept in the browser's cache when it is first
// loaded; each request is answered from the network when there is one (so a new version shows
// at once) and from the cache otherwise.

const CACHE = 'river-crossing-play-1';
const FILES = ['./', 'index.html', 'play.css', 'main.js', 'engine.js', 'game.js', 'scene.js',
  'share.js', 'words.js', 'answer.js', 'examples.js', 'play-engine.js', 'play-engine.wasm'];

/** @type {any} the service worker's global scope (its types are not the page's) */
const worker = self;

worker.addEventListener('install', (/** @type {any} */ event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => worker.skipWaiting()));
});

worker.addEventListener('activate', (/** @type {any} */ event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('river-crossing-play-') && n !== CACHE)
      .map((n) => caches.delete(n))))
    .then(() => worker.clients.claim()));
});

worker.addEventListener('fetch', (/** @type {any} */ event) => {
  /** @type {Request} */
  const request = event.request;
  if (request.method !== 'GET') return;
  event.respondWith(fetch(request).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      caches.open(CACHE).then((cache) => cache.put(request, copy));
    }
    return response;
  }).catch(() => caches.match(request, { ignoreSearch: true }).then((kept) => kept ?? Response.error())));
});
