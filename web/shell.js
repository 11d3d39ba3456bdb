// The page's side of the browser build, run inside game.js before the game starts: the saved
// progress on the browser's storage, sound that starts on the first touch, the back gesture, the
// loading card and the cards for a game that stopped or could not start.
(function () {
  'use strict';

  // The game's data folder ($HOME/.local/share/stickman-flight; $HOME is /home/web_user here).
  var DATA_FOLDER = '/home/web_user/.local/share/stickman-flight';
  // A browser whose storage never answers must not keep the game from starting.
  var STORAGE_TIMEOUT_MS = 8000;

  // The page's address may ask for the self-playing pilot (?autopilot), a scene (?scene=Map) or a
  // seed (?seed=7), as the desktop command line does; nothing else of it reaches the game.
  var query = new URLSearchParams(window.location.search);
  Module.arguments = [];
  if (query.has('autopilot')) Module.arguments.push('--autopilot');
  if (/^[A-Za-z0-9]+$/.test(query.get('scene') || '')) Module.arguments.push('--scene', query.get('scene'));
  if (/^[0-9]+$/.test(query.get('seed') || '')) Module.arguments.push('--seed', query.get('seed'));

  function byId(id) { return document.getElementById(id); }
  function show(id, shown) { var e = byId(id); if (e) e.hidden = !shown; }

  // --- loading and failure -------------------------------------------------------------------
  // The page's loader (index.html) fills the bar as the files arrive; the toolchain's messages
  // only say what is under way.
  Module.setStatus = function (text) {
    var status = byId('status');
    if (status && text) status.textContent = text.replace(/\(\d+(\.\d+)?\/\d+\)/, '').trim();
  };
  function fail(reason) {
    console.error('The game could not start: ' + reason);
    show('loading', false);
    var r = byId('reason');
    if (r) r.textContent = reason;
    show('failed', true);
  }
  Module.onAbort = function (what) { fail(String(what)); };
  Module.gameFail = fail;
  if (typeof WebAssembly !== 'object') fail('this browser cannot run WebAssembly');
  Module.canvas.addEventListener('webglcontextlost', function (event) {
    event.preventDefault();
    fail('the graphics were lost; reload the page to go on');
  }, false);
  Module.postRun = (Module.postRun || []).concat([function () {
    // main has handed its loop to the browser and unwound; the objects it left on the stack live
    // on, so the stack pointer goes back below them (see RunMainLoop).
    if (Module.gameStackTop) stackRestore(Module.gameStackTop);
    show('loading', false);
  }]);

  // The player quit (the privacy screen's "quit"): a page cannot close its own tab, so it says so.
  Module.gameStopped = function () {
    Module.gamePersist();
    show('stopped', true);
  };

  // --- saved progress ------------------------------------------------------------------------
  // The data folder is mounted on IndexedDB and read in before main runs. When that fails
  // (private browsing, storage refused), the game is told why and keeps its progress in memory.
  var mounted = false;
  Module.gameStorageProblem = '';
  Module.preRun = (Module.preRun || []).concat([function () {
    FS.mkdirTree(DATA_FOLDER);
    var database = null;
    try {
      database = window.indexedDB;
    } catch (e) {
      database = null;  // some browsers throw here in private windows
    }
    if (!database) {
      Module.gameStorageProblem = 'this browser gives the page no IndexedDB';
      return;
    }
    try {
      FS.mount(IDBFS, {}, DATA_FOLDER);
    } catch (e) {
      Module.gameStorageProblem = 'cannot mount the storage: ' + e;
      return;
    }
    addRunDependency('saved-progress');
    var settled = false;
    function settle(problem) {
      if (settled) return;
      settled = true;
      if (problem) {
        Module.gameStorageProblem = problem;
        try { FS.unmount(DATA_FOLDER); } catch (e) { /* already gone */ }
      } else {
        mounted = true;
      }
      removeRunDependency('saved-progress');
    }
    var timer = setTimeout(function () { settle('the storage did not answer'); }, STORAGE_TIMEOUT_MS);
    FS.syncfs(true, function (err) {
      clearTimeout(timer);
      settle(err ? 'cannot read the storage: ' + (err.message || err) : '');
    });
  }]);

  // Copies the data folder to IndexedDB. The game calls this after every write to its store; a
  // call while a copy is running makes one more copy afterwards, so the last write always lands.
  var syncing = false, again = false;
  Module.gamePersist = function () {
    if (!mounted) return;
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.error('Saved progress could not be written to the browser storage: ' + err);
      else console.log('Saved progress written to the browser storage');
      if (again) { again = false; Module.gamePersist(); }
    });
  };
  // Leaving the page (closed, or hidden: web/phone.js) writes whatever is pending.
  window.addEventListener('pagehide', function () { Module.gamePersist(); });

  // --- sound ---------------------------------------------------------------------------------
  // Browsers start audio only from a touch, click or key press. Every audio context the game
  // makes (OpenAL's) is noted and resumed on the first such gesture, and again after a phone
  // call or a locked screen suspended it.
  var contexts = [];
  ['AudioContext', 'webkitAudioContext'].forEach(function (name) {
    var Original = window[name];
    if (typeof Original !== 'function') return;
    var Noted = function (options) {
      var context = new Original(options);
      contexts.push(context);
      return context;
    };
    Noted.prototype = Original.prototype;
    window[name] = Noted;
  });
  Module.audioContexts = contexts;  // for a look from the console
  function resumeAudio() {
    contexts.forEach(function (context) {
      if (context.state !== 'running' && context.state !== 'closed') context.resume();
    });
  }
  Module.gameResumeAudio = resumeAudio;
  ['touchend', 'pointerup', 'mousedown', 'keydown', 'click'].forEach(function (type) {
    window.addEventListener(type, resumeAudio, { capture: true, passive: true });
  });

  // --- back gesture --------------------------------------------------------------------------
  // The browser's back (Android's back gesture) reaches the game as the phone's back key: one
  // extra history entry catches it, and is put back each time so that back keeps working.
  if (window.history && window.history.pushState) {
    window.history.pushState({ game: true }, '');
    window.addEventListener('popstate', function () {
      window.history.pushState({ game: true }, '');
      if (Module.calledRun && Module._game_back_pressed) Module._game_back_pressed();
    });
  }

  // --- pixel ratio ---------------------------------------------------------------------------
  // The game sizes its drawing buffer on the window's resize event; a change of the pixel ratio
  // alone (zoom, a move to another screen) does not always send one, so it is sent here; a look
  // once an animation frame costs nothing. Other looks of the page's (web/phone.js) join it.
  var pixelRatio = window.devicePixelRatio;
  function watchPixelRatio() {
    if (window.devicePixelRatio !== pixelRatio) {
      pixelRatio = window.devicePixelRatio;
      window.dispatchEvent(new Event('resize'));
    }
    (Module.gameEachAnimationFrame || []).forEach(function (look) { look(); });
    window.requestAnimationFrame(watchPixelRatio);
  }
  window.requestAnimationFrame(watchPixelRatio);

  // Keys land on the game, not on the page (no scrolling with Space or the arrows).
  window.addEventListener('keydown', function (event) {
    if ([' ', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight'].indexOf(event.key) >= 0) {
      event.preventDefault();
    }
  });
})();
