// The page in Chromium, Firefox and WebKit: one table of scenarios, each run
// in every engine it names, by real keys and clicks on elements found by
// their role and accessible name. Each scenario serves the site on a port of
// its own, a new origin with no storage, cache or worker of another one, and
// every page it opens must report no error.
//   BRENVIX_ENGINES=webkit node --test tests/web/engines.test.mjs   (some engines only)
import { describe, test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { ENGINES, consoleOfMiniBrowser } from './engines.mjs';
import { siteDir, until } from './browser.mjs';
import { serveSite, REDIRECTS } from '../../tools/webserve.mjs';

const ALL = Object.keys(ENGINES);
const chosen = process.env.BRENVIX_ENGINES ? process.env.BRENVIX_ENGINES.split(',') : ALL;

// --- what a person does and sees ---------------------------------------------------

async function element(tab, role, name) {
  const found = await tab.find(role, name);
  assert.ok(found, `a ${role} named "${name}"`);
  return found;
}

const shown = async (tab, role, name) => (await tab.find(role, name)) !== null;
const value = async (tab, name) => tab.run((field) => field.value, await element(tab, 'textbox', name));
const checked = async (tab, name) => tab.run((item) => item.checked, await element(tab, 'radio', name));
const click = async (tab, role, name) => tab.click(await element(tab, role, name));

// The page has started, and has done what it does once it is idle: fetched
// the worker that finds the decimal separator (unless the scenario keeps
// the page from ever being idle). Firefox logs an error for a fetch through
// the service worker that a page's leaving cancels, and a person does not
// reload a page within the first moment.
async function started(tab, { idle = true } = {}) {
  await until(() => tab.run(() => document.getElementById('leRatio').value !== ''), 'the page to start', 10000);
  if (idle) {
    await until(() => tab.run(() => performance.getEntriesByType('resource')
      .some((entry) => entry.name.endsWith('/separator.js'))), 'the page to be idle', 10000);
  }
}

async function focusedName(tab) {
  return tab.run(() => {
    const focused = document.activeElement;
    if (!focused || focused === document.body)
      return null;
    if (focused.labels && focused.labels.length)
      return focused.labels[0].textContent.trim();
    return focused.textContent.trim();
  });
}

// The ratio as a person sets it: into the field, its text replaced, the
// field left with Tab (which commits it).
async function commitRatio(tab, text) {
  await click(tab, 'textbox', 'RATIO');
  await tab.press('Control+A');
  if (text === '')
    await tab.press('Delete');
  else
    await tab.type(text);
  await tab.press('Tab');
}

// Into the field, then the whole text at once, as a paste gives it: "-1"
// typed key by key would stop at "-", which is no number.
async function pasteInto(tab, name, text) {
  await click(tab, 'textbox', name);
  await tab.insertText(text);
}

async function typeInto(tab, name, text) {
  await click(tab, 'textbox', name);
  await tab.type(text);
}

// Stored settings, written from a page of the same origin that runs no
// calculator (the page would store its own when it is left).
async function store(tab, url, settings) {
  await tab.goto(url + 'icons/brenvix.svg');
  await tab.run((values) => {
    for (const [key, text] of Object.entries(values))
      localStorage.setItem(key, text);
  }, settings);
}

// Until the service worker controls the page; its cache is full by then.
function installed(tab) {
  return until(() => tab.run(() => navigator.serviceWorker.controller !== null), 'the service worker', 15000);
}

// The WCAG contrast ratio of two computed colours ("rgb(r, g, b)").
function contrast(first, second) {
  const luminance = (color) => {
    const [r, g, b] = color.match(/\d+(\.\d+)?/g).slice(0, 3).map((c) => {
      const v = Number(c) / 255;
      return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  const [light, dark] = [luminance(first), luminance(second)].sort((x, y) => y - x);
  return (light + 0.05) / (dark + 0.05);
}

// Two copies of the site in two folders of one origin, the second of
// another build (another cache version).
function twoCopies(scratch) {
  for (const folder of ['brenvix', 'brenvix-beta'])
    fs.cpSync(siteDir, path.join(scratch, folder), { recursive: true });
  const worker = path.join(scratch, 'brenvix-beta/sw.js');
  const text = fs.readFileSync(worker, 'utf8');
  const version = /[0-9a-f]{16}/.exec(text);
  assert.ok(version, 'the worker names its cache version');
  fs.writeFileSync(worker, text.replace(version[0], [...version[0]].reverse().join('')));
  return scratch;
}

// --- the scenarios ------------------------------------------------------------------

// Each field wired to its partner, in both unit systems. The digits of every
// other amount are the core's, which tests/web/companion.test.mjs compares
// byte for byte with the native build's.
const CONVERSIONS = [
  // [unit, ratio, field typed into, text, partner, partner's text]
  ['US Standard', '50', 'US GAL.', '2', 'US OZ.', '5.12'],
  ['US Standard', '50', 'US OZ.', '2.56', 'US GAL.', '1'],
  ['Metric', '40', 'LITERS', '5', 'mL / cc', '125'],
  ['Metric', '40', 'mL / cc', '125', 'LITERS', '5'],
];

const HELD = [
  // [how it is held, viewport, touch screen, one column]
  ['a phone upright', { width: 360, height: 740 }, true, true],
  ['a phone sideways', { width: 844, height: 390 }, true, false],
  ['a small phone sideways', { width: 640, height: 360 }, true, false],
  ['a mouse on a wide screen', { width: 800, height: 600 }, false, false],
];

const GERMAN = [
  // [browser language, stored units, field typed into, text, partner, partner's text]
  // Digits alone, before the separator is known: the answer's separator.
  ['de-DE', '1', 'LITERS', '1', 'mL / cc', '31,25'],
  ['en-US', '1', 'LITERS', '1', 'mL / cc', '31.25'],
  // A separator typed: read with the browser's.
  ['de-DE', '0', 'US GAL.', '2,5', 'US OZ.', '10'],
];

// What the page's policy refuses, in every engine: each kind of file a page
// can ask for but its own script, style sheet, images, worker and manifest,
// and anything from another origin.
const REFUSED = [
  // [what the page tries, the directives that may be named as refusing it, the attempt]
  ['a frame', ['frame-src', 'child-src'], () => {
    const frame = document.createElement('iframe');
    frame.src = 'icons/brenvix.svg';
    document.body.append(frame);
  }],
  ['a font', ['font-src'], () => new FontFace('Test', 'url(icons/brenvix.svg)').load().catch(() => {})],
  ['a sound', ['media-src'], () => {
    const sound = new Audio('icons/brenvix.svg');
    sound.play().catch(() => {});
  }],
  ['an object', ['object-src'], () => {
    const object = document.createElement('object');
    object.data = 'icons/brenvix.svg';
    document.body.append(object);
  }],
  ['a script file', ['script-src', 'script-src-elem'], () => {
    const script = document.createElement('script');
    script.src = 'separator.js';
    document.head.append(script);
  }],
  ['a style sheet', ['style-src', 'style-src-elem'], () => {
    const sheet = document.createElement('link');
    sheet.rel = 'stylesheet';
    sheet.href = 'icons/brenvix.svg';
    document.head.append(sheet);
  }],
  ['code from a text', ['script-src'], () => setTimeout('document.title = "run"')],
  ['code in an attribute', ['script-src-attr', 'script-src'], () => {
    const button = document.createElement('button');
    button.setAttribute('onclick', 'document.title = "run"');
    document.body.append(button);
    button.click();
    button.remove();
  }],
  ['an image of another origin', ['img-src'], () => {
    new Image().src = 'http://127.0.0.2:9/picture.png';
  }],
  ['a fetch of another origin', ['connect-src'], () => fetch('http://127.0.0.2:9/').catch(() => {})],
];

const SCENARIOS = [
  {
    name: 'conversions typed in both unit systems give the window\'s digits',
    async run({ open, serve }) {
      const tab = await open((await serve()).url);
      await started(tab);
      for (const [system, ratioText, typedInto, text, partner, expected] of CONVERSIONS) {
        await click(tab, 'radio', system);
        await commitRatio(tab, ratioText);
        await pasteInto(tab, typedInto, text);
        assert.equal(await value(tab, partner), expected, `${system} ${ratioText}:1, "${text}" in ${typedInto}`);
      }
    },
  },
  {
    name: 'an amount that is not a number opens the error dialog; closing it returns to the field untouched',
    async run({ open, serve }) {
      const tab = await open((await serve()).url);
      await started(tab);
      for (const close of ['click OK', 'Enter', 'Escape']) {
        await typeInto(tab, 'US GAL.', '2');
        await tab.type(','); // the separator is "." here
        const box = await until(() => tab.find('alertdialog', 'Brenvix'), 'the error dialog');
        assert.equal(await tab.run((dialog) => dialog.querySelector('p').textContent, box),
          '\'2,\' is not a valid floating point value.');
        assert.equal(await focusedName(tab), 'OK');
        if (close === 'click OK')
          await click(tab, 'button', 'OK');
        else
          await tab.press(close);
        assert.equal(await shown(tab, 'alertdialog', 'Brenvix'), false, close);
        // The focus is back in the field, which was not entered again: its
        // text and its partner's are as they were.
        assert.equal(await focusedName(tab), 'US GAL.', close);
        assert.equal(await value(tab, 'US GAL.'), '2,');
        assert.equal(await value(tab, 'US OZ.'), '8');
        // Its next change converts again.
        await tab.press('Backspace');
        assert.equal(await value(tab, 'US OZ.'), '8');
        await tab.type('5');
        assert.equal(await value(tab, 'US OZ.'), '100', close);
        await tab.press('Backspace');
        await tab.press('Backspace');
        assert.equal(await value(tab, 'US OZ.'), '');
        await tab.press('Tab');
      }
    },
  },
  {
    name: 'the ratio and the units are kept across a reload, the confirmed ratio only',
    async run({ open, serve }) {
      const { url } = await serve();
      const tab = await open(url);
      await started(tab);
      assert.equal(await value(tab, 'RATIO'), '32', 'a first visit gives 32');
      assert.equal(await checked(tab, 'US Standard'), true);
      await commitRatio(tab, '40');
      await click(tab, 'radio', 'Metric');
      // A ratio typed but not confirmed is not kept.
      await click(tab, 'textbox', 'RATIO');
      await tab.press('Control+A');
      await tab.type('60');
      await tab.reload();
      await started(tab);
      assert.equal(await value(tab, 'RATIO'), '40');
      assert.equal(await checked(tab, 'Metric'), true);
      assert.deepEqual(await tab.run(() => [localStorage.getItem('Ratio'), localStorage.getItem('Measure')]),
        ['40', '1']);
      // Stored values are read by the settings file's rules.
      for (const [stored, shownRatio] of [['1000', '1000'], ['$FF', '255'], ['4a', '32'], [' 7', '7']]) {
        await store(tab, url, { Ratio: stored, Measure: '5' });
        await tab.goto(url);
        await started(tab);
        assert.equal(await value(tab, 'RATIO'), shownRatio, `stored "${stored}"`);
        assert.equal(await checked(tab, 'Metric'), true);
      }
    },
  },
  {
    name: 'in a phone\'s hands, upright or sideways, and with a mouse: everything fits, reads and is big enough to hit',
    async run({ engine, open, serve }) {
      const { url } = await serve();
      for (const [held, viewport, touch, oneColumn] of HELD) {
        // A touch screen where the engine can pretend one; a narrow window
        // takes the touch layout by its width alone.
        if (touch && !engine.touch && viewport.width > 480)
          continue;
        const tab = await open(url, { viewport, touch: touch && engine.touch });
        await started(tab);
        const [width, height, touchLayout] = await tab.run(() => [innerWidth, innerHeight,
          matchMedia('(pointer: coarse), (max-width: 480px)').matches]);
        assert.equal(touchLayout, touch, `${held}: the touch layout`);
        assert.ok(await tab.run(() => document.documentElement.scrollWidth) <= width, `${held}: no sideways scrolling`);
        const boxOf = (target) => tab.run((e) => {
          const { x, y, width: w, height: h } = e.getBoundingClientRect();
          return { x, y, width: w, height: h };
        }, target);
        const targets = [await element(tab, 'radio', 'US Standard'), await element(tab, 'radio', 'Metric'),
          await element(tab, 'textbox', 'RATIO'), await element(tab, 'textbox', 'US GAL.'),
          await element(tab, 'textbox', 'US OZ.'), await element(tab, 'link')];
        const boxes = [];
        for (const target of targets)
          boxes.push(await boxOf(target));
        // The controls in the window's order: one above the other, or the
        // units and the ratio left of the amounts.
        const [usStandard, metric, ratioBox, fuel, oil, link] = boxes;
        const tops = boxes.map((box) => box.y);
        if (oneColumn)
          assert.deepEqual(tops, [...tops].sort((x, y) => x - y), `${held}: one column in order`);
        else
          assert.ok(fuel.x > usStandard.x + usStandard.width && fuel.y < ratioBox.y && oil.y > fuel.y, `${held}: two columns`);
        // Everything shows at once, above the fold.
        for (const box of boxes)
          assert.ok(box.x >= 0 && box.x + box.width <= width && box.y + box.height <= height, `${held}: ${JSON.stringify(box)} fits`);
        // Targets: a finger's 44 px on touch; with a mouse, the small radio
        // buttons at least 24 px apart, and the link 24 px high.
        const items = await tab.run(() => Array.from(document.querySelectorAll('label.item'),
          (item) => item.getBoundingClientRect().height));
        if (touch) {
          for (const h of [...items, ...[ratioBox, fuel, oil, link].map((box) => box.height)])
            assert.ok(h >= 44, `${held}: a target is ${h} px high`);
          assert.ok(usStandard.width >= 24 && usStandard.height >= 24, `${held}: the radio button is ${usStandard.width} px`);
        } else {
          assert.ok(metric.y - usStandard.y >= 24, `${held}: radio buttons ${metric.y - usStandard.y} px apart`);
          assert.ok(link.height >= 24, `${held}: the link is ${link.height} px high`);
        }
        // Field text: 16 px on touch screens (a phone's browser zooms into a
        // field whose text is smaller); the window's 13 px with a mouse.
        const fontSize = Number.parseFloat(await tab.run((e) => getComputedStyle(e).fontSize, targets[3]));
        assert.ok(touch ? fontSize >= 16 : fontSize === 13, `${held}: field text of ${fontSize} px`);
        // The link reads against the window's face.
        const colors = await tab.run(() => [getComputedStyle(document.getElementById('stxLink')).color,
          getComputedStyle(document.getElementById('Form1')).backgroundColor]);
        assert.ok(contrast(...colors) >= 4.5, `${held}: the link's contrast is ${contrast(...colors).toFixed(2)}:1`);
        if (touch) {
          assert.equal(await tab.run((e) => e.getAttribute('inputmode'), targets[3]), 'decimal');
          assert.equal(await tab.run((e) => e.getAttribute('inputmode'), targets[4]), 'decimal');
        }
        if (touch && engine.touch) {
          // A tap converts as typing does.
          await tab.page.getByRole('textbox', { name: 'US GAL.', exact: true }).tap();
          await tab.type('2');
          assert.equal(await value(tab, 'US OZ.'), '8');
        }
        await tab.close();
      }
    },
  },
  ...[null, ...REDIRECTS].map((redirect) => ({
    name: `after the first visit the page opens and computes with the server stopped, and asks no other origin${redirect ? ` (a host that redirects ${redirect})` : ''}`,
    async run({ open, serve }) {
      const site = await serve({ redirect });
      const tab = await open(site.url);
      await started(tab);
      await installed(tab);
      // The installed page opens again, online and then offline.
      await tab.reload();
      await started(tab);
      await site.stop();
      await tab.reload();
      await started(tab);
      await typeInto(tab, 'US GAL.', '2');
      assert.equal(await value(tab, 'US OZ.'), '8');
      // An address with a query, as links and bookmarks carry, is the same page.
      await tab.goto(site.url + '?from=home');
      await started(tab);
      await typeInto(tab, 'US GAL.', '2');
      assert.equal(await value(tab, 'US OZ.'), '8');
      const origins = await tab.run(() => performance.getEntriesByType('resource').concat(performance.getEntriesByType('navigation'))
        .map((entry) => new URL(entry.name).origin));
      assert.deepEqual([...new Set(origins)], [new URL(site.url).origin]);
    },
  })),
  {
    name: 'two copies of the site on one origin keep each their own cache, offline too',
    async run({ open, serve, scratch }) {
      const site = await serve({}, twoCopies(scratch));
      const tab = await open(site.url + 'brenvix/');
      await started(tab);
      await installed(tab);
      await tab.goto(site.url + 'brenvix-beta/');
      await started(tab);
      await installed(tab);
      await site.stop();
      for (const copy of ['brenvix/', 'brenvix-beta/']) {
        await tab.goto(site.url + copy);
        await started(tab);
        await typeInto(tab, 'US GAL.', '2');
        assert.equal(await value(tab, 'US OZ.'), '8', copy);
      }
    },
  },
  {
    name: 'the browser\'s language gives the decimal separator, before the page is idle too',
    async run({ engine, open, serve }) {
      for (const [locale, measure, typed, text, partner, expected] of GERMAN) {
        const { url } = await serve();
        // Where the engine lets a script run first, the page's idle time
        // never comes: only a conversion makes it ask for the separator.
        const initScript = engine.initScripts ? () => {
          window.requestIdleCallback = () => 0;
        } : null;
        const tab = await open(url + 'icons/brenvix.svg', { locale, initScript });
        await store(tab, url, { Measure: measure });
        await tab.goto(url);
        await started(tab, { idle: !initScript });
        await typeInto(tab, typed, text);
        assert.equal(await value(tab, partner), expected, `${locale}: "${text}" in ${typed}`);
        assert.equal(await shown(tab, 'alertdialog', 'Brenvix'), false);
        await tab.close();
      }
    },
  },
  {
    name: 'the page\'s policy refuses every kind of file but its own few, and anything from another origin',
    problems: 'expected',
    async run({ open, serve }) {
      const tab = await open((await serve()).url);
      await started(tab);
      await tab.run(() => {
        window.refusals = [];
        document.addEventListener('securitypolicyviolation', (event) => window.refusals.push(event.effectiveDirective));
      });
      for (const [what, directives, attempt] of REFUSED) {
        await tab.run(attempt);
        await until(() => tab.run(() => window.refusals.length > 0), `${what} to be refused`);
        // The policy is in the page and in the server's header: each may
        // refuse it, in the same task.
        await new Promise((resolve) => setTimeout(resolve, 100));
        const refused = await tab.run(() => window.refusals.splice(0));
        assert.ok(refused.every((directive) => directives.includes(directive)), `${what}: refused by ${refused}`);
      }
    },
  },
  {
    name: 'the browser logs nothing while the page starts and installs itself',
    engines: ['webkit'],
    async run({ serve }) {
      const site = await serve();
      // Every file of the site, as the worker fetches it after its own.
      const files = fs.readdirSync(siteDir, { recursive: true })
        .filter((file) => file !== 'sw.js' && fs.statSync(path.join(siteDir, file)).isFile())
        .map((file) => '/' + file.split(path.sep).join('/'));
      const done = until(() => {
        const worker = site.requests.indexOf('/sw.js');
        const after = new Set(site.requests.slice(worker + 1));
        return worker >= 0 && files.every((file) => after.has(file));
      }, 'the service worker to fetch the site', 20000)
        .then(() => new Promise((resolve) => setTimeout(resolve, 500)));
      assert.deepEqual(await consoleOfMiniBrowser(site.url, done), []);
    },
  },
];

// --- running them -------------------------------------------------------------------

async function runScenario(engine, scenario) {
  const tabs = [];
  const servers = [];
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'brenvix-scenario-'));
  // A stopped server drops every connection at once, as a host that is
  // gone does, but keeps its port until the scenario ends: a scenario of
  // another engine, running meanwhile, must not take the port and so the
  // origin.
  const serve = async (options = {}, folder = siteDir) => {
    const requests = [];
    const server = await serveSite(folder, 0, { ...options, onRequest: (request) => requests.push(request) });
    let stopped = false;
    server.on('connection', (socket) => {
      if (stopped)
        socket.destroy();
    });
    servers.push(server);
    return {
      url: `http://127.0.0.1:${server.address().port}/`,
      requests,
      stop() {
        stopped = true;
        server.closeAllConnections();
      },
    };
  };
  const open = async (url, options) => {
    const tab = await engine.open(url, options);
    const close = tab.close.bind(tab);
    const entry = { tab, open: true, problems: [] };
    tab.close = async () => {
      entry.problems = [...await tab.errors()];
      entry.open = false;
      await close();
    };
    tabs.push(entry);
    return tab;
  };
  try {
    await scenario.run({ engine, open, serve, scratch });
    for (const entry of tabs) {
      if (entry.open)
        entry.problems = [...await entry.tab.errors()];
      if (scenario.problems !== 'expected')
        assert.deepEqual(entry.problems, [], 'the page reported errors');
    }
  } finally {
    for (const entry of tabs) {
      if (entry.open)
        await entry.tab.close().catch(() => {});
    }
    for (const server of servers) {
      server.closeAllConnections();
      server.close();
    }
    fs.rmSync(scratch, { recursive: true, force: true });
  }
}

for (const name of chosen) {
  describe(name, () => {
    const engine = ENGINES[name]();
    before(() => engine.start());
    after(() => engine.stop());
    for (const scenario of SCENARIOS) {
      if ((scenario.engines ?? ALL).includes(name))
        test(scenario.name, () => runScenario(engine, scenario));
    }
  });
}
