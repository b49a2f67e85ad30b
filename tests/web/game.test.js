// The browser build played in headless Chromium as a player would: the page loads, the first
// scene appears, taps follow the tutorial's pointer through level 0, the next level appears, a
// reload keeps the progress, and progress files pass between the browser and the native host.
// The headless driver, run at the same frame size, says what each screen must look like.
// Run by tests/web/run.sh, which builds everything and sets LANES_WEB_SITE, LANES_HEADLESS and
// LANES_LEVELS.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const { spawn, spawnSync, execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { chromium } = require('playwright-core');

const root = path.resolve(__dirname, '..', '..');
const site = process.env.LANES_WEB_SITE || path.join(root, 'build', 'web-em', 'site');
const headlessPath = process.env.LANES_HEADLESS || path.join(root, 'build', 'web', 'hosts', 'headless', 'lanes-headless');
const levelsPath = process.env.LANES_LEVELS || path.join(root, 'build', 'web', 'tools', 'levels', 'levels');
const progressPath = path.join(path.dirname(levelsPath), '..', 'progress', 'progress');

// A 320 x 568 point phone at twice its points: a 640 x 1136 frame, the driver's default.
const CSS = { width: 320, height: 568 };
const RATIO = 2;
const FRAME = `${CSS.width * RATIO}x${CSS.height * RATIO}`;
// Share of pixels allowed to differ by more than a small amount between the two hosts' images
// (edges drawn by another GL, WebGL on the CPU against EGL).
const TOLERANCE = 0.005;
const SETTLE_MS = 2000;
const STEP_MS = 700;

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'lanes-web-'));
test.after(() => fs.rmSync(work, { recursive: true, force: true }));

// --- the headless driver
function headless(name, script, dataDir, frame = FRAME) {
  const scriptFile = path.join(work, `${name}.txt`);
  fs.writeFileSync(scriptFile, script);
  const args = ['--frame', frame, '--script', scriptFile, '--log', path.join(work, `${name}.log`)];
  if (dataDir) args.push('--data', dataDir);
  const run = spawnSync(headlessPath, args, { cwd: work, encoding: 'utf8' });
  assert.equal(run.status, 0, `lanes-headless ${name}: ${run.stderr}`);
  return parseDump(run.stdout);
}

function parseDump(text) {
  return text.split('\n').filter((l) => l.startsWith('{')).map((l) => JSON.parse(l));
}

// What tells one level's screen from another: the tutorial text and where the blocks stand.
function levelSignature(nodes) {
  const label = nodes.find((n) => n.name === 'tutorialLabel' && n.visible);
  const tiles = nodes.filter((n) => /^tileSprites\[/.test(n.name) && n.visible)
    .map((n) => `${n.name}@${n.rect.map(Math.round).join(',')}`);
  return JSON.stringify({ label: label ? label.text : null, tiles });
}

function movesOf(level) {
  const shown = execFileSync(levelsPath, ['show', String(level)], { encoding: 'utf8' });
  const m = /(\d+) moves/.exec(shown);
  assert.ok(m, `levels show ${level}: ${shown}`);
  return Number(m[1]);
}

// Taps along the tutorial's pointer: the driver's script for the first `count` levels.
function tutorialScript(count) {
  let script = 'wait 2\n';
  for (let level = 0; level < count; level++) {
    for (let i = 0; i < movesOf(level); i++) script += 'tap-node tutorialPointer\nwait 0.6\n';
    script += 'wait 6\n';
  }
  return script;
}

function progressFileIn(dir) {
  // Beside the progress file: the last good one (.prev), a damaged one kept (.damaged), a save
  // on its way (.tmp).
  // The lock the native hosts hold on a data folder in use is not progress either.
  const names = fs.readdirSync(dir).filter((n) => n !== 'settings.txt' && n !== 'lanes.lock' && !/\.(tmp|prev|damaged)$/.test(n));
  assert.equal(names.length, 1, `one progress file in ${dir}: ${names}`);
  return names[0];
}

// --- the page
function serve() {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [path.join(root, 'hosts', 'web', 'serve.py'), '--port', '0', '--dir', site, '--quiet'],
      { stdio: ['ignore', 'pipe', 'inherit'] });
    let out = '';
    server.stdout.on('data', (chunk) => {
      out += chunk;
      const m = /http:\/\/127\.0\.0\.1:\d+\//.exec(out);
      if (m) resolve({ url: m[0], stop: () => server.kill() });
    });
    server.on('exit', (code) => reject(new Error(`serve.py ended with ${code}: ${out}`)));
  });
}

function chromiumPath() {
  const found = spawnSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], { encoding: 'utf8' });
  assert.equal(found.status, 0, 'chromium is not on PATH (scripts/deps.sh web installs it)');
  return found.stdout.trim();
}

async function dump(page) {
  return parseDump(await page.evaluate(() => window.lanes.dump()));
}

// Puts a progress file into the page's data folder and flushes it to IndexedDB, as a save would.
function storeProgressInPage(page, name, bytes) {
  return page.evaluate(([n, b]) => new Promise((resolve, reject) => {
    window.Module.FS.writeFile('/data/' + n, new Uint8Array(b));
    window.Module.FS.syncfs(false, (err) => (err ? reject(err) : resolve()));
  }), [name, bytes]);
}

async function waitForFirstFrame(page) {
  await page.waitForFunction(() => window.lanes && window.lanes.firstFrameAt !== null, null, { timeout: 30000 });
  return page.evaluate(() => window.lanes.firstFrameAt);
}

async function waitForSignature(page, expected, what) {
  const deadline = Date.now() + 20000;
  let seen = '';
  while (Date.now() < deadline) {
    seen = levelSignature(await dump(page));
    if (seen === expected) return;
    await page.waitForTimeout(250);
  }
  assert.equal(seen, expected, what);
}

async function tapNode(page, name) {
  const node = (await dump(page)).find((n) => n.name === name && n.visible);
  assert.ok(node, `no visible ${name}`);
  const box = await page.locator('#canvas').boundingBox();
  await page.touchscreen.tap(box.x + node.x * box.width / (CSS.width * RATIO),
    box.y + node.y * box.height / (CSS.height * RATIO));
}

// Share of pixels whose colour channels differ by more than 24, computed in the page, leaving out
// the rectangles given ([left, top, width, height] in frame pixels).
async function differingShare(page, pngA, pngB, ignore) {
  return page.evaluate(async ([a, b, skip]) => {
    const pixels = async (b64) => {
      const blob = await (await fetch(`data:image/png;base64,${b64}`)).blob();
      const image = await createImageBitmap(blob);
      const c = new OffscreenCanvas(image.width, image.height);
      const g = c.getContext('2d');
      g.drawImage(image, 0, 0);
      return { w: image.width, h: image.height, data: g.getImageData(0, 0, image.width, image.height).data };
    };
    const x = await pixels(a), y = await pixels(b);
    if (x.w !== y.w || x.h !== y.h) return `size ${x.w}x${x.h} against ${y.w}x${y.h}`;
    const skipped = (px, py) => skip.some((r) => px >= r[0] && px < r[0] + r[2] && py >= r[1] && py < r[1] + r[3]);
    let differing = 0, counted = 0;
    for (let py = 0; py < x.h; py++) {
      for (let px = 0; px < x.w; px++) {
        if (skipped(px, py)) continue;
        const i = (py * x.w + px) * 4;
        counted++;
        if (Math.abs(x.data[i] - y.data[i]) > 24 || Math.abs(x.data[i + 1] - y.data[i + 1]) > 24 ||
            Math.abs(x.data[i + 2] - y.data[i + 2]) > 24) differing++;
      }
    }
    return differing / counted;
  }, [pngA.toString('base64'), pngB.toString('base64'), ignore]);
}

// The tutorial pointer pulses on the clock, which the browser runs in real time: its area in
// either image is left out, with a margin.
function pulsingAreas(...dumps) {
  const margin = 12;
  return dumps.flat().filter((n) => n.name === 'tutorialPointer' && n.visible)
    .map((n) => [n.rect[0] - margin, n.rect[1] - margin, n.rect[2] + 2 * margin, n.rect[3] + 2 * margin]);
}

async function expectLooksLike(page, expectedFile, expectedDump, what) {
  const shot = await page.locator('#canvas').screenshot();
  const ignore = pulsingAreas(expectedDump, await dump(page));
  const share = await differingShare(page, shot, fs.readFileSync(expectedFile), ignore);
  if (typeof share === 'string') assert.fail(`${what}: ${share}`);
  if (share > TOLERANCE) fs.writeFileSync(path.join(os.tmpdir(), `lanes-web-${what.replace(/\W+/g, '-')}.png`), shot);
  assert.ok(share <= TOLERANCE, `${what}: ${(share * 100).toFixed(2)}% of the pixels differ from the headless driver's`);
  console.log(`web: ${what}: ${(share * 100).toFixed(2)}% of the pixels differ from the headless driver's`);
  return share;
}

test('the browser build plays the tutorial, keeps progress over reloads and shares it with the native host', async (t) => {
  assert.ok(fs.existsSync(path.join(site, 'sw.js')), `no browser build in ${site}`);
  assert.ok(fs.existsSync(headlessPath), `no lanes-headless at ${headlessPath}`);

  // What the driver sees: the first scene, level 1 after level 0, and level 1 after a restart.
  const nativeData = path.join(work, 'native-data');
  const first = headless('first', 'wait 2\nshot first.png\ndump\n');
  const afterLevel0 = headless('level0', tutorialScript(1) + 'dump\n', nativeData);
  const restarted = headless('restart', 'wait 2\nshot restart.png\ndump\n', nativeData);
  assert.equal(levelSignature(restarted), levelSignature(afterLevel0), 'the driver itself keeps progress');
  assert.notEqual(levelSignature(afterLevel0), levelSignature(first));

  const server = await serve();
  const browser = await chromium.launch({
    executablePath: chromiumPath(),
    // WebGL on the CPU: these machines have no GPU.
    args: ['--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
  });
  t.after(async () => { await browser.close(); server.stop(); });
  const context = await browser.newContext({ viewport: CSS, deviceScaleFactor: RATIO, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  // The host's own complaints: a sound that does not decode, a save that fails, a cipher error.
  let refusalExpected = false;
  page.on('console', (m) => {
    const text = m.text();
    if (refusalExpected && /^lanes: host cipher/.test(text)) return;
    if (/^lanes: (cannot|progress could not|host cipher|the settings could not)/.test(text)) errors.push(text);
  });

  await t.test('the page loads and the first scene appears', async () => {
    await page.goto(server.url);
    await waitForFirstFrame(page);
    assert.deepEqual(await page.evaluate(() => window.lanes.frame), { width: 640, height: 1136 });
    await waitForSignature(page, levelSignature(first), 'the first scene');
    await page.waitForTimeout(SETTLE_MS);
    assert.equal(await page.locator('#overlay').evaluate((e) => getComputedStyle(e).display), 'none',
      'the loading indicator is gone');
    assert.equal(await page.locator('[role=status]').textContent(), '', 'nothing said once the game runs');
    await expectLooksLike(page, path.join(work, 'first.png'), first, 'first scene');
  });

  await t.test('taps play level 0 to its end and the next level appears', async () => {
    for (let i = 0; i < movesOf(0); i++) {
      await tapNode(page, 'tutorialPointer');
      await page.waitForTimeout(STEP_MS);
    }
    await waitForSignature(page, levelSignature(afterLevel0), 'level 1 after level 0');
    // Saved once the commit has reached IndexedDB.
    await page.waitForFunction(() => window.lanes.saves() > 0 && window.lanes.storageIdle(), null, { timeout: 10000 });
  });

  let webProgress;
  await t.test('a reload keeps the progress, and the play scene looks as in the driver', async () => {
    await page.reload();
    await waitForFirstFrame(page);
    await waitForSignature(page, levelSignature(restarted), 'level 1 after a reload');
    await page.waitForTimeout(SETTLE_MS);
    await expectLooksLike(page, path.join(work, 'restart.png'), restarted, 'play scene');
    // The settings mirror: written by the game, kept in localStorage, put back before the start.
    const settings = await page.evaluate(() => [localStorage.getItem('lanes.settings'),
      new TextDecoder().decode(window.Module.FS.readFile('/settings/settings.txt'))]);
    assert.equal(settings[0], fs.readFileSync(path.join(nativeData, 'settings.txt'), 'utf8'));
    assert.equal(settings[1], settings[0]);
    webProgress = await page.evaluate(() => {
      const FS = window.Module.FS;
      const names = FS.readdir('/data').filter((n) => n !== '.' && n !== '..' && n !== 'lanes.lock' && !/\.(tmp|prev|damaged)$/.test(n));
      return names.map((n) => ({ name: n, bytes: Array.from(FS.readFile('/data/' + n)) }));
    });
  });

  await t.test('a progress file written in the browser is read by the native host', () => {
    assert.equal(webProgress.length, 1, JSON.stringify(webProgress.map((f) => f.name)));
    assert.equal(webProgress[0].name, progressFileIn(nativeData));
    const dir = path.join(work, 'from-web');
    fs.mkdirSync(dir);
    fs.writeFileSync(path.join(dir, webProgress[0].name), Buffer.from(webProgress[0].bytes));
    const read = headless('from-web', 'wait 2\ndump\n', dir);
    assert.equal(levelSignature(read), levelSignature(restarted));
  });

  await t.test('a progress file written by the native host is read in the browser', async () => {
    const dir = path.join(work, 'two-levels');
    const afterLevel1 = headless('level1', tutorialScript(2) + 'dump\n', dir);
    assert.notEqual(levelSignature(afterLevel1), levelSignature(afterLevel0));
    const name = progressFileIn(dir);
    const bytes = Array.from(fs.readFileSync(path.join(dir, name)));
    await storeProgressInPage(page, name, bytes);
    await page.reload();
    await waitForFirstFrame(page);
    await waitForSignature(page, levelSignature(afterLevel1), 'level 2 from the native progress file');
  });

  await t.test('a level at rest draws no frame and asks for almost no animation frame until a tap', async () => {
    const dir = path.join(work, 'four-levels');
    const afterTutorial = headless('level4', tutorialScript(4) + 'dump\n', dir);
    const name = progressFileIn(dir);
    const bytes = Array.from(fs.readFileSync(path.join(dir, name)));
    await storeProgressInPage(page, name, bytes);
    // Every animation-frame callback the page runs, counted.
    await context.addInitScript(() => {
      const ask = window.requestAnimationFrame.bind(window);
      window.animationFrames = 0;
      window.requestAnimationFrame = (f) => ask((t) => { window.animationFrames++; f(t); });
    });
    await page.reload();
    await waitForFirstFrame(page);
    await waitForSignature(page, levelSignature(afterTutorial), 'level 4 from the native progress file');
    await page.waitForTimeout(SETTLE_MS);  // the entrance is over
    const framesDrawn = () => page.evaluate(() => window.lanes.framesDrawn);
    const callbacks = () => page.evaluate(() => window.animationFrames);
    const still = await framesDrawn();
    const asked = await callbacks();
    await page.waitForTimeout(3000);
    assert.equal(await framesDrawn(), still, 'a still screen draws nothing');
    const restful = (await callbacks()) - asked;
    console.log(`web: ${restful} animation-frame callbacks in 3 s at rest`);
    assert.ok(restful <= 6, `${restful} animation-frame callbacks in 3 s at rest`);
    await tapNode(page, 'menuItem');
    await page.waitForTimeout(STEP_MS);
    assert.ok(await framesDrawn() > still, 'a tap draws again');
    assert.ok(await callbacks() > asked + restful, 'through animation frames');
    assert.ok((await dump(page)).some((n) => n.name === 'settingsLayer' && n.visible), 'the tap opened the menu');
  });

  await t.test('keys play as in the other hosts: Escape closes the menu, Tab and Enter move a block', async () => {
    await page.keyboard.press('Escape');
    await page.waitForTimeout(STEP_MS);
    assert.ok(!(await dump(page)).some((n) => n.name === 'settingsLayer' && n.visible), 'Escape closed the menu');
    await page.keyboard.press('Tab');
    await page.waitForTimeout(STEP_MS);
    const before = await dump(page);
    assert.ok(before.some((n) => n.name === 'keyFocus' && n.visible), 'Tab brought the focus ring');
    await page.keyboard.press('Enter');
    await page.waitForTimeout(STEP_MS);
    assert.notEqual(levelSignature(await dump(page)), levelSignature(before), 'Enter moved the block');
  });

  await t.test('an altered progress file is refused: an empty answer, a new game, one log line', async () => {
    const name = progressFileIn(nativeData);
    const bytes = Array.from(fs.readFileSync(path.join(nativeData, name)));
    // The text is stored a character to a 32-bit word: change one near the end, in the tag.
    bytes[bytes.length - 24] ^= 1;
    refusalExpected = true;
    const refused = page.waitForEvent('console', { predicate: (m) => /did not decipher; answered empty/.test(m.text()), timeout: 20000 });
    await storeProgressInPage(page, name, bytes);
    await page.reload();
    await refused;
    await waitForSignature(page, levelSignature(first), 'a new game');
    // The altered file stays until the game next saves, so later loads refuse it again.
  });

  await t.test('a hidden page stops the game, a visible one starts it again', async () => {
    const pulse = async () => (await dump(page)).find((n) => n.name === 'tutorialPointer' && n.visible);
    const setHidden = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { value: h, configurable: true });
      Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await setHidden(true);
    await page.waitForTimeout(100);
    const before = await pulse();
    await page.waitForTimeout(400);
    assert.deepEqual(await pulse(), before, 'nothing moves in the background');
    await setHidden(false);
    await page.waitForTimeout(400);
    assert.notDeepEqual(await pulse(), before, 'the pointer pulses again');
  });

  await t.test('once cached, the first frame follows navigation quickly', async () => {
    await page.goto('about:blank');
    await page.goto(server.url);
    const ms = await waitForFirstFrame(page);
    const controlled = await page.evaluate(() => navigator.serviceWorker.controller !== null);
    assert.ok(controlled, 'the service worker serves the page');
    t.diagnostic(`first frame ${ms.toFixed(0)} ms after navigation (cached)`);
    console.log(`web: first frame ${ms.toFixed(0)} ms after navigation, from the offline cache`);
  });

  await t.test('a move at level 10 and its undo survive turning the page to landscape and back', async () => {
    // A player at level 10, in a progress file written by the native progress tool.
    const dir = path.join(work, 'level-10');
    fs.mkdirSync(dir);
    const statuses = Array.from({ length: 60 }, (_, i) => (i < 10 ? '2' : i === 10 ? '1' : '0'));
    const text = `10,10,0#${statuses.join(',')}#${Array(60).fill('0').join(',')}\n`;
    execFileSync(progressPath, ['write', path.join(dir, 'usr-data-2020.db')], { input: text });
    await storeProgressInPage(page, 'usr-data-2020.db', Array.from(fs.readFileSync(path.join(dir, 'usr-data-2020.db'))));
    await page.reload();
    await waitForFirstFrame(page);
    await page.waitForFunction(() => /"text":"2 - 1"/.test(window.lanes.dump()), null, { timeout: 20000 });
    await page.waitForTimeout(SETTLE_MS);
    // What the board shows, wherever it stands: each sprite seen or not, with its frame and colour.
    const boardOf = async () => JSON.stringify((await dump(page))
      .filter((n) => /^(tile|dot|flat)Sprites\[/.test(n.name))
      .map((n) => (n.visible ? `${n.name} ${n.frame} ${n.color}` : `${n.name} hidden`)));
    const start = await boardOf();
    // The first move of the level's stored solution, from its export text.
    const exported = execFileSync(levelsPath, ['export', '10'], { encoding: 'utf8' });
    const first = Number(/\{\n(\d+), [^\n]*\n\}, \/\/ Moves/.exec(exported)[1]);
    await tapNode(page, `tileSprites[${first}]`);
    await page.waitForTimeout(STEP_MS);
    const moved = await boardOf();
    assert.notEqual(moved, start, 'the tap moved a block');
    const turn = async (view, frame) => {
      await page.setViewportSize(view);
      await page.waitForFunction((f) => window.lanes.frame.width === f.width && window.lanes.frame.height === f.height,
        frame, { timeout: 15000 });
      await page.waitForTimeout(300);
    };
    await turn({ width: CSS.height, height: CSS.width }, { width: CSS.height * RATIO, height: CSS.width * RATIO });
    assert.equal(await boardOf(), moved, 'the moved board in landscape');
    const scene = (await dump(page))[0];
    assert.deepEqual([scene.rect[0], scene.rect[2]], [388, 360], 'laid out in the portrait area');
    await turn(CSS, { width: CSS.width * RATIO, height: CSS.height * RATIO });
    assert.equal(await boardOf(), moved, 'the moved board back in portrait');
    await tapNode(page, 'undoItem');
    await page.waitForTimeout(STEP_MS);
    assert.equal(await boardOf(), start, 'UNDO takes the move back');
  });

  await t.test('a landscape window gets the centred portrait area the native hosts give it', async () => {
    const wide = { width: 568, height: 320 };
    const expected = headless('landscape', 'wait 2\nshot landscape.png\ndump\n', null,
      `${wide.width * RATIO}x${wide.height * RATIO}`);
    const other = await browser.newContext({ viewport: wide, deviceScaleFactor: RATIO, hasTouch: true, isMobile: true });
    const landscape = await other.newPage();
    landscape.on('pageerror', (e) => errors.push(e.message));
    await landscape.goto(server.url);
    await waitForFirstFrame(landscape);
    assert.deepEqual(await landscape.evaluate(() => window.lanes.frame), { width: 1136, height: 640 });
    await waitForSignature(landscape, levelSignature(expected), 'the first scene in landscape');
    const scene = (await dump(landscape))[0];
    // 360 pixels wide (9 : 16 of 640), centred in 1136.
    assert.deepEqual([scene.rect[0], scene.rect[2]], [388, 360]);
    await landscape.waitForTimeout(SETTLE_MS);
    await expectLooksLike(landscape, path.join(work, 'landscape.png'), expected, 'landscape first scene');
    await other.close();
  });

  assert.deepEqual(errors, [], 'no script errors or host complaints on the page');
});
