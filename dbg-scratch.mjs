import puppeteer from 'puppeteer-core';
import { serveSite } from './tools/webserve.mjs';
const server = await serveSite('build/web/site', 0);
const url = `http://127.0.0.1:${server.address().port}/`;
const browser = await puppeteer.launch({ browser: 'firefox', executablePath: '/usr/bin/firefox-esr', headless: true });
const page = await browser.newPage();
await page.goto(url);
for (let i = 0; i < 4; i++) { const t = performance.now(); await page.$$('::-p-aria([role="textbox"][name="US GAL."])'); console.log('p-aria', (performance.now() - t).toFixed(0)); }
for (let i = 0; i < 2; i++) { const t = performance.now(); await page.$$('::-p-aria([role="textbox"])'); console.log('role only', (performance.now() - t).toFixed(0)); }
for (let i = 0; i < 2; i++) { const t = performance.now(); await page.$('input'); console.log('css', (performance.now() - t).toFixed(0)); }
for (let i = 0; i < 2; i++) { const t = performance.now(); await page.evaluate(() => 1); console.log('eval', (performance.now() - t).toFixed(0)); }
for (let i = 0; i < 2; i++) { const t = performance.now(); const c = await browser.createBrowserContext(); const p = await c.newPage(); console.log('ctx+page', (performance.now() - t).toFixed(0)); const t2 = performance.now(); await p.goto(url); console.log('goto', (performance.now() - t2).toFixed(0)); const t3 = performance.now(); await c.close(); console.log('close', (performance.now() - t3).toFixed(0)); }
await browser.close(); server.close();
