// The page's side of its protocol with page.cpp: the replay of a command buffer, each command's
// opcode and operand count taken from the protocol's generated table (protocol.txt, as page.cpp's
// are), and the program's texts by the numbers the buffer defines.
import { COMMANDS } from './protocol_table.mjs';

// A handler takes at most this many operands (the replay's calls below spell each count out).
const MOST_OPERANDS = 11;

// The replay of the commands `commands` lists ({ name, code, operands }), each handed to the
// handler of its name with its operands as arguments. Every command needs a handler taking exactly
// its operands, and every handler a command: a command added to protocol.txt and not handled here,
// or handled with the wrong operands, stops the page at its start, not a press later.
export function makeReplay(handlers, commands = COMMANDS) {
  const run = [], sizes = [];
  for (const { name, code, operands } of commands) {
    const handler = handlers[name];
    if (typeof handler !== 'function') throw new Error(`the page has no handler for command ${name}`);
    if (handler.length !== operands.length) {
      throw new Error(`command ${name} has ${operands.length} operands (${operands.join(' ')}), ` +
                      `its handler takes ${handler.length}`);
    }
    if (operands.length > MOST_OPERANDS) throw new Error(`command ${name} has more than ${MOST_OPERANDS} operands`);
    run[code] = handler;
    sizes[code] = 1 + operands.length;
  }
  for (const name of Object.keys(handlers)) {
    if (!commands.some((c) => c.name === name)) throw new Error(`the page handles ${name}, which is no command`);
  }
  // Replays count 32-bit words of commands from h[at] on, texts' bytes from heapu8[chars] on.
  return function replay(h, at, count, heapu8, chars) {
    const end = at + count;
    bytes = heapu8;
    bytesAt = chars;
    while (at < end) {
      const op = h[at], f = run[op];
      if (f === undefined) throw new Error(`unknown drawing command ${op} at word ${at}`);
      const i = at + 1;
      at += sizes[op];
      if (at > end) throw new Error(`drawing command ${op} runs past the buffer's end`);
      switch (sizes[op]) {
        case 1: f(); break;
        case 2: f(h[i]); break;
        case 3: f(h[i], h[i + 1]); break;
        case 4: f(h[i], h[i + 1], h[i + 2]); break;
        case 5: f(h[i], h[i + 1], h[i + 2], h[i + 3]); break;
        case 6: f(h[i], h[i + 1], h[i + 2], h[i + 3], h[i + 4]); break;
        case 7: f(h[i], h[i + 1], h[i + 2], h[i + 3], h[i + 4], h[i + 5]); break;
        case 8: f(h[i], h[i + 1], h[i + 2], h[i + 3], h[i + 4], h[i + 5], h[i + 6]); break;
        case 9: f(h[i], h[i + 1], h[i + 2], h[i + 3], h[i + 4], h[i + 5], h[i + 6], h[i + 7]); break;
        case 10: f(h[i], h[i + 1], h[i + 2], h[i + 3], h[i + 4], h[i + 5], h[i + 6], h[i + 7], h[i + 8]); break;
        case 11:
          f(h[i], h[i + 1], h[i + 2], h[i + 3], h[i + 4], h[i + 5], h[i + 6], h[i + 7], h[i + 8], h[i + 9]);
          break;
        default:
          f(h[i], h[i + 1], h[i + 2], h[i + 3], h[i + 4], h[i + 5], h[i + 6], h[i + 7], h[i + 8], h[i + 9],
            h[i + 10]);
      }
    }
  };
}

// The program's texts by their numbers: the buffer defines each once by its bytes (Define: its
// number, where its bytes start in the replay's chars and how many), and names it from then on.
let texts = [];
let bytes = null, bytesAt = 0;
const decoder = new TextDecoder();
export function defineText(id, offset, length) {
  const from = bytesAt + offset;
  texts[id] = decoder.decode(bytes.subarray(from, from + length));
}
export const textOf = (id) => texts[id];
// Every number is void from here on.
export function forgetTexts() {
  texts = [];
}
