// The page around the game (written into index.html by the build, after window.lanesBuild: the
// build's id and the names of its files). It sizes the canvas (its size in device pixels is the
// game's frame), lets one tab of the browser play at a time, starts fetching the shared package
// with the game, and registers the service worker once the first frame is drawn.
(function() {
  'use strict';
  var build = window.lanesBuild;
  var canvas = document.getElementById('canvas');
  var status = document.getElementById('status');
  var statusText = document.getElementById('status-text');
  // The frame is the whole window; on one too flat for the layout the game lays itself out in
  // a centred portrait area of it, by the same rule as the native hosts.
  function pixelFrame() {
    var ratio = window.devicePixelRatio || 1;
    return {width: Math.max(1, Math.round(window.innerWidth * ratio)),
            height: Math.max(1, Math.round(window.innerHeight * ratio))};
  }
  var first = pixelFrame();
  canvas.width = first.width;
  canvas.height = first.height;

  // The canvas is shown at the window's size with the frame's shape.
  function fit() {
    var w = window.innerWidth, h = window.innerHeight;
    var scale = Math.min(w / canvas.width, h / canvas.height);
    canvas.style.width = (canvas.width * scale) + 'px';
    canvas.style.height = (canvas.height * scale) + 'px';
  }
  fit();

  // A new frame for a turned or resized screen: the game lays out again for it; until it has,
  // the old frame is shown scaled. A turn while the game loads is taken once it runs.
  function checkFrame() {
    var frame = pixelFrame();
    if (frame.width === canvas.width && frame.height === canvas.height) return;
    if (window.Module && typeof window.Module.lanesResize === 'function') {
      window.Module.lanesResize(frame.width, frame.height);
    }
  }
  var resizing = 0;
  window.addEventListener('resize', function() {
    fit();
    clearTimeout(resizing);
    resizing = setTimeout(checkFrame, 150);
  });

  function show(text, stopped) {
    statusText.textContent = text;
    status.className = stopped ? 'stopped' : '';
  }

  function fileUrl(name) { return build.files[name]; }

  var started = performance.now();
  window.Module = {
    canvas: canvas,
    lanesBuild: build,
    locateFile: function(name) { return fileUrl(name) || name; },
    print: function(text) { console.log(text); },
    printErr: function(text) { console.log(text); },
    onFirstFrame: function(width, height) {
      status.className = 'done';
      window.lanes.firstFrameAt = performance.now();
      window.lanes.frame = {width: width, height: height};
      console.log('lanes: first frame ' + width + 'x' + height + ' after ' +
                  Math.round(performance.now() - started) + ' ms');
      checkFrame();
    },
    onFrameChanged: function(width, height) {
      window.lanes.frame = {width: width, height: height};
      fit();
    },
    // The sounds come after the first frame; the worker after them, so that it finds every file
    // the page fetched in the HTTP cache and fetches nothing again.
    onSoundsSettled: function() { registerWorker(); },
    onEnded: function() { show('The game has ended. Reload the page to play again.', true); },
    onFailed: function(message) { show('Lanes cannot run here: ' + message, true); },
    onAbort: function(what) { show('Lanes stopped: ' + what, true); },
  };

  // For the console and the tests: the running scene as JSON lines, whether saving is done, and
  // the frames that drew since the start.
  window.lanes = {
    firstFrameAt: null,
    frame: null,
    get framesDrawn() {
      return window.Module && window.Module._lanes_web_frames_drawn ? window.Module._lanes_web_frames_drawn() : 0;
    },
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
    // The sound files are in, and the files of the sounds playing (or waiting for a touch).
    soundsIn: function() {
      return typeof window.Module.lanesSoundsIn === 'function' && window.Module.lanesSoundsIn();
    },
    playing: function() {
      return typeof window.Module.lanesPlaying === 'function' ? window.Module.lanesPlaying() : [];
    },
    audioState: function() {
      return typeof window.Module.lanesAudioState === 'function' ? window.Module.lanesAudioState() : 'none';
    },
  };

  // The first visit registers the worker; every later one asks it to look for a new build (one
  // small request), which, when there is one, replaces every file at once for the next visit.
  function registerWorker() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.getRegistration().then(function(registration) {
      return registration ? registration.update() : navigator.serviceWorker.register('sw.js');
    }).catch(function(e) {
      console.warn('lanes: no offline copy', e);
    });
  }

  function start() {
    // The game's code is fetched at once, beside its script, and compiled as it arrives.
    var wasm = fetch(fileUrl('lanes.wasm'), {credentials: 'same-origin'});
    window.Module.instantiateWasm = function(imports, receive) {
      var compiled = WebAssembly.instantiateStreaming
        ? WebAssembly.instantiateStreaming(wasm, imports).catch(function() {
          return wasm.then(function(r) { return r.clone().arrayBuffer(); })
            .then(function(bytes) { return WebAssembly.instantiate(bytes, imports); });
        })
        : wasm.then(function(r) { return r.arrayBuffer(); })
          .then(function(bytes) { return WebAssembly.instantiate(bytes, imports); });
      compiled.then(function(result) { receive(result.instance, result.module); }, function(e) {
        show('Lanes cannot run here: the game could not be fetched (' + (e && e.message || e) + ')', true);
      });
      return {};
    };
    // The shared package comes with the game; the artwork class is fetched once the game has
    // picked it from the frame.
    window.Module.lanesShared = fetch(fileUrl('shared')).then(function(r) {
      if (!r.ok) throw new Error('HTTP ' + r.status);
      return r.arrayBuffer();
    });
    window.Module.lanesShared.catch(function() {});
    var script = document.createElement('script');
    script.src = fileUrl('lanes.js');
    script.onerror = function() { show('Lanes cannot run here: the game could not be fetched', true); };
    document.body.appendChild(script);
  }

  // One game per browser: a second tab waits, saying so, and starts only when the first has
  // closed, so that it reads the progress the first one left and never writes over it.
  if (navigator.locks && navigator.locks.request) {
    var forever = function() { return new Promise(function() {}); };
    navigator.locks.request('lanes-game', {ifAvailable: true}, function(lock) {
      if (lock) {
        start();
        return forever();
      }
      show('Lanes is open in another tab', true);
      window.lanes.waiting = true;
      navigator.locks.request('lanes-game', function() {
        window.lanes.waiting = false;
        show('Loading…', false);
        start();
        return forever();
      });
      return null;
    }).catch(function(e) {
      console.warn('lanes: no tab lock here', e);
      start();
    });
  } else {
    start();
  }
})();
