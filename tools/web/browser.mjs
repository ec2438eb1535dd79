// Headless Chromium through playwright-core, as a phone held sideways: a touch screen, a
// phone's user agent and pixel ratio. The browser is Debian's chromium, found on PATH or named
// by RC_CHROMIUM.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';

const require = createRequire(process.env.RC_WEB_NODE_MODULES ? process.env.RC_WEB_NODE_MODULES + '/' : import.meta.url);
const { chromium } = require('playwright-core');

export const PHONE = {
  viewport: { width: 844, height: 390 },
  deviceScaleFactor: 2,
  isMobile: true,
  hasTouch: true,
  userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
    'Chrome/156.0.0.0 Mobile Safari/537.36',
};

function findChromium() {
  if (process.env.RC_CHROMIUM) return process.env.RC_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {}
  }
  throw new Error('no chromium on PATH (install Debian\'s chromium or set RC_CHROMIUM)');
}

// `uncapped`: animation frames as fast as they can be drawn, not at the display's 60, to
// measure how much a frame costs.
export async function launch({ uncapped = false } = {}) {
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader',
                '--autoplay-policy=no-user-gesture-required'];
  if (uncapped) args.push('--disable-frame-rate-limit', '--disable-gpu-vsync');
  // Chromium's sandbox cannot start as root; anyone else keeps it.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return chromium.launch({ executablePath: findChromium(), headless: true, args });
}

// Everything the page says on its console, and whether any of it was an error.
export function watchConsole(page, lines) {
  page.on('console', (m) => lines.push({ type: m.type(), text: m.text() }));
  page.on('pageerror', (e) => lines.push({ type: 'pageerror', text: String(e) }));
}

export function readPng(file) {
  return fs.readFileSync(file);
}
