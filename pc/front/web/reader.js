// SPDX-License-Identifier: MIT
// What screen readers hear (the live region #screen-text), a moment after the screen settles:
// the rows that changed, in words and without their padding; tarnok's board described (the
// pegs left, the pointer's hole and what is in it, the selection) and its jumps as jumps;
// gusherquest's map said once when it appears, and the whole screen on request.
'use strict';
(() => {
  const page = window.pcPage;
  if (!page) return;
  const region = document.getElementById('screen-text');
  const settleMs = 250;
  const plain = row => row.replace(/\s+/g, ' ').trim();

  // A row in words: its fields (parted by runs of blanks) read one by one.
  function tarnokRow(row) {
    const fields = row.replace(/(\d+) +- +(\d+)/g, 'jump from $1 to $2').trim().split(/\s{2,}/).filter(Boolean);
    if (!fields.some(f => /^[!.\u2193]$/.test(f))) return plain(fields.join(' '));
    return fields.map(f => (f === '!' ? 'peg' : f === '.' ? 'empty' : f === '\u2193' ? 'pointer' : plain(f))).join(', ');
  }

  // tarnok's board as the game holds it, while it waits at its pointer; '' otherwise.
  function tarnokBoard(m) {
    if (typeof m._tarnok_boards_in_play !== 'function' || typeof m._tarnok_pointer_and_selection !== 'function') return '';
    const boards = page.answerText(m, m._tarnok_boards_in_play());
    const [pointer, selected] = page.answerText(m, m._tarnok_pointer_and_selection()).split(' ').map(Number);
    if (boards.length < 37 || !pointer) return '';
    const board = boards.slice(0, 37);
    const pegs = [...board].filter(c => c === '1').length;
    const holds = board[pointer - 1] === '1' ? 'a peg' : 'no peg';
    return `${pegs} ${pegs === 1 ? 'peg' : 'pegs'} left. The pointer is on hole ${pointer}, with ${holds}.` +
      (selected ? ` Selected: the peg in hole ${selected}.` : ' No peg selected.');
  }

  // gusherquest's map: its rows of depths (a row number, then a digit for each of 17 columns).
  const mapRow = /^\s*\d{1,2}(\s+\d){17}\s*$/;

  let spoken = [];     // the rows said last, in words
  let spokenBoard = '';
  let spokenMap = '';
  let timer = 0;
  let last = null;

  function rowsInWords(rows) {
    return rows.map(r => (page.game === 'tarnok' ? tarnokRow(r) : plain(r)));
  }

  // Says what changed since the last time (or, asked, the whole screen).
  function speak(whole) {
    if (!last) return;
    const rows = rowsInWords(last.rows);
    const said = [];
    const isMap = last.rows.map(r => page.game === 'gusherquest' && mapRow.test(r));
    const map = last.rows.filter((r, i) => isMap[i]).map(plain).join('\n');
    if (map && (whole || map !== spokenMap)) said.push(`The map, row by row: ${map.split('\n').join('; ')}.`);
    rows.forEach((r, i) => {
      if (r !== '' && !isMap[i] && (whole || r !== spoken[i])) said.push(r);
    });
    spoken = rows;
    if (map) spokenMap = map;
    page.whenIdle(m => {
      const board = page.game === 'tarnok' ? tarnokBoard(m) : '';
      if (board && (whole || board !== spokenBoard)) said.push(board);
      if (board) spokenBoard = board;
      if (said.length) region.textContent = said.join('\n');
    });
  }

  page.onText(text => {
    last = text;
    clearTimeout(timer);
    timer = setTimeout(() => speak(false), settleMs);
  });
  const readButton = document.getElementById('read-screen');
  readButton.addEventListener('click', () => {
    speak(true);
    page.canvas.focus();
  });
})();
