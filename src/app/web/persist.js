// SPDX-License-Identifier: MIT
// Saves of the browser build: the data folder /data lives in IndexedDB. It is loaded before main()
// runs (a run dependency holds the start), and written back after every file the game commits there
// (an atomic save ends with a rename; an appended log ends with a close), one sync at a time, and
// again when the page is hidden or left. Runs on the page only, not in the worker threads.
var Module = typeof Module != 'undefined' ? Module : {};
if (typeof document != 'undefined') {
  Module.bnSaves = { loaded: false, syncs: 0, failures: 0, pending: false, running: false };
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    var DATA = '/data';
    var saves = Module.bnSaves;
    var RETRY_MS = 250;  // a file renamed while a sync lists the folder fails that round: try again
    var inData = function (path) { return typeof path == 'string' && (path === DATA || path.indexOf(DATA + '/') === 0); };
    // A save's temporary ("<name>.tmp-XXXXXX") is renamed at once: its rename is what counts.
    var temporary = function (path) { return /\.tmp-[^/]*$/.test(path); };
    FS.mkdir(DATA);
    FS.mount(IDBFS, {}, DATA);
    addRunDependency('bn-saves');
    FS.syncfs(true, function (err) {
      // Without IndexedDB (a private window may refuse it) the game still starts; saves last the session.
      if (err) console.warn('saves: IndexedDB could not be read (' + err + '); saves last until the page closes');
      saves.loaded = true;
      removeRunDependency('bn-saves');
    });
    var sync = function () {
      if (saves.running) { saves.pending = true; return; }
      saves.pending = false;
      saves.running = true;
      FS.syncfs(false, function (err) {
        saves.running = false;
        if (err) {
          saves.failures++;
          saves.pending = true;
          setTimeout(sync, RETRY_MS);
          if (saves.failures % 10 === 1) console.warn('saves: IndexedDB write failed (' + err + '); trying again');
          return;
        }
        saves.syncs++;
        if (saves.pending) sync();
      });
    };
    var soon = null;
    var changed = function () {
      // Loading writes every saved file into /data: those are no changes, and a write-back then,
      // with only part of the folder loaded, would delete the rest from IndexedDB.
      if (!saves.loaded) return;
      if (soon === null) soon = setTimeout(function () { soon = null; sync(); }, 0);
    };
    Module.bnSyncSaves = sync;
    var rename = FS.rename;
    FS.rename = function (from, to) {
      var r = rename.apply(this, arguments);
      if (inData(to)) changed();
      return r;
    };
    var close = FS.close;
    FS.close = function (stream) {
      var wrote = stream && inData(stream.path) && !temporary(stream.path) && (stream.flags & 3) !== 0;  // opened for writing
      var r = close.apply(this, arguments);
      if (wrote) changed();
      return r;
    };
    var unlink = FS.unlink;
    FS.unlink = function (path) {
      var r = unlink.apply(this, arguments);
      if (inData(path)) changed();
      return r;
    };
    window.addEventListener('pagehide', sync);
    document.addEventListener('visibilitychange', function () { if (document.visibilityState === 'hidden') sync(); });
  });
}
