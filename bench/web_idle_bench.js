// The page's processor time while it waits at the menu: over 10 s before any key, and over 10 s
// after keys (one of them refused with a beep) have brought it back to the menu. Each figure is
// the median of the runs, each run in a fresh headless Chromium.
// Usage: node bench/web_idle_bench.js SITE_DIR [RUNS]   (needs tests/browser's npm install)
"use strict";
const path = require("path");
const tools = require(path.join(__dirname, "../tests/browser/page_tools.js"));

const [siteDir, runsText] = process.argv.slice(2);
if (!siteDir) {
  console.error("usage: node bench/web_idle_bench.js SITE_DIR [RUNS]");
  process.exit(2);
}
const runs = Number(runsText || 5);
const windowMs = 10000;
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function run(chromium, url) {
  const browser = await tools.launch(chromium);
  try {
    const page = await browser.newPage();
    await page.goto(url, { waitUntil: "load" });
    await page.waitForFunction(() => document.body.dataset.waiting === "yes", { timeout: 20000 });
    const pid = browser.process().pid;
    const measure = async () => {
      const start = tools.processTreeCpuMs(pid);
      await pause(windowMs);
      return tools.processTreeCpuMs(pid) - start;
    };
    await pause(2000);  // the browser's own start-up work
    const before = await measure();
    for (const key of ["2", "ArrowUp", "1", "2", "Enter", "2", "Enter", "x"]) {
      await page.keyboard.press(key);
    }
    await page.waitForFunction(() => document.body.dataset.waiting === "yes", { timeout: 20000 });
    await pause(1000);
    const after = await measure();
    return { before, after };
  } finally {
    await browser.close();
  }
}

async function main() {
  const chromium = tools.findChromium();
  if (!chromium) throw new Error("no Chromium");
  const server = await tools.serve(siteDir);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const before = [];
  const after = [];
  for (let n = 0; n < runs; ++n) {
    const figures = await run(chromium, url);
    before.push(figures.before);
    after.push(figures.after);
    console.log(`run ${n + 1}: ${figures.before.toFixed(0)} ms before any key, ` +
                `${figures.after.toFixed(0)} ms after`);
  }
  server.close();
  console.log(`median processor time over ${windowMs / 1000} s at the menu, all browser ` +
              `processes: ${median(before).toFixed(0)} ms before any key, ` +
              `${median(after).toFixed(0)} ms after (${(median(after) / median(before)).toFixed(2)}x)`);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
