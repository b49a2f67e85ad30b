// The endless run and level codes in the browser build: the endless levels are the ones the
// native build makes, the finish sequence of an endless level keeps every frame short while the
// next one is made (in slices, the browser build has no threads), and #level=CODE in the address
// opens a level, or says on the page why it cannot.
// Run by tests/web/run.sh, which builds everything and sets LANES_WEB_SITE, LANES_HEADLESS and
// LANES_LEVELS.
'use strict';

const test = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync, execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { serve, launchDevice, waitForFirstFrame, dumpOf, tapNode, statusOf, root } = require('./harness.js');

const site = process.env.LANES_WEB_SITE || path.join(root, 'build', 'web-em', 'site');
const headlessPath = process.env.LANES_HEADLESS || path.join(root, 'build', 'web', 'hosts', 'headless', 'lanes-headless');
const levelsPath = process.env.LANES_LEVELS || path.join(root, 'build', 'web', 'tools', 'levels', 'levels');
const DEVICE = { width: 320, height: 568, ratio: 2 };
const ENDLESS_CHECKED = 200;
const LONGEST_FRAME_MS = 50;

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'lanes-web-endless-'));
test.after(() => fs.rmSync(work, { recursive: true, force: true }));

function levels(...args) {
  return execFileSync(levelsPath, args, { encoding: 'utf8' });
}

// The stored solution of a record in export text.
function movesOf(text) {
  const m = /\{\n([^}]*)\n\}, \/\/ Moves/.exec(text);
  assert.ok(m, text);
  return m[1].split(',').map((s) => s.trim()).filter(Boolean).map(Number);
}

// The blocks of a level's board in a dump: where each shows, and its moves.
function boardOf(nodes) {
  return nodes.filter((n) => /^dotSprites\[/.test(n.name) && n.visible).map((n) => `${n.name}:${n.frame}`).sort().join(' ');
}

async function waitForNode(page, name, text, what) {
  const deadline = Date.now() + 30000;
  while (Date.now() < deadline) {
    const node = (await dumpOf(page)).find((n) => n.name === name && n.visible && (text === undefined || n.text === text));
    if (node) return node;
    await page.waitForTimeout(200);
  }
  assert.fail(what);
}

// A data folder whose endless run was the last thing played, at level 1: the native driver
// solves 6 - 10 and opens the run.
function endlessDataFolder() {
  const dir = path.join(work, 'endless-data');
  fs.mkdirSync(dir, { recursive: true });
  let status = '';
  for (let i = 0; i < 60; i++) status += (i ? ',' : '') + (i < 59 ? '2' : '1');
  const text = `59,59,0#${status}#${Array(60).fill('0').join(',')}`;
  const progressTool = path.join(path.dirname(path.dirname(path.dirname(levelsPath))), 'tools', 'progress', 'progress');
  execFileSync(progressTool, ['write', path.join(dir, 'usr-data-2020.db')], { input: text + '\n' });
  let script = 'wait 2\n';
  for (const m of movesOf(levels('export', '59'))) script += `tap-node tileSprites[${m}]\nwait 0.6\n`;
  script += 'wait 4\ntap-node endlessItem\nwait 3\nquit\n';
  const scriptFile = path.join(work, 'endless.txt');
  fs.writeFileSync(scriptFile, script);
  const run = spawnSync(headlessPath, ['--frame', '640x1136', '--data', dir, '--script', scriptFile], { encoding: 'utf8' });
  assert.equal(run.status, 0, run.stderr);
  assert.equal(fs.readFileSync(path.join(dir, 'usr-endless.txt'), 'utf8'), 'lanes-endless 1\nlevel 1\nlast 1\n');
  return dir;
}

test('the endless run and level codes in the browser', async (t) => {
  const server = await serve(site);
  const { context, close } = await launchDevice(DEVICE);
  t.after(async () => { await close(); server.stop(); });
  const page = await context.newPage();
  await page.goto(server.url);
  await waitForFirstFrame(page);

  await t.test(`endless levels 1 to ${ENDLESS_CHECKED} are the native build's`, async () => {
    const started = Date.now();
    const browser = await page.evaluate((count) => {
      const codes = [];
      for (let n = 1; n <= count; n++) codes.push(window.Module.UTF8ToString(window.Module._lanes_web_endless_code(n)));
      return codes;
    }, ENDLESS_CHECKED);
    console.log(`web: ${ENDLESS_CHECKED} endless levels made in ${Date.now() - started} ms`);
    for (let n = 1; n <= ENDLESS_CHECKED; n++) {
      assert.equal(browser[n - 1], levels('endless', String(n), '--code').trim(), `endless level ${n}`);
    }
  });

  await t.test('a start after the run opens it, its finish draws no frame over 50 ms while 7 - 2 is made, and the store keeps it', async () => {
    const dir = endlessDataFolder();
    await page.evaluate((files) => new Promise((resolve, reject) => {
      for (const [name, bytes] of files) window.Module.FS.writeFile('/data/' + name, new Uint8Array(bytes));
      window.Module.FS.syncfs(false, (err) => (err ? reject(err) : resolve()));
    }), ['usr-data-2020.db', 'usr-endless.txt'].map((n) => [n, Array.from(fs.readFileSync(path.join(dir, n)))]));
    // Every animation frame's time, from the page's first script on.
    await context.addInitScript(() => {
      const ask = window.requestAnimationFrame.bind(window);
      window.frameTimes = [];
      window.requestAnimationFrame = (f) => ask((time) => { window.frameTimes.push(time); f(time); });
    });
    await page.reload();
    await waitForFirstFrame(page);
    await waitForNode(page, 'levelLabel', '7 - 1', 'the start opens the endless level');
    const first = levels('endless', '1');
    const expected = spawnSync(headlessPath, ['--frame', '640x1136', '--level', levels('endless', '1', '--code').trim()],
      { input: 'wait 3\ndump\n', encoding: 'utf8' });
    const nativeBoard = boardOf(expected.stdout.split('\n').filter((l) => l.startsWith('{')).map((l) => JSON.parse(l)));
    await page.waitForTimeout(1500);  // the entrance is over
    assert.equal(boardOf(await dumpOf(page)), nativeBoard, 'the board of levels endless 1');

    // Each move but the last is seen to happen (the block leaves its cell, which turns empty), so
    // that a tap the slow first frames of a CPU renderer let slip is made again.
    const moves = movesOf(first);
    const shown = async (name) => (await dumpOf(page)).find((n) => n.name === name && n.visible);
    for (let k = 0; k < moves.length; k++) {
      const name = `tileSprites[${moves[k]}]`;
      const tile = await shown(name);
      assert.ok(tile, `move ${k}: ${name}`);
      if (k === moves.length - 1) {
        await page.evaluate(() => { window.frameTimes.length = 0; });
        await tapNode(page, tile);
        break;
      }
      for (let tries = 0; tries < 3 && (await shown(name)); tries++) {
        await tapNode(page, tile);
        const deadline = Date.now() + 3000;
        while (Date.now() < deadline && (await shown(name))) await page.waitForTimeout(100);
      }
      assert.ok(!(await shown(name)), `move ${k}: ${name} did not move`);
      await page.waitForTimeout(300);  // the slide's end gives input back
    }
    // The sequence and the fade into 7 - 2 (2.3 s), left alone: a dump takes the page's thread too.
    await page.waitForTimeout(3000);
    const times = await page.evaluate(() => window.frameTimes.slice());
    await waitForNode(page, 'levelLabel', '7 - 2', 'solving 7 - 1 leads to 7 - 2');
    let longest = 0;
    for (let i = 1; i < times.length; i++) longest = Math.max(longest, times[i] - times[i - 1]);
    console.log(`web: the finish of 7 - 1 into 7 - 2: ${times.length} frames, the longest ${longest.toFixed(1)} ms`);
    assert.ok(times.length > 60, `${times.length} frames`);
    assert.ok(longest <= LONGEST_FRAME_MS, `a frame of ${longest.toFixed(1)} ms while 7 - 2 was made`);
    const stored = await page.evaluate(() => window.Module.FS.readFile('/data/usr-endless.txt', { encoding: 'utf8' }));
    assert.equal(stored, 'lanes-endless 1\nlevel 2\nlast 1\n');
    // Kept in the page's store with the progress: the next visit goes on at 7 - 2.
    await page.waitForFunction(() => window.lanes.storageIdle(), null, { timeout: 20000 });
    await page.reload();
    await waitForFirstFrame(page);
    await waitForNode(page, 'levelLabel', '7 - 2', 'the next visit opens the run where it was');
  });

  await t.test('#level=CODE opens that level outside the progress; a bad code says why on the page', async () => {
    const code = levels('code', '45').trim();
    await page.goto(server.url + '#level=' + code);
    await page.reload();  // a start with the code in the address, not a change of it
    await waitForFirstFrame(page);
    await waitForNode(page, 'levelLabel', 'SHARED', 'the level of the code');
    const expected = spawnSync(headlessPath, ['--frame', '640x1136', '--level', code], { input: 'wait 3\ndump\n', encoding: 'utf8' });
    await page.waitForTimeout(1500);
    assert.equal(boardOf(await dumpOf(page)),
      boardOf(expected.stdout.split('\n').filter((l) => l.startsWith('{')).map((l) => JSON.parse(l))));
    assert.equal((await statusOf(page)).trim(), '');

    const bad = code.slice(0, 5) + (code[5] === 'A' ? 'B' : 'A') + code.slice(6);
    await page.goto(server.url + '#level=' + bad);
    await page.reload();
    await waitForFirstFrame(page);
    const said = await statusOf(page);
    assert.match(said, /level code can.t be opened: not a level code: the check symbol does not match/);
    assert.ok(!(await dumpOf(page)).some((n) => n.name === 'levelLabel' && n.text === 'SHARED'), 'nothing opened');

    // Another code typed into the address while the game runs opens that one.
    await page.evaluate((c) => { window.location.hash = 'level=' + c; }, code);
    await waitForNode(page, 'levelLabel', 'SHARED', 'the code typed into the address');
    assert.equal((await statusOf(page)).trim(), '');
  });
});
