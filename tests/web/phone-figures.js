// Prints the browser build's phone figures (no pass or fail): the time to
// "Tap to play" under emulated Fast and Slow 4G with an empty cache, and the
// farm's frame rate on emulated phones, with the canvas size the graphics
// level chose. Run under `taskset -c 0,1` for a two-core phone.
// Usage: node phone-figures.js BUILD_DIR
'use strict';
const { spawn } = require('child_process');
const path = require('path');
const puppeteer = require('puppeteer-core');

const dir = path.resolve(process.argv[2] || 'build-web');
const phones = [
  { name: '844x390 at density 3', width: 844, height: 390, deviceScaleFactor: 3 },
  { name: '640x360 at density 2', width: 640, height: 360, deviceScaleFactor: 2 },
  { name: '1024x768 at density 2', width: 1024, height: 768, deviceScaleFactor: 2 },
];

function serve() {
  const child = spawn('python3', [path.join(__dirname, '../../tools/web/serve.py'), dir, '0', '127.0.0.1'],
                      { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((ok) => child.stdout.once('data', (d) => ok({ child, port: /port (\d+)/.exec(String(d))[1] })));
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const rect = (page, p) => page.evaluate((p) => Module.ccall('tractor_web_rect', 'string', ['string'], [p]), p);

async function tap(page, p) {
  let r = '';
  for (let i = 0; i < 600 && !r; i++) { r = await rect(page, p); if (!r) await sleep(100); }
  if (!r) throw new Error('no ' + p);
  const [x, y, w, h] = r.split(' ').map(Number);
  const scale = await page.evaluate(() => Module.canvas.clientWidth / Module.canvas.width);
  await page.touchscreen.tap((x + w / 2) * scale, (y + h / 2) * scale);
}

async function loadTime(browser, url, network) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 844, height: 390, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
  await page.emulateNetworkConditions(puppeteer.PredefinedNetworkConditions[network]);
  const t0 = Date.now();
  await page.goto(url, { timeout: 180000 });
  await page.waitForSelector('#start:not(.hidden)', { timeout: 180000 });
  const s = (Date.now() - t0) / 1000;
  await context.close();
  return s;
}

async function farmFps(browser, url, phone) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ ...phone, hasTouch: true, isMobile: true });
  await page.goto(url);
  await page.waitForSelector('#start:not(.hidden)', { timeout: 180000 });
  await page.tap('#play');
  await tap(page, '/Canvas/MainPanel/PlayButton');
  await tap(page, '/Canvas/LevelPanel/PageOne/Level1');
  await tap(page, '/Canvas/VehiclePanel/StartButton');
  let close = '';
  while (!close) { close = await page.evaluate(() => Module.ccall('tractor_web_ad_close', 'string', [], [])); await sleep(100); }
  const [x, y, w, h] = close.split(' ').map(Number);
  const scale = await page.evaluate(() => Module.canvas.clientWidth / Module.canvas.width);
  await page.touchscreen.tap((x + w / 2) * scale, (y + h / 2) * scale);
  await tap(page, '/UI/InstructionPanel/Board/StartButton');
  await rect(page, '/UI/Drive/Pedals/Gas');
  await sleep(2000);
  const out = await page.evaluate(() => new Promise((done) => {
    const g0 = Module.ccall('tractor_web_game_time', 'number', [], []);
    let n = 0;
    const t0 = performance.now();
    const tick = () => {
      n++;
      const t = performance.now() - t0;
      if (t < 4000) { requestAnimationFrame(tick); return; }
      const game = Module.ccall('tractor_web_game_time', 'number', [], []) - g0;
      done({ fps: n * 1000 / t, speed: game / (t / 1000), size: Module.canvas.width + 'x' + Module.canvas.height });
    };
    requestAnimationFrame(tick);
  }));
  await context.close();
  return out;
}

async function main() {
  const server = await serve();
  const url = 'http://127.0.0.1:' + server.port + '/';
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
    args: ['--headless=new', '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
           '--autoplay-policy=no-user-gesture-required'],
  });
  try {
    for (const network of ['Fast 4G', 'Slow 4G'])
      console.log('"Tap to play" on ' + network + ': ' + (await loadTime(browser, url, network)).toFixed(1) + ' s');
    for (const phone of phones) {
      const f = await farmFps(browser, url, phone);
      console.log('farm on ' + phone.name + ': ' + f.fps.toFixed(1) + ' frames a second, canvas ' + f.size +
                  ', game time at ' + f.speed.toFixed(2) + 'x real time');
    }
  } finally {
    await browser.close();
    server.child.kill();
  }
}
main().catch((e) => { console.error(e); process.exit(1); });
