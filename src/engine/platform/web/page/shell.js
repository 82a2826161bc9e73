// The page around the game: checks the browser, shows the loading screen, turns the URL's
// parameters into the game's arguments, mounts the data folder on IndexedDB, keeps it synced (with
// a snapshot of the store in localStorage for the writes IndexedDB does not get in time), and
// starts the sound on the first tap. It loads the threaded build when the page is cross-origin
// isolated (shared memory is only available then), the single-threaded one otherwise.
(function () {
  'use strict';
  var $ = function (id) { return document.getElementById(id); };

  function unsupported(text) {
    $('loading').hidden = true;
    $('unsupported').textContent = text;
    $('unsupported').hidden = false;
    console.error('Wash: ' + text);
  }
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    unsupported('This browser cannot run the game: it has no WebAssembly. Please use a current browser.');
    return;
  }
  // The game is built for WebAssembly's 128-bit SIMD: a module of one SIMD instruction validates.
  var simd = new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123, 3, 2, 1, 0, 10, 10, 1, 8, 0, 65, 0, 253, 15, 253, 98, 11]);
  if (!WebAssembly.validate(simd)) {
    unsupported('This browser cannot run the game: its WebAssembly has no SIMD. Please use a current browser.');
    return;
  }
  var probe = document.createElement('canvas').getContext('webgl2');
  if (!probe) {
    unsupported('This browser cannot run the game: it has no WebGL 2. Please use a current browser, or turn on hardware acceleration.');
    return;
  }

  // URL parameters are the game's flags: ?autoplay&frames=600 -> --autoplay --frames 600.
  // ?sdk-config=URL is fetched and handed over as a file; ?window=WxH also sizes the canvas.
  var params = new URLSearchParams(location.search);
  var args = [];
  var sdkConfigUrl = null;
  params.forEach(function (value, key) {
    if (key === 'sdk-config') { sdkConfigUrl = value; args.push('--sdk-config', '/sdk-config.json'); return; }
    args.push('--' + key);
    if (value !== '') args.push(value);
  });
  var size = /^(\d+)x(\d+)$/.exec(params.get('window') || '');
  var canvas = $('canvas');
  if (size) {
    document.body.classList.add('fixed-size');
    canvas.style.width = size[1] + 'px';
    canvas.style.height = size[2] + 'px';
  }

  var threads = self.crossOriginIsolated === true && typeof SharedArrayBuffer === 'function';
  var build = threads ? 'washgame-mt' : 'washgame';
  var started = performance.now();
  window.washBuild = build;
  console.log('Wash: page loads ' + build + '.js (' + (threads ? 'cross-origin isolated, threads' : 'no cross-origin isolation, one thread') + ')');

  function progress(done, total) {
    if (total > 0) $('progress').style.width = Math.min(100, (100 * done) / total).toFixed(1) + '%';
  }

  // Storage: the data folder is IndexedDB through emscripten's IDBFS, read before main starts.
  // A refused storage leaves it in memory; the game then says once that nothing is saved.
  // IndexedDB is written asynchronously, so a write made just before the tab closes may never get
  // there. Every commit of the store therefore also leaves a snapshot of its values in
  // localStorage, which is written before the call returns; both copies carry the number of the
  // commit (IndexedDB's in a file beside the store), and at the next start the newer one wins.
  var syncing = false, syncAgain = false, told = false;
  var COPY_KEY = 'wash-settings-copy', VERSION_FILE = '/data/settings.version';
  var version = 0, storedVersion = 0, localCopy = true;
  function storeCommitted(snapshot) {
    if (Module.washStorageError) return;
    version += 1;
    if (localCopy) {
      try {
        localStorage.setItem(COPY_KEY, JSON.stringify({ version: version, values: snapshot }));
      } catch (e) {
        // Refused or full: IndexedDB alone keeps the progress, as before.
        localCopy = false;
        console.warn('Wash: no copy of the saved progress in localStorage (' + (e && e.name || e) + '); IndexedDB alone keeps it');
        try { localStorage.removeItem(COPY_KEY); } catch (e2) { /* nothing to remove */ }
      }
    }
    try { FS.writeFile(VERSION_FILE, String(version)); } catch (e) { /* the sync reports the file system's faults */ }
    syncStorage();
  }
  function newerLocalCopy() {
    var copy = null;
    try { copy = JSON.parse(localStorage.getItem(COPY_KEY) || 'null'); } catch (e) { copy = null; }
    if (!copy || typeof copy.version !== 'number' || typeof copy.values !== 'string') return null;
    version = Math.max(storedVersion, copy.version);
    if (copy.version <= storedVersion) return null;
    console.log('Wash: the saved progress in localStorage (commit ' + copy.version + ') is newer than in IndexedDB (commit ' + storedVersion + ')');
    return copy.values;
  }
  function syncStorage() {
    if (Module.washStorageError) return;
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) {
        var reason = String(err && (err.message || err.name || err.errno) || err);
        Module.ccall('wash_web_storage_failed', null, ['string'], [reason]);
        return;
      }
      if (syncAgain) { syncAgain = false; syncStorage(); }
    });
  }

  var Module = window.Module = {
    canvas: canvas,
    arguments: args,
    preRun: [function () {
      // The program's own path, as on Linux: the resource library finds its base folder there.
      FS.mkdirTree('/game');
      FS.writeFile('/game/washgame', '');
      try { FS.symlink('/game/washgame', '/proc/self/exe'); } catch (e) { /* already there */ }
      ENV.WASH_DATA_DIR = '/data';
      // The job pool's workers: as many as the threaded build made web workers for.
      if (threads) ENV.WASH_JOB_WORKERS = String(Math.min(8, navigator.hardwareConcurrency || 4));
      ENV.WASH_GENERATED_DIR = '/pack/generated';
      ENV.WASH_ASSETS_DIR = '/pack/assets';
      FS.mkdir('/data');
      addRunDependency('wash-storage');
      var done = function (err) {
        if (err) Module.washStorageError = String(err && (err.message || err.name) || err);
        try { storedVersion = parseInt(FS.readFile(VERSION_FILE, { encoding: 'utf8' }), 10) || 0; } catch (e) { storedVersion = 0; }
        version = storedVersion;
        removeRunDependency('wash-storage');
      };
      try {
        FS.mount(IDBFS, {}, '/data');
        FS.syncfs(true, done);
      } catch (e) { done(e); }
      if (sdkConfigUrl) {
        addRunDependency('wash-sdk-config');
        fetch(sdkConfigUrl).then(function (r) { return r.ok ? r.text() : Promise.reject(r.status); })
          .then(function (text) { FS.writeFile('/sdk-config.json', text); },
                function (e) { console.error('Wash: --sdk-config ' + sdkConfigUrl + ' cannot be fetched (' + e + ')'); })
          .finally(function () { removeRunDependency('wash-sdk-config'); });
      }
    }],
    print: function (text) { console.log(text); },
    printErr: function (text) { console.error(text); },
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text);
      if (m) progress(+m[1], +m[2]);
      if (text) $('status').textContent = text.replace(/\(.*\)/, '').trim() || 'Loading…';
    },
    monitorRunDependencies: function (left) {
      if (left === 0) $('status').textContent = 'Starting…';
    },
    washStoreCommitted: storeCommitted,
    washNewerLocalCopy: newerLocalCopy,
    washNothingSaved: function () {
      if (told) return;
      told = true;
      $('notice').textContent = 'This browser does not let the game store anything: you can play, but your progress will not be saved.';
      $('notice').hidden = false;
      setTimeout(function () { $('notice').hidden = true; }, 8000);
    },
    washFirstFrame: function () {
      progress(1, 1);
      $('loading').hidden = true;
      window.washFirstFrameMs = performance.now() - started;
      console.log('Wash: first frame after ' + window.washFirstFrameMs.toFixed(0) + ' ms');
      watchSound();
    },
    onAbort: function (what) { unsupported('The game stopped: ' + what); },
  };

  // Browsers start audio only from a user gesture: the first tap resumes SDL's audio context.
  function audioContext() {
    var sdl = Module.SDL2 || window.SDL2;
    return sdl && sdl.audioContext;
  }
  function watchSound() {
    var ctx = audioContext();
    if (!ctx || ctx.state === 'running') return;
    $('sound-note').hidden = false;
    var resume = function () {
      var c = audioContext();
      if (!c) return;
      c.resume().then(function () {
        $('sound-note').hidden = true;
        ['pointerdown', 'touchend', 'keydown'].forEach(function (t) { document.removeEventListener(t, resume, true); });
      });
    };
    ['pointerdown', 'touchend', 'keydown'].forEach(function (t) { document.addEventListener(t, resume, true); });
  }

  // The page going away (a closed tab, a navigation): one more copy to IndexedDB, in case the
  // last one is still running; the localStorage snapshot already holds every commit.
  window.addEventListener('pagehide', function () { if (window.FS) syncStorage(); });

  // Ctrl + wheel and gestures would zoom the page instead of reaching the game.
  document.addEventListener('wheel', function (e) { if (e.ctrlKey) e.preventDefault(); }, { passive: false });
  document.addEventListener('gesturestart', function (e) { e.preventDefault(); });

  function load(src, then) {
    var s = document.createElement('script');
    s.src = src;
    s.onload = then || null;
    s.onerror = function () { unsupported('The game could not be loaded (' + src + ').'); };
    document.body.appendChild(s);
  }
  // The pack's loader registers its download with the module; the game's loader comes after.
  load('washgame-data.js', function () { load(build + '.js'); });
})();
