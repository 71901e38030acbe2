// Runs before the game starts: mounts the progress folder on the page's IndexedDB and reads it back,
// and offers the game a way to write it out again after each flush of the progress store.
var Module = typeof Module !== 'undefined' ? Module : {};
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('santiye-data');
  FS.syncfs(true, function (err) {
    if (err) console.warn('santiye: saved progress could not be read: ' + err);
    removeRunDependency('santiye-data');
  });
});

// One write to IndexedDB at a time; a request during a write runs once it ends.
(function () {
  var busy = false, again = false;
  Module.santiyePersist = function () {
    if (busy) { again = true; return; }
    busy = true;
    FS.syncfs(false, function (err) {
      busy = false;
      if (err) console.warn('santiye: progress could not be saved to the browser: ' + err);
      if (Module.onPersisted) Module.onPersisted(err);
      if (again) { again = false; Module.santiyePersist(); }
    });
  };
})();
