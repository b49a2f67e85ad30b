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

module.exports = { root, serve, throttle, chromiumPath, CHROMIUM_ARGS, launchDevice, waitForFirstFrame, visit };
