// The JavaScript half of the browser host (linked with --js-library): storage, pointer input,
// Web Audio, Web Crypto and the page's hooks. The C++ half is WebHost, WebAudioBackend and
// WebCipher; the lanes_web_* functions they export are called back from here.

mergeInto(LibraryManager.library, {
  $LanesWeb: {
    settingsKey: 'lanes.settings',
    syncing: false,
    syncAgain: false,
    saves: 0,
    audio: null,
    buffers: {},   // path -> promise of an AudioBuffer
    sounds: {},    // handle -> {stopped, source, gain, volume}
    keys: {},      // key bytes as hex -> promise of a CryptoKey
    pointers: {},  // pointerId -> touch id
    soundsIn: false,
    hiddenSuspend: false,

    hook: function(name) {
      var f = Module[name];
      if (typeof f === 'function') {
        try { f.apply(null, Array.prototype.slice.call(arguments, 1)); } catch (e) { console.error(e); }
      }
    },

    // --- storage
    sync: function() {
      if (LanesWeb.syncing) { LanesWeb.syncAgain = true; return; }
      LanesWeb.syncing = true;
      FS.syncfs(false, function(err) {
        LanesWeb.syncing = false;
        if (err) console.warn('lanes: progress could not be saved to IndexedDB', err);
        else LanesWeb.saves++;
        if (LanesWeb.syncAgain) { LanesWeb.syncAgain = false; LanesWeb.sync(); }
      });
    },
    storageIdle: function() { return !LanesWeb.syncing && !LanesWeb.syncAgain; },

    // The settings as the page kept them, each of the game's keys checked: a value of the wrong
    // type or out of range gives way to the key's default, with a line saying so. (A volume
    // clamped instead would keep a stored -500 as 0: every effect silent with SOUND on.)
    settingKeys: {
      isSoundOn: {type: 'b', min: 0, max: 1, fallback: '1'},
      isMusicOn: {type: 'b', min: 0, max: 1, fallback: '1'},
      musicVolume: {type: 'i', min: 0, max: 100, fallback: '100'},
      soundVolume: {type: 'i', min: 0, max: 100, fallback: '100'},
    },
    checkSettings: function(text) {
      var lines = text.split('\n');
      for (var i = 1; i < lines.length; i++) {
        var fields = lines[i].split('\t');
        var key = LanesWeb.settingKeys[fields[0]];
        if (!key) continue;
        var value = fields.slice(2).join('\t');
        var number = /^-?[0-9]{1,12}$/.test(value) ? Number(value) : NaN;
        if (fields.length >= 3 && fields[1] === key.type && number >= key.min && number <= key.max) continue;
        console.warn('lanes: the stored setting ' + fields[0] + ' (' + JSON.stringify(fields.slice(1).join(' ')) +
                     ') is not ' + (key.type === 'b' ? 'on or off' : 'a whole number from ' + key.min + ' to ' + key.max) +
                     '; its default ' + key.fallback + ' is used');
        lines[i] = fields[0] + '\t' + key.type + '\t' + key.fallback;
      }
      return lines.join('\n');
    },

    // IDBFS keeps each file as a record {timestamp, mode, contents}. One that is not so (null,
    // fields missing or of the wrong type) is moved aside, out of IDBFS's sight, with a line
    // saying so: the game then starts as on a new device, and the record is kept.
    checkRecords: function(dataDir) {
      return new Promise(function(resolve) {
        var request;
        try { request = indexedDB.open(dataDir); } catch (e) { resolve(); return; }
        request.onerror = function() { resolve(); };
        request.onsuccess = function() {
          var db = request.result;
          if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); resolve(); return; }
          var tx = db.transaction(['FILE_DATA'], 'readwrite');
          var store = tx.objectStore('FILE_DATA');
          var cursor = store.openCursor();
          cursor.onsuccess = function() {
            var c = cursor.result;
            if (!c) return;
            var key = c.key, record = c.value;
            var why = LanesWeb.recordFault(record);
            if (why && typeof key === 'string' && key.indexOf('damaged:') !== 0) {
              console.warn('lanes: the stored file ' + key + ' is damaged (' + why + '); it is kept aside and the game starts anew');
              store.put({damaged: record, key: key}, 'damaged:' + key + ':' + Date.now());
              c.delete();
            }
            c.continue();
          };
          tx.oncomplete = tx.onerror = tx.onabort = function() { db.close(); resolve(); };
        };
        request.onupgradeneeded = function() {};  // a new database: nothing stored yet
      });
    },
    recordFault: function(record) {
      if (record === null || typeof record !== 'object') return 'the record is ' + (record === null ? 'null' : typeof record);
      if ('damaged' in record) return null;
      if (!(record.timestamp instanceof Date) || isNaN(record.timestamp.getTime())) return 'no time stamp';
      if (typeof record.mode !== 'number' || record.mode !== Math.floor(record.mode)) return 'no file mode';
      var kind = record.mode & 61440;  // S_IFMT
      if (kind === 16384) return null;  // a folder
      if (kind !== 32768) return 'neither a file nor a folder';
      if (!ArrayBuffer.isView(record.contents) || record.contents instanceof DataView) return 'no contents';
      return null;
    },

    // --- the game's files: packages fetched as they are needed (see hosts/web/make_site.py)
    fetchBytes: function(url) {
      return fetch(url).then(function(r) {
        if (!r.ok) throw new Error(url + ': HTTP ' + r.status);
        return r.arrayBuffer();
      });
    },
    // "LPK1", the index's length, the index ([[path, size], ...]) as JSON, then the files.
    unpack: function(buffer, dir) {
      var bytes = new Uint8Array(buffer);
      var view = new DataView(buffer);
      if (bytes.length < 8 || LanesWeb.ascii(bytes.subarray(0, 4)) !== 'LPK1') throw new Error('not a package');
      var length = view.getUint32(4, true);
      if (8 + length > bytes.length) throw new Error('a package cut short');
      var index = JSON.parse(new TextDecoder().decode(bytes.subarray(8, 8 + length)));
      var at = 8 + length;
      index.forEach(function(entry) {
        var path = dir + '/' + entry[0];
        if (at + entry[1] > bytes.length) throw new Error('a package cut short');
        FS.mkdirTree(path.substring(0, path.lastIndexOf('/')));
        FS.writeFile(path, bytes.subarray(at, at + entry[1]));
        at += entry[1];
      });
    },
    // The shared files are in one folder, reached from every class's folder, where the game
    // looks for them.
    linkShared: function(assets, classes) {
      FS.mkdirTree(assets + '/shared/fonts');
      FS.mkdirTree(assets + '/shared/sfx');
      FS.mkdirTree(assets + '/shared/bgm');
      classes.forEach(function(c) {
        FS.mkdirTree(assets + '/' + c);
        ['fonts', 'sfx', 'bgm'].forEach(function(d) { FS.symlink(assets + '/shared/' + d, assets + '/' + c + '/' + d); });
      });
    },
    classes: {},   // artwork class -> promise of its files being in place
    loadClass: function(assets, name) {
      if (!LanesWeb.classes[name]) {
        var url = Module['lanesBuild'].files[name];
        LanesWeb.classes[name] = LanesWeb.fetchBytes(url).then(function(buffer) {
          LanesWeb.unpack(buffer, assets + '/' + name);
        });
        LanesWeb.classes[name].catch(function() { delete LanesWeb.classes[name]; });
      }
      return LanesWeb.classes[name];
    },
    // After the first frame: the music and the effects. Until they are in the game is silent.
    loadSounds: function(assets) {
      LanesWeb.fetchBytes(Module['lanesBuild'].files['sounds']).then(function(buffer) {
        LanesWeb.unpack(buffer, assets + '/shared');
        var ctx = LanesWeb.context();
        var decoded = [];
        if (ctx) {
          ['bgm', 'sfx'].forEach(function(d) {
            FS.readdir(assets + '/shared/' + d).forEach(function(n) {
              if (n === '.' || n === '..') return;
              var path = assets + '/shared/' + d + '/' + n;
              decoded.push(LanesWeb.decode(path, FS.readFile(path)).catch(function() {}));
            });
          });
        }
        return Promise.all(decoded).then(function() {
          LanesWeb.soundsIn = true;
          _lanes_web_sounds_arrived();
        });
      }).catch(function(e) {
        console.warn('lanes: the sounds could not be fetched; the game stays silent', e);
      }).then(function() { LanesWeb.hook('onSoundsSettled'); });
    },

    // --- sound
    context: function() {
      if (!LanesWeb.audio) {
        var C = window.AudioContext || window.webkitAudioContext;
        if (!C) return null;
        try { LanesWeb.audio = new C(); } catch (e) { return null; }
      }
      return LanesWeb.audio;
    },
    // Browsers start the audio context suspended until a touch or key; sounds asked for before
    // that wait on the suspended context and start with it.
    unlockAudio: function() {
      var ctx = LanesWeb.context();
      if (ctx && ctx.state === 'suspended') ctx.resume().catch(function() {});
    },
    silence: function(sound) {
      var source = sound.source;
      sound.source = null;
      if (!source) return;
      try { source.stop(); } catch (e) {}
      source.disconnect();
      sound.gain.disconnect();
    },
    decode: function(path, bytes) {
      if (!LanesWeb.buffers[path]) {
        var ctx = LanesWeb.audio;
        // decodeAudioData takes the buffer it is given: it gets a copy.
        var copy = bytes.slice().buffer;
        LanesWeb.buffers[path] = new Promise(function(resolve, reject) {
          ctx.decodeAudioData(copy, resolve, reject);
        });
        LanesWeb.buffers[path].catch(function() { delete LanesWeb.buffers[path]; });
      }
      return LanesWeb.buffers[path];
    },

    // --- cipher: AES-128-GCM, base64(nonce 12 | ciphertext | tag 16), as the C++ hosts write
    toBase64: function(bytes) {
      var s = '';
      for (var i = 0; i < bytes.length; i += 0x8000) {
        s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      }
      return btoa(s);
    },
    // Strict: the standard alphabet with padding and nothing else, as the C++ reader takes it.
    fromBase64: function(text) {
      if (text.length % 4 !== 0 ||
          !/^(?:[A-Za-z0-9+\/]{4})*(?:[A-Za-z0-9+\/]{2}==|[A-Za-z0-9+\/]{3}=)?$/.test(text)) {
        return null;
      }
      var s = atob(text);
      var out = new Uint8Array(s.length);
      for (var i = 0; i < s.length; i++) out[i] = s.charCodeAt(i);
      return out;
    },
    ascii: function(bytes) {
      var s = '';
      for (var i = 0; i < bytes.length; i += 0x8000) {
        s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      }
      return s;
    },
    cryptoKey: function(subtle, key) {
      var id = Array.prototype.map.call(key, function(b) { return (b + 256).toString(16).slice(1); }).join('');
      if (!LanesWeb.keys[id]) {
        LanesWeb.keys[id] = subtle.importKey('raw', key, {name: 'AES-GCM'}, false, ['encrypt', 'decrypt']);
      }
      return LanesWeb.keys[id];
    },
    cipher: function(encrypt, key, text) {
      var subtle = typeof crypto !== 'undefined' && crypto.subtle;
      if (!subtle) return Promise.reject(new Error('no Web Crypto here (the page needs https or localhost)'));
      if (key.length !== 16) return Promise.reject(new Error('the key is not 16 bytes'));
      return LanesWeb.cryptoKey(subtle, key).then(function(k) {
        if (encrypt) {
          var nonce = crypto.getRandomValues(new Uint8Array(12));
          return subtle.encrypt({name: 'AES-GCM', iv: nonce, tagLength: 128}, k, text).then(function(sealed) {
            var body = new Uint8Array(sealed);
            var all = new Uint8Array(12 + body.length);
            all.set(nonce, 0);
            all.set(body, 12);
            var b64 = LanesWeb.toBase64(all);
            var out = new Uint8Array(b64.length);
            for (var i = 0; i < b64.length; i++) out[i] = b64.charCodeAt(i);
            return out;
          });
        }
        var raw = LanesWeb.fromBase64(LanesWeb.ascii(text));
        if (!raw || raw.length < 28) return Promise.reject(new Error('not a text of ours'));
        return subtle.decrypt({name: 'AES-GCM', iv: raw.subarray(0, 12), tagLength: 128}, k, raw.subarray(12))
            .then(function(plain) { return new Uint8Array(plain); });
      });
    },
  },

  lanes_web_storage_open__deps: ['$LanesWeb', '$FS', '$IDBFS'],
  lanes_web_storage_open: function(dataDirPtr, settingsPathPtr) {
    Module['lanesStorageIdle'] = LanesWeb.storageIdle;
    Module['lanesSaves'] = function() { return LanesWeb.saves; };
    Module['lanesAudioState'] = function() { return LanesWeb.audio ? LanesWeb.audio.state : 'none'; };
    Module['lanesSoundsIn'] = function() { return LanesWeb.soundsIn; };
    Module['lanesPlaying'] = function() {
      return Object.keys(LanesWeb.sounds).map(function(h) { return LanesWeb.sounds[h].path; });
    };
    var dataDir = UTF8ToString(dataDirPtr);
    var settingsPath = UTF8ToString(settingsPathPtr);
    FS.mkdirTree(dataDir);
    FS.mkdirTree(settingsPath.substring(0, settingsPath.lastIndexOf('/')));
    try {
      var stored = window.localStorage.getItem(LanesWeb.settingsKey);
      if (stored !== null) FS.writeFile(settingsPath, LanesWeb.checkSettings(stored));
    } catch (e) {
      console.warn('lanes: no localStorage here; settings last until the page closes');
    }
    // The files the first frame needs: the shared package (already on its way from the page)
    // and the artwork class the game picks for this frame.
    var classDir = UTF8ToString(_lanes_web_artwork_dir(Module['canvas'].height));
    var assets = classDir.substring(0, classDir.lastIndexOf('/'));
    LanesWeb.assets = assets;
    LanesWeb.linkShared(assets, Module['lanesBuild'].classes);
    var files = Promise.all([
      (Module['lanesShared'] || LanesWeb.fetchBytes(Module['lanesBuild'].files['shared'])).then(function(buffer) {
        LanesWeb.unpack(buffer, assets + '/shared');
      }),
      LanesWeb.loadClass(assets, classDir.substring(assets.length + 1)),
    ]);
    var progress = new Promise(function(resolve) {
      if (typeof indexedDB === 'undefined') { resolve(false); return; }
      try {
        FS.mount(IDBFS, {}, dataDir);
      } catch (e) {
        resolve(false);
        return;
      }
      LanesWeb.checkRecords(dataDir).then(function() {
        FS.syncfs(true, function(err) {
          if (err) console.warn('lanes: IndexedDB could not be read', err);
          resolve(!err);
        });
      });
    });
    Promise.all([progress, files]).then(function(done) {
      _lanes_web_storage_ready(done[0] ? 1 : 0);
    }, function(e) {
      console.warn('lanes: cannot fetch the game\'s files', e);
      LanesWeb.hook('onFailed', 'its files could not be fetched (' + (e && e.message || e) + ')');
    });
  },

  lanes_web_storage_sync__deps: ['$LanesWeb'],
  lanes_web_storage_sync: function() { LanesWeb.sync(); },

  lanes_web_settings_store__deps: ['$LanesWeb'],
  lanes_web_settings_store: function(ptr, size) {
    var text = LanesWeb.ascii(HEAPU8.subarray(ptr, ptr + size));
    try { window.localStorage.setItem(LanesWeb.settingsKey, text); } catch (e) {
      console.warn('lanes: the settings could not be stored', e);
    }
  },

  // Pointer events cover mouse, pen and touch alike; each pointer is a touch of its own.
  lanes_web_input_attach__deps: ['$LanesWeb'],
  lanes_web_input_attach: function() {
    var canvas = Module['canvas'];
    var toFrame = function(e) {
      var r = canvas.getBoundingClientRect();
      var x = (e.clientX - r.left) * canvas.width / r.width;
      var y = (e.clientY - r.top) * canvas.height / r.height;
      return [Math.min(Math.max(x, 0), canvas.width - 1), Math.min(Math.max(y, 0), canvas.height - 1)];
    };
    var idFor = function(pointerId) {
      var used = {};
      for (var p in LanesWeb.pointers) used[LanesWeb.pointers[p]] = true;
      var id = 0;
      while (used[id]) id++;
      return id;
    };
    var send = function(phase, e) {
      var id = LanesWeb.pointers[e.pointerId];
      if (id === undefined) return;
      var at = toFrame(e);
      _lanes_web_touch(phase, id, at[0], at[1]);
      if (phase >= 2) delete LanesWeb.pointers[e.pointerId];
    };
    canvas.addEventListener('pointerdown', function(e) {
      e.preventDefault();
      LanesWeb.unlockAudio();
      if (e.pointerType === 'mouse' && e.button !== 0) return;
      if (LanesWeb.pointers[e.pointerId] !== undefined) return;
      LanesWeb.pointers[e.pointerId] = idFor(e.pointerId);
      if (canvas.setPointerCapture) {
        try { canvas.setPointerCapture(e.pointerId); } catch (err) {}
      }
      send(0, e);
    });
    canvas.addEventListener('pointermove', function(e) { send(1, e); });
    canvas.addEventListener('pointerup', function(e) { send(2, e); });
    canvas.addEventListener('pointercancel', function(e) { send(3, e); });
    canvas.addEventListener('contextmenu', function(e) { e.preventDefault(); });
    window.addEventListener('keydown', LanesWeb.unlockAudio);
    // Keys go to the game by their DOM key codes (the game maps them); the browser's own use of
    // a key the game takes (Tab, the arrows, Space scrolling) is prevented, shortcuts with Ctrl,
    // Alt or the command key are left alone except Ctrl+Z. A held key's repeats are not sent.
    var keyCodes = {Escape: 27, Esc: 27, Backspace: 8, Enter: 13, ' ': 32, Spacebar: 32, Tab: 9,
      ArrowLeft: 37, ArrowUp: 38, ArrowRight: 39, ArrowDown: 40, Left: 37, Up: 38, Right: 39, Down: 40,
      PageUp: 33, PageDown: 34, Home: 36, End: 35};
    var keyCodeOf = function(e) {
      if (keyCodes[e.key] !== undefined) return keyCodes[e.key];
      if (e.key && e.key.length === 1) {
        var c = e.key.toUpperCase().charCodeAt(0);
        if (c >= 65 && c <= 90) return c;
      }
      return 0;
    };
    var sendKey = function(e, down) {
      var code = keyCodeOf(e);
      if (!code) return;
      var modifiers = (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) | (e.metaKey ? 8 : 0);
      var shortcut = (modifiers & 14) !== 0 && !(code === 90 && (modifiers & 10) !== 0);
      if (shortcut) return;
      e.preventDefault();
      if (e.repeat) return;
      _lanes_web_key(code, modifiers, down ? 1 : 0);
    };
    window.addEventListener('keydown', function(e) { sendKey(e, true); });
    window.addEventListener('keyup', function(e) { sendKey(e, false); });
    // The wheel in notches, positive away from the player: pixels and lines are added up to
    // whole notches, so a touchpad's many small steps turn it as a mouse's notches do.
    var wheelSum = 0;
    canvas.addEventListener('wheel', function(e) {
      e.preventDefault();
      var perNotch = e.deltaMode === 1 ? 3 : (e.deltaMode === 2 ? 1 : 100);
      wheelSum -= e.deltaY / perNotch;
      var whole = wheelSum > 0 ? Math.floor(wheelSum) : Math.ceil(wheelSum);
      if (whole === 0) return;
      wheelSum -= whole;
      _lanes_web_wheel(whole);
    }, {passive: false});
    // A new frame from the page: its artwork class first (another class is fetched now, or
    // found in the worker's cache), then the game lays out again. Only the last one asked for
    // counts.
    Module['lanesResize'] = function(width, height) {
      var dir = UTF8ToString(_lanes_web_artwork_dir(height));
      LanesWeb.wantedFrame = width + 'x' + height;
      LanesWeb.loadClass(LanesWeb.assets, dir.substring(LanesWeb.assets.length + 1)).then(function() {
        if (LanesWeb.wantedFrame === width + 'x' + height) _lanes_web_relayout(width, height);
      }, function(e) {
        console.warn('lanes: cannot fetch the artwork for a ' + width + 'x' + height + ' frame; the frame stays as it was', e);
      });
    };
    // A hidden page holds its sound where it is, as a minimised window does.
    document.addEventListener('visibilitychange', function() {
      var ctx = LanesWeb.audio;
      if (!ctx) return;
      if (document.hidden) {
        LanesWeb.hiddenSuspend = ctx.state === 'running';
        if (LanesWeb.hiddenSuspend) ctx.suspend().catch(function() {});
      } else if (LanesWeb.hiddenSuspend) {
        LanesWeb.hiddenSuspend = false;
        ctx.resume().catch(function() {});
      }
    });
  },

  lanes_web_frame_changed__deps: ['$LanesWeb'],
  lanes_web_frame_changed: function(width, height) { LanesWeb.hook('onFrameChanged', width, height); },

  lanes_web_first_frame__deps: ['$LanesWeb'],
  lanes_web_first_frame: function(width, height) {
    LanesWeb.hook('onFirstFrame', width, height);
    LanesWeb.loadSounds(LanesWeb.assets);
  },
  lanes_web_ended__deps: ['$LanesWeb'],
  lanes_web_ended: function() { LanesWeb.hook('onEnded'); },
  lanes_web_failed__deps: ['$LanesWeb'],
  lanes_web_failed: function(messagePtr) { LanesWeb.hook('onFailed', UTF8ToString(messagePtr)); },

  lanes_web_cipher_start__deps: ['$LanesWeb'],
  lanes_web_cipher_start: function(id, encrypt, keyPtr, keySize, textPtr, textSize) {
    var key = HEAPU8.slice(keyPtr, keyPtr + keySize);
    var text = HEAPU8.slice(textPtr, textPtr + textSize);
    LanesWeb.cipher(!!encrypt, key, text).then(function(bytes) {
      var ptr = _malloc(bytes.length + 1);
      HEAPU8.set(bytes, ptr);
      _lanes_web_cipher_answer(id, ptr, bytes.length);
    }, function(err) {
      console.warn('lanes: host cipher: ' + (err ? err.message || err.name || String(err) : 'failed'));
      _lanes_web_cipher_answer(id, 0, -1);
    });
  },

  lanes_web_audio_play__deps: ['$LanesWeb', '$FS'],
  lanes_web_audio_play: function(handle, pathPtr, loop, volume) {
    var path = UTF8ToString(pathPtr);
    var bytes;
    try { bytes = FS.readFile(path); } catch (e) { return 0; }
    // Only OGG streams: anything else the browser might half-decode.
    if (bytes.length < 4 || bytes[0] !== 0x4f || bytes[1] !== 0x67 || bytes[2] !== 0x67 || bytes[3] !== 0x53) return 0;
    var ctx = LanesWeb.context();
    if (!ctx) return 0;
    var sound = {path: path, stopped: false, paused: false, loop: !!loop, volume: volume, buffer: null,
                 source: null, gain: null, offset: 0, startedAt: 0};
    LanesWeb.sounds[handle] = sound;
    var finish = function() {
      if (sound.stopped) return;
      sound.stopped = true;
      delete LanesWeb.sounds[handle];
      _lanes_web_audio_finished(handle);
    };
    sound.start = function() {
      var source = ctx.createBufferSource();
      sound.gain = ctx.createGain();
      sound.gain.gain.value = sound.volume;
      sound.gain.connect(ctx.destination);
      source.buffer = sound.buffer;
      source.loop = sound.loop;
      source.connect(sound.gain);
      // Only the current source's end counts: a paused one is stopped on purpose.
      source.onended = function() { if (sound.source === source) finish(); };
      sound.source = source;
      sound.startedAt = ctx.currentTime;
      source.start(0, sound.offset);
    };
    LanesWeb.decode(path, bytes).then(function(buffer) {
      sound.buffer = buffer;
      if (!sound.stopped && !sound.paused) sound.start();
    }, function(err) {
      console.warn('lanes: cannot decode ' + path, err);
      finish();
    });
    return 1;
  },

  lanes_web_audio_stop__deps: ['$LanesWeb'],
  lanes_web_audio_stop: function(handle) {
    var sound = LanesWeb.sounds[handle];
    if (!sound) return;
    sound.stopped = true;
    delete LanesWeb.sounds[handle];
    LanesWeb.silence(sound);
  },

  // A source cannot pause: it is stopped where it is and a new one starts there on resume.
  lanes_web_audio_pause__deps: ['$LanesWeb'],
  lanes_web_audio_pause: function(handle) {
    var sound = LanesWeb.sounds[handle];
    if (!sound || sound.paused) return;
    sound.paused = true;
    if (!sound.source) return;
    var at = sound.offset + (LanesWeb.audio.currentTime - sound.startedAt);
    var length = sound.buffer.duration;
    sound.offset = sound.loop ? at % length : Math.min(at, length);
    LanesWeb.silence(sound);
  },

  lanes_web_audio_resume__deps: ['$LanesWeb'],
  lanes_web_audio_resume: function(handle) {
    var sound = LanesWeb.sounds[handle];
    if (!sound || !sound.paused) return;
    sound.paused = false;
    if (sound.buffer && !sound.source) sound.start();
  },

  // Seconds of the decoded buffer; -1 while the browser is still decoding it (or could not).
  lanes_web_audio_duration__deps: ['$LanesWeb'],
  lanes_web_audio_duration: function(handle) {
    var sound = LanesWeb.sounds[handle];
    return sound && sound.buffer ? sound.buffer.duration : -1;
  },

  lanes_web_audio_volume__deps: ['$LanesWeb'],
  lanes_web_audio_volume: function(handle, volume) {
    var sound = LanesWeb.sounds[handle];
    if (!sound) return;
    sound.volume = volume;
    if (sound.gain) sound.gain.gain.value = volume;
  },
});
