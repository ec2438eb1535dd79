// Each language's voices come in a package of their own (tools/web/pack_voices.py lists them
// in Module.rcVoicePackages): the one of the language the player last played in is fetched
// with the game and read in before main() runs; another is fetched when the game first lists
// its folder (asset_packages_web.cpp), that is when the child picks that language. Until it
// is here its lines are listed but not yet readable, so they stay silent.
(function () {
  'use strict';
  var packages = Module['rcVoicePackages'] || [];
  var LAST = 'rollercafe.voices';
  // The game's own choice when nothing is stored: the device's language, as the engine reads
  // it from LANG, and the languages it stands in for.
  var CODES = { en: 'English', ru: 'Russian', es: 'Spanish', fr: 'French', de: 'German',
                it: 'Italian', pt: 'Portuguese', ja: 'Japanese', be: 'Russian', lv: 'Russian',
                lt: 'Russian', uk: 'Russian', ca: 'Spanish' };
  Module['rcPackagesArrived'] = 0;

  function byName(name) {
    for (var i = 0; i < packages.length; i++) if (packages[i].name === name) return packages[i];
    return null;
  }
  function remembered() {
    try { return localStorage.getItem(LAST); } catch (e) { return null; }
  }
  function remember(name) {
    try { localStorage.setItem(LAST, name); } catch (e) {}
  }
  function startLanguage() {
    var args = Module['arguments'] || [];
    var i = args.indexOf('--lang');
    if (i >= 0 && byName(args[i + 1])) return args[i + 1];
    var last = remembered();
    if (byName(last)) return last;
    var device = (navigator.languages && navigator.languages[0]) || navigator.language || '';
    var code = CODES[device.toLowerCase().split(/[-_]/)[0]];
    return byName(code) ? code : (byName('English') ? 'English' : (packages[0] || {}).name);
  }

  function fetchPackage(p) {
    p.state = 'loading';
    p.arrival = fetch(p.url).then(function (r) {
      if (!r.ok) throw new Error('HTTP ' + r.status);
      return r.arrayBuffer();
    }).then(function (buffer) {
      p.buffer = buffer;
    }, function (e) {
      // A later listing of its folder tries again.
      console.warn('Voices for ' + p.name + ' could not be fetched: ' + e);
      p.state = 'absent';
    });
    return p.arrival;
  }
  // Into the file system, where the game's clips read them.
  function install(p) {
    if (!p.buffer) return;
    var bytes = new Uint8Array(p.buffer), at = 0;
    FS.mkdirTree(p.folder);
    for (var i = 0; i < p.files.length; i++) {
      var f = p.files[i];
      FS.writeFile(p.folder + '/' + f[0], bytes.subarray(at, at + f[1]), { canOwn: true });
      at += f[1];
    }
    p.buffer = null;
    p.state = 'here';
    Module['rcPackagesArrived']++;
  }

  // The start language's package is on its way while the program and its data load.
  var first = byName(startLanguage());
  if (first) fetchPackage(first);
  Module['preRun'] = Module['preRun'] || [];
  if (typeof Module['preRun'] === 'function') Module['preRun'] = [Module['preRun']];
  Module['preRun'].push(function () {
    if (!first) return;
    addRunDependency('rc-voices');
    first.arrival.then(function () {
      install(first);
      removeRunDependency('rc-voices');
    });
  });

  function inside(path, folder) {
    return path === folder || path.lastIndexOf(folder + '/', 0) === 0;
  }
  // The files under `folder` (full paths, one a line) of a package not here yet, whose fetch
  // starts now. A folder above a package's folder lists none of it and fetches nothing.
  Module['rcFilesOnTheWay'] = function (folder) {
    folder = folder.replace(/\/+$/, '');
    var out = [];
    packages.forEach(function (p) {
      if (!inside(folder, p.folder)) return;
      if (p.folder === folder) remember(p.name);
      if (p.state === 'here') return;
      if (p.state !== 'loading') fetchPackage(p).then(function () { install(p); });
      p.files.forEach(function (f) {
        var file = p.folder + '/' + f[0];
        if (inside(file, folder)) out.push(file);
      });
    });
    return out.join('\n');
  };
  // Whether `file` belongs to a package that has not arrived.
  Module['rcOnTheWay'] = function (file) {
    for (var i = 0; i < packages.length; i++)
      if (packages[i].state !== 'here' && inside(file, packages[i].folder)) return 1;
    return 0;
  };
})();
