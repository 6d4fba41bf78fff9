// SPDX-License-Identifier: MIT
// Linked into each game's program (em++ --js-library): fsync waits, while the browser
// runs, for the page to keep the program's folder in the browser's storage, and fails
// (EIO) when it could not, so that the program learns that a save was not kept.
mergeInto(LibraryManager.library, {
  fd_sync__sig: 'ii',
  fd_sync: function(fd) {
    return Asyncify.handleSleep(function(wakeUp) {
      Promise.resolve(Module.page.keepFolder()).then(function(kept) { wakeUp(kept ? 0 : 29); },
                                                     function() { wakeUp(29); });
    });
  },
});
