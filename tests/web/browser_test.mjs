// Plays the web build (build-web/dist/) in headless Chromium with a phone's screen: landscape
// 844x390, touch only, at device scale 3 for the privacy screen and the menu, then 1 (software
// rendering is slow). Checks that the still privacy screen leaves the main thread idle, taps
// through it (the first tap asks for fullscreen and landscape) and the main menu's Play, drags
// the touch joystick in a flight, hides the tab and turns the phone upright in it (each pauses
// the flight; hidden, the sound stops), takes screenshots and checks they are pictures, checks
// the app manifest and its icons, then reloads the page and checks that the progress came back
// from the browser's storage, and that a reload with no network still starts the game.
//
//   node tests/web/browser_test.mjs [--dist DIR] [--out DIR] [--port N] [--probe]
//
// --port serves the page on that loopback port (default: any free one), so that several
// checkouts can run the test at once.
//
// Prints one line per step and a closing "N passed, N failed"; exits 1 on any failure. Timeouts
// say what was being waited for. Only loading the page is retried: a game that misbehaves once
// loaded fails the test.
import { createServer } from 'node:http';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, extname, join, normalize, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const HERE = dirname(fileURLToPath(import.meta.url));
const ROOT = resolve(HERE, '..', '..');
const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
};
const DIST = resolve(option('--dist', join(ROOT, 'build-web', 'dist')));
const OUT = resolve(option('--out', join(ROOT, 'build-web', 'browser-test')));
const PROBE = args.includes('--probe');
const PORT = Number(option('--port', '0'));
const BROWSER = process.env.CHROMIUM || '/usr/bin/chromium';
// Software rendering on two shared cores is slow: generous limits, each named when it runs out.
const SCALE = Number(process.env.BROWSER_TEST_TIME_SCALE || 1);
const LOAD_TIMEOUT = 90000 * SCALE;
const STEP_TIMEOUT = 120000 * SCALE;
const LEVEL_TIMEOUT = 240000 * SCALE;
const PHONE = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true };
const PHONE_AGENT = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
  'Chrome/126.0 Mobile Safari/537.36';

// --- a static server on loopback ---------------------------------------------------------------
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.webmanifest': 'application/manifest+json' };
function serve(folder) {
  const server = createServer((req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname));
    const file = join(folder, path === '/' ? 'index.html' : path);
    if (!file.startsWith(folder + '/')) { res.writeHead(403).end(); return; }
    try {
      const body = readFileSync(file);
      res.writeHead(200, { 'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-store' });
      res.end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  return new Promise((ok, no) => {
    server.once('error', no);
    server.listen(PORT, '127.0.0.1', () => ok(server));
  });
}

// --- steps and results -------------------------------------------------------------------------
let passed = 0, failed = 0;
const figures = {};
const STARTED = Date.now();
const stamp = () => `[${((Date.now() - STARTED) / 1000).toFixed(0).padStart(3)} s]`;
function pass(what) { passed += 1; console.log(`PASS ${stamp()} ${what}`); }
function fail(what, why) { failed += 1; console.log(`FAIL ${stamp()} ${what}: ${why}`); }
const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));

// Everything the game printed, and waiting for a line.
class Console {
  constructor() { this.lines = []; this.waiters = []; }
  add(text) {
    this.lines.push(text);
    if (PROBE) console.log(`  | ${text}`);
    for (const w of [...this.waiters]) if (w.test(text)) { this.waiters.splice(this.waiters.indexOf(w), 1); w.ok(text); }
  }
  mark() { return this.lines.length; }
  // Resolves with the first line matching `pattern` from line `from` on.
  waitFor(pattern, what, timeout = STEP_TIMEOUT, from = 0) {
    const test = (t) => pattern.test(t);
    const seen = this.lines.slice(from).find(test);
    if (seen) return Promise.resolve(seen);
    return new Promise((ok, no) => {
      const w = { test, ok: (t) => { clearTimeout(timer); ok(t); } };
      const timer = setTimeout(() => {
        this.waiters.splice(this.waiters.indexOf(w), 1);
        no(new Error(`timed out after ${Math.round(timeout / 1000)} s waiting for ${what}` +
          ` (last lines: ${this.lines.slice(-3).join(' | ') || 'none'})`));
      }, timeout);
      this.waiters.push(w);
    });
  }
}

// A screenshot is a picture when it has many colours and no single colour covers it.
async function pictureStats(page, png) {
  return page.evaluate(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width; c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, c.width, c.height).data;
    const counts = new Map();
    for (let i = 0; i < d.length; i += 4 * 7) {
      const key = (d[i] >> 3) << 10 | (d[i + 1] >> 3) << 5 | (d[i + 2] >> 3);
      counts.set(key, (counts.get(key) || 0) + 1);
    }
    const total = Math.ceil(d.length / 28);
    return { width: c.width, height: c.height, colours: counts.size,
      largestShare: Math.max(...counts.values()) / total };
  }, png.toString('base64'));
}

async function screenshot(page, checker, name) {
  const png = await page.screenshot({ type: 'png' });
  const file = join(OUT, `${name}.png`);
  writeFileSync(file, png);
  const stats = await pictureStats(checker, png);
  const what = `screenshot ${name} (${stats.width}x${stats.height}, ${stats.colours} colours, ` +
    `largest ${Math.round(stats.largestShare * 100)}%) in ${file}`;
  if (stats.colours >= 24 && stats.largestShare < 0.9) pass(what);
  else fail(what, 'looks like a flat picture');
  return stats;
}

// Frames the page drew per second over `ms` (the game runs one frame per animation frame).
function frameRate(page, ms) {
  return page.evaluate((ms) => new Promise((ok) => {
    let frames = 0;
    const start = performance.now();
    const tick = (now) => {
      frames += 1;
      if (now - start < ms) requestAnimationFrame(tick);
      else ok(frames * 1000 / (now - start));
    };
    requestAnimationFrame(tick);
  }), ms);
}

// The pixels of a small part of the screen (`clip` in CSS pixels), decoded in the checker's page:
// { width, height, data } with data as RGBA bytes. Kept to small clips: the bytes come back whole.
async function clipPixels(page, checker, clip) {
  const png = await page.screenshot({ type: 'png', clip });
  return checker.evaluate(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width; c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    return { width: c.width, height: c.height, data: Array.from(g.getImageData(0, 0, c.width, c.height).data) };
  }, png.toString('base64'));
}

// The colour of one point of the screen, given as fractions of it.
async function colourAt(page, checker, [fx, fy]) {
  const clip = { x: Math.round(PHONE.width * fx), y: Math.round(PHONE.height * fy), width: 2, height: 2 };
  return (await clipPixels(page, checker, clip)).data.slice(0, 3);
}

// Polls the colour at `point` until `test` holds; fails naming `what` after `timeout`.
async function until(page, checker, point, test, what, timeout) {
  const end = Date.now() + timeout;
  let colour;
  while (Date.now() < end) {
    colour = await colourAt(page, checker, point);
    if (test(colour)) return colour;
    await sleep(300);
  }
  throw new Error(`timed out after ${Math.round(timeout / 1000)} s waiting for ${what} (colour ${colour})`);
}

// A blank stretch of the flight's start card (below its buttons), white while the card is up.
const CARD = [0.12, 0.80];
const isCardWhite = ([r, g, b]) => r > 235 && g > 235 && b > 235;

// Passes when the canvas's drawing buffer has the phone's size times `scale`, waiting a little
// for a resize to land.
async function expectCanvas(page, scale, what) {
  const want = [PHONE.width * scale, PHONE.height * scale];
  let got;
  for (let i = 0; i < 20; i += 1) {
    got = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    if (got[0] === want[0] && got[1] === want[1]) { pass(`${what} (${got.join('x')})`); return; }
    await sleep(250);
  }
  fail(what, `the canvas is ${got.join('x')}, not ${want.join('x')}`);
}

// Taps at a point given as fractions of the screen.
async function tap(page, fx, fy) {
  const x = Math.round(PHONE.width * fx), y = Math.round(PHONE.height * fy);
  await page.touchscreen.tap(x, y);
}

// The state of the page's audio contexts ("none" before the game made one).
function audioState(page) {
  return page.evaluate(() => {
    const contexts = (window.Module && Module.audioContexts) || [];
    return contexts.length ? contexts.map((c) => c.state).join(',') : 'none';
  });
}

// The share of the wall time the page's main thread spent in tasks over `ms`.
async function mainThreadBusy(page, ms) {
  const session = await page.createCDPSession();
  await session.send('Performance.enable');
  const taskSeconds = async () => (await session.send('Performance.getMetrics')).metrics
    .find((m) => m.name === 'TaskDuration').value;
  const before = await taskSeconds();
  const start = Date.now();
  await sleep(ms);
  const busy = (await taskSeconds()) - before;
  const share = busy / ((Date.now() - start) / 1000);
  await session.detach();
  return share;
}

// Resolves once `test` holds of the audio contexts' state, or fails after `ms`.
async function audioBecomes(page, test, what, ms) {
  const end = Date.now() + ms;
  let state;
  while (Date.now() < end) {
    state = await audioState(page);
    if (test(state)) return state;
    await sleep(100);
  }
  throw new Error(`the sound did not ${what} within ${ms / 1000} s (audio contexts: ${state})`);
}

// Counts the page's requests for fullscreen and orientation locks (the real calls still run).
function watchScreenRequests() {
  window.screenRequests = { fullscreen: 0, locks: [] };
  const request = Element.prototype.requestFullscreen;
  Element.prototype.requestFullscreen = function (...rest) {
    window.screenRequests.fullscreen += 1;
    return request.apply(this, rest);
  };
  const orientation = window.screen && screen.orientation;
  if (orientation && orientation.lock) {
    const lock = orientation.lock.bind(orientation);
    orientation.lock = (kind) => { window.screenRequests.locks.push(kind); return lock(kind); };
  }
}

// The web app manifest: installable in full screen and landscape, with icons of 192 and 512
// pixels and a maskable one, each a picture of its stated size.
async function checkManifest(page) {
  const found = await page.evaluate(async () => {
    const link = document.querySelector('link[rel=manifest]');
    if (!link) return { problem: 'the page names no manifest' };
    const manifest = await (await fetch(link.href)).json();
    const icons = [];
    for (const icon of manifest.icons || []) {
      const img = new Image();
      img.src = new URL(icon.src, link.href).href;
      try { await img.decode(); } catch { icons.push({ ...icon, loaded: false }); continue; }
      icons.push({ ...icon, loaded: true, width: img.naturalWidth, height: img.naturalHeight });
    }
    return { manifest, icons };
  });
  if (found.problem) return fail('the app manifest', found.problem);
  const { manifest, icons } = found;
  const problems = [];
  for (const key of ['name', 'short_name', 'start_url', 'theme_color', 'background_color'])
    if (!manifest[key]) problems.push(`no ${key}`);
  if (manifest.display !== 'fullscreen') problems.push(`display ${manifest.display}`);
  if (manifest.orientation !== 'landscape') problems.push(`orientation ${manifest.orientation}`);
  for (const icon of icons) {
    const [w, h] = icon.sizes.split('x').map(Number);
    if (!icon.loaded || icon.width !== w || icon.height !== h) problems.push(`icon ${icon.src} is not a ${icon.sizes} picture`);
  }
  const has = (size, purpose) => icons.some((i) => i.sizes === size && (i.purpose || 'any').split(' ').includes(purpose));
  if (!has('192x192', 'any')) problems.push('no 192 px icon');
  if (!has('512x512', 'any')) problems.push('no 512 px icon');
  if (!icons.some((i) => (i.purpose || '').split(' ').includes('maskable'))) problems.push('no maskable icon');
  if (problems.length) fail('the app manifest', problems.join('; '));
  else pass(`the app manifest (${manifest.display}, ${manifest.orientation}) with ${icons.length} icons that load`);
}

// The device's orientation as the game's gravity, in the screen's axes: lying face up reads
// (0, 0, -1) whatever the screen's turn, and held upright as the screen stands reads (0, -1, 0).
async function checkTiltReading(page) {
  const got = await page.evaluate(() => {
    const angle = (screen.orientation ? screen.orientation.angle : Number(window.orientation || 0));
    // Upright with the screen turned by `angle`: the device's own axes see gravity turned back.
    const upright = angle === 90 ? { beta: 0, gamma: -90 } : angle === 270 ? { beta: 0, gamma: 90 }
      : angle === 180 ? { beta: -90, gamma: 0 } : { beta: 90, gamma: 0 };
    return { angle, flat: Module.gameGravityOf({ beta: 0, gamma: 0 }), upright: Module.gameGravityOf(upright) };
  });
  const near = (v, w) => v.every((x, i) => Math.abs(x - w[i]) < 1e-6);
  if (near(got.flat, [0, 0, -1]) && near(got.upright, [0, -1, 0])) pass(`the device's tilt reads in the screen's axes (screen turned ${got.angle}°)`);
  else fail('the tilt reading', JSON.stringify(got));
}

// Opens the page, retrying the load alone (a server or browser hiccup), never the game.
async function open(page, log, url) {
  let lastError;
  for (let attempt = 1; attempt <= 3; attempt += 1) {
    const start = Date.now();
    try {
      const mark = log.mark();
      await page.goto(url, { waitUntil: 'load', timeout: LOAD_TIMEOUT });
      return { start, mark };
    } catch (e) {
      lastError = e;
      console.log(`  page load attempt ${attempt} failed: ${e.message}`);
      await sleep(2000);
    }
  }
  throw new Error(`the page did not load: ${lastError.message}`);
}

async function main() {
  try { readFileSync(join(DIST, 'game.wasm')); } catch {
    console.log(`FAIL no web build in ${DIST} (tools/build-web makes it)`);
    console.log('0 passed, 1 failed');
    process.exit(1);
  }
  mkdirSync(OUT, { recursive: true });
  const server = await serve(DIST);
  const base = `http://127.0.0.1:${server.address().port}/`;
  const profile = mkdtempSync(join(tmpdir(), 'stickman-browser-'));
  const browser = await puppeteer.launch({
    executablePath: BROWSER,
    headless: true,
    userDataDir: profile,
    protocolTimeout: STEP_TIMEOUT * 2,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      '--ignore-gpu-blocklist', '--no-first-run', '--mute-audio'],
  });
  const log = new Console();
  try {
    const checker = await browser.newPage();
    const page = await browser.newPage();
    await page.emulate({ viewport: PHONE, userAgent: PHONE_AGENT });
    await page.evaluateOnNewDocument(watchScreenRequests);
    page.on('console', (m) => log.add(m.text()));
    page.on('pageerror', (e) => log.add(`page error: ${e.message}${PROBE ? '\n' + e.stack : ''}`));
    await run(page, checker, log, base, server);
  } catch (e) {
    fail('browser test', e.message);
  } finally {
    await browser.close().catch(() => {});
    server.close();
    rmSync(profile, { recursive: true, force: true });
  }
  writeFileSync(join(OUT, 'console.log'), log.lines.join('\n') + '\n');
  writeFileSync(join(OUT, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
  console.log(`figures: ${JSON.stringify(figures)}`);
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed === 0 && passed > 0 ? 0 : 1);
}

// The share of the screen's bottom middle (where the "Not saving" strip sits) that is the strip's
// navy.
async function noticeShare(page, checker) {
  const clip = { x: Math.round(PHONE.width * 0.4), y: Math.round(PHONE.height * 0.955),
    width: Math.round(PHONE.width * 0.2), height: Math.round(PHONE.height * 0.02) };
  const d = (await clipPixels(page, checker, clip)).data;
  let dark = 0;
  // Navy, not the runway's grey: blue well above red.
  for (let i = 0; i < d.length; i += 4) dark += d[i] < 70 && d[i + 2] - d[i] > 28 && d[i + 2] < 120 ? 1 : 0;
  return dark / (d.length / 4);
}

async function secondTab(page, checker, base) {
  const tab = await page.browser().newPage();
  await tab.emulate({ viewport: { ...PHONE, deviceScaleFactor: 1 }, userAgent: PHONE_AGENT });
  const tabLog = new Console();
  tab.on('console', (m) => tabLog.add(m.text()));
  tab.on('pageerror', (e) => tabLog.add(`page error: ${e.message}`));
  try {
    await open(tab, tabLog, base + '?autopilot');
    await tabLog.waitFor(/another tab.*plays on a copy of it in memory/, 'the second tab to say it does not save', LOAD_TIMEOUT);
    const started = await tabLog.waitFor(/Level \d+ started/, 'the second tab to start a level', LEVEL_TIMEOUT);
    if (/Level 2 started/.test(started)) pass('a second tab starts from the save and says it plays in memory');
    else fail('a second tab starts from the save', started);
    const shares = [await noticeShare(tab, checker), await noticeShare(page, checker)];
    if (shares[0] > 0.5 && shares[1] < 0.2) pass('the second tab says on screen that it does not save, the first does not');
    else fail('a "Not saving" notice on the second tab only', `dark shares ${shares.map((x) => x.toFixed(2))}`);
    await screenshot(tab, checker, 'second-tab');
    // Leaving a tab writes its folder to the storage; a second tab's must not.
    const mark = tabLog.mark();
    await tab.evaluate(() => Module.gamePersist());
    await sleep(1500);
    if (tabLog.lines.slice(mark).some((t) => /Saved progress written/.test(t))) fail('a second tab does not save', 'it wrote the browser storage');
    else if (tabLog.lines.some((t) => /Saved progress written/.test(t))) fail('a second tab does not save', 'it wrote the browser storage while playing');
    else pass('the second tab never writes the browser storage');
  } finally {
    await tab.close();
  }
}

async function run(page, checker, log, base, server) {
  // 1. A first visit: the privacy screen.
  const first = await open(page, log, base);
  await log.waitFor(/Scene "Privacy" on screen/, 'the privacy screen', LOAD_TIMEOUT, first.mark);
  figures.secondsToPrivacy = (Date.now() - first.start) / 1000;
  pass(`privacy screen up ${figures.secondsToPrivacy.toFixed(1)} s after the page started loading`);
  await sleep(1500);  // the card fades in
  await screenshot(page, checker, 'privacy');
  await expectCanvas(page, PHONE.deviceScaleFactor, 'the canvas has the device\'s pixels');
  figures.audioBeforeTouch = await audioState(page);
  // The still screen: the game draws nothing and the page waits for the next animation frame,
  // never inside one.
  figures.privacyMainThreadBusy = Math.round(await mainThreadBusy(page, 5000) * 1000) / 1000;
  if (figures.privacyMainThreadBusy < 0.5) pass(`the main thread is ${Math.round(figures.privacyMainThreadBusy * 100)}% busy on the still privacy screen`);
  else fail('an idle main thread on the still privacy screen', `${Math.round(figures.privacyMainThreadBusy * 100)}% busy over 5 s`);
  await checkManifest(page);
  await checkTiltReading(page);
  const bar = await page.evaluate(() => {
    const progress = document.getElementById('progress');
    const files = Module.gameFiles || {};
    return { max: progress.max, value: progress.value,
      whole: Object.values(files).reduce((sum, f) => sum + f.bytes, 0), count: Object.keys(files).length };
  });
  if (bar.count === 3 && bar.max === bar.whole && bar.value === bar.max) pass(`the loading bar counted all ${bar.count} files (${bar.whole} bytes)`);
  else fail('a loading bar over every file', JSON.stringify(bar));

  // 2. Tick the consent box and accept: the main menu.
  let mark = log.mark();
  await tap(page, 0.242, 0.590);
  await sleep(700);
  figures.audioAfterTouch = await audioState(page);
  if (figures.audioAfterTouch === 'running') pass('sound started with the first touch');
  else fail('sound on the first touch', `the audio context is ${figures.audioAfterTouch}`);
  const asked = await page.evaluate(() => window.screenRequests);
  if (asked.fullscreen === 1 && asked.locks.includes('landscape')) pass('the first tap asked for fullscreen and a landscape lock');
  else fail('fullscreen and landscape on the first tap', JSON.stringify(asked));
  // The browser's fullscreen is left again: the rest of the test plays at the phone's size.
  await page.evaluate(() => document.fullscreenElement && document.exitFullscreen().catch(() => {}));
  await tap(page, 0.683, 0.836);
  await log.waitFor(/Scene "MainMenu" on screen/, 'the main menu after Accept', STEP_TIMEOUT, mark);
  pass('the privacy screen\'s Accept leads to the main menu');
  await sleep(1500);
  figures.menuFpsAt3x = Math.round(await frameRate(page, 3000) * 10) / 10;
  // The rest plays at one pixel per point: software rendering of 2532x1170 pixels is slow, and
  // the switch shows that the canvas follows a change of pixel ratio.
  await page.emulate({ viewport: { ...PHONE, deviceScaleFactor: 1 }, userAgent: PHONE_AGENT });
  await sleep(1000);
  await expectCanvas(page, 1, 'the canvas follows a change of the pixel ratio');

  // 3. The main menu's Play: the map, then the flight with its start card.
  mark = log.mark();
  await tap(page, 0.5, 0.713);
  await log.waitFor(/Scene "Map" on screen/, 'the map after Play', STEP_TIMEOUT, mark);
  await log.waitFor(/Scene "Gameplay1" on screen/, 'the flight after the map', STEP_TIMEOUT, mark);
  pass('Play leads over the map into the flight');
  // The start card comes in with the level's logo; Play on it hands the stick to the player.
  await until(page, checker, CARD, (c) => isCardWhite(c), 'the start card', STEP_TIMEOUT);
  await sleep(500);
  await tap(page, 0.215, 0.510);
  await until(page, checker, CARD, (c) => !isCardWhite(c), 'the start card to go after Play', STEP_TIMEOUT);
  pass('the start card\'s Play starts the flight');

  // 4. Fly: press on the right half and drag (the floating joystick appears under the finger),
  // holding the stick pulled back and to the right for a few seconds.
  const session = await page.createCDPSession();
  const touch = (type, x, y) => session.send('Input.dispatchTouchEvent', {
    type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }] });
  const sx = PHONE.width * 0.7, sy = PHONE.height * 0.55;
  await touch('touchStart', sx, sy);
  for (let i = 1; i <= 10; i += 1) { await touch('touchMove', sx + 6 * i, sy + 5 * i); await sleep(50); }
  await sleep(1500);
  figures.flightFps = Math.round(await frameRate(page, 4000) * 10) / 10;
  await screenshot(page, checker, 'flight');
  await touch('touchEnd', sx + 60, sy + 50);
  pass(`a flight steered by the touch joystick at ${figures.flightFps} frames per second`);

  // 5. The tab hidden in flight: silent within 2 s, the flight paused; back, the sound plays
  // again under the pause card, which stays until the player resumes (Escape, the back key).
  mark = log.mark();
  await checker.bringToFront();
  const hiddenAt = Date.now();
  await audioBecomes(page, (s) => s.split(',').every((c) => c !== 'running'), 'stop in a hidden tab', 2000);
  await log.waitFor(/Flight paused/, 'the flight to pause in a hidden tab', 2000, mark);
  pass(`a hidden tab is silent and its flight paused within ${((Date.now() - hiddenAt) / 1000).toFixed(1)} s`);
  await sleep(1000);
  await page.bringToFront();
  await audioBecomes(page, (s) => s === 'running', 'come back with the tab', 3000);
  await sleep(1000);
  if (log.lines.slice(mark).some((l) => /Flight resumed/.test(l))) fail('the pause card after a hidden tab', 'the flight resumed by itself');
  else pass('back in the tab the sound plays and the flight waits on its pause card');
  await screenshot(page, checker, 'pause-after-hidden');
  mark = log.mark();
  await page.keyboard.press('Escape');
  await log.waitFor(/Flight resumed/, 'the back key to resume the flight', STEP_TIMEOUT, mark);

  // 6. The phone turned upright in flight: the "turn your phone" card, and the flight paused
  // under it; turned back, the pause card.
  mark = log.mark();
  await page.setViewport({ width: PHONE.height, height: PHONE.width, deviceScaleFactor: 1, isMobile: true,
    hasTouch: true, isLandscape: false });
  await log.waitFor(/Flight paused/, 'an upright phone to pause the flight', 3000, mark);
  const turnShown = await page.evaluate(() => getComputedStyle(document.getElementById('turn')).display !== 'none');
  if (turnShown) pass('an upright phone shows the turn card and pauses the flight');
  else fail('the turn card on an upright phone', 'the card is not shown');
  await sleep(1500);
  await page.setViewport({ ...PHONE, deviceScaleFactor: 1 });
  await sleep(1500);
  if (log.lines.slice(mark).some((l) => /Flight resumed/.test(l))) fail('the pause card after turning back', 'the flight resumed by itself');
  else pass('turned back to landscape the flight waits on its pause card');
  await screenshot(page, checker, 'pause-after-upright');

  // 7. Reload: the consent came back from the browser's storage (the menu, not the policy). The
  // self-playing pilot then flies the first level to its end, and the level it reached must come
  // back too.
  const second = await open(page, log, base);
  await log.waitFor(/Scene "MainMenu" on screen/, 'the main menu after a reload, with no tap', LOAD_TIMEOUT, second.mark);
  pass('after a reload the game goes past the policy by itself');
  const third = await open(page, log, base + '?autopilot');
  await log.waitFor(/Level 1 started/, 'the self-playing pilot to start level 1', LEVEL_TIMEOUT, third.mark);
  await sleep(3000);
  figures.autopilotFpsAt1x = Math.round(await frameRate(page, 4000) * 10) / 10;
  await log.waitFor(/Level 1 complete/, 'the self-playing pilot to complete level 1', LEVEL_TIMEOUT, third.mark);
  const done = log.mark();
  await log.waitFor(/Saved progress written/, 'the progress written to the browser storage', STEP_TIMEOUT, done);
  pass('the self-playing pilot completed level 1 and the progress was written to the browser storage');
  const fourth = await open(page, log, base + '?autopilot');
  const started = await log.waitFor(/Level \d+ started/, 'a level to start after the reload', LEVEL_TIMEOUT, fourth.mark);
  if (/Level 2 started/.test(started)) pass(`the stored level survived the reload (${started.replace(/^\[[^\]]*\] /, '')})`);
  else fail('the stored level over a reload', started);

  // 8. A second tab on the same site while this one plays: it starts from the save, plays in
  // memory, says so on screen, and never writes the browser's storage.
  await secondTab(page, checker, base);

  // 9. A browser that refuses storage (as private browsing may): the game says why and plays on.
  const refused = await page.browser().newPage();
  await refused.emulate({ viewport: { ...PHONE, deviceScaleFactor: 1 }, userAgent: PHONE_AGENT });
  await refused.evaluateOnNewDocument(() => {
    Object.defineProperty(window, 'indexedDB', { get() { throw new DOMException('refused', 'SecurityError'); } });
  });
  const privateLog = new Console();
  refused.on('console', (m) => privateLog.add(m.text()));
  refused.on('pageerror', (e) => privateLog.add(`page error: ${e.message}`));
  await open(refused, privateLog, base);
  await privateLog.waitFor(/storage cannot be used/, 'the game to say the storage is refused', LOAD_TIMEOUT);
  await privateLog.waitFor(/Scene "Privacy" on screen/, 'the privacy screen without storage', LOAD_TIMEOUT);
  pass('without the browser\'s storage the game says so and still starts');
  await refused.close();

  // 10. No network: the page and its files come from the offline worker's cache.
  const cached = await page.evaluate(async () => {
    const worker = await Promise.race([navigator.serviceWorker.ready,
      new Promise((ok) => setTimeout(() => ok(null), 30000))]);
    if (!worker) return 'no offline worker became ready';
    const names = await caches.keys();
    const files = names.length ? (await (await caches.open(names[0])).keys()).length : 0;
    return `${names.length} cache(s), ${files} files`;
  });
  server.closeAllConnections();
  await new Promise((ok) => server.close(ok));
  const offline = await open(page, log, base);
  await log.waitFor(/Scene "MainMenu" on screen/, 'the game to start with no network', LOAD_TIMEOUT, offline.mark);
  figures.secondsToMenuOffline = (Date.now() - offline.start) / 1000;
  pass(`with the server gone the page reloads from the offline cache (${cached}) and the game starts`);
}

main();
