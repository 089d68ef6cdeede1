// Keeps the game playable offline once it has been loaded. Network first, so a new build is
// picked up as soon as the server has it; the cached copy answers when the network fails, or
// when it has not answered within a few seconds (a network that connects but never answers
// would otherwise hide the copy for minutes). The page registers this worker once the game runs.
'use strict';
// The build's list of the page's files (written by web/site.py): the first download and the
// music the page fetches after it. One cache per build; older ones go when this one is active.
// A compressed answer is kept as the browser decoded it, so the copy needs no server.
importScripts('files.js');
var CACHE = 'parking-' + self.parkingFiles.build;
var FILES = self.parkingFiles.first;
// Kept when they come; a clip that does not come leaves the game without it, not without the copy.
var OPTIONAL = self.parkingFiles.music;
// How long the network has before the cached copy answers instead (ms).
var NETWORK_PATIENCE = 4000;

self.addEventListener('install', function (event) {
  // The page has just loaded these files (the music too, before it registers this worker): take them from the browser's HTTP cache where it
  // still holds them, so that a first visit does not download the game twice.
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    function keep(file) {
      return fetch(new Request(file, { cache: 'force-cache' })).then(function (response) {
        if (!response.ok) throw new Error(file + ': ' + response.status);
        return cache.put(file, response);
      });
    }
    return Promise.all(FILES.map(keep).concat(OPTIONAL.map(function (file) {
      return keep(file).catch(function () {});
    })));
  }).then(function () {
    return self.skipWaiting();
  }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (n) { return n !== CACHE; }).map(function (n) {
      return caches.delete(n);
    }));
  }).then(function () {
    return self.clients.claim();
  }));
});

function fromCache(request) {
  return caches.match(request, { ignoreSearch: true });
}

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(new Promise(function (resolve) {
    var answered = false;
    function answer(response) {
      if (answered || !response) return false;
      answered = true;
      resolve(response);
      return true;
    }
    // The network's answer, kept in the cache for the next time it fails.
    var network = fetch(request).then(function (response) {
      if (response.ok) {
        var copy = response.clone();
        caches.open(CACHE).then(function (cache) { return cache.put(request, copy); }).catch(function () {});
      }
      return response;
    });
    // Too slow: the cached copy, when there is one; else the network keeps its chance.
    var timer = setTimeout(function () { fromCache(request).then(answer); }, NETWORK_PATIENCE);
    network.then(function (response) {
      clearTimeout(timer);
      answer(response);
    }, function () {
      clearTimeout(timer);
      fromCache(request).then(function (hit) { answer(hit || Response.error()); });
    });
  }));
});
