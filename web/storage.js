// The player's data folder kept in the browser's IndexedDB (linked into parking.js with --pre-js,
// so it sees Emscripten's file system).
//
// The folder lives in memory (Emscripten's MEMFS). At start its files are read from IndexedDB;
// after every change the folder is written back in one transaction. Records use the database,
// store, keys and values Emscripten's IDBFS used before (database named after the folder, version
// 21, store "FILE_DATA", key the file's path, value {timestamp, mode, contents}), so data saved
// by earlier builds loads.
//
// The browser may take the storage away at any time: the site's data cleared (the connection is
// closed under us), another tab or a delete asking for the database (versionchange), private
// modes that refuse IndexedDB, a full disk, or a database that never answers. So:
// - every request has a time limit; a read that does not answer in time starts the game without
//   the stored data (and says so); a write that fails or does not answer is retried on a fresh
//   connection, then again every few seconds, until it lands;
// - the connection is closed as soon as the browser asks for it (a delete is not held up);
// - the page is told what went wrong (onProblem: "blocked", "full", "failing", "unread") and when
//   every change is kept again (onKept), to tell the player.
Module['parkingStorage'] = (function () {
  'use strict';
  var STORE = 'FILE_DATA';
  var VERSION = 21;
  // Time limits (ms). The page may lower them (tests do) before the program starts.
  var limits = { open: 3000, read: 4000, write: 5000, retryFirst: 2000, retryMost: 30000 };

  var folder = '/data';
  var ready = false;      // the start's read is over: from now on the folder is the one to keep
  var db = null;          // the open connection, or null
  var loadedAll = false;  // the stored data was read at start: deletes may remove stored files
  var written = {};       // paths this run has stored (may be removed again even when not loadedAll)
  var running = false;    // a write is under way
  var again = false;      // another change came while it ran
  var problem = null;     // what the last write ran into, null when everything is kept
  var retryTimer = null;
  var retryDelay = 0;
  var listeners = { problem: null, kept: null };

  // Into the game's log (and from there to the page's console), once the program runs.
  function log(level, text) {
    var line = 'storage: ' + text;
    if (Module['calledRun'] && Module['_parking_web_log']) {
      Module['ccall']('parking_web_log', null, ['number', 'string'], [level === 'info' ? 0 : level === 'warning' ? 1 : 2, line]);
    } else {
      (level === 'info' ? console.info : level === 'warning' ? console.warn : console.error)(line);
    }
  }

  function describe(err) {
    if (!err) return 'unknown error';
    return (err.name ? err.name + ': ' : '') + (err.message || String(err));
  }

  // What a failure means to the player: storage refused outright, storage full, or failing.
  function kindOf(err) {
    var name = err && err.name;
    if (name === 'QuotaExceededError') return 'full';
    if (name === 'SecurityError' || name === 'InvalidAccessError' || name === 'NotAllowedError' ||
        (err && err.parkingBlocked)) return 'blocked';
    return 'failing';
  }

  function timeoutError(what, ms) {
    var e = new Error(what + ' did not answer within ' + ms + ' ms');
    e.name = 'TimeoutError';
    return e;
  }

  // once(cb, ms, what): cb called at most once, with a TimeoutError after ms.
  function once(cb, ms, what) {
    var done = false;
    var timer = setTimeout(function () { finish(timeoutError(what, ms)); }, ms);
    function finish(err, value) {
      if (done) return false;
      done = true;
      clearTimeout(timer);
      cb(err, value);
      return true;
    }
    return finish;
  }

  function forget(conn) {
    if (conn && db === conn) db = null;
    try {
      if (conn) conn.close();
    } catch (e) {
    }
  }

  function open(cb) {
    if (db) return cb(null, db);
    var finish = once(cb, limits.open, 'opening the storage');
    var factory = typeof indexedDB !== 'undefined' ? indexedDB : null;
    if (!factory) {
      var none = new Error('this browser offers no IndexedDB');
      none.parkingBlocked = true;
      return finish(none);
    }
    var req;
    try {
      req = factory.open(folder, VERSION);
    } catch (e) {
      return finish(e);
    }
    if (!req) return finish(new Error('IndexedDB refused to open the storage'));
    req.onupgradeneeded = function () {
      var conn = req.result;
      var store = conn.objectStoreNames.contains(STORE) ? req.transaction.objectStore(STORE)
                                                         : conn.createObjectStore(STORE);
      if (!store.indexNames.contains('timestamp')) store.createIndex('timestamp', 'timestamp', { unique: false });
    };
    req.onsuccess = function () {
      var conn = req.result;
      // Another tab upgrading, or the database being deleted: let go at once, so that it is not
      // blocked; the next write opens a new connection.
      conn.onversionchange = function () {
        log('info', 'the browser asked for the database: closed it');
        forget(conn);
      };
      // Closed by the browser (site data cleared): the next write opens a new connection.
      conn.onclose = function () {
        log('warning', 'the browser closed the database');
        if (db === conn) db = null;
      };
      if (finish(null, conn)) {
        db = conn;
      } else {
        conn.close();  // answered after the time limit: nobody waits for it any more
      }
    };
    req.onerror = function (e) {
      if (e && e.preventDefault) e.preventDefault();
      finish(req.error || new Error('IndexedDB could not open the storage'));
    };
    // onblocked: an older connection elsewhere has not let go yet; the time limit covers it.
  }

  // Every stored record of the folder: {path: value}.
  function readAll(conn, cb) {
    var finish = once(cb, limits.read, 'reading the storage');
    try {
      var tx = conn.transaction([STORE], 'readonly');
      var store = tx.objectStore(STORE);
      var out = {};
      var cursorReq = store.openCursor();
      cursorReq.onsuccess = function () {
        var cursor = cursorReq.result;
        if (!cursor) return;
        var key = String(cursor.key);
        if (key === folder || key.indexOf(folder + '/') === 0) out[key] = cursor.value;
        cursor.continue();
      };
      tx.oncomplete = function () { finish(null, out); };
      tx.onerror = function (e) {
        if (e && e.preventDefault) e.preventDefault();
        finish(tx.error || cursorReq.error || new Error('reading the storage failed'));
      };
      tx.onabort = function () { finish(tx.error || new Error('reading the storage was aborted')); };
    } catch (e) {
      finish(e);
    }
  }

  // The folder in memory: {path: {timestamp, mode, isDir}}.
  function localSet() {
    var out = {};
    var todo = [folder];
    while (todo.length) {
      var dir = todo.pop();
      var names;
      try {
        names = FS.readdir(dir);
      } catch (e) {
        continue;
      }
      names.forEach(function (name) {
        if (name === '.' || name === '..') return;
        var path = dir + '/' + name;
        var stat = FS.stat(path);
        var isDir = FS.isDir(stat.mode);
        if (!isDir && !FS.isFile(stat.mode)) return;
        out[path] = { timestamp: stat.mtime, mode: stat.mode, isDir: isDir };
        if (isDir) todo.push(path);
      });
    }
    return out;
  }

  function restore(records) {
    // Folders first (shorter paths sort first), then the files inside them.
    Object.keys(records).sort().forEach(function (path) {
      var r = records[path];
      if (!r || typeof r.mode !== 'number') return;
      try {
        if (FS.isDir(r.mode)) {
          FS.mkdirTree(path, r.mode);
        } else if (FS.isFile(r.mode) && r.contents) {
          FS.writeFile(path, r.contents, { canOwn: true });
        } else {
          return;
        }
        FS.chmod(path, r.mode);
        if (r.timestamp) FS.utime(path, r.timestamp, r.timestamp);
        written[path] = true;
      } catch (e) {
        log('error', 'could not restore ' + path + ': ' + describe(e));
      }
    });
  }

  // Reads the stored folder into memory; cb(state): "loaded", "empty", "unread" (no answer in
  // time or an error: started without the stored data), "blocked" (no storage in this browser).
  function load(path, cb) {
    folder = path;
    try {
      FS.mkdirTree(folder);
    } catch (e) {
    }
    var finish = once(function (err, records) {
      ready = true;
      if (err) {
        var kind = kindOf(err) === 'blocked' ? 'blocked' : 'unread';
        log('warning', 'the saved data could not be read (' + describe(err) + '): starting without it');
        setProblem(kind);
        return cb(kind);
      }
      restore(records);
      loadedAll = true;
      cb(Object.keys(records).length ? 'loaded' : 'empty');
    }, limits.open + limits.read, 'loading the saved data');
    open(function (err, conn) {
      if (err) return finish(err);
      readAll(conn, finish);
    });
  }

  // Writes the folder: every file and folder in it (a few small files: writing them all is
  // cheaper than being wrong about which changed, as two writes within one millisecond carry the
  // same time), and removes stored ones that are gone (only those this run knows about when the
  // start did not read the stored data).
  function writeOnce(conn, cb) {
    var finish = once(cb, limits.write, 'writing the storage');
    try {
      var local = localSet();
      var tx = conn.transaction([STORE], 'readwrite');
      var store = tx.objectStore(STORE);
      Object.keys(local).forEach(function (path) {
        var l = local[path];
        var value = { timestamp: l.timestamp, mode: l.mode };
        if (!l.isDir) value.contents = FS.readFile(path);
        store.put(value, path);
      });
      var keysReq = store.getAllKeys();
      keysReq.onsuccess = function () {
        keysReq.result.forEach(function (key) {
          var path = String(key);
          var inside = path === folder || path.indexOf(folder + '/') === 0;
          if (inside && !local[path] && (loadedAll || written[path])) store.delete(key);
        });
      };
      tx.oncomplete = function () {
        Object.keys(local).forEach(function (p) { written[p] = true; });
        finish(null);
      };
      tx.onerror = function (e) {
        if (e && e.preventDefault) e.preventDefault();
        finish(tx.error || (e && e.target && e.target.error) || new Error('writing the storage failed'));
      };
      tx.onabort = function () { finish(tx.error || new Error('writing the storage was aborted')); };
    } catch (e) {
      finish(e);
    }
  }

  // One write, and when it fails one more on a fresh connection (the browser may have closed the
  // old one, or the database may be new after the site's data was cleared).
  function writeWithReopen(cb) {
    var attempt = function (second) {
      open(function (err, conn) {
        if (err) return second ? cb(err) : retry(err);
        writeOnce(conn, function (werr) {
          if (!werr) return cb(null);
          forget(conn);
          if (second) return cb(werr);
          retry(werr);
        });
      });
    };
    var retry = function (err) {
      log('info', 'a write failed (' + describe(err) + '): trying again on a new connection');
      forget(db);
      attempt(true);
    };
    attempt(false);
  }

  function setProblem(kind) {
    if (problem === kind) return;
    problem = kind;
    if (listeners.problem) listeners.problem(kind);
  }

  function sync() {
    if (!ready) return;  // nothing to keep before the stored data is read
    if (running) {
      again = true;
      return;
    }
    if (retryTimer) {
      clearTimeout(retryTimer);
      retryTimer = null;
    }
    running = true;
    again = false;
    writeWithReopen(function (err) {
      running = false;
      if (err) {
        var kind = kindOf(err);
        log(problem ? 'info' : 'error', 'the saved data could not be written (' + describe(err) + ')');
        setProblem(kind);
        // Keep trying: every change tries at once, and a retry comes after a growing pause.
        retryDelay = retryDelay ? Math.min(retryDelay * 2, limits.retryMost) : limits.retryFirst;
        if (again) return sync();
        retryTimer = setTimeout(function () {
          retryTimer = null;
          sync();
        }, retryDelay);
        return;
      }
      retryDelay = 0;
      if (again) return sync();
      if (problem) {
        problem = null;
        log('info', 'every change is saved again');
        if (listeners.kept) listeners.kept();
      }
    });
  }

  // Anything written to the folder outside the preference store goes out when the page is hidden
  // (the last chance a phone gives before it may end the page).
  if (typeof document !== 'undefined') {
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden') sync();
    });
  }

  return {
    limits: limits,
    load: load,
    sync: sync,
    // True while a write is under way or waiting for the one under way.
    busy: function () { return running || again; },
    // null while every change is kept; else "blocked", "full", "failing" or "unread".
    problem: function () { return problem; },
    onProblem: function (f) { listeners.problem = f; },
    onKept: function (f) { listeners.kept = f; },
  };
})();
