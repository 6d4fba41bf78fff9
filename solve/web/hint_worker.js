// SPDX-License-Identifier: MIT
// The page's hint worker: loads the solver (on one thread, or one a core where the page may
// share memory) when first asked, decides one board and endgame at a time, and passes the
// search's progress lines and its answer back to the page (peg/web/hint.js).
'use strict';
const memoryMib = 896;  // fit for a phone
let solver = null;

function load() {
  if (solver) return solver;
  const threads = self.crossOriginIsolated === true && typeof SharedArrayBuffer === 'function';
  solver = new Promise((resolve, reject) => {
    const script = new URL(threads ? 'hint-solver-threads.js' : 'hint-solver.js', self.location.href).href;
    importScripts(script);
    // The solver's own threads load its script again, from here.
    createSolver({mainScriptUrlOrBlob: script, print: () => {}, printErr: () => {},
                  onAbort: what => reject(new Error(String(what)))})
      .then(m => resolve({m, threads}), reject);
  });
  return solver;
}

onmessage = async e => {
  const {boards} = e.data;
  let loaded;
  try {
    loaded = await load();
  } catch (err) {
    postMessage({failed: `the solver could not be loaded here (${err.message || err})`});
    return;
  }
  const {m, threads} = loaded;
  const cores = threads ? Math.max(1, navigator.hardwareConcurrency || 1) : 1;
  // With shared memory the page can call the search off by a write the search reads; its
  // threads then end of themselves, and ending this worker ends no thread in the middle.
  if (threads) postMessage({cancelFlag: {memory: m.wasmMemory.buffer, at: m._hint_cancel_flag()}});
  let text;
  try {
    text = m.ccall('hint_answer', 'string', ['string', 'number', 'number'], [boards, memoryMib, cores]);
  } catch (err) {
    postMessage({failed: `the search failed (${err.message || err})`});
    return;
  }
  const [kind, sentence] = text.split('\n');
  // The solver's memory never shrinks: its size now is the most the searches so far took.
  const memoryBytes = (m.wasmMemory ? m.wasmMemory.buffer : m.HEAPU8.buffer).byteLength;
  postMessage({answer: {kind, sentence, threads: cores, memoryBytes}});
};
