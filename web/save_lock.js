// One tab of the game writes the site's saved progress at a time. Before the game starts, the
// page asks for the site's save lock and holds it until the tab goes. A tab that finds it taken
// leaves the reason in Module.gameSaveHeldElsewhere: the game then plays on a copy of the save in
// memory and says so on screen (DataFolderLock), and the page never writes that tab's folder back
// to the browser's storage, where it would put an older save over the other tab's.
//
// Where the browser has no Web Locks (a page not served from a secure origin), the tabs ask each
// other over a BroadcastChannel instead: the holder answers, and of two tabs asking at once the
// one with the smaller token goes on.
(function () {
  'use strict';

  var LOCK_NAME = 'stickman-flight-save';
  var HELD_ELSEWHERE = 'the game is open in another tab, which saves the progress';
  var WAIT_MS = 1500;  // how long a tab waits for the Web Lock to be free
  var ASK_MS = 400;    // how long a tab waits for a holder to answer on the channel

  Module.gameSaveHeldElsewhere = '';

  // Waits a moment for the lock rather than taking only a free one: on a reload the page before
  // may still be letting go of it.
  function heldByTheWebLock(done) {
    var abort = new AbortController();
    var timer = setTimeout(function () { abort.abort(); }, WAIT_MS);
    navigator.locks.request(LOCK_NAME, { signal: abort.signal }, function () {
      clearTimeout(timer);
      done('');
      return new Promise(function () {});  // held until the tab is closed or reloaded
    }).catch(function (e) {
      if (e && e.name === 'AbortError') {
        done(HELD_ELSEWHERE);
      } else {
        console.warn('The save lock could not be asked for: ' + e);
        done('');
      }
    });
  }

  function heldByAskingTheOthers(done) {
    var channel = new BroadcastChannel(LOCK_NAME);
    var token = Math.random();
    var holding = false, lost = false;
    channel.onmessage = function (event) {
      var message = event.data || {};
      if (message.type === 'ask') {
        if (holding) channel.postMessage({ type: 'held' });
        else if (message.token < token) lost = true;
      } else if (message.type === 'held') {
        lost = true;
      }
    };
    channel.postMessage({ type: 'ask', token: token });
    setTimeout(function () {
      if (lost) {
        channel.close();
        done(HELD_ELSEWHERE);
        return;
      }
      holding = true;  // answers every later tab for as long as this one lives
      done('');
    }, ASK_MS);
  }

  Module.preRun = (Module.preRun || []).concat([function () {
    var ask = navigator.locks && navigator.locks.request ? heldByTheWebLock
      : typeof BroadcastChannel === 'function' ? heldByAskingTheOthers : null;
    if (!ask) return;  // nothing to ask with: this tab saves, as a single tab would
    addRunDependency('save-lock');
    ask(function (problem) {
      Module.gameSaveHeldElsewhere = problem;
      if (problem) console.warn('Progress is not saved in this tab: ' + problem);
      removeRunDependency('save-lock');
    });
  }]);

  // The page's writes to the browser's storage (shell.js) stay off in a tab that does not hold
  // the save: the game makes no change there, and a copy of its folder would be older.
  var persist = Module.gamePersist;
  if (persist) {
    Module.gamePersist = function () {
      if (!Module.gameSaveHeldElsewhere) persist();
    };
  }
})();
