// Runs inside the game's module before main: the data folder on IndexedDB and
// the hooks the game calls (platform/web/WebStorage.cpp). The page
// (index.html) sets Module.arguments, Module.canvas and the on* callbacks.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('cashpress-saves');
  // The saved game is read back before main opens it.
  FS.syncfs(true, function (err) {
    if (err) console.error('cashpress: the saved game could not be read from IndexedDB: ' + err);
    removeRunDependency('cashpress-saves');
  });
});

(function () {
  var scheduled = false, syncing = false, again = false, waiters = [];
  function run() {
    scheduled = false;
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.error('cashpress: the saved game could not be written to IndexedDB: ' + err);
      if (again) { again = false; run(); return; }
      var done = waiters; waiters = [];
      done.forEach(function (f) { f(err); });
    });
  }
  // After a commit: one write-back once the frame is over, however many commits it made.
  Module.cashpressScheduleSync = function () {
    if (scheduled) return;
    scheduled = true;
    setTimeout(run, 0);
  };
  // Calls `then` once everything committed so far is in IndexedDB.
  Module.cashpressFlush = function (then) {
    waiters.push(then);
    if (!scheduled && !syncing) Module.cashpressScheduleSync();
    else if (syncing) again = true;
  };
  Module.cashpressStarted = function () {
    if (Module.onGameStarted) Module.onGameStarted();
  };
  Module.cashpressFailed = function (why) {
    if (Module.onGameFailed) Module.onGameFailed(why);
  };
  Module.cashpressFinished = function (reportFile) {
    Module.cashpressFlush(function (err) {
      var report = null;
      try {
        report = JSON.parse(FS.readFile(reportFile, { encoding: 'utf8' }));
      } catch (e) {
        console.error('cashpress: the report ' + reportFile + ' could not be read: ' + e);
      }
      if (Module.onGameFinished) Module.onGameFinished(report, err);
    });
  };
})();
