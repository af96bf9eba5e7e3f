// The three browser engines that people's browsers are built on, each driven
// as a person uses it and each with the same few acts, so that one table of
// scenarios runs in all of them: Debian's chromium through playwright-core,
// Firefox ESR through puppeteer-core over WebDriver BiDi, and WebKitGTK's
// MiniBrowser through WebKitWebDriver (W3C WebDriver classic, spoken with
// Node's fetch). No browser is ever downloaded.
//
// A tab finds elements by their role and accessible name as the engine's own
// accessibility code computes them, clicks them, presses real keys, runs a
// function in the page, reloads and goes to other addresses, and collects
// what the page and the browser reported as errors.
import { chromium } from 'playwright-core';
import puppeteer from 'puppeteer-core';
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { chromiumPath, chromiumArgs, until, watchChromium, root } from './browser.mjs';

export const firefoxPath = process.env.BRENVIX_FIREFOX || '/usr/bin/firefox-esr';
export const miniBrowserPath = process.env.BRENVIX_MINIBROWSER
  || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

// Options of `open`: the browser's language (`locale`), the size of the page's
// viewport, a touch screen (where the engine can pretend one), and a function
// that runs in every page before the page's own script (where the engine
// lets it).
const DEFAULTS = { locale: 'en-US', viewport: null, touch: false, initScript: null };

// --- Chromium ------------------------------------------------------------------

class ChromiumTab {
  constructor(engine, context, page) {
    this.engine = engine;
    this.context = context;
    this.page = page;
    this.problems = [];
  }

  async find(role, name) {
    const found = this.page.getByRole(role, name === undefined ? {} : { name, exact: true });
    return (await found.count()) ? found.first().elementHandle() : null;
  }

  click(element) {
    return element.click();
  }

  press(key) {
    return this.page.keyboard.press(key);
  }

  type(text) {
    return this.page.keyboard.type(text);
  }

  insertText(text) {
    return this.page.keyboard.insertText(text);
  }

  // Playwright sends a function's source and one argument: here a function
  // that spreads the arguments (elements among them) over `fn`.
  run(fn, ...args) {
    const spread = () => {};
    spread.toString = () => `(args) => (${fn})(...args)`;
    return this.page.evaluate(spread, args);
  }

  async goto(url) {
    await this.page.goto(url);
  }

  async reload() {
    await this.page.reload();
  }

  async errors() {
    return this.problems;
  }

  close() {
    return this.context.close();
  }
}

class ChromiumEngine {
  name = 'chromium';
  touch = true;
  initScripts = true;

  async start() {
    this.browser = await chromium.launch({ executablePath: chromiumPath, args: chromiumArgs });
  }

  async open(url, options = {}) {
    const { locale, viewport, touch, initScript } = { ...DEFAULTS, ...options };
    const context = await this.browser.newContext({
      locale, ...(viewport ? { viewport } : {}), hasTouch: touch, isMobile: touch,
    });
    if (initScript)
      await context.addInitScript(initScript);
    const page = await context.newPage();
    const tab = new ChromiumTab(this, context, page);
    await watchChromium(context, page, tab.problems);
    await page.goto(url);
    return tab;
  }

  async stop() {
    await this.browser?.close();
  }
}

// --- Firefox --------------------------------------------------------------------

class FirefoxTab {
  constructor(engine, context, page) {
    this.engine = engine;
    this.context = context;
    this.page = page;
    this.problems = [];
    // As in Chromium, a picture opened as a page asks for /favicon.ico,
    // which the site does not have (and a page left at once cancels that).
    const keep = (text) => {
      if (!text.includes('/favicon.ico'))
        this.problems.push(text);
    };
    page.on('pageerror', (error) => keep(error.message));
    page.on('console', (message) => {
      if (message.type() === 'error')
        keep(message.text());
    });
  }

  // Firefox's look-up by role and name takes a quarter of a second: an
  // element found is kept for the page, and looked up again only when it
  // is no longer shown.
  #found = new Map();

  async find(role, name) {
    const query = `[role="${role}"]` + (name === undefined ? '' : `[name="${name}"]`);
    const kept = this.#found.get(query);
    if (kept && await kept.evaluate((element) => element.isConnected && element.getClientRects().length > 0))
      return kept;
    const found = (await this.page.$$(`::-p-aria(${query})`))[0] ?? null;
    this.#found.set(query, found);
    return found;
  }

  click(element) {
    return element.click();
  }

  // "Control+A" and the like: the modifiers held around the key.
  async press(key) {
    const parts = key.split('+');
    const last = parts.pop();
    for (const modifier of parts)
      await this.page.keyboard.down(modifier);
    await this.page.keyboard.press(last.length === 1 ? last.toLowerCase() : last);
    for (const modifier of parts.reverse())
      await this.page.keyboard.up(modifier);
  }

  type(text) {
    return this.page.keyboard.type(text);
  }

  // The whole text as one change, as a paste or an input method gives it.
  insertText(text) {
    return this.run((inserted) => document.execCommand('insertText', false, inserted), text);
  }

  run(fn, ...args) {
    return this.page.evaluate(fn, ...args);
  }

  async goto(url) {
    this.#found.clear();
    await this.page.goto(url);
  }

  async reload() {
    this.#found.clear();
    await this.page.reload();
  }

  async errors() {
    return this.problems;
  }

  close() {
    return this.context.close();
  }
}

class FirefoxEngine {
  name = 'firefox';
  // Over WebDriver BiDi Firefox pretends neither a touch screen nor a phone.
  touch = false;
  initScripts = true;
  #browsers = new Map();

  // One browser for each language: Firefox takes it from its preferences
  // when it starts.
  browser(locale) {
    if (!this.#browsers.has(locale)) {
      // Without a display: even headless, Firefox would take a window of
      // another browser on the display getting the focus for its own
      // windows losing it.
      const environment = { ...process.env };
      delete environment.DISPLAY;
      delete environment.WAYLAND_DISPLAY;
      this.#browsers.set(locale, puppeteer.launch({
        browser: 'firefox',
        executablePath: firefoxPath,
        headless: true,
        env: environment,
        extraPrefsFirefox: { 'intl.accept_languages': locale, 'intl.locale.requested': locale },
      }));
    }
    return this.#browsers.get(locale);
  }

  async start() {
    await this.browser(DEFAULTS.locale);
  }

  async open(url, options = {}) {
    const { locale, viewport, touch, initScript } = { ...DEFAULTS, ...options };
    if (touch)
      throw new Error('Firefox cannot pretend a touch screen here');
    const context = await (await this.browser(locale)).createBrowserContext();
    const page = await context.newPage();
    const tab = new FirefoxTab(this, context, page);
    if (viewport)
      await page.setViewport(viewport);
    if (initScript)
      await page.evaluateOnNewDocument(initScript);
    // A new window is activated in its own time, later on a busy machine;
    // until then Firefox moves the focus without a focus event, which the
    // page needs to know which field is entered.
    await page.bringToFront();
    await page.goto(url);
    await until(() => page.evaluate(() => document.hasFocus()), 'the window to take the focus');
    return tab;
  }

  async stop() {
    for (const browser of this.#browsers.values())
      await (await browser).close();
    this.#browsers.clear();
  }
}

// --- WebKit ---------------------------------------------------------------------

const ELEMENT = 'element-6066-11e4-a52e-4f735466cecf';
const KEYS = {
  Backspace: '\uE003', Tab: '\uE004', Enter: '\uE007', Shift: '\uE008', Control: '\uE009',
  Escape: '\uE00C', ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014',
  ArrowDown: '\uE015', Delete: '\uE017',
};

// WebKit's driver has no log to read and no script that runs before the
// page's: after each load the tab adds listeners that keep the page's errors,
// the policy's refusals and console.error's messages. (What the browser
// itself logs while a page loads, the policy's own parse among it, shows
// only on a MiniBrowser's standard output: see consoleOfMiniBrowser.)
function keepProblems() {
  if (window.brenvixTestProblems)
    return;
  const problems = window.brenvixTestProblems = [];
  window.addEventListener('error', (event) => problems.push(event.message));
  window.addEventListener('unhandledrejection', (event) => problems.push(String(event.reason)));
  document.addEventListener('securitypolicyviolation',
    (event) => problems.push(`refused by ${event.effectiveDirective}: ${event.blockedURI}`));
  const error = console.error;
  console.error = (...parts) => {
    problems.push(parts.join(' '));
    error.apply(console, parts);
  };
}

class WebKitTab {
  constructor(engine, session) {
    this.engine = engine;
    this.session = session;
    this.problems = [];
    this.roles = null;
  }

  command(method, what, body) {
    return this.engine.command(method, `/session/${this.session}${what}`, body);
  }

  // Every element of the page with its role and accessible name, asked once
  // for each page (the driver answers one element at a time); which of them
  // are shown is asked at each look.
  async elements() {
    if (this.roles === null) {
      const elements = await this.command('POST', '/execute/sync',
        { script: 'return Array.from(document.body.querySelectorAll("*"));', args: [] });
      this.roles = [];
      for (const element of elements) {
        const id = element[ELEMENT];
        const role = await this.command('GET', `/element/${id}/computedrole`);
        if (role && role !== 'generic' && role !== 'none')
          this.roles.push({ id, role, name: await this.command('GET', `/element/${id}/computedlabel`) });
      }
    }
    return this.roles;
  }

  async find(role, name) {
    const candidates = (await this.elements())
      .filter((element) => element.role === role && (name === undefined || element.name === name));
    if (candidates.length === 0)
      return null;
    const shown = await this.run((...elements) => elements.map((element) => element.getClientRects().length > 0
      && getComputedStyle(element).visibility !== 'hidden'), ...candidates.map(({ id }) => ({ [ELEMENT]: id })));
    const index = shown.indexOf(true);
    return index < 0 ? null : { [ELEMENT]: candidates[index].id };
  }

  click(element) {
    return this.command('POST', `/element/${element[ELEMENT]}/click`, {});
  }

  keys(actions) {
    return this.command('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions }] });
  }

  press(key) {
    const parts = key.split('+').map((part) => KEYS[part] ?? (part.length === 1 ? part.toLowerCase() : undefined));
    if (parts.includes(undefined))
      throw new Error(`no WebDriver key for "${key}"`);
    return this.keys([...parts.map((value) => ({ type: 'keyDown', value })),
      ...parts.reverse().map((value) => ({ type: 'keyUp', value }))]);
  }

  type(text) {
    return this.keys([...text].flatMap((value) => [{ type: 'keyDown', value }, { type: 'keyUp', value }]));
  }

  insertText(text) {
    return this.run((inserted) => document.execCommand('insertText', false, inserted), text);
  }

  async run(fn, ...args) {
    const answer = await this.command('POST', '/execute/async', {
      script: `const done = arguments[arguments.length - 1];
        Promise.resolve().then(() => (${fn})(...Array.prototype.slice.call(arguments, 0, -1)))
          .then((value) => done({ value: value === undefined ? null : value }),
            (error) => done({ error: String(error && error.stack || error) }));`,
      args,
    });
    if (answer.error !== undefined)
      throw new Error(`in the page: ${answer.error}`);
    return answer.value;
  }

  // What the page that is being left had kept.
  async harvest() {
    try {
      this.problems.push(...await this.run(() => window.brenvixTestProblems || []));
    } catch {
      // No page that answers: nothing to keep.
    }
  }

  async loaded() {
    this.roles = null;
    await this.run(keepProblems);
  }

  async goto(url) {
    await this.harvest();
    await this.command('POST', '/url', { url });
    await this.loaded();
  }

  async reload() {
    await this.harvest();
    await this.command('POST', '/refresh', {});
    await this.loaded();
  }

  async errors() {
    await this.harvest();
    await this.run(() => {
      window.brenvixTestProblems.length = 0;
    }).catch(() => {});
    return this.problems;
  }

  // The driver answers before the browser has ended; a new session while the
  // old browser is still going may be taken for it, and be lost when it ends.
  async close() {
    await this.command('DELETE', '');
    await this.engine.browserEnded();
    this.engine.tab = null;
  }
}

// A free port on 127.0.0.1 for a driver.
function freePort() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.once('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// The German locale for WebKit, which takes its language from the process's
// locale: the one that the native build compiles for its tests, else one
// compiled here.
function localeFolder(scratch) {
  const built = path.join(root, 'build/release/locales');
  if (fs.existsSync(path.join(built, 'de_DE.UTF-8')))
    return built;
  const own = path.join(scratch, 'locales');
  fs.mkdirSync(own, { recursive: true });
  execFileSync('localedef', ['-i', 'de_DE', '-f', 'UTF-8', path.join(own, 'de_DE.UTF-8')]);
  return own;
}

const LOCALES = { 'en-US': 'en_US.UTF-8', 'de-DE': 'de_DE.UTF-8' };

// MiniBrowser's toolbar keeps its window at least 447 px wide; the tests'
// own GTK style sheet lets it go down to a phone's width.
const NARROW_TOOLBAR = '* { min-width: 0; padding: 0; margin: 0; }\n';

function webkitEnvironment(scratch, locale = DEFAULTS.locale) {
  if (!process.env.DISPLAY)
    throw new Error('WebKit needs an X display: run the tests through "bash tools/web.sh test"');
  fs.mkdirSync(path.join(scratch, 'config/gtk-3.0'), { recursive: true });
  fs.writeFileSync(path.join(scratch, 'config/gtk-3.0/gtk.css'), NARROW_TOOLBAR);
  const environment = {
    ...process.env,
    XDG_CONFIG_HOME: path.join(scratch, 'config'),
    XDG_DATA_HOME: path.join(scratch, 'data'),
    XDG_CACHE_HOME: path.join(scratch, 'cache'),
    LANG: LOCALES[locale],
  };
  delete environment.LC_ALL;
  delete environment.LANGUAGE;
  if (locale !== 'en-US')
    environment.LOCPATH = localeFolder(scratch);
  return environment;
}

class WebKitEngine {
  name = 'webkit';
  touch = false;
  initScripts = false;
  tab = null;
  locale = DEFAULTS.locale;
  #drivers = new Map();

  // One driver for each language, since the browser takes it from its
  // process's locale when it starts.
  driver(locale) {
    if (!this.#drivers.has(locale)) {
      this.#drivers.set(locale, (async () => {
        const port = await freePort();
        const child = spawn('WebKitWebDriver', [`--port=${port}`],
          { env: webkitEnvironment(this.scratch, locale), stdio: 'ignore' });
        const base = `http://127.0.0.1:${port}`;
        await until(() => fetch(`${base}/status`).then((answer) => answer.ok, () => false), 'WebKitWebDriver');
        return { child, base };
      })());
    }
    return this.#drivers.get(locale);
  }

  async command(method, what, body) {
    const { base } = await this.driver(this.locale);
    const answer = await fetch(base + what, {
      method,
      headers: { 'Content-Type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const { value } = await answer.json();
    if (!answer.ok)
      throw new Error(`WebKitWebDriver ${method} ${what}: ${value?.error}: ${value?.message}`);
    return value;
  }

  async start() {
    this.scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'brenvix-webkit-'));
    await this.driver(DEFAULTS.locale);
  }

  // Until the current driver has no browser process left.
  async browserEnded() {
    const { child } = await this.driver(this.locale);
    const children = `/proc/${child.pid}/task/${child.pid}/children`;
    await until(() => !fs.existsSync(children) || fs.readFileSync(children, 'utf8').trim() === '',
      'the browser of a closed session to end', 10000);
  }

  async open(url, options = {}) {
    const { locale, viewport, touch, initScript } = { ...DEFAULTS, ...options };
    if (touch || initScript)
      throw new Error('WebKit\'s driver can pretend no touch screen and run no script before the page\'s');
    if (this.tab !== null)
      throw new Error('WebKitWebDriver holds one session at a time');
    this.locale = locale;
    const { sessionId } = await this.command('POST', '/session', {
      capabilities: {
        alwaysMatch: {
          browserName: 'MiniBrowser',
          'webkitgtk:browserOptions': { binary: miniBrowserPath, args: ['--automation'] },
        },
      },
    });
    const tab = this.tab = new WebKitTab(this, sessionId);
    try {
      await this.prepare(tab, url, viewport);
    } catch (error) {
      await tab.close().catch(() => {
        this.tab = null;
      });
      throw error;
    }
    return tab;
  }

  async prepare(tab, url, viewport) {
    await tab.command('POST', '/timeouts', { script: 15000, pageLoad: 15000 });
    if (viewport) {
      // The window's size, less what its toolbar takes, is the viewport's.
      await tab.command('POST', '/window/rect', { width: viewport.width, height: viewport.height });
      // Without a window manager the X focus does not follow a resized
      // window: without it the page has no focus, and shows no focus ring.
      if (!await tab.run(() => document.hasFocus())) {
        const windows = execFileSync('xdotool', ['search', '--onlyvisible', '--class', 'MiniBrowser']).toString().trim().split('\n');
        execFileSync('xdotool', ['windowfocus', '--sync', windows.at(-1)]);
      }
    }
    await tab.goto(url);
  }

  async stop() {
    if (this.tab !== null)
      await this.tab.close().catch(() => {});
    for (const driver of this.#drivers.values())
      (await driver).child.kill();
    this.#drivers.clear();
    if (this.scratch)
      fs.rmSync(this.scratch, { recursive: true, force: true });
  }
}

export const ENGINES = {
  chromium: () => new ChromiumEngine(),
  firefox: () => new FirefoxEngine(),
  webkit: () => new WebKitEngine(),
};

// What MiniBrowser itself writes to its console while it opens `url` in a
// window of its own (not an automated one, whose console goes nowhere), the
// page's policy as WebKit reads it among it, until `done` resolves: one line
// "CONSOLE <SOURCE> <LEVEL> <message>" each, on its standard error despite
// the setting's name.
export async function consoleOfMiniBrowser(url, done) {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'brenvix-minibrowser-'));
  // The page's messages come from its web process, which may write them
  // only as it ends after the browser: the output is complete once every
  // process has closed it. The browser runs in a process group of its own, so that
  // none of its processes outlives the test.
  const child = spawn(miniBrowserPath, ['--enable-write-console-messages-to-stdout=true', url],
    { env: webkitEnvironment(scratch), stdio: ['ignore', 'ignore', 'pipe'], detached: true });
  let output = '';
  child.stderr.on('data', (chunk) => {
    output += chunk;
  });
  const closed = new Promise((resolve) => child.stderr.once('close', resolve));
  const ended = new Promise((resolve) => child.once('exit', resolve));
  try {
    await Promise.race([done, ended.then(() => {
      throw new Error('MiniBrowser ended early');
    })]);
  } finally {
    child.kill();
    await Promise.race([closed, new Promise((resolve) => setTimeout(resolve, 5000))]);
    try {
      process.kill(-child.pid, 'SIGKILL');
    } catch {
      // Every process has ended.
    }
    fs.rmSync(scratch, { recursive: true, force: true, maxRetries: 20, retryDelay: 50 });
  }
  return output.split('\n').filter((line) => line.startsWith('CONSOLE '));
}
