// Drives the VOLT_KIT page in headless Chromium and compares what its canvas shows with the
// native build's rendering of the same screens. Prints the time to the first drawn menu and
// the processor time the page takes while it waits at the menu.
// Usage: node browser_test.js SITE_DIR NATIVE_BUILD_DIR WORK_DIR
// Chromium: $VOLTKIT_CHROMIUM, else chromium on PATH. Exits 77 when there is none.
"use strict";
const childProcess = require("child_process");
const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");
const png = require("./png.js");

const [siteDir, nativeDir, workDir] = process.argv.slice(2);
if (!siteDir || !nativeDir || !workDir) {
  console.error("usage: node browser_test.js SITE_DIR NATIVE_BUILD_DIR WORK_DIR");
  process.exit(2);
}

function findChromium() {
  if (process.env.VOLTKIT_CHROMIUM) return process.env.VOLTKIT_CHROMIUM;
  for (const name of ["chromium", "chromium-browser"]) {
    const found = childProcess.spawnSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" });
    if (found.status === 0 && found.stdout.trim()) return found.stdout.trim();
  }
  return null;
}

const chromium = findChromium();
if (!chromium) {
  console.log("SKIP: no Chromium (install Debian's chromium or set VOLTKIT_CHROMIUM)");
  process.exit(77);
}
const puppeteer = require("puppeteer-core");

let failures = 0;
function fail(message) {
  console.log("FAIL: " + message);
  failures += 1;
}

// ---- the site, served from this machine only ----

const types = { ".html": "text/html; charset=utf-8", ".js": "text/javascript",
                ".css": "text/css", ".wasm": "application/wasm" };

function serve(folder) {
  const root = path.resolve(folder);
  const server = http.createServer((request, response) => {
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
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

// ---- native references ----

fs.mkdirSync(workDir, { recursive: true });

// The last screen of a key script as voltkit-script --png pictures it: what the page must show
// at scale 1 (the text screen at 640x400, the graphics screen at 320x200).
function reference(name, script) {
  const prefix = path.join(workDir, "script-" + name);
  const run = childProcess.spawnSync(path.join(nativeDir, "voltkit-script"), ["--png", prefix],
                                     { input: script, encoding: "utf8" });
  if (run.status !== 0) throw new Error(`voltkit-script ${name}: ${run.stderr}`);
  return png.decode(fs.readFileSync(prefix + "-end.png"));
}

// ---- the page ----

async function canvasImage(page) {
  const url = await page.$eval("#screen", (canvas) => canvas.toDataURL("image/png"));
  return png.decode(Buffer.from(url.slice(url.indexOf(",") + 1), "base64"));
}

// Waits until the program waits for input with nothing queued.
async function settled(page) {
  await page.waitForFunction(() => document.body.dataset.waiting === "yes" ||
                                    document.body.dataset.state !== "running",
                             { timeout: 10000 });
}

async function expectCanvas(page, expected, what) {
  await settled(page);
  const actual = await canvasImage(page);
  let differing = 0;
  if (actual.width === expected.width && actual.height === expected.height) {
    for (let n = 0; n < actual.rgba.length; n += 4) {
      if (actual.rgba[n] !== expected.rgba[n] || actual.rgba[n + 1] !== expected.rgba[n + 1] ||
          actual.rgba[n + 2] !== expected.rgba[n + 2]) differing += 1;
    }
  }
  if (actual.width !== expected.width || actual.height !== expected.height || differing > 0) {
    const file = path.join(workDir, what.replace(/[^a-z0-9]+/gi, "-") + "-actual.png");
    fs.writeFileSync(file, png.encode(actual));
    fail(`${what}: canvas ${actual.width}x${actual.height} differs from the native ` +
         `${expected.width}x${expected.height} in ${differing} pixels (see ${file})`);
  }
  return actual;
}

function colourAt(image, x, y) {
  const n = (y * image.width + x) * 4;
  return [image.rgba[n], image.rgba[n + 1], image.rgba[n + 2]];
}

// Processor time of the browser and all its processes, in milliseconds.
function browserCpuMs(rootPid) {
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

async function clickCell(page, row, column) {
  const box = await page.$eval("#screen", (canvas) => {
    const r = canvas.getBoundingClientRect();
    return { x: r.left, y: r.top, width: r.width, height: r.height };
  });
  await page.mouse.click(box.x + ((column - 0.5) * box.width) / 80,
                         box.y + ((row - 0.5) * box.height) / 25);
}

async function tapCell(page, row, column) {
  const box = await page.$eval("#screen", (canvas) => {
    const r = canvas.getBoundingClientRect();
    return { x: r.left, y: r.top, width: r.width, height: r.height };
  });
  await page.touchscreen.tap(box.x + ((column - 0.5) * box.width) / 80,
                             box.y + ((row - 0.5) * box.height) / 25);
}

async function main() {
  const plotKeys = "81\n1\n10\n";
  const expected = {
    menu: reference("menu", ""),
    ohms: reference("ohms", "2{Up}12\n2\n"),
    pages: reference("pages", "1"),
    plot: reference("plot", plotKeys),
    plotBreak: reference("plot-break", plotKeys + "{Shot plot}{Break}"),
  };

  const server = await serve(siteDir);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "voltkit-chromium-"));
  const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                `--user-data-dir=${profile}`];
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args,
                                           ignoreDefaultArgs: ["--headless=new"] });
  const messages = [];
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 1000, height: 700, hasTouch: true });
    page.on("console", (message) => {
      if (message.type() === "error" || message.type() === "warn") {
        messages.push(`${message.type()}: ${message.text()}`);
      }
    });
    page.on("pageerror", (error) => messages.push("page error: " + error.message));
    page.on("requestfailed", (request) => messages.push("request failed: " + request.url()));
    let loadedBytes = 0;
    let loadedFiles = 0;
    page.on("requestfinished", (request) => {
      const length = Number(request.response()?.headers()["content-length"] || 0);
      if (request.url().startsWith(url)) {
        loadedBytes += length;
        loadedFiles += 1;
      }
    });

    // The menu, and the time it takes to appear.
    await page.goto(url, { waitUntil: "load" });
    await page.waitForFunction(() => document.body.dataset.state === "running", { timeout: 20000 });
    const firstDrawMs = await page.evaluate(() => window.voltkitFirstDrawMs);
    console.log(`the page loads ${loadedFiles} files, ${(loadedBytes / 1024).toFixed(0)} KiB ` +
                `(as served, uncompressed)`);
    const menu = await expectCanvas(page, expected.menu, "menu");
    const colours = new Set();
    for (let n = 0; n < menu.rgba.length; n += 4) {
      colours.add(menu.rgba.readUInt32BE(n) >>> 8);
    }
    const shown = [...colours].map((c) => c.toString(16).padStart(6, "0")).sort().join(" ");
    if (shown !== "0000aa ffffff") fail(`the menu shows the colours ${shown}, not white on blue`);
    const [r, g, b] = colourAt(menu, 20, 20);  // a blank inside the frame
    if (!(r === 0 && g === 0 && b === 170)) fail(`menu background ${r},${g},${b} is not blue`);
    // A whole factor of device pixels that fits, centred, following the window's size. (The
    // browser's emulation of another pixel density changes it without the events a real change
    // of screen gives, so the density changes here along with the size.)
    const fits = [[1400, 900, 1, 2], [2000, 1250, 1, 3], [1100, 760, 2, 1.5], [1000, 700, 1, 1]];
    for (const [width, height, deviceScaleFactor, factor] of fits) {
      await page.setViewport({ width, height, deviceScaleFactor, hasTouch: true });
      await page.waitForFunction(  // the page hears of the new size a moment later
        (w) => document.getElementById("screen").getBoundingClientRect().width === w,
        { timeout: 2000 }, 640 * factor).catch(() => {});
      const box = await page.$eval("#screen", (c) => {
        const r = c.getBoundingClientRect();
        return { left: r.left, top: r.top, width: r.width, height: r.height };
      });
      if (box.width !== 640 * factor || box.height !== 400 * factor ||
          box.left * 2 + box.width !== width || box.top * 2 + box.height !== height) {
        fail(`in a ${width}x${height} window (${deviceScaleFactor} device pixels a pixel) the ` +
             `canvas is ${box.width}x${box.height} at ${box.left},${box.top}, not ` +
             `${640 * factor}x${400 * factor} and centred`);
      }
    }

    // Waiting at the menu: no wake-ups, and processor time next to that of an empty page.
    const pid = browser.process().pid;
    await new Promise((resolve) => setTimeout(resolve, 2000));  // the browser's own start-up work
    const waitsBefore = await page.evaluate(() => window.voltkitWaits);
    const metricsBefore = await page.metrics();
    const cpuBefore = browserCpuMs(pid);
    await new Promise((resolve) => setTimeout(resolve, 3000));
    const cpuAfter = browserCpuMs(pid);
    const metricsAfter = await page.metrics();
    const waitsAfter = await page.evaluate(() => window.voltkitWaits);
    const blank = await browser.newPage();
    await blank.goto("about:blank");
    const blankBefore = browserCpuMs(pid);
    await new Promise((resolve) => setTimeout(resolve, 3000));
    const blankCpuMs = browserCpuMs(pid) - blankBefore;
    await blank.close();
    await page.bringToFront();
    if (waitsAfter !== waitsBefore) {
      fail(`the program woke ${waitsAfter - waitsBefore} times while nothing happened`);
    }
    const mainThreadMs = (metricsAfter.TaskDuration - metricsBefore.TaskDuration) * 1000;
    console.log(`first menu drawn ${firstDrawMs.toFixed(0)} ms after the page started loading`);
    console.log(`idle at the menu for 3 s: page main thread busy ${mainThreadMs.toFixed(1)} ms, ` +
                `all browser processes ${(cpuAfter - cpuBefore).toFixed(0)} ms of processor time ` +
                `(${blankCpuMs.toFixed(0)} ms with an empty page)`);

    // Option 2 typed in, against the native screen; Up is refused by the entry with a beep.
    await page.keyboard.type("2");
    await page.keyboard.press("ArrowUp");
    await page.keyboard.type("12");
    await page.keyboard.press("Enter");
    await page.keyboard.type("2");
    await page.keyboard.press("Enter");
    await expectCanvas(page, expected.ohms, "option 2 with 12 V and 2 A");
    const beeps = await page.evaluate(() => window.voltkitBeeps);
    if (beeps.asked !== 1) fail(`the refused key asked for ${beeps.asked} beeps, not 1`);
    // The page has had key presses, so the browser lets it play sound.
    if (beeps.sounded !== 1) fail(`${beeps.sounded} beeps sounded after key presses, not 1`);

    // Back to the menu with a key, then a click on option 1's line.
    await page.keyboard.press("x");
    await expectCanvas(page, expected.menu, "menu again");
    await clickCell(page, 5, 30);
    await page.mouse.move(2, 2);  // off the canvas: no pointer cell in the picture
    await expectCanvas(page, expected.pages, "option 1 chosen by a click");

    // A reload plays the run again from the address, to the same screen; the page's own
    // address starts the program afresh.
    await page.reload({ waitUntil: "load" });
    await page.waitForFunction(() => document.body.dataset.state === "running", { timeout: 20000 });
    await expectCanvas(page, expected.pages, "option 1 again after a reload");
    await page.goto(url, { waitUntil: "load" });
    await page.waitForFunction(() => document.body.dataset.state === "running", { timeout: 20000 });
    await expectCanvas(page, expected.menu, "menu after a reload");

    // Keys the browser would act on are the program's: at the menu they choose nothing.
    await page.evaluate(() => {
      window.keptKeys = [];
      window.addEventListener("keydown", (e) => window.keptKeys.push(e.defaultPrevented));
    });
    await page.keyboard.press("F1");
    await page.keyboard.press("Backspace");
    await page.keyboard.press("Tab");
    await page.keyboard.down("Control");
    await page.keyboard.press("ArrowLeft");
    await page.keyboard.up("Control");
    const kept = await page.evaluate(() => window.keptKeys);
    // Control's own keydown is left to the browser; F1, Backspace, Tab and Ctrl+Left are kept.
    if (kept.join() !== "true,true,true,false,true") {
      fail(`the browser's keys were not all kept for the program: ${kept.join()}`);
    }
    await expectCanvas(page, expected.menu, "menu after F1, Backspace, Tab and Ctrl+Left");

    // Pause holds the program until a key, which it drops: the 9 does not quit.
    await page.keyboard.press("Pause");
    await page.keyboard.type("9");
    await expectCanvas(page, expected.menu, "menu after Pause and 9");

    // Option 8, against the native PNG; Ctrl+C shows *Break* and ends the program.
    await page.keyboard.type("81");
    await page.keyboard.press("Enter");
    await page.keyboard.type("1");
    await page.keyboard.press("Enter");
    await page.keyboard.type("10");
    await page.keyboard.press("Enter");
    await expectCanvas(page, expected.plot, "option 8 plot");
    await page.keyboard.down("Control");
    await page.keyboard.press("c");
    await page.keyboard.up("Control");
    await page.waitForFunction(() => document.body.dataset.state === "ended", { timeout: 10000 });
    await expectCanvas(page, expected.plotBreak, "*Break* on the plot");
    const notice = await page.$eval("#notice", (n) => (n.hidden ? "" : n.textContent));
    if (!/ended/.test(notice) || !/Start again/.test(notice)) {
      fail(`no notice that the program has ended: "${notice.trim()}"`);
    }

    // Start again: the menu once more; then option 9 ends the program the same way.
    await page.click("#restart");
    await page.waitForFunction(() => document.body.dataset.state === "running", { timeout: 20000 });
    await expectCanvas(page, expected.menu, "menu after Start again");

    // A tap is a click and brings up the on-screen keyboard, whose text reaches the program:
    // two keys leave the reference pages, 9 quits, and the page says the program has ended.
    await tapCell(page, 5, 30);
    await expectCanvas(page, expected.pages, "option 1 chosen by a tap");
    const focused = await page.evaluate(() => document.activeElement && document.activeElement.id);
    if (focused !== "keyboard") fail(`a tap focuses "${focused}", not the on-screen keyboard's input`);
    await page.keyboard.sendCharacter("x");
    await settled(page);
    await page.keyboard.sendCharacter("x");
    await expectCanvas(page, expected.menu, "menu after two keys typed as text");
    await page.keyboard.sendCharacter("9");
    await page.waitForFunction(() => document.body.dataset.state === "ended", { timeout: 10000 });

    for (const message of messages) fail("console: " + message);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  console.log(failures === 0 ? "browser test: all checks passed" : `browser test: ${failures} failed`);
  process.exit(failures === 0 ? 0 : 1);
}

main().catch((error) => {
  console.log("FAIL: " + (error && error.stack ? error.stack : error));
  process.exit(1);
});
