// The web build's figures for bench/RESULTS.md, in headless Chromium as a phone held sideways:
// download sizes (plain, gzip, brotli), time from the page's start to the first frame against
// the bare SDL program's, frames a second of the busy cafe (the bot playing day 1) against the
// bare program drawing sprites of the same art, and memory.
//   node figures.mjs SITE_DIR [RUNS]
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { serve } from './serve.mjs';
import { launch, PHONE } from './browser.mjs';

const [site, runsArg] = process.argv.slice(2);
const RUNS = Number(runsArg || 3);
// Frames a second are measured without the display's cap as well (FIGURES_UNCAPPED=1).
const UNCAPPED = process.env.FIGURES_UNCAPPED === '1';
const kb = (n) => (n / 1024).toFixed(0) + ' KB';
const mb = (n) => (n / 1048576).toFixed(2) + ' MB';

function sizes(dir, names) {
  const rows = [];
  let plain = 0, gz = 0, br = 0;
  for (const n of names) {
    const data = fs.readFileSync(path.join(dir, n));
    const g = zlib.gzipSync(data, { level: 9 }).length;
    const b = zlib.brotliCompressSync(data).length;
    rows.push(`| ${n} | ${mb(data.length)} | ${mb(g)} | ${mb(b)} |`);
    plain += data.length; gz += g; br += b;
  }
  rows.push(`| all | ${mb(plain)} | ${mb(gz)} | ${mb(br)} |`);
  return rows;
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

const { server, url } = await serve(site);
const browser = await launch({ uncapped: UNCAPPED });
const out = [];
try {
  out.push('| file | plain | gzip -9 | brotli |', '|---|---|---|---|');
  const page_files = ['index.html', 'page.js', 'page.css', 'art/title.svg', 'art/background.svg'];
  out.push(...sizes(site, ['rollercafe.wasm', 'rollercafe.js', 'rollercafe.data', ...page_files]));

  // First frame: a fresh profile each time, so nothing comes from a cache.
  async function firstFrame(address) {
    const ctx = await browser.newContext(PHONE);
    const page = await ctx.newPage();
    await page.goto(address);
    await page.waitForFunction(() => window.rcFirstFrameAt, null, { timeout: 120000 });
    const at = await page.evaluate(() => window.rcFirstFrameAt);
    await ctx.close();
    return at;
  }
  const game = [], bare = [];
  for (let i = 0; i < RUNS; i++) {
    game.push(await firstFrame(url));
    bare.push(await firstFrame(url + 'bench/bare.html?prog=bare_frame'));
  }
  out.push('', `first frame (ms from the page's start, median of ${RUNS}): game ${median(game).toFixed(0)} ` +
    `(${game.map((x) => x.toFixed(0)).join(', ')}), bare SDL ${median(bare).toFixed(0)} ` +
    `(${bare.map((x) => x.toFixed(0)).join(', ')}), ratio ${(median(game) / median(bare)).toFixed(2)}`);

  // Frames a second over a stretch of animation frames counted by the page.
  async function fps(page, seconds) {
    return page.evaluate((ms) => new Promise((done) => {
      let n = 0;
      const start = performance.now();
      const step = (now) => {
        n++;
        if (now - start < ms) requestAnimationFrame(step);
        else done(n / ((now - start) / 1000));
      };
      requestAnimationFrame(step);
    }), seconds * 1000);
  }
  {
    const ctx = await browser.newContext(PHONE);
    const page = await ctx.newPage();
    const seen = [];
    page.on('console', (m) => seen.push(m.text()));
    await page.goto(url + '?trace=1&seed=1&autoplay=1');
    // The busy part of day 1: the day runs and guests sit at the tables.
    const busy = () => seen.filter((t) => t.includes('"type":"customer"') && t.includes('"state":"')).length;
    const end = Date.now() + 300000;
    while (Date.now() < end && !(seen.some((t) => t.includes('"event":"ready"')) && busy() >= 20))
      await page.waitForTimeout(200);
    const cafe = await fps(page, 10);
    const memory = await page.evaluate(() => ({
      wasm: HEAP8.buffer.byteLength,
      js: performance.memory ? performance.memory.usedJSHeapSize : 0,
    }));
    const canvas = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    await ctx.close();

    const bctx = await browser.newContext(PHONE);
    const bpage = await bctx.newPage();
    await bpage.goto(url + 'bench/bare.html?prog=bare_sprites&n=300');
    await bpage.waitForFunction(() => window.rcFirstFrameAt || typeof Module.ctx === 'object', null, { timeout: 60000 });
    await bpage.waitForTimeout(1000);
    const sprites = await fps(bpage, 10);
    await bctx.close();
    out.push(`${UNCAPPED ? 'uncapped' : 'at the display\'s pace'}: busy cafe at ${canvas[0]}x${canvas[1]} pixels (the bot playing day 1): ${cafe.toFixed(1)} frames/s; ` +
      `bare SDL drawing 300 sprites of the cafe's art: ${sprites.toFixed(1)} frames/s`);
    out.push(`memory during the busy cafe: wasm heap ${mb(memory.wasm)}, JavaScript heap ${mb(memory.js)}`);
  }
} finally {
  await browser.close();
  server.close();
}
out.push(`load average at the end: ${os.loadavg().map((x) => x.toFixed(1)).join(' ')} on ${os.cpus().length} cores`);
console.log(out.join('\n'));
