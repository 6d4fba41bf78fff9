// SPDX-License-Identifier: MIT
// The program's folder kept in the browser's IndexedDB (in the layout Emscripten's IDBFS
// uses, so that saves made by earlier versions of the page are found), with every way
// that storage can fail seen and reported, and saves made in other tabs passed on.
'use strict';
window.SavedFiles = (() => {
  const dbName = '/dos', storeName = 'FILE_DATA', dbVersion = 21, prefix = '/dos/';
  const probeKey = 'probe';  // not a file: outside the folder's keys
  const waitMs = 5000;       // a storage that answers nothing in this long has failed
  const fileMode = 0o100666;

  // A promise that gives up after waitMs.
  function timed(promise, what) {
    let timer;
    return Promise.race([promise, new Promise((resolve, reject) => {
      timer = setTimeout(() => reject(new Error(`${what} took too long`)), waitMs);
    })]).finally(() => clearTimeout(timer));
  }

  // One transaction's outcome: resolves when it is committed, rejects when it fails.
  function done(tx) {
    return new Promise((resolve, reject) => {
      tx.oncomplete = () => resolve();
      tx.onerror = e => { e.preventDefault(); reject(tx.error || new Error('the write failed')); };
      tx.onabort = () => reject(tx.error || new Error('the write was given up'));
    });
  }

  function openDb() {
    return new Promise((resolve, reject) => {
      const request = indexedDB.open(dbName, dbVersion);
      request.onupgradeneeded = () => {
        const db = request.result;
        const files = db.objectStoreNames.contains(storeName) ? request.transaction.objectStore(storeName)
          : db.createObjectStore(storeName);
        if (!files.indexNames.contains('timestamp')) files.createIndex('timestamp', 'timestamp', {unique: false});
      };
      request.onsuccess = () => resolve(request.result);
      request.onerror = e => { e.preventDefault(); reject(request.error || new Error('it could not be opened')); };
    });
  }

  // What went wrong, in the player's words (never an error's name).
  function reason(e) {
    const name = e && e.name;
    if (name === 'QuotaExceededError') return "the browser's storage for this site is full";
    if (name === 'SecurityError' || name === 'NotAllowedError' || name === 'InvalidStateError') {
      return 'the browser does not let this site store data';
    }
    if (e && / took too long$/.test(e.message || '')) return "the browser's storage did not answer";
    return "the browser's storage failed";
  }

  // Opens the store: state is 'lasting' (IndexedDB works), 'tab' (there is none: files
  // last as long as the tab) or 'refused' (it will not keep anything new: what it holds,
  // when it could be opened, is still read, so a save made before still loads).
  function open(onRemoteChange) {
    const store = {state: 'tab', why: '', db: null, readable: false, kept: new Map()};
    let channel = null;

    store.ready = (async () => {
      let factory;
      try {
        factory = window.indexedDB;
      } catch (e) {
        factory = null;  // some browsers throw here when site data is blocked
        store.state = 'refused';
        store.why = reason(e);
        return store;
      }
      if (!factory) return store;
      try {
        store.db = await timed(openDb(), 'opening the storage');
        store.readable = true;
        // A write that cannot be made now (no room, storage refused) is found before
        // the player saves, so the save can be refused as a full disk refuses it.
        const tx = store.db.transaction(storeName, 'readwrite');
        tx.objectStore(storeName).put(new Uint8Array(16), probeKey);
        await timed(done(tx), 'a test write');
        const clean = store.db.transaction(storeName, 'readwrite');
        clean.objectStore(storeName).delete(probeKey);
        await timed(done(clean), 'a test write');
        store.state = 'lasting';
      } catch (e) {
        store.state = 'refused';
        store.why = reason(e);
        return store;
      }
      try {
        channel = new BroadcastChannel(`pc-files${dbName}`);
        channel.onmessage = m => {
          for (const [name, bytes] of m.data.put) store.kept.set(name, bytes);
          for (const name of m.data.removed) store.kept.delete(name);
          onRemoteChange(m.data.put, m.data.removed);
        };
      } catch (e) { /* no other tab is told; each still reads the store when it starts */ }
      return store;
    })();

    // The folder's files as the store holds them now: name -> bytes.
    store.read = async () => {
      await store.ready;
      const files = new Map();
      if (!store.readable) return files;
      const tx = store.db.transaction(storeName, 'readonly');
      const all = tx.objectStore(storeName);
      const [keys, values] = await timed(Promise.all([all.getAllKeys(), all.getAll()].map(r => new Promise(
        (resolve, reject) => { r.onsuccess = () => resolve(r.result); r.onerror = () => reject(r.error); }))),
      'reading the saved files');
      keys.forEach((key, i) => {
        const v = values[i];
        const name = typeof key === 'string' && key.startsWith(prefix) ? key.slice(prefix.length) : '';
        if (!name || name.includes('/') || !v || !(v.contents instanceof Uint8Array)) return;
        if ((v.mode & 0o170000) !== 0o100000) return;  // a folder
        files.set(name, v.contents);
      });
      store.kept = new Map(files);
      return files;
    };

    // Makes the store hold exactly these files (name -> bytes); true once it does.
    store.keep = async files => {
      await store.ready;
      if (store.state === 'tab') return true;
      if (store.state !== 'lasting') return false;
      const put = [...files].filter(([name, bytes]) => !sameBytes(store.kept.get(name), bytes));
      const removed = [...store.kept.keys()].filter(name => !files.has(name));
      if (!put.length && !removed.length) return true;
      try {
        const tx = store.db.transaction(storeName, 'readwrite');
        const all = tx.objectStore(storeName);
        const now = new Date();
        for (const [name, bytes] of put) all.put({timestamp: now, mode: fileMode, contents: bytes}, prefix + name);
        for (const name of removed) all.delete(prefix + name);
        await timed(done(tx), 'saving');
      } catch (e) {
        store.why = reason(e);
        return false;
      }
      for (const [name, bytes] of put) store.kept.set(name, bytes);
      for (const name of removed) store.kept.delete(name);
      if (channel) channel.postMessage({put, removed});
      return true;
    };
    return store;
  }

  function sameBytes(a, b) {
    if (!a || !b || a.length !== b.length) return false;
    for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
    return true;
  }

  return {open};
})();
