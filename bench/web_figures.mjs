// Figures of Brenvix in the browser, side by side in one run:
//   - the site's total transfer size, raw and gzip-compressed;
//   - the time from navigation to the first conversion shown, in headless
//     Chromium: median of LOADS loads (default 15) with a cold browser
//     profile each time, and with the service worker warm;
//   - the keystroke cost of the WebAssembly core under Node against the
//     native build of the same loop (bench/keystroke_loop.cpp).
// Run: bash tools/web.sh figures [LOADS]
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { spawnSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { startSite, siteDir } from '../tests/web/browser.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const loads = Number(process.argv[2] || 15);

function files(dir) {
  return fs.readdirSync(dir, { withFileTypes: true }).flatMap((entry) =>
    entry.isDirectory() ? files(path.join(dir, entry.name)) : [path.join(dir, entry.name)]);
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};

// 1. Size.
let raw = 0;
let gzip = 0;
const sizes = [];
for (const file of files(siteDir)) {
  const body = fs.readFileSync(file);
  const packed = zlib.gzipSync(body, { level: 9 }).length;
  raw += body.length;
  gzip += packed;
  sizes.push([path.relative(siteDir, file), body.length, packed]);
}
console.log('Site transfer size (every file of build/web/site, gzip -9):');
for (const [name, size, packed] of sizes.sort((a, b) => b[2] - a[2]))
  console.log(`  ${name.padEnd(26)} ${String(size).padStart(7)} B  gzip ${String(packed).padStart(6)} B`);
console.log(`  ${'total'.padEnd(26)} ${String(raw).padStart(7)} B  gzip ${String(gzip).padStart(6)} B`);

// 2. Navigation to the first conversion shown. As soon as the fuel field
// takes input, the page script below types "2" into it the way a key does
// (its value, then an input event) and notes the time at which the oil
// field shows the answer, counted from the navigation's start.
const probe = () => {
  const measure = () => {
    const fuel = document.getElementById('leFuelGal');
    const oil = document.getElementById('leOilOz');
    if (!fuel || fuel.disabled) {
      requestAnimationFrame(measure);
      return;
    }
    fuel.value = '2';
    fuel.dispatchEvent(new Event('input', { bubbles: true }));
    if (oil.value !== '')
      window.firstConversion = performance.now();
  };
  document.addEventListener('DOMContentLoaded', () => {
    new MutationObserver((_, observer) => {
      if (!document.getElementById('leFuelGal').disabled) {
        observer.disconnect();
        measure();
      }
    }).observe(document.getElementById('leFuelGal'), { attributes: true });
  });
};

async function timeLoad(context, url) {
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => window.firstConversion !== undefined, null, { timeout: 10000 });
  const ms = await page.evaluate(() => window.firstConversion);
  await page.close();
  return ms;
}

const site = await startSite();
try {
  const cold = [];
  for (let i = 0; i < loads; ++i) {
    const context = await site.browser.newContext();
    await context.addInitScript(probe);
    cold.push(await timeLoad(context, site.url));
    await context.close();
  }
  const warm = [];
  const context = await site.browser.newContext();
  await context.addInitScript(probe);
  const first = await context.newPage();
  await first.goto(site.url);
  await first.evaluate(() => navigator.serviceWorker.ready);
  await first.reload();
  await first.waitForFunction(() => navigator.serviceWorker.controller !== null);
  await first.close();
  for (let i = 0; i < loads; ++i)
    warm.push(await timeLoad(context, site.url));
  await context.close();
  console.log(`Navigation to the first conversion shown, headless Chromium, ${loads} loads each:`);
  console.log(`  cold profile:          median ${median(cold).toFixed(1)} ms ` +
    `(min ${Math.min(...cold).toFixed(1)}, max ${Math.max(...cold).toFixed(1)})`);
  console.log(`  service worker warm:   median ${median(warm).toFixed(1)} ms ` +
    `(min ${Math.min(...warm).toFixed(1)}, max ${Math.max(...warm).toFixed(1)})`);
} finally {
  await site.close();
}

// 3. Keystroke cost.
const figure = (command, args) => {
  const result = spawnSync(command, args, { encoding: 'utf8' });
  const match = /([\d.]+) ns per keystroke/.exec(result.stdout || '');
  return match ? Number(match[1]) : null;
};
const wasm = figure('node', ['--no-experimental-fetch', path.join(root, 'build/web/bench/keystroke_loop.js')]);
const nativeLoop = path.join(root, 'build/bench/bin/keystroke_loop');
const native = fs.existsSync(nativeLoop) ? figure(nativeLoop, []) : null;
console.log('One keystroke in an amount field at 50:1 (bench/keystroke_loop.cpp, median of 9 runs):');
console.log(`  WebAssembly under Node ${process.versions.node}: ${wasm === null ? 'n/a' : wasm.toFixed(1) + ' ns'}`);
console.log(`  native (bench preset):     ${native === null ? 'n/a (build the bench preset)' : native.toFixed(1) + ' ns'}`);
if (wasm !== null && native !== null)
  console.log(`  ratio: ${(wasm / native).toFixed(2)}x`);
