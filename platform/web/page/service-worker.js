// Keeps every file of the site, so that the page opens without the network once it has been
// visited. The build names the files and the cache, whose key changes whenever a file does; a
// new worker takes over once no page uses the old one, and deletes the old cache whole.
"use strict";

const cacheKey = "voltkit-unbuilt";
const siteFiles = ["./"];

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(cacheKey).then((cache) =>
    cache.addAll(siteFiles.map((file) => new Request(file, { cache: "reload" })))));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((key) => key !== cacheKey)
                                    .map((key) => caches.delete(key))))
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(cacheKey).then(async (cache) => {
    const kept = await cache.match(request, { ignoreSearch: true }) ||
                 (request.mode === "navigate" ? await cache.match("./") : undefined);
    return kept || fetch(request);
  }));
});
