// The page's links, pictures, offline use, installability and safety, in headless Chromium.
// Usage: node share_test.js SITE_DIR SINGLE_FILE NATIVE_BUILD_DIR WORK_DIR
// Chromium: $VOLTKIT_CHROMIUM, else chromium on PATH. Exits 77 when there is none.
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const png = require("./png.js");
const tools = require("./page_tools.js");

const [siteDir, singleFile, nativeDir, workDir] = process.argv.slice(2);
if (!siteDir || !singleFile || !nativeDir || !workDir) {
  console.error("usage: node share_test.js SITE_DIR SINGLE_FILE NATIVE_BUILD_DIR WORK_DIR");
  process.exit(2);
}
const chromium = tools.findChromium();
if (!chromium) {
  console.log("SKIP: no Chromium (install Debian's chromium or set VOLTKIT_CHROMIUM)");
  process.exit(77);
}
fs.mkdirSync(workDir, { recursive: true });

let failures = 0;
function fail(message) {
  console.log("FAIL: " + message);
  failures += 1;
}

const reference = (name, script) => tools.reference(nativeDir, workDir, name, script);
const linkTo = (url, script) => url + "#keys=" + encodeURIComponent(script);
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function expectScreen(page, expected, what) {
  await tools.settled(page);
  const actual = await tools.canvasImage(page);
  const differing = tools.differingPixels(actual, expected);
  if (differing > 0) {
    const file = path.join(workDir, what.replace(/[^a-z0-9]+/gi, "-") + "-actual.png");
    fs.writeFileSync(file, png.encode(actual));
    fail(`${what}: the canvas (${actual.width}x${actual.height}) differs from the native ` +
         `${expected.width}x${expected.height} in ${differing} pixels (see ${file})`);
  }
  return actual;
}

// The address's fragment once it is `expected` (the page may make it a moment after a wait),
// or as it stands after a while.
async function hashOf(page, expected = "") {
  await page.waitForFunction((want) => window.location.hash === want, { timeout: 2000 }, expected)
    .catch(() => {});
  return page.evaluate(() => window.location.hash);
}

async function typeKeys(page, keys) {
  for (const key of keys) {
    if (key.length > 1) {
      await page.keyboard.press(key);
    } else {
      await page.keyboard.type(key);
    }
  }
}

// Every page of the test: console errors and requests to anywhere but the site are faults.
async function openPage(browser, site, messages) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1000, height: 700 });
  page.on("console", (message) => {
    if (message.type() === "error" || message.type() === "warn") {
      messages.push(`${message.type()}: ${message.text()}`);
    }
  });
  page.on("pageerror", (error) => messages.push("page error: " + error.message));
  page.on("request", (request) => {
    const address = request.url();
    if (!address.startsWith(site) && !address.startsWith("blob:")) {
      messages.push("a request outside the site: " + address);
    }
  });
  return page;
}

// ---- links ----

async function links(browser, url, messages) {
  const page = await openPage(browser, url, messages);
  // A link plays its script, shots and a click among the keys, to voltkit-script's last screen.
  const cases = [
    ["a text screen with a shot and a click", "2{Up}12\n2\n{Shot ohm}x{Click 5 30}"],
    ["the plot", "81\n1\n10\n"],
  ];
  for (const [what, script] of cases) {
    await page.goto(linkTo(url, script), { waitUntil: "load" });
    await tools.started(page);
    await expectScreen(page, reference(what, script), `the link to ${what}`);
    const hash = await hashOf(page, "#keys=" + encodeURIComponent(script));
    if (hash !== "#keys=" + encodeURIComponent(script)) {
      fail(`the link to ${what} leaves the address ${hash}`);
    }
  }

  // A bad script: its fault with line and column, nothing played, no markup made of it.
  const menu = reference("menu", "");
  const bad = [
    ["12\n3{Foo}<b>x</b>", /line 2, column 2: unknown key name \{Foo\}/],
    ["1{Click 30 1}", /line 1, column 2: row must be 1 to 25, not 30/],
  ];
  for (const [script, message] of bad) {
    await page.goto(linkTo(url, script), { waitUntil: "load" });
    await tools.started(page);
    await expectScreen(page, menu, `the bad link ${JSON.stringify(script)}`);
    const fault = await page.$eval("#link-fault", (p) => (p.hidden ? "" : p.textContent));
    if (!message.test(fault)) fail(`the bad link ${JSON.stringify(script)} says "${fault}"`);
  }
  await page.goto(url + "#keys=%E0%A4%A", { waitUntil: "load" });
  await tools.started(page);
  await expectScreen(page, menu, "a link of broken percent-encoding");
  const broken = await page.$eval("#link-fault", (p) => (p.hidden ? "" : p.textContent));
  if (!/percent-encoding/.test(broken)) fail(`a link of broken percent-encoding says "${broken}"`);
  // Markup in the address is only typed: nothing of it becomes part of the page.
  await page.goto(linkTo(url, "<img src=x onerror=window.ran=1>{Esc}"), { waitUntil: "load" });
  await tools.started(page);
  const made = await page.evaluate(() => document.querySelectorAll("img, b").length + " " +
                                         String(window.ran));
  if (made !== "0 undefined") fail(`markup in a link reached the page: ${made}`);
  await page.close();
}

// The address after each wait and at the end; a run too long to link; the copied link.
async function address(browser, url, messages) {
  const context = browser.defaultBrowserContext();
  await context.overridePermissions(new URL(url).origin,
                                    ["clipboard-read", "clipboard-write", "clipboard-sanitized-write"]);
  const page = await openPage(browser, url, messages);
  await page.goto(url, { waitUntil: "load" });
  await tools.started(page);
  if (await hashOf(page) !== "") fail(`before any key the address holds ${await hashOf(page)}`);
  const steps = [
    [["2"], "2"],
    [["1", "2", "Enter"], "212\n"],
    [["ArrowUp"], "212\n{Up}"],
  ];
  for (const [keys, script] of steps) {
    await typeKeys(page, keys);
    await tools.settled(page);
    const hash = await hashOf(page, "#keys=" + encodeURIComponent(script));
    if (hash !== "#keys=" + encodeURIComponent(script)) {
      fail(`after ${keys.join(" ")} the address holds ${hash}, not the script ${JSON.stringify(script)}`);
    }
  }
  // A click on the screen, then the copied link brings back this screen in a new page.
  await typeKeys(page, ["2", "Enter", "x"]);
  await tools.settled(page);
  const box = await page.$eval("#screen", (c) => c.getBoundingClientRect().toJSON());
  await page.mouse.click(box.x + (29.5 * box.width) / 80, box.y + (4.5 * box.height) / 25);
  await page.mouse.move(2, 2);
  await tools.settled(page);
  const before = await tools.canvasImage(page);
  await page.click("#copy-link");
  const link = await page.evaluate(() => navigator.clipboard.readText());
  if (!link.startsWith(url + "#keys=")) fail(`#copy-link copied "${link}"`);
  const copy = await openPage(browser, url, messages);
  await copy.goto(link, { waitUntil: "load" });
  await tools.started(copy);
  await expectScreen(copy, before, "the screen the copied link brings back");
  await copy.close();

  // The end clears the address.
  await typeKeys(page, ["x", "x", "9"]);
  await page.waitForFunction(() => document.body.dataset.state === "ended", { timeout: 10000 });
  if (await hashOf(page) !== "") fail(`after the end the address holds ${await hashOf(page)}`);

  // Past 8,192 characters the address drops the script and #copy-link says why.
  const long = "{Left}".repeat(1365);  // 8,190 characters the menu ignores
  await page.goto(linkTo(url, long), { waitUntil: "load" });
  await tools.started(page);
  if (await hashOf(page, "#keys=" + encodeURIComponent(long)) !== "#keys=" + encodeURIComponent(long)) {
    fail("a link of 8,190 characters is not kept in the address");
  }
  await typeKeys(page, ["ArrowLeft"]);
  await tools.settled(page);
  const label = await page.$eval("#copy-link", (b) => b.textContent);
  if (await hashOf(page) !== "" || !/too long/i.test(label)) {
    fail(`past the limit the address is ${(await hashOf(page)).length} characters long and ` +
         `#copy-link says "${label}"`);
  }
  await page.click("#copy-link");
  const said = await page.$eval("#share-status", (p) => p.textContent);
  if (!/too long to link/.test(said)) fail(`#copy-link on a run too long says "${said}"`);

  // A key no script can type: the run cannot be linked, and #copy-link says why.
  await page.goto(url, { waitUntil: "load" });
  await tools.started(page);
  await typeKeys(page, ["2"]);
  await page.keyboard.down("Control");
  await page.keyboard.press("ArrowUp");
  await page.keyboard.up("Control");
  await tools.settled(page);
  await page.click("#copy-link");
  const why = await page.$eval("#share-status", (p) => p.textContent);
  const button = await page.$eval("#copy-link", (b) => b.textContent);
  if (await hashOf(page) !== "" || button !== "Cannot link" || !/Ctrl\+Up/.test(why)) {
    fail(`after Ctrl+Up the address is "${await hashOf(page)}", #copy-link says "${button}" ` +
         `and then "${why}"`);
  }
  await page.close();
}

// ---- the picture ----

async function downloaded(folder) {
  for (let n = 0; n < 100; ++n) {
    const done = fs.readdirSync(folder).filter((f) => f.endsWith(".png"));
    if (done.length) return path.join(folder, done[0]);
    await pause(100);
  }
  throw new Error("no picture was downloaded");
}

async function pictures(browser, url, messages) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "voltkit-pictures-"));
  const session = await browser.target().createCDPSession();
  await session.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: folder });
  const page = await openPage(browser, url, messages);
  try {
    // The text screen with its cursor in an entry, and the graphics screen.
    const cases = [["option 2", "2{Up}12\n", 2], ["the plot", "81\n1\n10\n", 4]];
    for (const [what, script, factor] of cases) {
      await page.goto(linkTo(url, script), { waitUntil: "load" });
      await tools.started(page);
      await page.click("#save-picture");
      const file = await downloaded(folder);
      const saved = png.decode(fs.readFileSync(file));
      fs.rmSync(file);
      const native = reference(what, script);
      if (!/^voltkit-[0-9-]+\.png$/.test(path.basename(file))) {
        fail(`the picture of ${what} is called ${path.basename(file)}`);
      }
      if (saved.width !== native.width * factor || saved.height !== native.height * factor) {
        fail(`the picture of ${what} is ${saved.width}x${saved.height}, not ` +
             `${native.width * factor}x${native.height * factor}`);
        continue;
      }
      let differing = 0;
      for (let y = 0; y < saved.height; ++y) {
        for (let x = 0; x < saved.width; ++x) {
          const s = (y * saved.width + x) * 4;
          const n = (Math.floor(y / factor) * native.width + Math.floor(x / factor)) * 4;
          if (saved.rgba.readUInt32BE(s) !== native.rgba.readUInt32BE(n)) differing += 1;
        }
      }
      if (differing) fail(`the picture of ${what} differs from the native one in ${differing} pixels`);
    }
    // Full screen from the button, and F11 left to the browser.
    await page.click("#full-screen");
    await page.waitForFunction(() => document.fullscreenElement === document.documentElement &&
                                      document.getElementById("full-screen").textContent ===
                                        "Leave full screen", { timeout: 2000 }).catch(() => {});
    const full = await page.evaluate(() => [document.fullscreenElement === document.documentElement,
                                            document.getElementById("full-screen").textContent]);
    if (!full[0] || full[1] !== "Leave full screen") {
      fail(`#full-screen: full screen ${full[0]}, the button says "${full[1]}"`);
    }
    await page.click("#full-screen");
    await page.evaluate(() => {
      window.keptF11 = null;
      window.addEventListener("keydown", (e) => { window.keptF11 = e.defaultPrevented; });
    });
    await page.keyboard.press("F11");
    if (await page.evaluate(() => window.keptF11) !== false) fail("F11 does not reach the browser");
    // Right-click stays the program's.
    const taken = await page.$eval("#screen", (c) =>
      !c.dispatchEvent(new MouseEvent("contextmenu", { bubbles: true, cancelable: true })));
    if (!taken) fail("a right-click on the screen opens the browser's menu");
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
    await page.close();
  }
}

// ---- offline and installed ----

async function offline(browser, server, url, messages) {
  const page = await openPage(browser, url, messages);
  await page.goto(url, { waitUntil: "load" });
  await tools.started(page);
  await page.evaluate(() => navigator.serviceWorker.ready);
  const session = await page.createCDPSession();
  const { installabilityErrors } = await session.send("Page.getInstallabilityErrors");
  if (installabilityErrors.length) {
    fail("installability errors: " + JSON.stringify(installabilityErrors));
  }
  const menu = reference("menu", "");
  await page.setOfflineMode(true);
  server.down = true;
  const requests = server.requests;
  try {
    await page.reload({ waitUntil: "load" });
    await tools.started(page);
    await expectScreen(page, menu, "the menu reloaded offline");
    await typeKeys(page, ["9"]);
    await page.waitForFunction(() => document.body.dataset.state === "ended", { timeout: 10000 });
    await page.click("#restart");
    await tools.started(page);
    await expectScreen(page, menu, "the menu after Start again offline");
    await typeKeys(page, ["1"]);
    await expectScreen(page, reference("pages", "1"), "option 1 after Start again offline");
    if (server.requests !== requests) {
      fail(`offline, ${server.requests - requests} requests still went to the server`);
    }
  } finally {
    server.down = false;
    await page.setOfflineMode(false);
    await page.close();
  }
}

// A new build: its worker takes over once no page uses the old one, and the old cache goes.
async function update(browser, server, url, messages) {
  const next = fs.mkdtempSync(path.join(os.tmpdir(), "voltkit-next-build-"));
  try {
    fs.cpSync(siteDir, next, { recursive: true });
    const worker = path.join(next, "service-worker.js");
    fs.writeFileSync(worker, fs.readFileSync(worker, "utf8")
      .replace(/const cacheKey = "[^"]+";/, 'const cacheKey = "voltkit-next-build";'));
    fs.appendFileSync(path.join(next, "web_share.css"), "/* the next build */\n");
    server.folder = next;
    const keys = () => caches.keys();
    let page = await openPage(browser, url, messages);
    await page.goto(url, { waitUntil: "load" });
    await tools.started(page);
    const before = await page.evaluate(keys);
    // The page still uses the old worker: the new one, once installed, waits until no page
    // does, and the next visit has it.
    await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      await registration.update();
      const worker = registration.installing || registration.waiting;
      if (!worker || worker.state === "installed") return;
      await new Promise((resolve) => worker.addEventListener("statechange", () => {
        if (worker.state === "installed" || worker.state === "redundant") resolve();
      }));
    });
    await page.close();
    page = await openPage(browser, url, messages);
    let after = [];
    for (let visit = 0; visit < 10 && after.join() !== "voltkit-next-build"; ++visit) {
      await pause(300);
      await page.goto(url, { waitUntil: "load" });
      after = await page.evaluate(keys);
    }
    const style = await page.evaluate(async () => {
      const kept = await caches.match("web_share.css");
      return kept ? kept.text() : "";
    });
    if (before.length !== 1 || before[0] === "voltkit-next-build" ||
        after.join() !== "voltkit-next-build" || !style.includes("the next build")) {
      fail(`a new build: caches ${JSON.stringify(before)}, then ${JSON.stringify(after)}, ` +
           `its style ${style.includes("the next build") ? "kept" : "not kept"}`);
    }
    await page.close();
  } finally {
    server.folder = siteDir;
    fs.rmSync(next, { recursive: true, force: true });
  }
}

async function singleFilePage(browser, messages) {
  const size = fs.statSync(singleFile).size;
  if (size >= 500 * 1024) fail(`${singleFile} is ${size} bytes, not under 500 KB`);
  const address = "file://" + path.resolve(singleFile);
  const page = await openPage(browser, address, messages);
  await page.goto(address, { waitUntil: "load" });
  await tools.started(page);
  await expectScreen(page, reference("menu", ""), "the single file opened from a disk");
  await page.goto(linkTo(address, "1"), { waitUntil: "load" });
  await tools.started(page);
  await expectScreen(page, reference("pages", "1"), "a link into the single file");
  await page.close();
}

// ---- safe and light ----

// The refusals the console shows are expected: this page's messages are not kept.
async function policy(browser, address, what) {
  const page = await openPage(browser, address, []);
  await page.goto(address, { waitUntil: "load" });
  await tools.started(page);
  const result = await page.evaluate(() => new Promise((resolve) => {
    const blocked = [];
    document.addEventListener("securitypolicyviolation", (e) => blocked.push(e.violatedDirective));
    const script = document.createElement("script");
    script.textContent = "window.inlineRan = true;";
    document.body.append(script);
    const handler = document.createElement("div");
    handler.setAttribute("onclick", "window.handlerRan = true;");
    document.body.append(handler);
    handler.click();
    setTimeout(() => resolve({ blocked, ran: Boolean(window.inlineRan || window.handlerRan) }), 500);
  }));
  if (result.ran || !result.blocked.includes("script-src-elem") ||
      !result.blocked.includes("script-src-attr")) {
    fail(`${what}: inline code ran or was not reported (${JSON.stringify(result)})`);
  }
  await page.close();
}

async function idle(browser, url, messages) {
  const page = await openPage(browser, url, messages);
  await page.evaluateOnNewDocument(() => {
    window.voltkitDrawn = [];
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (data, ...rest) {
      window.voltkitDrawn.push([data.width, data.height]);
      return put.call(this, data, ...rest);
    };
  });
  await page.goto(url, { waitUntil: "load" });
  await tools.started(page);
  // Keys, one of them refused with a beep, and back to the menu: the sound starts, then the
  // audio service sleeps.
  await typeKeys(page, ["2", "ArrowUp", "1", "2", "Enter", "2", "Enter", "x"]);
  await tools.settled(page);
  const beeps = await page.evaluate(() => window.voltkitBeeps);
  if (beeps.sounded !== 1) fail(`the refused key sounded ${beeps.sounded} beeps, not 1`);
  // The beep lasts 0.2 s. (bench/web_idle_bench.js measures the processor time this saves.)
  await pause(1000);
  const audio = await page.evaluate(() => window.voltkitBeeps.audio);
  if (audio !== "suspended") fail(`the audio service is "${audio}" with no beep sounding`);

  // The blinking cursor of an entry: each redraw is its cell alone.
  await typeKeys(page, ["2"]);
  await tools.settled(page);
  await page.evaluate(() => { window.voltkitDrawn = []; });
  await pause(1500);
  const drawn = await page.evaluate(() => window.voltkitDrawn);
  if (drawn.length === 0 || drawn.some(([w, h]) => w > 8 || h > 16)) {
    fail(`while the cursor blinks the page draws ${JSON.stringify(drawn)}, not one 8x16 cell`);
  }
  await page.close();
}

async function main() {
  const server = await tools.serve(siteDir);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await tools.launch(chromium);
  const messages = [];
  try {
    await links(browser, url, messages);
    await address(browser, url, messages);
    await pictures(browser, url, messages);
    await singleFilePage(browser, messages);
    await policy(browser, url, "the served page");
    await policy(browser, "file://" + path.resolve(singleFile), "the single file");
    await idle(browser, url, messages);
    await offline(browser, server, url, messages);
    await update(browser, server, url, messages);
    for (const message of messages) fail("console: " + message);
  } finally {
    await browser.close();
    server.close();
  }
  console.log(failures === 0 ? "share test: all checks passed" : `share test: ${failures} failed`);
  process.exit(failures === 0 ? 0 : 1);
}

main().catch((error) => {
  console.log("FAIL: " + (error && error.stack ? error.stack : error));
  process.exit(1);
});
