// Lighthouse on the served site, desktop and mobile: the four category scores and the layout
// shift, with the reports written beside.
// Usage: node bench/lighthouse/run.js SITE_DIR REPORT_DIR   (after npm ci in bench/lighthouse)
"use strict";
const fs = require("fs");
const path = require("path");
const tools = require(path.join(__dirname, "../../tests/browser/page_tools.js"));

async function main() {
  const [siteDir, reportDir] = process.argv.slice(2);
  if (!siteDir || !reportDir) throw new Error("usage: node run.js SITE_DIR REPORT_DIR");
  const { default: lighthouse, desktopConfig } = await import("lighthouse");
  const chromeLauncher = await import("chrome-launcher");
  const chromium = tools.findChromium();
  if (!chromium) throw new Error("no Chromium");
  fs.mkdirSync(reportDir, { recursive: true });
  const server = await tools.serve(siteDir);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const flags = ["--headless", "--disable-gpu", "--no-first-run"];
  if (process.getuid?.() === 0) flags.push("--no-sandbox");
  let worst = 1;
  try {
    for (const [name, config] of [["desktop", desktopConfig], ["mobile", undefined]]) {
      const chrome = await chromeLauncher.launch({ chromePath: chromium, chromeFlags: flags });
      try {
        const result = await lighthouse(url, { port: chrome.port, output: "html", logLevel: "error" },
                                        config);
        fs.writeFileSync(path.join(reportDir, `lighthouse-${name}.html`), result.report);
        const lhr = result.lhr;
        const scores = Object.values(lhr.categories)
          .map((c) => { worst = Math.min(worst, c.score); return `${c.id} ${c.score}`; });
        const cls = lhr.audits["cumulative-layout-shift"].numericValue;
        console.log(`${name}: ${scores.join(", ")}; layout shift ${cls}`);
        for (const item of lhr.audits["layout-shifts"]?.details?.items || []) {
          console.log(`  layout shift ${item.score.toFixed(3)}: ${item.node?.snippet || "?"}`);
        }
        for (const category of Object.values(lhr.categories)) {
          for (const ref of category.auditRefs) {
            const audit = lhr.audits[ref.id];
            if (ref.weight > 0 && audit.score !== null && audit.score < 1) {
              console.log(`  ${category.id}: ${audit.id} ${audit.score} ${audit.displayValue || ""}`);
            }
          }
        }
      } finally {
        await chrome.kill();
      }
    }
  } finally {
    server.close();
  }
  return worst;
}

main().then(() => process.exit(0), (error) => {
  console.error(error);
  process.exit(1);
});
