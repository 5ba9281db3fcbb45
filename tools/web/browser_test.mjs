// SPDX-License-Identifier: MIT
// The browser build played in headless Chromium: serves the built page on this machine, waits for the
// title, reaches truc1 with the keyboard as a player does (a fresh save passes the intro story), checks
// that the ninja runs right on the arrow key, takes a screenshot, measures the download, the time to
// the title and the frame time in truc1, then reloads the page and finds the save made before the
// reload (the intro is not shown again). Any console error, page error or failed request fails it.
//
//   node tools/web/browser_test.mjs --site build/web/site [--shots docs/screenshots] [--metrics out.json]
//
// Chromium: $BN_CHROMIUM, else chromium (or chromium-browser) on PATH.
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const VIEW = { width: 1280, height: 720 };
const TITLE_TIMEOUT_MS = 60000;  // download, start-up and the boot scene, on a slow CI machine
const SCENE_TIMEOUT_MS = 20000;
const PRESS_INTERVAL_MS = 1500;  // between presses of Enter on the way to truc1
const MAX_PRESSES = 12;
const RUN_MS = 1000;             // the arrow key, then the touch arrow, held in truc1
const MIN_RUN_METRES = 0.5;      // the ninja covers at least this much of it
const FRAME_SAMPLE_MS = 4000;    // frame times measured over this long in truc1

function option(name, fallback) {
  const i = process.argv.indexOf(name);
  return i > 0 && i + 1 < process.argv.length ? process.argv[i + 1] : fallback;
}

function findChromium() {
  if (process.env.BN_CHROMIUM) return process.env.BN_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch { /* next */ }
  }
  throw new Error('no chromium on PATH (set BN_CHROMIUM)');
}

// The page server (tools/web/serve.py) on a free port; resolves to its address.
function startServer(site) {
  const here = path.dirname(new URL(import.meta.url).pathname);
  const server = spawn('python3', [path.join(here, 'serve.py'), '--port', '0', '--quiet', '--test-endpoints', site],
                       { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    let out = '';
    server.on('exit', (code) => reject(new Error(`the page server ended (${code})`)));
    server.stdout.on('data', (d) => {
      out += d;
      const m = /http:\/\/[\d.]+:(\d+)\//.exec(out);
      if (m) resolve({ server, url: m[0] });
    });
  });
}

// An address on this machine where nothing listens (a port just freed).
function deadAddress() {
  return new Promise((resolve) => {
    const probe = net.createServer().listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(`http://127.0.0.1:${port}/echo`));
    });
  });
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

class Game {
  constructor(page) { this.page = page; }
  state() {
    return this.page.evaluate(() => (typeof Module !== 'undefined' && Module.calledRun
                                     ? JSON.parse(UTF8ToString(Module._bn_web_state())) : { running: false }));
  }
  async query(cmd) {
    const answer = await this.page.evaluate((line) => {
      const text = Module.ccall('bn_web_query', 'string', ['string'], [line]);
      return JSON.parse(text);
    }, JSON.stringify(cmd));
    if (!answer.ok) throw new Error(`${JSON.stringify(cmd)}: ${answer.error}`);
    return answer;
  }
  async waitScene(name, timeoutMs = SCENE_TIMEOUT_MS) {
    const end = Date.now() + timeoutMs;
    let s;
    while (Date.now() < end) {
      s = await this.state();
      if (s.running && s.scene === name) return s;
      await sleep(100);
    }
    throw new Error(`scene ${name} not reached in ${timeoutMs} ms (last state ${JSON.stringify(s)})`);
  }
  async ninjaX() {
    const found = await this.query({ cmd: 'find', name: 'NinjaPlayer' });
    if (!found.paths.length) throw new Error('no NinjaPlayer in the scene');
    const pos = await this.query({ cmd: 'get', object: found.paths[0], component: 'Transform', field: 'position' });
    return pos.value[0];
  }
  async position(object) {
    return (await this.query({ cmd: 'get', object, component: 'Transform', field: 'position' })).value;
  }
  // Where the right arrow of the touch controls is on the page: the sprite lit while its right half
  // is held, seen through the camera that casts the touches. The controls follow the HUD's panel
  // (higher with a banner), so the point is asked of the game rather than fixed.
  async touchRightArrow() {
    const arrows = (await this.query({ cmd: 'find', component: 'Touch_BTN_Arrows' })).paths;
    const cameras = (await this.query({ cmd: 'find', component: 'CameraTouchControl' })).paths;
    if (!arrows.length || !cameras.length) throw new Error('no touch arrows or no touch camera in the scene');
    const lit = await this.query({ cmd: 'get', object: arrows[0], component: 'Touch_BTN_Arrows',
                                   field: 'ButtonLeft_EnableSprite' });
    const sprite = String(lit.value).replace(/:[^:/]*$/, '');
    const world = await this.position(sprite);
    const cam = await this.position(cameras[0]);
    const size = (await this.query({ cmd: 'get', object: cameras[0], component: 'Camera',
                                     field: 'orthographicSize' })).value;
    return this.page.evaluate((world, cam, size) => {
      // Game pixels (origin bottom left) to page pixels; the canvas holds the game's logical size.
      const canvas = Module.canvas;
      const r = canvas.getBoundingClientRect();
      const ppu = canvas.height / (2 * size);
      const gx = (world[0] - cam[0]) * ppu + canvas.width / 2;
      const gy = (world[1] - cam[1]) * ppu + canvas.height / 2;
      return { x: r.left + gx * r.width / canvas.width, y: r.top + (canvas.height - gy) * r.height / canvas.height };
    }, world, cam, size);
  }
  async press(key, holdMs = 80) {
    await this.page.keyboard.down(key);
    await sleep(holdMs);
    await this.page.keyboard.up(key);
  }
  // Presses Enter until the scene is `name`; the scenes passed on the way, in order.
  async enterUntil(name) {
    const passed = [];
    for (let i = 0; i < MAX_PRESSES; ++i) {
      const s = await this.state();
      if (s.scene && passed[passed.length - 1] !== s.scene) passed.push(s.scene);
      if (s.scene === name) return passed;
      await this.press('Enter');
      await sleep(PRESS_INTERVAL_MS);
    }
    const s = await this.state();
    if (s.scene === name) return passed.concat(name);
    throw new Error(`Enter did not lead to ${name}: scenes ${passed.join(' -> ')}`);
  }
}

// The game's HTTP client (the browser's requests behind the desktop's interface) against the page
// server: one case per rule. `expect` holds the status and body, or a piece of the error.
async function checkHttpClient(page, url, deadUrl, problems) {
  const base = url.replace(/\/$/, '');
  const cases = [
    { name: 'loopback http allowed', url: `${base}/echo`, plain: true, status: 200, body: 'name=value&text=a%20b%26c' },
    { name: 'loopback http not allowed', url: `${base}/echo`, plain: false, error: 'not allowed by the settings' },
    { name: 'plain http elsewhere', url: 'http://example.invalid/echo', plain: true, error: 'only https addresses' },
    { name: 'not http', url: 'ftp://127.0.0.1/x', plain: true, error: 'is not an https address' },
    { name: 'answer too long', url: `${base}/big`, plain: true, error: 'longer than 65536 bytes' },
    { name: 'nobody answers', url: deadUrl, plain: true, error: 'no answer', status: 0 },
  ];
  for (const c of cases) {
    const answer = await page.evaluate(async (c) => {
      if (!Module.ccall('bn_web_http_post', 'boolean', ['string', 'boolean'], [c.url, c.plain])) return null;
      for (;;) {
        const text = Module.ccall('bn_web_http_answer', 'string', [], []);
        if (text) return JSON.parse(text);
        await new Promise((r) => setTimeout(r, 20));
      }
    }, c);
    const wrong = !answer ? 'no request started'
      : c.error !== undefined && !answer.error.includes(c.error) ? `error "${answer.error}", wanted "${c.error}"`
      : c.error === undefined && answer.error ? `error "${answer.error}"`
      : c.status !== undefined && answer.status !== c.status ? `status ${answer.status}, wanted ${c.status}`
      : c.body !== undefined && answer.body !== c.body ? `body "${answer.body}", wanted "${c.body}"` : '';
    if (wrong) problems.push(`HTTP client, ${c.name}: ${wrong}`);
  }
  console.log(`HTTP client: ${cases.length} cases checked`);
}

// Frame times seen by the page (requestAnimationFrame) and frames the game ticked, over `ms`.
async function measureFrames(page, game, ms) {
  const before = await game.state();
  const times = await page.evaluate((ms) => new Promise((resolve) => {
    const deltas = [];
    let last = performance.now();
    const end = last + ms;
    const step = (t) => {
      deltas.push(t - last);
      last = t;
      if (t < end) requestAnimationFrame(step); else resolve(deltas);
    };
    requestAnimationFrame(step);
  }), ms);
  const after = await game.state();
  times.shift();
  times.sort((a, b) => a - b);
  const mean = times.reduce((a, b) => a + b, 0) / times.length;
  return {
    meanMs: +mean.toFixed(2),
    p95Ms: +times[Math.floor(times.length * 0.95)].toFixed(2),
    fps: +(1000 / mean).toFixed(1),
    gameFramesPerSecond: +((after.frames - before.frames) / (ms / 1000)).toFixed(1),
    // Of each frame, the part spent in the game's own callback (input, tick, draw calls).
    gameMsPerFrame: +((after.busyMs - before.busyMs) / Math.max(1, after.frames - before.frames)).toFixed(2),
  };
}

async function main() {
  const site = option('--site', 'build/web/site');
  const shots = option('--shots', '');
  const metricsFile = option('--metrics', '');
  const problems = [];
  const { server, url } = await startServer(site);
  const deadUrl = await deadAddress();
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'bn-chromium-'));
  const args = [
    '--headless=new', '--no-first-run', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--disable-quic', '--disable-default-apps', '--autoplay-policy=no-user-gesture-required',
    '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    `--window-size=${VIEW.width},${VIEW.height}`,
  ];
  // Chromium refuses to start as root with its sandbox; users run it with the sandbox on.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: findChromium(), args, headless: true,
                                           userDataDir: profile, defaultViewport: { ...VIEW, hasTouch: true } });
  const metrics = {};
  try {
    const page = await browser.newPage();
    page.on('console', (m) => {
      // The runtime reports an abort as a warning line before it stops the page, and overlapping
      // IndexedDB syncs (the saves run one at a time, and none while they load) as another.
      if (m.type() === 'error' || m.text().startsWith('Aborted(') || m.text().includes('FS.syncfs operations in flight'))
        problems.push(`console ${m.type()}: ${m.text()}`);
      if (process.env.BN_WEB_TEST_VERBOSE) console.log(`console.${m.type()}: ${m.text()}`);
    });
    page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
    page.on('requestfailed', (r) => {
      if (r.url() !== deadUrl) problems.push(`request failed: ${r.url()} ${r.failure()?.errorText}`);
    });
    page.on('response', (r) => { if (r.status() >= 400) problems.push(`HTTP ${r.status()}: ${r.url()}`); });
    // Bytes on the wire (after gzip) as the network reports them.
    const cdp = await page.createCDPSession();
    await cdp.send('Network.enable');
    let wireBytes = 0;
    cdp.on('Network.loadingFinished', (e) => { wireBytes += e.encodedDataLength; });
    const game = new Game(page);

    const t0 = Date.now();
    await page.goto(url);
    for (const end = t0 + TITLE_TIMEOUT_MS; Date.now() < end && !(await game.state()).running;) await sleep(50);
    metrics.timeToFirstFrameMs = Date.now() - t0;  // download, compile, content unpacked, saves read
    metrics.bytesBeforeFirstFrame = wireBytes;
    await game.waitScene('Title', TITLE_TIMEOUT_MS);
    metrics.timeToTitleMs = Date.now() - t0;
    metrics.bytesBeforeTitle = wireBytes;
    console.log(`first frame after ${metrics.timeToFirstFrameMs} ms, title after ${metrics.timeToTitleMs} ms, ` +
                `${(wireBytes / 1e6).toFixed(1)} MB downloaded`);

    await checkHttpClient(page, url, deadUrl, problems);

    // A fresh save: the title leads to the intro story, whose start is saved.
    const firstRoute = await game.enterUntil('truc1');
    console.log(`to truc1: ${firstRoute.join(' -> ')}`);
    if (!firstRoute.includes('cot1')) problems.push(`a fresh save did not show the intro (${firstRoute.join(' -> ')})`);
    await sleep(1000);  // the level settles (camera, intro of the lesson)
    const x0 = await game.ninjaX();
    await game.press('ArrowRight', RUN_MS);
    const x1 = await game.ninjaX();
    console.log(`ninja x ${x0.toFixed(2)} -> ${x1.toFixed(2)} after ${RUN_MS} ms of the right arrow key`);
    if (!(x1 - x0 >= MIN_RUN_METRES)) problems.push(`the ninja did not run right on the key (x ${x0} -> ${x1})`);
    const touchRight = await game.touchRightArrow();
    console.log(`touch right arrow at page (${touchRight.x.toFixed(0)}, ${touchRight.y.toFixed(0)})`);
    await page.touchscreen.touchStart(touchRight.x, touchRight.y);
    await sleep(RUN_MS);
    await page.touchscreen.touchEnd();
    const x2 = await game.ninjaX();
    console.log(`ninja x ${x1.toFixed(2)} -> ${x2.toFixed(2)} after ${RUN_MS} ms on the touch arrow`);
    if (!(x2 - x1 >= MIN_RUN_METRES)) problems.push(`the ninja did not run right on a touch (x ${x1} -> ${x2})`);
    if (shots) {
      fs.mkdirSync(shots, { recursive: true });
      await page.screenshot({ path: path.join(shots, 'web-truc1.png') });
    }
    metrics.truc1 = await measureFrames(page, game, FRAME_SAMPLE_MS);
    console.log(`truc1 frames: ${JSON.stringify(metrics.truc1)}`);

    // The save reaches IndexedDB, then survives the reload.
    const saved = await page.evaluate(() => Module.bnSaves.syncs);
    if (!(saved > 0)) problems.push('no save reached IndexedDB');
    await page.reload();
    await game.waitScene('Title', TITLE_TIMEOUT_MS);
    const kept = await game.query({ cmd: 'prefs.get', key: 'CotTruyen' });
    if (kept.value === null) problems.push('the save made before the reload is gone (CotTruyen missing)');
    await game.press('Enter');
    const end = Date.now() + SCENE_TIMEOUT_MS;
    let after = await game.state();
    while (Date.now() < end && after.scene === 'Title') { await sleep(100); after = await game.state(); }
    console.log(`after the reload the title leads to ${after.scene}`);
    if (after.scene === 'cot1') problems.push('after the reload the intro story showed again: the save was lost');
  } finally {
    await browser.close();
    server.kill();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  if (metricsFile) fs.writeFileSync(metricsFile, JSON.stringify(metrics, null, 2) + '\n');
  if (problems.length) {
    console.error(`browser test FAILED:\n  ${problems.join('\n  ')}`);
    process.exit(1);
  }
  console.log('browser test passed');
}

main().catch((e) => {
  console.error(`browser test FAILED: ${e.stack || e}`);
  process.exit(1);
});
