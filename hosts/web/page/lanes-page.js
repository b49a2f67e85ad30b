// The page around the game (written into index.html by the build, after window.lanesBuild: the
// build's id and the names of its files). It sizes the canvas (its size in device pixels is the
// game's frame), lets one tab of the browser play at a time, downloads the game with the shared
// package and the artwork the frame needs side by side, says what goes wrong in words a player
// understands, and registers the service worker once the first frame is drawn.
(function() {
  'use strict';
  var build = window.lanesBuild;
  var canvas = document.getElementById('canvas');
  var overlay = document.getElementById('overlay');
  var status = document.getElementById('status');
  var action = document.getElementById('action');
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
  // Another #level=CODE typed into the address while the game runs opens that level.
  window.addEventListener('hashchange', function() {
    if (!/^#(?:.*&)?level=/.test(window.location.hash)) return;
    levelNote = '';
    if (window.lanes.firstFrameAt !== null) sayPlaying();
    if (window.Module && window.Module._lanes_web_address_changed) window.Module._lanes_web_address_changed();
  });
  window.addEventListener('resize', function() {
    fit();
    clearTimeout(resizing);
    resizing = setTimeout(checkFrame, 150);
  });

  // --- what the page says. Everything it tells the player is the text of #status (a live
  // region, read out by screen readers), empty when there is nothing to say. 'loading' is
  // centred with the spinner, 'stopped' covers the game (which cannot go on) and may offer one
  // button, 'note' is a strip along the top while the game plays on.
  var storageNote = '';
  var levelNote = '';
  var mode = 'loading';
  function say(text, how, button) {
    mode = text ? how : 'done';
    if (status.textContent !== text) status.textContent = text;
    overlay.className = mode === 'loading' ? '' : mode;
    action.hidden = !button;
    action.onclick = null;
    if (button) {
      action.textContent = button.label;
      action.onclick = function() { button.run(); };
    }
  }
  // While the page has stopped the game, the keys are the page's own: Tab reaches its button and
  // Enter or Space press it, where the game's keys would take them.
  ['keydown', 'keyup'].forEach(function(type) {
    window.addEventListener(type, function(e) { if (mode === 'stopped') e.stopImmediatePropagation(); }, true);
  });
  // Once the game runs: the storage's trouble if it has any, else nothing.
  function sayPlaying() {
    if (mode === 'stopped') return;
    say([levelNote, storageNote].filter(Boolean).join(' '), 'note');
  }
  var STORAGE_WORDS = {
    full: 'Your progress can\u2019t be saved: this browser\u2019s storage is full. Keep playing; ' +
          'it is saved again once there is room.',
    unavailable: 'Your progress can\u2019t be saved: this browser is not letting the game keep it ' +
                 '(a private window, or blocked storage). You can play on, but it is lost when the page closes.',
    insecure: 'Your progress can\u2019t be saved: this page was not opened over a secure (https) ' +
              'connection. You can play on, but it is lost when the page closes.',
  };

  // --- downloads. Each file of the start gives up when nothing of it arrives for a while (a
  // stalled link), so that a start never hangs on "Loading…"; what failed is tried again from
  // the Retry button, without a reload.
  var STALL_MS = 10000;
  function DownloadError(url, why) {
    this.name = 'DownloadError';
    this.message = url + ': ' + why;
  }
  DownloadError.prototype = Object.create(Error.prototype);

  // A response whose body is watched for stalls; its type is given, so that the game's code
  // compiles as it streams in whatever the headers said.
  function download(url, type) {
    var controller = typeof AbortController === 'function' ? new AbortController() : null;
    var timer = 0, failure = null;
    function stop(why) {
      failure = failure || new DownloadError(url, why);
      if (controller) controller.abort();
    }
    function arm() {
      clearTimeout(timer);
      timer = setTimeout(function() { stop('nothing arrived for ' + STALL_MS / 1000 + ' s'); }, STALL_MS);
    }
    arm();
    return fetch(url, {credentials: 'same-origin', signal: controller ? controller.signal : undefined}).then(function(r) {
      if (!r.ok) {
        clearTimeout(timer);
        throw new DownloadError(url, 'HTTP ' + r.status);
      }
      if (!r.body || typeof ReadableStream !== 'function') {
        clearTimeout(timer);
        return r;
      }
      arm();
      var reader = r.body.getReader();
      var body = new ReadableStream({
        pull: function(into) {
          return reader.read().then(function(part) {
            if (part.done) {
              clearTimeout(timer);
              into.close();
            } else {
              arm();
              into.enqueue(part.value);
            }
          }, function(e) {
            clearTimeout(timer);
            into.error(failure || new DownloadError(url, e && e.message || String(e)));
          });
        },
        cancel: function(why) {
          clearTimeout(timer);
          return reader.cancel(why);
        },
      });
      return new Response(body, {status: r.status, headers: {'Content-Type': type || r.headers.get('Content-Type') || ''}});
    }, function(e) {
      clearTimeout(timer);
      throw failure || new DownloadError(url, e && e.message || String(e));
    });
  }
  function downloadBytes(url) {
    return download(url).then(function(r) {
      return r.arrayBuffer().catch(function(e) {
        throw e instanceof DownloadError ? e : new DownloadError(url, e && e.message || String(e));
      });
    });
  }

  // The start waits on files that did not come: one message, one Retry for all of them.
  var retries = [];
  function cannotDownload(e, retry) {
    console.warn('lanes: a file of the game could not be downloaded (' + (e && e.message || e) + ')');
    retries.push(retry);
    say('Lanes could not be downloaded. Check your connection, then try again.', 'stopped',
        {label: 'Retry', run: retryStart});
  }
  function retryStart() {
    var again = retries;
    retries = [];
    say('Loading\u2026', 'loading');
    again.forEach(function(f) { f(); });
  }

  // The artwork class the game picks for this frame (GameApplication's rule: the frame's height
  // in pixels, above 1334 the large artwork, above 480 the medium one), so that it downloads
  // beside the game's code instead of after it. The browser test of each class holds the two
  // rules equal: a class picked wrong here is fetched twice.
  function artworkClass(height) {
    return height > 1334 ? 'ipadhd' : height > 480 ? 'ipad' : 'iphone';
  }

  function fileUrl(name) { return build.files[name]; }

  var started = performance.now();
  window.Module = {
    canvas: canvas,
    lanesBuild: build,
    lanesDownload: downloadBytes,
    lanesCannotDownload: cannotDownload,
    locateFile: function(name) { return fileUrl(name) || name; },
    print: function(text) { console.log(text); },
    printErr: function(text) { console.log(text); },
    onFirstFrame: function(width, height) {
      window.lanes.firstFrameAt = performance.now();
      window.lanes.frame = {width: width, height: height};
      sayPlaying();
      // The worker drops the files of builds that no page runs any more.
      if ('serviceWorker' in navigator && navigator.serviceWorker.controller) {
        navigator.serviceWorker.controller.postMessage({started: true});
      }
      console.log('lanes: first frame ' + width + 'x' + height + ' after ' +
                  Math.round(performance.now() - started) + ' ms');
      checkFrame();
    },
    onFrameChanged: function(width, height) {
      window.lanes.frame = {width: width, height: height};
      fit();
    },
    // The storage's state: null when saving works, else the kind of trouble.
    onStorage: function(trouble) {
      storageNote = trouble ? STORAGE_WORDS[trouble] || STORAGE_WORDS.unavailable : '';
      if (window.lanes.firstFrameAt !== null) sayPlaying();
    },
    // The sounds come after the first frame; the worker after them, so that it finds every file
    // the page fetched in the HTTP cache and fetches nothing again.
    onSoundsSettled: function() { registerWorker(); },
    // The address's #level=CODE could not be opened: the page says why, over the game as it
    // started, until another code opens.
    onLevelRefused: function(why) {
      levelNote = 'This level code can\u2019t be opened: ' + why + '.';
      if (window.lanes.firstFrameAt !== null) sayPlaying();
    },
    onEnded: function() { say('The game has ended. Reload the page to play again.', 'stopped'); },
    onFailed: function(message) { say('Lanes cannot run in this browser: ' + message, 'stopped'); },
    onAbort: function(what) { say('Lanes stopped: ' + what, 'stopped'); },
  };

  // For the console and the tests: the running scene as JSON lines, whether saving is done, and
  // the frames that drew since the start.
  window.lanes = {
    build: build.id,
    firstFrameAt: null,
    frame: null,
    waiting: false,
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
  // The worker asks each page which build it runs before it drops an older build's files.
  function registerWorker() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.getRegistration().then(function(registration) {
      return registration ? registration.update() : navigator.serviceWorker.register('sw.js');
    }).catch(function(e) {
      console.warn('lanes: no offline copy', e);
    });
  }
  if ('serviceWorker' in navigator) {
    navigator.serviceWorker.addEventListener('message', function(event) {
      if (event.data && event.data.ask === 'build' && event.ports[0]) event.ports[0].postMessage({build: build.id});
    });
  }

  // --- the start. The game's code, the shared package and the frame's artwork are fetched at
  // once, side by side; the code compiles as it arrives.
  function loadScript() {
    download(fileUrl('lanes.js'), 'text/javascript').then(function(r) { return r.blob(); }).then(function(blob) {
      var script = document.createElement('script');
      script.src = URL.createObjectURL(blob);
      document.body.appendChild(script);
    }).catch(function(e) { cannotDownload(e, loadScript); });
  }

  function compileGame(response, imports) {
    return response.then(function(r) {
      if (WebAssembly.instantiateStreaming) return WebAssembly.instantiateStreaming(r, imports);
      return r.arrayBuffer().then(function(bytes) { return WebAssembly.instantiate(bytes, imports); });
    });
  }

  function start() {
    var wasmUrl = fileUrl('lanes.wasm');
    var wasm = download(wasmUrl, 'application/wasm');
    window.Module.instantiateWasm = function(imports, receive) {
      var attempt = function(response) {
        compileGame(response, imports).then(function(result) {
          receive(result.instance, result.module);
        }, function(e) {
          if (e instanceof WebAssembly.CompileError || e instanceof WebAssembly.LinkError) {
            say('Lanes cannot run in this browser: its code did not compile (' + e.message + ')', 'stopped');
          } else {
            cannotDownload(e, function() { attempt(download(wasmUrl, 'application/wasm')); });
          }
        });
      };
      attempt(wasm);
      return {};
    };
    window.Module.lanesShared = downloadBytes(fileUrl('shared'));
    window.Module.lanesShared.catch(function() {});
    preloadArtwork();
    loadScript();
  }

  function preloadArtwork() {
    var artwork = artworkClass(canvas.height);
    window.Module.lanesArtwork = {name: artwork, bytes: downloadBytes(fileUrl(artwork))};
    window.Module.lanesArtwork.bytes.catch(function() {});
  }

  // --- one game per browser. A second tab says so and offers to play here instead, which takes
  // the game from the other tab (a frozen background tab holds it too); without that it starts
  // by itself once the other tab has closed, and reads the progress that one left. The tab that
  // loses the game stops saving, so that it never writes over the progress of the one playing.
  var LOCK = 'lanes-game';
  var running = false;
  function forever() { return new Promise(function() {}); }
  function play() {
    window.lanes.waiting = false;
    if (running) {
      // This page's game is older than what the other tab has saved since: start it afresh.
      location.reload();
      return;
    }
    running = true;
    say('Loading\u2026', 'loading');
    start();
  }
  // Asks for the game's lock. A lock this tab held and then lost rejects its request: the game
  // here stops. A request never granted fails only when it is called off, or when the browser
  // has no working locks (then the game plays without).
  var waitingTurn = null;
  function ask(options) {
    var granted = false, request;
    try {
      request = navigator.locks.request(LOCK, options, function(lock) {
        if (!lock) {
          waitForTurn();
          return null;
        }
        granted = true;
        play();
        return forever();
      });
    } catch (e) {
      request = Promise.reject(e);
    }
    request.catch(function(e) {
      var called = e && e.name === 'AbortError';
      if (granted) {
        if (called) lostGame();
      } else if (!called && !running) {
        console.warn('lanes: no tab lock here', e);
        play();
      }
    });
  }
  function playHere() {
    if (waitingTurn) waitingTurn.abort();
    waitingTurn = null;
    ask({steal: true});
  }
  function waitForTurn() {
    window.lanes.waiting = true;
    say('Lanes is open in another tab', 'stopped', {label: 'Play here', run: playHere});
    if (running || waitingTurn || typeof AbortController !== 'function') return;
    waitingTurn = new AbortController();
    ask({signal: waitingTurn.signal});
  }
  function lostGame() {
    if (window.Module && typeof window.Module.lanesHalt === 'function') window.Module.lanesHalt();
    console.warn('lanes: another tab took the game; this one no longer saves');
    waitForTurn();
  }

  if (navigator.locks && navigator.locks.request) ask({ifAvailable: true});
  else play();
})();
