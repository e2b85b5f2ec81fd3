// Pictures of texts at device pixels, each made once (per texts, font and colour) in one of a few
// atlas canvases, shelf by shelf, and copied from there: a listing draws the same few dozen texts
// on every press, and shaping them again is most of a press's cost.
// Copying from a canvas that was drawn on since its last copy makes the browser take a snapshot of
// all of it first (some milliseconds), so a text not seen before is drawn directly and its picture
// is made after the event, with the others of that event, and the snapshot taken there. One
// canvas for many pictures: a press allocates nothing the collector must clear up. A full set of
// atlases is cleared and filled again.
// Texts drawn one after another on one baseline in one font and colour (a listing's row) get one
// picture for all of them as well: each copy costs the browser's software canvas about as much as
// shaping a text, whatever its size, so a row of cells costs one copy instead of one a cell.
import { fontOf, measure, setColour, setFont } from './paint.mjs';
import { textOf } from './protocol.mjs';

// Wide enough for a row of the client area at twice its pixels.
const ATLAS_W = 2048, ATLAS_H = 512, ATLASES = 8;

// What Shelves.place answers when every atlas is full.
export const FULL = 'full';

// Places of rectangles in `count` atlases of width x height, left to right on shelves, shelves
// top to bottom, atlases one after another; a shelf is as high as its highest rectangle.
export class Shelves {
  constructor(width, height, count) {
    this.width = width;
    this.height = height;
    this.count = count;
    this.clear();
  }
  clear() {
    this.shelf = { atlas: 0, x: 0, y: 0, height: 0 };
  }
  // { atlas, x, y } of a place of w x h; null when it is larger than an atlas, FULL when no atlas
  // has room (until clear).
  place(w, h) {
    if (w > this.width || h > this.height) return null;
    let s = this.shelf;
    if (s.x + w > this.width) s = { atlas: s.atlas, x: 0, y: s.y + s.height, height: 0 };
    if (s.y + h > this.height) s = { atlas: s.atlas + 1, x: 0, y: 0, height: 0 };
    this.shelf = s;
    if (s.atlas >= this.count) return FULL;
    const at = { atlas: s.atlas, x: s.x, y: s.y };
    s.x += w;
    s.height = Math.max(s.height, h);
    return at;
  }
}

const atlases = [];  // { canvas, g }, made as the shelves reach them
const shelves = new Shelves(ATLAS_W, ATLAS_H, ATLASES);
let scratch = null;  // a context to copy one pixel of each atlas drawn on into (its snapshot)
// Pictures by a hash of their font, colour and texts (numbers and places), entries of one hash
// chained: found without making a key. An entry's state: SEEN drawn once, WAITING its picture is
// to be made, MADE, NEVER no picture (glyphs that touch, or too large).
const SEEN = 0, WAITING = 1, MADE = 2, NEVER = 3;
let pictures = new Map();
let pictureCount = 0;
let waiting = [];
let generation = 0;

// Every picture is void (the texts' numbers start again, or the device pixels changed).
export function forgetPictures() {
  pictures = new Map();
  pictureCount = 0;
  waiting = [];
  shelves.clear();
  ++generation;
  for (const a of atlases) a.g.clearRect(0, 0, ATLAS_W, ATLAS_H);
}

function atlas(i) {
  while (atlases.length <= i) {
    const canvas = document.createElement('canvas');
    canvas.width = ATLAS_W;
    canvas.height = ATLAS_H;
    const g = canvas.getContext('2d');
    g.textBaseline = 'alphabetic';
    atlases.push({ canvas, g });
  }
  return atlases[i];
}

// The pictures the last event's new texts and rows wait for, with the baseline's left end of the
// first text at (left, top) of its place; then the snapshot of each atlas drawn on. A row whose
// texts' glyphs would touch is never made one picture: where antialiased edges overlap, blending
// them in the atlas first could differ by a shade from drawing them one after another.
function makePictures() {
  const drawn = new Set();
  for (const p of waiting) {
    const f = fontOf(p.font);
    let left = 0, right = 0, ascent = 0, descent = 0, end = -Infinity, apart = true;
    for (let i = 0; i < p.ids.length; ++i) {
      const dx = p.dx[i];
      const m = measure(f, textOf(p.ids[i]));
      const l = Math.ceil(m.actualBoundingBoxLeft), r = Math.ceil(m.actualBoundingBoxRight);
      if (dx - l < end + 2) apart = false;
      end = dx + r;
      left = Math.max(left, l - dx);
      right = Math.max(right, dx + r);
      ascent = Math.max(ascent, Math.ceil(m.actualBoundingBoxAscent));
      descent = Math.max(descent, Math.ceil(m.actualBoundingBoxDescent));
    }
    if (!apart) {
      p.state = NEVER;
      continue;
    }
    left += 2;
    const top = ascent + 2;
    const width = Math.max(1, left + right + 2);
    const height = Math.max(1, top + descent + 2);
    const at = shelves.place(width, height);
    if (at === FULL) {
      forgetPictures();  // (which empties waiting: the rest wait for their next drawing)
      break;
    }
    if (!at) {
      p.state = NEVER;  // larger than an atlas: drawn directly, always
      continue;
    }
    const a = atlas(at.atlas);
    const g = a.g;
    setFont(g, f);
    setColour(g, p.rgb);
    for (let i = 0; i < p.ids.length; ++i) g.fillText(textOf(p.ids[i]), at.x + left + p.dx[i], at.y + top);
    drawn.add(a);
    p.canvas = a.canvas;
    p.x = at.x;
    p.y = at.y;
    p.width = width;
    p.height = height;
    p.left = left;
    p.top = top;
    p.state = MADE;
  }
  waiting = [];
  scratch ??= document.createElement('canvas').getContext('2d');
  for (const a of drawn) scratch.drawImage(a.canvas, 0, 0, 1, 1, 0, 0, 1, 1);
}

// The picture of texts ids[start, start + n) in font `font` (its key) and colour rgb, at places
// dx (from the first's), or null when there is none (yet): then the caller draws them one by one.
// Texts get a picture when they are drawn a second time: a text drawn once (a message with a
// number that grows) never fills the atlases.
export function picture(font, rgb, ids, dx, start, n) {
  const base = dx[start];
  let h = Math.imul(font ^ 0x2545f491, 0x85ebca6b) ^ rgb;
  h = Math.imul(h ^ n, 0xc2b2ae35);
  for (let i = start; i < start + n; ++i) {
    h = (Math.imul(h ^ ids[i], 0x27d4eb2f) + (dx[i] - base)) | 0;
    h = Math.imul(h ^ (h >>> 15), 0x85ebca6b);
  }
  h &= 0x3fffffff;  // a small integer: a key the map holds without a box
  let p = pictures.get(h);
  for (; p !== undefined; p = p.next) {
    if (p.font !== font || p.rgb !== rgb || p.ids.length !== n) continue;
    let same = true;
    for (let i = 0; i < n && same; ++i) same = p.ids[i] === ids[start + i] && p.dx[i] === dx[start + i] - base;
    if (same) break;
  }
  if (p === undefined) {
    if (pictureCount >= 4096) forgetPictures();
    const offsets = dx.slice(start, start + n);
    for (let i = 0; i < n; ++i) offsets[i] -= base;
    pictures.set(h, { font, rgb, ids: ids.slice(start, start + n), dx: offsets, state: SEEN,
                      next: pictures.get(h), canvas: null, x: 0, y: 0, width: 0, height: 0, left: 0,
                      top: 0 });
    ++pictureCount;
    return null;
  }
  if (p.state === MADE) return p;
  if (p.state === SEEN) {
    p.state = WAITING;
    if (waiting.length === 0) setTimeout(makePictures, 0);
    waiting.push(p);
  }
  return null;
}

// Picture p drawn on g with its first text's baseline's left end at (x, y).
export const copyPicture = (g, p, x, y) =>
  g.drawImage(p.canvas, p.x, p.y, p.width, p.height, x - p.left, y - p.top, p.width, p.height);
