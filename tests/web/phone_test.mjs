// The browser build on a phone: headless Chromium with a phone's screen (390x844 CSS px at
// three device pixels each) and touch plays level 1 by taps, finds level 2 and the gold after
// a reload, then plays from the offline cache with the network off.
//   node phone_test.mjs SITE_DIR SERVE_PY OUT_DIR
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const { chromium } = require('playwright-core');
const { PNG } = loadPng();

const [site, servePy, outDir] = process.argv.slice(2);
if (!site || !servePy || !outDir) {
  console.error('usage: node phone_test.mjs SITE_DIR SERVE_PY OUT_DIR');
  process.exit(2);
}
fs.mkdirSync(outDir, { recursive: true });

const testStarted = Date.now();
let passed = 0;
let failed = 0;
function check(ok, what, detail = '') {
  if (ok) {
    passed++;
    console.log(`ok: ${what}`);
  } else {
    failed++;
    console.log(`FAILED: ${what}${detail ? ` (${detail})` : ''}`);
  }
  return ok;
}

// Our own server, on a port the system picks.
const server = spawn('python3', [servePy, site, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
const address = await new Promise((resolve, reject) => {
  let text = '';
  server.stdout.on('data', (d) => {
    text += d;
    const m = text.match(/http:\/\/127\.0\.0\.1:\d+\//);
    if (m) resolve(m[0]);
  });
  server.on('exit', (code) => reject(new Error(`the server stopped (${code})`)));
});

const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  // Root in CI has no sandbox; WebGL 2 comes from the software GPU.
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'],
});
const context = await browser.newContext({
  viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
});
// The phone's vibration call, counted.
await context.addInitScript(() => {
  window.gtVibrations = 0;
  navigator.vibrate = () => { window.gtVibrations++; return true; };
});
const page = await context.newPage();
const errors = [];
page.on('pageerror', (e) => errors.push(String(e)));

const state = () => page.evaluate(() => (window.gtState ? window.gtState() : null));

// Waits until `test(state)` holds; the last state when it never does.
async function waitFor(test, seconds) {
  const end = Date.now() + seconds * 1000;
  let s = null;
  while (Date.now() < end) {
    s = await state();
    if (s && test(s)) return { ok: true, s };
    await page.waitForTimeout(100);
  }
  return { ok: false, s };
}

const onBoard = (s) => s.scene === 'GamePlay' && s.playing === true && s.board.tubes.length > 0 &&
  s.board.tubes.every((t) => Array.isArray(t.screen));

const centre = (t) => [(t.screen[0] + t.screen[2]) / 2, (t.screen[1] + t.screen[3]) / 2];

// Plays the board by touch: each move is a tap on the source tube, then one on the target.
// The moves come from a small search of the board the state shows (levels 1 and 2 are short).
async function playByTouch(s) {
  // A ball still in the hand goes back onto its tube first.
  if (s.board.lifted) {
    const home = s.board.tubes.find((t) => t.id === s.board.lifted.from);
    await page.touchscreen.tap(...centre(home));
    s = (await waitFor((st) => st.board.lifted === null, 5)).s;
  }
  const moves = solve(s.board.tubes.map((t) => t.balls), 4);
  if (!check(moves !== null, 'the level on the page has a solution')) return false;
  for (const [from, to] of moves) {
    for (const index of [from, to]) {
      const tube = (await state()).board.tubes[index];
      const [x, y] = centre(tube);
      await page.touchscreen.tap(x, y);
      await page.waitForTimeout(120);
    }
    // Let the ball land before the next move.
    await waitFor((st) => st.board.lifted === null, 5);
  }
  return true;
}

// Breadth-first search over the tubes' contents (bottom first), capacity `cap`.
function solve(start, cap) {
  const key = (b) => b.map((t) => t.join(',')).join('|');
  const done = (b) => b.every((t) => t.length === 0 || (t.length === cap && t.every((c) => c === t[0])));
  const seen = new Map([[key(start), null]]);
  let frontier = [start];
  while (frontier.length) {
    const next = [];
    for (const b of frontier) {
      if (done(b)) {
        const moves = [];
        for (let k = key(b); seen.get(k); k = seen.get(k).prev) moves.unshift(seen.get(k).move);
        return moves;
      }
      for (let i = 0; i < b.length; i++) {
        if (!b[i].length) continue;
        const ball = b[i][b[i].length - 1];
        for (let j = 0; j < b.length; j++) {
          if (i === j || b[j].length >= cap) continue;
          if (b[j].length && b[j][b[j].length - 1] !== ball) continue;
          const n = b.map((t) => t.slice());
          n[j].push(n[i].pop());
          const k = key(n);
          if (seen.has(k)) continue;
          seen.set(k, { prev: key(b), move: [i, j] });
          next.push(n);
        }
      }
    }
    frontier = next;
    if (seen.size > 200000) return null;
  }
  return null;
}

// Whether the board's screenshot holds the game's picture: many distinct colours, not one
// blank fill.
function looksDrawn(file) {
  const png = PNG.sync.read(fs.readFileSync(file));
  const colours = new Set();
  for (let i = 0; i < png.data.length; i += 4 * 97)
    colours.add((png.data[i] >> 3) << 10 | (png.data[i + 1] >> 3) << 5 | (png.data[i + 2] >> 3));
  return { ok: colours.size > 50, colours: colours.size, width: png.width, height: png.height };
}

try {
  // A first visit.
  await page.goto(address);
  let r = await waitFor(onBoard, 60);
  check(r.ok, 'the page reaches the game screen with a board', JSON.stringify(r.s && { scene: r.s.scene, playing: r.s.playing }));
  const canvasPx = await page.evaluate(() => [canvas.width, canvas.height, canvas.clientWidth, canvas.clientHeight]);
  check(canvasPx[0] === 1170 && canvasPx[1] === 2532 && canvasPx[2] === 390 && canvasPx[3] === 844,
    'the canvas fills the screen at the device pixel ratio', canvasPx.join('x'));
  check(r.s.level === 1, 'a fresh player starts at level 1', `level ${r.s.level}`);
  const goldBefore = r.s.gold;

  const shot = path.join(outDir, 'board.png');
  await page.screenshot({ path: shot });
  const look = looksDrawn(shot);
  check(look.ok, 'the screenshot shows the game, not a blank canvas', `${look.colours} colours`);

  if (await playByTouch(r.s)) {
    r = await waitFor((s) => s.panels.Victorypanel === true, 20);
    check(r.ok, 'touch play of level 1 ends on the victory panel');
    check(r.ok && r.s.level === 2, 'the win stores level 2', `level ${r.s.level}`);
    // The gold is paid by the claim button once the panel has come in: one tap shows the
    // prize, the next takes it.
    await waitFor((s) => s.buttons.NextLevelBTN === true, 10);
    for (let i = 0; i < 2; i++) {
      const box = (await state()).button_screens.ClaimpThemeOrGold;
      if (!box) break;
      await page.touchscreen.tap((box[0] + box[2]) / 2, (box[1] + box[3]) / 2);
      await page.waitForTimeout(500);
    }
    r = await waitFor((s) => s.gold > goldBefore, 10);
    const won = r.s;
    check(r.ok, 'tapping the claim button pays gold',
      `gold ${goldBefore} -> ${won.gold}; ${JSON.stringify({ panels: won.panels, buttons: won.button_screens })}`);
    // Durable within half a second: nothing left to copy to IndexedDB by then.
    await page.waitForTimeout(500);
    check(await page.evaluate(() => !Module.gtStoragePending() && Module.gtFlushes > 0),
      'the win is in IndexedDB within 0.5 s');

    await page.reload();
    r = await waitFor(onBoard, 60);
    check(r.ok && r.s.level === 2 && r.s.gold === won.gold, 'after a reload: level 2 with the gold kept',
      JSON.stringify(r.s && { level: r.s.level, gold: r.s.gold }));
  }

  // Offline: the service worker's cache serves every file.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await waitFor(() => true, 0);
  check(await page.evaluate(() => navigator.serviceWorker.controller !== null),
    'a service worker controls the page');
  await context.setOffline(true);
  await page.reload();
  r = await waitFor(onBoard, 60);
  check(r.ok, 'offline, the page starts from the cache');
  if (r.ok) {
    const level = r.s.level;
    // A refused move (a ball onto another colour) vibrates, through the browser's call.
    const tubes = r.s.board.tubes;
    const top = (t) => t.balls[t.balls.length - 1];
    const from = tubes.findIndex((t, i) => t.balls.length &&
      tubes.some((u, j) => j !== i && u.balls.length && top(u) !== top(t)));
    const to = tubes.findIndex((u, j) => j !== from && u.balls.length && top(u) !== top(tubes[from]));
    for (const index of [from, to]) {
      const [x, y] = centre(tubes[index]);
      await page.touchscreen.tap(x, y);
      await page.waitForTimeout(150);
    }
    await waitFor((st) => st.board.lifted === null, 5);
    check(await page.evaluate(() => window.gtVibrations > 0), 'a refused move vibrates through the browser');
    if (await playByTouch(await state())) {
      r = await waitFor((s) => s.panels.Victorypanel === true, 20);
      check(r.ok && r.s.level === level + 1, `offline, level ${level} is played to its victory panel`);
    }
  }
  // Turned to landscape and back: the canvas follows at the device pixel ratio.
  await context.setOffline(false);
  for (const [w, h] of [[844, 390], [390, 844]]) {
    await page.setViewportSize({ width: w, height: h });
    r = await waitFor(() => true, 0);
    let size = [];
    for (let i = 0; i < 30; i++) {
      size = await page.evaluate(() => [canvas.width, canvas.height]);
      if (size[0] === w * 3 && size[1] === h * 3) break;
      await page.waitForTimeout(100);
    }
    check(size[0] === w * 3 && size[1] === h * 3, `the canvas follows a turn to ${w}x${h}`, size.join('x'));
  }

  // The settings' store link opens in a new tab; the game's page stays. (Outside pages are
  // answered here: the test reaches no network.)
  await context.route(/^https:\/\//, (route) => route.fulfill({ body: 'an outside page' }));
  const tapButton = async (name) => {
    const b = await waitFor((s) => s.button_screens[name], 10);
    if (!b.ok) return false;
    const box = b.s.button_screens[name];
    await page.touchscreen.tap((box[0] + box[2]) / 2, (box[1] + box[3]) / 2);
    return true;
  };
  await page.goto(address + '?scene=GamePlay');
  await waitFor(onBoard, 60);
  await tapButton('OpenPause');
  const settings = await waitFor((s) => s.panels.PausePanel === true && s.button_screens.OpenHome, 10);
  if (check(settings.ok, 'the gear opens the settings')) {
    await page.waitForTimeout(1000);  // the card comes in
    const opened = context.waitForEvent('page', { timeout: 10000 }).catch(() => null);
    await tapButton('OpenHome');
    const tab = await opened;
    check(tab !== null && tab.url().startsWith('https://') && page.url().startsWith(address),
      'the store link opens in a new tab', tab ? tab.url() : 'no tab');
    if (tab) await tab.close();
  }
  check(await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state === 'running'),
    'the sound runs after the first touches');

  // The level field of the test tools (?dev) gives the hidden text box the focus, so a phone
  // shows its keyboard; what that keyboard types reaches the field.
  await page.goto(address + '?dev');
  r = await waitFor((s) => onBoard(s) && s.button_screens.Input, 60);
  if (check(r.ok, 'the test tools show with ?dev')) {
    const box = r.s.button_screens.Input;
    await page.touchscreen.tap((box[0] + box[2]) / 2, (box[1] + box[3]) / 2);
    let focused = false;
    for (let i = 0; i < 30 && !focused; i++) {
      focused = await page.evaluate(() => document.activeElement && document.activeElement.id === 'keys');
      if (!focused) await page.waitForTimeout(100);
    }
    check(focused, 'a tap on the level field focuses the text box');
    await page.keyboard.insertText('17');
    r = await waitFor((s) => s.labels.InputText === '17', 5);
    check(r.ok, 'text from the phone keyboard reaches the level field', r.s && r.s.labels.InputText);
  }
  check(errors.length === 0, 'no uncaught error on the page', errors.join('; '));
} catch (e) {
  check(false, 'the run went through', String(e && e.stack || e));
} finally {
  await browser.close();
  server.kill();
}

console.log(`phone test: ${((Date.now() - testStarted) / 1000).toFixed(0)} s`);
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);

// PNG decoding with node's zlib: enough for the screenshots Chromium writes (8-bit RGBA/RGB).
function loadPng() {
  const zlib = require('node:zlib');
  function read(buf) {
    let pos = 8, width = 0, height = 0, type = 0;
    const idat = [];
    while (pos < buf.length) {
      const len = buf.readUInt32BE(pos);
      const name = buf.toString('ascii', pos + 4, pos + 8);
      const body = buf.subarray(pos + 8, pos + 8 + len);
      if (name === 'IHDR') {
        width = body.readUInt32BE(0);
        height = body.readUInt32BE(4);
        type = body[9];
      } else if (name === 'IDAT') idat.push(body);
      pos += 12 + len;
    }
    const bpp = type === 6 ? 4 : 3;
    const raw = zlib.inflateSync(Buffer.concat(idat));
    const stride = width * bpp;
    const out = Buffer.alloc(width * height * 4);
    let prev = Buffer.alloc(stride);
    for (let y = 0; y < height; y++) {
      const f = raw[y * (stride + 1)];
      const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
      for (let x = 0; x < stride; x++) {
        const a = x >= bpp ? line[x - bpp] : 0, b = prev[x], c = x >= bpp ? prev[x - bpp] : 0;
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        const pred = f === 1 ? a : f === 2 ? b : f === 3 ? (a + b) >> 1 : f === 4 ? (pa <= pb && pa <= pc ? a : pb <= pc ? b : c) : 0;
        line[x] = (line[x] + pred) & 255;
      }
      for (let x = 0; x < width; x++) {
        out[(y * width + x) * 4] = line[x * bpp];
        out[(y * width + x) * 4 + 1] = line[x * bpp + 1];
        out[(y * width + x) * 4 + 2] = line[x * bpp + 2];
        out[(y * width + x) * 4 + 3] = bpp === 4 ? line[x * bpp + 3] : 255;
      }
      prev = line;
    }
    return { width, height, data: out };
  }
  return { PNG: { sync: { read } } };
}
