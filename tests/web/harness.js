// What the browser tests and the first-visit measurements share: serve.py, the throttling proxy
// in front of it, and headless Chromium with a fresh profile.
'use strict';

const { spawn, spawnSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const readline = require('node:readline');
const { chromium } = require('playwright-core');

const root = path.resolve(__dirname, '..', '..');

// Starts a program that prints its address on its first lines; resolves with the process and
// the address once it is printed.
function startListening(command, args, pattern, what) {
  return new Promise((resolve, reject) => {
    const child = spawn(command, args, { stdio: ['pipe', 'pipe', 'inherit'] });
    const lines = readline.createInterface({ input: child.stdout });
    let done = false;
    lines.on('line', (line) => {
      if (done) return;
      const m = pattern.exec(line);
      if (m) {
        done = true;
        resolve({ child, lines, url: m[0] });
      }
    });
    child.on('exit', (code) => {
      if (!done) reject(new Error(`${what} ended with ${code}`));
    });
  });
}

async function serve(site) {
  const { child, url } = await startListening('python3',
    [path.join(root, 'hosts', 'web', 'serve.py'), '--port', '0', '--dir', site, '--quiet'],
    /http:\/\/127\.0\.0\.1:\d+\//, 'serve.py');
  return { url, port: Number(/:(\d+)\//.exec(url)[1]), stop: () => child.kill() };
}

// The proxy in front of a served site: rate in Mbit/s (0: none), round trip in ms.
async function throttle(port, rate, rtt) {
  const { child, lines, url } = await startListening('python3',
    [path.join(__dirname, 'throttle.py'), '--to', String(port), '--rate', String(rate), '--rtt', String(rtt)],
    /http:\/\/127\.0\.0\.1:\d+\//, 'throttle.py');
  const answers = [];
  const waiting = [];
  lines.on('line', (line) => {
    if (!line.startsWith('{')) return;
    const value = JSON.parse(line);
    if (waiting.length) waiting.shift()(value);
    else answers.push(value);
  });
  const ask = (word) => new Promise((resolve) => {
    waiting.push(resolve);
    child.stdin.write(word + '\n');
  });
  return {
    url,
    reset: () => ask('reset'),
    stats: () => ask('stats'),
    stop: () => { child.stdin.end(); child.kill(); },
  };
}

function chromiumPath() {
  const found = spawnSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], { encoding: 'utf8' });
  if (found.status !== 0) throw new Error('chromium is not on PATH (scripts/deps.sh web installs it)');
  return found.stdout.trim();
}

const CHROMIUM_ARGS = [
  '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync',
  // WebGL on the CPU: these machines have no GPU.
  '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
];

// A browser with a profile of its own (a first visit), emulating the device given:
// {width, height, ratio} in CSS pixels and device pixels per CSS pixel.
async function launchDevice(device) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'lanes-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(),
    headless: true,
    args: CHROMIUM_ARGS,
    viewport: { width: device.width, height: device.height },
    deviceScaleFactor: device.ratio,
    isMobile: true,
    hasTouch: true,
  });
  const close = async () => {
    await context.close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return { context, close };
}

async function waitForFirstFrame(page, timeout = 60000) {
  await page.waitForFunction(() => window.lanes && window.lanes.firstFrameAt !== null, null, { timeout });
  return page.evaluate(() => window.lanes.firstFrameAt);
}

// Navigates and counts what crosses the proxy until `after` ms past the first frame.
async function visit(page, proxy, url, after = 3000) {
  await proxy.reset();
  await page.goto(url);
  const firstFrameAt = await waitForFirstFrame(page);
  await page.waitForTimeout(after);
  const stats = await proxy.stats();
  return { firstFrameAt, requests: stats.requests, down: stats.down, up: stats.up };
}

// The running scene, one node a line.
async function dumpOf(page) {
  const text = await page.evaluate(() => window.lanes.dump());
  return text.split('\n').filter((l) => l.startsWith('{')).map((l) => JSON.parse(l));
}

// The tutorial's text once it shows (null when none shows in 20 s).
async function tutorialText(page) {
  const deadline = Date.now() + 20000;
  while (Date.now() < deadline) {
    const label = (await dumpOf(page)).find((n) => n.name === 'tutorialLabel' && n.visible);
    if (label && label.text) return label.text;
    await page.waitForTimeout(200);
  }
  return null;
}

// A tap on a node of the dump (its position in frame pixels).
async function tapNode(page, node) {
  const frame = await page.evaluate(() => window.lanes.frame);
  const box = await page.locator('#canvas').boundingBox();
  await page.touchscreen.tap(box.x + node.x * box.width / frame.width, box.y + node.y * box.height / frame.height);
}

// Plays a tutorial level along its pointer until the next level's text shows; that text.
async function playTutorialLevel(page) {
  const start = await tutorialText(page);
  for (let i = 0; i < 40; i++) {
    const nodes = await dumpOf(page);
    const label = nodes.find((n) => n.name === 'tutorialLabel' && n.visible);
    if (label && label.text && label.text !== start) return label.text;
    const pointer = nodes.find((n) => n.name === 'tutorialPointer' && n.visible);
    if (pointer && (!label || label.text === start)) await tapNode(page, pointer);
    await page.waitForTimeout(700);
  }
  throw new Error(`the level of "${start}" did not end`);
}

// What the page says to the player.
function statusOf(page) {
  return page.locator('[role=status]').textContent();
}

module.exports = {
  root, serve, throttle, chromiumPath, CHROMIUM_ARGS, launchDevice, waitForFirstFrame, visit,
  dumpOf, tutorialText, tapNode, playTutorialLevel, statusOf,
};
