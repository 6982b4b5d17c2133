// make bench-web: the web build's figures.
//  - size: every file the page loads on a first visit, gzipped as a server would (level 6);
//  - time to the first drawn frame, from navigation, on a loopback server;
//  - frame times at 540×960 in headless Chromium (SwiftShader), the bot playing level 1, against
//    the floor page (an empty WebGL 2 canvas cleared each frame), measured just before and after;
//  - the wasm heap's peak through the whole campaign under Node.
// Run it on two cores: taskset -c 0,1 node web/bench/bench.js [build-web]
'use strict';
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const zlib = require('node:zlib');
const os = require('node:os');
const { spawnSync } = require('node:child_process');

const site = path.resolve(process.argv[2] || path.join(__dirname, '../../build-web'));
const puppeteer = require(require.resolve('puppeteer-core', { paths: [site] }));
const SECONDS = Number(process.env.BENCH_SECONDS || 12);

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.webmanifest': 'application/manifest+json' };
function serve() {
  const server = http.createServer((request, response) => {
    const name = new URL(request.url, 'http://x').pathname.replace(/^\/$/, '/index.html');
    const file = name === '/floor.html' ? path.join(__dirname, 'floor.html') : path.join(site, path.normalize(name));
    if (!fs.existsSync(file)) return response.writeHead(404).end();
    response.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function stats(intervals) {
  const sorted = [...intervals].sort((a, b) => a - b);
  const mean = sorted.reduce((a, b) => a + b, 0) / sorted.length;
  return { mean, p99: sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * 0.99))], frames: sorted.length };
}

// Frame intervals of the page's animation frames for `seconds`, after `settle` seconds.
async function frameTimes(page, seconds) {
  return page.evaluate((s) => new Promise((resolve) => {
    const times = [];
    const end = performance.now() + s * 1000;
    function tick(now) {
      times.push(now);
      if (now < end) requestAnimationFrame(tick);
      else resolve(times.slice(1).map((t, i) => t - times[i]));
    }
    requestAnimationFrame(tick);
  }), seconds);
}

async function main() {
  const files = ['index.html', 'manifest.webmanifest', 'velkaro.js', 'velkaro.wasm', 'velkaro.data',
    'icon-192.png', 'icon-512.png', 'service-worker.js'];
  let raw = 0, gz = 0;
  for (const name of files) {
    const bytes = fs.readFileSync(path.join(site, name));
    raw += bytes.length;
    gz += zlib.gzipSync(bytes, { level: 6 }).length;
  }
  console.log(`first visit: ${(raw / 1048576).toFixed(2)} MB, ${(gz / 1048576).toFixed(2)} MB gzipped (${files.length} files)`);

  const server = await serve();
  const base = `http://127.0.0.1:${server.address().port}/`;
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
    '--disable-component-update', '--no-first-run', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args });
  const open = async (address) => {
    const page = await browser.newPage();
    await page.setViewport({ width: 540, height: 960, deviceScaleFactor: 1 });
    await page.goto(address);
    return page;
  };
  try {
    // Time to the first frame: the game counts its frames; the first is drawn when it is 1.
    const page = await browser.newPage();
    await page.setViewport({ width: 540, height: 960, deviceScaleFactor: 1 });
    await page.evaluateOnNewDocument(() => {
      const poll = () => {
        if (typeof Module != 'undefined' && Module.calledRun && Module._velkaro_frame_count() >= 1) {
          window.firstFrameAt = performance.now();
        } else {
          requestAnimationFrame(poll);
        }
      };
      requestAnimationFrame(poll);
    });
    await page.goto(base + '?offline=1&data-dir=/tmp/bench');
    await page.waitForFunction(() => window.firstFrameAt !== undefined, { timeout: 60000 });
    console.log(`first frame: ${(await page.evaluate(() => window.firstFrameAt)).toFixed(0)} ms after navigation`);
    await page.close();

    const floor = async () => {
      const p = await open(base + 'floor.html');
      await new Promise((resolve) => setTimeout(resolve, 1000));
      const result = stats(await frameTimes(p, SECONDS / 2));
      await p.close();
      return result;
    };
    const before = await floor();
    const game = await open(base + '?autoplay=1&offline=1&data-dir=/tmp/bench');
    await new Promise((resolve) => setTimeout(resolve, 3000));
    const played = stats(await frameTimes(game, SECONDS));
    await game.close();
    const after = await floor();
    const floorMean = (before.mean + after.mean) / 2;
    console.log(`floor 540x960: mean ${before.mean.toFixed(2)} / ${after.mean.toFixed(2)} ms (before / after)`);
    console.log(`game  540x960: mean ${played.mean.toFixed(2)} ms, p99 ${played.p99.toFixed(2)} ms over ${played.frames} frames`);
    console.log(`ratio: ${(played.mean / floorMean).toFixed(2)} x the floor`);
  } finally {
    await browser.close();
    server.close();
  }

  const report = path.join(os.tmpdir(), `velkaro-heap-${process.pid}`);
  const data = fs.mkdtempSync(path.join(os.tmpdir(), 'velkaro-bench-'));
  const run = spawnSync(process.execPath, [path.join(site, 'velkaro.js'), '--headless', '--offline', '--autoplay', '30',
    '--data-dir', data], { encoding: 'utf8', env: { ...process.env, VELKARO_HEAP_REPORT: report } });
  const heap = Number(fs.readFileSync(report, 'utf8'));
  console.log(`campaign under Node: ${run.stdout.trim().split('\n').pop()}`);
  console.log(`wasm heap peak: ${(heap / 1048576).toFixed(0)} MB`);
  fs.rmSync(report);
  fs.rmSync(data, { recursive: true, force: true });
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
