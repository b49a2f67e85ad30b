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

    // --- storage. Progress is an IDBFS folder: IndexedDB records {timestamp, mode, contents} by
    // path, in a database named after the folder. The state is 'opening' until the stored files
    // are read, then 'ready', or 'none' when this browser gives the page no usable IndexedDB
    // (nothing is written then, so nothing stored is ever replaced by a game that could not read
    // it). Every save lands or is reported to the page, which tells the player; the next change
    // is saved again.
    storage: 'opening',
    trouble: null,       // what the page was last told: null, 'full', 'unavailable', 'insecure'
    halted: false,       // another tab has the game: nothing more is saved from here
    OPEN_MS: 6000,       // an IndexedDB that has not answered by then is taken as none
    SAVE_MS: 10000,

    report: function(trouble, detail) {
      if (trouble === LanesWeb.trouble) return;
      LanesWeb.trouble = trouble;
      if (trouble) console.warn('lanes: progress cannot be saved (' + trouble + ')', detail || '');
      else console.log('lanes: progress is saved again');
      LanesWeb.hook('onStorage', trouble);
    },
    troubleOf: function(e) {
      var name = e && (e.name || (e.target && e.target.error && e.target.error.name));
      return name === 'QuotaExceededError' ? 'full' : 'unavailable';
    },
    // The browser's IndexedDB, or null: reading window.indexedDB itself may throw where storage
    // is blocked.
    database: function() {
      try {
        return window.indexedDB || null;
      } catch (e) {
        return null;
      }
    },

    // IDBFS's own handling of a database that fails takes a missing error for success and never
    // hears of an aborted transaction (a full disk aborts it at commit), so that its callback never
    // comes. These replace its connection and transaction steps; the records stay as they were.
    mendIdbfs: function() {
      var STORE = IDBFS.DB_STORE_NAME;
      var errorOf = function(source, fallback) {
        return (source && source.error) || new Error(fallback);
      };
      IDBFS.getDB = function(name, callback) {
        var db = IDBFS.dbs[name];
        if (db) return callback(null, db);
        var request;
        try {
          request = LanesWeb.database().open(name, IDBFS.DB_VERSION);
        } catch (e) {
          return callback(e);
        }
        request.onupgradeneeded = function(e) {
          var upgraded = e.target.result;
          var store = upgraded.objectStoreNames.contains(STORE) ? e.target.transaction.objectStore(STORE)
                                                                : upgraded.createObjectStore(STORE);
          if (!store.indexNames.contains('timestamp')) store.createIndex('timestamp', 'timestamp', {unique: false});
        };
        request.onsuccess = function() {
          var opened = request.result;
          // A connection the browser closes (storage cleared, a newer version elsewhere) is
          // opened again at the next save.
          var forget = function() {
            if (IDBFS.dbs[name] === opened) delete IDBFS.dbs[name];
          };
          opened.onclose = forget;
          opened.onversionchange = function() { forget(); opened.close(); };
          IDBFS.dbs[name] = opened;
          callback(null, opened);
        };
        request.onerror = function(e) {
          e.preventDefault();
          callback(errorOf(request, 'IndexedDB could not be opened'));
        };
      };
      // One transaction, ended once: complete is success; an error or an abort is its error.
      var transact = function(mount, db, mode, work, callback) {
        var tx, failed = null, ended = false;
        // A connection that failed is not used again: the next save opens a new one, which
        // also sees space freed since.
        var end = function(err) {
          if (ended) return;
          ended = true;
          if (err && IDBFS.dbs[mount] === db) {
            delete IDBFS.dbs[mount];
            try { db.close(); } catch (e) {}
          }
          callback(err);
        };
        try {
          tx = db.transaction([STORE], mode);
        } catch (e) {
          return end(e);
        }
        var fail = function(err) {
          if (failed) return;
          failed = err || new Error('IndexedDB failed');
          try { tx.abort(); } catch (e) { end(failed); }
        };
        tx.onerror = function(e) {
          e.preventDefault();
          fail(e.target && e.target.error || tx.error);
        };
        tx.onabort = function() { end(failed || tx.error || new DOMException('the save was aborted', 'AbortError')); };
        tx.oncomplete = function() { end(failed); };
        try {
          work(tx.objectStore(STORE), fail);
        } catch (e) {
          fail(e);
        }
      };
      IDBFS.getRemoteSet = function(mount, callback) {
        IDBFS.getDB(mount.mountpoint, function(err, db) {
          if (err) return callback(err);
          var entries = {};
          transact(mount.mountpoint, db, 'readonly', function(store, fail) {
            var cursor = store.index('timestamp').openKeyCursor();
            cursor.onsuccess = function() {
              var c = cursor.result;
              if (!c) return;
              entries[c.primaryKey] = {timestamp: c.key};
              c.continue();
            };
            cursor.onerror = function() { fail(cursor.error); };
          }, function(err) {
            callback(err || null, err ? undefined : {type: 'remote', db: db, entries: entries, mount: mount.mountpoint});
          });
        });
      };
      IDBFS.reconcile = function(src, dst, callback) {
        var create = Object.keys(src.entries).filter(function(key) {
          var e = src.entries[key], e2 = dst.entries[key];
          return !e2 || e.timestamp.getTime() !== e2.timestamp.getTime();
        }).sort();
        var remove = Object.keys(dst.entries).filter(function(key) { return !src.entries[key]; }).sort().reverse();
        if (!create.length && !remove.length) return callback(null);
        var remote = src.type === 'remote' ? src : dst;
        // Stored files read after the start had given up on them would replace what the game
        // has written since: they are left in the database.
        if (dst.type === 'local' && LanesWeb.storage !== 'opening') return callback(new Error('the stored files came too late'));
        transact(remote.mount, remote.db, 'readwrite', function(store, fail) {
          var done = function(err) { if (err) fail(err); };
          create.forEach(function(path) {
            if (dst.type === 'local') {
              IDBFS.loadRemoteEntry(store, path, function(err, entry) {
                if (err) return fail(err);
                IDBFS.storeLocalEntry(path, entry, done);
              });
            } else {
              IDBFS.loadLocalEntry(path, function(err, entry) {
                if (err) return fail(err);
                IDBFS.storeRemoteEntry(store, path, entry, done);
              });
            }
          });
          remove.forEach(function(path) {
            if (dst.type === 'local') IDBFS.removeLocalEntry(path, done);
            else IDBFS.removeRemoteEntry(store, path, done);
          });
        }, callback);
      };
      // A request's error comes with its error, and aborts the whole save (see transact).
      var ask = function(make, path, callback) {
        var request;
        try {
          request = make();
        } catch (e) {
          return callback(e);
        }
        request.onsuccess = function() { callback(null, request.result); };
        request.onerror = function(e) {
          e.preventDefault();
          callback(errorOf(request, 'IndexedDB refused ' + path));
        };
      };
      IDBFS.loadRemoteEntry = function(store, path, callback) {
        ask(function() { return store.get(path); }, path, callback);
      };
      IDBFS.storeRemoteEntry = function(store, path, entry, callback) {
        ask(function() { return store.put(entry, path); }, path, function(err) { callback(err); });
      };
      IDBFS.removeRemoteEntry = function(store, path, callback) {
        ask(function() { return store.delete(path); }, path, function(err) { callback(err); });
      };
    },

    // Mounts the data folder and reads what is stored; resolves true when it was read, false
    // when the game plays without storage (the page has been told why).
    openStorage: function(dataDir) {
      var none = function(why, detail) {
        if (LanesWeb.storage === 'opening') LanesWeb.storage = 'none';
        console.warn('lanes: the browser gives this page no storage (' + why + '); progress lasts until it closes', detail || '');
        LanesWeb.report('unavailable', detail);
        return false;
      };
      if (!LanesWeb.database()) return Promise.resolve(none('no IndexedDB'));
      try {
        FS.mount(IDBFS, {}, dataDir);
      } catch (e) {
        return Promise.resolve(none('the data folder could not be mounted', e));
      }
      LanesWeb.mendIdbfs();
      var read = LanesWeb.checkRecords(dataDir).then(function() {
        return new Promise(function(resolve) {
          FS.syncfs(true, function(err) { resolve(err || null); });
        });
      });
      var late = new Promise(function(resolve) {
        setTimeout(function() { resolve(new Error('IndexedDB did not answer in ' + LanesWeb.OPEN_MS / 1000 + ' s')); }, LanesWeb.OPEN_MS);
      });
      return Promise.race([read, late]).then(function(err) {
        if (err) return none('it could not be read', err);
        LanesWeb.storage = 'ready';
        return true;
      });
    },

    sync: function() {
      if (LanesWeb.halted || LanesWeb.storage !== 'ready') return;
      if (LanesWeb.syncing) { LanesWeb.syncAgain = true; return; }
      LanesWeb.syncing = true;
      var ended = false;
      var end = function(err) {
        if (ended) return;
        ended = true;
        clearTimeout(timer);
        LanesWeb.syncing = false;
        if (err) {
          LanesWeb.report(LanesWeb.troubleOf(err), err);
        } else {
          LanesWeb.saves++;
          if (LanesWeb.trouble !== 'insecure') LanesWeb.report(null);
        }
        if (LanesWeb.syncAgain) { LanesWeb.syncAgain = false; LanesWeb.sync(); }
      };
      var timer = setTimeout(function() { end(new Error('IndexedDB did not answer the save')); }, LanesWeb.SAVE_MS);
      try {
        FS.syncfs(false, end);
      } catch (e) {
        end(e);
      }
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
        try { request = LanesWeb.database().open(dataDir); } catch (e) { resolve(); return; }
        request.onerror = function() { resolve(); };
        request.onsuccess = function() {
          var db = request.result;
          var tx;
          try {
            tx = db.objectStoreNames.contains('FILE_DATA') ? db.transaction(['FILE_DATA'], 'readwrite') : null;
          } catch (e) {
            tx = null;
          }
          if (!tx) { db.close(); resolve(); return; }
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
    // Through the page's downloads, which give up on a stalled link.
    fetchBytes: function(url) {
      if (typeof Module['lanesDownload'] === 'function') return Module['lanesDownload'](url);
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
        // The page starts the download of its frame's class before the game is here.
        var early = Module['lanesArtwork'];
        var bytes = early && early.name === name ? early.bytes : LanesWeb.fetchBytes(Module['lanesBuild'].files[name]);
        if (early) Module['lanesArtwork'] = null;
        LanesWeb.classes[name] = bytes.then(function(buffer) {
          LanesWeb.unpack(buffer, assets + '/' + name);
        });
        LanesWeb.classes[name].catch(function() { delete LanesWeb.classes[name]; });
      }
      return LanesWeb.classes[name];
    },
    // After the first frame: the music and the effects. Until they are in the game is silent;
    // sounds that did not come are asked for again when the player next touches the game, at
    // most once in SOUNDS_AGAIN_MS.
    soundFiles: 'none',  // 'none', 'loading', 'in', 'failed'
    soundsFailedAt: 0,
    SOUNDS_AGAIN_MS: 5000,
    loadSounds: function(assets) {
      if (LanesWeb.soundFiles === 'loading' || LanesWeb.soundFiles === 'in') return;
      LanesWeb.soundFiles = 'loading';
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
          LanesWeb.soundFiles = 'in';
          LanesWeb.soundsIn = true;
          _lanes_web_sounds_arrived();
          LanesWeb.wake();
        });
      }).catch(function(e) {
        LanesWeb.soundFiles = 'failed';
        LanesWeb.soundsFailedAt = Date.now();
        console.warn('lanes: the sounds could not be fetched; the game is silent until they come', e);
      }).then(function() { LanesWeb.hook('onSoundsSettled'); });
    },
    soundsAgain: function() {
      if (LanesWeb.soundFiles === 'failed' && Date.now() - LanesWeb.soundsFailedAt >= LanesWeb.SOUNDS_AGAIN_MS) {
        LanesWeb.loadSounds(LanesWeb.assets);
      }
    },
    // The game's loop sleeps while nothing moves; an answer or an event from here wakes it.
    wake: function() { _lanes_web_wake(); },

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
    // The files the first frame needs: the shared package and the artwork class the game picks
    // for this frame (both already on their way from the page). What does not come is asked
    // for again from the page's Retry.
    var classDir = UTF8ToString(_lanes_web_artwork_dir(Module['canvas'].height));
    var assets = classDir.substring(0, classDir.lastIndexOf('/'));
    LanesWeb.assets = assets;
    LanesWeb.linkShared(assets, Module['lanesBuild'].classes);
    var shared = null;
    var startFiles = function() {
      if (!shared) {
        var bytes = Module['lanesShared'] || LanesWeb.fetchBytes(Module['lanesBuild'].files['shared']);
        Module['lanesShared'] = null;
        shared = bytes.then(function(buffer) { LanesWeb.unpack(buffer, assets + '/shared'); });
        shared.catch(function() { shared = null; });
      }
      return Promise.all([shared, LanesWeb.loadClass(assets, classDir.substring(assets.length + 1))]);
    };
    var progress = LanesWeb.openStorage(dataDir).then(function(read) {
      // Without Web Crypto (a page on plain http other than this machine) nothing can be saved.
      if (typeof crypto === 'undefined' || !crypto.subtle) LanesWeb.report('insecure');
      return read;
    });
    var attempt = function() {
      Promise.all([progress, startFiles()]).then(function(done) {
        _lanes_web_storage_ready(done[0] ? 1 : 0);
      }, function(e) {
        if (typeof Module['lanesCannotDownload'] === 'function') Module['lanesCannotDownload'](e, attempt);
        else LanesWeb.hook('onFailed', 'its files could not be fetched (' + (e && e.message || e) + ')');
      });
    };
    attempt();
    // Another tab has taken the game: this one stops where it is and saves nothing more.
    Module['lanesHalt'] = function() {
      LanesWeb.halted = true;
      if (LanesWeb.audio && LanesWeb.audio.state === 'running') LanesWeb.audio.suspend().catch(function() {});
      _lanes_web_halt();
    };
  },

  lanes_web_storage_sync__deps: ['$LanesWeb'],
  lanes_web_storage_sync: function() { LanesWeb.sync(); },

  lanes_web_settings_store__deps: ['$LanesWeb'],
  lanes_web_settings_store: function(ptr, size) {
    if (LanesWeb.halted) return;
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
    // Whatever the player does wakes the game's loop, which sleeps while nothing moves.
    ['pointerdown', 'pointermove', 'pointerup', 'pointercancel', 'keydown', 'keyup', 'wheel'].forEach(function(type) {
      window.addEventListener(type, LanesWeb.wake, {capture: true, passive: true});
    });
    // Sounds that did not come are asked for again at the player's next touch or key.
    ['pointerdown', 'keydown'].forEach(function(type) {
      window.addEventListener(type, LanesWeb.soundsAgain, {capture: true, passive: true});
    });
    // A new frame from the page: its artwork class first (another class is fetched now, or
    // found in the worker's cache), then the game lays out again. Only the last one asked for
    // counts. Without the new class (offline, not cached) the game lays out again all the same,
    // drawing the artwork it has at the new size.
    Module['lanesResize'] = function(width, height) {
      var dir = UTF8ToString(_lanes_web_artwork_dir(height));
      var wanted = width + 'x' + height;
      LanesWeb.wantedFrame = wanted;
      var relayout = function() {
        if (LanesWeb.wantedFrame !== wanted) return;
        _lanes_web_relayout(width, height);
        LanesWeb.wake();
      };
      LanesWeb.loadClass(LanesWeb.assets, dir.substring(LanesWeb.assets.length + 1)).then(relayout, function(e) {
        console.warn('lanes: cannot fetch the artwork for a ' + wanted + ' frame; the artwork at hand is drawn at its size', e);
        relayout();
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
  // The level code of the address's "#level=CODE" into `out` (at most size - 1 bytes); its length,
  // 0 when the address names none.
  lanes_web_hash_level: function(out, size) {
    var found = /^#(?:.*&)?level=([^&]*)/.exec(window.location.hash || '');
    if (!found) return 0;
    var code = found[1];
    try { code = decodeURIComponent(code); } catch (e) { /* a stray %: the code says why it is bad */ }
    return stringToUTF8(code, out, size);
  },
  lanes_web_level_refused__deps: ['$LanesWeb'],
  lanes_web_level_refused: function(whyPtr) { LanesWeb.hook('onLevelRefused', UTF8ToString(whyPtr)); },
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
      LanesWeb.wake();
    }, function(err) {
      console.warn('lanes: host cipher: ' + (err ? err.message || err.name || String(err) : 'failed'));
      // A save that cannot be enciphered cannot be kept.
      if (encrypt) LanesWeb.report(typeof crypto === 'undefined' || !crypto.subtle ? 'insecure' : 'unavailable', err);
      _lanes_web_cipher_answer(id, 0, -1);
      LanesWeb.wake();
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
