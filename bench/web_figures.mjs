// Figures of Brenvix in the browser, each beside its yardstick in one run:
//   - the site's total transfer size as it travels: every file as the test
//     server (tools/webserve.mjs) sends it to Chromium, which asks for
//     Brotli; beside it gzip -9, for hosts without Brotli, and the raw bytes;
//   - the time from navigation to the first conversion shown, in headless
//     Chromium, against a plain page with one input (bench/plainpage/),
//     loads alternating: with a cold browser profile each time, and with the
//     service worker warm (the plain page's profile warm too). Beside them,
//     the page's floor: the built page with its script replaced by one that
//     only takes the fields into use and echoes the typed amount, which is
//     what the page's own HTML and style sheet cost before any script of
//     ours does its work. Each is measured twice: as this machine's browser
//     sees it, and as a mid-range phone on a slow mobile link does (the
//     profile of phone performance audits: 4x CPU slowdown, 150 ms latency,
//     1.6 Mbit/s down, 750 kbit/s up, a phone's screen and touch);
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
import { serveSite, chooseCoding, isCompressedType } from '../tools/webserve.mjs';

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

// What Chromium sends in Accept-Encoding, to the test server as to any host.
const CHROMIUM_ACCEPT_ENCODING = 'gzip, deflate, br, zstd';

// Every file of the built site, largest first: raw, gzip -9, and as it
// travels to Chromium from the test server (which compresses what it
// compresses with the coding that Chromium's request prefers).
export function siteSize() {
  const sizes = files(siteDir).map((file) => {
    const body = fs.readFileSync(file);
    const coding = isCompressedType(file) ? chooseCoding(CHROMIUM_ACCEPT_ENCODING) : null;
    const travels = coding === 'br'
      ? zlib.brotliCompressSync(body, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }).length
      : coding === 'gzip' ? zlib.gzipSync(body, { level: 9 }).length : body.length;
    return {
      name: path.relative(siteDir, file),
      raw: body.length,
      gzip: isCompressedType(file) ? zlib.gzipSync(body, { level: 9 }).length : body.length,
      travels,
      coding: coding || 'as is',
    };
  }).sort((a, b) => b.travels - a.travels);
  const total = (key) => sizes.reduce((sum, file) => sum + file[key], 0);
  return { files: sizes, raw: total('raw'), gzip: total('gzip'), travels: total('travels') };
}

// The profiles of a load. `phone` is what phone performance audits use: a
// mid-range phone's CPU (4x slower than this machine's) on a slow mobile
// link, and a phone's screen with touch.
export const PROFILES = {
  desktop: { name: 'no throttling', context: {} },
  phone: {
    name: 'phone: 4x CPU, 150 ms, 1.6 Mbit/s down, 750 kbit/s up',
    context: {
      viewport: { width: 412, height: 823 },
      deviceScaleFactor: 1.75,
      isMobile: true,
      hasTouch: true,
    },
    cpu: 4,
    network: {
      offline: false,
      latency: 150,
      downloadThroughput: 1.6e6 / 8,
      uploadThroughput: 750e3 / 8,
    },
  },
};

// Throttles one page, before it navigates, over the DevTools protocol.
async function throttle(context, page, profile) {
  if (!profile.cpu && !profile.network)
    return;
  const session = await context.newCDPSession(page);
  if (profile.network) {
    await session.send('Network.enable');
    await session.send('Network.emulateNetworkConditions', profile.network);
  }
  if (profile.cpu)
    await session.send('Emulation.setCPUThrottlingRate', { rate: profile.cpu });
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

async function timeLoad(context, url, profile) {
  const page = await context.newPage();
  await throttle(context, page, profile);
  await page.goto(url);
  await page.waitForFunction(() => window.firstConversion !== undefined, null, { timeout: 30000 });
  const ms = await page.evaluate(() => window.firstConversion);
  await page.close();
  return ms;
}

async function probedContext(browser, answerId, profile) {
  const context = await browser.newContext(profile.context);
  await context.addInitScript(probe, answerId);
  return context;
}

// Navigation to the first conversion shown, in milliseconds, `loads` times
// each, alternating Brenvix, its floor and the plain page, under one of
// PROFILES.
export async function loadTimes(loads, profile = PROFILES.desktop) {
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
        const context = await probedContext(site.browser, page.answer, profile);
        times.cold[page.name].push(await timeLoad(context, page.url, profile));
        await context.close();
      }
    }
    // Warm: one profile each that has seen its page before; Brenvix's and
    // its floor's with the service worker installed and controlling the page.
    const warm = {};
    for (const page of pages) {
      warm[page.name] = await probedContext(site.browser, page.answer, profile);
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
        times.warm[page.name].push(await timeLoad(warm[page.name], page.url, profile));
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
  console.log('Site size (every file of build/web/site): raw, gzip -9, and as it travels to Chromium:');
  const sizeLine = (name, file) => console.log(`  ${name.padEnd(32)} ${String(file.raw).padStart(7)} B  ` +
    `gzip ${String(file.gzip).padStart(6)} B  travels ${String(file.travels).padStart(6)} B` +
    (file.coding ? ` (${file.coding})` : ''));
  for (const file of size.files)
    sizeLine(file.name, file);
  sizeLine('total', size);

  for (const profile of Object.values(PROFILES)) {
    const times = await loadTimes(loads, profile);
    console.log(`Navigation to the first conversion shown, headless Chromium, ${profile.name}, ` +
      `${loads} loads each, alternating:`);
    for (const [state, label] of [['cold', 'cold profile'], ['warm', 'service worker warm']]) {
      const { brenvix, floor, plain } = times[state];
      console.log(`  ${label}:`);
      console.log(`    Brenvix     ${ms(brenvix)}`);
      console.log(`    its floor   ${ms(floor)}`);
      console.log(`    plain page  ${ms(plain)}`);
      console.log(`    Brenvix ${(median(brenvix) / median(floor)).toFixed(2)}x its floor, ` +
        `${(median(brenvix) / median(plain)).toFixed(2)}x the plain page ` +
        `(floor ${(median(floor) / median(plain)).toFixed(2)}x)`);
    }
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
