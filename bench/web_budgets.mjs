// The browser build's budgets, measured in headless Chromium with a phone's screen and touch:
// first-visit download (gzip), navigation to the first frame and to the first GamePlay frame
// (cold), the worst frame-loop turn in the first 5 s of play, the page's CPU while the board
// stands still for 10 s, and the worst turn of a move on the largest level.
//   node web_budgets.mjs SITE_DIR SERVE_PY [RUNS]
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const { chromium } = require('playwright-core');
const [site, servePy, runsArg] = process.argv.slice(2);
const runs = Number(runsArg || 3);

const kb = (n) => `${(n / 1024).toFixed(0)} KB`;
console.log(`load average ${os.loadavg().map((x) => x.toFixed(2)).join(' ')}`);

// 1. Download: every file of the site, gzip -9 as a server would send it.
let raw = 0, packed = 0;
for (const name of fs.readdirSync(site).sort()) {
  const data = fs.readFileSync(path.join(site, name));
  const z = zlib.gzipSync(data, { level: 9 }).length;
  raw += data.length;
  packed += z;
  console.log(`  ${name.padEnd(22)} ${kb(data.length).padStart(8)}  gzip ${kb(z).padStart(8)}`);
}
console.log(`download, all files of a first visit: ${kb(raw)}, gzip ${(packed / 1048576).toFixed(2)} MB`);

const server = spawn('python3', [servePy, site, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
const address = await new Promise((resolve) => {
  let text = '';
  server.stdout.on('data', (d) => {
    text += d;
    const m = text.match(/http:\/\/127\.0\.0\.1:\d+\//);
    if (m) resolve(m[0]);
  });
});
const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium', headless: true,
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
});
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// Notes the time of the first frame (the game's own log line) and of the first frame that
// shows GamePlay, each after navigation.
const timing = () => {
  window.gtTimes = {};
  // Every main-thread task over 50 ms (the start before the frame loop is one of them).
  window.gtLongTasks = [];
  new PerformanceObserver((list) => list.getEntries().forEach((e) => window.gtLongTasks.push([e.startTime, e.duration])))
    .observe({ type: 'longtask', buffered: true });
  for (const kind of ['log', 'warn']) {
    const out = console[kind];
    console[kind] = (...a) => {
      if (!window.gtTimes.frame && String(a[0]).includes('first frame drawn')) window.gtTimes.frame = performance.now();
      out(...a);
    };
  }
  const look = () => {
    if (!window.gtTimes.gameplay) {
      const s = window.gtState && window.gtState();
      if (s && s.scene === 'GamePlay') window.gtTimes.gameplay = performance.now();
      else requestAnimationFrame(look);
    }
  };
  requestAnimationFrame(look);
};

const worst = (page) => page.evaluate(() => Module._gt_take_worst_turn_ms());
const fmt = (xs) => xs.map((x) => x.toFixed(0)).join(', ');
const longTasks = [];
const firstFrame = [], firstPlay = [], worstLoad = [], worstStart = [], cpu = [], move = [];

for (let run = 0; run < runs; run++) {
  // A launch as a player sees it, cold (a new context: nothing stored, nothing cached): the
  // first frame is the loading bar's.
  let context = await browser.newContext(phone);
  await context.addInitScript(timing);
  let page = await context.newPage();
  await page.goto(address);
  await page.waitForFunction(() => window.gtTimes.frame, null, { timeout: 60000, polling: 50 });
  firstFrame.push(await page.evaluate(() => window.gtTimes.frame));
  await context.close();

  // Cold again, straight to the game screen (the intro, 15 s, is skipped).
  context = await browser.newContext(phone);
  await context.addInitScript(timing);
  page = await context.newPage();
  await page.goto(address + '?scene=GamePlay');
  await page.waitForFunction(() => window.gtTimes.gameplay, null, { timeout: 60000, polling: 50 });
  firstPlay.push(await page.evaluate(() => window.gtTimes.gameplay));
  // The start (loading on the main thread) and the first 5 s of play.
  worstLoad.push(await worst(page));
  await page.waitForTimeout(5000);
  worstStart.push(await worst(page));
  longTasks.push(await page.evaluate(() => window.gtLongTasks.map(([at, d]) => `${d.toFixed(0)} ms at ${at.toFixed(0)}`).join('; ') || 'none'));

  // Still board (level 5: no pointing hand of the first lessons): the page's CPU time over 10 s.
  await page.goto(address + '?scene=GamePlay&level=5');
  await page.waitForFunction(() => { const s = window.gtState(); return s && s.level === 5 && s.board.tubes.length > 0; },
    null, { timeout: 60000, polling: 200 });
  await page.waitForTimeout(3000);
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  const busy = async () => (await cdp.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const before = await busy();
  await page.waitForTimeout(10000);
  cpu.push((await busy() - before) / 10 * 100);

  // A move on the largest level (14 tubes, 48 balls): the worst turn while the ball flies.
  await page.goto(address + '?scene=GamePlay&level=2000');
  await page.waitForFunction(() => { const s = window.gtState(); return s && s.scene === 'GamePlay' && s.level === 2000 && s.board.tubes.length > 0; },
    null, { timeout: 60000, polling: 200 });
  await page.waitForTimeout(3000);
  const s = await page.evaluate(() => window.gtState());
  const tubes = s.board.tubes;
  const from = tubes.findIndex((x) => x.balls.length > 0);
  const to = tubes.findIndex((x, i) => i !== from && x.balls.length === 0);
  let worstMove = 0;
  for (const index of [from, to]) {
    const b = tubes[index].screen;
    await worst(page);
    await page.touchscreen.tap((b[0] + b[2]) / 2, (b[1] + b[3]) / 2);
    await page.waitForTimeout(1000);
    worstMove = Math.max(worstMove, await worst(page));
  }
  move.push(worstMove);
  await context.close();
}
console.log(`navigation to the first drawn frame of a launch (cold), ms: ${fmt(firstFrame)}`);
console.log(`navigation to the first GamePlay frame (cold, --scene GamePlay), ms: ${fmt(firstPlay)}`);
console.log(`worst frame-loop turn from navigation to the first GamePlay frame, ms: ${fmt(worstLoad)}`);
console.log(`worst frame-loop turn in the first 5 s of play, ms: ${fmt(worstStart)}`);
longTasks.forEach((t, i) => console.log(`main-thread tasks over 50 ms, navigation to 5 s of play, run ${i + 1}: ${t}`));
console.log(`page CPU while the board is still, 10 s, % of one core: ${cpu.map((x) => x.toFixed(1)).join(', ')}`);
console.log(`worst turn of a move on level 2000 (lift and drop), ms: ${fmt(move)}`);
console.log(`load average ${os.loadavg().map((x) => x.toFixed(2)).join(' ')}`);
await browser.close();
server.kill();
