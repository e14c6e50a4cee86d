// The page's side of the game: window size and pixel density, the start-up
// part of the loading bar, the start screen (its tap unlocks sound, goes full
// screen and landscape, asks for motion), saving the data folder to the
// browser's storage with one tab at a time holding it, the page put away and
// back, the screen kept awake, and device motion.
var Module = typeof Module !== 'undefined' ? Module : {};
(function () {
  var saveDir = '/save';
  var dpr = window.devicePixelRatio || 1;
  Module.canvas = document.getElementById('canvas');
  Module.arguments = ['--data-dir', saveDir,
                      '--width', String(Math.round(window.innerWidth * dpr)),
                      '--height', String(Math.round(window.innerHeight * dpr))];
  var progress = Module.tractorProgress || function () {};

  function show(id, on) { document.getElementById(id).classList.toggle('hidden', !on); }

  // The graphics level caps the canvas's device pixels per CSS pixel; a
  // resize event makes the window take the new density.
  var pixelCap = 2;
  Module.tractorPixelRatio = function () { return Math.min(window.devicePixelRatio || 1, pixelCap); };
  Module.tractorPixelCap = function (cap) {
    if (cap === pixelCap) return;
    pixelCap = cap;
    window.dispatchEvent(new Event('resize'));
  };

  // The RATE link goes to the build's own address (web/settings.json), by
  // default this page's.
  Module.tractorLink = function (url) {
    if (!Module.tractorRateReplaces || url !== Module.tractorRateReplaces) return url;
    return Module.tractorRate || location.href.split('#')[0];
  };

  // Saved progress: the data folder (the settings file, the kept replays in
  // its replays/ folder) lives in IndexedDB. It is read before the game
  // starts; after every settings change each of its files and folders is put
  // in one transaction, started once the frame that made the change is over
  // (a won run writes its replay just after its record) and committed at
  // once, so the window in which a closed tab loses a change is the
  // transaction's own. The times from the change to the commit are kept for
  // the browser test to print.
  Module.tractorSaveTimes = [];
  function storedEntries() {
    var out = {};
    (function walk(dir) {
      FS.readdir(dir).forEach(function (name) {
        if (name === '.' || name === '..') return;
        var path = dir + '/' + name;
        var stat = FS.stat(path);
        if (FS.isDir(stat.mode)) {
          out[path] = { timestamp: stat.mtime, mode: stat.mode };
          walk(path);
        } else if (FS.isFile(stat.mode)) {
          out[path] = { timestamp: stat.mtime, mode: stat.mode, contents: FS.readFile(path) };
        }
      });
    })(saveDir);
    return out;
  }
  var unsaved = false;
  function save(t0) {
    var db = IDBFS.dbs[saveDir];
    if (!db) {
      if (!unsaved) console.warn('tractor: this browser keeps no storage for the page; progress lasts this visit');
      unsaved = true;
      return;
    }
    var tx;
    try {
      tx = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
    } catch (e) {
      console.warn('tractor: progress could not be saved: ' + e);
      return;
    }
    var store = tx.objectStore(IDBFS.DB_STORE_NAME);
    var entries = storedEntries();
    Object.keys(entries).forEach(function (path) { store.put(entries[path], path); });
    // Files the game removed (a finished journal) go from the store too.
    store.getAllKeys().onsuccess = function (e) {
      e.target.result.forEach(function (key) {
        if (key !== saveDir && !entries[key] && String(key).indexOf(saveDir + '/') === 0) store.delete(key);
      });
    };
    tx.oncomplete = function () { Module.tractorSaveTimes.push(performance.now() - t0); };
    tx.onerror = function () { console.warn('tractor: progress could not be saved: ' + tx.error); };
  }
  var saveAsked = false;
  Module.tractorSave = function () {
    if (saveAsked) return;
    saveAsked = true;
    var t0 = performance.now();
    queueMicrotask(function () {
      saveAsked = false;
      save(t0);
    });
  };

  // One tab holds the store: a second one waits, saying so, and reads the
  // progress only once the first has gone, so it never writes back an old copy.
  function holdStore(then) {
    if (!navigator.locks) { then(); return; }
    var forever = function () { return new Promise(function () {}); };
    navigator.locks.request('tractor-progress', { ifAvailable: true }, function (lock) {
      if (lock) { then(); return forever(); }
      show('elsewhere', true);
      navigator.locks.request('tractor-progress', function () {
        show('elsewhere', false);
        then();
        return forever();
      });
      return undefined;
    });
  }

  // The game's files are loaded by a step already in this list; keep it.
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    progress(0.96, 'Reading your progress\u2026');
    FS.mkdir(saveDir);
    FS.mount(IDBFS, {}, saveDir);
    addRunDependency('saved-progress');
    holdStore(function () {
      FS.syncfs(true, function (err) {
        if (err) console.warn('tractor: saved progress could not be read: ' + err);
        progress(0.98, 'Starting\u2026');
        removeRunDependency('saved-progress');
      });
    });
  });

  // Put away (hidden, closed, or turned upright): the game pauses itself,
  // the sound stops and progress is saved. The sound comes back on return,
  // or at the next tap where the browser asks for one.
  var running = false;
  function audioContext() { return Module.SDL2 && Module.SDL2.audioContext; }
  function resumeSound() {
    var ctx = audioContext();
    if (!ctx || ctx.state !== 'suspended') return;
    ctx.resume().catch(function () {});
    var again = function () {
      document.removeEventListener('pointerdown', again, true);
      document.removeEventListener('keydown', again, true);
      if (ctx.state === 'suspended') ctx.resume().catch(function () {});
    };
    document.addEventListener('pointerdown', again, true);
    document.addEventListener('keydown', again, true);
  }
  function putAway() {
    if (!running) return;
    Module.ccall('tractor_web_put_away', null, [], []);
    var ctx = audioContext();
    if (ctx && ctx.state === 'running') ctx.suspend();
    Module.tractorSave();
  }
  document.addEventListener('visibilitychange', function () {
    if (document.hidden) putAway();
    else if (running) resumeSound();
  });
  window.addEventListener('pagehide', putAway);
  var upright = window.matchMedia('(orientation: portrait) and (pointer: coarse)');
  var onTurn = function () { if (upright.matches && running) Module.ccall('tractor_web_put_away', null, [], []); };
  if (upright.addEventListener) upright.addEventListener('change', onTurn);

  // The screen stays awake while the game asks (a drive on); the browser
  // lets the lock go by itself when the page is hidden.
  var wakeLock = null, wantAwake = false;
  Module.tractorKeepAwake = function (on) {
    wantAwake = on;
    if (!navigator.wakeLock) return;
    if (on && !wakeLock) {
      navigator.wakeLock.request('screen').then(function (lock) {
        if (!wantAwake) { lock.release(); return; }
        wakeLock = lock;
        lock.addEventListener('release', function () { if (wakeLock === lock) wakeLock = null; });
      }).catch(function () {});
    } else if (!on && wakeLock) {
      var lock = wakeLock;
      wakeLock = null;
      lock.release();
    }
  };
  Module.tractorAwake = function () { return wakeLock !== null; };

  // Tilt: the sideways part of gravity as the screen is turned.
  var motionOn = false;
  function onMotion(e) {
    var g = e.accelerationIncludingGravity;
    if (!g || g.x === null) return;
    var angle = (screen.orientation && screen.orientation.angle) || window.orientation || 0;
    var sideways = angle === 90 ? -g.y : angle === -90 || angle === 270 ? g.y : angle === 180 ? -g.x : g.x;
    Module.ccall('tractor_web_motion', null, ['number'], [sideways]);
  }
  function startMotion() {
    if (motionOn || typeof DeviceMotionEvent === 'undefined') return;
    var listen = function () { motionOn = true; window.addEventListener('devicemotion', onMotion); };
    // iOS asks the player first, and only inside a tap.
    if (typeof DeviceMotionEvent.requestPermission === 'function')
      DeviceMotionEvent.requestPermission().then(function (s) { if (s === 'granted') listen(); })
        .catch(function () {});
    else
      listen();
  }

  function fullScreenLandscape() {
    var el = document.documentElement;
    var request = el.requestFullscreen || el.webkitRequestFullscreen;
    if (!request || document.fullscreenElement) return;
    var p = request.call(el);
    if (p && p.then)
      p.then(function () {
        if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
      }).catch(function () {});
  }

  // A phone's Back: while the game runs, a history entry of its own stands in
  // front of the page; popping it reaches the game as Escape, and it is put
  // back. On the start screen Back leaves the page as usual.
  function holdBack() { history.pushState({ tractor: true }, ''); }
  window.addEventListener('popstate', function () {
    if (document.getElementById('start').classList.contains('hidden') && Module.calledRun) {
      Module.ccall('tractor_web_back', null, [], []);
      holdBack();
    }
  });

  function play() {
    show('start', false);
    if (!history.state || !history.state.tractor) holdBack();
    fullScreenLandscape();
    startMotion();
    Module.canvas.focus();
    running = true;
    Module.ccall('tractor_play', 'number', [], []);
  }
  document.getElementById('play').addEventListener('click', play);

  Module.tractorReady = function () {
    progress(1, 'Ready');
    show('loading', false);
    show('start', true);
    // Offline play: the worker keeps this build's files once it has loaded.
    if ('serviceWorker' in navigator)
      navigator.serviceWorker.register('sw.js').catch(function (e) {
        console.warn('tractor: no offline copy: ' + e);
      });
  };
  // QUIT: progress is saved and the start screen is back.
  Module.tractorQuit = function () {
    running = false;
    Module.tractorSave();
    show('start', true);
  };
})();
