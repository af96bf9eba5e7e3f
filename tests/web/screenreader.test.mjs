// What a screen reader gets from the page in Debian's chromium, read from the
// browser's own accessibility tree (the DevTools protocol): the other amount
// through a polite live region, told once per new amount; the focus where
// the user goes; the page, its frames and its link named as on the desktop.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startSite, openPage, until, field, focusedName, commitRatio } from './browser.mjs';

let site;
before(async () => {
  site = await startSite();
});
after(async () => {
  await site?.close();
});

// The accessibility tree as a screen reader reads it: each node's role, name,
// live politeness and the text inside it.
async function accessibilityTree(page) {
  const cdp = await page.context().newCDPSession(page);
  const { nodes } = await cdp.send('Accessibility.getFullAXTree');
  await cdp.detach();
  const byId = new Map(nodes.map((node) => [node.nodeId, node]));
  const textOf = (node) => (node.role?.value === 'StaticText'
    ? node.name?.value ?? ''
    : (node.childIds ?? []).map((id) => byId.get(id)).filter(Boolean).map(textOf).join(''));
  return nodes.filter((node) => !node.ignored).map((node) => ({
    role: node.role?.value,
    name: node.name?.value ?? '',
    live: node.properties?.find((property) => property.name === 'live')?.value.value,
    text: textOf(node),
  }));
}

async function liveRegions(page) {
  return (await accessibilityTree(page)).filter((node) => node.live && node.role !== 'StaticText'
    && node.role !== 'InlineTextBox');
}

test('the other amount is heard from a polite live region, once per new amount, and the focus stays', async () => {
  const context = await site.browser.newContext();
  try {
    const page = await openPage(context, site.url);
    await commitRatio(page, '50');
    // There before anything is said: a region that appears with its text is
    // often not spoken.
    assert.deepEqual(await liveRegions(page), [{ role: 'paragraph', name: '', live: 'polite', text: '' }]);
    // Every change of the region's text is something a screen reader says.
    await page.evaluate(() => {
      window.told = [];
      const region = document.querySelector('[aria-live]');
      new MutationObserver(() => window.told.push(region.textContent))
        .observe(region, { childList: true, characterData: true, subtree: true });
    });
    const told = () => page.evaluate(() => window.told);
    const heard = async () => (await liveRegions(page))[0].text;

    await field(page, 'US GAL.').click();
    await page.keyboard.type('2');
    await until(async () => (await heard()) === '5.12 US OZ.', 'the amount and its unit in the live region');
    assert.equal(await focusedName(page), 'US GAL.');
    // "2." gives the same amount, nothing to say; "2.5" a new one.
    await page.keyboard.type('.5');
    await until(async () => (await heard()) === '6.4 US OZ.', 'the new amount');
    assert.deepEqual(await told(), ['5.12 US OZ.', '6.4 US OZ.']);
    // An empty entry empties the other amount: the region says nothing more.
    for (let i = 0; i < 3; ++i)
      await page.keyboard.press('Backspace');
    await until(async () => (await heard()) === '', 'the region emptied');
    assert.deepEqual(await told(), ['5.12 US OZ.', '6.4 US OZ.', '5.12 US OZ.', '']);
    // Into the filled oil field, which its entering empties: the focus is
    // there, named, and the emptied amounts are not told.
    await page.keyboard.type('2');
    await until(async () => (await heard()) === '5.12 US OZ.', 'the amount told again');
    await page.keyboard.press('Tab');
    assert.equal(await focusedName(page), 'US OZ.');
    assert.equal(await field(page, 'US OZ.').inputValue(), '');
    assert.deepEqual(await told(), ['5.12 US OZ.', '6.4 US OZ.', '5.12 US OZ.', '', '5.12 US OZ.', '']);
    assert.deepEqual(page.problems, [], 'the page reported errors');
  } finally {
    await context.close();
  }
});

test('the page is named Brenvix, its frames by their captions without padding, and the link is a link', async () => {
  const context = await site.browser.newContext();
  try {
    const page = await openPage(context, site.url);
    const tree = await accessibilityTree(page);
    assert.equal(tree.find((node) => node.role === 'RootWebArea')?.name, 'Brenvix');
    assert.deepEqual(tree.filter((node) => node.role === 'group').map((node) => node.name),
      ['Measurements', 'Fuel Amount', 'Oil Amount']);
    const links = tree.filter((node) => node.role === 'link');
    assert.equal(links.length, 1);
    assert.notEqual(links[0].name, '');
    assert.deepEqual(page.problems, [], 'the page reported errors');
  } finally {
    await context.close();
  }
});
