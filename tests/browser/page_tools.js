// What the page tests share: the site served from this machine, Chromium, the native pictures
// of key scripts, and the page's canvas as pixels.
"use strict";
const childProcess = require("child_process");
const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");
const png = require("./png.js");

const types = { ".html": "text/html; charset=utf-8", ".js": "text/javascript",
                ".css": "text/css", ".wasm": "application/wasm", ".png": "image/png",
                ".webmanifest": "application/manifest+json" };

// Serves `folder` on 127.0.0.1. server.down = true answers nothing (the network is gone);
// server.requests counts what reached it; server.folder may change (a new build).
function serve(folder) {
  const server = http.createServer((request, response) => {
    const root = path.resolve(server.folder);
    server.requests += 1;
    if (server.down) {
      request.socket.destroy();
      return;
    }
    const name = decodeURIComponent(new URL(request.url, "http://x").pathname);
    const file = path.join(root, name === "/" ? "index.html" : name);
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) ||
        !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    const body = fs.readFileSync(file);
    response.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream",
                              "Content-Length": body.length });
    response.end(body);
  });
  server.folder = folder;
  server.requests = 0;
  server.down = false;
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

function findChromium() {
  if (process.env.VOLTKIT_CHROMIUM) return process.env.VOLTKIT_CHROMIUM;
  for (const name of ["chromium", "chromium-browser"]) {
    const found = childProcess.spawnSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" });
    if (found.status === 0 && found.stdout.trim()) return found.stdout.trim();
  }
  return null;
}

// Headless Chromium with a profile of its own, removed by close().
async function launch(chromium) {
  const puppeteer = require("puppeteer-core");
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "voltkit-chromium-"));
  const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                `--user-data-dir=${profile}`];
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args,
                                           ignoreDefaultArgs: ["--headless=new"] });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// The last screen of a key script as voltkit-script --png pictures it.
function reference(nativeDir, workDir, name, script) {
  const prefix = path.join(workDir, "script-" + name);
  const run = childProcess.spawnSync(path.join(nativeDir, "voltkit-script"), ["--png", prefix],
                                     { input: script, encoding: "utf8" });
  if (run.status !== 0) throw new Error(`voltkit-script ${name}: ${run.stderr}`);
  const picture = png.decode(fs.readFileSync(prefix + "-end.png"));
  fs.rmSync(prefix + "-end.png");
  return picture;
}

async function canvasImage(page) {
  const url = await page.$eval("#screen", (canvas) => canvas.toDataURL("image/png"));
  return png.decode(Buffer.from(url.slice(url.indexOf(",") + 1), "base64"));
}

// Waits until the program waits for input with nothing queued, or has ended.
async function settled(page) {
  await page.waitForFunction(() => document.body.dataset.waiting === "yes" ||
                                    (document.body.dataset.state !== "running" &&
                                     document.body.dataset.state !== "loading"),
                             { timeout: 20000 });
}

async function started(page) {
  await page.waitForFunction(() => document.body.dataset.state === "running", { timeout: 20000 });
  await settled(page);
}

// How many pixels differ (red, green and blue); all of them when the sizes differ.
function differingPixels(actual, expected) {
  if (actual.width !== expected.width || actual.height !== expected.height) {
    return Math.max(actual.width * actual.height, expected.width * expected.height);
  }
  let differing = 0;
  for (let n = 0; n < actual.rgba.length; n += 4) {
    if (actual.rgba[n] !== expected.rgba[n] || actual.rgba[n + 1] !== expected.rgba[n + 1] ||
        actual.rgba[n + 2] !== expected.rgba[n + 2]) differing += 1;
  }
  return differing;
}

// Processor time of a process and all its descendants, in milliseconds.
function processTreeCpuMs(rootPid) {
  const children = new Map();
  const times = new Map();
  for (const entry of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      const parent = Number(fields[1]);
      times.set(Number(entry), Number(fields[11]) + Number(fields[12]));
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(entry));
    } catch {
      // the process has gone
    }
  }
  let ticks = 0;
  const pending = [rootPid];
  while (pending.length) {
    const pid = pending.pop();
    ticks += times.get(pid) || 0;
    pending.push(...(children.get(pid) || []));
  }
  return (ticks * 1000) / 100;  // USER_HZ
}

module.exports = { serve, findChromium, launch, reference, canvasImage, settled, started,
                   differingPixels, processTreeCpuMs };
