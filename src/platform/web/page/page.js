// The page around the game: the title while the data loads, the progress, then the game full
// screen. The address's query becomes the game's command line: ?autoplay=0.8, ?lang=Russian,
// ?seed=7.
(function () {
  'use strict';
  var fill = document.getElementById('fill');
  var status = document.getElementById('status');
  var canvas = document.getElementById('canvas');
  var query = new URLSearchParams(location.search);
  var args = ['--data-dir', '/data'];
  if (query.has('autoplay')) args.push('--autoplay=' + (query.get('autoplay') || '1'));
  if (query.get('lang')) args.push('--lang', query.get('lang'));
  if (query.get('seed')) args.push('--seed', query.get('seed'));
  // The game's trace as JSON lines on the console, for the browser test (tools/web/check.mjs).
  if (query.has('trace')) args.push('--trace', '-');
  // The window opens at the page's size; the canvas's pixels follow the device's pixel ratio.
  args.push('--size', Math.max(320, innerWidth) + 'x' + Math.max(240, innerHeight));

  function progress(share, text) {
    fill.style.width = Math.round(Math.max(0, Math.min(1, share)) * 100) + '%';
    if (text !== undefined) status.textContent = text;
  }
  var shown = false;
  window.Module = {
    canvas: canvas,
    arguments: args,
    preRun: [function () {
      ENV.ROLLERCAFE_ASSETS = '/assets';
      ENV.SDL_VIDEODRIVER = 'emscripten';
    }],
    // The data package reports "Downloading data... (loaded/total)".
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
      if (m) progress(0.9 * Number(m[1]) / Number(m[2]), '');
      else if (text) progress(0.95, '');
    },
    // Called by the main loop after each frame; the first one drawn ends the loading page.
    rcFrame: function () {
      window.rcFrames = (window.rcFrames || 0) + 1;
      if (shown || !Module.ctx) return;
      shown = true;
      progress(1);
      document.body.classList.add('playing');
      window.rcFirstFrameAt = performance.now();
    },
    // For the figures: when the program and its data are in and main() starts.
    onRuntimeInitialized: function () { window.rcRuntimeAt = performance.now(); },
    print: function (text) { console.log(text); },
    // The game's log goes to stderr; its errors stay errors in the console.
    printErr: function (text) { (/\berror\b/i.test(text) ? console.error : console.warn)(text); },
    onAbort: function (what) { status.textContent = 'The game stopped: ' + what; console.error('abort: ' + what); },
  };
  window.addEventListener('error', function (e) { status.textContent = 'The game could not start.'; });
  // No scrolling, zooming or long-press menus over the game.
  document.addEventListener('touchmove', function (e) { e.preventDefault(); }, { passive: false });
})();
