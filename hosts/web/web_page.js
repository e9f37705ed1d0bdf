// The page's side of the web host, run before the program starts (emcc --pre-js): the private
// data folder in IndexedDB, the browser's hand-offs (downloads, the Web Share API, the clipboard,
// new tabs) and the browser's Back. Everything here is the page's own; nothing is loaded from
// elsewhere.
var Module = typeof Module !== 'undefined' ? Module : {};
Module.addon = Module.addon || {};
(function (addon) {
  'use strict';
  var dataFolder = '/data';
  var syncing = false;
  var syncAgain = false;
  addon.syncs = 0;

  // Writes the private data folder to IndexedDB; writes that come while one is under way are
  // taken by one more after it.
  function syncData() {
    if (syncing) {
      syncAgain = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function (error) {
      syncing = false;
      addon.syncs += 1;
      if (error) {
        console.error('web: cannot store the private data folder: ' + error);
      }
      if (syncAgain) {
        syncAgain = false;
        syncData();
      } else if (addon.onSynced) {
        addon.onSynced();
      }
    });
  }
  addon.syncData = syncData;
  addon.syncPending = function () { return syncing || syncAgain; };

  // Every file the app writes is written whole into a temporary file and renamed into place: a
  // rename into the data folder is the moment it is complete, so the moment to store it.
  function watchRenames() {
    var rename = FS.rename;
    FS.rename = function (from, to) {
      var result = rename.apply(FS, arguments);
      if (typeof to === 'string' && to.indexOf(dataFolder + '/') === 0) {
        syncData();
      }
      return result;
    };
  }

  // Mounts the data folder and reads back what IndexedDB holds, as soon as the file system
  // exists (preInit): the reading overlaps the program's compiling and the making of its screen.
  // The app starts once it is read (whenDataRead).
  var dataRead = false;
  var onDataRead = null;
  var preInit = Module.preInit ? [].concat(Module.preInit) : [];
  Module.preInit = preInit;
  preInit.push(function () {
    FS.mkdir(dataFolder);
    FS.mount(IDBFS, {}, dataFolder);
    watchRenames();
    performance.mark('app data folder reading');
    var early = window.addonEarlyDb;
    if (early && !early.done) {
      early.then = readBack;
    } else {
      readBack();
    }
  });
  function readBack() {
    adoptEarlyDb(window.addonEarlyDb);
    FS.syncfs(true, function (error) {
      performance.mark('app data folder read');
      if (error) {
        console.error('web: cannot read the private data folder back: ' + error);
      }
      dataRead = true;
      if (onDataRead) {
        onDataRead();
      }
    });
  }
  // The database the page opened early (index.html) is IDBFS's own when it was opened as IDBFS
  // opens it; else it is closed and IDBFS opens the database itself.
  function adoptEarlyDb(early) {
    if (!early || !early.db) {
      return;
    }
    if (early.name === dataFolder && early.version === IDBFS.DB_VERSION &&
        early.store === IDBFS.DB_STORE_NAME) {
      IDBFS.dbs[dataFolder] = early.db;
    } else {
      early.db.close();
    }
  }
  // True when the folder is read already; else `then` is called once it is.
  addon.whenDataRead = function (then) {
    if (dataRead) {
      return true;
    }
    onDataRead = then;
    return false;
  };

  function bytesOf(path) {
    return FS.readFile(path);
  }

  // A file offered as a download under `name`: a Blob and a link with the download attribute.
  addon.download = function (bytes, name, type) {
    var blob = new Blob([bytes], { type: type });
    var url = URL.createObjectURL(blob);
    var link = document.createElement('a');
    link.href = url;
    link.download = name;
    link.style.display = 'none';
    document.body.appendChild(link);
    link.click();
    document.body.removeChild(link);
    setTimeout(function () { URL.revokeObjectURL(url); }, 60000);
    addon.lastDownload = { name: name, type: type, size: bytes.length };
  };
  addon.downloadFile = function (path, name, type) {
    try {
      addon.download(bytesOf(path), name, type);
      return '';
    } catch (e) {
      return 'cannot read ' + path + ': ' + e;
    }
  };

  // A picture for the gallery: shared as a file where the browser can (a phone's "Save image"),
  // else downloaded.
  addon.savePicture = function (path, name) {
    var bytes;
    try {
      bytes = bytesOf(path);
    } catch (e) {
      return 'cannot read ' + path + ': ' + e;
    }
    var file = typeof File === 'function' ? new File([bytes], name, { type: 'image/png' }) : null;
    if (file && navigator.canShare && navigator.share && navigator.canShare({ files: [file] })) {
      navigator.share({ files: [file], title: name }).catch(function (e) {
        if (e && e.name === 'AbortError') {
          return;  // the person closed the sheet
        }
        addon.download(bytes, name, 'image/png');
      });
      return '';
    }
    addon.download(bytes, name, 'image/png');
    return '';
  };

  // The system's share sheet where the browser has one; false when it has none.
  addon.share = function (title, text) {
    if (!navigator.share) {
      return false;
    }
    navigator.share({ title: title, text: text }).catch(function (e) {
      if (!e || e.name !== 'AbortError') {
        console.error('web: share failed: ' + e);
      }
    });
    return true;
  };

  // The clipboard; an error text, empty when the text was handed over.
  addon.copy = function (text) {
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(text).catch(function (e) {
        console.error('web: the clipboard refused the text: ' + e);
      });
      return '';
    }
    return 'the browser offers no clipboard here';
  };

  addon.openTab = function (url) {
    window.open(url, '_blank', 'noopener');
  };

  // The browser's Back is the phone's back key: an entry of our own stays on top of the
  // history, and going back from it is a key press.
  addon.watchBack = function (onBack) {
    history.pushState({ addon: 'app' }, '');
    window.addEventListener('popstate', function () {
      history.pushState({ addon: 'app' }, '');
      onBack();
    });
  };
})(Module.addon);
