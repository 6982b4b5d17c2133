// Runs before the game's main, in the page and under Node alike.

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  if (ENVIRONMENT_IS_NODE) {
    // Under Node the game's files are on the real disk, as for the desktop binary: every folder
    // at the top of the host's disk is mounted at its own name, and the run starts in the host's
    // working folder, so --data-dir, --trace and --input paths mean what they say.
    var fs = require('fs');
    fs.readdirSync('/').forEach(function (name) {
      if (['dev', 'proc', 'sys', 'assets', 'fonts'].indexOf(name) >= 0) return;
      var path = '/' + name;
      try {
        if (!fs.statSync(path).isDirectory()) return;
      } catch (e) {
        return;
      }
      try { FS.mkdir(path); } catch (e) { /* there already */ }
      FS.mount(NODEFS, { root: path }, path);
    });
    FS.chdir(process.cwd());
    return;
  }
  // In the page the data folder lives in IndexedDB: read in before main, written back after
  // each save (velkaroPersist, called when a save syncs its folder).
  FS.mkdir('/data');
  try {
    FS.mount(IDBFS, {}, '/data');
  } catch (e) {
    Module.velkaroStorageRefused(e);
    return;
  }
  addRunDependency('velkaro-data');
  FS.syncfs(true, function (error) {
    if (error) Module.velkaroStorageRefused(error);
    removeRunDependency('velkaro-data');
  });
});

// Writes the data folder to IndexedDB; a write asked for while one runs follows it.
Module.velkaroPersist = function () {
  if (typeof IDBFS === 'undefined' || Module.velkaroStorageOff) return;
  if (Module.velkaroPersisting) {
    Module.velkaroPersistAgain = true;
    return;
  }
  Module.velkaroPersisting = true;
  FS.syncfs(false, function (error) {
    Module.velkaroPersisting = false;
    if (error) Module.velkaroStorageRefused(error);
    else if (Module.velkaroSaved) Module.velkaroSaved();
    if (Module.velkaroPersistAgain) {
      Module.velkaroPersistAgain = false;
      Module.velkaroPersist();
    }
  });
};

// Storage refused (a private window): the game plays on in memory; the page says so once.
if (!Module.velkaroStorageRefused) {
  Module.velkaroStorageRefused = function (error) {
    Module.velkaroStorageOff = true;
    console.warn('velkaro: progress will not be kept: ' + error);
  };
}
