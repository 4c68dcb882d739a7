// The offline cache of the browser edition: every file of the page, cached on install under a
// name that changes with their content (the build stamps both lines below), served cache-first.
const VERSION = "dev";
const FILES = ["./"];

self.addEventListener("install", (e) => {
  e.waitUntil(caches.open("brimble-" + VERSION).then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
});
self.addEventListener("activate", (e) => {
  e.waitUntil(caches.keys().then((keys) => Promise.all(
    keys.filter((k) => k.startsWith("brimble-") && k !== "brimble-" + VERSION).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});
self.addEventListener("fetch", (e) => {
  if (e.request.method !== "GET") return;
  e.respondWith(caches.match(e.request, { ignoreSearch: true }).then((hit) => hit || fetch(e.request)));
});
