// The page in Debian's chromium, driven by real keys and clicks: the rules
// of the calculator as the window keeps them, the dialog, the settings, the
// offline reload, the layouts for touch and mouse, and the app's manifest.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import {
  startSite, openPage, until, ratio, field, unit, errorBox, focusedName, commitRatio,
} from './browser.mjs';

let site;
before(async () => {
  site = await startSite();
});
after(async () => {
  await site?.close();
});

// Each test gets a fresh profile: empty storage, no service worker.
async function withPage(options, body) {
  const context = await site.browser.newContext(options);
  try {
    const page = await openPage(context, site.url);
    await body(page, context);
    assert.deepEqual(page.problems, [], 'the page reported errors');
  } finally {
    await context.close();
  }
}

async function typeInto(page, name, text) {
  await field(page, name).click();
  await page.keyboard.type(text);
}

// Into the field, then the whole text at once, as a paste gives it: "-1"
// typed key by key would stop at "-", which is no number.
async function pasteInto(page, name, text) {
  await field(page, name).click();
  await page.keyboard.insertText(text);
}

test('conversions typed in both unit systems give the window\'s digits', async () => {
  const cases = [
    // [unit, ratio, field typed into, text, partner, partner's text]
    ['US Standard', '50', 'US GAL.', '2', 'US OZ.', '5.12'],
    ['US Standard', '50', 'US GAL.', '2.5', 'US OZ.', '6.4'],
    ['US Standard', '50', 'US GAL.', '-1', 'US OZ.', '-2.56'],
    ['US Standard', '50', 'US GAL.', '1e2', 'US OZ.', '256'],
    ['US Standard', '50', 'US OZ.', '2.56', 'US GAL.', '1'],
    ['US Standard', '50', 'US OZ.', '1', 'US GAL.', '0.390625'],
    ['US Standard', '3', 'US GAL.', '1', 'US OZ.', '42.6666666666667'],
    ['US Standard', '7', 'US GAL.', '1', 'US OZ.', '18.2857142857143'],
    ['US Standard', '128', 'US GAL.', '0.00001', 'US OZ.', '1E-5'],
    ['Metric', '40', 'LITERS', '5', 'mL / cc', '125'],
    ['Metric', '40', 'mL / cc', '125', 'LITERS', '5'],
    ['Metric', '3', 'LITERS', '1', 'mL / cc', '333.333333333333'],
    ['Metric', '6', 'LITERS', '1', 'mL / cc', '166.666666666667'],
    ['Metric', '1', 'mL / cc', '0.1', 'LITERS', '0.0001'],
  ];
  await withPage({}, async (page) => {
    for (const [system, ratioText, typedInto, text, partner, expected] of cases) {
      await unit(page, system).click();
      await commitRatio(page, ratioText);
      await pasteInto(page, typedInto, text);
      assert.equal(await field(page, partner).inputValue(), expected,
        `${system} ${ratioText}:1, "${text}" in ${typedInto}`);
    }
  });
});

test('every keystroke converts; emptying the field empties the partner', async () => {
  await withPage({}, async (page) => {
    await commitRatio(page, '50');
    await field(page, 'US GAL.').click();
    const seen = [];
    for (const key of ['1', '2', '.', '5']) {
      await page.keyboard.press(key);
      seen.push(await field(page, 'US OZ.').inputValue());
    }
    assert.deepEqual(seen, ['2.56', '30.72', '30.72', '32']);
    for (let i = 0; i < 4; ++i)
      await page.keyboard.press('Backspace');
    assert.equal(await field(page, 'US OZ.').inputValue(), '');
  });
});

test('entering a field empties it and its partner; the ratio commits on leaving', async () => {
  await withPage({}, async (page) => {
    await typeInto(page, 'US GAL.', '2');
    assert.equal(await field(page, 'US OZ.').inputValue(), '8');
    await page.keyboard.press('Tab'); // into US OZ.: both emptied
    assert.equal(await field(page, 'US GAL.').inputValue(), '');
    assert.equal(await field(page, 'US OZ.').inputValue(), '');

    // A ratio being typed empties the amounts but is not yet in effect.
    await typeInto(page, 'US GAL.', '1');
    await ratio(page).click();
    await page.keyboard.press('Control+A');
    await page.keyboard.type('40');
    assert.equal(await field(page, 'US GAL.').inputValue(), '');
    await page.keyboard.press('Tab');
    await page.keyboard.type('1');
    assert.equal(await field(page, 'US OZ.').inputValue(), '3.2');
  });
});

test('a rejected ratio sounds a tone and restores the default ratio', async () => {
  await withPage({}, async (page) => {
    await page.evaluate(() => {
      // Count the tones the page asks the audio output for.
      window.tones = 0;
      const original = AudioContext.prototype.createOscillator;
      AudioContext.prototype.createOscillator = function () {
        window.tones += 1;
        return original.call(this);
      };
    });
    await commitRatio(page, '40');
    assert.equal(await page.evaluate(() => window.tones), 0);
    for (const rejected of ['4a', '1.5', '$', '-', '5 ']) {
      await commitRatio(page, rejected);
      assert.equal(await ratio(page).inputValue(), '32', `"${rejected}" gives the default`);
    }
    assert.equal(await page.evaluate(() => window.tones), 5);
    await page.keyboard.type('1');
    assert.equal(await field(page, 'US OZ.').inputValue(), '4', 'conversions use 32 again');

    // Accepted texts stay as typed.
    await commitRatio(page, '$20');
    assert.equal(await ratio(page).inputValue(), '$20');
    await page.keyboard.type('1');
    assert.equal(await field(page, 'US OZ.').inputValue(), '4');
    assert.equal(await page.evaluate(() => window.tones), 5);
  });
});

test('the ratio field takes at most 3 characters from the user', async () => {
  await withPage({}, async (page) => {
    await ratio(page).click();
    await page.keyboard.press('Control+A');
    await page.keyboard.type('1234');
    assert.equal(await ratio(page).inputValue(), '123');
  });
});

test('the unit switch shows one pair and empties the other', async () => {
  await withPage({}, async (page) => {
    await typeInto(page, 'US GAL.', '2');
    await unit(page, 'Metric').click();
    assert.equal(await unit(page, 'Metric').isChecked(), true);
    assert.equal(await field(page, 'US GAL.').count(), 0, 'the US pair is hidden');
    assert.equal(await field(page, 'LITERS').isVisible(), true);
    assert.equal(await field(page, 'mL / cc').isVisible(), true);
    assert.equal(await field(page, 'LITERS').inputValue(), '');

    // With the keyboard: the arrow keys move between the two units.
    await unit(page, 'Metric').focus();
    await page.keyboard.press('ArrowUp');
    assert.equal(await unit(page, 'US Standard').isChecked(), true);
    assert.equal(await field(page, 'US GAL.').inputValue(), '', 'the amount typed before is gone');
    assert.equal(await field(page, 'LITERS').count(), 0);
  });
});

test('Tab runs through the selected unit, the ratio and the two shown amounts', async () => {
  await withPage({}, async (page) => {
    // The focus starts on the selected unit, as in the window.
    assert.equal(await focusedName(page), 'US Standard');
    const tabs = async (key) => {
      const order = [];
      for (let i = 0; i < 3; ++i) {
        await page.keyboard.press(key);
        order.push(await focusedName(page));
      }
      return order;
    };
    assert.deepEqual(await tabs('Tab'), ['RATIO', 'US GAL.', 'US OZ.']);
    assert.deepEqual(await tabs('Shift+Tab'), ['US GAL.', 'RATIO', 'US Standard']);
    await page.keyboard.press('ArrowDown');
    assert.equal(await focusedName(page), 'Metric');
    assert.deepEqual(await tabs('Tab'), ['RATIO', 'LITERS', 'mL / cc']);
    assert.deepEqual(await tabs('Shift+Tab'), ['LITERS', 'RATIO', 'Metric']);
  });
});

test('an amount that is not a number opens the error dialog; closing it returns to the field untouched', async () => {
  await withPage({}, async (page) => {
    for (const close of ['click OK', 'Enter', 'Escape']) {
      await typeInto(page, 'US GAL.', '2');
      await page.keyboard.type(','); // the separator is "." here
      const box = errorBox(page);
      await until(() => box.isVisible(), 'the error dialog');
      assert.equal(await box.getByRole('heading').textContent(), 'Brenvix');
      assert.equal(await box.locator('p').textContent(), '\'2,\' is not a valid floating point value.');
      assert.equal(await focusedName(page), 'OK');
      // The amounts cannot be reached while the dialog is open.
      if (close === 'click OK')
        await box.getByRole('button', { name: 'OK' }).click();
      else
        await page.keyboard.press(close);
      assert.equal(await box.isVisible(), false, close);
      // The focus is back in the field, which was not entered again: its
      // text and its partner's are as they were.
      assert.equal(await focusedName(page), 'US GAL.', close);
      assert.equal(await field(page, 'US GAL.').inputValue(), '2,');
      assert.equal(await field(page, 'US OZ.').inputValue(), '8');
      // Its next change converts again.
      await page.keyboard.press('Backspace');
      assert.equal(await field(page, 'US OZ.').inputValue(), '8');
      await page.keyboard.type('5');
      assert.equal(await field(page, 'US OZ.').inputValue(), '100', close);
      await page.keyboard.press('Backspace');
      await page.keyboard.press('Backspace');
      assert.equal(await field(page, 'US OZ.').inputValue(), '');
      await page.keyboard.press('Tab');
    }
  });
});

test('a focus moved on before the dialog\'s close event runs stays where it went', async () => {
  await withPage({}, async (page) => {
    await typeInto(page, 'US GAL.', '2');
    await page.keyboard.type(','); // the separator is "." here
    await until(() => errorBox(page).isVisible(), 'the error dialog');
    // Escape closes the dialog at once, but its close event is queued; on a
    // busy machine the next Tab can be handled first. Closing and moving the
    // focus in one task gives that order every time. The page's own close
    // handler was added at start-up, so it has run when this one runs.
    const usOz = await field(page, 'US OZ.').elementHandle();
    await page.evaluate((oz) => {
      const box = document.getElementById('errorBox');
      const closed = new Promise((resolve) => box.addEventListener('close', resolve, { once: true }));
      box.close();
      oz.focus();
      return closed.then(() => undefined);
    }, usOz);
    assert.equal(await focusedName(page), 'US OZ.');
    // US GAL. was left and US OZ. entered, which emptied the pair.
    assert.equal(await field(page, 'US GAL.').inputValue(), '');
    assert.equal(await field(page, 'US OZ.').inputValue(), '');
    await page.keyboard.type('5.12');
    assert.equal(await field(page, 'US GAL.').inputValue(), '1.28');
  });
});

test('arithmetic errors show their messages', async () => {
  await withPage({}, async (page) => {
    await commitRatio(page, '0');
    const cases = [
      ['1', 'Floating point division by zero.'],
      ['0', 'Invalid floating point operation.'],
    ];
    for (const [text, message] of cases) {
      // Each case starts from an emptied field: entering it again empties it.
      await field(page, 'US GAL.').click();
      assert.equal(await focusedName(page), 'US GAL.');
      assert.equal(await field(page, 'US GAL.').inputValue(), '');
      await page.keyboard.type(text);
      await until(() => errorBox(page).isVisible(), 'the error dialog');
      assert.equal(await field(page, 'US GAL.').inputValue(), text);
      assert.equal(await errorBox(page).locator('p').textContent(), message);
      await page.keyboard.press('Escape');
      await until(async () => !(await errorBox(page).isVisible()), 'the dialog to close');
      await page.keyboard.press('Tab');
      await until(async () => (await focusedName(page)) !== 'US GAL.', 'the focus to leave US GAL.');
    }
    // At 0 the oil gives 0 fuel, without error.
    await field(page, 'US OZ.').click();
    await page.keyboard.type('5');
    assert.equal(await field(page, 'US GAL.').inputValue(), '0');
  });
});

test('the separator follows the browser\'s language', async () => {
  await withPage({ locale: 'de-DE' }, async (page) => {
    await commitRatio(page, '50');
    await typeInto(page, 'US GAL.', '2,5');
    assert.equal(await field(page, 'US OZ.').inputValue(), '6,4');
  });
});

test('a change of the browser\'s language changes the separator', async () => {
  await withPage({ locale: 'en-US' }, async (page) => {
    await commitRatio(page, '50');
    await page.evaluate(() => {
      Object.defineProperty(Navigator.prototype, 'language', { get: () => 'de-DE', configurable: true });
      window.dispatchEvent(new Event('languagechange'));
    });
    await typeInto(page, 'US GAL.', '2,5');
    assert.equal(await field(page, 'US OZ.').inputValue(), '6,4');
  });
});

test('the first amounts typed use the browser\'s separator before the page has asked at idle time', async () => {
  const cases = [
    // [browser language, stored units, typed into, text, partner, shown]
    // Digits alone whose answer has a fraction: written with the browser's separator.
    ['de-DE', '1', 'LITERS', '1', 'mL / cc', '31,25'],
    ['en-US', '1', 'LITERS', '1', 'mL / cc', '31.25'],
    // A separator typed: read with the browser's.
    ['de-DE', '0', 'US GAL.', '2,5', 'US OZ.', '10'],
  ];
  for (const [locale, measure, typed, text, partner, shown] of cases) {
    const context = await site.browser.newContext({ locale });
    try {
      // The units stored by a page of the same origin that runs no calculator.
      const other = await context.newPage();
      await other.goto(site.url + 'manifest.webmanifest');
      await other.evaluate((value) => localStorage.setItem('Measure', value), measure);
      await other.close();
      // The page's idle time never comes: only a conversion makes it ask.
      await context.addInitScript(() => {
        window.requestIdleCallback = () => 0;
      });
      const page = await openPage(context, site.url);
      await typeInto(page, typed, text);
      assert.equal(await field(page, partner).inputValue(), shown, `${locale}: "${text}" in ${typed}`);
      assert.equal(await errorBox(page).isVisible(), false);
      assert.deepEqual(page.problems, []);
    } finally {
      await context.close();
    }
  }
});

test('once the page is idle a worker finds the browser\'s separator, and the page\'s own thread never has to', async () => {
  for (const [locale, shown] of [['de-DE', '31,25'], ['en-US', '31.25']]) {
    const context = await site.browser.newContext({ locale });
    try {
      const other = await context.newPage();
      await other.goto(site.url + 'manifest.webmanifest');
      await other.evaluate(() => localStorage.setItem('Measure', '1'));
      await other.close();
      // Count the number formats made on the page's own thread.
      await context.addInitScript(() => {
        window.numberFormats = 0;
        const original = Intl.NumberFormat;
        Intl.NumberFormat = function (...args) {
          window.numberFormats += 1;
          return new original(...args);
        };
      });
      const page = await context.newPage();
      let timer;
      const workerDone = new Promise((resolve, reject) => {
        page.on('worker', (worker) => worker.on('close', resolve));
        timer = setTimeout(() => reject(new Error('no worker answered within 10 s')), 10000);
      }).finally(() => clearTimeout(timer));
      await page.goto(site.url);
      await until(() => ratio(page).inputValue().then((v) => v !== ''), 'the ratio field to be filled');
      await workerDone;
      // Digits alone whose answer has a fraction: written with the
      // separator the worker found.
      await typeInto(page, 'LITERS', '1');
      assert.equal(await field(page, 'mL / cc').inputValue(), shown, locale);
      assert.equal(await page.evaluate(() => window.numberFormats), 0, `${locale}: a number format on the page's thread`);
    } finally {
      await context.close();
    }
  }
});

test('a calculator core that cannot start is reported, and the fields stay closed', async () => {
  const context = await site.browser.newContext();
  try {
    await context.addInitScript(() => {
      WebAssembly.Module = function () {
        throw new WebAssembly.CompileError('no code generation here');
      };
    });
    const page = await context.newPage();
    await page.goto(site.url);
    const notice = page.getByRole('status');
    await until(() => notice.isVisible(), 'the notice');
    assert.match(await notice.textContent(), /^Brenvix could not start its calculator: CompileError: no code generation here/);
    assert.equal(await field(page, 'US GAL.').isDisabled(), true);
    assert.equal(await ratio(page).isDisabled(), true);
  } finally {
    await context.close();
  }
});

test('the ratio and the units are kept across a reload, the confirmed ratio only', async () => {
  const context = await site.browser.newContext();
  try {
    let page = await openPage(context, site.url);
    assert.equal(await ratio(page).inputValue(), '32', 'a first visit gives 32');
    assert.equal(await unit(page, 'US Standard').isChecked(), true);
    await commitRatio(page, '40');
    await unit(page, 'Metric').click();
    // A ratio typed but not confirmed is not kept.
    await ratio(page).click();
    await page.keyboard.press('Control+A');
    await page.keyboard.type('60');
    await page.close({ runBeforeUnload: true });
    page = await openPage(context, site.url);
    assert.equal(await ratio(page).inputValue(), '40');
    assert.equal(await unit(page, 'Metric').isChecked(), true);
    assert.deepEqual(await page.evaluate(() => [localStorage.getItem('Ratio'), localStorage.getItem('Measure')]),
      ['40', '1']);

    // Stored values are read by the settings file's rules.
    // (Written from a page of the same origin without the calculator, which
    // would store its own values when it closes.)
    await page.close();
    const other = await context.newPage();
    for (const [stored, shown] of [['1000', '1000'], ['$FF', '255'], ['4a', '32'], [' 7', '7']]) {
      await other.goto(site.url + 'manifest.webmanifest');
      await other.evaluate((text) => {
        localStorage.setItem('Ratio', text);
        localStorage.setItem('Measure', '5');
      }, stored);
      page = await openPage(context, site.url);
      assert.equal(await ratio(page).inputValue(), shown, `stored "${stored}"`);
      assert.equal(await unit(page, 'Metric').isChecked(), true);
      await page.close();
    }
  } finally {
    await context.close();
  }
});

// Two tabs of the page in one browser: B opened first, untouched; A sets 40
// and is left; B, left afterwards, must not write its 32 back, also when its
// user changed an amount meanwhile. A tab that was hidden while another
// stored reads the stored values when it is shown again.
test('a tab takes what another tab stores, and never writes older values back', async () => {
  const context = await site.browser.newContext();
  const blank = await context.newPage();
  await blank.goto(site.url + 'manifest.webmanifest');
  const pages = [];
  const open = async () => {
    const page = await openPage(context, site.url);
    pages.push(page);
    return page;
  };
  try {
    for (const amountInB of [false, true]) {
      await blank.evaluate(() => localStorage.clear());
      const b = await open();
      const a = await open();
      assert.equal(await ratio(b).inputValue(), '32');
      await commitRatio(a, '40');
      await a.close({ runBeforeUnload: true });
      await until(async () => (await ratio(b).inputValue()) === '40', 'tab B to take the ratio tab A stored');
      if (amountInB) {
        await typeInto(b, 'US GAL.', '2');
        assert.equal(await field(b, 'US OZ.').inputValue(), '6.4', 'converted at the ratio taken');
      }
      await b.close({ runBeforeUnload: true });
      const next = await open();
      assert.equal(await ratio(next).inputValue(), '40', amountInB ? 'B changed an amount only' : 'B untouched');
      await next.close();
    }

    // Hidden, a tab reads nothing; shown again, it starts from what is stored.
    const hidden = await open();
    const show = (state) => hidden.evaluate((visibility) => {
      Object.defineProperty(document, 'visibilityState', { get: () => visibility, configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }, state);
    await show('hidden');
    await blank.evaluate(() => {
      localStorage.setItem('Ratio', '50');
      localStorage.setItem('Measure', '1');
    });
    await show('visible');
    await until(async () => (await ratio(hidden).inputValue()) === '50', 'the tab shown again to read the ratio');
    assert.equal(await unit(hidden, 'Metric').isChecked(), true);
    for (const page of pages)
      assert.deepEqual(page.problems, [], 'a page reported errors');
  } finally {
    await context.close();
  }
});

test('where storage is refused the page computes and says so', async () => {
  const context = await site.browser.newContext();
  try {
    await context.addInitScript(() => {
      Object.defineProperty(window, 'localStorage', {
        get() {
          throw new DOMException('storage is disabled', 'SecurityError');
        },
      });
    });
    const page = await openPage(context, site.url);
    const notice = page.getByRole('status');
    assert.match(await notice.textContent(), /does not let Brenvix keep its settings/);
    await typeInto(page, 'US GAL.', '2');
    assert.equal(await field(page, 'US OZ.').inputValue(), '8');
  } finally {
    await context.close();
  }
});

test('a failed write when the page is hidden is told when it is shown again', async () => {
  await withPage({}, async (page) => {
    await page.evaluate(() => {
      Storage.prototype.setItem = () => {
        throw new DOMException('full', 'QuotaExceededError');
      };
      const show = (state) => {
        Object.defineProperty(document, 'visibilityState', { get: () => state, configurable: true });
        document.dispatchEvent(new Event('visibilitychange'));
      };
      show('hidden');
      show('visible');
    });
    assert.match(await page.getByRole('status').textContent(), /does not let Brenvix keep its settings/);
    await typeInto(page, 'US GAL.', '2');
    assert.equal(await field(page, 'US OZ.').inputValue(), '8');
  });
});

test('after the first visit the page reloads and computes offline, and asks no other origin', async () => {
  const context = await site.browser.newContext();
  try {
    const origins = new Set();
    context.on('request', (request) => origins.add(new URL(request.url()).origin));
    const page = await openPage(context, site.url);
    const ready = await page.evaluate(() => Promise.race([
      navigator.serviceWorker.ready.then(() => true),
      new Promise((resolve) => setTimeout(() => resolve(false), 5000)),
    ]));
    assert.equal(ready, true, 'the service worker is ready');
    await until(() => page.evaluate(() => navigator.serviceWorker.controller !== null
      || caches.keys().then((keys) => keys.length > 0)), 'the cache');
    await context.setOffline(true);
    await page.reload();
    await until(() => ratio(page).inputValue().then((v) => v !== ''), 'the page offline');
    await typeInto(page, 'US GAL.', '2');
    assert.equal(await field(page, 'US OZ.').inputValue(), '8');
    // An address with a query, as links and bookmarks carry, is the same page.
    await page.goto(site.url + '?from=home');
    await until(() => ratio(page).inputValue().then((v) => v !== ''), 'the page offline, with a query');
    await typeInto(page, 'US GAL.', '2');
    assert.equal(await field(page, 'US OZ.').inputValue(), '8');
    assert.deepEqual([...origins], [new URL(site.url).origin]);
  } finally {
    await context.close();
  }
});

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

test('in a phone\'s hands, upright or sideways, and with a mouse: everything fits, reads and is big enough to hit', async () => {
  const cases = [
    // [how it is held, browser options, touch, one column]
    ['a phone upright', { viewport: { width: 360, height: 740 }, hasTouch: true, isMobile: true }, true, true],
    ['a phone sideways', { viewport: { width: 844, height: 390 }, hasTouch: true, isMobile: true }, true, false],
    ['a small phone sideways', { viewport: { width: 640, height: 360 }, hasTouch: true, isMobile: true }, true, false],
    ['a mouse on a wide screen', { viewport: { width: 800, height: 600 } }, false, false],
  ];
  for (const [held, options, touch, oneColumn] of cases) {
    await withPage(options, async (page) => {
      const { width, height } = options.viewport;
      assert.ok(await page.evaluate(() => document.documentElement.scrollWidth) <= width, `${held}: no sideways scrolling`);
      const targets = [unit(page, 'US Standard'), unit(page, 'Metric'), ratio(page),
        field(page, 'US GAL.'), field(page, 'US OZ.'), page.getByRole('link')];
      const boxes = [];
      for (const target of targets)
        boxes.push(await target.boundingBox());
      // The controls in the window's order: one above the other, or the
      // units and the ratio left of the amounts.
      const [usStandard, metric, ratioBox, fuel, oil, link] = boxes;
      const tops = [usStandard, metric, ratioBox, fuel, oil, link].map((box) => box.y);
      if (oneColumn)
        assert.deepEqual(tops, [...tops].sort((x, y) => x - y), `${held}: one column in order`);
      else
        assert.ok(fuel.x > usStandard.x + usStandard.width && fuel.y < ratioBox.y && oil.y > fuel.y, `${held}: two columns`);
      // Everything shows at once, above the fold.
      for (const box of boxes)
        assert.ok(box.x >= 0 && box.x + box.width <= width && box.y + box.height <= height, `${held}: ${JSON.stringify(box)} fits`);
      // Targets: a finger's 44 px on touch; with a mouse, the small radio
      // buttons at least 24 px apart, and the link 24 px high.
      const items = [];
      for (const name of ['US Standard', 'Metric'])
        items.push(await page.locator('label.item', { hasText: name }).boundingBox());
      if (touch) {
        for (const box of [...items, ratioBox, fuel, oil, link])
          assert.ok(box.height >= 44, `${held}: a target is ${box.height} px high`);
        assert.ok(usStandard.width >= 24 && usStandard.height >= 24, `${held}: the radio button is ${usStandard.width} px`);
      } else {
        assert.ok(metric.y - usStandard.y >= 24, `${held}: radio buttons ${metric.y - usStandard.y} px apart`);
        assert.ok(link.height >= 24, `${held}: the link is ${link.height} px high`);
      }
      // Field text: 16 px on touch screens (a phone's browser zooms into a
      // field whose text is smaller); the window's 13 px with a mouse.
      const fontSize = Number.parseFloat(await field(page, 'US GAL.').evaluate((e) => getComputedStyle(e).fontSize));
      assert.ok(touch ? fontSize >= 16 : fontSize === 13, `${held}: field text of ${fontSize} px`);
      // The link reads against the window's face.
      const colors = await page.evaluate(() => [getComputedStyle(document.getElementById('stxLink')).color,
        getComputedStyle(document.getElementById('Form1')).backgroundColor]);
      assert.ok(contrast(...colors) >= 4.5, `${held}: the link's contrast is ${contrast(...colors).toFixed(2)}:1`);
      if (touch) {
        assert.equal(await field(page, 'US GAL.').getAttribute('inputmode'), 'decimal');
        assert.equal(await field(page, 'US OZ.').getAttribute('inputmode'), 'decimal');
        // A tap converts as typing does.
        await field(page, 'US GAL.').tap();
        await page.keyboard.type('2');
        assert.equal(await field(page, 'US OZ.').inputValue(), '8');
      }
    });
  }
});

test('the page can be installed as an app, and tells search engines what it is', async () => {
  await withPage({}, async (page) => {
    const manifest = await page.evaluate(async () =>
      (await fetch(document.querySelector('link[rel=manifest]').href)).json());
    assert.equal(manifest.id, './');
    // A home screen's icons: 192 and 512 px, and one that the phone may crop
    // to its own shape; each is the picture it says it is.
    const icons = manifest.icons.map((icon) => `${icon.sizes} ${icon.purpose || 'any'}`);
    for (const wanted of ['192x192 any', '512x512 any', '512x512 maskable'])
      assert.ok(icons.includes(wanted), `an icon ${wanted}`);
    for (const icon of manifest.icons.filter((icon) => icon.type === 'image/png')) {
      const size = await page.evaluate(async (src) => {
        const image = new Image();
        image.src = src;
        await image.decode();
        return `${image.naturalWidth}x${image.naturalHeight}`;
      }, icon.src);
      assert.equal(size, icon.sizes, icon.src);
    }
    const description = await page.locator('meta[name=description]').getAttribute('content');
    assert.match(description, /two-stroke/);
  });
});

test('the bottom line carries the product, the credit line and the link, outside the tab order', async () => {
  await withPage({}, async (page) => {
    assert.equal(await page.title(), 'Brenvix');
    assert.equal(await page.getByRole('heading', { level: 1 }).textContent(), 'Brenvix');
    const link = page.getByRole('link');
    assert.match(await link.getAttribute('href'), /^https?:\/\//);
    assert.equal(await link.getAttribute('tabindex'), '-1');
    for (const name of ['Measurements', 'Fuel Amount', 'Oil Amount'])
      assert.equal(await page.getByRole('group', { name }).count(), 1, name);
    // Pressing on a text keeps the focus in the field, with no exit run.
    await typeInto(page, 'US GAL.', '2');
    await page.locator('#stxProduct').click();
    await page.getByText('US GAL.').click();
    assert.equal(await focusedName(page), 'US GAL.');
    assert.equal(await field(page, 'US OZ.').inputValue(), '8');
  });
});
