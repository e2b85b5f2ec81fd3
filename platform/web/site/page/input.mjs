// Pointer and key input on the page handed to the program: the primary pointer's press, moves and
// release in client-area pixels, and keys typed on the page as virtual-key codes.
import { atClient } from './layers.mjs';
import { inMirror } from './mirror.mjs';

const vk = { ' ': 32, Enter: 13, Escape: 27, Tab: 9, Backspace: 8, ArrowLeft: 37, ArrowUp: 38,
             ArrowRight: 39, ArrowDown: 40, Shift: 16, Control: 17, Alt: 18 };

// The virtual-key code of a key event's key, or 0 for a key that has none here (the program never
// hears it).
export function keyCode(event) {
  if (Object.hasOwn(vk, event.key)) return vk[event.key];
  if (/^F([1-9]|1[0-2])$/.test(event.key)) return 111 + Number(event.key.slice(1));
  if (event.key.length === 1 && /[a-z0-9]/i.test(event.key)) return event.key.toUpperCase().charCodeAt(0);
  return 0;
}
// The shift state as the program takes it: shift 1, alt 2, control 4.
export const shiftState = (event) => (event.shiftKey ? 1 : 0) | (event.altKey ? 2 : 0) | (event.ctrlKey ? 4 : 0);

// From now on the program hears the page's input.
export function listen(program) {
  // The pointer event's kind (0 press, 1 move, 2 release, 3 cancel) and place.
  const toProgram = (kind) => (x, y) => program._rc_pointer(kind, x, y);
  const kinds = [toProgram(0), toProgram(1), toProgram(2), toProgram(3)];
  const point = (kind, e) => atClient(e.clientX, e.clientY, kinds[kind]);
  // The primary pointer only (left mouse button, first touch), over the client area or a mirror's
  // button on it: the program presses its drawn buttons. The release goes to the window's area
  // even outside it, so that a press released elsewhere is no click (and the browser's click then
  // goes to the area too, not to a mirror's button).
  const frame = document.getElementById('window');
  let pointer = null;
  frame.addEventListener('pointerdown', (e) => {
    if (!e.isPrimary || e.button !== 0 || pointer !== null) return;
    pointer = e.pointerId;
    frame.setPointerCapture(e.pointerId);
    e.preventDefault();
    point(0, e);
  });
  frame.addEventListener('pointermove', (e) => {
    if (e.pointerId === pointer) point(1, e);
  });
  frame.addEventListener('pointerup', (e) => {
    if (e.pointerId !== pointer) return;
    pointer = null;
    point(2, e);
  });
  frame.addEventListener('pointercancel', (e) => {
    if (e.pointerId !== pointer) return;
    pointer = null;
    point(3, e);
  });
  // Keys typed on the page (not in the mirror, whose buttons are the browser's own).
  document.addEventListener('keydown', (e) => {
    if (inMirror(e.target)) return;
    const code = keyCode(e);
    if (code === 0) return;
    program._rc_key(code, shiftState(e));
  });
}
