// The browser test of the web build, as a phone held sideways in headless Chromium:
//  1. the start menu appears, and looks like the desktop build's at the same size;
//  2. a finger's tap on Play reaches the cafe;
//  3. the bot (?autoplay=1) plays day 1 to its results, with sound (music streamed);
//  4. after a reload the stored progress is still there (the bot's next day is day 2);
//  5. nothing reached the console as an error: no error of the browser's, no failed load, and
//     no error in the game's log that the desktop build does not log on the same day too;
//  6. the voices come a language at a time: the first load fetches one package, choosing
//     another language in the picker fetches its package, and a line of it is then heard; a
//     reload fetches only the chosen language's;
//  7. a browser asking for reduced motion starts with calm motion on, one without it does not.
// The game's trace (?trace=1) comes through the console as JSON lines. DESKTOP_DIR holds the
// desktop build's menu.png and bot.jsonl (tools/web/test.sh makes them).
//   node check.mjs SITE_DIR DESKTOP_DIR [OUT_DIR]
import fs from 'node:fs';
import path from 'node:path';
import { serve } from './serve.mjs';
import { launch, PHONE, watchConsole } from './browser.mjs';

const [site, desktopDir, outDir = path.join(site, '..', 'check')] = process.argv.slice(2);
if (!site || !desktopDir) {
  console.error('usage: node check.mjs SITE_DIR DESKTOP_DIR [OUT_DIR]');
  process.exit(2);
}
const desktopShot = path.join(desktopDir, 'menu.png');
const desktopErrors = new Set(fs.readFileSync(path.join(desktopDir, 'bot.jsonl'), 'utf8').split('\n')
  .filter((l) => l.includes('"level":"error"')).map((l) => JSON.parse(l).text));
fs.mkdirSync(outDir, { recursive: true });
// Where Play sits on the start menu, as shares of the screen (the scene's layout), and the
// language button and the picker's French flag once it is open.
const PLAY = { x: 0.7156, y: 0.7034 };
const LANGUAGE = { x: 0.0625, y: 0.0981 }, FRENCH = { x: 0.408, y: 0.299 };
// The share of pixels allowed to differ from the desktop's start menu, and by how much.
const MAX_DIFFERENT = 0.02, PIXEL_TOLERANCE = 48;
const MENU_SETTLE_FRAMES = 180;

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok' : 'FAILED'}: ${what}`);
  if (!ok) failures++;
  return ok;
}

// One page load: its console lines, and the trace events among them.
async function open(ctx, url) {
  const page = await ctx.newPage();
  const lines = [];
  watchConsole(page, lines);
  page.events = () => lines.filter((l) => l.text.startsWith('{"')).map((l) => {
    try { return JSON.parse(l.text); } catch { return {}; }
  });
  page.lines = lines;
  page.voices = [];
  page.on('request', (r) => {
    const m = /\/voices\/(\w+)\.data/.exec(r.url());
    if (m) page.voices.push(m[1]);
  });
  page.on('requestfailed', (r) => lines.push({ type: 'error', text: 'request failed: ' + r.url() }));
  page.on('response', (r) => { if (r.status() >= 400) lines.push({ type: 'error', text: `${r.status()} ${r.url()}` }); });
  await page.goto(url);
  return page;
}

async function until(page, what, test, timeout) {
  const end = Date.now() + timeout;
  while (Date.now() < end) {
    const found = page.events().find(test);
    if (found) return found;
    await page.waitForTimeout(100);
  }
  check(false, `${what} (within ${timeout / 1000} s)`);
  return null;
}

async function framesLater(page, n) {
  const start = await page.evaluate(() => window.rcFrames || 0);
  await page.waitForFunction((s) => (window.rcFrames || 0) >= s, start + n, { timeout: 60000 });
}

// The share of pixels of two PNGs of the same size that differ by more than the tolerance in
// a channel, worked out in the page's own canvas.
async function difference(page, a, b) {
  return page.evaluate(async ({ a, b, tolerance }) => {
    const load = (src) => new Promise((ok, fail) => {
      const i = new Image(); i.onload = () => ok(i); i.onerror = fail; i.src = src;
    });
    const [ia, ib] = await Promise.all([load(a), load(b)]);
    if (ia.width !== ib.width || ia.height !== ib.height)
      return { sizes: `${ia.width}x${ia.height} vs ${ib.width}x${ib.height}`, share: 1 };
    const pixels = (img) => {
      const c = document.createElement('canvas');
      c.width = img.width; c.height = img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      return g.getImageData(0, 0, img.width, img.height).data;
    };
    const pa = pixels(ia), pb = pixels(ib);
    let different = 0;
    for (let i = 0; i < pa.length; i += 4)
      if (Math.abs(pa[i] - pb[i]) > tolerance || Math.abs(pa[i + 1] - pb[i + 1]) > tolerance ||
          Math.abs(pa[i + 2] - pb[i + 2]) > tolerance) different++;
    return { sizes: `${ia.width}x${ia.height}`, share: different / (pa.length / 4) };
  }, { a, b, tolerance: PIXEL_TOLERANCE });
}

const dataUrl = (file) => 'data:image/png;base64,' + fs.readFileSync(file).toString('base64');

const { server, url } = await serve(site);
const browser = await launch();
const started = Date.now();
try {
  // 0. Held upright, the phone shows the picture asking to turn it; sideways it does not.
  {
    const upright = await browser.newContext({ ...PHONE, viewport: { width: PHONE.viewport.height, height: PHONE.viewport.width } });
    const p = await upright.newPage();
    await p.goto(url);
    const shown = await p.evaluate(() => getComputedStyle(document.getElementById('turn')).display);
    await p.screenshot({ path: path.join(outDir, 'web-upright.png') });
    await upright.close();
    check(shown !== 'none', 'a phone held upright is asked to turn');
  }
  {
    const sideways = await browser.newContext(PHONE);
    const p = await sideways.newPage();
    await p.goto(url);
    check(await p.evaluate(() => getComputedStyle(document.getElementById('turn')).display) === 'none',
      'a phone held sideways is not asked to turn');
    await sideways.close();
  }
  // A browser that asks for reduced motion starts the game with calm motion on (its own profile:
  // the first start); the page of step 1, without the wish, does not.
  const calmOn = (e) => e.type === 'assist' && e.assist === 'calm_motion' && e.event === 'on';
  {
    const reduced = await browser.newContext({ ...PHONE, reducedMotion: 'reduce' });
    const p = await open(reduced, url + '?trace=1&seed=1');
    check(!!await until(p, 'calm motion comes on', calmOn, 60000),
      'a browser asking for reduced motion starts with calm motion on');
    await reduced.close();
  }
  // 6. The voices, in a profile of their own, beside the rest (which waits mostly on the bot's
  // day in real time).
  const errorsOf = (p) => p.lines.filter((l) => l.type === 'error' || l.type === 'pageerror')
    .concat(p.events().filter((e) => e.type === 'log' && e.level === 'error')
      .filter((e) => !desktopErrors.has(e.text)).map((e) => ({ text: 'game log: ' + e.text })));
  let errors = [];
  const voiceChecks = (async () => {
    const vctx = await browser.newContext(PHONE);
    let page = await open(vctx, url + '?trace=1&seed=1');
    const tap = (at) => page.touchscreen.tap(PHONE.viewport.width * at.x, PHONE.viewport.height * at.y);
    if (await until(page, 'the start menu is active', (e) => e.type === 'scene' && e.event === 'activated' && e.name === 'StartMenu', 60000)) {
      check(page.voices.join() === 'English', `the first load fetched one voice package (${page.voices.join(', ')})`);
      await framesLater(page, 60);
      await tap(LANGUAGE);
      await framesLater(page, 40);
      await tap(FRENCH);
      const chosen = await until(page, 'French is chosen', (e) => e.type === 'pref' && e.key === 'CurrentLanguage' && e.value === 14, 10000);
      await page.waitForFunction(() => Module.rcVoicePackages.some((p) => p.name === 'French' && p.state === 'here'),
        null, { timeout: 30000 }).catch(() => {});
      check(!!chosen && page.voices.join() === 'English,French', `choosing French fetched its voices (${page.voices.join(', ')})`);
      // A line of the story on the map (the first Play goes there), as WebAudio plays it: its
      // length is the French recording's, not the English one's.
      const before = page.events().length;
      // The first tap beside the open picker only closes it.
      for (let i = 0; i < 3 && !page.events().slice(before).some((e) => e.type === 'button' && e.kind === 'Play'); i++) {
        await tap(PLAY);
        await framesLater(page, 30);
      }
      const names = await page.evaluate(() => Module.rcVoicePackages.find((p) => p.name === 'French').files.map((f) => f[0].replace(/\.ogg$/, '')));
      const line = await until(page, 'a voice line plays after the switch', (e, i) => i >= before &&
        e.type === 'sound' && e.event === 'start' && names.includes(e.name), 30000);
      if (line) {
        const heard = await page.evaluate(async (name) => {
          const ctx = AL.currentCtx;
          const playing = Object.values(ctx.sources).filter((s) => s.state === 0x1012 /* AL_PLAYING */)
            .map((s) => s.bufQueue[s.bufsProcessed % s.bufQueue.length]).filter((b) => b && b.audioBuf)
            .map((b) => b.audioBuf.duration);
          const length = async (lang) => (await ctx.audioCtx.decodeAudioData(
            FS.readFile(`/assets/resources/Sounds/MultiLanguage/${lang}/${name}.ogg`).slice().buffer)).duration;
          return { playing, french: await length('French'), english: await length('English') };
        }, line.name);
        const near = (a, b) => Math.abs(a - b) < 0.02;
        check(heard.playing.some((d) => near(d, heard.french)) && !near(heard.french, heard.english),
          `the French line "${line.name}" is heard (playing ${heard.playing.map((d) => d.toFixed(2)).join(', ')} s; ` +
          `French ${heard.french.toFixed(2)} s, English ${heard.english.toFixed(2)} s)`);
      }
    }
    errors = errors.concat(errorsOf(page));
    await page.close();
    page = await open(vctx, url + '?trace=1&seed=1');
    await until(page, 'the start menu is active after the reload', (e) => e.type === 'scene' && e.event === 'activated' && e.name === 'StartMenu', 60000);
    check(page.voices.join() === 'French', `after a reload only the chosen language's voices are fetched (${page.voices.join(', ')})`);
    errors = errors.concat(errorsOf(page));
    await vctx.close();
  })().catch((e) => check(false, `the voice checks ran through (${e.message.split('\n')[0]})`));

  const ctx = await browser.newContext(PHONE);

  // 1. The start menu.
  let page = await open(ctx, url + '?trace=1&seed=1');
  const menu = await until(page, 'the start menu is active',
    (e) => e.type === 'scene' && e.event === 'activated' && e.name === 'StartMenu', 60000);
  if (menu) {
    await framesLater(page, MENU_SETTLE_FRAMES);
    const shot = path.join(outDir, 'web-menu.png');
    await page.screenshot({ path: shot });
    const d = await difference(page, dataUrl(shot), dataUrl(desktopShot));
    check(d.share <= MAX_DIFFERENT,
      `the start menu matches the desktop build's (${d.sizes}, ${(d.share * 100).toFixed(2)} % of the pixels differ)`);
  }
  check(!page.events().some(calmOn), 'a browser without the wish starts with calm motion off');

  // 2. A tap on Play, as a finger.
  const vp = PHONE.viewport;
  await page.touchscreen.tap(vp.width * PLAY.x, vp.height * PLAY.y);
  check(!!await until(page, 'the tap on Play pressed it', (e) => e.type === 'button', 10000), 'the tap on Play pressed a button');
  const cafe = await until(page, 'the cafe opens after Play',
    (e) => e.type === 'scene' && e.event === 'activated' && e.name === 'PlayGround', 120000);
  check(!!cafe, 'a tap on Play reaches the cafe');
  await page.screenshot({ path: path.join(outDir, 'web-cafe.png') });
  errors = errors.concat(errorsOf(page));
  await page.close();

  // 3. The bot's first day, from a fresh start of the same browser profile.
  page = await open(ctx, url + '?trace=1&seed=1&autoplay=1');
  // Sound reaches the page's WebAudio while the day runs, and the music, streamed in buffers
  // refilled between frames, still plays once its first buffers are long gone.
  await until(page, 'day 1 runs', (e) => e.type === 'day' && e.event === 'ready', 120000);
  await framesLater(page, 600);
  const sound = await page.evaluate(() => {
    const ctx = AL.currentCtx;
    if (!ctx) return { state: 'no OpenAL context', playing: 0, streamed: 0 };
    const playing = Object.values(ctx.sources).filter((s) => s.state === 0x1012 /* AL_PLAYING */);
    return { state: ctx.audioCtx.state, playing: playing.length,
             streamed: playing.filter((s) => s.bufQueue.length > 1).length };
  });
  check(sound.state === 'running' && sound.playing > 0 && sound.streamed > 0,
    `sound plays during the day (audio ${sound.state}, ${sound.playing} sources playing, ${sound.streamed} streamed)`);
  const result = await until(page, 'the bot finishes day 1',
    (e) => e.type === 'result', 400000);
  check(!!result, `the bot plays day 1 to its results${result ? ` (earned ${result.earned} of ${result.target})` : ''}`);
  await page.screenshot({ path: path.join(outDir, 'web-results.png') });
  // The save reaches IndexedDB a moment after the results.
  await page.waitForFunction(() => Module.rcDataSaved === true, null, { timeout: 30000 });
  errors = errors.concat(errorsOf(page));

  // 4. A reload: the stored progress is still there.
  await page.close();
  page = await open(ctx, url + '?trace=1&seed=1&autoplay=1');
  const next = await until(page, 'a day starts after the reload',
    (e) => e.type === 'day' && e.event === 'start', 300000);
  check(next && next.day === 2, `after a reload the next day is day 2 (${next ? 'day ' + next.day : 'none'})`);
  errors = errors.concat(errorsOf(page));
  await page.close();

  await voiceChecks;
  // 5. The console.
  for (const e of errors) console.log('  console error: ' + e.text.slice(0, 300));
  check(errors.length === 0, `no error reached the console (${errors.length})`);
} finally {
  await browser.close();
  server.close();
}
console.log(`browser checks took ${((Date.now() - started) / 1000).toFixed(0)} s`);
console.log(failures ? `browser checks: ${failures} failed` : 'browser checks: all passed');
process.exit(failures ? 1 : 0);
