// The service worker: keeps every file of the page, so that the page starts again without a
// network. The build writes in the file list with each file's SHA-256 and a cache name made
// from the files' contents: a new build is a new cache, and the old one goes once the new one
// is in place.
'use strict';

const CACHE = 'tile9-@TILE9_SITE_VERSION@';
const FILES = [
@TILE9_SITE_FILES@];

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, '0')).join('');
}

// What a first visit's page loaded itself and left here for the worker (page.js): the
// worker's own fetch would load it again where the browser keeps no HTTP cache.
const PAGE_LOADS = 'tile9-page-loads';

async function ofThisVersion(response, sha256) {
  if (!response || !response.ok) return null;
  const body = await response.clone().arrayBuffer();
  return hex(await crypto.subtle.digest('SHA-256', body)) === sha256 ? response : null;
}

// A file as the build made it: the page's own load of it, or the copy the browser's HTTP cache
// has (the page has just loaded most files), or else the network's; whichever is the file this
// worker lists (not an older version's).
async function fetchChecked(url, sha256) {
  const left = await ofThisVersion(await caches.match(url, {cacheName: PAGE_LOADS}), sha256);
  if (left) return left;
  for (const mode of ['force-cache', 'reload']) {
    const response = await ofThisVersion(await fetch(new Request(url, {cache: mode})), sha256);
    if (response) return response;
  }
  throw new Error(`${url} is not the file of this version`);
}

async function keepFiles() {
  const cache = await caches.open(CACHE);
  await Promise.all(FILES.map(async ([name, sha256]) => {
    // The page itself was loaded as the folder's address: one fetch for both names.
    const response = await fetchChecked(name === 'index.html' ? './' : name, sha256);
    await cache.put(name, response.clone());
    if (name === 'index.html') await cache.put('./', response);
  }));
  await caches.delete(PAGE_LOADS);
}

self.addEventListener('install', (event) => {
  event.waitUntil(keepFiles().then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names
        .filter((name) => name.startsWith('tile9-') && name !== CACHE)
        .map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

// The kept files first, the network for anything else of this site.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    caches.open(CACHE)
      .then((cache) => cache.match(request, {ignoreSearch: true}))
      .then((kept) => kept || fetch(request)));
});
