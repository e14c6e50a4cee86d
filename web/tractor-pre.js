// The page's side of the game: window size, the loading bar, the start screen
// (its tap unlocks sound, goes full screen and landscape, asks for motion),
// saving the data folder to the browser's storage, and device motion.
var Module = typeof Module !== 'undefined' ? Module : {};
(function () {
  var saveDir = '/save';
  var dpr = window.devicePixelRatio || 1;
  Module.canvas = document.getElementById('canvas');
  Module.arguments = ['--data-dir', saveDir,
                      '--width', String(Math.round(window.innerWidth * dpr)),
                      '--height', String(Math.round(window.innerHeight * dpr))];

  function show(id, on) { document.getElementById(id).classList.toggle('hidden', !on); }

  Module.setStatus = function (text) {
    var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
    if (m) document.getElementById('fill').style.width = (100 * m[1] / m[2]) + '%';
  };

  // Saved progress: the data folder lives in IndexedDB; it is read before the
  // game starts and written back after every settings change and on hide.
  var saving = false, again = false;
  Module.tractorSave = function () {
    if (saving) { again = true; return; }
    saving = true;
    FS.syncfs(false, function (err) {
      saving = false;
      if (err) console.warn('tractor: progress could not be saved: ' + err);
      if (again) { again = false; Module.tractorSave(); }
    });
  };
  // The game's files are loaded by a step already in this list; keep it.
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir(saveDir);
    FS.mount(IDBFS, {}, saveDir);
    addRunDependency('saved-progress');
    FS.syncfs(true, function (err) {
      if (err) console.warn('tractor: saved progress could not be read: ' + err);
      removeRunDependency('saved-progress');
    });
  });
  function saveNow() { if (typeof FS !== 'undefined' && Module.calledRun) Module.tractorSave(); }
  document.addEventListener('visibilitychange', function () { if (document.hidden) saveNow(); });
  window.addEventListener('pagehide', saveNow);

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
    Module.ccall('tractor_play', 'number', [], []);
  }
  document.getElementById('play').addEventListener('click', play);

  Module.tractorReady = function () {
    show('loading', false);
    show('start', true);
  };
  // QUIT: progress is saved and the start screen is back.
  Module.tractorQuit = function () {
    Module.tractorSave();
    show('start', true);
  };
})();
