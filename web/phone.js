// The page's side of playing on a phone, run inside game.js before the game starts (after
// shell.js): a hidden tab falls silent and pauses the flight, a phone turned upright pauses it,
// and the first tap takes the whole screen and holds it in landscape.
(function () {
  'use strict';

  function gameCall(name) {
    if (!Module.calledRun || typeof Module[name] !== 'function') return undefined;
    try {
      return Module[name]();
    } catch (e) {
      console.error('The game could not answer the page (' + name + '): ' + e);
      return undefined;
    }
  }
  function pauseFlight() { gameCall('_game_pause_flight'); }

  // --- a hidden tab ----------------------------------------------------------------------------
  // A hidden tab gets no animation frames, so the game cannot notice it by itself: the page
  // silences every audio context at once, pauses a flight and writes the progress. Coming back
  // brings the sound back; the pause card stays until the player resumes.
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') {
      Module.audioContexts.forEach(function (context) {
        if (context.state === 'running') context.suspend().catch(function () {});
      });
      pauseFlight();
      Module.gamePersist();
    } else {
      Module.gameResumeAudio();
      fullscreenAsked = false;  // the browser left fullscreen with the tab: the next tap asks again
    }
  });

  // --- a phone held upright ----------------------------------------------------------------------
  // The "turn your phone" card covers the game; under it a flight would fly on unsteered. A
  // flight is paused when the phone turns upright (and at every frame while it stays so, should
  // a flight begin under the card); turned back, the pause card waits for the player.
  var upright = window.matchMedia('(orientation: portrait) and (pointer: coarse)');
  Module.gameUpright = function () { return upright.matches; };
  function onTurn() { if (upright.matches) pauseFlight(); }
  if (upright.addEventListener) upright.addEventListener('change', onTurn);
  else if (upright.addListener) upright.addListener(onTurn);
  Module.gameEachAnimationFrame = (Module.gameEachAnimationFrame || []).concat([onTurn]);

  // --- the whole screen, in landscape ----------------------------------------------------------
  // The first tap (a gesture, which browsers require) asks for fullscreen and a landscape lock,
  // unless the settings turned that off. A browser that refuses either (a desktop, an iPhone)
  // plays on as it is, quietly.
  var fullscreenAsked = false;
  Module.gameFullscreenRequests = 0;  // for a look from the console and the browser test
  function quietly(promise) {
    if (promise && typeof promise.catch === 'function') promise.catch(function () {});
    return promise;
  }
  function lockLandscape() {
    if (window.screen && screen.orientation && typeof screen.orientation.lock === 'function') {
      try {
        quietly(screen.orientation.lock('landscape'));
      } catch (e) { /* not allowed here */ }
    }
  }
  function takeTheScreen() {
    if (fullscreenAsked || !Module.calledRun) return;
    fullscreenAsked = true;
    if (gameCall('_game_fullscreen_on_tap') !== 1) return;
    var root = document.documentElement;
    var request = root.requestFullscreen || root.webkitRequestFullscreen;
    if (document.fullscreenElement || document.webkitFullscreenElement || !request) {
      lockLandscape();
      return;
    }
    Module.gameFullscreenRequests += 1;
    var asked;
    try {
      asked = request.call(root, { navigationUI: 'hide' });
    } catch (e) {
      return;
    }
    // The lock needs the fullscreen granted first (else it is refused).
    if (asked && typeof asked.then === 'function') quietly(asked.then(lockLandscape));
    else lockLandscape();
  }
  ['pointerup', 'touchend', 'keydown'].forEach(function (type) {
    window.addEventListener(type, takeTheScreen, { capture: true, passive: true });
  });
})();
