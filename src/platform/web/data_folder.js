// The game's data folder (/data) lives in the browser's IndexedDB: it is read in before main()
// runs and written back after each durable save. One write-back at a time; a save made while
// one runs is written by a second pass right after it.
(function () {
  // The read starts as soon as the file system is there (preInit), while the program is still
  // on its way; main() waits for it (preRun).
  var read = false, waiting = false;
  Module['preInit'] = Module['preInit'] || [];
  if (typeof Module['preInit'] === 'function') Module['preInit'] = [Module['preInit']];
  Module['preInit'].push(function () {
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    FS.syncfs(true, function (err) {
      if (err) console.warn('Stored data could not be read back: ' + err);
      read = true;
      if (waiting) removeRunDependency('rc-data');
    });
  });
  Module['preRun'] = Module['preRun'] || [];
  if (typeof Module['preRun'] === 'function') Module['preRun'] = [Module['preRun']];
  Module['preRun'].push(function () {
    if (read) return;
    waiting = true;
    addRunDependency('rc-data');
  });
})();
(function () {
  var running = false, again = false;
  Module['rcDataSaved'] = true;
  Module['rcFlushData'] = function () {
    Module['rcDataSaved'] = false;
    if (running) { again = true; return; }
    running = true;
    FS.syncfs(false, function done(err) {
      if (err) console.warn('Stored data could not be written: ' + err);
      if (again) { again = false; FS.syncfs(false, done); return; }
      running = false;
      Module['rcDataSaved'] = true;
    });
  };
})();
