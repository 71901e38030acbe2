// Plays the web build in headless Chromium the way a phone would (touch, landscape):
// the menu appears, level 0 is won from its input script, the stars are in the browser's
// store and still there after a reload, level 4 is shown. Fails on any console error.
// The size and timing budgets are printed, not checked: they measure the machine as much as the game.
//   node web_test.mjs BASE_URL PAGE_DIR SCREENSHOT_DIR      (CHROMIUM: the browser to drive)
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { chromium } from 'playwright-core';

const [base, pageDir, shotDir] = process.argv.slice(2);
const executablePath = process.env.CHROMIUM;
if (!base || !pageDir || !shotDir || !executablePath) {
  console.error('usage: CHROMIUM=/path/to/chromium node web_test.mjs BASE_URL PAGE_DIR SCREENSHOT_DIR');
  process.exit(2);
}

const failures = [];
const check = (ok, what) => {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
};

// What the page costs to download, compressed as a web server would send it.
let gzipTotal = 0;
for (const f of ['index.html', 'santiye.js', 'santiye.wasm', 'santiye.data']) {
  const bytes = fs.readFileSync(path.join(pageDir, f));
  const gz = zlib.gzipSync(bytes, { level: 9 }).length;
  gzipTotal += gz;
  console.log(`size ${f}: ${(bytes.length / 1e6).toFixed(2)} MB, ${(gz / 1e6).toFixed(2)} MB gzip`);
}

const browser = await chromium.launch({
  executablePath,
  headless: true,
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
         '--disable-background-networking', '--disable-component-update', '--disable-sync',
         '--no-first-run', '--disable-quic', '--autoplay-policy=no-user-gesture-required'],
});
// A phone held in landscape.
const context = await browser.newContext({
  viewport: { width: 844, height: 390 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true,
});
const page = await context.newPage();
const consoleErrors = [];
let lines = [];
page.on('console', (m) => {
  const text = m.text();
  lines.push(text);
  if (m.type() === 'error') consoleErrors.push(text);
});
page.on('pageerror', (e) => consoleErrors.push(`page error: ${e.message}`));
// Every animation frame's time, to find stalls.
await context.addInitScript(() => {
  window.santiyeFrames = [];
  const tick = (t) => { window.santiyeFrames.push(t); requestAnimationFrame(tick); };
  requestAnimationFrame(tick);
});

async function waitForLine(pattern, timeoutMs, from = 0) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const i = lines.findIndex((l, k) => k >= from && pattern.test(l));
    if (i >= 0) return i;
    if (Date.now() > end) return -1;
    await page.waitForTimeout(50);
  }
}

async function open(query) {
  lines = [];
  await page.goto(`${base}/index.html${query}`);
}

// 1. The menu, from a fresh browser profile.
await open('');
const menuShown = await waitForLine(/^santiye: first frame/, 60000);
check(menuShown >= 0, 'the menu draws its first frame');
const firstFrameMs = await page.evaluate(() => window.santiyeFirstFrame ?? null);
await page.waitForTimeout(1000);
await page.screenshot({ path: path.join(shotDir, 'web-menu.png') });

// 2. Level 0 played to its win by its script, at the fixed frame time of the headless game.
// Every browser frame is one 0.02 s step, so a slow machine plays it slower, never differently.
await open('?scene=dozer&level=0&input=/assets/scripts/level0.txt&dt=0.02&dump-store');
const started = await waitForLine(/^santiye: first frame/, 60000);
const startFrame = await page.evaluate(() => window.santiyeFrames.length);
const parked = await waitForLine(/level 0 parked/, 600000);
const parkedFrame = await page.evaluate(() => window.santiyeFrames.length);
check(started >= 0 && parked >= 0, 'level 0 is played to the finish zone');
const ended = await waitForLine(/^santiye: ended/, 120000);
check(ended >= 0, 'the script ends the run');
check(lines.some((l) => /^Star0 = 3$/.test(l)), 'three stars for level 0 are in the store');
check(lines.some((l) => /^TruckLevelNum = [1-9]/.test(l)), 'level 1 is unlocked');
// Frame stalls while the level plays (its load, the first frames, is left out).
const frames = await page.evaluate(([a, b]) => window.santiyeFrames.slice(a + 5, b), [startFrame, parkedFrame]);
let worst = 0;
for (let i = 1; i < frames.length; i++) worst = Math.max(worst, frames[i] - frames[i - 1]);

// 3. A reload: the progress is read back from the browser's storage.
await open('?dump-store&frames=10');
const reread = await waitForLine(/^santiye: ended/, 30000);
check(reread >= 0 && lines.some((l) => /^Star0 = 3$/.test(l)), 'after a reload the stars are still there');
await open('');
await waitForLine(/^santiye: first frame/, 30000);
await page.waitForTimeout(1500);
await page.screenshot({ path: path.join(shotDir, 'web-menu-progress.png') });

// 4. The crane's first lift, 22 s into its script (one 0.02 s step a browser frame).
await open('?scene=dozer&level=4&input=/assets/scripts/level4.txt&dt=0.02');
await waitForLine(/^santiye: first frame/, 60000);
const from = await page.evaluate(() => window.santiyeFrames.length);
await page.waitForFunction((n) => window.santiyeFrames.length >= n, from + 1100, { timeout: 600000, polling: 200 });
await page.screenshot({ path: path.join(shotDir, 'web-level4.png') });

check(consoleErrors.length === 0, `no console errors${consoleErrors.length ? ': ' + consoleErrors.slice(0, 5).join(' | ') : ''}`);
await browser.close();

console.log(`budget page size: ${(gzipTotal / 1e6).toFixed(2)} MB gzip (at most 15 MB)`);
console.log(`budget menu's first frame: ${firstFrameMs === null ? 'not seen' : (firstFrameMs / 1000).toFixed(2) + ' s'} after page load (at most 5 s)`);
console.log(`budget worst frame during level 0: ${worst.toFixed(0)} ms (at most 100 ms)`);
const within = (ok) => (ok ? 'within budget' : 'OVER BUDGET');
console.log(`budgets: size ${within(gzipTotal <= 15e6)}, first frame ${within(firstFrameMs !== null && firstFrameMs <= 5000)}, ` +
            `frame stalls ${within(worst <= 100)}`);
if (failures.length) {
  console.log(`web test: ${failures.length} failed`);
  process.exit(1);
}
console.log('web test: passed');
