// Saves docs/web.md's pictures of the page: docs/web-phone.png (360 CSS px
// wide, as a phone shows it) and docs/web-desktop.png, each at 50:1 with
// 2 US gallons typed. Run: bash tools/web.sh screenshots
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { startSite, openPage, field, commitRatio } from '../tests/web/browser.mjs';

const docs = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../docs');
const site = await startSite();
try {
  const shots = [
    ['web-phone.png', { viewport: { width: 360, height: 640 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true }],
    ['web-desktop.png', { viewport: { width: 800, height: 360 } }],
  ];
  for (const [name, options] of shots) {
    const context = await site.browser.newContext(options);
    const page = await openPage(context, site.url);
    await commitRatio(page, '50');
    await field(page, 'US GAL.').click();
    await page.keyboard.type('2');
    await page.screenshot({ path: path.join(docs, name) });
    console.log(`Saved docs/${name}`);
    await context.close();
  }
} finally {
  await site.close();
}
