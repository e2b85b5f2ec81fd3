// What drawing on the page's canvases takes: the device pixel ratio, logical pixel edges on the
// device grid, and colours and fonts as a canvas takes them, each string made once.

export const FONT_FAMILY = '"Liberation Sans"';

let ratio = 1;
// Fonts by key (px * 4 + bold * 2 + italic, as page.cpp numbers them), made again for a new ratio.
let fonts = [];

// The device pixels of a CSS pixel, from the next drawing on (the caller resizes the stores).
export function setRatio(r) {
  ratio = r;
  fonts = [];
}
export const deviceRatio = () => ratio;
// A logical pixel edge on the device grid; lines and fills keep whole device pixels, unblurred.
export const dev = (v) => Math.round(v * ratio);

// Colours and fonts, each string made once: a press sets them many times and should leave the
// collector nothing.
const colours = new Map();
export function css(rgb) {
  let c = colours.get(rgb);
  if (c === undefined) {
    c = '#' + (rgb & 0xffffff).toString(16).padStart(6, '0');
    colours.set(rgb, c);
  }
  return c;
}
export const fontOf = (key) => fonts[key] ??=
  `${key & 1 ? 'italic ' : ''}${key & 2 ? 'bold ' : ''}${(key >> 2) * ratio}px ${FONT_FAMILY}`;
// A font at CSS pixels, for measuring the program's texts.
export const cssFont = (px, bold, italic) =>
  `${italic ? 'italic ' : ''}${bold ? 'bold ' : ''}${px}px ${FONT_FAMILY}`;

// A context's colour and font are set only when they change (each set parses its string).
export function setColour(g, rgb) {
  if (g.rcColour !== rgb) { g.fillStyle = css(rgb); g.rcColour = rgb; }
}
export function setFont(g, f) {
  if (g.rcFont !== f) { g.font = f; g.rcFont = f; }
}
// A context as the page draws with it (again after a resize, which resets its state).
export function setUp(g) {
  g.imageSmoothingEnabled = false;
  g.textBaseline = 'alphabetic';
  g.rcColour = null;
  g.rcFont = null;
}
// The context's remembered font and colour are void (after a restore).
export function forgetState(g) {
  g.rcFont = null;
  g.rcColour = null;
}

// One context of its own for measuring texts, made at its first use.
let measurer = null;
export function measure(font, text) {
  measurer ??= document.createElement('canvas').getContext('2d');
  setFont(measurer, font);
  return measurer.measureText(text);
}
