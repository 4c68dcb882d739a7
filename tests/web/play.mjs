// Plays the browser edition in headless Chromium: loads the page from a local server with a
// phone's screen and touch, checks the start screen is drawn, plays level 1 to its victory
// panel with real touch events (DevTools protocol), and checks the progress survives a reload.
// Usage: node play.mjs PAGE_DIR OUT_DIR      (exit 0 when everything held)
import { chromium } from "playwright-core";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import zlib from "node:zlib";

const [pageArg, outDir] = process.argv.slice(2);
const pageDir = pageArg && path.resolve(pageArg);
if (!pageArg || !outDir) { console.error("usage: node play.mjs PAGE_DIR OUT_DIR"); process.exit(2); }
fs.mkdirSync(outDir, { recursive: true });

const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".webmanifest": "application/manifest+json",
  ".svg": "image/svg+xml", ".png": "image/png" };
let servedGzip = 0;
const server = http.createServer((req, res) => {
  const name = decodeURIComponent(new URL(req.url, "http://x").pathname).replace(/^\/+/, "") || "index.html";
  const file = path.join(pageDir, path.normalize(name));
  if (!file.startsWith(pageDir + path.sep) || !fs.existsSync(file)) { res.writeHead(404); res.end(); return; }
  const body = zlib.gzipSync(fs.readFileSync(file), { level: 9 });
  servedGzip += body.length;
  res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream",
    "Content-Encoding": "gzip", "Cache-Control": "max-age=3600" });
  res.end(body);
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

const checks = [];
function check(ok, what) { checks.push([ok, what]); console.log(`${ok ? "ok  " : "FAIL"} ${what}`); }

const userData = fs.mkdtempSync(path.join(outDir, "profile-"));
const context = await chromium.launchPersistentContext(userData, {
  executablePath: browserPath(), headless: true,
  args: ["--disable-gpu-sandbox", "--use-gl=angle", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
         "--disable-background-networking", "--disable-component-update", "--disable-sync",
         "--no-first-run", "--disable-quic"],
  viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true,
});
const page = context.pages()[0] || await context.newPage();
const logs = [];
page.on("console", (m) => logs.push(m.text()));
const cdp = await context.newCDPSession(page);

async function touch(x, y, type) {
  await cdp.send("Input.dispatchTouchEvent", {
    type, touchPoints: type === "touchEnd" ? [] : [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }] });
}
async function frames(n) {
  await page.evaluate((k) => new Promise((r) => { let i = 0; const f = () => (++i >= k ? r() : requestAnimationFrame(f)); requestAnimationFrame(f); }), n);
}
async function where(target) {
  return page.evaluate((t) => Module.ccall("brimble_web_where", "string", ["string"], [t]), target);
}
async function tap(target) {
  const at = await where(target);
  if (!at) throw new Error(`nothing named ${target} on screen`);
  const [x, y] = at.split(",").map(Number);
  await touch(x, y, "touchStart");
  await frames(2);
  await touch(x, y, "touchEnd");
  await frames(2);
}
async function visible(target) { return (await where(target)) !== ""; }
async function waitFor(target, seconds) {
  for (let i = 0; i < seconds * 10; ++i) { if (await visible(target)) return true; await page.waitForTimeout(100); }
  return false;
}
async function stored(key) {
  return page.evaluate((k) => {
    // The store is SQLite in the persistent folder; the analytics log sits beside it.
    const log = FS.analyzePath("/data/analytics.jsonl").exists ? FS.readFile("/data/analytics.jsonl", { encoding: "utf8" }) : "";
    return log.split("\n").filter((l) => l.includes(k)).length;
  }, key);
}

async function open() {
  const t0 = Date.now();
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.brimbleFirstFrame, null, { timeout: 60000 });
  const firstFrameMs = await page.evaluate(() => Module.brimbleFirstFrame);
  await frames(30);
  return { firstFrameMs, wallMs: Date.now() - t0 };
}

let failed = false;
try {
  const cold = await open();
  const downloaded = servedGzip;
  check(await visible("StartPanel"), "the start screen is up");
  // The sign-in calendar opens by itself on a first day: collect it as a player would.
  if (await visible("SignInBtn")) { await tap("SignInBtn"); await page.waitForTimeout(3000); }
  const shot = await page.screenshot({ path: path.join(outDir, "start.png") });
  // The scene can be up while WebGL draws nothing (a black or blank canvas) or the loading bar is
  // still over it: the bar must be gone, and the browser decodes its own screenshot of the page
  // so that the colours in it are counted (a blank or black canvas has a handful).
  const loadingGone = await page.evaluate(() => !document.getElementById("loading"));
  const colours = await page.evaluate(async (png) => {
    const img = new Image();
    img.src = "data:image/png;base64," + png;
    await img.decode();
    const c = document.createElement("canvas");
    c.width = img.width; c.height = img.height;
    const g = c.getContext("2d");
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, c.width, c.height).data;
    const seen = new Set();
    for (let i = 0; i < d.length; i += 4) seen.add((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
    return seen.size;
  }, shot.toString("base64"));
  check(loadingGone && colours >= 200,
    `the start screen is drawn (loading bar gone: ${loadingGone}, ${colours} colours in the screenshot)`);
  await tap("QStartBtn");
  check(await waitFor("Level01", 5), "quick start opens level 1");
  await page.screenshot({ path: path.join(outDir, "level01.png") });
  await page.evaluate(() => Module.ccall("brimble_web_frame_ms", "number", [], []));
  await frames(120);
  const frameMs = await page.evaluate(() => Module.ccall("brimble_web_frame_ms", "number", [], []));
  // The solution of level 1 lives in assets/levels/solutions/Level01.txt: its tap lines, as touches.
  const solution = fs.readFileSync(path.join(path.dirname(new URL(import.meta.url).pathname),
    "../../assets/levels/solutions/Level01.txt"), "utf8");
  for (const line of solution.split("\n")) {
    const m = line.trim().match(/^tap\s+(\S+)/);
    if (m) await tap(m[1]);
    const w = line.trim().match(/^wait\s+([\d.]+)/);
    if (w) await page.waitForTimeout(1000 * Number(w[1]));
  }
  check(await waitFor("VictoryPanel", 8), "level 1 ends on the victory panel");
  await page.screenshot({ path: path.join(outDir, "victory.png") });
  check((await stored("level_completed")) >= 1, "the browser's storage holds the completion event");
  await page.waitForTimeout(1500);  // let the last write reach IndexedDB

  servedGzip = 0;
  const warm = await open();
  const unlocked = await page.evaluate(() => Module.ccall("brimble_web_stored_int", "number", ["string", "number"], ["levelNumber", 1]));
  check(unlocked >= 2, `progress survives a reload (levelNumber ${unlocked})`);
  const report = { downloadGzipBytes: downloaded, coldFirstFrameMs: Math.round(cold.firstFrameMs),
    warmFirstFrameMs: Math.round(warm.firstFrameMs), warmRefetchedGzipBytes: servedGzip,
    levelFrameMs: Number(frameMs.toFixed(3)) };
  fs.writeFileSync(path.join(outDir, "figures.json"), JSON.stringify(report, null, 2) + "\n");
  console.log(JSON.stringify(report));
} catch (e) {
  failed = true;
  console.error("web test:", e.message);
  await page.screenshot({ path: path.join(outDir, "failure.png") }).catch(() => {});
} finally {
  fs.writeFileSync(path.join(outDir, "console.log"), logs.join("\n") + "\n");
  await context.close();
  server.close();
  fs.rmSync(userData, { recursive: true, force: true });
}
const bad = checks.filter(([ok]) => !ok);
process.exit(failed || bad.length ? 1 : 0);
