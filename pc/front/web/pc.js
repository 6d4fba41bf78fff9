// SPDX-License-Identifier: MIT
// The page around a game built for the browser (pc/front/web.cpp is the other half):
// the picture and its cursor, the keys, the saved files (store.js keeps them), the
// screen's text for screen readers, the end of a run and its restart, and window.pc,
// through which tests type key scripts. touch.js adds the on-screen keys.
'use strict';
(() => {
  const body = document.body;
  const game = body.dataset.game;
  const saveFile = body.dataset.saveFile;  // '' for a game that keeps no file
  const screen = document.getElementById('screen');
  const canvas = document.getElementById('canvas');
  const ctx = canvas.getContext('2d', {alpha: false});
  const cursorBox = document.getElementById('cursor');
  const endedLine = document.getElementById('ended');
  const note = document.getElementById('note');
  const screenText = document.getElementById('screen-text');
  const params = new URLSearchParams(location.search);
  // The program's current folder, kept in the browser between visits.
  const home = '/dos';
  const endText = 'The game has ended. Press any key to play again.';
  const blinkPhaseMs = 267;  // as the window front end blinks
  // The key that takes the keyboard from the game to the page's controls.
  const leaveKey = 'F9';

  // Input as pc/front/web.cpp unpacks it: kind * 2^24 + payload.
  const KEY = 1, TEXT = 2, BREAK = 3;
  const UNIT = 1 << 24;

  let current = null;  // the run now shown; an older run never wakes again
  let firstFrameMs = null;
  let framesDrawn = 0;
  let screenFrame = null;  // the last frame drawn: the screen's own pixels

  if (!saveFile) body.classList.add('no-save');

  function say(text) { note.textContent = text; }

  // ---- The picture: the largest 4:3 picture that fits, scaled sharp by the program
  // as the window scales it (whole steps, then linear), in device pixels.
  let placed = {x: 0, y: 0, w: 0, h: 0, dpr: 1};
  let scaleBuffer = {module: null, pointer: 0, size: 0};

  function scaledPicture(module, f, w, h) {
    const bytes = f.width * f.height * 4;
    if (scaleBuffer.module !== module || scaleBuffer.size < bytes) {
      if (scaleBuffer.module === module && scaleBuffer.pointer) module._free(scaleBuffer.pointer);
      scaleBuffer = {module, pointer: module._malloc(bytes), size: bytes};
      if (!scaleBuffer.pointer) return null;
    }
    module.HEAPU8.set(f.pixels, scaleBuffer.pointer);
    const out = module._web_scale_picture(scaleBuffer.pointer, f.width, f.height, w, h);
    return out ? new Uint8ClampedArray(module.HEAPU8.buffer, out, w * h * 4) : null;
  }

  function placement(module, boxW, boxH, srcW, srcH) {
    const p = module._web_place_picture(boxW, boxH, srcW, srcH) >> 2;
    const [x, y, w, h] = module.HEAP32.subarray(p, p + 4);
    return {x, y, w, h};
  }

  // Draws the screen's frame f at the size the page now gives it, inside the room the
  // keyboard's focus frame takes around it (so the frame never hides a column of text).
  const frameCssPx = 2;
  // Below this many device pixels a screen pixel, in portrait, the page suggests turning
  // the phone: thinner than that, strokes of the letters are lost.
  const turnBelow = 0.7;
  const turnHint = document.getElementById('turn');
  function paint(run, f) {
    const dpr = window.devicePixelRatio || 1;
    const outer = screen.getBoundingClientRect();
    const box = {width: Math.max(0, outer.width - 2 * frameCssPx), height: Math.max(0, outer.height - 2 * frameCssPx)};
    const m = run.module;
    const live = run.live && !run.ended && run === current;
    let p = {x: 0, y: 0, w: f.width, h: f.height};
    let pixels = null;
    if (live) {
      p = placement(m, Math.floor(box.width * dpr), Math.floor(box.height * dpr), f.width, f.height);
      if (p.w > 0 && p.h > 0) pixels = scaledPicture(m, f, p.w, p.h);
    }
    if (!pixels) {
      // A run that has ended (or a program that cannot scale) shows the screen's own
      // pixels, stretched to the picture's place.
      const r = Math.min((box.width * dpr) / (4 * f.height), (box.height * dpr) / (3 * f.height));
      p = {w: Math.floor(4 * f.height * r), h: Math.floor(3 * f.height * r)};
      p.x = Math.floor((box.width * dpr - p.w) / 2);
      p.y = Math.floor((box.height * dpr - p.h) / 2);
      canvas.width = f.width;
      canvas.height = f.height;
      ctx.putImageData(new ImageData(new Uint8ClampedArray(f.pixels), f.width, f.height), 0, 0);
    } else {
      if (canvas.width !== p.w || canvas.height !== p.h) {
        canvas.width = p.w;
        canvas.height = p.h;
      }
      ctx.putImageData(new ImageData(pixels.slice(), p.w, p.h), 0, 0);
    }
    canvas.classList.toggle('stretched', !live);
    placed = {...p, dpr};
    Object.assign(canvas.style, {left: `${p.x / dpr + frameCssPx}px`, top: `${p.y / dpr + frameCssPx}px`,
                                 width: `${p.w / dpr}px`, height: `${p.h / dpr}px`});
    turnHint.hidden = !(p.w < turnBelow * f.width && innerHeight > innerWidth && live && body.classList.contains('touch'));
    placeCursor();
  }

  function layout() {
    if (screenFrame) paint(screenFrame.run, screenFrame);
  }

  function drawFrame(run) {
    run.frameRequested = false;
    const f = run.frame;
    if (run !== current || !f) return;
    run.frame = null;
    screenFrame = f;
    paint(run, f);
    ++framesDrawn;
    if (firstFrameMs === null) {
      firstFrameMs = performance.now();
      keepSiteWhenIdle();
    }
    for (const done of run.frameWaiters.splice(0)) done();
  }

  // The rest of the site (the other game's program) is kept for offline play only once
  // this game has started, while the page is idle: a first visit fetches one game first.
  function keepSiteWhenIdle() {
    if (!navigator.serviceWorker || !/^https?:$/.test(location.protocol)) return;
    const ask = () => navigator.serviceWorker.ready.then(r => r.active && r.active.postMessage('keep-site'));
    setTimeout(() => (window.requestIdleCallback ? requestIdleCallback(ask, {timeout: 5000}) : ask()), 2000);
  }

  // Screen pixel under a point of the page, or null off the picture.
  function screenPoint(clientX, clientY) {
    const f = screenFrame;
    const r = canvas.getBoundingClientRect();
    if (!f || r.width <= 0 || r.height <= 0) return null;
    const x = Math.floor(((clientX - r.left) * f.width) / r.width);
    const y = Math.floor(((clientY - r.top) * f.height) / r.height);
    return x >= 0 && y >= 0 && x < f.width && y < f.height ? {x, y, width: f.width, height: f.height} : null;
  }

  // ---- The cursor: a one-pixel canvas stretched over its box, blinked from a worker
  // that owns it. The worker's frames go straight to the browser's compositor: a blink
  // wakes neither the page's script nor its layout, paint or layer tree, as a timer
  // flipping a style or an animated image would four times a second. Without a worker that
  // can draw, the page blinks the canvas itself.
  function cursorBlinker(ctx, phaseMs) {
    let timer = 0, colour = '', on = false;
    const draw = () => {
      ctx.clearRect(0, 0, 1, 1);
      if (on) {
        ctx.fillStyle = colour;
        ctx.fillRect(0, 0, 1, 1);
      }
    };
    // Shows the cursor in colour (a CSS colour) from the start of its on phase, or none;
    // steady, it does not blink.
    return (colour_, steady) => {
      clearInterval(timer);
      timer = 0;
      colour = colour_;
      on = !!colour;
      draw();
      if (on && !steady) {
        timer = setInterval(() => {
          on = !on;
          draw();
        }, phaseMs);
      }
    };
  }
  const blinkCursor = (() => {
    if (cursorBox.transferControlToOffscreen && window.Worker) {
      const source = `const blinker = ${cursorBlinker};
        let show = null;
        onmessage = e => {
          if (e.data.canvas) show = blinker(e.data.canvas.getContext('2d'), e.data.phaseMs);
          else show(e.data.colour, e.data.steady);
        };`;
      const url = URL.createObjectURL(new Blob([source], {type: 'text/javascript'}));
      let worker = null;
      try {
        worker = new Worker(url);
      } catch (e) {
        // A site whose rules allow no such worker: the page blinks the cursor.
      }
      URL.revokeObjectURL(url);
      if (worker) {
        const offscreen = cursorBox.transferControlToOffscreen();
        worker.postMessage({canvas: offscreen, phaseMs: blinkPhaseMs}, [offscreen]);
        return (colour, steady) => worker.postMessage({colour, steady});
      }
    }
    return cursorBlinker(cursorBox.getContext('2d'), blinkPhaseMs);
  })();

  let cursorShown = null;  // the cursor now blinking
  // A player who asks for less motion gets a steady cursor.
  const reducedMotion = window.matchMedia ? matchMedia('(prefers-reduced-motion: reduce)') : {matches: false};
  if (reducedMotion.addEventListener) {
    reducedMotion.addEventListener('change', () => {
      cursorShown = null;
      placeCursor();
    });
  }
  function placeCursor() {
    const c = current && !current.ended ? current.cursor : null;
    if (!c || !screenFrame || !canvas.clientWidth) {
      cursorBox.hidden = true;
      if (cursorShown) blinkCursor('');
      cursorShown = null;
      return;
    }
    const sx = canvas.clientWidth / screenFrame.width, sy = canvas.clientHeight / screenFrame.height;
    Object.assign(cursorBox.style, {
      left: `${canvas.offsetLeft + c.x * sx}px`, top: `${canvas.offsetTop + c.y * sy}px`,
      width: `${c.w * sx}px`, height: `${c.h * sy}px`,
    });
    if (c !== cursorShown) {
      // A cursor that has just moved (or just appeared) starts its blink afresh, shown at
      // once, as when typing.
      cursorShown = c;
      blinkCursor(`#${c.rgb.toString(16).padStart(6, '0')}`, reducedMotion.matches);
    }
    cursorBox.hidden = false;
  }

  // ---- The screen's text rows, for screen readers (reader.js says them) and taps
  // (touch.js reads them).
  const textListeners = [];
  function showText(run, text, row, col) {
    run.text = {rows: text.split('\n').slice(0, 25), row, col};
    for (const f of textListeners) f(run.text);
  }

  // ---- Saved files: the folder in memory, kept by store.js. A save is kept before
  // the program is told it is done (its fsync waits for keepFolder).
  const store = saveFile ? SavedFiles.open((put, removed) => {
    // Another tab saved: its files replace this tab's, so a load here finds them.
    const run = current;
    if (!run || run.ended || !run.module.FS) return;
    for (const [name, bytes] of put) run.module.FS.writeFile(`${home}/${name}`, bytes);
    for (const name of removed) {
      try {
        run.module.FS.unlink(`${home}/${name}`);
      } catch (e) { /* not here */ }
    }
    run.keptStamp = folderStamp(run.module.FS);
  }) : null;
  let askedToLast = false;
  let toldTabOnly = false;

  function storeProblem(why) {
    return `The game could not save: ${why}. Free some space, or allow this site to store data, and ` +
      'save again; the last save that was kept is what "Download save file" gives.';
  }
  // Said at the start, before anything was saved in this visit.
  function storeWarning() {
    return `${store.readable ? 'A saved game made before still loads, but a' : 'A'} new save would fail now: ` +
      `${store.why}. Free some space, or allow this site to store data, before you save.`;
  }

  function folderFiles(fs) {
    const files = new Map();
    for (const n of fs.readdir(home)) {
      if (n === '.' || n === '..') continue;
      const path = `${home}/${n}`;
      if (fs.isFile(fs.stat(path).mode)) files.set(n, fs.readFile(path));
    }
    return files;
  }

  function folderStamp(fs) {
    try {
      return [...folderFiles(fs)].map(([n, b]) => `${n}:${b.length}:${b.join(',')}`).join('/');
    } catch (e) {
      return '';
    }
  }

  // Keeps the folder as it is now; true once it is kept (or when it is kept for the
  // tab only, which the page then says).
  async function keepFolder(run) {
    if (!store) return true;
    const fs = run.module.FS;
    const stamp = folderStamp(fs);
    if (stamp === run.keptStamp) return true;
    await store.ready;
    if (store.state === 'tab') {
      run.keptStamp = stamp;
      if (!toldTabOnly) {
        toldTabOnly = true;
        say('This browser has no storage for this page, so the saved game lasts only while this tab is ' +
            'open: "Download save file" keeps it.');
      }
      return true;
    }
    if (store.state === 'refused') {
      say(storeProblem(store.why));
      return false;
    }
    const kept = await store.keep(folderFiles(fs));
    if (!kept) {
      say(storeProblem(store.why));
      return false;
    }
    run.keptStamp = stamp;
    if (!askedToLast) {
      askedToLast = true;
      // The browser may clear a site's data when it needs room, unless asked not to.
      if (navigator.storage && navigator.storage.persist) {
        navigator.storage.persist().then(granted => {
          if (!granted) say('Saved. The browser may still clear saved games when it runs short of room, and ' +
                            'in a private window the save lasts only until the window is closed: ' +
                            '"Download save file" keeps a copy.');
        }, () => {});
      }
    }
    return true;
  }

  // Storage that will keep nothing refuses new files, as a full disk does, so that the
  // game's save fails at once with its own message.
  function refuseNewFilesWhen(m, refused) {
    const folder = m.FS.lookupPath(home).node;
    const ops = folder.node_ops;
    folder.node_ops = {...ops, mknod(parent, name, mode, dev) {
      if (refused() && m.FS.isFile(mode)) throw new m.FS.ErrnoError(51);  // ENOSPC
      return ops.mknod(parent, name, mode, dev);
    }};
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
    const run = current;
    const path = `${home}/${saveFile}`;
    const before = readSave();
    run.module.FS.writeFile(path, bytes);
    if (!(await keepFolder(run))) {
      // Not kept: the saved game stays as it was.
      if (before) run.module.FS.writeFile(path, before);
      else run.module.FS.unlink(path);
      run.keptStamp = folderStamp(run.module.FS);
      return false;
    }
    say(`${name} is now the saved game: load it from the game's menu.`);
    return true;
  }

  // ---- A run of the program: a fresh instance each time.
  function start(opts = {}) {
    cursorBox.hidden = true;
    endedLine.hidden = true;
    const run = {queue: [], waiter: null, frame: null, frameRequested: false, frameWaiters: [], cursor: null,
                 output: [], ended: false, keptStamp: '', text: {rows: [], row: 0, col: 0}, idleWaiters: []};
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
        m.FS.chdir(home);
        if (!store) return;
        refuseNewFilesWhen(m, () => store.state === 'refused');
        m.addRunDependency('saved files');
        store.read().then(files => {
          for (const [name, bytes] of files) m.FS.writeFile(`${home}/${name}`, bytes);
        }, () => say("The saved game could not be read: the browser's storage did not give it.")).then(() => {
          run.keptStamp = folderStamp(m.FS);
          if (store.state === 'refused') say(storeWarning());
          m.removeRunDependency('saved files');
        });
      }],
      onRuntimeInitialized: () => { run.live = true; },
      onExit: () => ended(run, ''),
      onAbort: what => ended(run, String(what)),
      page: {
        showScreen(rgba, width, height) {
          if (run !== current) return;
          // Copied now: the program may change or free its buffer before the frame.
          run.frame = {pixels: run.module.HEAPU8.slice(rgba, rgba + width * height * 4), width, height, run};
          if (!run.frameRequested) {
            run.frameRequested = true;
            requestAnimationFrame(() => drawFrame(run));
          }
        },
        showCursor(x, y, w, h, rgb) {
          if (run !== current) return;
          run.cursor = w > 0 ? {x, y, w, h, rgb} : null;
          placeCursor();
        },
        showText(text, row, col) {
          if (run === current) showText(run, text, row, col);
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
            // Once the program sleeps it can be asked things (touch.js does).
            // One at a time: what one of them types wakes the program before the next.
            setTimeout(() => {
              while (run.idleWaiters.length && run.waiter && !run.queue.length) run.idleWaiters.shift()();
            }, 0);
          });
        },
        keepFiles: () => { if (run === current && store) keepFolder(run); },
        keepFolder: () => keepFolder(run),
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
    placeCursor();
    // The program's own last words (a run-time error, a bad setting) come first.
    const lines = run.output.filter(l => l.trim() !== '');
    if (error && !/ExitStatus/.test(error)) lines.push(error);
    endedLine.textContent = [...lines, endText].join('\n');
    endedLine.hidden = false;
    layout();
    keepFolder(run).then(() => run.resolveDone());
  }

  function push(packed) {
    const run = current;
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
    // Ctrl with a letter: the layout's letter (Ctrl+Z is Z wherever the layout puts it, for
    // every letter); the key's place for layouts whose keys type no Latin letter.
    const letter = !ctrl ? null
      : /^[a-z]$/i.test(e.key) ? e.key.toUpperCase() : (/^Key([A-Z])$/.exec(e.code) || [])[1];
    // The browser keeps reload (F5, Ctrl+R), paste (Ctrl+V: the text reaches the game) and
    // its Ctrl+Shift shortcuts.
    if (e.key === 'F5' || (ctrl && (letter === 'R' || letter === 'V' || e.shiftKey))) return null;
    if (ctrl && (letter === 'C' || e.key === 'Pause' || e.key === 'Cancel')) return BREAK * UNIT;
    const codes = named[e.key];
    if (codes) {
      const code = codes[ctrl ? 2 : e.shiftKey ? 1 : 0];
      return KEY * UNIT + code;
    }
    if (ctrl) {
      if (letter) return KEY * UNIT + one(letter.charCodeAt(0) - 64);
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

  // The keyboard's keys reach the game from the canvas, and from a hidden text box that
  // brings up a phone's own keyboard (touch.js), whose keys often name no key at all
  // ("Unidentified", or "Process" while an input method composes): their text comes as input.
  const typing = document.getElementById('typing');
  typing.addEventListener('beforeinput', e => {
    if (!current || current.ended) return;
    const kinds = {deleteContentBackward: 'Backspace', insertLineBreak: 'Enter', insertParagraph: 'Enter'};
    if (kinds[e.inputType]) {
      e.preventDefault();
      push(KEY * UNIT + named[kinds[e.inputType]][0]);
    }
  });
  typing.addEventListener('input', e => {
    if (e.isComposing) return;
    for (const ch of typing.value) if (current && !current.ended) push(TEXT * UNIT + ch.codePointAt(0));
    typing.value = '';
  });
  typing.addEventListener('compositionend', () => {
    for (const ch of typing.value) if (current && !current.ended) push(TEXT * UNIT + ch.codePointAt(0));
    typing.value = '';
  });
  // Pasted text is typed into the game, as far as its line takes it (the game's own limit).
  const longestPaste = 255;
  const onPaste = e => {
    if (!current || current.ended) return;
    const text = e.clipboardData ? e.clipboardData.getData('text') : '';
    e.preventDefault();
    for (const ch of [...text.replace(/[\r\n\t]+/g, ' ')].slice(0, longestPaste)) push(TEXT * UNIT + ch.codePointAt(0));
  };
  canvas.addEventListener('paste', onPaste);
  typing.addEventListener('paste', onPaste);
  const onKey = e => {
    if (e.key === 'F11') {
      e.preventDefault();
      if (!e.repeat) toggleFullScreen();
      return;
    }
    if (e.key === leaveKey && !e.ctrlKey && !e.altKey && !e.metaKey) {
      // To the page's controls; Tab and Shift+Tab then go among them.
      e.preventDefault();
      const first = document.querySelector('#bar a, #bar button:not([hidden])');
      if (first) first.focus();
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
  };
  canvas.addEventListener('keydown', onKey);
  typing.addEventListener('keydown', onKey);
  screen.addEventListener('pointerdown', () => { if (document.activeElement !== typing) canvas.focus(); });
  window.addEventListener('resize', layout);
  document.addEventListener('fullscreenchange', layout);
  if (window.ResizeObserver) new ResizeObserver(layout).observe(screen);
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden' && current && store) keepFolder(current);
    // A tab out of sight blinks nothing; back in sight its cursor starts afresh.
    if (document.visibilityState === 'hidden' && cursorShown) {
      blinkCursor('');
      cursorShown = null;
    } else if (document.visibilityState === 'visible') {
      placeCursor();
    }
  });
  document.getElementById('fullscreen').addEventListener('click', toggleFullScreen);
  // A tap or click on the end line plays again, as a key does.
  endedLine.addEventListener('click', () => {
    if (current && current.ended) start();
    canvas.focus();
  });

  // A click on a control gives the keyboard back to the game once it has done its work.
  const backToGame = () => canvas.focus();
  document.getElementById('download').addEventListener('click', () => {
    const bytes = readSave();
    if (!bytes) {
      say('There is no saved game yet.');
    } else {
      const link = document.createElement('a');
      link.href = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
      link.download = saveFile;
      link.click();
      setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    }
    backToGame();
  });
  const upload = document.getElementById('upload');
  document.getElementById('load').addEventListener('click', () => upload.click());
  // Far more than any save file: such a file is refused unread.
  const largestUpload = 64 * 1024;
  upload.addEventListener('change', async () => {
    const file = upload.files[0];
    upload.value = '';
    if (file && file.size > largestUpload) say('File error!');
    else if (file) await loadSave(new Uint8Array(await file.arrayBuffer()), file.name);
    backToGame();
  });
  upload.addEventListener('cancel', backToGame);

  // ---- What touch.js works with.
  window.pcPage = {
    game,
    canvas,
    typing,
    screenPoint,
    // The program's answer to a question of the page: the text its function put at p.
    answerText(m, p) {
      let s = '';
      for (let i = p; p && m.HEAPU8[i]; ++i) s += String.fromCharCode(m.HEAPU8[i]);
      return s;
    },
    // Types one key as the keyboard would give it: a key name of `named` or one character.
    press(key, {ctrl = false, shift = false} = {}) {
      if (!current || current.ended) {
        start();
        return;
      }
      const packed = named[key] ? KEY * UNIT + named[key][ctrl ? 2 : shift ? 1 : 0]
        : ctrl ? KEY * UNIT + one(key.toUpperCase().charCodeAt(0) - 64) : TEXT * UNIT + key.codePointAt(0);
      push(packed);
    },
    // Calls f once the program has taken every key and sleeps waiting for more.
    whenIdle(f) {
      const run = current;
      if (!run || run.ended) return;
      if (run.waiter && !run.queue.length) f(run.module);
      else run.idleWaiters.push(() => { if (run === current && !run.ended) f(run.module); });
    },
    textRows: () => (current ? current.text : {rows: [], row: 0, col: 0}),
    ended: () => !current || current.ended,
    // Calls f with the screen's text rows each time they change.
    onText: f => textListeners.push(f),
    layout,
    say,
  };

  // ---- For tests.
  const nextFrame = () => new Promise(resolve => requestAnimationFrame(() => resolve()));
  // The screen's own pixels (the last frame), as a PNG data address.
  function screenPng() {
    const f = screenFrame;
    if (!f) return null;
    const c = document.createElement('canvas');
    c.width = f.width;
    c.height = f.height;
    c.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(f.pixels), f.width, f.height), 0, 0);
    return c.toDataURL('image/png');
  }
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
        const settled = current.ended || (current.waiter && !current.queue.length && !current.frameRequested &&
                                          !current.idleWaiters.length);
        quiet = settled && framesDrawn === frames ? quiet + 1 : 0;
        frames = framesDrawn;
      }
    },
    canvasPng: () => canvas.toDataURL('image/png'),
    screenPng,
    picture: () => ({...placed, canvasWidth: canvas.width, canvasHeight: canvas.height,
                     screenWidth: screenFrame ? screenFrame.width : 0, screenHeight: screenFrame ? screenFrame.height : 0}),
    screenText: () => (current ? current.text.rows.join('\n') : ''),
    spokenText: () => screenText.textContent,
    ended: () => (current.ended ? endedLine.textContent : null),
    note: () => note.textContent,
    storage: () => (store ? store.ready.then(s => s.state) : 'none'),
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
