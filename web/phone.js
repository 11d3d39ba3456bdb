// The page's side of playing on a phone, run inside game.js before the game starts (after
// shell.js): a hidden tab falls silent and pauses the flight, a phone turned upright pauses it,
// the first tap takes the whole screen and holds it in landscape, and the device's orientation
// reaches the game's tilt steering.
(function () {
  'use strict';

  // Calls one of the game's exported functions, once the game runs.
  function gameCall(name, args) {
    if (!Module.calledRun || typeof Module[name] !== 'function') return undefined;
    try {
      return Module[name].apply(null, args || []);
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
  function onTurn() { if (upright.matches) pauseFlight(); }
  if (upright.addEventListener) upright.addEventListener('change', onTurn);
  else if (upright.addListener) upright.addListener(onTurn);
  Module.gameEachAnimationFrame = (Module.gameEachAnimationFrame || []).concat([onTurn]);

  // --- the whole screen, in landscape ----------------------------------------------------------
  // The first tap (a gesture, which browsers require) asks for fullscreen and a landscape lock,
  // unless the settings turned that off. A browser that refuses either (a desktop, an iPhone)
  // plays on as it is, quietly.
  var fullscreenAsked = false;
  Module.gameFullscreenRequests = 0;  // for a look from the console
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
    // The lock needs the fullscreen granted first; refused, it is tried anyway (an installed app
    // may lock without it).
    if (asked && typeof asked.then === 'function') quietly(asked.then(lockLandscape, lockLandscape));
    else lockLandscape();
  }
  ['pointerup', 'touchend', 'keydown'].forEach(function (type) {
    window.addEventListener(type, takeTheScreen, { capture: true, passive: true });
  });

  // --- tilt ---------------------------------------------------------------------------------------
  // The device's orientation becomes the gravity it implies in the screen's axes (x right, y up
  // the screen, z out of it, in g), which the game reads as an accelerometer. Turned with the
  // screen: a landscape screen's x is the device's long side.
  function toScreen(event) {
    var rad = Math.PI / 180;
    var beta = event.beta * rad, gamma = event.gamma * rad;
    var gx = Math.cos(beta) * Math.sin(gamma), gy = -Math.sin(beta), gz = -Math.cos(beta) * Math.cos(gamma);
    var angle = ((window.screen && screen.orientation) ? screen.orientation.angle
      : Number(window.orientation || 0)) * rad;
    return [gx * Math.cos(angle) - gy * Math.sin(angle), gx * Math.sin(angle) + gy * Math.cos(angle), gz];
  }
  Module.gameGravityOf = toScreen;  // for the browser test
  // The last reading is kept for the game, whose first screens are built before any frame and
  // offer tilt only where a reading came.
  var lastGravity = null;
  function onOrientation(event) {
    if (event.beta === null || event.gamma === null) return;  // no sensor
    lastGravity = toScreen(event);
    gameCall('_game_device_gravity', lastGravity);
  }
  var Orientation = window.DeviceOrientationEvent;
  // An iPhone reads the orientation only once the player allows it, from a tap: the game asks
  // when tilt steering is chosen; if the browser wants a tap of its own, the next one asks.
  var askFirst = Orientation && typeof Orientation.requestPermission === 'function';
  var listening = false, askOnTap = false;
  function listen() {
    if (listening) return;
    listening = true;
    window.addEventListener('deviceorientation', onOrientation);
  }
  function ask() {
    askOnTap = false;
    try {
      Orientation.requestPermission().then(function (answer) {
        if (answer === 'granted') listen();
      }, function () { askOnTap = true; });
    } catch (e) {
      askOnTap = true;
    }
  }
  Module.gameAskMotion = function () { if (askFirst && !listening) ask(); };
  if (Orientation && !askFirst) listen();
  ['touchend', 'click'].forEach(function (type) {
    window.addEventListener(type, function () { if (askOnTap && !listening) ask(); }, { capture: true, passive: true });
  });
  // The game asks for the last reading as it opens its input devices, before its first screen.
  Module.gameReportTilt = function () {
    if (lastGravity) gameCall('_game_device_gravity', lastGravity);
    else if (askFirst && ('ontouchstart' in window)) gameCall('_game_device_can_tilt');
  };
})();
