// Finishes the browser build's site (build-web/site/): the icons drawn from the program's own
// menu screen, the service worker's file list and cache key, and the whole page in one file.
// Usage: node web-site.js SITE_DIR MENU_PNG SINGLE_FILE_HTML
"use strict";
const crypto = require("crypto");
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");
const png = require("../tests/browser/png.js");

const [siteDir, menuPng, singleFile] = process.argv.slice(2);
if (!siteDir || !menuPng || !singleFile) {
  console.error("usage: node web-site.js SITE_DIR MENU_PNG SINGLE_FILE_HTML");
  process.exit(2);
}
const singleFileLimit = 500 * 1024;
const screenBlue = [0, 0, 170];

function fail(message) {
  console.error("web-site.js: " + message);
  process.exit(1);
}

// ---- icons: the menu screen on a square of its blue, each icon pixel the mean of the screen
// pixels it covers ----

function icon(screen, size) {
  const scale = size / screen.width;
  const shownHeight = Math.round(screen.height * scale);
  const top = Math.floor((size - shownHeight) / 2);
  const rgba = Buffer.alloc(size * size * 4);
  for (let y = 0; y < size; ++y) {
    for (let x = 0; x < size; ++x) {
      const out = (y * size + x) * 4;
      let colour = screenBlue;
      if (y >= top && y < top + shownHeight) {
        const x0 = x / scale, x1 = (x + 1) / scale;
        const y0 = (y - top) / scale, y1 = (y - top + 1) / scale;
        const sum = [0, 0, 0];
        let weight = 0;
        for (let sy = Math.floor(y0); sy < Math.min(Math.ceil(y1), screen.height); ++sy) {
          const wy = Math.min(sy + 1, y1) - Math.max(sy, y0);
          for (let sx = Math.floor(x0); sx < Math.min(Math.ceil(x1), screen.width); ++sx) {
            const w = wy * (Math.min(sx + 1, x1) - Math.max(sx, x0));
            const n = (sy * screen.width + sx) * 4;
            for (let c = 0; c < 3; ++c) sum[c] += w * screen.rgba[n + c];
            weight += w;
          }
        }
        colour = sum.map((v) => Math.round(v / weight));
      }
      rgba[out] = colour[0];
      rgba[out + 1] = colour[1];
      rgba[out + 2] = colour[2];
      rgba[out + 3] = 255;
    }
  }
  return png.encode({ width: size, height: size, rgba });
}

const screen = png.decode(fs.readFileSync(menuPng));
for (const size of [192, 512]) {
  fs.writeFileSync(path.join(siteDir, `icon-${size}.png`), icon(screen, size));
}

// ---- the service worker: every file of the site, under a key made from their contents ----

const workerFile = path.join(siteDir, "service-worker.js");
const files = fs.readdirSync(siteDir)
  .filter((name) => name !== "service-worker.js" && fs.statSync(path.join(siteDir, name)).isFile())
  .sort();
const hash = crypto.createHash("sha256");
for (const name of files) {
  hash.update(name + "\0");
  hash.update(fs.readFileSync(path.join(siteDir, name)));
}
const cacheKey = "voltkit-" + hash.digest("hex").slice(0, 16);
let worker = fs.readFileSync(workerFile, "utf8");
const placeholders = [['const cacheKey = "voltkit-unbuilt";', `const cacheKey = "${cacheKey}";`],
                      ['const siteFiles = ["./"];',
                       `const siteFiles = ${JSON.stringify(["./", ...files])};`]];
for (const [from, to] of placeholders) {
  if (!worker.includes(from)) fail(`service-worker.js has no line ${from}`);
  worker = worker.replace(from, to);
}
fs.writeFileSync(workerFile, worker);

// ---- one file: the styles and scripts inline, the program as gzip-compressed base64 data, a policy that
// allows exactly those by hash ----

function sha256(text) {
  return "'sha256-" + crypto.createHash("sha256").update(text, "utf8").digest("base64") + "'";
}

const read = (name) => fs.readFileSync(path.join(siteDir, name), "utf8");
let html = read("index.html");
const scriptHashes = [];
const styleHashes = [];
html = html.replace(/<link rel="(icon|manifest)"[^>]*>\n/g, "");
html = html.replace(/<link rel="stylesheet" href="([^"]+)">/g, (_, name) => {
  const style = "\n" + read(name);
  styleHashes.push(sha256(style));
  return `<style>${style}</style>`;
});
// Inline scripts cannot be deferred: they go to the end of the body, in the same order.
const inlined = [];
html = html.replace(/<!-- Deferred:[^\n]*\n/, "");
html = html.replace(/<script src="([^"]+)" defer><\/script>\n/g, (_, name) => {
  const code = "\n" + read(name);
  if (/<\/script/i.test(code)) fail(`${name} holds "</script"`);
  scriptHashes.push(sha256(code));
  inlined.push(`<script>${code}</script>\n`);
  return "";
});
if (!inlined.length || !html.includes("</body>")) fail("index.html has no deferred scripts");
// Data, not a script: the browser does not run it. The page unpacks it (web_offline.js).
const wasm = zlib.gzipSync(fs.readFileSync(path.join(siteDir, "voltkit-web.wasm")), { level: 9 })
  .toString("base64");
html = html.replace("</body>", () =>
  `<script id="voltkit-wasm" type="application/octet-stream">${wasm}</script>\n` +
  inlined.join("") + "</body>");
const policy = `default-src 'none'; script-src ${scriptHashes.join(" ")} 'wasm-unsafe-eval'; ` +
               `style-src ${styleHashes.join(" ")}; base-uri 'none'; ` +
               `form-action 'none'`;
const policyPattern = /(<meta http-equiv="Content-Security-Policy" content=")[^"]*(">)/;
if (!policyPattern.test(html)) fail("index.html has no Content-Security-Policy");
html = html.replace(policyPattern, (_, open, close) => open + policy + close);
fs.writeFileSync(singleFile, html);
const size = fs.statSync(singleFile).size;
if (size > singleFileLimit) fail(`${singleFile} is ${size} bytes, over ${singleFileLimit}`);
console.log(`${singleFile}: ${(size / 1024).toFixed(0)} KiB; the service worker's cache ` +
            `${cacheKey} holds ${files.length} files`);
