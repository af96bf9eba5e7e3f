// The page in Debian's chromium, driven by real keys and clicks: the rules
// of the calculator as the window keeps them, the dialog, the settings, an
// input method, the start where a browser lacks something, and the app's
// manifest. What every engine must show is in engines.test.mjs; here is what
// takes Chromium's DevTools protocol or a script that runs before the page's.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {
  startSite, openPage, until, ratio, field, unit, errorBox, focusedName, commitRatio, siteDir,
} from './browser.mjs';
import { serveSite } from '../../tools/webserve.mjs';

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

test('nothing converts while an input method composes; the text it commits converts once', async () => {
  const cases = [
    // [the texts composed one after the other, what is committed (null: the
    //  composition is cancelled), the partner's text, the error shown then]
    [['\uff12'], '2', '8', null],
    [['1', '1\uff12'], '12', '48', null],
    [['\uff12'], '\uff12', '', '\'\uff12\' is not a valid floating point value.'],
    [['1', '1x'], null, '', null],
  ];
  await withPage({}, async (page, context) => {
    const session = await context.newCDPSession(page);
    await page.evaluate(() => {
      // Count the error dialogs that open.
      window.dialogs = 0;
      const showModal = HTMLDialogElement.prototype.showModal;
      HTMLDialogElement.prototype.showModal = function () {
        window.dialogs += 1;
        return showModal.call(this);
      };
    });
    for (const [composed, committed, partner, error] of cases) {
      const what = `${composed.join(', ')} composed, ${committed ?? 'nothing'} committed`;
      await field(page, 'US GAL.').click();
      await page.evaluate(() => {
        window.dialogs = 0;
      });
      for (const text of composed) {
        await session.send('Input.imeSetComposition', { text, selectionStart: text.length, selectionEnd: text.length });
        assert.equal(await field(page, 'US GAL.').inputValue(), text, what);
        assert.equal(await field(page, 'US OZ.').inputValue(), '', `${what}: converted while composing`);
        assert.equal(await page.evaluate(() => window.dialogs), 0, `${what}: an error while composing`);
      }
      if (committed === null)
        await session.send('Input.imeSetComposition', { text: '', selectionStart: 0, selectionEnd: 0 });
      else
        await session.send('Input.insertText', { text: committed });
      assert.equal(await field(page, 'US OZ.').inputValue(), partner, what);
      // A browser may send one more input event after the composition's end:
      // the text it reports is unchanged, and nothing is told twice.
      await page.evaluate(() => document.getElementById('leFuelGal')
        .dispatchEvent(new InputEvent('input', { inputType: 'insertText' })));
      assert.equal(await page.evaluate(() => window.dialogs), error === null ? 0 : 1, what);
      if (error !== null) {
        assert.equal(await errorBox(page).locator('p').textContent(), error);
        await page.keyboard.press('Escape');
      }
      await page.keyboard.press('Tab');
    }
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

// Chromium before 115 refuses a blocking compile, and a blocking instance, of
// more than 4 kB of code on the page's thread, in these words.
const BLOCKING_REFUSED = {
  Module: 'WebAssembly.Compile is disallowed on the main thread, if the buffer size is larger than 4KB. '
    + 'Use WebAssembly.compile, or compile on a worker thread.',
  Instance: 'WebAssembly.Instance is disallowed on the main thread, if the buffer size is larger than 4KB. '
    + 'Use WebAssembly.instantiate.',
};

const TOO_OLD = /^This browser is too old for Brenvix\. Brenvix runs in Chrome and Edge from version 97, .*Safari from 16/;

test('the core starts where a browser lacks a quick way, and where it cannot start the page says why', async () => {
  const cases = [
    // [what the browser lacks or refuses, a script run before the page's, its
    //  argument, the notice (null: the page starts and computes)]
    ['Uint8Array.fromHex', () => {
      delete Uint8Array.fromHex;
    }, null, null],
    ...Object.entries(BLOCKING_REFUSED).map(([name, message]) => [`a blocking ${name} of more than 4 kB`,
      ([constructor, refusal]) => {
        const original = WebAssembly[constructor];
        WebAssembly[constructor] = function (...args) {
          throw new RangeError(refusal);
        };
        WebAssembly[constructor].prototype = original.prototype;
      }, [name, message], null]),
    ['code generation', () => {
      WebAssembly.Module = function () {
        throw new WebAssembly.CompileError('no code generation here');
      };
    }, null, /^Brenvix could not start its calculator: CompileError: no code generation here/],
    ['the dialog element', () => {
      delete HTMLDialogElement.prototype.showModal;
    }, null, TOO_OLD],
    ['WebAssembly', () => {
      delete globalThis.WebAssembly;
    }, null, /^This browser cannot run the calculator of Brenvix: it runs no WebAssembly, because it is too old or because its settings turn WebAssembly off\. Brenvix runs in /],
  ];
  for (const [lacking, script, argument, notice] of cases) {
    const context = await site.browser.newContext();
    try {
      await context.addInitScript(script, argument);
      await expectStart(context, site.url, lacking, notice);
    } finally {
      await context.close();
    }
  }
});

test('a browser that does not know the policy\'s \'wasm-unsafe-eval\' is told it is too old', async () => {
  // Such a browser refuses to compile the core under the page's policy, as
  // the page's own policy without that word makes this one do.
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'brenvix-policy-'));
  const copy = path.join(scratch, 'site');
  fs.cpSync(siteDir, copy, { recursive: true });
  const page = path.join(copy, 'index.html');
  const text = fs.readFileSync(page, 'latin1');
  assert.match(text, / 'wasm-unsafe-eval'/);
  fs.writeFileSync(page, text.replace(/ 'wasm-unsafe-eval'/, ''), 'latin1');
  const server = await serveSite(copy, 0);
  const context = await site.browser.newContext();
  try {
    await expectStart(context, `http://127.0.0.1:${server.address().port}/`, 'the policy\'s word', TOO_OLD);
  } finally {
    await context.close();
    server.close();
    fs.rmSync(scratch, { recursive: true, force: true });
  }
});

// The page started and computes (`notice` null), or it shows `notice` and
// keeps its fields closed.
async function expectStart(context, url, lacking, notice) {
  const page = await context.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  await page.goto(url);
  if (notice === null) {
    await until(() => ratio(page).inputValue().then((v) => v !== ''), `the page to start without ${lacking}`);
    await field(page, 'US GAL.').click();
    await page.keyboard.type('2');
    assert.equal(await field(page, 'US OZ.').inputValue(), '8', lacking);
    assert.equal(await page.getByRole('status').isVisible(), false, lacking);
  } else {
    const status = page.getByRole('status');
    await until(async () => notice.test(await status.textContent()), `the notice without ${lacking}`);
    assert.equal(await status.isVisible(), true, lacking);
    assert.equal(await field(page, 'US GAL.').isDisabled(), true, lacking);
    assert.equal(await ratio(page).isDisabled(), true, lacking);
  }
  assert.deepEqual(problems, [], lacking);
}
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

test('the page can be installed as an app, and tells search engines what it is', async () => {
  await withPage({}, async (page, context) => {
    // The browser's own fetch of the manifest passes the page's policy.
    const session = await context.newCDPSession(page);
    const { errors, data } = await session.send('Page.getAppManifest');
    assert.deepEqual(errors, []);
    assert.equal(JSON.parse(data || '{}').id, './', 'the manifest as the browser read it');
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
