// The page's mirror for the keyboard and assistive technology: the program's buttons as real
// buttons over the drawn ones, its labels as text (the status line a live region), its tables as
// tables, each element by the program's id of its control.
import { clientHeight, clientWidth, settleStyle } from './layers.mjs';
import { textOf } from './protocol.mjs';

let mirror = null, announcer = null;  // (found by prepareMirror)
let program = null;  // (set by startMirror)

export function prepareMirror() {
  mirror = document.getElementById('mirror');
  announcer = document.getElementById('announcer');
}
// Whether a node is in the mirror (whose buttons take their keys themselves).
export const inMirror = (node) => mirror.contains(node);

// The mirror's elements by the program's ids.
const mirrored = new Map();
function element(id, tag, make) {
  let e = mirrored.get(id);
  if (e && e.tagName.toLowerCase() !== tag) { e.remove(); e = undefined; }
  if (!e) {
    e = make();
    e.id = 'm' + id;
    mirrored.set(id, e);
    // In creation order, as the program made the controls.
    const after = [...mirror.children].find((c) => Number(c.id.slice(1)) > id);
    mirror.insertBefore(e, after || null);
  }
  return e;
}

// While the program starts, the mirror waits: its elements (and the style and layout they take)
// are made in a task after the first frame, so that the client area shows without waiting for
// what no one sees. Until then its changes are kept, in order; from then on they are made at once.
let mirrorWaiting = [];  // null once the mirror is made
const later = (change) => {
  if (mirrorWaiting === null) return false;
  mirrorWaiting.push(change);
  return true;
};

// A label's text changes after all the drawing of an event (see settleStyle): label() keeps the
// change, flushLabels() makes the ones kept.
const LABELS_MAX = 64;
const labelIds = new Int32Array(LABELS_MAX), labelTexts = new Int32Array(LABELS_MAX);
const labelStatus = new Int32Array(LABELS_MAX);
let labels = 0;
// Label id shows text number `text`; status 1: it is the status line.
export function label(id, text, status) {
  if (labels === LABELS_MAX) flushLabels();
  labelIds[labels] = id;
  labelTexts[labels] = text;
  labelStatus[labels++] = status;
}
export function flushLabels() {
  for (let i = 0; i < labels; ++i) {
    const id = labelIds[i], text = textOf(labelTexts[i]), status = labelStatus[i] !== 0;
    if (!later(() => mirrorText(id, text, status))) mirrorText(id, text, status);
  }
  labels = 0;
}
// The status line is a live region, and the description of every button (a screen reader says it
// with the button, so the message can be heard again by going back to one). A caption that the
// program sets again unchanged (a press that changed nothing) is said again through the announcer,
// a live region of its own, its text made to differ each time by a trailing blank.
let statusLine = null;
function mirrorText(id, text, status) {
  const p = element(id, 'div', () => {
    const e = document.createElement('div');
    e.className = 'sr-only';
    return e;
  });
  if (status && p.getAttribute('role') !== 'status') {
    p.setAttribute('role', 'status');
    statusLine = p;
    for (const b of mirror.querySelectorAll('button')) b.setAttribute('aria-describedby', p.id);
  }
  if (p.textContent !== text) {
    p.textContent = text;
  } else if (status && announcer) {
    announcer.textContent = announcer.textContent === text ? `${text}\u00a0` : text;
  }
}

// A button of the mirror lies exactly over the drawn one (left, top, w, h in client-area pixels). It takes the keyboard focus by Tab, shows it in the
// window's style, and Enter or Space presses it, as does a screen reader; a pointer never focuses
// or presses it itself: the pointer's press reaches the program's drawn button (see input.mjs),
// whose look it changes.
export function mirrorButton(id, caption, left, top, w, h) {
  if (later(() => mirrorButton(id, caption, left, top, w, h))) return;
  const b = element(id, 'button', () => {
    const e = document.createElement('button');
    e.type = 'button';
    // A click with a count came from a pointer, which the program has had already (browsers send
    // the click of a captured pointer to the window's area; one that did not would otherwise press
    // twice).
    e.addEventListener('click', (event) => {
      if (event.detail === 0) program._rc_activate(id);
    });
    e.addEventListener('mousedown', (event) => event.preventDefault());
    if (statusLine) e.setAttribute('aria-describedby', statusLine.id);
    return e;
  });
  const pct = (v, of) => `${(100 * v) / of}%`;
  const cw = clientWidth(), ch = clientHeight();
  Object.assign(b.style, { left: pct(left, cw), top: pct(top, ch), width: pct(w, cw), height: pct(h, ch) });
  b.textContent = caption;
}

// A table: its accessible name, caption, header (cells split by \x1f), rows (split by \x1e, cells
// by \x1f) and descriptions (how a screen reader should say each row, given to each of its cells).
export function mirrorTable(id, name, caption, header, rows, descriptions) {
  if (later(() => mirrorTable(id, name, caption, header, rows, descriptions))) return;
  const t = element(id, 'table', () => {
    const e = document.createElement('table');
    e.className = 'sr-only';
    e.append(document.createElement('caption'), document.createElement('thead'),
             document.createElement('tbody'));
    return e;
  });
  if (t.getAttribute('aria-label') !== name) t.setAttribute('aria-label', name);
  if (t.caption.textContent !== caption) t.caption.textContent = caption;
  // Only what changed is touched: a screen reader keeps its place in rows that stay.
  const said = descriptions === '' ? [] : descriptions.split('\x1e');
  const fill = (section, lines, tag) => {
    while (section.rows.length > lines.length) section.lastElementChild.remove();
    lines.forEach((cells, i) => {
      const description = tag === 'td' ? said[i] ?? '' : '';
      const tr = section.rows[i] ?? section.appendChild(document.createElement('tr'));
      while (tr.cells.length > cells.length) tr.lastElementChild.remove();
      cells.forEach((text, j) => {
        let cell = tr.cells[j];
        if (!cell) {
          cell = tr.appendChild(document.createElement(tag));
          if (tag === 'th') cell.scope = 'col';
        }
        if (cell.textContent !== text) cell.textContent = text;
        if (description === '') cell.removeAttribute('aria-description');
        else if (cell.getAttribute('aria-description') !== description)
          cell.setAttribute('aria-description', description);
      });
    });
  };
  fill(t.tHead, header === '' ? [] : [header.split('\x1f')], 'th');
  fill(t.tBodies[0], rows === '' ? [] : rows.split('\x1e').map((r) => r.split('\x1f')), 'td');
  settleStyle();
}

export function mirrorRemove(id) {
  if (later(() => mirrorRemove(id))) return;
  const e = mirrored.get(id);
  if (e) e.remove();
  mirrored.delete(id);
}

// The program has started and drawn its window: the mirror is made in a task after the next frame
// (or after a while, for a page whose frames wait, in a tab in the background). Then
// window.rcMirrored is true (for the tests).
export function startMirror(started) {
  program = started;
  const makeMirror = () => {
    if (mirrorWaiting === null) return;
    const waiting = mirrorWaiting;
    mirrorWaiting = null;
    for (const change of waiting) change();
    settleStyle();
    window.rcMirrored = true;
  };
  const late = setTimeout(makeMirror, 250);
  requestAnimationFrame(() => setTimeout(() => {
    clearTimeout(late);
    makeMirror();
  }, 0));
}
