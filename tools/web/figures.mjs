// The web build's figures for bench/RESULTS.md, in headless Chromium as a phone held sideways:
// download sizes (plain, gzip, brotli), time from the page's start to the first frame against
// the bare SDL program's and where it goes, frames a second of the busy cafe (the bot playing
// day 1) against the bare program drawing sprites of the same art, and memory.
//   node figures.mjs SITE_DIR [RUNS] [EARLIER_SITE_DIR]
// With an earlier build's site, its first frame is timed too, in alternating rounds with this
// one's and the bare program's (FIGURES_FIRST_FRAME_ONLY=1 leaves out the frame rate).
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { serve } from './serve.mjs';
import { launch, PHONE } from './browser.mjs';

const [site, runsArg, earlier] = process.argv.slice(2);
const FIRST_FRAME_ONLY = process.env.FIGURES_FIRST_FRAME_ONLY === '1';
const RUNS = Number(runsArg || 3);
// Frames a second are measured without the display's cap as well (FIGURES_UNCAPPED=1).
const UNCAPPED = process.env.FIGURES_UNCAPPED === '1';
const kb = (n) => (n / 1024).toFixed(0) + ' KB';
const mb = (n) => (n / 1048576).toFixed(2) + ' MB';

// Rows of a table of the files' sizes, and a total row per named group of them.
function sizes(dir, names, totals) {
  const rows = [], size = {};
  for (const n of names) {
    const data = fs.readFileSync(path.join(dir, n));
    size[n] = [data.length, zlib.gzipSync(data, { level: 9 }).length, zlib.brotliCompressSync(data).length];
    rows.push(`| ${n} | ${size[n].map(mb).join(' | ')} |`);
  }
  for (const [what, files] of totals) {
    const sum = [0, 1, 2].map((k) => files.reduce((a, n) => a + size[n][k], 0));
    rows.push(`| ${what} | ${sum.map(mb).join(' | ')} |`);
  }
  return rows;
}

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

const { server, url } = await serve(site);
const browser = await launch({ uncapped: UNCAPPED });
const out = [];
try {
  out.push('| file | plain | gzip -9 | brotli |', '|---|---|---|---|');
  const pageFiles = ['index.html', 'page.js', 'page.css', 'art/title.svg', 'art/background.svg'];
  const voices = fs.existsSync(path.join(site, 'voices'))
    ? fs.readdirSync(path.join(site, 'voices')).sort().map((n) => 'voices/' + n) : [];
  const game = ['rollercafe.wasm', 'rollercafe.js', 'rollercafe.data', ...pageFiles];
  // Before the game starts: the game and one language's voices (the largest package).
  const largest = voices.reduce((a, n) => (!a || fs.statSync(path.join(site, n)).size > fs.statSync(path.join(site, a)).size ? n : a), '');
  out.push(...sizes(site, [...game, ...voices], [
    ['before the game starts (the game and the largest voice package)', [...game, ...(largest ? [largest] : [])]],
    ['everything (every language)', [...game, ...voices]]]));

  // First frame: a fresh profile each time, so nothing comes from a cache. Where the time goes:
  // the page's resource timings, and marks the page's own hooks leave (the program's start,
  // the scenes' activations in the trace, the WebGL context's making, the first frame).
  const marks = () => {
    window.rcMarks = {};
    const gc = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (...a) {
      const t = performance.now();
      const r = gc.apply(this, a);
      if (/webgl/.test(a[0]) && !window.rcMarks.context) window.rcMarks.context = [t, performance.now()];
      return r;
    };
    const log = console.log;
    console.log = function (t, ...rest) {
      if (typeof t === 'string' && t.includes('"type":"scene"') && t.includes('"activated"'))
        window.rcMarks[JSON.parse(t).name] = performance.now();
      return log.call(this, t, ...rest);
    };
  };
  async function firstFrame(address) {
    const ctx = await browser.newContext(PHONE);
    const page = await ctx.newPage();
    await page.addInitScript(marks);
    await page.goto(address);
    await page.waitForFunction(() => window.rcFirstFrameAt, null, { timeout: 120000 });
    const at = await page.evaluate(() => {
      const res = {};
      for (const e of performance.getEntriesByType('resource')) {
        const m = /(rollercafe\.(?:js|wasm|data)|voices\/\w+\.data)/.exec(e.name);
        if (m) res[m[1].startsWith('voices') ? 'voices' : m[1]] = [e.startTime, e.responseEnd];
      }
      return { first: window.rcFirstFrameAt, main: window.rcRuntimeAt, res, marks: window.rcMarks };
    });
    await ctx.close();
    return at;
  }
  const address = { game: url, bare: url + 'bench/bare.html?prog=bare_frame' };
  let other = null;
  if (earlier) {
    other = await serve(earlier);
    address.earlier = other.url + '?trace=1';
  }
  address.game += '?trace=1';
  const runs = Object.fromEntries(Object.keys(address).map((k) => [k, []]));
  for (let i = 0; i < RUNS; i++)
    for (const k of Object.keys(address)) runs[k].push(await firstFrame(address[k]));
  if (other) other.server.close();
  const firsts = (k) => runs[k].map((r) => r.first);
  const line = (k) => `${median(firsts(k)).toFixed(0)} (${firsts(k).map((x) => x.toFixed(0)).join(', ')})`;
  out.push('', `first frame (ms from the page's start, median of ${RUNS}): game ${line('game')}` +
    (earlier ? `, earlier build ${line('earlier')}` : '') + `, bare SDL ${line('bare')}, ` +
    `ratio ${(median(firsts('game')) / median(firsts('bare'))).toFixed(2)}` +
    (earlier ? ` (earlier build ${(median(firsts('earlier')) / median(firsts('bare'))).toFixed(2)})` : ''));
  // The split, as medians of each phase's end (ms from the page's start).
  const phase = (k, f) => { const xs = runs[k].map(f).filter((x) => x !== undefined); return xs.length ? median(xs).toFixed(0) : '-'; };
  for (const k of Object.keys(address).filter((k) => k !== 'bare')) {
    const m = (name) => (r) => r.marks && r.marks[name];
    out.push(`split of ${k === 'game' ? 'this build' : 'the earlier build'}: program fetched ${phase(k, (r) => r.res['rollercafe.js'] && r.res['rollercafe.js'][1])}, ` +
      `wasm fetched ${phase(k, (r) => r.res['rollercafe.wasm'] && r.res['rollercafe.wasm'][1])}, ` +
      `data fetched ${phase(k, (r) => r.res['rollercafe.data'] && r.res['rollercafe.data'][1])}, ` +
      `voices fetched ${phase(k, (r) => r.res.voices && r.res.voices[1])}, ` +
      `main() starts ${phase(k, (r) => r.main)} (compiled, instantiated, data in the file system), ` +
      `first scene ${phase(k, m('InitScene'))}, start menu active ${phase(k, m('StartMenu'))}, ` +
      `WebGL context made ${phase(k, (r) => r.marks && r.marks.context && r.marks.context[0])}` +
      `-${phase(k, (r) => r.marks && r.marks.context && r.marks.context[1])}, first frame ${phase(k, (r) => r.first)}`);
  }
  if (FIRST_FRAME_ONLY) throw 'done';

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
} catch (e) {
  if (e !== 'done') throw e;
} finally {
  await browser.close();
  server.close();
}
out.push(`load average at the end: ${os.loadavg().map((x) => x.toFixed(1)).join(' ')} on ${os.cpus().length} cores`);
console.log(out.join('\n'));
