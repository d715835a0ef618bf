// The kitchen display in a real browser: two screens of one station; a ticket sent from a
// workstation appears on both without reloading, "Hazır" on one removes it from both, "Geri Al"
// brings it back.
//
//   node kitchen.mjs URL USER [SCREENSHOT_DIR]
// The password comes in SERVINOLA_TEST_PASSWORD. The script prints "SEND" when the workstation
// should send a ticket and waits for a line on its input. Exits 0 when every step held.
import puppeteer from 'puppeteer-core';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createInterface } from 'node:readline';

const [url, user, shots] = process.argv.slice(2);
const password = process.env.SERVINOLA_TEST_PASSWORD;
const input = createInterface({ input: process.stdin });
const nextLine = () => new Promise((resolve) => input.once('line', resolve));
const step = (text) => console.log('step: ' + text);

const profile = mkdtempSync(join(tmpdir(), 'servinola-chromium-'));
const args = ['--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--no-first-run', '--disable-quic', '--disable-dev-shm-usage'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, userDataDir: profile, args,
});

async function screen() {
  const page = await (await browser.createBrowserContext()).newPage();
  await page.setViewport({ width: 1024, height: 700 });
  page.on('pageerror', (e) => console.log('page error: ' + e.message));
  page.loads = 0;
  page.on('load', () => { page.loads += 1; });
  await page.goto(url + 'mutfak', { waitUntil: 'load' });
  await page.waitForSelector('#loginForm', { visible: true });
  await page.type('#user', user);
  await page.type('#password', password);
  await page.click('#btn_Giris');
  await page.waitForSelector('#display:not([hidden])', { timeout: 5000 });
  await page.waitForFunction(() => document.getElementById('link').classList.contains('on'), { timeout: 5000 });
  return page;
}

const cards = (page) => page.$$eval('#cards .card', (c) => c.map((x) => x.dataset.ticketId));
const waitCards = (page, n) =>
  page.waitForFunction((k) => document.querySelectorAll('#cards .card').length === k, { timeout: 2000 }, n);

let failed = false;
try {
  step('two screens of the station');
  const a = await screen();
  const b = await screen();
  if ((await cards(a)).length !== 0) throw new Error('the display is not empty at the start');

  step('a ticket sent from a workstation appears on both');
  console.log('SEND');
  await nextLine();
  await waitCards(a, 1);
  await waitCards(b, 1);
  const text = await a.$eval('#cards .card', (c) => c.textContent);
  if (!text.includes('1 × ÇAY') || !text.includes('MASA 5')) throw new Error('the card shows ' + text);
  if (shots) await a.screenshot({ path: join(shots, 'kitchen.png') });

  step('"Hazır" on one screen removes it from both');
  await a.click('#cards .card .done');
  await waitCards(a, 0);
  await waitCards(b, 0);

  step('"Geri Al" brings it back');
  await b.click('#btn_GeriAl');
  await waitCards(b, 1);
  await waitCards(a, 1);
  if (a.loads !== 1 || b.loads !== 1) throw new Error('a screen reloaded');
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
