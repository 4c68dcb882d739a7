// The page around the browser edition: the loading bar, the persistent data folder, sound and
// motion after the first touch, and the offline cache. The game itself is index.js/index.wasm.
"use strict";
(function () {
  const fill = document.getElementById("fill");
  const status = document.getElementById("status");
  const loading = document.getElementById("loading");
  const canvas = document.getElementById("canvas");

  // Shakes: a jolt well above gravity, at most one per 0.3 s, held for the game as a short shake.
  const SHAKE_G = 2.2;
  let lastShake = 0;
  let motionOn = false;

  function onMotion(e) {
    const a = e.accelerationIncludingGravity;
    if (!a || a.x === null || !Module.calledRun) return;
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

  // Browsers start sound only from a touch or a click: resume SDL's audio context then. SDL's
  // audio code (2.26) asks the page for this helper, which emscripten 3.1.6 does not provide.
  const audioContexts = [];
  window.autoResumeAudioContext = function (ctx) { audioContexts.push(ctx); };
  function resumeAudio() {
    const sdl = Module.SDL2 && Module.SDL2.audioContext;
    for (const ctx of sdl ? audioContexts.concat([sdl]) : audioContexts)
      if (ctx.state === "suspended") ctx.resume();
  }
  function firstTouch() {
    resumeAudio();
    startMotion();
  }
  ["touchend", "mouseup", "keydown"].forEach((t) => window.addEventListener(t, firstTouch, true));

  // The progress folder: IndexedDB through emscripten's IDBFS, read before the game starts.
  let persisting = false, again = false;
  function persist() {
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
    preRun: [function () {
      FS.mkdir("/data");
      FS.mount(IDBFS, {}, "/data");
      Module.addRunDependency("brimble-data");
      FS.syncfs(true, (err) => {
        if (err) console.warn("brimble: no saved progress could be read:", err);
        Module.removeRunDependency("brimble-data");
      });
    }],
    postRun: [function () { loading.style.opacity = "0"; setTimeout(() => loading.remove(), 300); }],
    brimblePersist: persist,
    brimbleFailed: function (why) { status.textContent = "Brimble could not start: " + why; },
    print: (t) => console.log(t),
    // The game's diagnostic lines: only its warnings and errors are the console's warnings.
    printErr: (t) => (/: (warning|error): /.test(t) ? console.warn(t) : console.debug(t)),
    setStatus: function (text) {
      const m = text.match(/\((\d+(\.\d+)?)\/(\d+)\)/);
      if (m) fill.style.width = (100 * m[1] / m[3]).toFixed(1) + "%";
      if (text) status.textContent = text.replace(/\(.*\)/, "").trim() || "Loading…";
    },
    totalDependencies: 0,
    monitorRunDependencies: function (left) {
      this.totalDependencies = Math.max(this.totalDependencies, left);
      if (!left) fill.style.width = "100%";
    },
  };
  document.addEventListener("visibilitychange", () => { if (document.hidden) persist(); });

  if ("serviceWorker" in navigator && location.protocol !== "file:") {
    navigator.serviceWorker.register("sw.js").catch(() => {});
  }
})();
