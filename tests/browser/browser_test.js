// Drives the VOLT_KIT page in headless Chromium: what its canvas shows against the native
// build's rendering of the same screens; its layout on phones, tablets, laptops and projectors;
// touch through the keypad; the text mirror, the live region and the curve table; copy and
// paste; the keys the browser keeps; a flood of pasted text; and axe-core on every screen.
// Prints the time to the first drawn menu, the processor time the page takes while it waits
// at the menu, and how long the page was busy with a 1 MB paste.
// Usage: node browser_test.js SITE_DIR NATIVE_BUILD_DIR WORK_DIR
// Chromium: $VOLTKIT_CHROMIUM, else chromium on PATH. Exits 77 when there is none.
"use strict";
const childProcess = require("child_process");
const fs = require("fs");
const path = require("path");
const png = require("./png.js");
const tools = require("./page_tools.js");
const { serve, canvasImage, settled } = tools;
const axeSource = fs.readFileSync(require.resolve("axe-core/axe.min.js"), "utf8");

const [siteDir, nativeDir, workDir] = process.argv.slice(2);
if (!siteDir || !nativeDir || !workDir) {
  console.error("usage: node browser_test.js SITE_DIR NATIVE_BUILD_DIR WORK_DIR");
  process.exit(2);
}

const chromium = tools.findChromium();
if (!chromium) {
  console.log("SKIP: no Chromium (install Debian's chromium or set VOLTKIT_CHROMIUM)");
  process.exit(77);
}
let failures = 0;
function fail(message) {
  console.log("FAIL: " + message);
  failures += 1;
}

// ---- native references ----

fs.mkdirSync(workDir, { recursive: true });

// The last screen of a key script as voltkit-script --png pictures it: what the page must show
// at scale 1 (the text screen at 640x400, the graphics screen at 320x200).
function reference(name, script) {
  return tools.reference(nativeDir, workDir, name, script);
}

// ---- the page ----

async function expectCanvas(page, expected, what) {
  await settled(page);
  const actual = await canvasImage(page);
  const differing = tools.differingPixels(actual, expected);
  if (differing > 0) {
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

// The last shot of a key script as voltkit-script --json gives it.
function nativeShot(script) {
  const run = childProcess.spawnSync(path.join(nativeDir, "voltkit-script"), ["--json"],
                                     { input: script, encoding: "utf8", maxBuffer: 1 << 26 });
  if (run.status !== 0) throw new Error(`voltkit-script --json: ${run.stderr}`);
  const lines = run.stdout.trim().split("\n");
  return JSON.parse(lines[lines.length - 1]);
}

// A row as the mirror reads it: frames and blocks (U+2500 to U+259F) as blanks, no trailing
// blanks.
function readable(row) {
  return row.replace(/[\u2500-\u259f\u00a0]/g, " ").replace(/ +$/, "");
}

async function screenRect(page) {
  return page.$eval("#screen-area", (area) => {
    const r = area.getBoundingClientRect();
    return { x: r.left, y: r.top, width: r.width, height: r.height };
  });
}

// A point in a cell: its middle, or `within` of the way across it.
async function cellPoint(page, row, column, within = 0.5) {
  const box = await screenRect(page);
  return [box.x + ((column - 1 + within) * box.width) / 80, box.y + ((row - 0.5) * box.height) / 25];
}

async function clickCell(page, row, column) {
  await page.mouse.click(...(await cellPoint(page, row, column)));
}

async function tapCell(page, row, column) {
  await page.touchscreen.tap(...(await cellPoint(page, row, column)));
}

// Taps keypad keys: characters, and "\n" for Enter.
async function tapKeys(page, keys) {
  for (const key of keys) {
    await page.tap(key === "\n" ? '#keypad [data-key="Enter"]' : `#keypad [data-text="${key}"]`);
  }
}

async function mirrorRows(page) {
  return page.$$eval("#screen-rows .screen-row", (rows) => rows.map((row) => row.textContent));
}

async function announced(page) {
  return page.$eval("#announce", (region) => region.textContent);
}

async function waitForState(page, state) {
  await page.waitForFunction((s) => document.body.dataset.state === s, { timeout: 20000 }, state);
}

// Every text of the accessibility tree, one string.
async function accessibleText(page) {
  const texts = [];
  const walk = (node) => {
    if (node.name) texts.push(node.name);
    for (const child of node.children || []) walk(child);
  };
  walk(await page.accessibility.snapshot({ interestingOnly: false }));
  return texts.join("\n");
}

async function expectNoAxeViolations(page, what) {
  if (!(await page.evaluate(() => typeof window.axe === "object"))) {
    await page.evaluate(axeSource);
  }
  const violations = await page.evaluate(async () => {
    const result = await window.axe.run(document, { resultTypes: ["violations"] });
    return result.violations.map((v) => `${v.id} (${v.nodes.map((n) => n.target).join(", ")})`);
  });
  if (violations.length) fail(`axe-core on ${what}: ${violations.join("; ")}`);
}

// The layout shifts the page has had since it started.
async function watchLayoutShift(page) {
  await page.evaluateOnNewDocument(() => {
    window.voltkitLayoutShift = 0;
    window.voltkitShifted = [];
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) {
        if (entry.hadRecentInput) continue;
        window.voltkitLayoutShift += entry.value;
        for (const source of entry.sources) {
          const node = source.node;
          const name = node ? node.id || node.className || node.nodeName : "?";
          const [a, b] = [source.previousRect, source.currentRect];
          window.voltkitShifted.push(`${name} at ${entry.startTime.toFixed(0)} ms from ` +
                                     `${a.x},${a.y} ${a.width}x${a.height} to ` +
                                     `${b.x},${b.y} ${b.width}x${b.height}`);
        }
      }
    }).observe({ type: "layout-shift", buffered: true });
  });
}

async function openPage(browser, url, viewport, messages) {
  const page = await browser.newPage();
  await page.setBypassCSP(true);  // for axe-core's script
  await page.setViewport(viewport);
  page.on("console", (message) => {
    if (message.type() === "error" || message.type() === "warn") {
      messages.push(`${message.type()}: ${message.text()}`);
    }
  });
  page.on("pageerror", (error) => messages.push("page error: " + error.message));
  page.on("requestfailed", (request) => messages.push("request failed: " + request.url()));
  await watchLayoutShift(page);
  return page;
}

// The screen fills the space the page leaves it: 8:5, at least 95% of its width or height, a
// whole factor of device pixels when that comes within 95% of the fit, else the exact fit;
// never cropped, nothing scrolls, no layout shift; on touch screens the keypad beside or below
// with keys of at least 44 CSS pixels.
async function checkLayout(page, viewport, what) {
  const m = await page.evaluate(() => {
    const rect = (e) => {
      const r = e.getBoundingClientRect();
      return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width,
               height: r.height };
    };
    const keypad = document.getElementById("keypad");
    const keys = [...keypad.querySelectorAll("button")].map(rect);
    return {
      area: rect(document.getElementById("screen-area")),
      stage: rect(document.getElementById("stage")),
      keypadShown: getComputedStyle(keypad).display !== "none",
      keypad: rect(keypad),
      keys,
      scroll: [document.documentElement.scrollWidth, document.documentElement.scrollHeight],
      touchAction: getComputedStyle(document.getElementById("screen-box")).touchAction,
      shift: window.voltkitLayoutShift,
      shifted: window.voltkitShifted,
    };
  });
  const { area, stage } = m;
  const ratio = viewport.deviceScaleFactor;
  const fit = Math.min((stage.width * ratio) / 640, (stage.height * ratio) / 400);
  const whole = Math.floor(fit + 1e-6);
  const devicePixels = whole >= 1 && whole >= 0.95 * fit ? 640 * whole : Math.floor(640 * fit);
  const problems = [];
  if (Math.abs(area.width * ratio - devicePixels) > 1.01) {
    problems.push(`${area.width * ratio} device pixels wide, not ${devicePixels}`);
  }
  if (Math.abs(area.width / area.height - 1.6) > 0.01) problems.push("not 8:5");
  if (area.width < 0.95 * stage.width && area.height < 0.95 * stage.height) {
    problems.push(`${area.width}x${area.height} is under 95% of the ${stage.width}x${stage.height} left`);
  }
  if (area.left < -0.01 || area.top < -0.01 || area.right > viewport.width + 0.01 ||
      area.bottom > viewport.height + 0.01) {
    problems.push("cropped by the window");
  }
  if (m.scroll[0] > viewport.width || m.scroll[1] > viewport.height) {
    problems.push(`the page scrolls (${m.scroll.join("x")})`);
  }
  if (m.shift !== 0) problems.push(`layout shift ${m.shift}: ${m.shifted.join(", ")}`);
  if (viewport.hasTouch) {
    if (!m.keypadShown) problems.push("no keypad on a touch screen");
    const small = m.keys.filter((k) => k.width < 44 || k.height < 44);
    if (small.length) problems.push(`${small.length} keypad keys under 44 CSS pixels`);
    const overlaps = m.keys.some((k) => k.left < area.right && k.right > area.left &&
                                        k.top < area.bottom && k.bottom > area.top);
    if (overlaps) problems.push("the keypad covers the screen");
    // Pinch-zoom stays the browser's over the screen too.
    if (!["manipulation", "auto", "pinch-zoom"].includes(m.touchAction)) {
      problems.push(`touch-action ${m.touchAction} over the screen stops pinch-zoom`);
    }
  } else if (m.keypadShown) {
    problems.push("a keypad without a touch screen");
  }
  if (problems.length) fail(`${what}: ${problems.join("; ")}`);
  return area;
}

async function main() {
  const plotKeys = "81\n1\n10\n";
  const flood = "2" + "1".repeat(4095);  // the 4,096 characters a paste may type
  const expected = {
    menu: reference("menu", ""),
    ohms: reference("ohms", "2{Up}12\n2\n"),
    ohmsTyped: reference("ohms-typed", "212\n2\n"),
    pages: reference("pages", "1"),
    plot: reference("plot", plotKeys),
    plotBreak: reference("plot-break", plotKeys + "{Shot plot}{Break}"),
    afterFlood: reference("after-flood", flood + "{Esc}12\n2\n"),
  };
  const floodBeeps = nativeShot(flood).beeps;
  const plotShot = nativeShot(plotKeys);

  const server = await serve(siteDir);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await tools.launch(chromium);
  await browser.defaultBrowserContext().overridePermissions(
    url, ["clipboard-read", "clipboard-write", "clipboard-sanitized-write"]);
  const messages = [];
  try {
    // ---- the screen in windows of every shape, by mouse and by touch ----

    const sizes = [[390, 844, 3, true], [844, 390, 3, true], [820, 1180, 2, true],
                   [1366, 635, 1, false], [1024, 768, 1, false], [500, 350, 1, false],
                   [320, 480, 2, true]];
    for (const [width, height, deviceScaleFactor, touch] of sizes) {
      const viewport = { width, height, deviceScaleFactor, hasTouch: touch, isMobile: touch };
      const what = `${width}x${height}@${deviceScaleFactor}`;
      const page = await openPage(browser, url, viewport, messages);
      await page.goto(url, { waitUntil: "load" });
      await waitForState(page, "running");
      await expectCanvas(page, expected.menu, `the menu at ${what}`);
      const area = await checkLayout(page, viewport, what);
      if (what === "390x844@3" || what === "1024x768@1") {
        await page.screenshot({ path: path.join(workDir, `page-${what}.png`) });
      }
      if (!touch) {
        await expectNoAxeViolations(page, `the menu at ${what}`);
        await page.close();
        continue;
      }
      if (what === "390x844@3") {
        await expectNoAxeViolations(page, `the menu with the keypad at ${what}`);
        // Options 2 and 8 by touch alone, through the keypad.
        await tapKeys(page, "212\n2\n");
        await expectCanvas(page, expected.ohmsTyped, `option 2 tapped at ${what}`);
        await page.tap('#keypad [data-key="Escape"]');
        await expectCanvas(page, expected.menu, `the menu after Esc tapped at ${what}`);
        await tapKeys(page, plotKeys);
        await expectCanvas(page, expected.plot, `option 8 tapped at ${what}`);
        // A tap on the screen is a click at that cell and leaves the system keyboard closed.
        await tapCell(page, 5, 30);
        await expectCanvas(page, expected.menu, `the menu after a tap on the plot at ${what}`);
        const focused = await page.evaluate(() => document.activeElement.id);
        if (focused === "keyboard") fail("a tap on the screen opened the system keyboard");
        // The keyboard key opens it; text typed there, and text being composed, shows.
        await page.tap("#keyboard-button");
        const opened = await page.evaluate(() => document.activeElement.id);
        if (opened !== "keyboard") fail(`the keyboard key focuses "${opened}", not #keyboard`);
        const client = await page.createCDPSession();
        await client.send("Input.imeSetComposition", { text: "1", selectionStart: 1,
                                                       selectionEnd: 1 });
        const composing = await page.$eval("#composition", (c) => (c.hidden ? "" : c.textContent));
        if (composing !== "1") fail(`text being composed shows as "${composing}", not "1"`);
        await client.send("Input.insertText", { text: "1" });
        await expectCanvas(page, expected.pages, `option 1 typed on the system keyboard`);
        await page.keyboard.sendCharacter("x");
        await settled(page);
        await page.keyboard.sendCharacter("x");
        await expectCanvas(page, expected.menu, "the menu after two keys typed as text");
        // The end notice takes the help's place: the screen keeps its size.
        await tapKeys(page, "9");
        await waitForState(page, "ended");
        const after = await screenRect(page);
        if (after.width !== area.width || after.height !== area.height) {
          fail(`the end notice shrinks the screen from ${area.width}x${area.height} to ` +
               `${after.width}x${after.height}`);
        }
        await expectNoAxeViolations(page, `the end notice at ${what}`);
      }
      await page.close();
    }

    // ---- one page through the options, by keyboard and mouse ----

    const page = await openPage(browser, url, { width: 1000, height: 700, deviceScaleFactor: 1 },
                                messages);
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
    await waitForState(page, "running");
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

    // The text mirror and the accessibility tree hold the menu; the live region read it.
    const menuRows = nativeShot("").rows.map(readable);
    const rows = await mirrorRows(page);
    if (rows.join("\n") !== menuRows.join("\n")) {
      fail(`the text mirror of the menu differs:\n${rows.join("\n")}`);
    }
    const tree = await accessibleText(page);
    for (const item of ["1. Electrical laws and formulas.", "8. Plot inductive response of series RLC circuit.", "9. Quit."]) {
      if (!tree.includes(item)) fail(`the accessibility tree lacks the menu item "${item}"`);
    }
    if (!(await announced(page)).includes("9. Quit.")) fail("the live region did not read the menu");

    // Selecting over the screen selects the mirror's words, cell for cell.
    await page.mouse.move(...(await cellPoint(page, 5, 12, 0.25)));
    await page.mouse.down();
    await page.mouse.move(...(await cellPoint(page, 5, 25)), { steps: 4 });
    await page.mouse.move(...(await cellPoint(page, 5, 32, 0.75)), { steps: 2 });
    await page.mouse.up();
    const selected = await page.evaluate(() => document.getSelection().toString());
    if (selected !== "1. Electrical laws an") {
      fail(`a drag over row 5 from column 12 to 32 selects "${selected}"`);
    }
    // Ctrl+C copies it and is not the break; the selection's drag clicked nothing.
    await page.keyboard.down("Control");
    await page.keyboard.press("KeyC", { commands: ["Copy"] });
    await page.keyboard.up("Control");
    const copied = await page.evaluate(() => navigator.clipboard.readText());
    if (copied !== selected) fail(`Ctrl+C with a selection copies "${copied}", not "${selected}"`);
    await page.mouse.move(2, 2);  // off the canvas: no pointer cell in the picture
    await expectCanvas(page, expected.menu, "the menu after a selection copied with Ctrl+C");
    if ((await page.evaluate(() => document.body.dataset.state)) !== "running") {
      fail("Ctrl+C with a selection ended the program");
    }

    // Waiting at the menu: no wake-ups, and processor time next to that of an empty page.
    const pid = browser.process().pid;
    await new Promise((resolve) => setTimeout(resolve, 2000));  // the browser's own start-up work
    const waitsBefore = await page.evaluate(() => window.voltkitWaits);
    const metricsBefore = await page.metrics();
    const cpuBefore = tools.processTreeCpuMs(pid);
    await new Promise((resolve) => setTimeout(resolve, 3000));
    const cpuAfter = tools.processTreeCpuMs(pid);
    const metricsAfter = await page.metrics();
    const waitsAfter = await page.evaluate(() => window.voltkitWaits);
    const blank = await browser.newPage();
    await blank.goto("about:blank");
    const blankBefore = tools.processTreeCpuMs(pid);
    await new Promise((resolve) => setTimeout(resolve, 3000));
    const blankCpuMs = tools.processTreeCpuMs(pid) - blankBefore;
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

    // Option 2 typed in, against the native screen; Up is refused by the entry with a beep. The
    // live region reads the prompt, not the echo of the digits typed, then the results.
    await page.keyboard.type("2");
    await settled(page);
    const prompt = await announced(page);
    if (!prompt.includes("Voltage   (Volts) = ?")) fail(`option 2's prompt was read as "${prompt}"`);
    await page.keyboard.press("ArrowUp");
    await page.keyboard.type("12");
    await settled(page);
    if ((await announced(page)) !== prompt) fail("the live region read the echo of typed digits");
    await page.keyboard.press("Enter");
    await page.keyboard.type("2");
    await page.keyboard.press("Enter");
    await expectCanvas(page, expected.ohms, "option 2 with 12 V and 2 A");
    const results = await announced(page);
    for (const line of ["Resistance (Ohms) =          6.0000", "Power     (Watts) =         24.0000"]) {
      if (!results.includes(line)) fail(`the live region after the result lacks "${line}": "${results}"`);
      if (!(await accessibleText(page)).includes(line)) {
        fail(`the accessibility tree lacks option 2's result "${line}"`);
      }
    }
    const beeps = await page.evaluate(() => window.voltkitBeeps);
    if (beeps.asked !== 1) fail(`the refused key asked for ${beeps.asked} beeps, not 1`);
    // The page has had key presses, so the browser lets it play sound.
    if (beeps.sounded !== 1) fail(`${beeps.sounded} beeps sounded after key presses, not 1`);
    await expectNoAxeViolations(page, "option 2's result");

    // #copy-text copies the whole screen as text.
    await page.click("#copy-text");
    const screenCopy = await page.evaluate(() => navigator.clipboard.readText());
    const ohmsRows = nativeShot("2{Up}12\n2\n").rows.map(readable);
    while (ohmsRows.length && !ohmsRows[ohmsRows.length - 1]) ohmsRows.pop();
    if (screenCopy !== ohmsRows.join("\n") + "\n") fail(`#copy-text copies:\n${screenCopy}`);

    // Back to the menu with a key, then a click on option 1's line.
    await page.focus("#screen-box");
    await page.keyboard.press("x");
    await expectCanvas(page, expected.menu, "menu again");
    await clickCell(page, 5, 30);
    await page.mouse.move(2, 2);
    await expectCanvas(page, expected.pages, "option 1 chosen by a click");

    // A reload plays the run again from the address, to the same screen; the page's own
    // address starts the program afresh.
    await page.reload({ waitUntil: "load" });
    await waitForState(page, "running");
    await expectCanvas(page, expected.pages, "option 1 again after a reload");
    await page.goto(url, { waitUntil: "load" });
    await waitForState(page, "running");
    await expectCanvas(page, expected.menu, "menu after a reload");

    // Ctrl+V types the clipboard: a line end is Enter, other control characters are dropped.
    await page.evaluate(() => navigator.clipboard.writeText("212\r\n\u00072\t\n"));
    await page.keyboard.down("Control");
    await page.keyboard.press("KeyV", { commands: ["Paste"] });
    await page.keyboard.up("Control");
    await expectCanvas(page, expected.ohmsTyped, "option 2 pasted with Ctrl+V");
    await page.keyboard.press("x");
    await expectCanvas(page, expected.menu, "the menu after the pasted option 2");

    // A 1 MB paste: 4,096 characters are typed, the rest is cut with one beep; the page stays
    // responsive, the program runs on and asks for the beeps the native program does.
    await page.evaluate(() => {
      window.voltkitLongestTask = 0;
      new PerformanceObserver((list) => {
        for (const entry of list.getEntries()) {
          window.voltkitLongestTask = Math.max(window.voltkitLongestTask, entry.duration);
        }
      }).observe({ type: "longtask" });
    });
    const heapBefore = (await page.metrics()).JSHeapUsedSize;
    const before = await page.evaluate(() => ({ ...window.voltkitBeeps }));
    const pasteStart = Date.now();
    const pasteMs = await page.evaluate(() => {
      const start = performance.now();
      const data = new DataTransfer();
      data.setData("text/plain", "2" + "1".repeat(1 << 20));
      document.getElementById("screen-box").dispatchEvent(
        new ClipboardEvent("paste", { clipboardData: data, bubbles: true, cancelable: true }));
      return performance.now() - start;
    });
    await settled(page);
    const floodSeconds = (Date.now() - pasteStart) / 1000;
    const after = await page.evaluate(() => ({ ...window.voltkitBeeps,
                                                longest: window.voltkitLongestTask }));
    const heapAfter = (await page.metrics()).JSHeapUsedSize;
    console.log(`a 1 MB paste: ${pasteMs.toFixed(1)} ms to take it, the longest task after it ` +
                `${after.longest.toFixed(0)} ms, typed out in ${floodSeconds.toFixed(2)} s`);
    if (pasteMs > 100 || after.longest > 100) {
      fail(`the page was busy ${Math.max(pasteMs, after.longest).toFixed(0)} ms at once with a 1 MB paste`);
    }
    if (after.cut - before.cut !== 1) fail(`the cut paste beeped ${after.cut - before.cut} times`);
    if (after.asked - before.asked !== floodBeeps) {
      fail(`the program asked for ${after.asked - before.asked} beeps, not ${floodBeeps} as natively`);
    }
    // One tone at a time: no more than the tone's length allows.
    if (after.sounded - before.sounded > 1 + floodSeconds / 0.2) {
      fail(`${after.sounded - before.sounded} beeps sounded in ${floodSeconds.toFixed(2)} s`);
    }
    if (heapAfter - heapBefore > 8 * 1024 * 1024) {
      fail(`the paste left the script heap ${((heapAfter - heapBefore) >> 20)} MB larger`);
    }
    // The entry goes on as ever: Esc erases the line.
    const line = (await mirrorRows(page)).slice(16).join("").replace(/[^1]/g, "");
    if (line.length !== 255) fail(`the entry after a 1 MB paste holds ${line.length} digits, not 255`);
    await page.keyboard.press("Escape");
    await page.keyboard.type("12");
    await page.keyboard.press("Enter");
    await page.keyboard.type("2");
    await page.keyboard.press("Enter");
    await expectCanvas(page, expected.afterFlood, "option 2 after the flood");
    await page.keyboard.press("x");
    await expectCanvas(page, expected.menu, "the menu after the flood");

    // Text from an input method or the system keyboard is held to the same bound.
    const cutBefore = await page.evaluate(() => window.voltkitBeeps.cut);
    await page.evaluate(() => {
      const input = document.getElementById("keyboard");
      input.dispatchEvent(new InputEvent("input", { data: "x".repeat(100000),
                                                    inputType: "insertText" }));
    });
    await expectCanvas(page, expected.menu, "the menu after 100,000 characters of input");
    const cutAfter = await page.evaluate(() => window.voltkitBeeps.cut);
    if (cutAfter - cutBefore !== 1) fail(`a 100,000-character input was cut ${cutAfter - cutBefore} times`);
    await page.focus("#screen-box");

    // The live region reads what an entry says back, and a fault.
    await page.keyboard.type("2a");
    await page.keyboard.press("Enter");
    await settled(page);
    const redo = await announced(page);
    if (!redo.includes("Redo from start")) fail(`after a bad entry the live region read "${redo}"`);
    await page.keyboard.type("12\n2\nx81\n1\n1e38\n");
    await settled(page);
    const fault = await announced(page);
    if (!fault.includes("Data invalid or out of range,")) {
      fail(`on the fault screen the live region read "${fault}"`);
    }
    await page.keyboard.press("Enter");
    await expectCanvas(page, expected.menu, "the menu after the fault screen");

    // Keys the program gives a meaning to are the program's; the browser keeps zoom, full
    // screen, the address bar, find, print, reload, new tabs and history.
    const keyCases = [
      ["F1", "F1", {}, true], ["Backspace", "Backspace", {}, true], ["Tab", "Tab", {}, true],
      ["ArrowLeft", "ArrowLeft", { ctrlKey: true }, true], ["f", "KeyF", { ctrlKey: true }, true],
      ["r", "KeyR", { ctrlKey: true }, true],
      ["=", "Equal", { ctrlKey: true }, false], ["-", "Minus", { ctrlKey: true }, false],
      ["0", "Digit0", { ctrlKey: true }, false], ["F11", "F11", {}, false],
      ["F5", "F5", {}, false], ["l", "KeyL", { ctrlKey: true }, false],
      ["d", "KeyD", { altKey: true }, false], ["g", "KeyG", { ctrlKey: true }, false],
      ["F3", "F3", {}, false], ["p", "KeyP", { ctrlKey: true }, false],
      ["t", "KeyT", { ctrlKey: true }, false], ["n", "KeyN", { ctrlKey: true, shiftKey: true }, false],
      ["ArrowLeft", "ArrowLeft", { altKey: true }, false], ["h", "KeyH", { ctrlKey: true }, false],
      ["v", "KeyV", { ctrlKey: true }, false],
    ];
    const kept = await page.evaluate((cases) => cases.map(([key, code, mods]) => {
      const event = new KeyboardEvent("keydown", { key, code, ...mods, bubbles: true,
                                                   cancelable: true });
      document.getElementById("screen-box").dispatchEvent(event);
      return event.defaultPrevented;
    }), keyCases);
    keyCases.forEach(([key, code, mods, program], n) => {
      if (kept[n] !== program) {
        fail(`${JSON.stringify(mods)} ${code} is ${program ? "not kept for the program" : "not left to the browser"}`);
      }
    });
    await expectCanvas(page, expected.menu, "the menu after the browser's and the program's keys");

    // Focus leaves the screen with Shift+Tab and comes back with Shift+Tab from the first button.
    await page.keyboard.down("Shift");
    await page.keyboard.press("Tab");
    const left = await page.evaluate(() => document.activeElement.id);
    await page.keyboard.press("Tab");
    await page.keyboard.up("Shift");
    const back = await page.evaluate(() => document.activeElement.id);
    if (left !== "copy-text" || back !== "screen-box") {
      fail(`Shift+Tab moves the focus to "${left}", and Shift+Tab again to "${back}"`);
    }
    const help = await page.$eval("#keys-help", (p) => p.textContent);
    if (!/Shift\+Tab/.test(help)) fail(`the page does not say how to leave the screen: "${help}"`);

    // Pause holds the program until a key, which it drops: the 9 does not quit.
    await page.keyboard.press("Pause");
    await page.keyboard.type("9");
    await expectCanvas(page, expected.menu, "menu after Pause and 9");

    // Option 8, against the native PNG; its mirror holds the plot's labels and the curve's
    // table, the same numbers voltkit-script --json gives.
    await page.keyboard.type("81");
    await page.keyboard.press("Enter");
    await page.keyboard.type("1");
    await page.keyboard.press("Enter");
    await page.keyboard.type("10");
    await page.keyboard.press("Enter");
    await expectCanvas(page, expected.plot, "option 8 plot");
    const plotRows = await mirrorRows(page);
    if (plotRows.join("\n") !== plotShot.rows.map(readable).join("\n")) {
      fail(`the plot's text mirror differs:\n${plotRows.join("\n")}`);
    }
    const table = await page.$$eval("#curve-table tbody tr",
                                    (trs) => trs.map((tr) => [...tr.cells].map((c) => c.textContent)));
    if (JSON.stringify(table) !== JSON.stringify(plotShot.curve)) {
      fail(`the curve table (${table.length} rows) differs from voltkit-script's curve ` +
           `(${plotShot.curve.length} points): ${JSON.stringify(table.slice(0, 3))}`);
    }
    const heads = await page.$$eval("#curve-table th", (ths) => ths.map((th) => th.textContent));
    if (heads.join() !== "Frequency (Hz),Level (dB)") fail(`the curve table's columns: ${heads}`);
    if (!(await announced(page)).includes("Fo= 5033")) fail("the live region did not read the plot");
    await expectNoAxeViolations(page, "the option 8 plot");

    // Ctrl+C without a selection is the break: *Break* on the plot, and the program ends.
    await page.keyboard.down("Control");
    await page.keyboard.press("c");
    await page.keyboard.up("Control");
    await waitForState(page, "ended");
    await expectCanvas(page, expected.plotBreak, "*Break* on the plot");
    const notice = await page.$eval("#notice", (n) => (n.hidden ? "" : n.textContent));
    if (!/ended/.test(notice) || !/Start again/.test(notice)) {
      fail(`no notice that the program has ended: "${notice.trim()}"`);
    }
    await expectNoAxeViolations(page, "the end notice");

    // Start again: the menu once more; a tap is a click; option 9 ends the program the same way.
    await page.click("#restart");
    await waitForState(page, "running");
    await expectCanvas(page, expected.menu, "menu after Start again");
    await tapCell(page, 5, 30);
    await expectCanvas(page, expected.pages, "option 1 chosen by a tap");
    await page.keyboard.press("x");
    await settled(page);
    await page.keyboard.press("x");
    await expectCanvas(page, expected.menu, "menu after two keys");
    await page.keyboard.type("9");
    await waitForState(page, "ended");

    for (const message of messages) fail("console: " + message);
  } finally {
    await browser.close();
    server.close();
  }
  console.log(failures === 0 ? "browser test: all checks passed" : `browser test: ${failures} failed`);
  process.exit(failures === 0 ? 0 : 1);
}

main().catch((error) => {
  console.log("FAIL: " + (error && error.stack ? error.stack : error));
  process.exit(1);
});
