// Plays the browser build in headless Chromium the way a player on a phone
// would: taps through the menu, drives by keys and by two fingers at once,
// wins a level, watches the run and drives against its ghost with the map,
// puts the page away and turns the phone upright, pauses, quits, opens a
// second tab, checks that a setting survives a reload and a closed tab, and
// plays offline once the page's worker has its files. Every act is a real
// touch or key event; the game is only asked where its controls are. The
// files come from the build's own server (tools/web/serve.py); Lighthouse
// scores the page at the end.
// Usage: node browser-test.js BUILD_DIR   (screenshots go to BUILD_DIR/browser-test)
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const http = require('http');
const path = require('path');
const puppeteer = require('puppeteer-core');

const dir = path.resolve(process.argv[2] || 'build-web');
const shots = path.join(dir, 'browser-test');
fs.mkdirSync(shots, { recursive: true });
const chromium = process.env.CHROMIUM || '/usr/bin/chromium';
const gpuArgs = ['--headless=new', '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'];

// The build's own server on a port (0: any) for a folder; resolves once it listens.
function serve(port, from = dir) {
  const child = spawn('python3', [path.join(__dirname, '../../tools/web/serve.py'), from, String(port), '127.0.0.1'],
                      { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((ok, fail) => {
    child.once('exit', (code) => fail(new Error('the server stopped (' + code + ')')));
    child.stdout.once('data', (d) => ok({ child, port: Number(/port (\d+)/.exec(String(d))[1]) }));
  });
}
function stop(server) {
  server.child.removeAllListeners('exit');
  if (server.child.exitCode !== null || server.child.signalCode !== null) return Promise.resolve();
  return new Promise((ok) => { server.child.once('exit', ok); server.child.kill(); });
}

// One file's status and response headers as the browser would ask for it.
const headersOf = (url, headers = { 'Accept-Encoding': 'br, gzip' }) => new Promise((ok, fail) => {
  http.get(url, { headers }, (res) => { res.resume(); ok({ status: res.statusCode, ...res.headers }); })
    .on('error', fail);
});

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
const gameTime = (page) => page.evaluate(() => Module.ccall('tractor_web_game_time', 'number', [], []));
const liveAds = (page) => page.evaluate(() => Module.ccall('tractor_web_live_ads', 'number', [], []));
// Waits until the game has run `seconds` of its own time, however slowly
// this machine draws.
async function waitGame(page, seconds) {
  const until = (await gameTime(page)) + seconds;
  await waitFor(page, seconds + ' s of game time', async () => (await gameTime(page)) >= until, 180000);
}
// Two frames drawn: the page has had its frames back.
const frames = (page) => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
const shown = (page, sel) => page.evaluate((s) => getComputedStyle(document.querySelector(s)).display !== 'none', sel);
const audioState = (page) => page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext || {}).state);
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

async function tapPlay(page) {
  await page.waitForSelector('#start:not(.hidden)', { timeout: 120000 });
  const box = await (await page.$('#play')).boundingBox();
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
  await waitScene(page, 'main');
}

async function startGame(page, url) {
  await page.goto(url);
  await tapPlay(page);
  await new Promise((r) => setTimeout(r, 500));
}

function watch(page, errors) {
  page.on('console', (m) => {
    if (process.env.VERBOSE) console.log('console: ' + m.text());
    // Chrome stops letting a page cancel a touch when a frame takes long,
    // as software-rendered frames here do; counted apart, not as the game's.
    if (/^Ignored attempt to cancel a touch/.test(m.text())) { watch.slowTouches++; return; }
    // The game's own error lines count as much as the browser's.
    if (m.type() === 'error' || /^error:/.test(m.text())) errors.push(m.text());
  });
  page.on('pageerror', (e) => errors.push(String(e)));
}
watch.slowTouches = 0;

// The served files: compressed, the hashed ones immutable, the page revalidated.
async function servedFiles(url) {
  const page = fs.readFileSync(path.join(dir, 'index.html'), 'utf8');
  const hashed = [...page.matchAll(/"name": "(tractor\.[0-9a-f]+\.(?:js|wasm|data))"/g)].map((m) => m[1]);
  check('the page names its js, wasm and data by their hashes', hashed.length === 3, hashed.join(' '));
  const sizes = [];
  for (const name of ['', ...hashed]) {
    const h = await headersOf(url + name);
    const immutable = /immutable/.test(h['cache-control'] || '');
    check((name || 'the page') + ' is sent compressed, ' + (name ? 'immutable' : 'revalidated'),
          /^(br|gzip)$/.test(h['content-encoding'] || '') && immutable === (name !== ''),
          h['content-encoding'] + ' / ' + h['cache-control']);
    if (name) sizes.push(name.split('.').pop() + ' ' + (Number(h['content-length']) / 1e6).toFixed(2) + ' MB');
  }
  console.log('on the wire (' + (await headersOf(url + hashed[0]))['content-encoding'] + '): ' + sizes.join(', '));
  const etag = (await headersOf(url))['etag'];
  const cases = [
    ['gzip only', hashed[1], { 'Accept-Encoding': 'gzip, br;q=0' }, 200, 'gzip'],
    ['no coding', hashed[1], { 'Accept-Encoding': 'identity' }, 200, undefined],
    ['a page not changed', '', { 'Accept-Encoding': 'br, gzip', 'If-None-Match': etag }, 304, 'br'],
    ['a file outside the folder', '..%2fREADME.md', {}, 404, undefined],
    ['a file not there', 'missing.js', {}, 404, undefined],
  ];
  for (const [what, name, headers, status, coding] of cases) {
    const h = await headersOf(url + name, headers);
    check('the server answers ' + what + ' with ' + status + (coding ? ' ' + coding : ''),
          h.status === status && h['content-encoding'] === coding, h.status + ' ' + h['content-encoding']);
  }
}

// Hidden (another tab in front), the drive pauses with no ad asked for and
// the sound stops; back in front, the pause panel is there.
async function putAway(browser, page) {
  const ads = await liveAds(page);
  const other = await browser.newPage();
  await other.bringToFront();
  await waitFor(page, 'the hidden page to pause', async () =>
    (await ask(page, 'tractor_web_rect', '/UI/PausePanel')) !== '' && (await audioState(page)) === 'suspended');
  check('a hidden page pauses the drive and suspends the sound', true);
  await other.close();
  await page.bringToFront();
  await frames(page);
  await waitFor(page, 'the sound back', async () => (await audioState(page)) === 'running');
  check('back in front: the pause panel, the sound, no ad asked for',
        (await ask(page, 'tractor_web_rect', '/UI/PausePanel')) !== '' && (await liveAds(page)) === ads,
        'ads alive ' + ads + ' then ' + (await liveAds(page)));
  await shot(page, '09-put-away');
  await tap(page, '/UI/PausePanel/Board/ResumeButton');
}

// Upright, the page says to turn the phone and the drive pauses under it.
async function upright(page, landscape) {
  await page.setViewport({ ...landscape, width: landscape.height, height: landscape.width });
  await waitFor(page, 'the upright pause', async () => (await ask(page, 'tractor_web_rect', '/UI/PausePanel')) !== '');
  check('upright: "Turn your phone" over the paused game', await shown(page, '#turn'));
  await shot(page, '10-upright');
  await page.setViewport(landscape);
  await waitFor(page, 'the prompt to go', async () => !(await shown(page, '#turn')));
  await tap(page, '/UI/PausePanel/Board/ResumeButton');
}

// From the menu into level 1's farm by touch, closing the interstitial by its
// X and the instructions by START, as a player would (`shots`: with checks
// and screenshots on the way).
async function enterFarm(page, shots) {
  await tap(page, '/Canvas/MainPanel/PlayButton');
  await controlAt(page, '/Canvas/LevelPanel/PageOne/Level1');
  if (shots) await shot(page, '02-levels');
  await tap(page, '/Canvas/LevelPanel/PageOne/Level1');
  await controlAt(page, '/Canvas/VehiclePanel/StartButton');
  if (shots) await shot(page, '03-picker');
  await tap(page, '/Canvas/VehiclePanel/StartButton');
  await waitScene(page, 'Gameplay');
  if (shots) check('PLAY, a level and START by touch reach the farm', true);
  const close = await waitFor(page, 'the interstitial', async () => {
    const r = await ask(page, 'tractor_web_ad_close', '');
    return r ? r.split(' ').map(Number) : null;
  });
  if (shots) await shot(page, '04-interstitial');
  const scale = await page.evaluate(() => Module.canvas.clientWidth / Module.canvas.width);
  if (shots) {
    const closeAt = { x: close[0] * scale, y: close[1] * scale, side: close[2] * scale };
    const view = await page.evaluate(() => ({ w: window.innerWidth, h: window.innerHeight }));
    check('the close control is a finger wide and well inside the screen',
          closeAt.side >= 48 && closeAt.x >= 0.05 * view.w && closeAt.x + closeAt.side <= 0.95 * view.w &&
          closeAt.y >= 0.02 * view.h,
          closeAt.side.toFixed(0) + ' CSS px at ' + closeAt.x.toFixed(0) + ',' + closeAt.y.toFixed(0));
  }
  await page.touchscreen.tap((close[0] + close[2] / 2) * scale, (close[1] + close[3] / 2) * scale);
  await waitFor(page, 'the interstitial to close', async () => !(await ask(page, 'tractor_web_ad_close', '')));
  if (shots) check('the interstitial closes by touch', true);
  await tap(page, '/UI/InstructionPanel/Board/StartButton');
  await controlAt(page, '/UI/Drive/Pedals/Gas');
  await new Promise((r) => setTimeout(r, 500));
}

// The full-screen ad's close control, tapped when one is up (ends of runs
// and restarts show one when the network fills it).
async function closeAnyAd(page) {
  await frames(page);
  const r = await ask(page, 'tractor_web_ad_close', '');
  if (!r) return;
  const close = r.split(' ').map(Number);
  const scale = await page.evaluate(() => Module.canvas.clientWidth / Module.canvas.width);
  await page.touchscreen.tap((close[0] + close[2] / 2) * scale, (close[1] + close[3] / 2) * scale);
  await waitFor(page, 'the ad to close', async () => !(await ask(page, 'tractor_web_ad_close', '')));
}

// [game time, x, y, z] of an object, read in one go so both are of the same
// frame.
const sample = (page, p) => page.evaluate((p) => {
  const at = Module.ccall('tractor_web_position', 'string', ['string'], [p]);
  if (!at) throw new Error(p + ' is missing');
  return [Module.ccall('tractor_web_game_time', 'number', [], []), ...at.split(' ').map(Number)];
}, p);
const mapDots = (page) => page.evaluate(() => Module.ccall('tractor_web_map_dots', 'number', [], []));
// A 0/1 setting; a fresh store has none, which reads as 0.
const flag = async (page, key) => Math.max(0, await ask(page, 'tractor_web_setting', key));
const isShown = async (page, p) => (await ask(page, 'tractor_web_rect', p)) !== '';

// Where a sampled drive was at game time t (straight between samples).
function along(track, t) {
  let k = track.findIndex((s) => s[0] >= t);
  if (k < 0) k = track.length - 1;
  if (k === 0) return track[0];
  const [a, b] = [track[k - 1], track[k]];
  const f = b[0] > a[0] ? Math.min(1, (t - a[0]) / (b[0] - a[0])) : 1;
  return a.map((v, i) => v + (b[i] - v) * f);
}

// Level 1 restarted from the pause panel and won by the Up key (its points
// lie straight ahead) while the map counts the points down; WATCH plays the
// run along the same route, CAM turns its camera, another tap skips it; the
// level starts again with the run's ghost beside the tractor, GHOST in the
// pause panel switches it, and a tap on the map turns it north up and back.
async function replays(page) {
  const tractor = '/Tractors/Tractor1', ghost = '/Ghost/GhostTractor';
  await tap(page, '/UI/Hud/PauseButton');
  await closeAnyAd(page);
  await tap(page, '/UI/PausePanel/Board/RestartButton');
  await waitFor(page, 'the restart', async () => !(await isShown(page, '/UI/PausePanel')));
  await closeAnyAd(page);
  await tap(page, '/UI/InstructionPanel/Board/StartButton');
  const drive = [], dots = [];
  await page.keyboard.down('ArrowUp');
  await waitFor(page, 'the win', async () => {
    const n = await mapDots(page);
    if (n >= 0 && n !== dots[dots.length - 1]) dots.push(n);
    drive.push(await sample(page, tractor));
    return isShown(page, '/UI/LevelCompletePanel/Board/WatchButton');
  }, 180000);
  await page.keyboard.up('ArrowUp');
  check('the map shows the points left, one dot fewer at each point taken',
        dots.length >= 3 && dots.every((n, k) => k === 0 || n === dots[k - 1] - 1) && dots[dots.length - 1] === 1,
        'dots ' + dots.join(' then '));
  check('the map hides once the run is won', (await mapDots(page)) === -1);
  await closeAnyAd(page);
  await shot(page, '18-complete');

  await tap(page, '/UI/LevelCompletePanel/Board/WatchButton');
  await waitFor(page, 'the replay', () => isShown(page, '/UI/ReplayText'));
  const played = [];
  await waitFor(page, 'the replay 30 m on', async () => {
    played.push(await sample(page, tractor));
    return played[played.length - 1][1] > drive[0][1] + 30;
  }, 180000);
  await shot(page, '19-watch');
  const off = Math.max(...played.map((s) => Math.hypot(s[1] - along(drive, s[0])[1], s[3] - along(drive, s[0])[3])));
  check('WATCH drives the run again on its route', off < 1,
        'off the run by ' + off.toFixed(2) + ' m at most over ' + played.length + ' samples');
  await tap(page, '/UI/Hud/CameraButton');
  await waitFor(page, 'the next camera', () => isShown(page, '/Tractors/Tractor1/Camera1'));
  check('CAM turns the camera and the replay goes on', await isShown(page, '/UI/ReplayText'));
  const view = await page.evaluate(() => ({ w: window.innerWidth, h: window.innerHeight }));
  await page.touchscreen.tap(view.w / 2, view.h / 2);
  await waitFor(page, 'the level again', () => isShown(page, '/UI/InstructionPanel/Board/StartButton'));
  check('a tap skips the replay and the level starts again', !(await isShown(page, '/UI/ReplayText')));

  await closeAnyAd(page);
  await tap(page, '/UI/InstructionPanel/Board/StartButton');
  const ghostFrom = await sample(page, ghost);
  await waitGame(page, 1);
  const tractorFrom = await position(page, tractor);
  await page.keyboard.down('ArrowUp');
  await waitGame(page, 2);
  await shot(page, '20-ghost-map');
  const ghostTo = await sample(page, ghost), tractorTo = await position(page, tractor);
  const ghostShown = await isShown(page, ghost);
  check('the kept run\'s ghost drives ahead of the tractor on its route',
        ghostShown && ghostTo[1] - ghostFrom[1] > 10 && ghostTo[1] > tractorTo[0] &&
        Math.abs(ghostTo[3] - tractorFrom[2]) < 1 && tractorTo[0] - tractorFrom[0] > 3,
        'ghost ' + ghostFrom.slice(1).map(Math.round) + ' to ' + ghostTo.slice(1).map(Math.round) +
        ', tractor to ' + tractorTo.map(Math.round) + (ghostShown ? '' : ', not shown'));
  await page.keyboard.up('ArrowUp');

  const northUp = await flag(page, 'MapNorthUp');
  for (const want of [1 - northUp, northUp]) {
    await tap(page, '/UI/Hud/Minimap');
    await waitFor(page, 'MapNorthUp ' + want, async () => (await flag(page, 'MapNorthUp')) === want);
    if (want !== northUp) await shot(page, '21-north-up');
  }
  check('a tap on the map turns it north up ("MapNorthUp" ' + (1 - northUp) + '), another back', true);

  await tap(page, '/UI/Hud/PauseButton');
  await closeAnyAd(page);
  await controlAt(page, '/UI/PausePanel/Board/GhostButton');
  const hidden = (await mapDots(page)) === -1;
  const switched = [];
  for (const want of [1, 0]) {
    await tap(page, '/UI/PausePanel/Board/GhostButton');
    await waitFor(page, 'Ghost ' + want, async () => (await flag(page, 'Ghost')) === want);
    switched.push(await isShown(page, ghost));
  }
  check('GHOST in the pause panel hides the ghost and shows it again, kept under "Ghost"',
        switched[0] === false && switched[1] === true, 'shown ' + switched.join(' then '));
  check('the map hides under the pause panel', hidden);
  await tap(page, '/UI/PausePanel/Board/ResumeButton');
}

// The farm at HIGH, picked in the settings as a player would: its screenshot
// shows the multisampled 3D view.
async function highFarm(page) {
  await tap(page, '/Canvas/MainPanel/Small/SettingsButton');
  for (let i = 0; i < 3 && (await ask(page, 'tractor_web_setting', 'Graphics')) !== 2; ++i) {
    const before = await ask(page, 'tractor_web_setting', 'Graphics');
    await tap(page, '/Canvas/SettingsPanel/Board/GraphicsButton');
    await waitFor(page, 'the graphics level to change',
                  async () => (await ask(page, 'tractor_web_setting', 'Graphics')) !== before);
  }
  const level = await ask(page, 'tractor_web_setting', 'Graphics');
  await tap(page, '/Canvas/SettingsPanel/Board/BackButton');
  await enterFarm(page, false);
  await waitGame(page, 1);
  await shot(page, '17-farm-high');
  check('the settings\' GRAPHICS button picks HIGH and the farm draws at it', level === 2, 'Graphics ' + level);
}

// A second tab waits while the first holds the progress; the first (reloaded
// since it kept a run of level 1) wins level 1 (its points lie straight
// ahead) and is closed 300 ms later; the second then reads the win.
async function twoTabs(browser, page, url, errors) {
  const second = await browser.newPage();
  watch(second, errors);
  await second.setViewport(page.viewport());
  await second.goto(url);
  await second.waitForSelector('#elsewhere:not(.hidden)', { timeout: 120000 });
  check('a second tab says "The game is open in another tab"',
        /The game is open in another tab/.test(await second.$eval('#elsewhere', (e) => e.textContent)));
  await page.bringToFront();
  await enterFarm(page, false);
  check('the kept run survives a reload: its ghost is at level 1 again', await isShown(page, '/Ghost/GhostTractor'));
  const before = await ask(page, 'tractor_web_setting', 'MissionCheck');
  await page.keyboard.down('ArrowUp');
  await waitFor(page, 'the win', async () => (await ask(page, 'tractor_web_setting', 'MissionCheck')) > before, 180000);
  await page.keyboard.up('ArrowUp');
  await new Promise((r) => setTimeout(r, 300));
  const times = await page.evaluate(() => Module.tractorSaveTimes);
  console.log('save window (write to commit): ' + (times.length ? Math.max(...times).toFixed(1) : '?') +
              ' ms at most over ' + times.length + ' writes');
  await page.close();
  await second.bringToFront();
  await tapPlay(second);
  const after = await ask(second, 'tractor_web_setting', 'MissionCheck');
  check('the tab closed 300 ms after a win kept it, and the waiting tab reads it', after > before,
        'MissionCheck ' + before + ' then ' + after);
  return second;
}

// A browser killed 300 ms after a setting was written keeps it: the next
// start of the same profile reads it.
async function killed(url) {
  const profile = fs.mkdtempSync(path.join(require('os').tmpdir(), 'tractor-profile-'));
  const launch = () => puppeteer.launch({ executablePath: chromium, headless: true, userDataDir: profile,
                                          args: [...gpuArgs, '--autoplay-policy=no-user-gesture-required'] });
  try {
    let browser = await launch();
    let page = await browser.newPage();
    await page.setViewport({ width: 960, height: 540, hasTouch: true });
    await startGame(page, url);
    const before = await ask(page, 'tractor_web_setting', 'Sound');
    await tap(page, before === 0 ? '/Canvas/MainPanel/Small/SoundOff' : '/Canvas/MainPanel/Small/SoundOn');
    await waitFor(page, 'the sound changed', async () => (await ask(page, 'tractor_web_setting', 'Sound')) !== before);
    await new Promise((r) => setTimeout(r, 300));
    browser.process().kill('SIGKILL');
    await new Promise((r) => browser.process().exitCode !== null ? r() : browser.process().once('exit', r));
    browser = await launch();
    try {
      page = await browser.newPage();
      await page.setViewport({ width: 960, height: 540, hasTouch: true });
      await startGame(page, url);
      const after = await ask(page, 'tractor_web_setting', 'Sound');
      check('a browser killed 300 ms after a write keeps it', after !== before, before + ' then ' + after);
    } finally {
      await browser.close();
    }
  } finally {
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

// With the worker holding this build's files, the page loads with no server.
async function offline(page, server, url) {
  await waitFor(page, 'the worker in control', () => page.evaluate(() =>
    navigator.serviceWorker.ready.then(() => !!navigator.serviceWorker.controller)), 60000);
  await stop(server);
  await page.reload();
  await tapPlay(page);
  check('with no server, a reload plays from the worker\'s copy', true);
  await shot(page, '14-offline');
}

// A new build served (here: the same files, the worker's version changed)
// takes over: its cache is filled and the old build's is deleted.
async function newBuild(page, port) {
  const next = fs.mkdtempSync(path.join(require('os').tmpdir(), 'tractor-next-'));
  for (const f of fs.readdirSync(dir))
    if (fs.statSync(path.join(dir, f)).isFile() && !f.startsWith('sw.js')) fs.symlinkSync(path.join(dir, f), path.join(next, f));
  const worker = fs.readFileSync(path.join(dir, 'sw.js'), 'utf8');
  const old = /'(tractor-[0-9a-f]+)'/.exec(worker)[1];
  fs.writeFileSync(path.join(next, 'sw.js'), worker.replace(old, old + 'n'));
  const server = await serve(port, next);
  await page.reload();
  await tapPlay(page);
  const names = await waitFor(page, 'the new build\'s cache alone', () => page.evaluate((want) => caches.keys()
    .then((k) => (k.length === 1 && k[0] === want ? k : null)), old + 'n'), 60000);
  check('a new build\'s worker replaces the old cache', names.length === 1);
  return { server, next };
}

// Lighthouse in mobile mode: the four scores printed; accessibility and
// best practices have floors, performance has none (speed is for benchmarks).
async function lighthouse(browser, url) {
  const run = (await import('lighthouse')).default;
  const page = await browser.newPage();
  const result = await run(url, { output: 'json', logLevel: 'error',
                                  onlyCategories: ['performance', 'accessibility', 'best-practices', 'seo'] },
                           undefined, page);
  const c = result.lhr.categories;
  const score = (k) => Math.round(100 * (c[k].score || 0));
  console.log('lighthouse: performance ' + score('performance') + ', accessibility ' + score('accessibility') +
              ', best practices ' + score('best-practices') + ', seo ' + score('seo'));
  const failing = (k) => c[k].auditRefs.map((r) => result.lhr.audits[r.id])
    .filter((a) => a.score !== null && a.score < 1 && a.scoreDisplayMode !== 'informative').map((a) => a.id).join(' ');
  check('lighthouse accessibility at least 90', score('accessibility') >= 90, failing('accessibility'));
  check('lighthouse best practices at least 95', score('best-practices') >= 95, failing('best-practices'));
  await page.close();
}

// A browser without WebGL 2 gets the page's message, not a broken game.
async function noWebGl2(url) {
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true,
                                           args: ['--headless=new', '--no-sandbox', '--disable-webgl2'] });
  try {
    const page = await browser.newPage();
    await page.goto(url);
    const says = await page.waitForSelector('#nogl:not(.hidden)', { timeout: 10000 }).then(() => true, () => false);
    check('without WebGL 2 the page says so', says);
    await shot(page, '13-no-webgl2');
  } finally {
    await browser.close();
  }
}

async function main() {
  let server = await serve(0);
  const url = 'http://127.0.0.1:' + server.port + '/';
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true,
                                           args: [...gpuArgs, '--autoplay-policy=no-user-gesture-required'] });
  const errors = [];
  try {
    await servedFiles(url);
    let page = await browser.newPage();
    watch(page, errors);
    const landscape = { width: 960, height: 540, hasTouch: true };
    await page.setViewport(landscape);
    const t0 = Date.now();
    await startGame(page, url);
    console.log('page load to menu (with the tap): ' + ((Date.now() - t0) / 1000).toFixed(1) + ' s');
    await shot(page, '01-menu');
    console.log('menu: ' + (await fps(page)) + ' frames a second');
    const cdp = await page.target().createCDPSession();
    const install = (await cdp.send('Page.getInstallabilityErrors')).installabilityErrors;
    check('Chrome finds the page installable', install.length === 0,
          install.map((e) => e.errorId).join(' '));

    // A setting changed by touch, to be found again after the reload.
    await tap(page, '/Canvas/MainPanel/Small/SoundOn');
    await waitFor(page, 'sound off', async () => (await ask(page, 'tractor_web_setting', 'Sound')) === 0);
    check('sound off by touch', true);

    await enterFarm(page, true);
    await shot(page, '05-farm');
    console.log('farm: ' + (await fps(page)) + ' frames a second');

    const tractor = '/Tractors/Tractor1';
    const dist = (a, b) => Math.hypot(a[0] - b[0], a[2] - b[2]);
    let from = await position(page, tractor);
    await page.keyboard.down('ArrowUp');
    await waitGame(page, 2.5);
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
    await waitGame(page, 2.5);
    await shot(page, '07-two-fingers');
    for (const f of fingers) await f.end();
    to = await position(page, tractor);
    check('gas and steer by two fingers drive the tractor', dist(from, to) > 1, 'moved ' + dist(from, to).toFixed(2) + ' m');
    console.log('wake lock while driving: ' + ((await page.evaluate(() => Module.tractorAwake())) ? 'held' : 'not held'));

    const t1 = Date.now();
    await replays(page);
    console.log('win, watch and ghost: ' + ((Date.now() - t1) / 1000).toFixed(1) + ' s');

    // Tilt: the control-mode button cycles wheel, then tilt; the phone's
    // motion events steer, and a small lean (inside the dead zone) does not.
    // The heading is measured over game time, so a slow machine sees the same.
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
      await waitGame(page, 1.5);
      const p1 = await position(page, tractor);
      await waitGame(page, 1.5);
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

    await putAway(browser, page);
    await upright(page, landscape);

    await tap(page, '/UI/Hud/PauseButton');
    await controlAt(page, '/UI/PausePanel');
    const held = await position(page, tractor);
    await new Promise((r) => setTimeout(r, 500));
    check('pause holds the tractor', dist(held, await position(page, tractor)) < 0.01);
    await shot(page, '11-paused');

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
    await shot(page, '12-after-reload');
    page = await twoTabs(browser, page, url, errors);

    // RATE opens the build's own address (the page's, unless the build names
    // another) in a new tab (the tab's own loading is not followed).
    const opened = browser.waitForTarget((t) => t.type() === 'page' && t.url().startsWith(url) && t !== page.target(),
                                         { timeout: 10000 });
    await tap(page, '/Canvas/MainPanel/Small/RateButton');
    const tab = await opened.then((t) => t, () => null);
    check('RATE opens the page\'s own address in a new tab', tab !== null);
    if (tab) await (await tab.asPage()).close();
    await page.bringToFront();

    await tap(page, '/Canvas/MainPanel/Small/QuitButton');
    await tap(page, '/Canvas/ConfirmPanel/Board/Yes');
    await page.waitForSelector('#start:not(.hidden)', { timeout: 10000 });
    check('QUIT returns to the start screen', true);
    await shot(page, '15-quit');
    // The start screen's tap starts the game again in the same page.
    await tapPlay(page);
    check('the game starts again after QUIT', true);

    // A phone held sideways (the new screen reloads the page): the menu fills
    // the screen at the phone's pixel density as far as the graphics level
    // allows (LOW 1, MEDIUM 1.5, HIGH 2 device pixels a CSS pixel).
    await page.setViewport({ width: 844, height: 390, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
    await startGame(page, url);
    const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height, Module.tractorPixelRatio()]);
    console.log('phone 844x390 at density 2: canvas ' + size[0] + 'x' + size[1] + ' (' + size[2] + ' a CSS pixel)');
    check('the canvas fills a phone screen at its density as the level allows',
          size[2] >= 1 && size[2] <= 2 && size[0] === Math.round(844 * size[2]) && size[1] === Math.round(390 * size[2]),
          size.join(' '));
    await shot(page, '16-phone-menu');
    // On a screen under 400 CSS pixels tall every touch control stays 44 wide and tall.
    const small = [];
    const sound = (await ask(page, 'tractor_web_rect', '/Canvas/MainPanel/Small/SoundOn')) ? 'SoundOn' : 'SoundOff';
    for (const p of ['/Canvas/MainPanel/PlayButton', '/Canvas/MainPanel/Small/' + sound,
                     '/Canvas/MainPanel/Small/RateButton', '/Canvas/MainPanel/Small/MoreButton',
                     '/Canvas/MainPanel/Small/SettingsButton', '/Canvas/MainPanel/Small/QuitButton']) {
      const r = (await ask(page, 'tractor_web_rect', p)).split(' ').map(Number);
      if (!(Math.min(r[2], r[3]) / size[2] >= 44)) small.push(p + ' ' + (Math.min(r[2], r[3]) / size[2]).toFixed(1));
    }
    check('the phone menu\'s touch controls are at least 44 CSS pixels', small.length === 0, small.join(', '));
    await noWebGl2(url);
    await killed(url);
    await offline(page, server, url);
    const next = await newBuild(page, server.port);
    server = next.server;
    await lighthouse(browser, url);
    // Last, since the level it picks is kept for every later start.
    await highFarm(page);
    fs.rmSync(next.next, { recursive: true, force: true });
  } catch (e) {
    check('the run', false, e.message);
  } finally {
    check('no error in the console', errors.length === 0, errors.join(' | '));
    if (watch.slowTouches) console.log('touches the browser made uncancellable after slow frames: ' + watch.slowTouches);
    await browser.close();
    await stop(server);
  }
  console.log(passed + ' passed, ' + failed + ' failed');
  process.exit(failed ? 1 : 0);
}
main();
