// What the page does for each command of its protocol with page.cpp: one handler a command of
// protocol.txt, taking that command's operands, and the replay of an event's buffer with them.
import { forgetPictures } from './atlas.mjs';
import { fill, flushRow, text } from './layers.mjs';
import { flushLabels, label } from './mirror.mjs';
import { defineText, forgetTexts, makeReplay } from './protocol.mjs';

export const handlers = {
  Fill: fill,
  Text: text,
  Define: defineText,
  // The texts' numbers start again: what is held with the old ones is done first.
  Forget() {
    flushRow();
    flushLabels();
    forgetTexts();
    forgetPictures();
  },
  // A label's mirror, changed after the drawing (see settleStyle in layers.mjs).
  MirrorLabel: label,
};

const replayCommands = makeReplay(handlers);

// Replays count commands of page.cpp's buffer from heap32[at] on (texts' bytes from heapu8[chars]
// on): one call for all the drawing of an event, then the mirror's labels.
export function replay(heap32, at, count, heapu8, chars) {
  replayCommands(heap32, at, count, heapu8, chars);
  flushRow();
  flushLabels();
}
