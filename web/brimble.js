// The page around the browser edition: one tab plays at a time, the loading bar counts every file
// the game needs, a first screen asks for the touch that unlocks sound, motion and full screen,
// the persistent data folder, and the offline cache. The game itself is index.js/index.wasm.
"use strict";
(function () {
  // Stamped by the build (tools/web-cache-list.py): the offline cache's version, and the sizes
  // of the files fetched here, so the bar counts bytes of the whole download from the start.
  const VERSION = "dev";
  const SIZES = { "index.js": 0, "index.wasm": 0, "index.data": 0 };

  const $ = (id) => document.getElementById(id);
  const fill = $("fill"), bar = $("bar"), status = $("status"), loading = $("loading");
  const playButton = $("play"), elsewhere = $("elsewhere"), canvas = $("canvas");
  const phone = window.matchMedia("(pointer: coarse)").matches;

  // ---- Motion: tilt and shakes from the browser's device-motion events ----------------------
  const SHAKE_G = 2.2;  // a jolt well above gravity, at most one per 0.3 s, held as a short shake
  let lastShake = 0;
  let motionOn = false;

  function onMotion(e) {
    const a = e.accelerationIncludingGravity;
    if (!a || a.x === null || !running) return;
    // Browsers report m/s² with +y up the screen on Android and the opposite sign convention of
    // the game's "toward the player is +z"; the game wants g in device axes, upright = (0, -1, 0).
    const g = 9.81;
    let x = -a.x / g, y = -a.y / g, z = -a.z / g;
    if (/iPhone|iPad|iPod/.test(navigator.userAgent)) { x = -x; y = -y; z = -z; }
    Module.ccall("brimble_web_motion", null, ["number", "number", "number"], [x, y, z]);
    const jolt = Math.sqrt(x * x + y * y + z * z);
    const now = performance.now();
    if (jolt > SHAKE_G && now - lastShake > 300) {
      lastShake = now;
      Module.ccall("brimble_web_shake", null, ["number"], [0.3]);
    }
  }

  function startMotion() {
    if (motionOn || typeof DeviceMotionEvent === "undefined") return;
    const listen = () => { motionOn = true; window.addEventListener("devicemotion", onMotion); };
    // iOS asks the player first; the request must come from a touch.
    if (typeof DeviceMotionEvent.requestPermission === "function") {
      DeviceMotionEvent.requestPermission().then((r) => { if (r === "granted") listen(); })
        .catch(() => {});
    } else {
      listen();
    }
  }

  // ---- Sound: browsers start it only from a touch ---------------------------------------------
  // SDL's audio code (2.26) hands its context to this helper, which emscripten 3.1.6 lacks.
  const audioContexts = [];
  window.autoResumeAudioContext = function (ctx) { audioContexts.push(ctx); resumeAudio(); };
  function resumeAudio() {
    for (const ctx of audioContexts) if (ctx.state === "suspended") ctx.resume().catch(() => {});
  }
  ["touchend", "mouseup", "keydown"].forEach((t) => window.addEventListener(t, resumeAudio, true));

  // A finger is already a finger to the game (SDL reads touch events): the mouse events a
  // browser makes up after a tap would be a second tap at the same place, after the first one
  // has changed the screen (the "next" button's tap would click the advert that follows it).
  for (const t of ["touchstart", "touchend"]) canvas.addEventListener(t, (e) => e.preventDefault(), { passive: false });

  // ---- One tab at a time ----------------------------------------------------------------------
  // Each tab keeps the whole data folder in IndexedDB, so two playing tabs would undo each
  // other's progress. A Web Lock (or, where a plain http page has none, a BroadcastChannel)
  // lets one tab play; another says so and offers to take over, and the one taken from stops
  // and writes nothing more.
  let running = false;   // this tab's game is started
  let stopped = false;   // another tab took over
  const TAKE_KEY = "brimble-take-over";
  const channel = typeof BroadcastChannel === "function" ? new BroadcastChannel("brimble-play") : null;

  function showElsewhere() {
    loading.style.display = "none";
    elsewhere.style.display = "flex";
  }

  function lostToAnotherTab() {
    if (stopped) return;
    stopped = true;
    if (running) Module.ccall("brimble_web_pause", null, [], []);
    showElsewhere();
  }

  // Resolves once this tab may play; shows the other screen while another tab holds the game.
  function claim(steal) {
    if (navigator.locks) {
      return new Promise((resolve) => {
        navigator.locks.request("brimble-play", steal ? { steal: true } : { ifAvailable: true }, (lock) => {
          if (!lock) { showElsewhere(); return undefined; }
          resolve();
          return new Promise(() => {});  // held while the page lives
        }).catch(lostToAnotherTab);        // a steal rejects the holder's request
      });
    }
    if (!channel) return Promise.resolve();
    return new Promise((resolve) => {
      let answered = false;
      const listen = (e) => { if (e.data === "here") answered = true; };
      channel.addEventListener("message", listen);
      channel.postMessage(steal ? "take" : "who");
      setTimeout(() => {
        channel.removeEventListener("message", listen);
        if (answered && !steal) { showElsewhere(); return; }
        channel.onmessage = (e) => {
          if (e.data === "who" && !stopped) channel.postMessage("here");
          if (e.data === "take") lostToAnotherTab();
        };
        resolve();
      }, steal ? 0 : 300);
    });
  }

  $("take").addEventListener("click", () => {
    // A tab that played holds a stale copy of the progress: it starts again from what is kept.
    if (stopped || running) { sessionStorage.setItem(TAKE_KEY, "1"); location.reload(); return; }
    elsewhere.style.display = "none";
    loading.style.display = "";
    claim(true).then(load);
  });

  // ---- Loading: every file counted ------------------------------------------------------------
  function show(text) { status.textContent = text; }
  // The bar and its text change at most once a frame, however many pieces of the download
  // arrive in between: each new text lays the screen out again.
  let shown = -1, wanted = 0, drawing = false, counting = true;
  function drawProgress() {
    drawing = false;
    const percent = Math.floor(100 * wanted);
    fill.style.transform = "scaleX(" + wanted.toFixed(3) + ")";
    if (percent === shown) return;
    shown = percent;
    bar.setAttribute("aria-valuenow", String(percent));
    if (counting) show("Loading " + percent + " % · 加载中");
  }
  function progress(part) {
    wanted = Math.max(0, Math.min(1, part));
    if (!drawing) { drawing = true; requestAnimationFrame(drawProgress); }
  }

  const fetched = {};  // name -> bytes, kept for the offline cache
  async function download(name, onBytes) {
    const r = await fetch(name);
    if (!r.ok) throw new Error(name + ": " + r.status);
    if (!r.body || !r.body.getReader) {
      const b = new Uint8Array(await r.arrayBuffer());
      onBytes(b.length);
      return b;
    }
    const reader = r.body.getReader();
    const parts = [];
    let length = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      parts.push(value);
      length += value.length;
      onBytes(value.length);
    }
    const out = new Uint8Array(length);
    let at = 0;
    for (const p of parts) { out.set(p, at); at += p.length; }
    return out;
  }

  async function load() {
    const names = ["index.js", "index.wasm", "index.data"];
    const total = names.reduce((s, n) => s + SIZES[n], 0);
    let got = 0;
    progress(0);
    try {
      const bodies = await Promise.all(names.map((n) => download(n, (k) => {
        got += k;
        // Sizes unknown (an unstamped build): the bar stops short of full until all is in.
        progress(total ? got / total : Math.min(0.95, got / 4e6));
      })));
      names.forEach((n, i) => { fetched[n] = bodies[i]; });
    } catch (e) {
      counting = false;
      show("Brimble could not load (" + e.message + "). Check the connection and reload. · 无法加载，请检查网络后重新载入。");
      return;
    }
    progress(1);
    counting = false;
    show("Starting · 正在启动");
    Module.wasmBinary = fetched["index.wasm"].buffer;
    Module.getPreloadedPackage = () => fetched["index.data"].buffer;
    const script = document.createElement("script");
    script.src = URL.createObjectURL(new Blob([fetched["index.js"]], { type: "text/javascript" }));
    document.body.appendChild(script);
  }

  // ---- The first touch: sound, motion, full screen, then the game ---------------------------
  function ready() {
    show("Ready · 准备好了");
    playButton.style.display = "block";
    loading.addEventListener("click", start);
    keepOffline();
  }

  function start() {
    if (running || stopped) return;
    running = true;
    Module.brimbleTouchedAt = performance.now();
    loading.removeEventListener("click", start);
    playButton.style.display = "none";
    show("Starting · 正在启动");
    startMotion();
    if (phone && document.documentElement.requestFullscreen && !document.fullscreenElement &&
        !window.matchMedia("(display-mode: fullscreen)").matches)
      document.documentElement.requestFullscreen({ navigationUI: "hide" }).catch(() => {});
    // main() opens SDL's sound inside this touch, so its audio context may start at once.
    Module.callMain([]);
  }

  function firstFrame() {
    loading.style.opacity = "0";
    setTimeout(() => loading.remove(), 300);
  }

  // ---- The progress folder: IndexedDB through emscripten's IDBFS ------------------------------
  let persisting = false, again = false;
  function persist() {
    if (stopped) return;
    if (persisting) { again = true; return; }
    persisting = true;
    FS.syncfs(false, (err) => {
      persisting = false;
      if (err) console.warn("brimble: could not keep progress:", err);
      if (again) { again = false; persist(); }
    });
  }

  window.Module = {
    canvas: canvas,
    noInitialRun: true,
    preRun: [function () {
      FS.mkdir("/data");
      FS.mount(IDBFS, {}, "/data");
      Module.addRunDependency("brimble-data");
      FS.syncfs(true, (err) => {
        if (err) console.warn("brimble: no saved progress could be read:", err);
        Module.removeRunDependency("brimble-data");
      });
    }],
    onRuntimeInitialized: ready,
    brimblePersist: persist,
    brimbleFirstFrameDrawn: firstFrame,
    brimbleFailed: function (why) {
      show("Brimble could not start: " + why + " · 游戏无法启动");
      loading.style.opacity = "1";
    },
    print: (t) => console.log(t),
    // The game's diagnostic lines: only its warnings and errors are the console's warnings.
    printErr: (t) => (/: (warning|error): /.test(t) ? console.warn(t) : console.debug(t)),
  };
  document.addEventListener("visibilitychange", () => { if (document.hidden && running) persist(); });

  // ---- Offline: the files this page fetched go into the cache as they are --------------------
  // The service worker is registered only after that, so that its install fetches just the few
  // small files the page did not fetch itself, never the whole game a second time.
  async function keepOffline() {
    if (!("serviceWorker" in navigator) || location.protocol === "file:") return;
    try {
      if (window.caches && VERSION !== "dev") {
        const cache = await caches.open("brimble-" + VERSION);
        const types = { "index.js": "text/javascript", "index.wasm": "application/wasm",
                        "index.data": "application/octet-stream" };
        await Promise.all(Object.keys(fetched).map((n) => cache.put(new URL(n, location.href).href,
          new Response(fetched[n], { headers: { "Content-Type": types[n] } }))));
        // The page itself, its script, icon and manifest came from the network with this page
        // (no worker served them yet): the browser's own cache still holds those very copies.
        if (!navigator.serviceWorker.controller) {
          await Promise.all(["./", "brimble.js", "icon.svg", "manifest.webmanifest"].map((n) =>
            fetch(n, { cache: "only-if-cached", mode: "same-origin" })
              .then((r) => (r.ok ? cache.put(new URL(n, location.href).href, r) : null)).catch(() => null)));
        }
      }
      await navigator.serviceWorker.register("sw.js");
    } catch (e) {
      console.warn("brimble: no offline copy:", e && e.message);
    }
  }

  // Starts once the loading screen has painted, so that the icon is the page's first picture
  // and the game's download never delays it.
  function begin() {
    const take = sessionStorage.getItem(TAKE_KEY) === "1";
    sessionStorage.removeItem(TAKE_KEY);
    claim(take).then(load);
  }
  // The browser says when the icon is painted as the page's largest picture; where it cannot say
  // (or never does), two frames after the icon is decoded, and at the latest after 2 s.
  const icon = loading.querySelector("img");
  let begun = false;
  const go = () => { if (!begun) { begun = true; setTimeout(begin, 0); } };
  try {
    new PerformanceObserver((list) => {
      if (list.getEntries().some((e) => e.element === icon)) go();
    }).observe({ type: "largest-contentful-paint", buffered: true });
    if (!PerformanceObserver.supportedEntryTypes.includes("largest-contentful-paint")) throw new Error();
  } catch (e) {
    icon.decode().catch(() => {}).then(() => requestAnimationFrame(() => requestAnimationFrame(go)));
  }
  setTimeout(go, 2000);
})();
