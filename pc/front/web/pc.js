// The page around a game built for the browser (pc/front/web.cpp is the other half):
// the canvas and its cursor, the keys, the save file kept in IndexedDB, the end of a
// run and its restart, and window.pc, through which tests type key scripts.
'use strict';
(() => {
  const body = document.body;
  const saveFile = body.dataset.saveFile;  // '' for a game that keeps no file
  const screen = document.getElementById('screen');
  const canvas = document.getElementById('canvas');
  const ctx = canvas.getContext('2d', {alpha: false});
  const cursorBox = document.getElementById('cursor');
  const endedLine = document.getElementById('ended');
  const note = document.getElementById('note');
  const params = new URLSearchParams(location.search);
  // The program's current folder, kept in IndexedDB between visits.
  const home = '/dos';
  const endText = 'The game has ended. Press any key to play again.';
  const blinkPhaseMs = 267;  // as the window front end blinks

  // Input as pc/front/web.cpp unpacks it: kind * 2^24 + payload.
  const KEY = 1, TEXT = 2, BREAK = 3;
  const UNIT = 1 << 24;

  let current = null;  // the run now shown; an older run never wakes again
  let firstFrameMs = null;
  let framesDrawn = 0;
  let blinkTimer = 0;

  if (!saveFile) body.classList.add('no-save');

  function say(text) { note.textContent = text; }

  // ---- The picture: 4:3 and sharp, as the window places it.
  function placePicture(outW, outH, srcW, srcH) {
    if (outW <= 0 || outH <= 0 || srcW <= 0 || srcH <= 0) return {x: 0, y: 0, w: 0, h: 0};
    // Whole multiples of the height keep every scan line equally tall.
    const k = Math.min(Math.floor(outH / srcH), Math.floor((3 * outW) / (4 * srcH)));
    let w, h;
    if (k >= 1) {
      h = k * srcH;
      w = Math.floor((4 * h + 1) / 3);
    } else if (3 * outW <= 4 * outH) {
      w = outW;
      h = Math.floor((3 * outW + 2) / 4);
    } else {
      h = outH;
      w = Math.floor((4 * outH + 1) / 3);
    }
    w = Math.min(w, outW);
    h = Math.min(h, outH);
    return {x: Math.floor((outW - w) / 2), y: Math.floor((outH - h) / 2), w, h};
  }

  function layout() {
    // In device pixels, so that the whole multiples are whole on the screen too.
    const dpr = window.devicePixelRatio || 1;
    const box = screen.getBoundingClientRect();
    const p = placePicture(Math.round(box.width * dpr), Math.round(box.height * dpr), canvas.width, canvas.height);
    Object.assign(canvas.style, {left: `${p.x / dpr}px`, top: `${p.y / dpr}px`, width: `${p.w / dpr}px`,
                                 height: `${p.h / dpr}px`});
    placeCursor();
  }

  function drawFrame(run) {
    run.frameRequested = false;
    const f = run.frame;
    if (run !== current || !f) return;
    run.frame = null;
    if (canvas.width !== f.width || canvas.height !== f.height) {
      canvas.width = f.width;
      canvas.height = f.height;
      layout();
    }
    const pixels = new Uint8ClampedArray(f.pixels.buffer, 0, f.width * f.height * 4);
    ctx.putImageData(new ImageData(pixels, f.width, f.height), 0, 0);
    ++framesDrawn;
    if (firstFrameMs === null) firstFrameMs = performance.now();
    for (const done of run.frameWaiters.splice(0)) done();
  }

  // ---- The cursor: a box over the canvas that the page blinks itself.
  function placeCursor() {
    const c = current && !current.ended ? current.cursor : null;
    if (!c || !canvas.width) {
      cursorBox.hidden = true;
      return;
    }
    const sx = canvas.clientWidth / canvas.width, sy = canvas.clientHeight / canvas.height;
    Object.assign(cursorBox.style, {
      left: `${canvas.offsetLeft + c.x * sx}px`, top: `${canvas.offsetTop + c.y * sy}px`,
      width: `${c.w * sx}px`, height: `${c.h * sy}px`, background: `#${c.rgb.toString(16).padStart(6, '0')}`,
    });
    cursorBox.hidden = false;
  }

  function restartBlink() {
    clearInterval(blinkTimer);
    blinkTimer = 0;
    cursorBox.classList.remove('off');
    // A cursor that has just moved is shown at once, as when typing.
    if (!cursorBox.hidden) blinkTimer = setInterval(() => cursorBox.classList.toggle('off'), blinkPhaseMs);
  }

  // ---- Files: the program's folder lives in IndexedDB; changes are written through.
  function filesStamp(fs) {
    return fs.readdir(home).filter(n => n !== '.' && n !== '..').map(n => {
      const st = fs.stat(`${home}/${n}`);
      return `${n}:${st.size}:${st.mtime.getTime()}`;
    }).join('/');
  }

  function keepFiles(run) {
    const fs = run.module.FS;
    let stamp;
    try {
      stamp = filesStamp(fs);
    } catch (e) {
      return run.kept;
    }
    if (stamp === run.keptStamp) return run.kept;
    run.keptStamp = stamp;
    // One write at a time; the last one carries every change before it.
    run.kept = run.kept.then(() => new Promise(resolve => fs.syncfs(false, err => {
      if (err) say(`The saved game could not be kept in this browser (${err}).`);
      resolve();
    })));
    return run.kept;
  }

  function readSave() {
    try {
      return current.module.FS.readFile(`${home}/${saveFile}`);
    } catch (e) {
      return null;
    }
  }

  // The game's own check (the loader's), so a file that would not load never replaces
  // the saved game.
  function saveIsValid(bytes) {
    const m = current.module;
    if (typeof m._save_file_is_valid !== 'function') return false;
    const p = m._malloc(Math.max(bytes.length, 1));
    if (!p) return false;
    m.HEAPU8.set(bytes, p);
    const ok = m._save_file_is_valid(p, bytes.length) !== 0;
    m._free(p);
    return ok;
  }

  async function loadSave(bytes, name) {
    if (!saveIsValid(bytes)) {
      say('File error!');
      return false;
    }
    current.module.FS.writeFile(`${home}/${saveFile}`, bytes);
    await keepFiles(current);
    say(`${name} is now the saved game: load it from the game's menu.`);
    return true;
  }

  // ---- A run of the program: a fresh instance each time.
  function start(opts = {}) {
    clearInterval(blinkTimer);
    cursorBox.hidden = true;
    endedLine.hidden = true;
    const run = {queue: [], waiter: null, frame: null, frameRequested: false, frameWaiters: [], cursor: null,
                 output: [], ended: false, kept: Promise.resolve(), keptStamp: ''};
    run.done = new Promise(resolve => { run.resolveDone = resolve; });
    current = run;
    const setting = name => (opts[name] !== undefined ? String(opts[name]) : params.get(name));
    const args = (setting('args') || '').split(/\s+/).filter(Boolean);
    const module = {
      arguments: args,
      print: line => run.output.push(line),
      printErr: line => run.output.push(line),
      preRun: [m => {
        const env = {adapter: 'PC_ADAPTER', ticks: 'PC_TICKS'};
        for (const [name, variable] of Object.entries(env)) {
          const value = setting(name);
          if (value) m.ENV[variable] = value;
        }
        if (opts.keys !== undefined) {
          // A key script on the virtual clock, with the dumps PC_DUMP writes.
          m.FS.mkdir('/run');
          m.FS.writeFile('/run/keys.txt', opts.keys);
          m.ENV.PC_KEYS = '/run/keys.txt';
          m.ENV.PC_DUMP = '/run/dump';
        }
        m.FS.mkdir(home);
        m.FS.mount(m.FS.filesystems.IDBFS, {}, home);
        m.FS.chdir(home);
        m.addRunDependency('saved files');
        m.FS.syncfs(true, err => {
          if (err) say(`Saved files cannot be read in this browser (${err}).`);
          try {
            run.keptStamp = filesStamp(m.FS);
          } catch (e) { /* an empty folder */ }
          m.removeRunDependency('saved files');
        });
      }],
      onExit: () => ended(run, ''),
      onAbort: what => ended(run, String(what)),
      page: {
        showScreen(rgba, width, height) {
          if (run !== current) return;
          // Copied now: the program may change or free its buffer before the frame.
          run.frame = {pixels: run.module.HEAPU8.slice(rgba, rgba + width * height * 4), width, height};
          if (!run.frameRequested) {
            run.frameRequested = true;
            requestAnimationFrame(() => drawFrame(run));
          }
        },
        showCursor(x, y, w, h, rgb) {
          if (run !== current) return;
          run.cursor = w > 0 ? {x, y, w, h, rgb} : null;
          placeCursor();
          restartBlink();
        },
        takeInput: () => (run.queue.length ? run.queue.shift() : -1),
        waitInput(ms) {
          return new Promise(resolve => {
            if (run.queue.length) return resolve();
            const wake = () => {
              clearTimeout(timer);
              run.waiter = null;
              // A run that another has replaced sleeps on for good.
              if (run === current) resolve();
            };
            const timer = setTimeout(wake, ms);
            run.waiter = wake;
          });
        },
        keepFiles: () => { if (run === current) keepFiles(run); },
        closed: () => setTimeout(() => ended(run, ''), 0),
      },
    };
    run.module = module;
    createGame(module).catch(e => ended(run, String(e)));
    return run;
  }

  function ended(run, error) {
    if (run.ended) return;
    run.ended = true;
    if (run !== current) return;
    clearInterval(blinkTimer);
    cursorBox.hidden = true;
    // The program's own last words (a run-time error, a bad setting) come first.
    const lines = run.output.filter(l => l.trim() !== '');
    if (error && !/ExitStatus/.test(error)) lines.push(error);
    endedLine.textContent = [...lines, endText].join('\n');
    endedLine.hidden = false;
    layout();
    keepFiles(run).then(() => run.resolveDone());
  }

  const typed = [];  // the last inputs the keys gave, for tests
  function push(packed) {
    const run = current;
    typed.push(packed);
    if (typed.length > 100) typed.shift();
    run.queue.push(packed);
    if (run.waiter) run.waiter();
  }

  // ---- Keys, as the window front end maps them.
  const one = ch => ch * 256;   // a one-code key: its character
  const two = scan => scan;     // a two-code key: 0, then its scan code
  const grey = (scan, ctrl) => [two(scan), two(scan), two(ctrl)];
  // By the browser's key name (the numeric keypad without Num Lock gives these too):
  // the codes plain, with Shift, with Ctrl.
  const named = {
    Escape: [one(27), one(27), one(27)],
    Backspace: [one(8), one(8), one(127)],
    Tab: [one(9), two(15), two(148)],
    Enter: [one(13), one(13), one(10)],
    Home: grey(71, 119), ArrowUp: grey(72, 141), PageUp: grey(73, 132), ArrowLeft: grey(75, 115),
    ArrowRight: grey(77, 116), End: grey(79, 117), ArrowDown: grey(80, 145), PageDown: grey(81, 118),
    Insert: grey(82, 146), Delete: grey(83, 147),
    F12: [two(134), two(136), two(138)],
  };
  for (let n = 1; n <= 10; ++n) named[`F${n}`] = [two(58 + n), two(83 + n), two(93 + n)];
  // Ctrl with keys that type no letter, by physical key.
  const ctrlCodes = {Digit2: two(3), Digit6: one(30), Minus: one(31), BracketLeft: one(27),
                     BracketRight: one(29), Backslash: one(28), IntlBackslash: one(28), Space: one(32)};

  // What a key press gives the program: a packed input, or null for the browser's keys.
  function inputOf(e) {
    const altGraph = e.getModifierState && e.getModifierState('AltGraph');
    const ctrl = e.ctrlKey && !altGraph;
    if (e.metaKey || (e.altKey && !altGraph)) return null;
    // The browser keeps reload (F5, Ctrl+R) and its Ctrl+Shift shortcuts.
    if (e.key === 'F5' || (ctrl && (e.code === 'KeyR' || e.shiftKey))) return null;
    if (ctrl && (e.code === 'KeyC' || e.key === 'Pause' || e.key === 'Cancel')) return BREAK * UNIT;
    const codes = named[e.key];
    if (codes) {
      const code = codes[ctrl ? 2 : e.shiftKey ? 1 : 0];
      return KEY * UNIT + code;
    }
    if (ctrl) {
      const letter = /^Key([A-Z])$/.exec(e.code);
      if (letter) return KEY * UNIT + one(letter[1].charCodeAt(0) - 64);
      const code = ctrlCodes[e.code];
      return code === undefined ? null : KEY * UNIT + code;
    }
    const chars = [...e.key];
    if (chars.length === 1) return TEXT * UNIT + chars[0].codePointAt(0);
    return null;
  }

  function toggleFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else body.requestFullscreen().catch(() => say('The browser did not allow full screen.'));
    canvas.focus();
  }

  canvas.addEventListener('keydown', e => {
    if (e.key === 'F11') {
      e.preventDefault();
      if (!e.repeat) toggleFullScreen();
      return;
    }
    if (current.ended) {
      if (['Shift', 'Control', 'Alt', 'Meta', 'AltGraph', 'CapsLock'].includes(e.key) || e.key === 'F5') return;
      e.preventDefault();
      if (!e.repeat) start();
      return;
    }
    const packed = inputOf(e);
    if (packed === null) return;
    e.preventDefault();
    push(packed);
  });
  screen.addEventListener('pointerdown', () => canvas.focus());
  window.addEventListener('resize', layout);
  document.addEventListener('fullscreenchange', layout);
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden' && current) keepFiles(current);
  });
  document.getElementById('fullscreen').addEventListener('click', toggleFullScreen);

  document.getElementById('download').addEventListener('click', () => {
    const bytes = readSave();
    if (!bytes) {
      say('There is no saved game yet.');
      return;
    }
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
    link.download = saveFile;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    canvas.focus();
  });
  const upload = document.getElementById('upload');
  // Far more than any save file: such a file is refused unread.
  const largestUpload = 64 * 1024;
  upload.addEventListener('change', async () => {
    const file = upload.files[0];
    upload.value = '';
    if (file && file.size > largestUpload) say('File error!');
    else if (file) await loadSave(new Uint8Array(await file.arrayBuffer()), file.name);
    canvas.focus();
  });

  // ---- For tests.
  const nextFrame = () => new Promise(resolve => requestAnimationFrame(() => resolve()));
  window.pc = {
    // Runs the game afresh with a key script (PC_KEYS syntax) on the virtual clock; gives
    // the final text dump as PC_DUMP writes it, the numbered ones, and the program's output.
    async run(keys, options = {}) {
      const run = start({...options, keys});
      await run.done;
      if (run.frame || run.frameRequested) await new Promise(resolve => run.frameWaiters.push(resolve));
      await nextFrame();
      const fs = run.module.FS;
      const read = name => {
        try {
          return fs.readFile(name, {encoding: 'utf8'});
        } catch (e) {
          return null;
        }
      };
      const dumps = [];
      for (let k = 1, text; (text = read(`/run/dump-${k}.txt`)) !== null; ++k) dumps.push(text);
      return {dump: read('/run/dump.txt'), dumps, output: run.output.join('\n')};
    },
    // Starts the game afresh as a player would have it (the keys come from the keyboard).
    restart(options = {}) {
      start(options);
    },
    // Resolves once the program has taken every key typed so far and sits waiting (or
    // has ended) with its screen drawn and unchanged for a few checks in a row.
    async idle() {
      let quiet = 0, frames = -1;
      for (let i = 0; i < 1000 && quiet < 3; ++i) {
        await new Promise(r => setTimeout(r, 20));
        const settled = current.ended || (current.waiter && !current.queue.length && !current.frameRequested);
        quiet = settled && framesDrawn === frames ? quiet + 1 : 0;
        frames = framesDrawn;
      }
    },
    // What the keys pressed since the last call gave the program, oldest first: a
    // one-code key as {code}, a two-code key as {scan}, text as {text}, Ctrl+Break.
    typed: () => typed.splice(0).map(p => {
      const kind = Math.floor(p / UNIT), v = p % UNIT;
      if (kind === KEY) return v >= 256 ? {code: v >> 8} : {scan: v};
      if (kind === TEXT) return {text: String.fromCodePoint(v)};
      return kind === BREAK ? 'break' : kind;
    }),
    canvasPng: () => canvas.toDataURL('image/png'),
    ended: () => (current.ended ? endedLine.textContent : null),
    note: () => note.textContent,
    saveFile: () => {
      const bytes = readSave();
      return bytes ? Array.from(bytes) : null;
    },
    loadSave: bytes => loadSave(Uint8Array.from(bytes), 'the file'),
    firstFrameMs: () => firstFrameMs,
    framesDrawn: () => framesDrawn,
  };

  if (typeof createGame === 'function') {
    start();
    canvas.focus();
  } else {
    // The game's program (GAME.js beside this page) did not load.
    endedLine.textContent = 'The game could not be loaded: its program file is missing here.';
    endedLine.hidden = false;
  }
})();
