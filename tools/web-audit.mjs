// Audits the built site with Lighthouse 12 as a phone, a desktop and a phone
// held sideways (844 x 390) see it, served compressed by tools/webserve.mjs,
// and prints each category's score and every audit that lost points.
// Lighthouse is a measuring tool, not a dependency of the build or the
// tests: npx fetches the pinned version into npm's cache on first use.
//   node tools/web-audit.mjs [SITE_DIR]        (bash tools/web.sh audit)
// Lighthouse's performance score times this machine's main thread and
// scales it to a phone's: on a busy machine it drops by itself, so compare
// runs made at the same time.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { spawn } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { serveSite } from './webserve.mjs';
import { chromiumPath } from '../tests/web/browser.mjs';

const LIGHTHOUSE = 'lighthouse@12.8.2';
const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const siteDir = process.argv[2] || path.join(root, 'build/web/site');
const FORMS = [
  ['phone', []],
  ['desktop', ['--preset=desktop']],
  ['phone sideways', ['--screenEmulation.width=844', '--screenEmulation.height=390',
    '--screenEmulation.deviceScaleFactor=3', '--screenEmulation.mobile']],
];

const server = await serveSite(siteDir, 0);
const url = `http://127.0.0.1:${server.address().port}/`;
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'brenvix-audit-'));
let failed = false;
try {
  for (const [name, options] of FORMS) {
    const report = path.join(scratch, 'report.json');
    // Asynchronously: the server in this process must go on answering.
    const status = await new Promise((resolve) => {
      spawn('npx', ['--yes', LIGHTHOUSE, url, `--chrome-path=${chromiumPath}`,
        '--chrome-flags=--headless=new --no-sandbox', '--output=json', `--output-path=${report}`, '--quiet',
        ...options], { stdio: ['ignore', 'inherit', 'inherit'] })
        .on('error', () => resolve(-1))
        .on('exit', (code) => resolve(code));
    });
    if (status !== 0 || !fs.existsSync(report)) {
      console.error(`${name}: Lighthouse failed`);
      failed = true;
      continue;
    }
    const result = JSON.parse(fs.readFileSync(report, 'utf8'));
    const categories = Object.values(result.categories);
    console.log(`${name.padEnd(15)} ${categories.map((c) => `${c.title} ${Math.round(c.score * 100)}`).join(', ')}`);
    for (const category of categories) {
      for (const ref of category.auditRefs) {
        const audit = result.audits[ref.id];
        if (ref.weight > 0 && audit.score !== null && audit.score < 1)
          console.log(`  ${category.title}: ${audit.title} (${audit.displayValue || audit.score})`);
      }
    }
    fs.rmSync(report);
  }
} finally {
  server.close();
  fs.rmSync(scratch, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
