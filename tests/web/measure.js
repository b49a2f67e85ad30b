#!/usr/bin/env node
// A phone's first visit, second visit and offline start, measured through the throttling proxy:
// requests and bytes on the wire until 3 s after the first frame, and the first frame's time.
// Then, on the slow link, first visits of the same site with and without the page's early
// download of the frame's artwork, taken in turns, so that the two figures share the run.
//   node tests/web/measure.js [site folder]      (default build/web-em/site)
// Timings vary from run to run; they are reported here, never asserted (the tests assert counts).
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const { root, serve, throttle, launchDevice, waitForFirstFrame, visit } = require('./harness');

const site = path.resolve(process.argv[2] || path.join(root, 'build', 'web-em', 'site'));
const PHONE = { width: 390, height: 844, ratio: 3 };
const LINKS = [
  { name: '1.6 Mbit/s, 150 ms', rate: 1.6, rtt: 150 },
  { name: '10 Mbit/s, 40 ms', rate: 10, rtt: 40 },
];

function kb(bytes) {
  return `${(bytes / 1000).toFixed(1)} KB`;
}

function line(what, v) {
  const paths = v.requests.map((r) => r.path.replace(/\?.*$/, '')).join(' ');
  console.log(`${what}: first frame ${v.firstFrameAt.toFixed(0)} ms, ${v.requests.length} requests, ` +
    `${kb(v.down)} down, ${kb(v.up)} up  [${paths}]`);
}

function codeSizes() {
  let total = 0;
  for (const name of fs.readdirSync(site)) {
    if (!/^lanes.*\.(js|wasm)$/.test(name)) continue;
    const gz = zlib.gzipSync(fs.readFileSync(path.join(site, name)), { level: 9 }).length;
    total += gz;
    console.log(`code: ${name} ${kb(fs.statSync(path.join(site, name)).size)}, ${kb(gz)} gzip -9`);
  }
  console.log(`code: wasm + js ${kb(total)} gzip -9`);
}

async function main() {
  if (!fs.existsSync(path.join(site, 'index.html'))) throw new Error(`no site in ${site}`);
  codeSizes();
  const server = await serve(site);
  try {
    for (const link of LINKS) {
      const proxy = await throttle(server.port, link.rate, link.rtt);
      const { context, close } = await launchDevice(PHONE);
      try {
        const page = context.pages()[0] || await context.newPage();
        line(`first visit   ${link.name}`, await visit(page, proxy, proxy.url));
        await page.goto('about:blank');
        line(`second visit  ${link.name}`, await visit(page, proxy, proxy.url));
        // Offline: the proxy is gone, nothing answers.
        await page.goto('about:blank');
        proxy.stop();
        await page.goto(proxy.url).catch(() => {});
        try {
          const at = await waitForFirstFrame(page, 15000);
          console.log(`offline start ${link.name}: first frame ${at.toFixed(0)} ms`);
        } catch (e) {
          console.log(`offline start ${link.name}: no first frame (${e.message.split('\n')[0]})`);
        }
      } finally {
        proxy.stop();
        await close();
      }
    }
    await withAndWithoutPreload(LINKS[0], 3);
  } finally {
    server.stop();
  }
}

// The site with its page's early artwork download taken out: the artwork is then asked for by
// the game once its code has arrived.
function siteWithoutPreload() {
  const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'lanes-measure-'));
  fs.cpSync(site, copy, { recursive: true });
  const html = fs.readFileSync(path.join(copy, 'index.html'), 'utf8');
  const call = '    preloadArtwork();\n';
  if (!html.includes(call)) throw new Error('the page has no preloadArtwork() call to take out');
  fs.writeFileSync(path.join(copy, 'index.html'), html.replace(call, ''));
  for (const ext of ['.gz', '.br']) fs.rmSync(path.join(copy, 'index.html' + ext), { force: true });
  return copy;
}

async function firstVisit(served, link) {
  const proxy = await throttle(served.port, link.rate, link.rtt);
  const { context, close } = await launchDevice(PHONE);
  try {
    const page = context.pages()[0] || await context.newPage();
    return await visit(page, proxy, proxy.url, 500);
  } finally {
    proxy.stop();
    await close();
  }
}

async function withAndWithoutPreload(link, runs) {
  const copy = siteWithoutPreload();
  const plain = await serve(copy);
  const early = await serve(site);
  try {
    const times = { with: [], without: [] };
    for (let i = 0; i < runs; i++) {
      times.without.push((await firstVisit(plain, link)).firstFrameAt);
      times.with.push((await firstVisit(early, link)).firstFrameAt);
    }
    const median = (a) => a.slice().sort((x, y) => x - y)[Math.floor(a.length / 2)];
    const before = median(times.without), after = median(times.with);
    console.log(`first frame   ${link.name}, artwork after the code: ${times.without.map((t) => t.toFixed(0)).join(' ')} ms ` +
      `(median ${before.toFixed(0)})`);
    console.log(`first frame   ${link.name}, artwork beside the code: ${times.with.map((t) => t.toFixed(0)).join(' ')} ms ` +
      `(median ${after.toFixed(0)}), ${((1 - after / before) * 100).toFixed(1)} % sooner`);
  } finally {
    plain.stop();
    early.stop();
    fs.rmSync(copy, { recursive: true, force: true });
  }
}

main().catch((e) => {
  console.error(`measure.js: ${e.message}`);
  process.exit(1);
});
