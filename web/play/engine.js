// @ts-check
// The solver in the page: starts the WebAssembly module and speaks binding.cpp's JSON requests.
import PlayEngine from './play-engine.js';

/** @typedef {number[]} Counts  persons by kind, in the description's order */
/** @typedef {{far: Counts, boatFar: boolean, state?: number}} Position  state: the engine's id */
/**
 * @typedef {object} Person
 * @property {string} label
 * @property {string} name
 * @property {string} the  as a sentence names one of them: "the goat", "husband A", "a son"
 * @property {number} count
 * @property {number} time
 * @property {boolean} rows
 * @property {string} picture  one emoji (or symbol) drawn for each of them, or ''
 */
/**
 * @typedef {object} Puzzle
 * @property {number} puzzle  the engine's handle
 * @property {string} name
 * @property {Person[]} persons
 * @property {number} capacity
 * @property {boolean} timed
 * @property {number|null} timeLimit
 * @property {Counts} goal
 * @property {string} goalPhrase  who the goal wants across, in words
 * @property {boolean} goalBoatFar  where the boat must end
 * @property {Position} start
 * @property {boolean} solvable
 */
/** @typedef {{error: string, line: number, column: number}} DescriptionError  line 0: not playable */
/**
 * @typedef {{legal: true, far: Counts, farPhrase: string, boatFar: boolean, state: number, line: string, minutes: number, goal: boolean,
 *            finish?: string}
 *   | {legal: false, sentence: string}} Crossing
 */
/**
 * What came before a crossing, and for a checked answer the direction it was written with.
 * @typedef {{number: number, previous?: Counts, minutes: number, over?: boolean}} Before
 */
/**
 * @typedef {object} Hint
 * @property {boolean} reachable
 * @property {number} [crossings]  crossings left on a shortest way
 * @property {string} [ways]  shortest ways on, in decimal
 * @property {number} [minutes]  timed: least minutes left
 * @property {string} [fastestWays]
 * @property {boolean} [withinLimit]
 * @property {{load: Counts, line: string} | null} [next]
 */
/**
 * @typedef {object} Answer
 * @property {boolean} solvable
 * @property {number} [minimumCrossings]
 * @property {string} [shortestWays]
 * @property {number} [minimumTime]
 * @property {string} [fastestWays]
 */

export class Engine {
  /** @param {import('./play-engine.js').PlayModule} module */
  constructor(module) {
    this.module = module;
  }

  /**
   * One request to the binding; a request it cannot read is a fault of the page and throws.
   * @param {object} request
   * @returns {any}
   */
  call(request) {
    const m = this.module;
    const text = JSON.stringify(request);
    const room = m.lengthBytesUTF8(text) + 1;
    const at = m._malloc(room);
    try {
      m.stringToUTF8(text, at, room);
      const answer = JSON.parse(m.UTF8ToString(m._rc_play(at)));
      if ('error' in answer && !('line' in answer)) throw new Error(`engine: ${answer.error}`);
      return answer;
    } finally {
      m._free(at);
    }
  }

  /**
   * @param {string} text  a description
   * @returns {Puzzle | DescriptionError}
   */
  load(text) { return this.call({ op: 'load', text }); }

  /**
   * @param {Puzzle} p @param {Position} at @param {Counts} load @param {Before} [before]
   * @returns {Crossing}
   */
  cross(p, at, load, before) { return this.call({ op: 'cross', puzzle: p.puzzle, ...at, load, ...before }); }

  /**
   * @param {Puzzle} p @param {Position} at @param {number} minutes  elapsed
   * @returns {Hint}
   */
  hint(p, at, minutes) { return this.call({ op: 'hint', puzzle: p.puzzle, ...at, minutes }); }

  /**
   * Why a journey of crossings crossings and minutes minutes may not end at a position, or ''.
   * @param {Puzzle} p @param {Position} at @param {number} crossings @param {number} minutes
   * @returns {string}
   */
  end(p, at, crossings, minutes) {
    return this.call({ op: 'end', puzzle: p.puzzle, ...at, crossings, minutes }).sentence;
  }

  /** @param {Puzzle} p @returns {Answer} */
  answer(p) { return this.call({ op: 'answer', puzzle: p.puzzle }); }

  /** @param {Puzzle} p */
  free(p) { this.call({ op: 'free', puzzle: p.puzzle }); }
}

/** @returns {Promise<Engine>} */
export async function startEngine() {
  return new Engine(await PlayEngine());
}
