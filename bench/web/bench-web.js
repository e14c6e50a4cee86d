// Frame times of the browser build beside a bare WebGL 2 page, in headless
// Chromium with a phone's screen emulated: the menu and the farm of level 1
// at DPR 1 and 3, at the page's own graphics level and with HIGH picked in
// the settings panel, then the bare page drawing the triangles, depth pass
// and view size the game's last farm frame used, at the game's backing-store
// size. Each run is a fresh browser (nothing stored), the game then the bare
// page, back to back. Run it under `taskset -c 0,1` for two cores.
// Usage: node bench-web.js BUILD_DIR [LABEL]   (RUNS=3 runs of each point)
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const puppeteer = require(path.join(__dirname, '../../tests/web/node_modules/puppeteer-core'));

const dir = path.resolve(process.argv[2] || 'build-web');
const label = process.argv[3] || 'all cores';
const runs = Math.max(1, Number(process.env.RUNS) || 3);
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream' };

function serve() {
  const server = http.createServer((req, res) => {
    const name = path.basename(decodeURIComponent(req.url.split('?')[0])) || 'index.html';
    const file = name === 'bare-webgl.html' ? path.join(__dirname, name) : path.join(dir, name);
    if (!fs.existsSync(file)) { res.writeHead(404); res.end(); return; }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((ok) => server.listen(0, '127.0.0.1', () => ok(server)));
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
async function waitFor(what, fn, timeout = 120000) {
  const end = Date.now() + timeout;
  for (;;) {
    const v = await fn();
    if (v) return v;
    if (Date.now() > end) throw new Error('timed out waiting for ' + what);
    await sleep(100);
  }
}

const ask = (page, fn, arg) => page.evaluate((fn, arg) =>
  Module.ccall(fn, fn === 'tractor_web_setting' ? 'number' : 'string', ['string'], [arg]), fn, arg);

async function tap(page, p) {
  const r = await waitFor(p, async () => {
    const s = await ask(page, 'tractor_web_rect', p);
    return s ? s.split(' ').map(Number) : null;
  });
  const scale = await page.evaluate(() => Module.canvas.clientWidth / Module.canvas.width);
  await page.touchscreen.tap((r[0] + r[2] / 2) * scale, (r[1] + r[3] / 2) * scale);
}
const waitScene = (page, name) =>
  waitFor('scene ' + name, async () => (await ask(page, 'tractor_web_scene', '')) === name);

// Each animation frame's work, timed from inside the page: the frame's
// callbacks, then a one-pixel read of the page's WebGL 2 canvas, which waits
// for the GPU's share (the software rasteriser's) so it is in the figure. Installed before any of
// the page's scripts run; the same for the game and the bare page.
function timeFrames() {
  const contexts = [];
  const get = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (kind, attrs) {
    const c = get.call(this, kind, attrs);
    if (c && kind === 'webgl2' && !contexts.includes(c)) contexts.push(c);
    return c;
  };
  const pixel = new Uint8Array(4);
  const finish = (c) => {
    const read = c.getParameter(c.READ_FRAMEBUFFER_BINDING), pack = c.getParameter(c.PIXEL_PACK_BUFFER_BINDING);
    c.bindFramebuffer(c.READ_FRAMEBUFFER, null);
    c.bindBuffer(c.PIXEL_PACK_BUFFER, null);
    c.readPixels(0, 0, 1, 1, c.RGBA, c.UNSIGNED_BYTE, pixel);
    c.bindBuffer(c.PIXEL_PACK_BUFFER, pack);
    c.bindFramebuffer(c.READ_FRAMEBUFFER, read);
  };
  const raf = window.requestAnimationFrame.bind(window);
  window.benchFrames = null;  // an array while frames are recorded
  window.requestAnimationFrame = (cb) => raf((now) => {
    const t = performance.now();
    cb(now);
    if (!window.benchFrames) return;
    for (const c of contexts) if (!c.isContextLost()) finish(c);
    window.benchFrames.push(performance.now() - t);
  });
}

// At least two seconds and ten frames of the page, the first three dropped.
async function frameTimes(page) {
  await page.evaluate(() => { window.benchFrames = []; });
  const t0 = Date.now();
  await waitFor('frames', async () =>
    Date.now() - t0 > 2000 && (await page.evaluate(() => window.benchFrames.length)) >= 13);
  return page.evaluate(() => { const v = window.benchFrames.slice(3); window.benchFrames = null; return v; });
}
const median = (v) => { const s = [...v].sort((a, b) => a - b); return s[Math.floor((s.length - 1) / 2)]; };

function launch() {
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--headless=new', '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
           '--autoplay-policy=no-user-gesture-required'],
  });
}
const phone = (dpr) => ({ width: 844, height: 390, deviceScaleFactor: dpr, hasTouch: true, isMobile: true });

// One run of the game: page load, the start tap, the menu's first frame, the
// menu's frames, HIGH picked when asked, level 1's farm and its frames.
async function gameRun(url, dpr, high) {
  const browser = await launch();
  try {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(timeFrames);
    await page.setViewport(phone(dpr));
    const t0 = Date.now();
    await page.goto(url);
    await page.waitForSelector('#start:not(.hidden)', { timeout: 120000 });
    const loaded = Date.now() - t0;
    // The menu's first frame: the first animation frame after the scene
    // became the menu, seen from inside the page.
    const box = await (await page.$('#play')).boundingBox();
    const firstMenu = page.evaluate(() => new Promise((done) => {
      const t = performance.now();
      const tick = () => {
        let s = '';
        try { s = Module.ccall('tractor_web_scene', 'string', [], []); } catch (e) { s = ''; }
        if (s === 'main') requestAnimationFrame(() => done(performance.now() - t));
        else requestAnimationFrame(tick);
      };
      requestAnimationFrame(tick);
    }));
    await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    const toMenu = await firstMenu;
    await sleep(500);
    const menu = await frameTimes(page);
    if (high) {
      await tap(page, '/Canvas/MainPanel/Small/SettingsButton');
      // Each tap steps the level on once; the next waits until it was taken.
      const level = () => ask(page, 'tractor_web_setting', 'Graphics');
      for (let i = 0, was = await level(); i < 3 && was !== 2; ++i) {
        await tap(page, '/Canvas/SettingsPanel/Board/GraphicsButton');
        const before = was;
        await waitFor('the graphics level to change', async () => (was = await level()) !== before);
      }
      await tap(page, '/Canvas/SettingsPanel/Board/BackButton');
    }
    await tap(page, '/Canvas/MainPanel/PlayButton');
    await tap(page, '/Canvas/LevelPanel/PageOne/Level1');
    await tap(page, '/Canvas/VehiclePanel/StartButton');
    await waitScene(page, 'Gameplay');
    const close = await waitFor('the interstitial', async () => {
      const r = await ask(page, 'tractor_web_ad_close', '');
      return r ? r.split(' ').map(Number) : null;
    });
    const scale = await page.evaluate(() => Module.canvas.clientWidth / Module.canvas.width);
    await page.touchscreen.tap((close[0] + close[2] / 2) * scale, (close[1] + close[3] / 2) * scale);
    await tap(page, '/UI/InstructionPanel/Board/StartButton');
    await waitFor('the drive controls', () => ask(page, 'tractor_web_rect', '/UI/Drive/Pedals/Gas'));
    await sleep(1000);
    const farm = await frameTimes(page);
    const r = (await ask(page, 'tractor_web_render', '')).split(' ');
    const canvas = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    return {
      loaded, toMenu, menu: median(menu), farm: median(farm), canvas,
      stats: { tris: +r[0], stris: +r[1], shadow: +r[2], vw: +r[3], vh: +r[4], level: r[5] },
    };
  } finally {
    await browser.close();
  }
}

// The bare page drawing what the game's farm frame drew, at the same size.
async function bareRun(url, dpr, game) {
  const browser = await launch();
  try {
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(timeFrames);
    await page.setViewport(phone(dpr));
    const s = game.stats;
    const q = new URLSearchParams({ w: game.canvas[0], h: game.canvas[1], vw: s.vw, vh: s.vh,
                                    tris: s.tris - s.stris, stris: s.stris, shadow: s.shadow });
    await page.goto(url + 'bare-webgl.html?' + q);
    await page.waitForFunction('window.bareReady === true', { timeout: 60000 });
    await sleep(500);
    return median(await frameTimes(page));
  } finally {
    await browser.close();
  }
}

const mmm = (v) => {
  const s = [...v].sort((a, b) => a - b);
  const f = (x) => x.toFixed(1);
  return f(s[0]) + ' / ' + f(s[Math.floor((s.length - 1) / 2)]) + ' / ' + f(s[s.length - 1]);
};

async function point(url, dpr, high) {
  const game = [], bare = [];
  for (let i = 0; i < runs; ++i) {
    const g = await gameRun(url, dpr, high);
    game.push(g);
    bare.push(await bareRun(url, dpr, g));
  }
  const g0 = game[game.length - 1];
  const ratios = game.map((g, i) => g.farm / bare[i]);
  console.log(' DPR ' + dpr + ', ' + (high ? 'HIGH picked' : 'graphics ' + g0.stats.level + ' (the page\'s own)') +
              ', backing store ' + g0.canvas.join('x') + ', 3D view ' + g0.stats.vw + 'x' + g0.stats.vh +
              ', ' + g0.stats.tris + ' triangles of which ' + g0.stats.stris + ' in the ' +
              (g0.stats.shadow ? g0.stats.shadow + ' px sun depth pass' : 'depth pass (no shadows)'));
  console.log('   page load to the start screen   ' + mmm(game.map((g) => g.loaded)) + ' ms');
  console.log('   start tap to the menu\'s first frame ' + mmm(game.map((g) => g.toMenu)) +
              ' ms (the loading scene\'s 2 s wait included)');
  console.log('   menu frame                      ' + mmm(game.map((g) => g.menu)) + ' ms (median of each run)');
  console.log('   farm frame                      ' + mmm(game.map((g) => g.farm)) + ' ms');
  console.log('   bare WebGL page, same frame     ' + mmm(bare) + ' ms');
  console.log('   farm / bare (run by run)        ' + mmm(ratios) + ' x (goal 1.3)');
}

async function main() {
  const server = await serve();
  const url = 'http://127.0.0.1:' + server.address().port + '/';
  console.log('Browser build in headless Chromium (SwiftShader), phone 844x390 emulated, ' + label +
              '; min / median / max of ' + runs + ' runs, each frame timed to a pixel read');
  try {
    for (const dpr of [1, 3])
      for (const high of [false, true]) await point(url, dpr, high);
  } finally {
    server.close();
  }
}
main().catch((e) => { console.error('bench-web: ' + e.message); process.exit(1); });
