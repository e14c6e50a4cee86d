// Plays the browser build in headless Chromium the way a player on a phone
// would: taps through the menu, drives by keys and by two fingers at once,
// pauses, quits, and checks that a setting survives a reload. Every act is a
// real touch or key event; the game is only asked where its controls are.
// Usage: node browser-test.js BUILD_DIR   (screenshots go to BUILD_DIR/browser-test)
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const puppeteer = require('puppeteer-core');

const dir = path.resolve(process.argv[2] || 'build-web');
const shots = path.join(dir, 'browser-test');
fs.mkdirSync(shots, { recursive: true });
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream' };

function serve() {
  const server = http.createServer((req, res) => {
    const name = path.basename(decodeURIComponent(req.url.split('?')[0])) || 'index.html';
    const file = path.join(dir, name);
    if (!fs.existsSync(file)) { res.writeHead(404); res.end(); return; }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((ok) => server.listen(0, '127.0.0.1', () => ok(server)));
}

let passed = 0, failed = 0;
function check(what, ok, detail) {
  if (ok) { passed++; console.log('ok   ' + what); }
  else { failed++; console.log('FAIL ' + what + (detail ? ': ' + detail : '')); }
}

async function waitFor(page, what, fn, timeout = 30000) {
  const end = Date.now() + timeout;
  for (;;) {
    const v = await fn();
    if (v) return v;
    if (Date.now() > end) throw new Error('timed out waiting for ' + what);
    await new Promise((r) => setTimeout(r, 100));
  }
}

const ask = (page, fn, arg) => page.evaluate((fn, arg) =>
  Module.ccall(fn, fn === 'tractor_web_setting' ? 'number' : 'string', ['string'], [arg]), fn, arg);

// The centre of a control in page (CSS) pixels, once it is shown.
async function controlAt(page, p) {
  const r = await waitFor(page, p, async () => {
    const s = await ask(page, 'tractor_web_rect', p);
    return s ? s.split(' ').map(Number) : null;
  });
  const scale = await page.evaluate(() => Module.canvas.clientWidth / Module.canvas.width);
  return { x: (r[0] + r[2] / 2) * scale, y: (r[1] + r[3] / 2) * scale };
}

async function tap(page, p) {
  const at = await controlAt(page, p);
  await page.touchscreen.tap(at.x, at.y);
}

const scene = (page) => ask(page, 'tractor_web_scene', '');
const waitScene = (page, name) => waitFor(page, 'scene ' + name, async () => (await scene(page)) === name, 60000);
const position = async (page, p) => (await ask(page, 'tractor_web_position', p)).split(' ').map(Number);
// Frames the page drew in two seconds, as a figure (no limit is checked).
const fps = (page) => page.evaluate(() => new Promise((done) => {
  let n = 0;
  const t0 = performance.now();
  const tick = () => { n++; if (performance.now() - t0 < 2000) requestAnimationFrame(tick); else done(n / 2); };
  requestAnimationFrame(tick);
}));
const shot = (page, name) => page.screenshot({ path: path.join(shots, name + '.png') });

async function startGame(page, url) {
  await page.goto(url);
  await page.waitForSelector('#start:not(.hidden)', { timeout: 120000 });
  const box = await (await page.$('#play')).boundingBox();
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
  await waitScene(page, 'main');
  await new Promise((r) => setTimeout(r, 500));
}

// A browser without WebGL 2 gets the page's message, not a broken game.
async function noWebGl2(url) {
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--headless=new', '--no-sandbox', '--disable-webgl2'],
  });
  try {
    const page = await browser.newPage();
    await page.goto(url);
    const shown = await page.waitForSelector('#nogl:not(.hidden)', { timeout: 10000 }).then(() => true, () => false);
    check('without WebGL 2 the page says so', shown);
    await shot(page, '13-no-webgl2');
  } finally {
    await browser.close();
  }
}

async function main() {
  const server = await serve();
  const url = 'http://127.0.0.1:' + server.address().port + '/';
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--headless=new', '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
           '--autoplay-policy=no-user-gesture-required'],
  });
  const errors = [];
  let slowTouches = 0;
  try {
    const page = await browser.newPage();
    page.on('console', (m) => {
      if (process.env.VERBOSE) console.log('console: ' + m.text());
      // Chrome stops letting a page cancel a touch when a frame takes long,
      // as software-rendered frames here do; counted apart, not as the game's.
      if (/^Ignored attempt to cancel a touch/.test(m.text())) { slowTouches++; return; }
      // The game's own error lines count as much as the browser's.
      if (m.type() === 'error' || /^error:/.test(m.text())) errors.push(m.text());
    });
    page.on('pageerror', (e) => errors.push(String(e)));
    await page.setViewport({ width: 960, height: 540, hasTouch: true });
    const t0 = Date.now();
    await startGame(page, url);
    console.log('page load to menu (with the tap): ' + ((Date.now() - t0) / 1000).toFixed(1) + ' s');
    await shot(page, '01-menu');
    console.log('menu: ' + (await fps(page)) + ' frames a second');

    // A setting changed by touch, to be found again after the reload.
    await tap(page, '/Canvas/MainPanel/Small/SoundOn');
    await waitFor(page, 'sound off', async () => (await ask(page, 'tractor_web_setting', 'Sound')) === 0);
    check('sound off by touch', true);

    await tap(page, '/Canvas/MainPanel/PlayButton');
    await controlAt(page, '/Canvas/LevelPanel/PageOne/Level1');
    await shot(page, '02-levels');
    await tap(page, '/Canvas/LevelPanel/PageOne/Level1');
    await controlAt(page, '/Canvas/VehiclePanel/StartButton');
    await shot(page, '03-picker');
    await tap(page, '/Canvas/VehiclePanel/StartButton');
    await waitScene(page, 'Gameplay');
    check('PLAY, a level and START by touch reach the farm', true);
    // The interstitial shown on the way in is closed by its X, as a player would.
    const close = await waitFor(page, 'the interstitial', async () => {
      const r = await ask(page, 'tractor_web_ad_close', '');
      return r ? r.split(' ').map(Number) : null;
    });
    await shot(page, '04-interstitial');
    const scale = await page.evaluate(() => Module.canvas.clientWidth / Module.canvas.width);
    const closeAt = { x: close[0] * scale, y: close[1] * scale, side: close[2] * scale };
    const view = await page.evaluate(() => ({ w: window.innerWidth, h: window.innerHeight }));
    check('the close control is a finger wide and well inside the screen',
          closeAt.side >= 48 && closeAt.x >= 0.05 * view.w && closeAt.x + closeAt.side <= 0.95 * view.w &&
          closeAt.y >= 0.02 * view.h,
          closeAt.side.toFixed(0) + ' CSS px at ' + closeAt.x.toFixed(0) + ',' + closeAt.y.toFixed(0));
    await page.touchscreen.tap((close[0] + close[2] / 2) * scale, (close[1] + close[3] / 2) * scale);
    await waitFor(page, 'the interstitial to close', async () => !(await ask(page, 'tractor_web_ad_close', '')));
    check('the interstitial closes by touch', true);
    await tap(page, '/UI/InstructionPanel/Board/StartButton');
    await controlAt(page, '/UI/Drive/Pedals/Gas');
    await new Promise((r) => setTimeout(r, 500));
    await shot(page, '05-farm');
    console.log('farm: ' + (await fps(page)) + ' frames a second');

    const tractor = '/Tractors/Tractor1';
    const dist = (a, b) => Math.hypot(a[0] - b[0], a[2] - b[2]);
    let from = await position(page, tractor);
    await page.keyboard.down('ArrowUp');
    await new Promise((r) => setTimeout(r, 2500));
    await page.keyboard.up('ArrowUp');
    let to = await position(page, tractor);
    check('the Up key drives the tractor', dist(from, to) > 1, 'moved ' + dist(from, to).toFixed(2) + ' m');
    await shot(page, '06-keys');

    // Two fingers at once: gas and steering right.
    const gas = await controlAt(page, '/UI/Drive/Pedals/Gas');
    const right = await controlAt(page, '/UI/Drive/Buttons/Right');
    from = await position(page, tractor);
    const fingers = [await page.touchscreen.touchStart(gas.x, gas.y),
                     await page.touchscreen.touchStart(right.x, right.y)];
    await new Promise((r) => setTimeout(r, 2500));
    await shot(page, '07-two-fingers');
    for (const f of fingers) await f.end();
    to = await position(page, tractor);
    check('gas and steer by two fingers drive the tractor', dist(from, to) > 1, 'moved ' + dist(from, to).toFixed(2) + ' m');

    // Tilt: the control-mode button cycles wheel, then tilt; the phone's
    // motion events steer, and a small lean (inside the dead zone) does not.
    await tap(page, '/UI/ControlMode/ster');
    await tap(page, '/UI/ControlMode/tillt');
    await controlAt(page, '/UI/ControlMode/Both');
    const turn = async (sideways) => {
      await page.evaluate((x) => {
        window.tiltTimer = setInterval(() => window.dispatchEvent(new DeviceMotionEvent('devicemotion',
          { accelerationIncludingGravity: { x: x, y: 0, z: 9.8 } })), 50);
      }, sideways);
      const at = await controlAt(page, '/UI/Drive/Pedals/Gas');
      const finger = await page.touchscreen.touchStart(at.x, at.y);
      const p0 = await position(page, tractor);
      await new Promise((r) => setTimeout(r, 1500));
      const p1 = await position(page, tractor);
      await new Promise((r) => setTimeout(r, 1500));
      const p2 = await position(page, tractor);
      await finger.end();
      await page.evaluate(() => clearInterval(window.tiltTimer));
      const a = Math.atan2(p1[2] - p0[2], p1[0] - p0[0]), b = Math.atan2(p2[2] - p1[2], p2[0] - p1[0]);
      return Math.abs(((b - a + 3 * Math.PI) % (2 * Math.PI)) - Math.PI) * 180 / Math.PI;
    };
    const steady = await turn(0.4);
    await shot(page, '08-tilt');
    const leaning = await turn(4);
    console.log('heading change: ' + steady.toFixed(1) + ' degrees inside the dead zone, ' +
                leaning.toFixed(1) + ' degrees leaning');
    check('tilting the phone steers, a small lean does not', leaning > 10 && steady < 3,
          steady.toFixed(1) + ' / ' + leaning.toFixed(1) + ' degrees');

    await tap(page, '/UI/Hud/PauseButton');
    await controlAt(page, '/UI/PausePanel');
    const held = await position(page, tractor);
    await new Promise((r) => setTimeout(r, 500));
    check('pause holds the tractor', dist(held, await position(page, tractor)) < 0.01);
    await shot(page, '09-paused');

    // A phone's Back reaches the game as Escape: it closes the pause's ad
    // when one is up, then resumes the drive; the page stays.
    const back = () => page.evaluate(() => history.back());
    if (await ask(page, 'tractor_web_ad_close', '')) {
      await back();
      await waitFor(page, 'Back to close the ad', async () => !(await ask(page, 'tractor_web_ad_close', '')));
    }
    await back();
    await waitFor(page, 'Back to resume', async () => !(await ask(page, 'tractor_web_rect', '/UI/PausePanel')));
    check("a phone's Back closes the ad, then resumes the drive", (await scene(page)) === 'Gameplay');

    // A reload keeps the setting written in the first page load.
    await startGame(page, url);
    check('sound stays off after a reload', (await ask(page, 'tractor_web_setting', 'Sound')) === 0);
    await controlAt(page, '/Canvas/MainPanel/Small/SoundOff');
    await shot(page, '10-after-reload');

    // RATE's link opens in a new tab (the tab's own loading is not followed).
    const opened = browser.waitForTarget((t) => t.url().startsWith('https://example.com/'), { timeout: 10000 });
    await tap(page, '/Canvas/MainPanel/Small/RateButton');
    const tab = await opened.then((t) => t, () => null);
    check('a link opens in a new tab', tab !== null);
    if (tab) { const p = await tab.page(); if (p) await p.close(); }
    await page.bringToFront();

    await tap(page, '/Canvas/MainPanel/Small/QuitButton');
    await tap(page, '/Canvas/ConfirmPanel/Board/Yes');
    await page.waitForSelector('#start:not(.hidden)', { timeout: 10000 });
    check('QUIT returns to the start screen', true);
    await shot(page, '11-quit');
    // The start screen's tap starts the game again in the same page.
    const again = await (await page.$('#play')).boundingBox();
    await page.touchscreen.tap(again.x + again.width / 2, again.y + again.height / 2);
    await waitScene(page, 'main');
    check('the game starts again after QUIT', true);

    // A phone held sideways (the new screen reloads the page): the menu fills
    // the screen at the phone's pixel density, banners beside the buttons.
    await page.setViewport({ width: 844, height: 390, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
    await startGame(page, url);
    const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    check('the canvas fills a phone screen at its density', size[0] === 1688 && size[1] === 780, size.join('x'));
    await shot(page, '12-phone-menu');
    await noWebGl2(url);
  } catch (e) {
    check('the run', false, e.message);
  } finally {
    check('no error in the console', errors.length === 0, errors.join(' | '));
    if (slowTouches) console.log('touches the browser made uncancellable after slow frames: ' + slowTouches);
    await browser.close();
    server.close();
  }
  console.log(passed + ' passed, ' + failed + ' failed');
  process.exit(failed ? 1 : 0);
}
main();
