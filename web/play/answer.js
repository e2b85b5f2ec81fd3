// @ts-check
// A proposed answer checked line by line: crossings written as listings write them ("FG -->",
// "<-- F", numbered rows too, headings and the last banks-only row skipped), each judged by the
// engine from where the ones before left the banks, with the engine's sentences.

/** @typedef {{number: number, over: boolean, load: number[]}} Written */

/**
 * The crossings of a text, or the first line that is none.
 * @param {import('./engine.js').Puzzle} p @param {string} text
 * @returns {{crossings: Written[]} | {error: string}}
 */
export function readAnswer(p, text) {
  if (p.persons.some((person) => person.label.length !== 1))
    return { error: 'answers are read one letter a person; this puzzle has longer labels' };
  /** @type {Written[]} */
  const crossings = [];
  const lines = text.split(/\r?\n/);
  for (const [i, line] of lines.entries()) {
    const words = line.replace(/-->/g, ' --> ').replace(/<--/g, ' <-- ').trim().split(/\s+/).filter(Boolean);
    const arrows = words.filter((w) => w === '-->' || w === '<--');
    if (arrows.length === 0) continue;  // blank, "Solution 1 (7 crossings)", the banks at the end
    if (arrows.length > 1) return { error: `line ${i + 1}: holds more than one crossing` };
    const at = words.findIndex((w) => w === '-->' || w === '<--');
    const over = words[at] === '-->';
    const letters = over ? words[at - 1] : words[at + 1];
    if (!letters) return { error: `line ${i + 1}: no one crosses (write one as 'FG -->' or '<-- F')` };
    const load = p.persons.map(() => 0);
    for (const letter of letters) {
      const k = p.persons.findIndex((person) => person.label === letter);
      if (k < 0) return { error: `line ${i + 1}: '${letter}' is nobody in this puzzle` };
      if (++load[k] > p.persons[k].count)
        return { error: `line ${i + 1}: '${letters}' names ${p.persons[k].name} more often than there are` };
    }
    crossings.push({ number: i + 1, over, load });
  }
  if (crossings.length === 0) return { error: 'the answer holds no crossing' };
  return { crossings };
}

/**
 * The verdict on an answer: one line a crossing ("1. FG --> ok"), the first refused with the
 * engine's sentence, then the end.
 * @param {import('./engine.js').Engine} engine @param {import('./engine.js').Puzzle} p
 * @param {import('./engine.js').Answer} answer @param {string} text
 * @returns {{lines: string[], valid: boolean}}
 */
export function checkAnswer(engine, p, answer, text) {
  const read = readAnswer(p, text);
  if ('error' in read) return { lines: [read.error], valid: false };
  const lines = [];
  let at = structuredClone(p.start), minutes = 0;
  /** @type {number[] | undefined} */
  let previous;
  for (const [i, c] of read.crossings.entries()) {
    const result = engine.cross(p, at, c.load, { number: i + 1, minutes, over: c.over, ...(previous ? { previous } : {}) });
    if (!result.legal) {
      lines.push(`crossing ${i + 1} (line ${c.number}): ${result.sentence}`);
      return { lines, valid: false };
    }
    lines.push(`crossing ${i + 1}: ${result.line}, allowed`);
    at = { far: result.far, boatFar: result.boatFar, state: result.state };
    minutes += result.minutes;
    previous = c.load;
  }
  const end = engine.end(p, at, read.crossings.length, minutes);
  if (end) {
    lines.push(`after crossing ${read.crossings.length}: ${end}`);
    return { lines, valid: false };
  }
  const n = read.crossings.length;
  lines.push(p.timed
    ? `valid: ${n} crossings, ${minutes} minutes; the least time is ${answer.minimumTime}`
    : `valid: ${n} crossings; ${n === answer.minimumCrossings ? 'shortest' : `the minimum is ${answer.minimumCrossings}`}`);
  return { lines, valid: true };
}
