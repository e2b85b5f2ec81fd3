// @ts-check
// One game of a puzzle: the position, who sits in the boat, the crossings made and undone. No
// DOM; every rule is the engine's.

/** @typedef {import('./engine.js').Counts} Counts */
/** @typedef {import('./engine.js').Position} Position */
/** @typedef {{line: string, load: Counts, from: Position, to: Position, minutes: number}} Done */

/** @param {Counts} a @param {Counts} b */
export function sameCounts(a, b) {
  return a.length === b.length && a.every((n, k) => n === b[k]);
}

export class Game {
  /**
   * @param {import('./engine.js').Engine} engine
   * @param {import('./engine.js').Puzzle} puzzle
   */
  constructor(engine, puzzle) {
    this.engine = engine;
    this.puzzle = puzzle;
    /** @type {Position} */
    this.position = structuredClone(puzzle.start);
    /** @type {Counts} who is aboard, from the boat's bank */
    this.boat = puzzle.persons.map(() => 0);
    /** @type {Done[]} */
    this.done = [];
    /** @type {Done[]} undone crossings, the next to redo last */
    this.undone = [];
    this.finish = '';
  }

  /** Minutes taken so far (timed puzzles). */
  get minutes() { return this.done.reduce((sum, d) => sum + d.minutes, 0); }

  get solved() {
    return this.position.boatFar === this.puzzle.goalBoatFar && sameCounts(this.position.far, this.puzzle.goal);
  }

  /**
   * How many of kind k stand on a bank, not counting those in the boat.
   * @param {number} k @param {boolean} far
   */
  onBank(k, far) {
    const there = far ? this.position.far[k] : this.puzzle.persons[k].count - this.position.far[k];
    return there - (far === this.position.boatFar ? this.boat[k] : 0);
  }

  /**
   * A person of kind k steps into the boat from a bank, or out of it (fromBoat). Returns what
   * stops it, or the empty string.
   * @param {number} k @param {boolean} fromBoat @param {boolean} far  the bank stepped from
   */
  step(k, fromBoat, far) {
    const person = this.puzzle.persons[k];
    if (this.solved) return 'the puzzle is solved: undo or restart to play on';
    if (fromBoat) {
      if (this.boat[k] === 0) return `${person.the} is not in the boat`;
      this.boat[k] -= 1;
      return '';
    }
    if (far !== this.position.boatFar)
      return `${person.the} is on the ${far ? 'far' : 'near'} bank and the boat at the ` +
        `${far ? 'near' : 'far'} bank`;
    if (this.onBank(k, far) === 0) return `${person.the} is not on that bank`;
    this.boat[k] += 1;
    return '';
  }

  /**
   * Crosses with whoever is in the boat, when the rules allow it.
   * @returns {import('./engine.js').Crossing}
   */
  cross() {
    if (this.solved) return { legal: false, sentence: 'the puzzle is solved already' };
    const previous = this.done.at(-1)?.load;
    const answer = this.engine.cross(this.puzzle, this.position, this.boat,
                                     { number: this.done.length + 1, minutes: this.minutes,
                                       ...(previous ? { previous } : {}) });
    if (!answer.legal) return answer;
    /** Why the end breaks a rule (a time limit passed), or empty. */
    this.finish = answer.finish ?? '';
    this.done.push({ line: answer.line, load: [...this.boat], from: this.position,
                     to: { far: answer.far, boatFar: answer.boatFar, state: answer.state }, minutes: answer.minutes });
    this.undone = [];
    this.position = { far: answer.far, boatFar: answer.boatFar, state: answer.state };
    this.boat = this.boat.map(() => 0);
    return answer;
  }

  /** @returns {Done | undefined} the crossing undone */
  undo() {
    const last = this.done.pop();
    if (!last) return undefined;
    this.undone.push(last);
    this.finish = '';
    this.position = last.from;
    this.boat = this.boat.map(() => 0);
    return last;
  }

  /** @returns {Done | undefined} the crossing made again */
  redo() {
    const next = this.undone.pop();
    if (!next) return undefined;
    this.done.push(next);
    this.position = next.to;
    this.boat = this.boat.map(() => 0);
    return next;
  }

  restart() {
    this.position = structuredClone(this.puzzle.start);
    this.boat = this.boat.map(() => 0);
    this.done = [];
    this.undone = [];
    this.finish = '';
  }

  /** The crossings made, one a line as listings write them (what `crossings --check` reads). */
  listing() { return this.done.map((d) => d.line); }

  hint() { return this.engine.hint(this.puzzle, this.position, this.minutes); }
}
