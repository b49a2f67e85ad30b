// What a player meets when things go wrong, in one browser: storage that is full, blocked,
// missing or unanswered, a page on an address without a secure connection, a network that drops
// or stalls the game's files, and a new build deployed while the game is installed. In each case
// the page says what it can in [role=status], the game plays where it can, nothing stored is
// lost, and the player gets back to normal without reloading by hand.
// Run by tests/web/run.sh, which builds the site and sets LANES_WEB_SITE, LANES_WEB_GAME (the
// game's lanes.js and lanes.wasm) and LANES_WEB_ASSETS (the native build's assets).
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { chromium } = require('playwright-core');
const { root, serve, chromiumPath, CHROMIUM_ARGS, waitForFirstFrame, tutorialText, playTutorialLevel,
  statusOf, dumpOf, tapNode } = require('./harness');

const site = process.env.LANES_WEB_SITE || path.join(root, 'build', 'web-em', 'site');
const gameDir = process.env.LANES_WEB_GAME || path.join(root, 'build', 'web-em', 'game-js');
const assetsDir = process.env.LANES_WEB_ASSETS || path.join(root, 'build', 'web', 'assets');
// The smallest artwork draws fastest on a CPU-only WebGL.
const PHONE = { viewport: { width: 320, height: 480 }, deviceScaleFactor: 1, isMobile: true, hasTouch: true };
const PROGRESS = '/data/usr-data-2020.db';
const WORDS = {
  full: /^Your progress can’t be saved: this browser’s storage is full\./,
  unavailable: /^Your progress can’t be saved: this browser is not letting the game keep it/,
  insecure: /^Your progress can’t be saved: this page was not opened over a secure \(https\) connection/,
  download: /^Lanes could not be downloaded\. Check your connection, then try again\.$/,
};

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'lanes-trouble-'));
let browser;
let server;
test.before(async () => {
  server = await serve(site);
  browser = await chromium.launch({
    executablePath: chromiumPath(),
    // lanes.test: this machine under a name that is no secure context, as a LAN address would be.
    args: [...CHROMIUM_ARGS, '--host-resolver-rules=MAP lanes.test 127.0.0.1'],
  });
});
test.after(async () => {
  if (browser) await browser.close();
  if (server) server.stop();
  fs.rmSync(work, { recursive: true, force: true });
});

async function newPage(options = {}) {
  const context = await browser.newContext({ ...PHONE, serviceWorkers: 'block', ...options });
  const page = await context.newPage();
  return { context, page };
}

function waitForStatus(page, pattern, timeout = 10000) {
  return page.waitForFunction(([source, flags]) => new RegExp(source, flags).test(
    document.querySelector('[role=status]').textContent), [pattern.source, pattern.flags], { timeout });
}

// The progress files IndexedDB holds for the page's origin: path -> bytes as a string.
function storedFiles(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('/data');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); resolve({}); return; }
      const all = {};
      const cursor = db.transaction(['FILE_DATA']).objectStore('FILE_DATA').openCursor();
      cursor.onsuccess = () => {
        const c = cursor.result;
        if (!c) { db.close(); resolve(all); return; }
        if (c.value && c.value.contents) all[c.key] = Array.from(c.value.contents).join(',');
        c.continue();
      };
    };
  }));
}

// Puts a progress file into the page's data folder and waits until it is in IndexedDB.
function storeProgress(page, bytes) {
  return page.evaluate(([file, b]) => new Promise((resolve, reject) => {
    window.Module.FS.writeFile(file, new Uint8Array(b));
    window.Module.FS.syncfs(false, (err) => (err ? reject(err) : resolve()));
  }), [PROGRESS, bytes]);
}

// Ways a browser breaks IndexedDB for a page, in place before the page's own script runs while
// the tab's sessionStorage names one (so that a reload in the same tab lifts it).
function breakStorage() {
  const how = sessionStorage.getItem('lanes-break');
  if (!how) return;
  const fail = (name) => { throw new DOMException('refused by the test', name); };
  if (how === 'getter throws') {
    Object.defineProperty(window, 'indexedDB', { get: () => fail('SecurityError'), configurable: true });
  } else if (how === 'open throws') {
    IDBFactory.prototype.open = () => fail('SecurityError');
  } else if (how === 'open fails') {
    IDBFactory.prototype.open = () => {
      const request = new EventTarget();
      Object.defineProperty(request, 'error', { value: new DOMException('refused by the test', 'UnknownError') });
      setTimeout(() => {
        const event = new Event('error', { cancelable: true });
        if (request.onerror) request.onerror(event);
        request.dispatchEvent(event);
      }, 0);
      return request;
    };
  } else if (how === 'open never answers') {
    IDBFactory.prototype.open = () => new EventTarget();
  } else if (how === 'put fails') {
    IDBObjectStore.prototype.put = () => fail('QuotaExceededError');
  }
}

// A progress file with level 0 solved, and the tutorial texts of level 0 and level 1.
let solved;
test('storage that cannot be used: said on screen, the game plays, and what was stored is kept', async (t) => {
  {
    const { context, page } = await newPage();
    await page.goto(server.url);
    await waitForFirstFrame(page);
    const level0 = await tutorialText(page);
    const level1 = await playTutorialLevel(page);
    await page.waitForFunction(() => window.lanes.saves() > 1 && window.lanes.storageIdle(), null, { timeout: 10000 });
    const bytes = await page.evaluate((file) => Array.from(window.Module.FS.readFile(file)), PROGRESS);
    solved = { bytes, level0, level1 };
    await context.close();
  }

  // Each row: how storage is broken, what the page says, which level the broken session plays
  // (the stored one when it can still read), and whether it is a save that fails.
  const ROWS = [
    { how: 'getter throws', words: WORDS.unavailable, plays: 'level0' },
    { how: 'open throws', words: WORDS.unavailable, plays: 'level0' },
    { how: 'open fails', words: WORDS.unavailable, plays: 'level0' },
    { how: 'open never answers', words: WORDS.unavailable, plays: 'level0' },
    { how: 'put fails', words: WORDS.full, plays: 'level1', save: true },
  ];
  for (const row of ROWS) {
    await t.test(row.how, async () => {
      const { context, page } = await newPage();
      await context.addInitScript(breakStorage);
      try {
        await page.goto(server.url);
        await waitForFirstFrame(page);
        await storeProgress(page, solved.bytes);
        const before = await storedFiles(page);
        assert.ok(before[PROGRESS], 'the progress is stored');

        await page.evaluate((how) => sessionStorage.setItem('lanes-break', how), row.how);
        await page.reload();
        await waitForFirstFrame(page, 20000);
        assert.equal(await tutorialText(page), solved[row.plays], 'the level played');
        if (row.save) {
          // A change of the data folder, as a save makes it: it cannot be stored.
          await page.evaluate(() => window.Module.FS.writeFile('/data/note.txt', 'a change'));
        }
        await waitForStatus(page, row.words);
        // The game plays on under the message.
        const drawn = await page.evaluate(() => window.lanes.framesDrawn);
        await page.waitForTimeout(500);
        assert.ok(await page.evaluate(() => window.lanes.framesDrawn) > drawn, 'the game runs');

        await page.evaluate(() => sessionStorage.removeItem('lanes-break'));
        await page.reload();
        await waitForFirstFrame(page);
        assert.equal(await tutorialText(page), solved.level1, 'the stored progress is kept');
        assert.deepEqual(await storedFiles(page), before, 'nothing stored was changed');
        assert.equal(await statusOf(page), '');
      } finally {
        await context.close();
      }
    });
  }

  await t.test('no secure context', async () => {
    const { context, page } = await newPage();
    try {
      await page.goto(server.url.replace('127.0.0.1', 'lanes.test'));
      await waitForFirstFrame(page);
      assert.equal(await page.evaluate(() => window.isSecureContext), false);
      await waitForStatus(page, WORDS.insecure);
      // Nothing can be kept: a solved level is gone after a reload.
      assert.equal(await playTutorialLevel(page), solved.level1);
      await page.reload();
      await waitForFirstFrame(page);
      assert.equal(await tutorialText(page), solved.level0);
      await waitForStatus(page, WORDS.insecure);
    } finally {
      await context.close();
    }
  });
});

test('a full storage is said within 2 s of the first save, and the next level is saved once there is room', async () => {
  const { context, page } = await newPage();
  try {
    const cdp = await context.newCDPSession(page);
    const origin = new URL(server.url).origin;
    // When the page first saves (a new game saves at once), and when it first says something
    // after the loading.
    await context.addInitScript(() => {
      window.addEventListener('DOMContentLoaded', () => {
        const status = document.querySelector('[role=status]');
        new MutationObserver(() => {
          if (window.saidAt === undefined && status.textContent && !/^Loading/.test(status.textContent)) {
            window.saidAt = performance.now();
          }
        }).observe(status, { childList: true, characterData: true, subtree: true });
      });
      const timer = setInterval(() => {
        const FS = window.Module && window.Module.FS;
        if (!FS) return;
        clearInterval(timer);
        const sync = FS.syncfs;
        FS.syncfs = function(populate) {
          if (!populate && window.savedAt === undefined) window.savedAt = performance.now();
          return sync.apply(this, arguments);
        };
      }, 1);
    });
    await cdp.send('Storage.overrideQuotaForOrigin', { origin, quotaSize: 1 });
    await page.goto(server.url);
    await waitForFirstFrame(page);
    await waitForStatus(page, WORDS.full);
    const [savedAt, saidAt] = await page.evaluate(() => [window.savedAt, window.saidAt]);
    assert.ok(saidAt - savedAt <= 2000, `said ${Math.round(saidAt - savedAt)} ms after the save`);
    console.log(`web: a full storage is said ${Math.round(saidAt - savedAt)} ms after the first save`);
    assert.equal(await page.evaluate(() => window.lanes.storageIdle()), true, 'the failed save has ended');
    assert.equal(await page.evaluate(() => window.lanes.saves()), 0);

    await cdp.send('Storage.overrideQuotaForOrigin', { origin });
    const level1 = await playTutorialLevel(page);
    await page.waitForFunction(() => window.lanes.saves() > 0 && window.lanes.storageIdle(), null, { timeout: 10000 });
    assert.equal(await statusOf(page), '', 'the message goes once a save lands');
    await page.reload();
    await waitForFirstFrame(page);
    assert.equal(await tutorialText(page), level1, 'the level solved once the quota was lifted is kept');
  } finally {
    await context.close();
  }
});

test('a dropped or stalled download says so and offers Retry, which starts the game', async (t) => {
  const CASES = [
    { what: 'the game\'s code dropped', file: /\/lanes-[0-9a-f]{12}\.wasm$/, fault: (route) => route.abort('connectionreset') },
    { what: 'the game\'s script dropped', file: /\/lanes-[0-9a-f]{12}\.js$/, fault: (route) => route.abort('internetdisconnected') },
    // Never answered: the page gives up on its own.
    { what: 'the artwork stalled', file: /\/iphone-[0-9a-f]{12}\.pack$/, fault: () => {} },
  ];
  for (const c of CASES) {
    await t.test(c.what, async () => {
      const { context, page } = await newPage();
      try {
        let broken = true;
        await context.route(c.file, (route) => (broken ? c.fault(route) : route.continue()));
        await page.goto(server.url);
        await waitForStatus(page, WORDS.download, 20000);
        assert.equal(await page.evaluate(() => window.lanes.firstFrameAt), null);
        broken = false;
        await page.getByRole('button', { name: 'Retry' }).click();
        await waitForFirstFrame(page);
        assert.equal(await statusOf(page), '');
        assert.equal(await page.getByRole('button', { name: 'Retry' }).count(), 0, 'no Retry once the game runs');
        assert.ok(await tutorialText(page), 'the game plays');
      } finally {
        await context.close();
      }
    });
  }

  await t.test('the sounds dropped: silent, and fetched again at the next touch', async () => {
    const { context, page } = await newPage();
    try {
      let broken = true;
      await context.route(/\/sounds-[0-9a-f]{12}\.pack$/, (route) => (broken ? route.abort('connectionreset') : route.continue()));
      const failed = page.waitForEvent('console', { predicate: (m) => /the sounds could not be fetched/.test(m.text()), timeout: 20000 });
      await page.goto(server.url);
      await waitForFirstFrame(page);
      await failed;
      assert.equal(await page.evaluate(() => window.lanes.soundsIn()), false);
      assert.equal(await statusOf(page), '', 'silence is not worth a word');
      broken = false;
      await page.waitForTimeout(5500);
      const pointer = (await dumpOf(page)).find((n) => n.name === 'tutorialPointer' && n.visible);
      await tapNode(page, pointer);  // a move, and its sound
      await page.waitForFunction(() => window.lanes.soundsIn(), null, { timeout: 10000 });
    } finally {
      await context.close();
    }
  });
});

// The site as a second build would make it: the same game, new artwork packages.
function deploySecondBuild(served) {
  const assets = path.join(work, 'assets');
  fs.cpSync(assetsDir, assets, { recursive: true });
  for (const c of ['iphone', 'ipad', 'ipadhd']) fs.writeFileSync(path.join(assets, c, 'build-note.txt'), 'the second build\n');
  const made = spawnSync('/usr/bin/python3', [path.join(root, 'hosts', 'web', 'make_site.py'), '--game', gameDir,
    '--assets', assets, '--page', path.join(root, 'hosts', 'web', 'page'), '--site', served], { encoding: 'utf8' });
  assert.equal(made.status, 0, `make_site.py: ${made.stderr}`);
  return JSON.parse(/window\.lanesBuild = (\{.*?\});/.exec(fs.readFileSync(path.join(served, 'index.html'), 'utf8'))[1]);
}

function cacheHolds(page, build, file) {
  return page.waitForFunction(async ([id, name]) => {
    if (!(await caches.keys()).includes('lanes-' + id)) return false;
    return (await (await caches.open('lanes-' + id)).keys()).some((r) => r.url.endsWith('/' + name));
  }, [build.id, file], { timeout: 30000 });
}

test('a new build over an installed one: the open page runs on, and the next offline start is the new build', async () => {
  const served = path.join(work, 'site');
  fs.cpSync(site, served, { recursive: true });
  const own = await serve(served);
  // A phone of the large artwork, whose package changes between the builds.
  const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  try {
    const page = await context.newPage();
    await page.goto(own.url);
    await waitForFirstFrame(page);
    const first = await page.evaluate(() => window.lanesBuild);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 20000 });
    await cacheHolds(page, first, first.files.ipadhd);

    await page.evaluate(() => navigator.serviceWorker.addEventListener('controllerchange', () => { window.newWorker = true; }));
    const second = deploySecondBuild(served);
    assert.notEqual(second.id, first.id);
    assert.notEqual(second.files.ipadhd, first.files.ipadhd);
    // The player opens the game in another tab: the browser finds the new worker.
    const other = await context.newPage();
    await other.goto(own.url);
    // The new worker takes the large artwork of its build from the network before it takes over.
    await cacheHolds(page, second, second.files.ipadhd);
    await page.waitForFunction(() => window.newWorker === true, null, { timeout: 20000 });
    await page.waitForFunction(async () => {
      const r = await navigator.serviceWorker.getRegistration();
      return r && r.active && r.active.state === 'activated';
    }, null, { timeout: 20000 });
    await other.close();

    own.stop();  // offline from here
    // The page of the first build runs on: its files still come, from its build's cache.
    const files = await page.evaluate(() => Promise.all(['sounds', 'shared', 'ipadhd', 'ipad'].map((n) =>
      fetch(window.lanesBuild.files[n]).then((r) => r.ok, () => false))));
    assert.deepEqual(files, [true, true, true, false], 'sounds, shared and its artwork from the cache; no other class');
    const drawn = await page.evaluate(() => window.lanes.framesDrawn);
    await page.waitForTimeout(500);
    assert.ok(await page.evaluate(() => window.lanes.framesDrawn) > drawn, 'the old page still draws');

    await page.close();
    const next = await context.newPage();
    await next.goto(own.url);
    await waitForFirstFrame(next, 20000);
    assert.equal(await next.evaluate(() => window.lanes.build), second.id, 'the new build starts offline');
    assert.ok(await tutorialText(next), 'and plays');
    // No page runs the first build any more: its cache goes.
    await next.waitForFunction(async (id) => !(await caches.keys()).includes('lanes-' + id), first.id, { timeout: 10000 });
  } finally {
    await context.close();
    own.stop();
  }
});
