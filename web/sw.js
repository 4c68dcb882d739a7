// The offline cache of the browser edition: every file of the page, under a name that changes
// with their content (the build stamps both lines below), served cache-first. The page puts the
// game's large files in the cache itself, from its own download, before it registers this
// worker: the install fetches only what is still missing, so a first visit downloads each file
// once even from a server that sends no validators.
const VERSION = "dev";
const FILES = ["./"];

self.addEventListener("install", (e) => {
  e.waitUntil(caches.open("brimble-" + VERSION).then((c) => Promise.all(FILES.map((f) =>
    c.match(f).then((hit) => hit || c.add(f))))).then(() => self.skipWaiting()));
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
