// SPDX-License-Identifier: MIT
// tarnok's hint on its page: the Hint control, its on-screen key and its key F2 (which the
// game never reads) ask whether the board in play can still reach the endgame in force;
// the exact solver answers in a worker (solve/web/hint_worker.js), loaded only when first
// asked, with its progress on the way; Cancel stops it at once, and "Play it" makes the
// jump it names with the keys a player would type. Answers are kept per board and endgame
// for the session. The game itself never hears of any of it.
'use strict';
(() => {
  const page = window.pcPage;
  if (!page || page.game !== 'tarnok') return;
  const hintKey = 'F2';
  const bar = document.getElementById('bar');

  // The control, and the line that says the answer with its buttons.
  const control = document.createElement('button');
  control.type = 'button';
  control.id = 'hint-ask';
  control.textContent = `Hint (${hintKey})`;
  control.title = 'Can this board still be won? The exact solver answers.';
  const panel = document.createElement('div');
  panel.id = 'hint-panel';
  panel.hidden = true;
  Object.assign(panel.style, {flexBasis: '100%', color: '#fff'});
  const text = document.createElement('span');
  text.id = 'hint-text';
  text.setAttribute('role', 'status');
  const play = document.createElement('button');
  play.type = 'button';
  play.id = 'hint-play';
  play.textContent = 'Play it';
  const cancel = document.createElement('button');
  cancel.type = 'button';
  cancel.id = 'hint-cancel';
  cancel.textContent = 'Cancel';
  for (const b of [play, cancel]) {
    b.style.marginRight = '8px';
    b.hidden = true;
  }
  // The buttons first: the progress line that follows them changes as it goes, and a button
  // after it would move under the finger.
  panel.append(play, cancel, text);
  // After the link to the other games, which F9 still reaches first.
  const first = bar.querySelector('a');
  if (first) first.after(panel);
  else bar.prepend(panel);
  bar.insertBefore(control, document.getElementById('touch-toggle'));

  // The on-screen key, beside Space and Return.
  const touchRows = document.querySelectorAll('#touch .row');
  if (touchRows.length) {
    const key = document.createElement('button');
    key.type = 'button';
    key.textContent = 'Hint';
    key.tabIndex = -1;
    key.id = 'hint-key';
    key.setAttribute('aria-label', 'Hint');
    key.addEventListener('pointerdown', e => {
      // Not a key of the game's: touch.js never sees it.
      e.stopPropagation();
      e.preventDefault();
      ask();
    });
    touchRows[touchRows.length - 1].append(key);
  }

  const answers = new Map();  // boards -> {kind, sentence, from, to}, for the session
  let worker = null;
  let asking = null;  // the boards being decided now
  let cancelFlag = null;  // where the solver looks whether it is called off, when the page can write it

  function show(sentence, {playable = false, cancellable = false} = {}) {
    panel.hidden = false;
    text.textContent = sentence;
    play.hidden = !playable;
    cancel.hidden = !cancellable;
    page.layout();
  }


  // The board in play and its endgame, as the game holds them ('' when the board is not in
  // play), asked once the program waits for a key.
  function boardsInPlay() {
    return new Promise(resolve => {
      let answered = false;
      page.whenIdle(m => {
        answered = true;
        resolve(typeof m._tarnok_boards_in_play === 'function' ? page.answerText(m, m._tarnok_boards_in_play()) : '');
      });
      setTimeout(() => { if (!answered) resolve(''); }, 2000);
    });
  }

  function showAnswer(a) {
    show(a.sentence, {playable: a.kind === 'win'});
  }

  function stop() {
    const w = worker;
    worker = null;
    asking = null;
    if (!w) return;
    if (!cancelFlag) {
      w.terminate();
      return;
    }
    // Its threads stop at the search's next step; the worker goes once they have.
    Atomics.store(cancelFlag, 0, 1);
    cancelFlag = null;
    const end = () => w.terminate();
    w.onmessage = e => { if (e.data.answer) end(); };
    setTimeout(end, 5000);
  }

  async function ask() {
    if (asking) return;
    const boards = await boardsInPlay();
    if (!boards) {
      show('A hint is given while the board is in play: it is not on the screen now.');
      return;
    }
    const kept = answers.get(boards);
    if (kept) {
      showAnswer(kept);
      return;
    }
    if (typeof Worker !== 'function' || typeof WebAssembly !== 'object') {
      show('No hint in this browser: it cannot run the solver (no Worker or no WebAssembly). The game goes on.');
      return;
    }
    try {
      worker = worker || new Worker('hint_worker.js');
    } catch (e) {
      show(`No hint here: the browser would not start the solver (${e.message || e}). The game goes on.`);
      return;
    }
    asking = boards;
    show('Looking for a way to the endgame\u2026', {cancellable: true});
    worker.onmessage = e => {
      const d = e.data;
      if (d.cancelFlag) {
        cancelFlag = new Int32Array(d.cancelFlag.memory, d.cancelFlag.at, 1);
      } else if (d.progress !== undefined) {
        const share = d.shareDone > 0 ? `, about ${Math.round(d.shareDone * 100)} % done` : '';
        show(`Searching: ${d.progress}${share}.`, {cancellable: true});
      } else if (d.answer) {
        const [, from, to] = d.answer.kind.split(' ');
        const a = {kind: d.answer.kind.split(' ')[0], sentence: d.answer.sentence, from: +from, to: +to};
        asking = null;
        if (a.kind === 'memory') a.sentence += ' The game goes on.';
        answers.set(boards, a);
        showAnswer(a);
      } else if (d.failed) {
        stop();
        show(`No hint: ${d.failed}. The game goes on.`);
      }
    };
    worker.onerror = e => {
      e.preventDefault();
      stop();
      show(`No hint: the solver stopped (${e.message || 'it could not be loaded'}). The game goes on.`);
    };
    worker.postMessage({boards});
  }

  cancel.addEventListener('click', () => {
    stop();
    show('Hint cancelled. The game goes on.');
    page.canvas.focus();
  });

  play.addEventListener('click', async () => {
    page.canvas.focus();
    const boards = await boardsInPlay();
    const a = answers.get(boards);
    if (!a || a.kind !== 'win') {
      // The board has changed since the answer: ask about this one.
      ask();
      return;
    }
    page.whenIdle(m => {
      const keys = typeof m._tarnok_keys_for_jump === 'function' ? page.answerText(m, m._tarnok_keys_for_jump(a.from, a.to)) : '';
      const named = {U: 'ArrowUp', D: 'ArrowDown', L: 'ArrowLeft', R: 'ArrowRight', E: 'Enter'};
      for (const k of keys) page.press(named[k]);
      play.hidden = true;
    });
  });

  control.addEventListener('click', () => {
    page.canvas.focus();
    ask();
  });
  // F2 asks from the keyboard; the game never gets it.
  window.addEventListener('keydown', e => {
    if (e.key !== hintKey || e.ctrlKey || e.altKey || e.metaKey) return;
    e.preventDefault();
    e.stopPropagation();
    if (!e.repeat) ask();
  }, true);
})();
