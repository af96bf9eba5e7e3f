// Figures of Brenvix in the browser, each beside its yardstick in one run:
//   - the site's total transfer size, raw and gzip-compressed;
//   - the time from navigation to the first conversion shown, in headless
//     Chromium, against a plain page with one input (bench/plainpage/),
//     loads alternating: with a cold browser profile each time, and with the
//     service worker warm (the plain page's profile warm too). Beside them,
//     the page's floor: the built page with its script replaced by one that
//     only takes the fields into use and echoes the typed amount, which is
//     what the page's own HTML and style sheet cost before any script of
//     ours does its work;
//   - the keystroke cost of the WebAssembly core under Node against the
//     native build of the same loop (bench/keystroke_loop.cpp).
// Run: bash tools/web.sh figures [LOADS]; tools/figures.sh imports the
// measurements from here.
import crypto from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { spawnSync } from 'node:child_process';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { startSite, siteDir } from '../tests/web/browser.mjs';
import { serveSite } from '../tools/webserve.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const plainDir = path.join(root, 'bench/plainpage');

export const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

function files(dir) {
  return fs.readdirSync(dir, { withFileTypes: true }).flatMap((entry) =>
    entry.isDirectory() ? files(path.join(dir, entry.name)) : [path.join(dir, entry.name)]);
}

// Every file of the built site, raw and gzip -9, largest first.
export function siteSize() {
  const sizes = files(siteDir).map((file) => {
    const body = fs.readFileSync(file);
    return { name: path.relative(siteDir, file), raw: body.length, gzip: zlib.gzipSync(body, { level: 9 }).length };
  }).sort((a, b) => b.gzip - a.gzip);
  return {
    files: sizes,
    raw: sizes.reduce((sum, file) => sum + file.raw, 0),
    gzip: sizes.reduce((sum, file) => sum + file.gzip, 0),
  };
}

// The page's floor, in a folder of its own (removed by the caller): the built
// site with the page's script replaced by one that does nothing but take the
// fields into use and answer, under the same kind of policy (the script's
// digest), and that registers the same service worker.
export function floorSite() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'brenvix-floor-'));
  fs.cpSync(siteDir, dir, { recursive: true });
  const script = `document.addEventListener('DOMContentLoaded', () => {
  const fuel = document.getElementById('leFuelGal');
  const oil = document.getElementById('leOilOz');
  fuel.addEventListener('input', () => { oil.value = fuel.value; });
  for (const input of document.querySelectorAll('input')) input.disabled = false;
});
window.addEventListener('load', () => navigator.serviceWorker.register('sw.js'));`;
  const digest = crypto.createHash('sha256').update(script).digest('base64');
  const page = fs.readFileSync(path.join(dir, 'index.html'), 'utf8');
  const floor = page.replace(/<script>[\s\S]*?<\/script>/, () => `<script>${script}</script>`)
    .replace(/script-src 'sha256-[^']*'/, `script-src 'sha256-${digest}'`);
  if (floor === page)
    throw new Error('the built page has no inline script to replace');
  fs.writeFileSync(path.join(dir, 'index.html'), floor);
  return dir;
}

// Runs in the page before its own scripts. As soon as the fuel field takes
// input, it types "2" into it the way a key does (its value, then an input
// event) and notes the time at which `answerId` shows an answer, counted
// from the navigation's start. On the plain page the answer is the typed
// text itself.
const probe = (answerId) => {
  const measure = () => {
    const fuel = document.getElementById('leFuelGal');
    const answer = document.getElementById(answerId);
    fuel.value = '2';
    fuel.dispatchEvent(new Event('input', { bubbles: true }));
    if (answer.value !== '')
      window.firstConversion = performance.now();
  };
  const watch = () => {
    const fuel = document.getElementById('leFuelGal');
    if (!fuel.disabled) {
      measure();
      return;
    }
    new MutationObserver((_, observer) => {
      if (!fuel.disabled) {
        observer.disconnect();
        measure();
      }
    }).observe(fuel, { attributes: true });
  };
  // The field may be enabled while the page still parses: watch from the
  // moment it exists.
  new MutationObserver((_, observer) => {
    if (document.getElementById('leFuelGal')) {
      observer.disconnect();
      watch();
    }
  }).observe(document, { childList: true, subtree: true });
};

async function timeLoad(context, url) {
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => window.firstConversion !== undefined, null, { timeout: 10000 });
  const ms = await page.evaluate(() => window.firstConversion);
  await page.close();
  return ms;
}

async function probedContext(browser, answerId) {
  const context = await browser.newContext();
  await context.addInitScript(probe, answerId);
  return context;
}

// Navigation to the first conversion shown, in milliseconds, `loads` times
// each, alternating Brenvix, its floor and the plain page.
export async function loadTimes(loads) {
  const site = await startSite();
  const plainServer = await serveSite(plainDir, 0);
  const plainUrl = `http://127.0.0.1:${plainServer.address().port}/`;
  const floorDir = floorSite();
  const floorServer = await serveSite(floorDir, 0);
  const floorUrl = `http://127.0.0.1:${floorServer.address().port}/`;
  const pages = [
    { name: 'brenvix', url: site.url, answer: 'leOilOz', worker: true },
    { name: 'floor', url: floorUrl, answer: 'leOilOz', worker: true },
    { name: 'plain', url: plainUrl, answer: 'leFuelGal', worker: false },
  ];
  const times = {
    cold: { brenvix: [], floor: [], plain: [] },
    warm: { brenvix: [], floor: [], plain: [] },
  };
  try {
    for (let i = 0; i < loads; ++i) {
      for (const page of i % 2 ? pages : [...pages].reverse()) {
        const context = await probedContext(site.browser, page.answer);
        times.cold[page.name].push(await timeLoad(context, page.url));
        await context.close();
      }
    }
    // Warm: one profile each that has seen its page before; Brenvix's and
    // its floor's with the service worker installed and controlling the page.
    const warm = {};
    for (const page of pages) {
      warm[page.name] = await probedContext(site.browser, page.answer);
      const first = await warm[page.name].newPage();
      await first.goto(page.url);
      if (page.worker) {
        await first.evaluate(() => navigator.serviceWorker.ready);
        await first.reload();
        await first.waitForFunction(() => navigator.serviceWorker.controller !== null);
      }
      await first.close();
    }
    for (let i = 0; i < loads; ++i) {
      for (const page of i % 2 ? pages : [...pages].reverse())
        times.warm[page.name].push(await timeLoad(warm[page.name], page.url));
    }
    for (const context of Object.values(warm))
      await context.close();
  } finally {
    await site.close();
    await new Promise((resolve) => plainServer.close(resolve));
    await new Promise((resolve) => floorServer.close(resolve));
    fs.rmSync(floorDir, { recursive: true, force: true });
  }
  return times;
}

// Nanoseconds per keystroke of bench/keystroke_loop.cpp: the WebAssembly
// build under Node and the native one (null where one is not built), each
// run `runs` times, alternating.
export function keystrokeTimes(runs = 3) {
  const figure = (command, args) => {
    const result = spawnSync(command, args, { encoding: 'utf8' });
    const match = /([\d.]+) ns per keystroke/.exec(result.stdout || '');
    return match ? Number(match[1]) : null;
  };
  const wasmLoop = path.join(root, 'build/web/bench/keystroke_loop.js');
  const nativeLoop = path.join(root, 'build/bench/bin/keystroke_loop');
  const times = { wasm: [], native: [] };
  for (let i = 0; i < runs; ++i) {
    if (fs.existsSync(wasmLoop))
      times.wasm.push(figure('node', ['--no-experimental-fetch', wasmLoop]));
    if (fs.existsSync(nativeLoop))
      times.native.push(figure(nativeLoop, []));
  }
  const summary = (values) => (values.length && !values.includes(null) ? median(values) : null);
  return { wasm: summary(times.wasm), native: summary(times.native), runs };
}

const ms = (values) =>
  `median ${median(values).toFixed(1)} ms (min ${Math.min(...values).toFixed(1)}, max ${Math.max(...values).toFixed(1)})`;

async function main() {
  const loads = Number(process.argv[2] || 15);
  const size = siteSize();
  console.log('Site transfer size (every file of build/web/site, gzip -9):');
  for (const file of size.files)
    console.log(`  ${file.name.padEnd(26)} ${String(file.raw).padStart(7)} B  gzip ${String(file.gzip).padStart(6)} B`);
  console.log(`  ${'total'.padEnd(26)} ${String(size.raw).padStart(7)} B  gzip ${String(size.gzip).padStart(6)} B`);

  const times = await loadTimes(loads);
  console.log(`Navigation to the first conversion shown, headless Chromium, ${loads} loads each, alternating:`);
  for (const [profile, label] of [['cold', 'cold profile'], ['warm', 'service worker warm']]) {
    const { brenvix, floor, plain } = times[profile];
    console.log(`  ${label}:`);
    console.log(`    Brenvix     ${ms(brenvix)}`);
    console.log(`    its floor   ${ms(floor)}`);
    console.log(`    plain page  ${ms(plain)}`);
    console.log(`    ratio       ${(median(brenvix) / median(plain)).toFixed(2)}x ` +
      `(floor ${(median(floor) / median(plain)).toFixed(2)}x)`);
  }

  const keystroke = keystrokeTimes();
  console.log(`One keystroke in an amount field at 50:1 (bench/keystroke_loop.cpp, median of ${keystroke.runs} runs):`);
  console.log(`  WebAssembly under Node ${process.versions.node}: ` +
    `${keystroke.wasm === null ? 'n/a' : keystroke.wasm.toFixed(1) + ' ns'}`);
  console.log(`  native (bench preset):     ` +
    `${keystroke.native === null ? 'n/a (build the bench preset)' : keystroke.native.toFixed(1) + ' ns'}`);
  if (keystroke.wasm !== null && keystroke.native !== null)
    console.log(`  ratio: ${(keystroke.wasm / keystroke.native).toFixed(2)}x`);
}

if (process.argv[1] && import.meta.url === pathToFileURL(process.argv[1]).href)
  await main();
