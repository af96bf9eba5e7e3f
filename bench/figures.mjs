// Every performance figure of Brenvix in one table, each beside its
// yardstick, measured in one run with the two alternating and reported as
// medians and their ratio. Each measurement has one home, which this script
// only runs and reads:
//   keystroke_bench       one keystroke's work against glibc's pair
//   batch_bench           brenvix-mix --batch, lines per second
//   bench/startup.sh      the window (and brenvix.exe under wine) against a
//                         bare window
//   bench/web_figures.mjs the page against a plain page, the site's size,
//                         WebAssembly against native
// Run: bash tools/figures.sh [RUNS]   (builds what it needs, then runs this)
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { spawnSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { median, siteSize, loadTimes, keystrokeTimes, PROFILES } from './web_figures.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const bin = path.join(root, 'build/bench/bin');
const runs = Number(process.argv[2] || 15);

function run(command, args, options = {}) {
  const result = spawnSync(command, args, { encoding: 'utf8', cwd: root, maxBuffer: 1 << 26, ...options });
  if (result.status !== 0)
    throw new Error(`${command} ${args.join(' ')} failed:\n${result.stderr || result.stdout}`);
  return result.stdout;
}

// Google Benchmark's medians over `repetitions`, the benchmarks of one
// binary interleaved at random so that neither gets the quieter moments.
function benchmarkMedians(binary, filter, repetitions) {
  const json = JSON.parse(run(path.join(bin, binary), [
    `--benchmark_filter=${filter}`,
    `--benchmark_repetitions=${repetitions}`,
    '--benchmark_enable_random_interleaving=true',
    '--benchmark_report_aggregates_only=true',
    '--benchmark_format=json',
  ]));
  const medians = {};
  for (const entry of json.benchmarks) {
    if (entry.aggregate_name === 'median')
      medians[entry.run_name] = entry;
  }
  return medians;
}

const log = (text) => process.stderr.write(`figures: ${text}\n`);
const rows = [];
const row = (figure, brenvix, baseline, ratio, target) => rows.push([figure, brenvix, baseline, ratio, target]);
const times = (x) => (x === null || !Number.isFinite(x) ? '—' : `${x.toFixed(2)}×`);
const startLoad = os.loadavg()[0];

// 1. One keystroke's work, CPU time.
log('keystroke against glibc');
{
  const m = benchmarkMedians('keystroke_bench', '.', runs);
  const own = m.BM_Brenvix.cpu_time;
  const glibc = m.BM_GlibcStrtoldSnprintf.cpu_time;
  row('One keystroke\'s work (read, convert, write; CPU)', `${own.toFixed(0)} ns`,
    `glibc \`strtold\` + \`snprintf("%.15Lg")\`: ${glibc.toFixed(0)} ns`, times(own / glibc), '< 1×');
}

// 2. The companion's batch.
log('batch');
{
  const m = benchmarkMedians('batch_bench', 'BM_BatchStream', Math.max(3, Math.round(runs / 3)));
  const perSecond = m.BM_BatchStream.items_per_second;
  row('`brenvix-mix --batch`, one core', `${(perSecond / 1e6).toFixed(2)} M lines/s`, '1 M lines/s',
    times(perSecond / 1e6), '≥ 1×');
}

// 3. The window, and brenvix.exe under wine once it is built.
log('window start-up (a private display)');
{
  const summaryFile = path.join(os.tmpdir(), `brenvix-startup-${process.pid}.txt`);
  try {
    run('bash', ['bench/startup.sh', String(runs)], { env: { ...process.env, STARTUP_SUMMARY: summaryFile } });
    const summary = Object.fromEntries(fs.readFileSync(summaryFile, 'utf8').trim().split('\n').map((line) => {
      const [name, ms, kb] = line.split(' ');
      return [name, { ms: Number(ms), kb: Number(kb) }];
    }));
    const { brenvix, bare } = summary;
    row('Window: exec to first map', `${brenvix.ms.toFixed(0)} ms`,
      `bare Qt window, same size: ${bare.ms.toFixed(0)} ms`, times(brenvix.ms / bare.ms), '≤ 1.10×');
    if (summary.text) {
      row('Window: exec to first map, against a window with text', `${brenvix.ms.toFixed(0)} ms`,
        `bare Qt window with one line of text: ${summary.text.ms.toFixed(0)} ms`, times(brenvix.ms / summary.text.ms), '—');
    }
    row('Window: resident memory once shown', `${(brenvix.kb / 1024).toFixed(1)} MiB`,
      `bare Qt window: ${(bare.kb / 1024).toFixed(1)} MiB`, times(brenvix.kb / bare.kb), '—');
    if (summary.exe) {
      const { exe, barewin } = summary;
      row('`brenvix.exe` under wine: exec to first map', `${exe.ms.toFixed(0)} ms`,
        barewin ? `bare Win32 window: ${barewin.ms.toFixed(0)} ms` : 'no bare Win32 window built',
        barewin ? times(exe.ms / barewin.ms) : '—', '—');
    } else {
      row('`brenvix.exe` under wine: exec to first map', 'not built', 'bare Win32 window', '—', '—');
    }
  } finally {
    fs.rmSync(summaryFile, { force: true });
  }
}

// 4. The web page, as this machine's browser sees it and as a phone on a
// slow mobile link does: against its floor (the same HTML and style sheet
// with a script that only takes the fields into use), and the floor against
// a plain page.
for (const [key, where] of [['desktop', 'unthrottled'], ['phone', 'as a phone']]) {
  log(`web page loads (headless Chromium, ${PROFILES[key].name})`);
  const loads = await loadTimes(runs, PROFILES[key]);
  for (const [state, label] of [['cold', 'cold profile'], ['warm', 'service worker warm']]) {
    const own = median(loads[state].brenvix);
    const plain = median(loads[state].plain);
    const floor = median(loads[state].floor);
    row(`Web page: navigation to first conversion, ${where}, ${label}`, `${own.toFixed(0)} ms`,
      `the page's floor: ${floor.toFixed(0)} ms (plain page: ${plain.toFixed(0)} ms, ${times(own / plain)})`, times(own / floor), '≤ 1.15×');
    row(`Web page's floor (its HTML and style sheet, a script that only takes the fields into use), ${where}, ${label}`,
      `${floor.toFixed(0)} ms`, `plain page with one input: ${plain.toFixed(0)} ms`, times(floor / plain), '—');
  }
}
log('web site size and the WebAssembly keystroke');
{
  const size = siteSize();
  row('Web site: every file as it travels to Chromium (Brotli)', `${(size.travels / 1000).toFixed(1)} kB`,
    `gzip -9: ${(size.gzip / 1000).toFixed(1)} kB; raw: ${(size.raw / 1000).toFixed(1)} kB`, '—', '≤ 25 kB');
  log('WebAssembly keystroke against native');
  const keystroke = keystrokeTimes();
  row('One keystroke in WebAssembly (Node), same loop as native',
    keystroke.wasm === null ? 'not built' : `${keystroke.wasm.toFixed(0)} ns`,
    keystroke.native === null ? 'native: not built' : `native: ${keystroke.native.toFixed(0)} ns`,
    keystroke.wasm === null || keystroke.native === null ? '—' : times(keystroke.wasm / keystroke.native), '—');
}

// The table, in Markdown, with when and where it was measured.
const cpu = (os.cpus()[0] || { model: 'unknown CPU' }).model.replace(/\s+/g, ' ').trim();
let system = `${os.type()} ${os.release()}`;
try {
  const release = fs.readFileSync('/etc/os-release', 'utf8');
  system = (/^PRETTY_NAME="?([^"\n]*)"?/m.exec(release) || [null, system])[1];
} catch {
  // Keep the kernel's name.
}
const date = new Date().toISOString().replace('T', ' ').replace(/\.\d+Z$/, ' UTC');
console.log(`Measured ${date} on ${cpu}, ${os.cpus().length} cores, ${system}; ` +
  `load average ${startLoad.toFixed(1)} at the start, ${os.loadavg()[0].toFixed(1)} at the end. ` +
  `Medians of ${runs} runs each, alternating with the baseline.`);
console.log();
console.log('| Figure | Brenvix | Baseline | Ratio | Target |');
console.log('|---|---|---|---|---|');
for (const cells of rows)
  console.log(`| ${cells.join(' | ')} |`);
