// What the browser tests share: the built site served on 127.0.0.1, Debian's
// chromium driven by playwright-core (never a downloaded browser), and
// helpers that act as a person does: real keys and clicks, elements found by
// their role and accessible name.
import { chromium } from 'playwright-core';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import fs from 'node:fs';
import { serveSite } from '../../tools/webserve.mjs';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const siteDir = process.env.BRENVIX_SITE_DIR || path.join(root, 'build/web/site');
export const chromiumPath = process.env.BRENVIX_CHROMIUM || '/usr/bin/chromium';

// Root runs chromium without its sandbox; nothing else may reach the
// network, and no first-run or background traffic starts.
export const chromiumArgs = [
  '--no-sandbox',
  '--disable-dev-shm-usage',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-default-apps',
  '--disable-sync',
  '--no-first-run',
  '--metrics-recording-only',
];

export async function startSite() {
  if (!fs.existsSync(path.join(siteDir, 'index.html')))
    throw new Error(`no built site in ${siteDir}: run "bash tools/web.sh build" first`);
  const server = await serveSite(siteDir, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await chromium.launch({ executablePath: chromiumPath, args: chromiumArgs });
  return {
    url,
    browser,
    async close() {
      await browser.close();
      await new Promise((resolve) => server.close(resolve));
    },
  };
}

// Waits until `probe` returns a truthy value, or fails with `what`.
export async function until(probe, what, timeout = 5000) {
  const end = Date.now() + timeout;
  for (;;) {
    const value = await probe();
    if (value)
      return value;
    if (Date.now() > end)
      throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 25));
  }
}

// Keeps in `problems` what the page reports as errors: its uncaught errors,
// console.error's messages and the files that failed to load (all of which
// Playwright hands on as console messages), and what only the DevTools
// protocol's log tells: the browser's own errors, such as a refusal of the
// page's policy.
export async function watchChromium(context, page, problems) {
  page.on('pageerror', (error) => problems.push(error.message));
  page.on('console', (message) => {
    // A document without an icon of its own (a picture opened as a page)
    // makes the browser ask for /favicon.ico, which the site does not have.
    if (message.type() === 'error' && !message.location().url?.endsWith('/favicon.ico'))
      problems.push(message.text());
  });
  const session = await context.newCDPSession(page);
  session.on('Log.entryAdded', ({ entry }) => {
    if (entry.level === 'error' && entry.source !== 'network')
      problems.push(entry.text);
  });
  await session.send('Log.enable');
}

// Opens the page and waits until it has started: the ratio field holds the
// ratio in effect.
export async function openPage(context, url) {
  const page = await context.newPage();
  page.problems = [];
  await watchChromium(context, page, page.problems);
  await page.goto(url);
  await until(() => page.getByRole('textbox', { name: 'RATIO' }).inputValue().then((v) => v !== ''),
    'the ratio field to be filled');
  return page;
}

export const ratio = (page) => page.getByRole('textbox', { name: 'RATIO', exact: true });
export const field = (page, name) => page.getByRole('textbox', { name, exact: true });
export const unit = (page, name) => page.getByRole('radio', { name, exact: true });
export const errorBox = (page) => page.getByRole('alertdialog', { name: 'Brenvix' });

export async function focusedName(page) {
  return page.evaluate(() => {
    const element = document.activeElement;
    if (!element || element === document.body)
      return null;
    if (element.labels && element.labels.length)
      return element.labels[0].textContent.trim();
    return element.textContent.trim();
  });
}

// Sets the ratio as a person does: into the field, replace its text, leave
// the field with Tab (which commits it).
export async function commitRatio(page, text) {
  await ratio(page).click();
  await page.keyboard.press('Control+A');
  if (text === '')
    await page.keyboard.press('Delete');
  else
    await page.keyboard.type(text);
  await page.keyboard.press('Tab');
}
