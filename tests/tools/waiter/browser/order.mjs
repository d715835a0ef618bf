// The waiters' page in a real browser: a phone logs in, opens a table, adds two products and
// sends the kitchen ticket; a second phone sees the table occupied without reloading; a line the
// desktop adds to the same table appears on the first phone.
//
//   node order.mjs URL USER TABLE PRODUCT1,PRODUCT2 [SCREENSHOT_DIR]
// The password comes in SERVINOLA_TEST_PASSWORD. When the desktop's turn comes the script
// prints "DESK" and waits for a line on its input. Exits 0 when every step held.
import puppeteer from 'puppeteer-core';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createInterface } from 'node:readline';

const [url, user, tableArg, productsArg, shots] = process.argv.slice(2);
const table = Number(tableArg);
const products = productsArg.split(',').map(Number);
const password = process.env.SERVINOLA_TEST_PASSWORD;
const input = createInterface({ input: process.stdin });
const nextLine = () => new Promise((resolve) => input.once('line', resolve));

function step(text) { console.log('step: ' + text); }

const profile = mkdtempSync(join(tmpdir(), 'servinola-chromium-'));
const args = ['--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--no-first-run', '--disable-quic', '--disable-dev-shm-usage'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true, userDataDir: profile, args,
});

async function phone(context) {
  const page = await context.newPage();
  await page.setViewport({ width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 1 });
  page.on('pageerror', (e) => console.log('page error: ' + e.message));
  page.loads = 0;
  page.on('load', () => { page.loads += 1; });
  await page.goto(url, { waitUntil: 'load' });
  await page.waitForSelector('#loginForm', { visible: true });
  await page.type('#user', user);
  await page.type('#password', password);
  await page.click('#btn_Giris');
  await page.waitForSelector('#tableGrid [data-table-id]', { visible: true, timeout: 5000 });
  return page;
}

const lineCount = (page) => page.$$eval('#lines li', (l) => l.length);

let failed = false;
try {
  step('two phones log in');
  const first = await phone(await browser.createBrowserContext());
  const second = await phone(await browser.createBrowserContext());
  const sel = `#tableGrid [data-table-id="${table}"]`;
  if (await second.$eval(sel, (b) => b.dataset.state) !== '1') throw new Error('the table is not free at the start');
  if (shots) await first.screenshot({ path: join(shots, 'tables.png') });

  step('the first opens the table and adds two products');
  await first.click(sel);
  await first.waitForSelector('#check:not([hidden])');
  for (const id of products) {
    // the product's group first
    const groups = await first.$$eval('#groups button', (bs) => bs.map((b) => b.dataset.groupId));
    for (const g of groups) {
      if (await first.$(`#products [data-product-id="${id}"]`)) break;
      await first.click(`#groups [data-group-id="${g}"]`);
    }
    const before = await lineCount(first);
    await first.click(`#products [data-product-id="${id}"]`);
    await first.waitForFunction((n) => document.querySelectorAll('#lines li').length === n + 1, { timeout: 5000 }, before);
    if (await first.$('dialog[open]')) await first.click('#btn_EkKapat');
  }

  step('the second sees the table occupied without reloading');
  await second.waitForSelector(`${sel}[data-state="2"]`, { timeout: 2000 });
  if (second.loads !== 1) throw new Error('the second phone reloaded');
  if (shots) await second.screenshot({ path: join(shots, 'occupied.png') });

  step('the kitchen ticket');
  await first.click('#btn_Mutfak');
  await first.waitForFunction(() => document.getElementById('toast').textContent.includes('Mutfak fişi gönderildi'), { timeout: 5000 });
  const toSend = await first.$$eval('#lines .send', (s) => s.length);
  if (toSend !== 0) throw new Error('lines still to send after the ticket');
  if (shots) await first.screenshot({ path: join(shots, 'check.png'), fullPage: true });

  step('the desktop adds a line to the same table');
  const before = await lineCount(first);
  console.log('DESK');
  const deskProduct = (await nextLine()).trim();
  await first.waitForFunction((n, name) => {
    const names = [...document.querySelectorAll('#lines .name')].map((e) => e.textContent);
    return names.length === n + 1 && names.includes(name);
  }, { timeout: 2000 }, before, deskProduct);
  if (first.loads !== 1) throw new Error('the first phone reloaded');
  if (shots) {
    await first.setViewport({ width: 1024, height: 768, isMobile: true, hasTouch: true });
    await first.screenshot({ path: join(shots, 'tablet.png') });
  }
  step('done');
} catch (e) {
  failed = true;
  console.log('FAILED: ' + (e && e.stack ? e.stack : e));
} finally {
  input.close();
  await browser.close();
  rmSync(profile, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
