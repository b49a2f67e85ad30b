// The page around the game: sizes the canvas before the game starts (its size in device pixels
// is the game's frame), shows the loading indicator, and registers the service worker.
(function() {
  'use strict';
  var canvas = document.getElementById('canvas');
  var status = document.getElementById('status');
  var statusText = document.getElementById('status-text');
  // A phone's portrait shape for a landscape screen.
  var PORTRAIT = 9 / 16;

  // The frame fills a portrait screen; on a landscape one it is a centred portrait frame.
  function cssFrame() {
    var w = window.innerWidth, h = window.innerHeight;
    if (w > h) w = Math.round(h * PORTRAIT);
    return {width: w, height: h};
  }
  var frame = cssFrame();
  var ratio = window.devicePixelRatio || 1;
  canvas.width = Math.max(1, Math.round(frame.width * ratio));
  canvas.height = Math.max(1, Math.round(frame.height * ratio));

  // The frame keeps its pixels for the whole run (the game lays out once); when the window
  // changes, the canvas is scaled to fit it with the same shape.
  function fit() {
    var w = window.innerWidth, h = window.innerHeight;
    var scale = Math.min(w / canvas.width, h / canvas.height);
    canvas.style.width = (canvas.width * scale) + 'px';
    canvas.style.height = (canvas.height * scale) + 'px';
  }
  fit();
  window.addEventListener('resize', fit);

  function show(text, stopped) {
    statusText.textContent = text;
    status.className = stopped ? 'stopped' : '';
  }

  var started = performance.now();
  window.Module = {
    canvas: canvas,
    setStatus: function(text) {
      // "Downloading data... (loaded/total)" while the assets arrive.
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) show('Loading… ' + Math.round(100 * m[1] / m[2]) + '%');
    },
    print: function(text) { console.log(text); },
    printErr: function(text) { console.log(text); },
    onFirstFrame: function(width, height) {
      status.className = 'done';
      window.lanes.firstFrameAt = performance.now();
      window.lanes.frame = {width: width, height: height};
      console.log('lanes: first frame ' + width + 'x' + height + ' after ' +
                  Math.round(performance.now() - started) + ' ms');
    },
    onEnded: function() { show('The game has ended. Reload the page to play again.', true); },
    onFailed: function(message) { show('Lanes cannot run here: ' + message, true); },
    onAbort: function(what) { show('Lanes stopped: ' + what, true); },
  };

  // For the console and the tests: the running scene as JSON lines, and whether saving is done.
  window.lanes = {
    firstFrameAt: null,
    frame: null,
    dump: function() {
      if (!window.Module._lanes_web_dump) return '';
      return window.Module.UTF8ToString(window.Module._lanes_web_dump());
    },
    storageIdle: function() {
      return typeof window.Module.lanesStorageIdle === 'function' && window.Module.lanesStorageIdle();
    },
    saves: function() {
      return typeof window.Module.lanesSaves === 'function' ? window.Module.lanesSaves() : 0;
    },
  };

  if ('serviceWorker' in navigator && window.isSecureContext) {
    window.addEventListener('load', function() {
      navigator.serviceWorker.register('sw.js').catch(function(e) {
        console.warn('lanes: no offline copy', e);
      });
    });
  }
})();
