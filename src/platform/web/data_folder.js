// The game's data folder (/data) lives in the browser's IndexedDB: it is read in before main()
// runs and written back after each durable save. One write-back at a time; a save made while
// one runs is written by a second pass right after it.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('rc-data');
  FS.syncfs(true, function (err) {
    if (err) console.warn('Stored data could not be read back: ' + err);
    removeRunDependency('rc-data');
  });
});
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
