// The client area's two layers at device pixels: the surface (one opaque canvas) and the controls'
// layer above it, and the program's fills and texts on them; texts of one row held and drawn as
// one picture of the atlas where they can be.
import { copyPicture, forgetPictures, picture } from './atlas.mjs';
import { css, dev, deviceRatio, fontOf, forgetState, setColour, setFont, setRatio, setUp } from './paint.mjs';
import { textOf } from './protocol.mjs';

// The page's elements (found by prepare).
let frame = null, client = null, surface = null, surfaceG = null, controls = null;
// The controls layer is transparent but for its few controls: it is kept as bands of rows, each
// the client area's width, made where the program draws on it, and not as a second store of the
// whole client area (on a machine where fresh memory is dear, that store alone is a good part of
// the page's start). A band's context is moved up by its top, so that it takes the client area's
// device pixels as they are.
let bands = [];  // { top, bottom (logical pixels), canvas, g }, by top, none overlapping
let width = 0;
let height = 0;

// Texts on whole device pixels that may become one picture, held until a drawing that is not one
// of them (or the end of the replay) draws them: rowN texts (numbers, x from the first's) in font
// rowFont (its key) and colour rowRgb, the first's baseline's left end at (rowX, rowY).
const ROW_MAX = 256;
const rowIds = new Int32Array(ROW_MAX), rowDx = new Int32Array(ROW_MAX);
let rowN = 0, rowG = null, rowFont = 0, rowRgb = 0, rowX = 0, rowY = 0;

// The held texts drawn: as one picture, or each from its own, or shaped.
export function flushRow() {
  if (rowN === 0) return;
  const n = rowN;
  rowN = 0;  // (before anything that may forget the pictures and clear the row)
  const whole = n > 1 ? picture(rowFont, rowRgb, rowIds, rowDx, 0, n) : null;
  if (whole) {
    copyPicture(rowG, whole, rowX, rowY);
    return;
  }
  for (let i = 0; i < n; ++i) {
    const p = picture(rowFont, rowRgb, rowIds, rowDx, i, 1);
    if (p) {
      copyPicture(rowG, p, rowX + rowDx[i], rowY);
      continue;
    }
    setFont(rowG, fontOf(rowFont));
    setColour(rowG, rowRgb);
    rowG.fillText(textOf(rowIds[i]), rowX + rowDx[i], rowY);
  }
}

// The band that holds rows [top, bottom) of the controls layer (within the client area): the one
// that does, or a new one in place of those it would overlap, with what they held; null for no
// rows.
function band(top, bottom) {
  top = Math.max(top, 0);
  bottom = Math.min(bottom, height);
  if (bottom <= top) return null;
  let first = 0;
  while (first < bands.length && bands[first].bottom <= top) ++first;
  let last = first;
  while (last < bands.length && bands[last].top < bottom) ++last;
  if (last === first + 1 && bands[first].top <= top && bands[first].bottom >= bottom) return bands[first].g;
  flushRow();  // (texts held for a band that goes)
  const merged = bands.slice(first, last);
  if (merged.length > 0) {
    top = Math.min(top, merged[0].top);
    bottom = Math.max(bottom, merged[merged.length - 1].bottom);
  }
  const canvas = document.createElement('canvas');
  const y = dev(top), h = dev(bottom) - y, all = dev(height);
  canvas.width = dev(width);
  canvas.height = h;
  canvas.style.top = `${(100 * y) / all}%`;
  canvas.style.height = `${(100 * h) / all}%`;
  canvas.dataset.top = y;  // (for a look at the layer as a whole: tests, tools)
  const g = canvas.getContext('2d');
  setUp(g);
  g.translate(0, -y);
  for (const m of merged) {
    g.drawImage(m.canvas, 0, dev(m.top));
    m.canvas.remove();
  }
  controls.appendChild(canvas);
  bands.splice(first, last - first, { top, bottom, canvas, g });
  return g;
}

// A fill of [left, right) x [top, bottom) on layer 0 (the surface) or 1 (the controls'), rgb
// 0xRRGGBB or -1 for transparent.
export function fill(layer, left, top, right, bottom, rgb) {
  flushRow();
  const x = dev(left), y = dev(top), w = dev(right) - x, h = dev(bottom) - y;
  if (layer !== 0 && rgb < 0) {
    // (a band's canvas keeps to its own rows of the rectangle)
    for (const s of bands) if (s.bottom > top && s.top < bottom) s.g.clearRect(x, y, w, h);
    return;
  }
  const g = layer === 0 ? surfaceG : band(top, bottom);
  if (g === null) return;
  if (rgb < 0) { g.clearRect(x, y, w, h); return; }
  setColour(g, rgb);
  g.fillRect(x, y, w, h);
}

// Text number id with its baseline's left end at (x, baseline), in font `font` (its key) and
// colour rgb; clipped to [cl, cr) x [ct, cb) when clipped is not 0.
export function text(layer, x, baseline, id, font, rgb, clipped, cl, ct, cr, cb) {
  // (a text on the controls layer lies in its clip, and the clip in a control)
  const g = layer === 0 ? surfaceG : band(ct, cb);
  if (g === null) return;
  const ratio = deviceRatio();
  const dx = x * ratio, dy = baseline * ratio;
  // A text on whole device pixels is drawn from a picture, made once: a listing draws the same few
  // dozen texts on every press, and shaping them again is most of a press's cost. It is held while
  // the texts after it continue its row (see flushRow).
  if (!clipped && Number.isInteger(dx) && Number.isInteger(dy)) {
    if (rowN > 0 && (rowG !== g || rowY !== dy || rowFont !== font || rowRgb !== rgb || rowN === ROW_MAX)) flushRow();
    if (rowN === 0) {
      rowG = g;
      rowFont = font;
      rowRgb = rgb;
      rowX = dx;
      rowY = dy;
    }
    rowIds[rowN] = id;
    rowDx[rowN] = dx - rowX;
    ++rowN;
    return;
  }
  flushRow();
  if (clipped) {
    g.save();
    g.beginPath();
    g.rect(dev(cl), dev(ct), dev(cr) - dev(cl), dev(cb) - dev(ct));
    g.clip();
  }
  setFont(g, fontOf(font));
  setColour(g, rgb);
  g.fillText(textOf(id), dx, dy);
  if (clipped) {
    g.restore();
    forgetState(g);  // the font and colour from before the clip come back
  }
}

// Backing stores of device pixels; their contents go with a resize, so the program repaints.
// A layer that has the size already keeps its store (made once is enough) and is cleared.
export function resize() {
  setRatio(window.devicePixelRatio || 1);
  const w = dev(width), h = dev(height);
  if (surface.width !== w || surface.height !== h) {
    surface.width = w;
    surface.height = h;
  } else {
    surfaceG.clearRect(0, 0, w, h);
  }
  setUp(surfaceG);  // a resize resets a context's state
  for (const s of bands) s.canvas.remove();
  bands = [];
  rowN = 0;
  forgetPictures();
}

// The first drawing on a canvas of a size sets up its store, which takes a browser longer than all
// the program's first paint: done for the size the page is laid out for (index.html's data-width
// and data-height), while the program still loads; one pixel drawn and taken away again in one
// task. The client area stays hidden until the program shows its window: an opaque store is black
// before the program's first paint.
export function prepare() {
  frame = document.getElementById('window');
  client = document.getElementById('client');
  surface = document.getElementById('surface');
  surfaceG = surface.getContext('2d', { alpha: false });
  controls = document.getElementById('controls');
  width = Number(client.dataset.width) || 0;
  height = Number(client.dataset.height) || 0;
  if (width === 0 || height === 0) return;
  client.style.visibility = 'hidden';
  resize();
  surfaceG.fillRect(0, 0, 1, 1);
  surfaceG.clearRect(0, 0, 1, 1);
}

// The program's window shown: the client area of w x h pixels in colour rgb, scaled down as one
// picture on a narrower viewport.
export function showWindow(w, h, rgb) {
  width = w;
  height = h;
  frame.style.width = `min(${w}px, 100vw)`;
  frame.style.aspectRatio = `${w} / ${h}`;
  client.style.background = css(rgb);
  resize();
  client.style.visibility = '';
}

// After every change of the device pixel ratio (a zoom, another screen): the stores made again,
// then changed().
export function watchRatio(changed) {
  const query = matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`);
  query.addEventListener('change', () => {
    resize();
    changed();
    watchRatio(changed);
  }, { once: true });
}

// The client area's size in its own pixels.
export const clientWidth = () => width;
export const clientHeight = () => height;

// A point of the viewport (clientX, clientY) in client-area pixels, whatever the page's scale,
// handed to to(x, y).
export function atClient(clientX, clientY, to) {
  const r = client.getBoundingClientRect();
  to((clientX - r.left) * width / r.width, (clientY - r.top) * height / r.height);
}

// A canvas's text calls (font, fillText, measureText) bring the document's style up to date
// first: after the mirror has changed, that is the style of its changed elements, a millisecond or
// more on a loaded machine. The mirror calls this when it has changed, so that the next press does
// not pay for it (the browser would do it before its next frame anyway).
export const settleStyle = () => surfaceG.measureText('');
