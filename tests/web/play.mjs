// Plays the browser edition in headless Chromium as a player on a phone would: a local server
// that compresses and sends no validators, a phone's screen (with a notch and a home bar), touch
// and device motion. It checks the honest start (the bar counts every file, a first screen asks
// for the touch), sound after that touch, safe areas and rotation, levels played by touch, motion
// and shakes (the solutions' own moves), one tab at a time without progress going back, no
// answers in the page, no page errors, a small phone, a tablet and the software fallback without
// WebGL; then measures the first visit, the first frame cold and warm, a level frame's own work
// and Lighthouse's scores.
// Usage: node play.mjs PAGE_DIR OUT_DIR [--no-lighthouse | --lighthouse-only]     (exit 0 when everything held)
import { chromium } from "playwright-core";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import net from "node:net";
import path from "node:path";
import zlib from "node:zlib";

const [pageArg, outDir, ...flags] = process.argv.slice(2);
const pageDir = pageArg && path.resolve(pageArg);
if (!pageArg || !outDir) { console.error("usage: node play.mjs PAGE_DIR OUT_DIR [--no-lighthouse | --lighthouse-only]"); process.exit(2); }
fs.mkdirSync(outDir, { recursive: true });
const here = path.dirname(new URL(import.meta.url).pathname);
const solutions = path.join(here, "../../assets/levels/solutions");

// ---- The server: gzip, no validators, every response counted ---------------------------------
const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".webmanifest": "application/manifest+json",
  ".svg": "image/svg+xml", ".png": "image/png" };
const gzipped = new Map();
let served = { bytes: 0, requests: [] };
let wasmSentAt = 0;       // when the module's last byte left, for the bar's honesty
let holdModuleMs = 0;     // the module's answer waits this long (a slow network, for the module only)
const server = http.createServer((req, res) => {
  const name = decodeURIComponent(new URL(req.url, "http://x").pathname).replace(/^\/+/, "") || "index.html";
  const file = path.join(pageDir, path.normalize(name));
  if (!file.startsWith(pageDir + path.sep) || !fs.existsSync(file)) { res.writeHead(404); res.end(); return; }
  if (!gzipped.has(file)) gzipped.set(file, zlib.gzipSync(fs.readFileSync(file), { level: 9 }));
  const body = gzipped.get(file);
  const send = () => {
    served.bytes += body.length;
    served.requests.push(name);
    res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream",
      "Content-Encoding": "gzip" });
    res.end(body, () => { if (name === "index.wasm") wasmSentAt = Date.now(); });
  };
  if (name === "index.wasm" && holdModuleMs) setTimeout(send, holdModuleMs); else send();
});
await new Promise((r) => server.listen(0, "127.0.0.1", r));
const url = `http://127.0.0.1:${server.address().port}/`;

function browserPath() {
  if (process.env.BRIMBLE_CHROMIUM) return process.env.BRIMBLE_CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try { return execFileSync("which", [name]).toString().trim(); } catch { /* next */ }
  }
  throw new Error("no Chromium on PATH (set BRIMBLE_CHROMIUM)");
}
const chromeArgs = ["--disable-gpu-sandbox", "--use-gl=angle", "--use-angle=swiftshader",
  "--enable-unsafe-swiftshader", "--disable-background-networking", "--disable-component-update",
  "--disable-sync", "--no-first-run", "--disable-quic", "--autoplay-policy=user-gesture-required"];

const checks = [];
function check(ok, what) { checks.push([ok, what]); console.log(`${ok ? "ok  " : "FAIL"} ${what}`); return ok; }
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// ---- A player: one tab, its touches and its motion -------------------------------------------
class Player {
  constructor(context, page, name) {
    this.context = context; this.page = page; this.name = name;
    this.logs = []; this.errors = [];
    page.on("console", (m) => this.logs.push(m.text()));
    page.on("pageerror", (e) => this.errors.push(String(e.message || e)));
    this.fingers = [];  // [x, y] CSS pixels of the fingers down
    this.tilt = [0, -1, 0];
  }
  static async open(context, name) {
    const page = await context.newPage();
    const p = new Player(context, page, name);
    p.cdp = await context.newCDPSession(page);
    await p.cdp.send("Emulation.setSensorOverrideEnabled", { enabled: true, type: "accelerometer" })
      .then(() => { p.sensors = true; }).catch(() => { p.sensors = false; });
    return p;
  }
  async touchPoints(type) {
    await this.cdp.send("Input.dispatchTouchEvent", { type, touchPoints: this.fingers.map(([x, y], i) =>
      ({ x, y, id: i + 1, radiusX: 4, radiusY: 4, force: 1 })) });
  }
  async frames(n) {
    await this.page.evaluate((k) => new Promise((r) => { let i = 0; const f = () => (++i >= k ? r() : requestAnimationFrame(f)); requestAnimationFrame(f); }), n);
  }
  async where(target) {
    return this.page.evaluate((t) => (window.Module && Module.calledRun && Module.brimbleFirstFrame
      ? Module.ccall("brimble_web_where", "string", ["string"], [t]) : ""), target);
  }
  async at(target) {
    await this.closeAds();
    const w = await this.where(target);
    if (!w) throw new Error(`${this.name}: nothing named ${target} on screen`);
    return w.split(",").map(Number);
  }
  // The house ad's interstitial closes by itself only headless: on the page a player closes it
  // with its skip (or close) button, and so does this test, before touching the level.
  async closeAds() {
    const showing = () => this.page.evaluate(() => (Module._brimble_web_ad_showing
      ? Module.ccall("brimble_web_ad_showing", "number", [], [])
      : ["Overlay/Close", "Overlay/Skip"].some((n) => Module.ccall("brimble_web_where", "string", ["string"], [n]))));
    for (let i = 0; i < 50 && await showing(); ++i) {
      for (const b of ["Overlay/Close", "Overlay/Skip"]) {
        const w = await this.where(b);
        if (w) { await this.tapAt(w.split(",").map(Number)); break; }
      }
      await sleep(200);
    }
  }
  async visible(target) { return (await this.where(target)) !== ""; }
  async waitFor(target, seconds) {
    for (let i = 0; i < seconds * 10; ++i) { if (await this.visible(target)) return true; await sleep(100); }
    return false;
  }
  async press(xy) { this.fingers = [xy]; await this.touchPoints("touchStart"); await this.frames(2); }
  async lift() { this.fingers = []; await this.touchPoints("touchEnd"); await this.frames(2); }
  async tapAt(xy) { await this.press(xy); await this.lift(); }
  async tap(target) { await this.tapAt(await this.at(target)); }
  async moveTo(xy, seconds) {
    const from = this.fingers[0];
    const steps = Math.max(1, Math.round((seconds || 0) * 30));
    for (let i = 1; i <= steps; ++i) {
      this.fingers[0] = [from[0] + (xy[0] - from[0]) * i / steps, from[1] + (xy[1] - from[1]) * i / steps];
      await this.touchPoints("touchMove");
      await sleep(1000 * (seconds || 0) / steps);
    }
    await this.frames(1);
  }
  // The accelerometer in g and the game's device axes, as the phone would report it (m/s²,
  // Android's signs): through Chromium's sensor emulation, which the page's devicemotion reads.
  async accelerometer([x, y, z]) {
    const g = 9.81;
    const xyz = { x: -x * g, y: -y * g, z: -z * g };
    if (this.sensors) {
      await this.cdp.send("Emulation.setSensorOverrideReadings", { type: "accelerometer", reading: { xyz } });
    } else {
      await this.page.evaluate((a) => window.dispatchEvent(new DeviceMotionEvent("devicemotion",
        { accelerationIncludingGravity: a, interval: 16 })), xyz);
    }
  }
  pixelRatio() { return this.page.evaluate(() => Module.canvas.width / Module.canvas.getBoundingClientRect().width); }

  // Plays a solution script's moves with touches, keys and motion (docs/automation.md).
  async play(file) {
    const started = this.logs.length;
    for (const raw of fs.readFileSync(file, "utf8").split("\n")) {
      const line = raw.replace(/(^|\s)#.*$/, "").trim();
      if (!line) continue;
      const words = line.match(/"[^"]*"|\S+/g).map((w) => w.replace(/^"|"$/g, ""));
      const [cmd, ...a] = words;
      if (cmd === "wait") await sleep(1000 * Number(a[0]));
      else if (cmd === "tap") await this.tap(a[0]);
      else if (cmd === "press") await this.press(await this.at(a[0]));
      else if (cmd === "release" || cmd === "lift") await this.lift();
      else if (cmd === "move") await this.moveTo(await this.at(a[0]), Number(a[1] || 0));
      else if (cmd === "drag") {
        await this.press(await this.at(a[0]));
        await this.moveTo(await this.at(a[2]), Number(a[3] || 0));
        await this.lift();
      } else if (cmd === "hold") { await this.press(await this.at(a[0])); await sleep(1000 * Number(a[1])); await this.lift(); }
      else if (cmd === "two") {
        this.fingers = [await this.at(a[0]), await this.at(a[1])];
        await this.touchPoints("touchStart");
        await this.frames(2);
      } else if (cmd === "pinch") {
        const [x, y] = await this.at(a[0]);
        const ratio = await this.pixelRatio();
        const near = 60 / ratio, far = (60 + Number(a[2])) / ratio;
        const [d0, d1] = a[1] === "in" ? [far, near] : [near, far];
        const steps = Math.max(1, Math.round(Number(a[3] || 0) * 30));
        this.fingers = [[x - d0 / 2, y], [x + d0 / 2, y]];
        await this.touchPoints("touchStart");
        for (let i = 1; i <= steps; ++i) {
          const d = d0 + (d1 - d0) * i / steps;
          this.fingers = [[x - d / 2, y], [x + d / 2, y]];
          await this.touchPoints("touchMove");
          await sleep(1000 * Number(a[3] || 0) / steps);
        }
        await this.lift();
      } else if (cmd === "tilt") { this.tilt = a.map(Number); await this.accelerometer(this.tilt); await this.frames(2); }
      else if (cmd === "shake") {
        // Jolts of 3 g one way and the other, ten a second, then the phone at rest again.
        const until = Date.now() + 1000 * Number(a[0]);
        for (let s = 1; Date.now() < until; s = -s) { await this.accelerometer([3 * s, -1, 0]); await sleep(100); }
        await this.accelerometer(this.tilt);
      } else if (cmd === "key") {
        const keys = { return: "Enter", backspace: "Backspace", escape: "Escape", space: " ", tab: "Tab" };
        await this.page.keyboard.press(keys[a[0].toLowerCase()] || a[0]); await this.frames(2);
      } else if (cmd === "type") { await this.page.keyboard.type(line.slice(5)); await this.frames(2); }
      else if (cmd === "expect" && a[0] === "log") {
        const want = line.replace(/^expect\s+log\s+/, "");
        if (!this.logs.slice(started).some((l) => l.includes(want))) await sleep(500);
        if (!this.logs.slice(started).some((l) => l.includes(want))) throw new Error(`${path.basename(file)}: no "${want}" in the log`);
      }
      // Other expectations read the game's state: the desktop tests hold them.
    }
  }

  // Opens the page and waits for the first screen (or the game, on a page that has none).
  async load() {
    await this.page.goto(url);
    const asked = await this.page.waitForFunction(() => {
      const b = document.getElementById("play");
      return (b && b.offsetParent !== null) || (window.Module && Module.brimbleFirstFrame);
    }, null, { timeout: 60000 }).then(() => this.page.evaluate(() => {
      const b = document.getElementById("play");
      return b && b.offsetParent !== null ? b.textContent : "";
    }));
    return asked;
  }
  // The touch on the first screen, then the game's first frame.
  async start() {
    const box = await this.page.evaluate(() => {
      const b = document.getElementById("play");
      if (!b || b.offsetParent === null) return null;
      const r = b.getBoundingClientRect();
      return [r.left + r.width / 2, r.top + r.height / 2];
    });
    if (box) await this.tapAt(box);
    await this.page.waitForFunction(() => window.Module && Module.brimbleFirstFrame, null, { timeout: 60000 });
    await this.frames(30);
    return this.page.evaluate(() => [Module.brimbleFirstFrame, Module.brimbleFirstFrame - (Module.brimbleTouchedAt || 0)]);
  }
  async startScreen() {
    // The sign-in calendar opens by itself on a first day: collect it as a player would.
    if (!(await this.waitFor("StartPanel", 10))) return false;
    if (await this.visible("SignInBtn")) { await this.tap("SignInBtn"); await sleep(3000); }
    return true;
  }
  // From the victory panel to the next level, as the tour does.
  async next() {
    if (!(await this.waitFor("NextBtn", 8))) return false;
    await sleep(600);
    await this.tap("NextBtn");
    await sleep(500);
    return true;
  }
  // The level being played; an older page without the call is asked for each level by name.
  async level() {
    return this.page.evaluate(() => {
      if (Module._brimble_web_level) return Module.ccall("brimble_web_level", "string", [], []);
      for (let n = 0; n <= 40; ++n) {
        const name = n ? "Level" + String(n).padStart(2, "0") : "LevelReward";
        if (Module.ccall("brimble_web_where", "string", ["string"], [name])) return name;
      }
      return "";
    });
  }
  async stored(key) {
    return this.page.evaluate((k) => Module.ccall("brimble_web_stored_int", "number", ["string", "number"], [k, 0]), key);
  }
  // The colours of the page's screenshot and of its bottom-right quarter.
  async colours(file) {
    const shot = await this.page.screenshot({ path: path.join(outDir, file) });
    return this.page.evaluate(async (png) => {
      const img = new Image();
      img.src = "data:image/png;base64," + png;
      await img.decode();
      const c = document.createElement("canvas");
      c.width = img.width; c.height = img.height;
      const g = c.getContext("2d");
      g.drawImage(img, 0, 0);
      const count = (x0, y0) => {
        const d = g.getImageData(x0, y0, c.width - x0, c.height - y0).data;
        const seen = new Set();
        for (let i = 0; i < d.length; i += 4) seen.add((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
        return seen.size;
      };
      return { all: count(0, 0), corner: count(c.width >> 1, c.height >> 1) };
    }, shot.toString("base64"));
  }
}

async function newContext(profile, viewport, scale, extra = {}) {
  const dir = fs.mkdtempSync(path.join(outDir, `profile-${profile}-`));
  const context = await chromium.launchPersistentContext(dir, {
    executablePath: browserPath(), headless: true, args: chromeArgs,
    viewport, deviceScaleFactor: scale, isMobile: true, hasTouch: true, ...extra });
  for (const p of context.pages()) await p.close();
  context.profileDir = dir;
  return context;
}
async function closeContext(context) {
  await context.close().catch(() => {});
  fs.rmSync(context.profileDir, { recursive: true, force: true });
}

// Sound: an analyser beside SDL's audio node, its peak kept from now on.
async function listen(p) {
  return p.page.evaluate(() => {
    const sdl = window.Module && Module.SDL2;
    const node = sdl && sdl.audio && sdl.audio.scriptProcessorNode;
    if (!node) return "no SDL audio node";
    const an = sdl.audioContext.createAnalyser();
    an.fftSize = 2048;
    node.connect(an);
    const buf = new Float32Array(an.fftSize);
    window.brimblePeak = 0;
    setInterval(() => { an.getFloatTimeDomainData(buf); for (const v of buf) window.brimblePeak = Math.max(window.brimblePeak, Math.abs(v)); }, 20);
    return sdl.audioContext.state;
  });
}

const report = {};
let failed = false;
const players = [];
try {
  if (!flags.includes("--lighthouse-only")) {
  // ---- The phone: 390 × 844 at 2×, a 47 px notch and a 34 px home bar -----------------------
  const phone = await newContext("phone", { width: 390, height: 844 }, 2);
  const a = await Player.open(phone, "tab A");
  players.push(a);
  await a.cdp.send("Emulation.setSafeAreaInsetsOverride", { insets: { top: 47, bottom: 34 } })
    .catch(() => console.log("note: this Chromium cannot emulate safe areas"));

  // The first visit, with the module held back 1.5 s: the bar must not read full meanwhile.
  served = { bytes: 0, requests: [] };
  holdModuleMs = 1500;
  wasmSentAt = 0;
  const t0 = Date.now();
  const readings = [];
  const watch = setInterval(() => {
    a.page.evaluate(() => {
      const f = document.getElementById("fill");
      if (!f) return null;
      const t = getComputedStyle(f).transform;
      const m = t && t.match(/matrix\(([^,]+)/);
      const w = f.style.width;
      return m ? Number(m[1]) : (w ? parseFloat(w) / 100 : 0);
    }).then((v) => { if (v !== null) readings.push([Date.now(), v]); }).catch(() => {});
  }, 50);
  const asked = await a.load();
  await a.page.screenshot({ path: path.join(outDir, "first-screen.png") });
  clearInterval(watch);
  holdModuleMs = 0;
  const early = readings.filter(([t, v]) => v >= 0.999 && (!wasmSentAt || t < wasmSentAt - 20));
  check(readings.length > 0 && early.length === 0,
    `the loading bar stays below full until the module has arrived (${early.length} of ${readings.length} readings full before it)`);
  check(/Tap to play/.test(asked) && /点击开始/.test(asked), `the first screen asks for a touch, in both languages ("${asked}")`);
  const [coldFirst, coldFromTouch] = await a.start();
  report.coldFirstFrameMs = Math.round(coldFirst);
  report.motionEvents = a.sensors ? "Chromium's accelerometer emulation" : "devicemotion events made in the page";
  report.coldTouchToFirstFrameMs = Math.round(coldFromTouch);
  report.coldWallMs = Date.now() - t0;
  // The offline copy is made after the download: wait for it before counting the first visit.
  await a.page.evaluate(() => navigator.serviceWorker && Promise.race([navigator.serviceWorker.ready, new Promise((r) => setTimeout(r, 8000))]));
  await sleep(1500);
  report.firstVisitGzipBytes = served.bytes;
  report.firstVisitRequests = served.requests.length;
  // The browser fetches the icon itself for the tab, the manifest and the page (3 KB each time,
  // with no validators): the page's own files are what it must not fetch twice.
  const own = ["index.html", "brimble.js", "index.js", "index.wasm", "index.data", "sw.js", "manifest.webmanifest"];
  const twice = served.requests.filter((n, i) => own.includes(n) && served.requests.indexOf(n) !== i);
  check(twice.length === 0, `the first visit downloads each of the page's files once (${served.requests.length} requests, ${(served.bytes / 1e6).toFixed(2)} MB${twice.length ? "; in order: " + served.requests.join(" ") : ""})`);
  check(served.bytes < 4e6, `the first visit stays under 4 MB compressed (${(served.bytes / 1e6).toFixed(2)} MB)`);

  check(await a.startScreen(), "the start screen is up");
  const drawn = await a.colours("start.png");
  const gone = await a.page.evaluate(() => !document.getElementById("loading"));
  check(gone && drawn.all >= 200, `the start screen is drawn (loading screen gone: ${gone}, ${drawn.all} colours)`);

  // Safe areas: every button of the start screen, centre and edges, clear of the notch and bar.
  const insets = await a.page.evaluate(() => {
    const s = getComputedStyle(document.documentElement);
    return [parseFloat(s.getPropertyValue("--safe-top")) || 0, parseFloat(s.getPropertyValue("--safe-bottom")) || 0];
  });
  const inside = [];
  for (const b of ["SettingBtn", "QStartBtn", "LevelBtn", "SkinBtn"]) {
    const w = await a.where(b);
    if (w) inside.push([b, Number(w.split(",")[1])]);
  }
  const unsafe = inside.filter(([, y]) => y < 47 || y > 844 - 34);
  check(inside.length >= 2 && unsafe.length === 0,
    `the start screen's buttons lie inside the safe area (insets ${insets.join("/")} px; ${inside.map(([b, y]) => b + " at y " + y.toFixed(0)).join(", ")})`);

  // Solutions are the answers: none in the page's files.
  const answers = await a.page.evaluate(() => [FS.analyzePath("/assets/levels/solutions").exists,
    FS.analyzePath("/assets/levels/Level01.xml").exists]);
  check(!answers[0] && answers[1], `the page holds the levels but not their solutions (solutions: ${answers[0]}, levels: ${answers[1]})`);

  // Sound after the first touch: level 1's own sounds reach SDL's output.
  await a.tap("QStartBtn");
  check(await a.waitFor("Level01", 5), "quick start opens level 1");
  const audio = await listen(a);
  await a.page.evaluate(() => Module.ccall("brimble_web_frame_ms", "number", [], []));
  await a.frames(120);
  report.levelFrameMs = Number((await a.page.evaluate(() => Module.ccall("brimble_web_frame_ms", "number", [], []))).toFixed(3));
  await a.play(path.join(solutions, "Level01.txt"));
  check(await a.waitFor("VictoryPanel", 8), "level 1 ends on the victory panel");
  await sleep(500);
  const peak = await a.page.evaluate(() => window.brimblePeak || 0);
  check(peak > 0.01, `level 1's sounds reach the output after the first touch (audio ${audio}, peak ${peak.toFixed(3)})`);
  await a.page.screenshot({ path: path.join(outDir, "victory.png") });
  const after1 = await a.stored("levelNumber");
  check(after1 >= 2, `level 1's completion is stored (levelNumber ${after1})`);
  await sleep(1500);  // the last write reaches IndexedDB

  // Warm: a reload through the offline copy; progress kept.
  served = { bytes: 0, requests: [] };
  await a.load();
  const [warmFirst, warmFromTouch] = await a.start();
  report.warmFirstFrameMs = Math.round(warmFirst);
  report.warmTouchToFirstFrameMs = Math.round(warmFromTouch);
  report.warmRefetchedGzipBytes = served.bytes;
  check((await a.stored("levelNumber")) >= 2, `progress survives a reload (levelNumber ${await a.stored("levelNumber")})`);
  // The goal is 1 s from a local server (met on a quiet machine: docs/web.md); a wall-clock
  // figure on a machine shared with other builds is allowed twice that before it fails.
  check(report.warmFirstFrameMs < 2000, `the first frame of a warm visit comes within 2 s, 1 s on a quiet machine (${report.warmFirstFrameMs} ms)`);

  // A second tab: it says the game is open elsewhere and offers to take over; the first stops.
  const b = await Player.open(phone, "tab B");
  players.push(b);
  await b.page.goto(url);
  const said = await b.page.waitForFunction(() => {
    const e = document.getElementById("elsewhere");
    return (e && getComputedStyle(e).display !== "none" && e.textContent) || (window.Module && Module.brimbleFirstFrame && "(the game started)") ||
      (document.getElementById("play") && document.getElementById("play").offsetParent !== null && "(it offers to play)");
  }, null, { timeout: 30000 }).then((h) => h.jsonValue()).catch(() => "(nothing)");
  check(/another tab/.test(said) && /另一个标签页/.test(said),
    `a second tab says the game is open elsewhere, in both languages ("${String(said).replace(/\s+/g, " ").trim().slice(0, 90)}")`);
  const takeButton = await b.page.evaluate(() => {
    const t = document.getElementById("take");
    if (!t || getComputedStyle(document.getElementById("elsewhere")).display === "none") return null;
    const r = t.getBoundingClientRect();
    return [r.left + r.width / 2, r.top + r.height / 2];
  });
  if (takeButton) await b.tapAt(takeButton);
  await b.load();
  await b.start();
  const aStopped = await a.page.evaluate(() => { const e = document.getElementById("elsewhere"); return !!(e && getComputedStyle(e).display !== "none"); });
  check(takeButton && aStopped, `the second tab takes over and the first one says so (took over: ${!!takeButton}, first stopped: ${aStopped})`);
  // Tab B goes on to level 3; then tab A's next write (its frame loop calls this after any) must
  // not put level 2 back.
  await b.startScreen();
  const beforeB = await b.stored("levelNumber");
  await b.tap("QStartBtn");
  await sleep(500);
  await b.play(path.join(solutions, "Level02.txt"));
  check(await b.waitFor("VictoryPanel", 8), "tab B plays level 2 to its victory");
  await sleep(1500);
  await a.page.evaluate(() => window.Module && Module.brimblePersist && Module.brimblePersist());
  await sleep(1500);
  await a.page.close();
  players.splice(players.indexOf(a), 1);
  await b.load();
  await b.start();
  const afterB = await b.stored("levelNumber");
  check(afterB > beforeB, `progress never goes back with two tabs (levelNumber ${beforeB} before tab B's level, ${afterB} after tab A wrote)`);

  // On through the levels that need the phone itself: shake (Level06), tilt (Level07), pinch
  // (Level12), two fingers (Level13), and the sounds between.
  await b.startScreen();
  await b.tap("QStartBtn");
  await sleep(500);
  // Whatever level the game opens next (a reward level comes in between when it is due) is
  // played by its own solution, in the game's order, until the two-finger level 13 is done.
  const played = [];
  for (let step = 0; step < 30 && !played.includes("Level13"); ++step) {
    let name = "";
    let ok = true;
    try {
      for (let i = 0; i < 60 && !name; ++i) { await b.closeAds(); name = await b.level(); if (!name) await sleep(100); }
      if (!name) throw new Error("no level opened");
      await b.play(path.join(solutions, name + ".txt"));
      ok = await b.waitFor("VictoryPanel", 10);
    } catch (e) { ok = false; console.log(`  ${e.message}`); }
    if (!ok) await b.page.screenshot({ path: path.join(outDir, `phone-unsolved-${name}.png`) });
    if (!check(ok, `${name || "the next level"} is solved on the phone by its touches and motion`)) break;
    played.push(name);
    if (!(await b.next())) { check(false, `the victory panel of ${name} offers the next level`); break; }
  }
  check(["Level06", "Level07", "Level12", "Level13"].every((n) => played.includes(n)),
    `the shake, tilt, pinch and two-finger levels are among those played (${played.join(" ")})`);
  await b.page.screenshot({ path: path.join(outDir, "phone-last-level.png") });

  // Rotation: a phone on its side asks to be turned; upright again, the game is back.
  await b.page.setViewportSize({ width: 844, height: 390 });
  await sleep(600);
  const turned = await b.page.evaluate(() => {
    const t = document.getElementById("turn");
    return t && getComputedStyle(t).display !== "none" ? t.textContent.replace(/\s+/g, " ").trim() : "";
  });
  await b.page.screenshot({ path: path.join(outDir, "phone-landscape.png") });
  check(/Turn your phone/.test(turned) && /竖/.test(turned), `a phone on its side asks to be turned, in both languages ("${turned}")`);
  await b.page.setViewportSize({ width: 390, height: 844 });
  await sleep(600);
  const upright = await b.colours("phone-upright-again.png");
  check(upright.corner >= 50, `upright again, the game is drawn to its corner (${upright.corner} colours in the lower right)`);

  for (const p of players) {
    check(p.errors.length === 0, `${p.name}: no page errors (${p.errors.length}${p.errors.length ? ": " + [...new Set(p.errors)].slice(0, 2).join(" | ") : ""})`);
    fs.writeFileSync(path.join(outDir, `console-${p.name.replace(/\W+/g, "-")}.log`), p.logs.join("\n") + "\n");
  }
  players.length = 0;
  await closeContext(phone);

  // ---- A small phone, a tablet, and a phone without WebGL -----------------------------------
  const others = [
    ["small phone", { width: 360, height: 640 }, 2, false],
    ["tablet", { width: 768, height: 1024 }, 2, false],
    ["small phone without WebGL", { width: 360, height: 640 }, 2, true],
  ];
  for (const [label, viewport, scale, noGl] of others) {
    const ctx = await newContext(label.replace(/\W+/g, "-"), viewport, scale);
    const p = await Player.open(ctx, label);
    if (noGl) {
      await p.page.addInitScript(() => {
        const get = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
          return /webgl/.test(kind) ? null : get.call(this, kind, ...rest);
        };
      });
    }
    await p.load();
    await p.start();
    let ok = await p.startScreen();
    const shot = await p.colours(`${label.replace(/\W+/g, "-")}-start.png`);
    check(ok && shot.corner >= 50, `${label}: the start screen fills the screen (${shot.all} colours, ${shot.corner} in the lower right)`);
    try {
      await p.tap("QStartBtn");
      ok = await p.waitFor("Level01", 5);
      if (ok) { await p.play(path.join(solutions, "Level01.txt")); ok = await p.waitFor("VictoryPanel", 8); }
    } catch (e) { ok = false; console.log(`  ${e.message}`); }
    check(ok, `${label}: level 1 is played by touch to its victory`);
    if (label === "tablet") {
      // A tablet's shorter side holds the upright layout: on its side it keeps playing.
      await p.page.setViewportSize({ width: 1024, height: 768 });
      await sleep(800);
      const turn = await p.page.evaluate(() => getComputedStyle(document.getElementById("turn")).display);
      const side = await p.colours("tablet-landscape.png");
      check(turn === "none" && side.corner >= 50, `tablet on its side: it keeps playing (turn screen ${turn}, ${side.corner} colours in the lower right)`);
    }
    check(p.errors.length === 0, `${label}: no page errors (${p.errors.length}${p.errors.length ? ": " + [...new Set(p.errors)].slice(0, 2).join(" | ") : ""})`);
    await closeContext(ctx);
  }

  // ---- Two tabs where the page has no Web Locks (a plain http:// address on the network) ------
  {
    const ctx = await newContext("no-locks", { width: 360, height: 640 }, 2);
    const noLocks = () => Object.defineProperty(Navigator.prototype, "locks", { get: () => undefined });
    const first = await Player.open(ctx, "tab without Web Locks");
    await first.page.addInitScript(noLocks);
    await first.load();
    await first.start();
    const second = await Player.open(ctx, "second tab without Web Locks");
    await second.page.addInitScript(noLocks);
    await second.page.goto(url);
    const shown = (pl) => pl.page.evaluate(() => getComputedStyle(document.getElementById("elsewhere")).display !== "none");
    let said = false;
    for (let i = 0; i < 50 && !said; ++i) { said = await shown(second); if (!said) await sleep(100); }
    if (said) {
      await second.page.click("#take");
      await second.load();
      await second.start();
    }
    const firstStopped = await shown(first);
    check(said && firstStopped, `without Web Locks a second tab says the game is open elsewhere and takes over (said: ${said}, first stopped: ${firstStopped})`);
    check(first.errors.length + second.errors.length === 0, `tabs without Web Locks: no page errors (${first.errors.concat(second.errors).slice(0, 2).join(" | ")})`);
    await closeContext(ctx);
  }
  }
  // ---- Lighthouse: mobile defaults, three runs, medians -------------------------------------
  if (!flags.includes("--no-lighthouse")) {
    const { default: lighthouse } = await import("lighthouse");
    const launcher = await import("chrome-launcher");
    const runs = [];
    for (let i = 0; i < 3; ++i) {
      const port = await new Promise((r) => { const s = net.createServer(); s.listen(0, "127.0.0.1", () => { const n = s.address().port; s.close(() => r(n)); }); });
      const chrome = await launcher.launch({ chromePath: browserPath(), port,
        chromeFlags: ["--headless=new", "--no-sandbox", ...chromeArgs] });
      try {
        const r = await lighthouse(url, { port: chrome.port, output: "json", logLevel: "error",
          onlyCategories: ["performance", "accessibility", "best-practices"] });
        const c = r.lhr.categories, au = r.lhr.audits;
        runs.push({ performance: Math.round(100 * c.performance.score), accessibility: Math.round(100 * c.accessibility.score),
          bestPractices: Math.round(100 * c["best-practices"].score),
          lcpMs: Math.round(au["largest-contentful-paint"].numericValue), tbtMs: Math.round(au["total-blocking-time"].numericValue) });
        fs.writeFileSync(path.join(outDir, `lighthouse-${i + 1}.json`), JSON.stringify(r.lhr, null, 1));
      } finally { await chrome.kill(); }
    }
    const median = (k) => runs.map((r) => r[k]).sort((x, y) => x - y)[1];
    report.lighthouse = Object.fromEntries(["performance", "accessibility", "bestPractices", "lcpMs", "tbtMs"].map((k) => [k, median(k)]));
    report.lighthouseRuns = runs;
    console.log(`Lighthouse medians of three runs: ${JSON.stringify(report.lighthouse)}`);
    check(report.lighthouse.accessibility === 100 && report.lighthouse.bestPractices === 100,
      `Lighthouse: accessibility ${report.lighthouse.accessibility}, best practices ${report.lighthouse.bestPractices} (goal 100 each)`);
  }
  fs.writeFileSync(path.join(outDir, "figures.json"), JSON.stringify(report, null, 2) + "\n");
  console.log(JSON.stringify(report));
} catch (e) {
  failed = true;
  console.error("web test:", e.stack || e.message);
  for (const p of players) await p.page.screenshot({ path: path.join(outDir, "failure.png") }).catch(() => {});
} finally {
  server.close();
}
const bad = checks.filter(([ok]) => !ok);
console.log(`${checks.length - bad.length} passed, ${bad.length} failed`);
process.exit(failed || bad.length ? 1 : 0);
