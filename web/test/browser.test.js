// The page in Debian's headless Chromium (puppeteer-core; no browser is downloaded), served on
// loopback by a server of this test's own: it loads cleanly and draws, plays by touch, keeps
// progress across a reload, plays from the service worker with the server gone, and pauses
// silent while hidden.
//   node --test browser.test.js   (VELKARO_WEB_DIR: build-web; CHROMIUM: the browser)
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');

const root = path.resolve(__dirname, '../..');
const site = process.env.VELKARO_WEB_DIR || path.join(root, 'build-web');
const puppeteer = require(require.resolve('puppeteer-core', { paths: [site] }));

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.webmanifest': 'application/manifest+json' };

// Serves the build folder on a free loopback port until stopped.
// Besides the build folder, /remote-config.json (a remote configuration of two keys) and
// /probe (a page for the reachability probe, counting its visits in server.probes).
const REMOTE_CONFIG = JSON.stringify({ showbanner: '0', interstitialtime: '45' });
function serve() {
  const server = http.createServer((request, response) => {
    if (request.url === '/remote-config.json') {
      response.writeHead(200, { 'Content-Type': 'application/json' }).end(REMOTE_CONFIG);
      return;
    }
    if (request.url === '/probe') {
      server.probes = (server.probes || 0) + 1;
      response.writeHead(200, { 'Content-Type': 'text/plain' }).end('reachable');
      return;
    }
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname).replace(/^\/$/, '/index.html');
    const file = path.join(site, path.normalize(name));
    if (!file.startsWith(site) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-cache' });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    const candidate = path.join(dir, 'chromium');
    if (fs.existsSync(candidate)) return candidate;
  }
  return '/usr/bin/chromium';
}

async function launch() {
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic',
    '--autoplay-policy=no-user-gesture-required'];
  // Chromium will not start as root without it; nobody else needs it.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: findChromium(), headless: true, args });
}

// A phone's screen: touch, two device pixels a CSS pixel.
async function phonePage(browser) {
  const page = await browser.newPage();
  await page.setViewport({ width: 360, height: 740, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  page.messages = [];
  page.on('console', (message) => page.messages.push({ type: message.type(), text: message.text() }));
  page.on('pageerror', (error) => page.messages.push({ type: 'error', text: String(error) }));
  return page;
}

// Runs `body` with a phone's page in a browser of its own (a new profile: no storage, no worker).
async function onPhone(body) {
  const browser = await launch();
  try {
    return await body(await phonePage(browser));
  } finally {
    await browser.close();
  }
}

const frames = (page) => page.evaluate(() => (typeof Module != 'undefined' && Module.calledRun ? Module._velkaro_frame_count() : 0));

async function waitFor(page, condition, seconds, what) {
  const until = Date.now() + seconds * 1000;
  for (;;) {
    const value = await condition();
    if (value) return value;
    if (Date.now() > until) throw new Error(`timed out after ${seconds} s waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

// The run's trace so far (the page's address asked for one at /tmp/trace.jsonl).
async function trace(page) {
  const text = await page.evaluate(() => {
    if (typeof Module == 'undefined' || !Module.calledRun) return '';
    Module._fflush(0);
    try {
      return new TextDecoder().decode(Module.FS.readFile('/tmp/trace.jsonl'));
    } catch (error) {
      return '';  // not written yet
    }
  });
  return text.trim().split('\n').filter(Boolean).map((line) => JSON.parse(line));
}

let server;
let base;
test.before(async () => {
  server = await serve();
  base = `http://127.0.0.1:${server.address().port}/`;
});
test.after(() => server && server.close());

test('the page loads with no console error and draws the start screen', () => onPhone(async (page) => {
  await page.goto(base + '?offline=1');
  await waitFor(page, async () => (await frames(page)) > 90, 30, 'ninety frames');
  const errors = page.messages.filter((m) => m.type === 'error');
  assert.deepStrictEqual(errors, []);
  const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  assert.deepStrictEqual(size, [720, 1480], 'the canvas is drawn at the pixel ratio');
  // A real picture: many colours, the sky's blue at the top and the ground's at the bottom.
  const picture = await page.screenshot({ encoding: 'base64' });
  const colours = await page.evaluate(async (png) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + png;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height).data;
    const seen = new Set();
    for (let i = 0; i < pixels.length; i += 4) seen.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
    const at = (x, y) => Array.from(context.getImageData(x, y, 1, 1).data.slice(0, 3));
    return { count: seen.size, sky: at(image.width / 2, image.height * 0.3) };
  }, picture);
  assert.ok(colours.count > 200, `only ${colours.count} colours`);
  const [r, g, b] = colours.sky;
  assert.ok(b > r && b > 100, `the sky is not blue: ${colours.sky}`);
  fs.writeFileSync(path.join(site, 'start-screen.png'), Buffer.from(picture, 'base64'));
  // The canvas follows a turn of the phone, and a denser screen's ratio is capped at 2.
  const canvasSize = () => page.evaluate(() => `${Module.canvas.width}x${Module.canvas.height}`);
  await page.setViewport({ width: 740, height: 360, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  await waitFor(page, async () => (await canvasSize()) === '1480x720', 10, 'the canvas to follow the turn');
}));

test('touch taps to start and a stroke through level 1\'s first group cuts its enemy', () => onPhone(async (page) => {
  await page.goto(base + '?offline=1&trace=/tmp/trace.jsonl');
  // The start screen takes taps from its fiftieth frame or so on.
  await waitFor(page, async () => (await frames(page)) > 90, 30, 'the start screen');
  await page.touchscreen.tap(180, 300);
  const zone = await waitFor(page, async () => (await trace(page)).find((e) => e.kind === 'zone'), 30,
    'the first group');
  assert.strictEqual(zone.enemies.length, 1);
  // The trace gives screen pixels from the bottom left; the touch takes CSS pixels.
  const [width, height] = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  const ratio = width / 360;
  const [x, y] = [zone.enemies[0][0] / ratio, (height - zone.enemies[0][1]) / ratio];
  await page.touchscreen.touchStart(x - 60, y);
  for (let step = 1; step <= 12; ++step) {
    await page.touchscreen.touchMove(x - 60 + step * 10, y);
    await new Promise((resolve) => setTimeout(resolve, 16));
  }
  await page.touchscreen.touchEnd();
  // Cut, the enemy lets the player run on to the next group; missed, it kills the player, and
  // the level is over (state Complete) before any other group is met.
  const events = await waitFor(page, async () => {
    const all = await trace(page);
    const over = all.some((e) => e.kind === 'state' && e.state === 'Complete');
    return all.filter((e) => e.kind === 'zone').length >= 2 || over ? all : null;
  }, 40, 'the next group or the end of the level');
  const after = events.slice(events.indexOf(events.find((e) => e.kind === 'zone')) + 1);
  const next = after.findIndex((e) => e.kind === 'zone');
  const end = after.findIndex((e) => e.kind === 'state' && e.state === 'Complete');
  assert.ok(next >= 0 && (end < 0 || next < end), 'the level ended at the first group: its enemy was not cut');
}));

test('?autoplay=2 wins two levels, and a reload keeps the level and the money', () => onPhone(async (page) => {
  await page.goto(base + '?autoplay=2&offline=1');
  const summary = await waitFor(page, async () => page.messages.find((m) => m.text.startsWith('velkaro: ')), 240,
    'the summary line');
  assert.match(summary.text, /autoplay won 2 of 2 levels, 0 deaths/);
  assert.ok(page.messages.some((m) => m.type === 'log' && /^level 2: won/.test(m.text)), 'each level\'s line is in the console');
  const money = summary.text.match(/money (\d+)/)[1];
  // Written to IndexedDB after the final save.
  await waitFor(page, () => page.evaluate(() => !Module.velkaroPersisting), 10, 'the save to IndexedDB');
  await page.goto(base + '?offline=1');
  await waitFor(page, async () => (await frames(page)) > 10, 30, 'the reloaded game');
  const prefs = await page.evaluate(() => JSON.parse(new TextDecoder().decode(Module.FS.readFile('/data/prefs.json'))));
  assert.strictEqual(prefs.values.money.int, Number(money));
  assert.strictEqual(prefs.values.levelIndex.int, 2);
}));

test('with the server stopped, a reload still loads and plays from the service worker', async () => {
  const own = await serve();
  const address = `http://127.0.0.1:${own.address().port}/`;
  try {
    await onPhone(async (page) => {
      await page.goto(address + '?offline=1');
      // The worker has kept every file once it is active and controls the page.
      await page.evaluate(() => navigator.serviceWorker.ready);
      await waitFor(page, () => page.evaluate(() => !!navigator.serviceWorker.controller), 30, 'the worker in control');
      own.close();
      own.closeAllConnections();
      page.messages.length = 0;
      await page.reload();
      await waitFor(page, async () => (await frames(page)) > 90, 30, 'the game from the cache');
      assert.deepStrictEqual(page.messages.filter((m) => m.type === 'error'), []);
      await page.touchscreen.tap(180, 300);
      await waitFor(page, () => page.evaluate(() => Module.FS.readdir('/data').includes('prefs.json')), 30,
        'the game to play on (its first save)');
    });
  } finally {
    own.close();
  }
});

test('the page hidden pauses the game and silences it; shown again, it goes on', () => onPhone(async (page) => {
  await page.goto(base + '?offline=1');
  await waitFor(page, async () => (await frames(page)) > 60, 30, 'the game');
  await page.touchscreen.tap(180, 300);
  await waitFor(page, () => page.evaluate(() => Module.SDL2.audioContext.state === 'running'), 10, 'the sound');
  // As a switched tab or a locked phone tells the page.
  const setHidden = (hidden) => page.evaluate((value) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => value });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (value ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  await new Promise((resolve) => setTimeout(resolve, 200));
  const stopped = await frames(page);
  await new Promise((resolve) => setTimeout(resolve, 1000));
  assert.strictEqual(await frames(page), stopped, 'frames went on while hidden');
  await waitFor(page, () => page.evaluate(() => Module.SDL2.audioContext.state === 'suspended'), 5, 'silence');
  assert.ok(page.messages.some((m) => m.text.includes('page hidden: the game is paused')));
  await setHidden(false);
  await waitFor(page, async () => (await frames(page)) > stopped + 30, 10, 'the game to go on');
  await waitFor(page, () => page.evaluate(() => Module.SDL2.audioContext.state === 'running'), 5, 'the sound again');
}));

test('where storage is refused the game plays and says once that progress will not be kept', () => onPhone(async (page) => {
  // As a private window that keeps no databases answers.
  await page.evaluateOnNewDocument(() => {
    IDBFactory.prototype.open = () => {
      throw new DOMException('The user denied permission to access the database.', 'SecurityError');
    };
  });
  await page.goto(base + '?offline=1');
  await waitFor(page, async () => (await frames(page)) > 90, 30, 'the game');
  const notice = await page.$eval('#notice', (element) => ({ shown: element.style.display, text: element.textContent }));
  assert.strictEqual(notice.shown, 'block');
  assert.match(notice.text, /progress/);
  assert.strictEqual(page.messages.filter((m) => /progress will not be kept/.test(m.text)).length, 1);
  assert.deepStrictEqual(page.messages.filter((m) => m.type === 'error'), []);
}));

test('a bad option in the address is refused with the command line\'s message', () => onPhone(async (page) => {
  await page.goto(base + '?autoplay=0');
  await waitFor(page, () => page.evaluate(() => document.getElementById('notice').textContent), 30, 'the message');
  const text = await page.$eval('#notice', (element) => element.textContent);
  assert.match(text, /autoplay/);
}));

test('the remote configuration and the reachability probe go through the page\'s fetch', () => onPhone(async (page) => {
  const options = new URLSearchParams({ 'remote-config': base + 'remote-config.json', 'probe-url': base + 'probe',
    trace: '/tmp/trace.jsonl' });
  await page.goto(base + '?' + options);
  const ready = await waitFor(page, async () => (await trace(page)).find((e) => e.call === 'remoteConfigReady'), 30,
    'the remote configuration');
  assert.strictEqual(ready.keys, 2);
  // Kept for the next start, as on the desktop.
  const kept = await page.evaluate(() => JSON.parse(new TextDecoder().decode(Module.FS.readFile('/data/remote_config.json'))));
  assert.ok(JSON.stringify(kept).includes('45'), JSON.stringify(kept));
  // The blocking probe at the start cannot run in a page (the first answer is "not connected");
  // the monitor's polled checks fetch the probe's page about once a second.
  const before = server.probes || 0;
  await waitFor(page, () => (server.probes || 0) >= before + 2, 10, 'the monitor\'s probes');
  assert.deepStrictEqual(page.messages.filter((m) => m.type === 'error'), []);
}));
