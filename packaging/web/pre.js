// Runs inside the game's module before main(). The data folder (SDL's pref path) lives in the
// browser's IndexedDB: it is read back before the game starts, and written out after each
// committed write of the preference store and whenever the page goes out of sight.
var GT_DATA_DIR = '/libsdl/GlassTubes/GlassTubes';

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdirTree(GT_DATA_DIR);
  FS.mount(IDBFS, {}, GT_DATA_DIR);
  addRunDependency('gt-stored-progress');
  FS.syncfs(true, function (err) {
    if (err) console.warn('glasstubes: stored progress could not be read', err);
    removeRunDependency('gt-stored-progress');
  });
});

(function () {
  var writing = false;  // a copy to IndexedDB is under way
  var again = false;    // and another write came during it
  var queued = false;   // a copy waits for the writes of this turn to end
  Module.gtFlushes = 0;

  function copy() {
    queued = false;
    if (writing) {
      again = true;
      return;
    }
    writing = true;
    FS.syncfs(false, function (err) {
      writing = false;
      if (err) console.warn('glasstubes: progress could not be stored', err);
      else Module.gtFlushes++;
      if (again) {
        again = false;
        copy();
      }
    });
  }

  // Called by the game after each committed write. The writes of one frame (a win stores the
  // level, the gold and more) share one copy, made as soon as the frame is over.
  Module.gtStorageWritten = function () {
    if (queued) return;
    queued = true;
    setTimeout(copy, 0);
  };
  // Whether anything written is not yet in IndexedDB.
  Module.gtStoragePending = function () { return queued || writing || again; };

  function onHidden() {
    if (typeof FS !== 'undefined' && Module.calledRun) copy();
  }
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') onHidden();
  });
  window.addEventListener('pagehide', onHidden);
})();
