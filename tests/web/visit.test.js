// A player's visits, through the throttling proxy (here without a limit: what is counted is what
// crosses it, not how fast): the first visit of each device class fetches only what that device
// needs, a second visit and an offline start come from the service worker, a hidden page holds
// its sound, one tab plays at a time, damaged stored settings and progress records are told
// about and replaced, and a turned screen lays the game out again.
// Run by tests/web/run.sh, which builds the site and sets LANES_WEB_SITE.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const http = require('node:http');
const zlib = require('node:zlib');
const path = require('node:path');
const { root, serve, throttle, launchDevice, waitForFirstFrame, visit, dumpOf, tutorialText, statusOf } = require('./harness');

const site = process.env.LANES_WEB_SITE || path.join(root, 'build', 'web-em', 'site');
const MAX_REQUESTS = 10;
const MAX_BYTES = 900 * 1000;

const CLASSES = [
  { name: 'iphone', device: { width: 320, height: 480, ratio: 1 } },   // 320 x 480
  { name: 'ipad', device: { width: 375, height: 667, ratio: 2 } },     // 750 x 1334, just not larger
  { name: 'ipadhd', device: { width: 390, height: 844, ratio: 3 } },   // 1170 x 2532
];

function packOf(requestPath) {
  const m = /^\/([a-z]+)-[0-9a-f]{12}\.pack$/.exec(requestPath);
  return m ? m[1] : null;
}

// Where each package request started, against the first frame, from the page's own timings.
async function startsOf(page) {
  return page.evaluate(() => performance.getEntriesByType('resource')
    .map((e) => ({ path: new URL(e.name).pathname, start: e.startTime })));
}

function setHidden(page, hidden) {
  return page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { value: h, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

function consoleLines(page) {
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  return lines;
}

// One raw request to serve.py: status, headers and the bytes as sent.
function get(url, headers) {
  return new Promise((resolve, reject) => {
    http.get(url, { headers }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    }).on('error', reject);
  });
}

test('serve.py sends what the browser accepts, precompressed, with a strong ETag', async (t) => {
  const server = await serve(site);
  t.after(() => server.stop());
  const wasm = fs.readdirSync(site).find((n) => /^lanes-[0-9a-f]{12}\.wasm$/.test(n));
  const plain = fs.readFileSync(path.join(site, wasm));
  const cases = [
    { accept: 'gzip, deflate, br', encoding: 'br', file: `${wasm}.br` },
    { accept: 'gzip', encoding: 'gzip', file: `${wasm}.gz` },
    { accept: 'br;q=0, gzip', encoding: 'gzip', file: `${wasm}.gz` },
    { accept: '', encoding: undefined, file: wasm },
  ];
  const tags = new Set();
  for (const c of cases) {
    const r = await get(server.url + wasm, c.accept ? { 'Accept-Encoding': c.accept } : {});
    assert.equal(r.status, 200, c.accept);
    assert.equal(r.headers['content-encoding'], c.encoding, c.accept);
    assert.equal(r.headers['content-type'], 'application/wasm');
    assert.equal(r.headers.vary, 'Accept-Encoding');
    assert.match(r.headers['cache-control'], /immutable/);
    assert.ok(r.body.equals(fs.readFileSync(path.join(site, c.file))), `${c.accept}: the bytes of ${c.file}`);
    assert.match(r.headers.etag, /^"[0-9a-f]{32}"$/, 'a strong ETag');
    tags.add(r.headers.etag);
    const again = await get(server.url + wasm, { 'Accept-Encoding': c.accept, 'If-None-Match': r.headers.etag });
    assert.equal(again.status, 304, `${c.accept}: unchanged`);
    assert.equal(again.body.length, 0);
  }
  assert.equal(tags.size, 3, 'one ETag per form sent');
  assert.ok(zlib.gunzipSync(fs.readFileSync(path.join(site, `${wasm}.gz`))).equals(plain), 'the .gz holds the file');
  const page = await get(server.url, { 'Accept-Encoding': 'gzip' });
  assert.equal(page.headers['cache-control'], 'no-cache', 'the page is checked on every visit');
  for (const bad of ['/../serve.py', '/%2e%2e/serve.py', `/${wasm}.gz`, '/.hidden', '/missing.pack']) {
    assert.equal((await get(server.url.replace(/\/$/, '') + bad, {})).status, 404, bad);
  }
});

test('first visits, one per device class, fetch the shared package and their own class only', async (t) => {
  assert.ok(fs.existsSync(path.join(site, 'sw.js')), `no browser build in ${site}`);
  const server = await serve(site);
  t.after(() => server.stop());
  for (const { name, device } of CLASSES) {
    await t.test(name, async () => {
      const proxy = await throttle(server.port, 0, 0);
      const { context, close } = await launchDevice(device);
      try {
        const page = context.pages()[0] || await context.newPage();
        const seen = await visit(page, proxy, proxy.url);
        const paths = seen.requests.map((r) => r.path);
        console.log(`web: first visit ${name}: ${paths.length} requests, ${seen.down} bytes: ${paths.join(' ')}`);
        assert.ok(paths.length <= MAX_REQUESTS, `${paths.length} requests: ${paths.join(' ')}`);
        assert.ok(seen.down <= MAX_BYTES, `${seen.down} bytes on the wire`);
        assert.equal(new Set(paths).size, paths.length, `a file fetched twice: ${paths.join(' ')}`);
        assert.deepEqual(paths.map(packOf).filter(Boolean).sort(), ['shared', 'sounds', name].sort());
        assert.deepEqual(await page.evaluate(() => window.lanes.frame),
          { width: device.width * device.ratio, height: device.height * device.ratio });
        // The sounds only after the first frame.
        const sounds = (await startsOf(page)).find((e) => packOf(e.path) === 'sounds');
        assert.ok(sounds && sounds.start >= seen.firstFrameAt, `sounds asked for at ${sounds && sounds.start} ms`);
      } finally {
        proxy.stop();
        await close();
      }
    });
  }
});

test('a phone turned from landscape to portrait in the middle of a level lays the game out again', async (t) => {
  const server = await serve(site);
  const proxy = await throttle(server.port, 0, 0);
  const { context, close } = await launchDevice({ width: 844, height: 390, ratio: 3 });
  t.after(async () => { proxy.stop(); await close(); server.stop(); });
  const page = context.pages()[0] || await context.newPage();
  await visit(page, proxy, proxy.url, 1000);
  // A landscape screen: a centred portrait frame 390 points high, the "ipad" artwork.
  const landscape = await page.evaluate(() => window.lanes.frame);
  assert.equal(landscape.height, 390 * 3);
  const level = await tutorialText(page);
  const pointer = (await dumpOf(page)).find((n) => n.name === 'tutorialPointer' && n.visible);
  const box = await page.locator('#canvas').boundingBox();
  await page.touchscreen.tap(box.x + pointer.x * box.width / landscape.width, box.y + pointer.y * box.height / landscape.height);
  await page.waitForTimeout(700);
  await proxy.reset();

  await page.setViewportSize({ width: 390, height: 844 });
  await page.waitForFunction(() => window.lanes.frame.width === 1170 && window.lanes.frame.height === 2532, null,
    { timeout: 15000 });
  assert.equal(await tutorialText(page), level, 'the same level after the turn');
  // Laid out for the new frame: the board spans the portrait width, the canvas fills the page.
  const tiles = (await dumpOf(page)).filter((n) => /^tileSprites\[/.test(n.name) && n.visible);
  assert.ok(tiles.length > 0);
  for (const tile of tiles) {
    assert.ok(tile.rect[0] >= 0 && tile.rect[0] + tile.rect[2] <= 1170, `${tile.name} at ${tile.rect}`);
  }
  const canvas = await page.locator('#canvas').boundingBox();
  assert.deepEqual([Math.round(canvas.width), Math.round(canvas.height)], [390, 844]);
  const paths = (await proxy.stats()).requests.map((r) => r.path);
  assert.deepEqual(paths.map(packOf).filter(Boolean), ['ipadhd'], `fetched after the turn: ${paths.join(' ')}`);
});

test('a phone after its first visit', async (t) => {
  const server = await serve(site);
  const proxy = await throttle(server.port, 0, 0);
  const { context, close } = await launchDevice(CLASSES[2].device);
  t.after(async () => { proxy.stop(); await close(); server.stop(); });
  const page = context.pages()[0] || await context.newPage();
  const lines = consoleLines(page);
  await visit(page, proxy, proxy.url);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 10000 });
  const newGame = await tutorialText(page);
  assert.ok(newGame, 'the first level shows its tutorial text');
  let tab = page;  // the tab that plays: the second one once the first has closed

  await t.test('the music starts when the sounds arrive', async () => {
    await page.waitForFunction(() => window.lanes.soundsIn(), null, { timeout: 10000 });
    await page.waitForFunction(() => window.lanes.playing().some((p) => /\/bgm\/bgm-main\.ogg$/.test(p)), null,
      { timeout: 5000 });
  });

  await t.test('a second visit downloads nothing but the worker\'s check', async () => {
    await page.goto('about:blank');
    const seen = await visit(page, proxy, proxy.url);
    const paths = seen.requests.map((r) => r.path);
    assert.ok(paths.every((p) => p === '/sw.js'), `fetched: ${paths.join(' ')}`);
    console.log(`web: second visit: first frame ${seen.firstFrameAt.toFixed(0)} ms, requests: ${paths.join(' ') || 'none'}`);
  });

  await t.test('a hidden page suspends its audio context, a visible one resumes it', async () => {
    const box = await page.locator('#canvas').boundingBox();
    await page.touchscreen.tap(box.x + 4, box.y + 4);  // browsers start sound with a touch
    await page.waitForFunction(() => window.lanes.audioState() === 'running', null, { timeout: 10000 });
    await setHidden(page, true);
    await page.waitForFunction(() => window.lanes.audioState() === 'suspended', null, { timeout: 5000 });
    await setHidden(page, false);
    await page.waitForFunction(() => window.lanes.audioState() === 'running', null, { timeout: 5000 });
  });

  await t.test('a second tab waits, saying so, and starts when the first closes; "Play here" takes the game', async () => {
    const second = await context.newPage();
    await second.goto(proxy.url);
    await second.waitForFunction(() => window.lanes && window.lanes.waiting === true, null, { timeout: 10000 });
    assert.equal(await statusOf(second), 'Lanes is open in another tab');
    await second.waitForTimeout(1000);
    assert.equal(await second.evaluate(() => window.lanes.firstFrameAt), null, 'the second tab does not start');
    await page.close();
    await waitForFirstFrame(second, 20000);
    assert.equal(await tutorialText(second), newGame);
    assert.equal(await statusOf(second), '');

    // A third tab takes the game from the second, which stops and saves nothing more.
    const third = await context.newPage();
    await third.goto(proxy.url);
    await third.waitForFunction(() => window.lanes && window.lanes.waiting === true, null, { timeout: 10000 });
    await third.getByRole('button', { name: 'Play here' }).click();
    await waitForFirstFrame(third, 20000);
    await second.waitForFunction(() => window.lanes.waiting === true, null, { timeout: 5000 });
    assert.equal(await statusOf(second), 'Lanes is open in another tab');
    const drawn = await second.evaluate(() => window.lanes.framesDrawn);
    await second.evaluate(() => window.Module.FS.writeFile('/data/stray.txt', 'from a tab that lost the game'));
    await second.waitForTimeout(1000);
    assert.equal(await second.evaluate(() => window.lanes.framesDrawn), drawn, 'the stopped tab draws nothing');
    const stray = await third.evaluate(() => new Promise((resolve) => {
      const open = indexedDB.open('/data');
      open.onsuccess = () => {
        const db = open.result;
        const keys = db.transaction(['FILE_DATA']).objectStore('FILE_DATA').getAllKeys();
        keys.onsuccess = () => { db.close(); resolve(keys.result.includes('/data/stray.txt')); };
      };
    }));
    assert.equal(stray, false, 'the stopped tab saved nothing');

    // And back, by the keyboard (the game's keys had Tab and Enter): the second tab starts afresh,
    // on the progress the third one left.
    await second.bringToFront();
    await second.keyboard.press('Tab');
    assert.equal(await second.evaluate(() => document.activeElement.textContent), 'Play here');
    await second.keyboard.press('Enter');
    await second.waitForFunction(() => window.lanes && window.lanes.firstFrameAt !== null && !window.lanes.waiting,
      null, { timeout: 20000 });
    await third.waitForFunction(() => window.lanes.waiting === true, null, { timeout: 5000 });
    await third.close();
    tab = second;
  });

  // Each row: the stored line, and the value the game must go on with.
  const SETTINGS = [
    { line: 'isMusicOn\tb\tmaybe', key: 'isMusicOn', kept: 'isMusicOn\tb\t1' },
    { line: 'isSoundOn\ti\t0', key: 'isSoundOn', kept: 'isSoundOn\tb\t1' },
    { line: 'soundVolume\ti\t-500', key: 'soundVolume', kept: 'soundVolume\ti\t100' },
    { line: 'musicVolume\ti\t250', key: 'musicVolume', kept: 'musicVolume\ti\t100' },
  ];
  // Out of range, beyond what a 32-bit number holds, and a switch that is neither 0 nor 1.
  const MORE_SETTINGS = [
    { line: 'soundVolume\ti\t-99999999999', key: 'soundVolume', kept: 'soundVolume\ti\t100' },
    { line: 'musicVolume\ti\t101', key: 'musicVolume', kept: 'musicVolume\ti\t100' },
    { line: 'isMusicOn\tb\t7', key: 'isMusicOn', kept: 'isMusicOn\tb\t1' },
    { line: 'isSoundOn\ts\ton', key: 'isSoundOn', kept: 'isSoundOn\tb\t1' },
  ];
  await t.test('stored settings of the wrong type or out of range give way to their defaults, one line each', async () => {
    for (const rows of [SETTINGS, MORE_SETTINGS]) {
      const warnings = consoleLines(tab);
      await tab.evaluate((text) => localStorage.setItem('lanes.settings', text),
        'vela-settings 1\n' + rows.map((r) => r.line).join('\n') + '\n');
      await tab.reload();
      await waitForFirstFrame(tab);
      await tab.waitForTimeout(500);
      const stored = await tab.evaluate(() => new TextDecoder().decode(window.Module.FS.readFile('/settings/settings.txt')));
      for (const row of rows) {
        const said = warnings.filter((l) => l.startsWith(`lanes: the stored setting ${row.key} `));
        assert.equal(said.length, 1, `${row.line}: ${JSON.stringify(said)}`);
        assert.ok(stored.split('\n').includes(row.kept), `${row.line}: the game keeps ${JSON.stringify(stored)}`);
      }
    }
    // Good values are left as they are; with the music off, the sounds' arrival starts none.
    await tab.evaluate(() => localStorage.setItem('lanes.settings', 'vela-settings 1\nmusicVolume\ti\t40\nisMusicOn\tb\t0\n'));
    await tab.reload();
    await waitForFirstFrame(tab);
    await tab.waitForFunction(() => window.lanes.soundsIn(), null, { timeout: 10000 });
    await tab.waitForTimeout(300);
    const again = await tab.evaluate(() => new TextDecoder().decode(window.Module.FS.readFile('/settings/settings.txt')));
    assert.ok(again.split('\n').includes('musicVolume\ti\t40'), again);
    assert.ok(again.split('\n').includes('isMusicOn\tb\t0'), again);
    assert.deepEqual((await tab.evaluate(() => window.lanes.playing())).filter((p) => /bgm/.test(p)), []);
    await tab.evaluate(() => localStorage.removeItem('lanes.settings'));
  });

  const RECORDS = [
    { what: 'null', make: 'null' },
    { what: 'no fields', make: '({})' },
    { what: 'no contents', make: '({timestamp: new Date(), mode: 33188})' },
    { what: 'a time stamp of the wrong type', make: '({timestamp: "today", mode: 33188, contents: new Uint8Array(8)})' },
    { what: 'a mode of the wrong type', make: '({timestamp: new Date(), mode: "file", contents: new Uint8Array(8)})' },
  ];
  await t.test('a damaged progress record: one line, a new game, the record kept aside', async () => {
    for (const row of RECORDS) {
      const warnings = consoleLines(tab);
      await tab.evaluate((make) => new Promise((resolve, reject) => {
        const open = indexedDB.open('/data');
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const db = open.result;
          const tx = db.transaction(['FILE_DATA'], 'readwrite');
          tx.objectStore('FILE_DATA').put(eval(make), '/data/usr-data-2020.db');  // eslint-disable-line no-eval
          tx.oncomplete = () => { db.close(); resolve(); };
          tx.onerror = () => reject(tx.error);
        };
      }), row.make);
      await tab.reload();
      await waitForFirstFrame(tab);
      assert.equal(await tutorialText(tab), newGame, `${row.what}: a new game`);
      const said = warnings.filter((l) => /^lanes: the stored file \/data\/usr-data-2020\.db is damaged/.test(l));
      assert.equal(said.length, 1, `${row.what}: ${JSON.stringify(warnings.filter((l) => l.startsWith('lanes:')))}`);
      const kept = await tab.evaluate(() => new Promise((resolve) => {
        const open = indexedDB.open('/data');
        open.onsuccess = () => {
          const db = open.result;
          const keys = db.transaction(['FILE_DATA']).objectStore('FILE_DATA').getAllKeys();
          keys.onsuccess = () => { db.close(); resolve(keys.result.filter((k) => String(k).startsWith('damaged:')).length); };
        };
      }));
      assert.ok(kept >= 1, `${row.what}: the damaged record is kept`);
    }
  });

  await t.test('offline, a reload starts from the worker', async () => {
    proxy.stop();
    await tab.reload();
    await waitForFirstFrame(tab, 15000);
    assert.ok(await tutorialText(tab), 'the game runs offline');
  });

  await t.test('offline, a turn to a class never fetched draws the artwork at hand at the new size', async () => {
    const level = await tutorialText(tab);
    const warned = tab.waitForEvent('console', { predicate: (m) => /artwork at hand is drawn/.test(m.text()), timeout: 15000 });
    await tab.setViewportSize({ width: 844, height: 390 });
    await warned;
    await tab.waitForFunction(() => window.lanes.frame.width === 2532 && window.lanes.frame.height === 1170, null,
      { timeout: 15000 });
    await tab.waitForTimeout(500);
    const nodes = await dumpOf(tab);
    // The whole window's frame, and in it the game's portrait area of full height (not a strip).
    assert.deepEqual([nodes[0].rect[0], nodes[0].rect[2], Math.round(nodes[0].rect[3])], [937, 658, 1170]);
    assert.equal(await tutorialText(tab), level, 'the same level, laid out again');
    assert.ok(nodes.some((n) => /^tileSprites\[/.test(n.name) && n.visible && n.rect[2] > 100), 'blocks drawn at size');
  });
});
