// The page's files, kept for play without a network. The cache is named after the game's
// version and the files' digest (the build fills both in), so a new page replaces the old copy
// whole and two builds of one version never mix; and after the page's address, so copies of
// the page at two addresses of one site keep their own.
'use strict';
var SCOPE = self.registration.scope;
var CACHE = 'trishot-@VERSION@-@DIGEST@ ' + SCOPE;
var FILES = [@FILES@];

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    // Checked with the server, not taken from the browser's HTTP cache unasked: the copy must
    // be this version's; a server that validates sends a file the page just fetched only once.
    return cache.addAll(FILES.map(function (f) { return new Request(f, { cache: 'no-cache' }); }));
  }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf('trishot-') === 0 && name.slice(-SCOPE.length - 1) === ' ' + SCOPE &&
             name !== CACHE;
    }).map(function (name) { return caches.delete(name); }));
  }).then(function () { return self.clients.claim(); }));
});

// The test mode (a query with headless, dump, screenshot or input) runs the files it was given:
// from the network, the copy only when there is none.
function testMode(url) {
  if (!url) return false;
  var query = new URL(url).searchParams;
  return ['headless', 'dump', 'screenshot', 'input'].some(function (k) { return query.has(k); });
}

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  var page = request.mode === 'navigate' ? request.url : request.referrer;
  var kept = function () {
    return caches.open(CACHE).then(function (cache) {
      return cache.match(request, { ignoreSearch: true });
    });
  };
  if (testMode(page)) {
    event.respondWith(fetch(request, { cache: 'no-store' }).catch(function (e) {
      return kept().then(function (hit) { if (hit) return hit; throw e; });
    }));
    return;
  }
  event.respondWith(kept().then(function (hit) { return hit || fetch(request); }));
});
