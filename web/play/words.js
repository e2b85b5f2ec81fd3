// @ts-check
// What the page says about a puzzle and a game: its statement, a hint, the verdict at the goal,
// and the two printed sheets (the handout with an empty answer grid, a solution as a strip).

/** @typedef {import('./engine.js').Puzzle} Puzzle */
/** @typedef {import('./engine.js').Answer} Answer */
/** @typedef {import('./game.js').Game} Game */

/** @param {number} n @param {string} one @param {string} [many] */
export function count(n, one, many = `${one}s`) { return `${n} ${n === 1 ? one : many}`; }

/** @param {string} n @param {string} one @param {string} [many] */
function countOf(n, one, many = `${one}s`) { return `${n} ${n === '1' ? one : many}`; }

/** The labels of a group as a bank's picture shows them: "FG", "MMC". @param {Puzzle} p @param {number[]} group */
function labels(p, group) {
  return p.persons.map((person, k) => person.label.repeat(group[k])).join('');
}

/**
 * The puzzle told as a statement.
 * @param {Puzzle} p @param {Answer} answer @param {any} raw  the description as parsed
 */
export function statementOf(p, answer, raw) {
  const everyone = p.goal.every((n, k) => n === p.persons[k].count);
  const terms = [everyone ? 'Bring everyone to the far bank.'
    : `Bring ${p.goalPhrase} to the far bank.`,
  `The boat holds at most ${count(p.capacity, 'person')}.`];
  if (p.timed) terms.push('A crossing takes its slowest person\u2019s time.');
  if (p.timeLimit !== null) terms.push(`Do it within ${count(p.timeLimit, 'minute')}.`);
  if (!answer.solvable) terms.push('This puzzle has no solution.');
  return {
    name: typeof raw?.name === 'string' ? raw.name : p.name,
    source: typeof raw?.source === 'string' ? `Source: ${raw.source}` : '',
    text: typeof raw?.comment === 'string' ? raw.comment : '',
    terms: terms.join(' '),
  };
}

/** At the goal: "solved in 9 crossings; the minimum is 7, reached in 2 ways". @param {Game} game @param {Answer} answer */
export function solvedSentence(game, answer) {
  const made = game.done.length;
  if (game.puzzle.timed && answer.minimumTime !== undefined) {
    return `solved in ${count(made, 'crossing')} and ${count(game.minutes, 'minute')}; the least time is ` +
      `${answer.minimumTime}, reached in ${countOf(answer.fastestWays ?? '0', 'way')}` +
      (game.finish ? `; but ${game.finish}` : '');
  }
  return `solved in ${count(made, 'crossing')}; the minimum is ${answer.minimumCrossings}, ` +
    `reached in ${countOf(answer.shortestWays ?? '0', 'way')}`;
}

/** @param {Game} game @param {import('./engine.js').Hint} hint */
export function hintSentence(game, hint) {
  if (game.solved) return 'The puzzle is solved.';
  if (!hint.reachable || !hint.next)
    return game.done.length ? 'From here the goal can no longer be reached: undo or restart.'
      : 'The goal cannot be reached: this puzzle has no solution.';
  const p = game.puzzle;
  if (p.timed) {
    const late = hint.withinLimit === false
      ? ` That is over the limit of ${p.timeLimit}: the goal can no longer be reached in time.` : '';
    return `Next: ${hint.next.line}. At least ${count(hint.minutes ?? 0, 'minute')} to go, ` +
      `in ${countOf(hint.fastestWays ?? '0', 'fastest way')}; ` +
      `${count(hint.crossings ?? 0, 'crossing')} at least, in ${countOf(hint.ways ?? '0', 'shortest way')}.` + late;
  }
  return `Next: ${hint.next.line}. ${count(hint.crossings ?? 0, 'crossing')} to go, ` +
    `in ${countOf(hint.ways ?? '0', 'shortest way')}.`;
}

/** The sheet emptied for what follows the statement (which prints itself). @param {HTMLElement} sheet @param {Game} game */
function heading(sheet, game) {
  sheet.replaceChildren();
  return game.puzzle;
}

/** The handout: the statement and an empty grid for the answer. @param {HTMLElement} sheet @param {Game} game @param {Answer} answer */
export function printSheet(sheet, game, answer) {
  heading(sheet, game);
  const table = document.createElement('table');
  table.className = 'grid';
  const head = table.createTHead().insertRow();
  for (const title of ['Crossing', 'Near bank', 'Boat', 'Far bank']) {
    const cell = document.createElement('th');
    cell.textContent = title;
    head.append(cell);
  }
  const body = table.createTBody();
  const rows = Math.max(8, (answer.minimumCrossings ?? 8) + 4);
  for (let i = 1; i <= rows; ++i) {
    const row = body.insertRow();
    row.insertCell().textContent = String(i);
    for (let c = 0; c < 3; ++c) row.insertCell();
  }
  sheet.append(table);
}

const svgNamespace = 'http://www.w3.org/2000/svg';  // (scene.js has its SVG: the one-file page joins them)

/**
 * A small picture of the banks: the near bank's labels, the water with the boat on its side,
 * the far bank's labels.
 * @param {string} near @param {string} far @param {boolean} boatFar
 */
function bankPicture(near, far, boatFar) {
  const svg = document.createElementNS(svgNamespace, 'svg');
  svg.setAttribute('viewBox', '0 0 150 40');
  svg.setAttribute('width', '150');
  svg.setAttribute('height', '40');
  /** @param {string} tag @param {Record<string, string | number>} attributes @param {string} [text] */
  const add = (tag, attributes, text) => {
    const shape = document.createElementNS(svgNamespace, tag);
    for (const [name, value] of Object.entries(attributes)) shape.setAttribute(name, String(value));
    if (text !== undefined) shape.textContent = text;
    svg.append(shape);
  };
  add('rect', { x: 0, y: 0, width: 55, height: 40, fill: '#e4efd6', stroke: '#000' });
  add('rect', { x: 55, y: 0, width: 40, height: 40, fill: '#dcebf6', stroke: '#000' });
  add('rect', { x: 95, y: 0, width: 55, height: 40, fill: '#e4efd6', stroke: '#000' });
  add('path', { d: boatFar ? 'M74 18h18l-3 7h-12z' : 'M58 18h18l-3 7h-12z', fill: '#000' });
  const size = Math.max(near.length, far.length) > 6 ? 9 : 12;
  add('text', { x: 27.5, y: 25, 'text-anchor': 'middle', 'font-size': size, 'font-family': 'monospace' }, near);
  add('text', { x: 122.5, y: 25, 'text-anchor': 'middle', 'font-size': size, 'font-family': 'monospace' }, far);
  return svg;
}

/** A shortest (timed: fastest) solution from the start as a strip of small banks. @param {HTMLElement} sheet @param {Game} game */
export function printSolution(sheet, game) {
  const p = heading(sheet, game);
  const strip = document.createElement('ol');
  strip.className = 'strip';
  let at = structuredClone(p.start), minutes = 0;
  const everyone = p.persons.map((person) => person.count);
  /** @param {string} line */
  const picture = (line) => {
    const item = document.createElement('li');
    const near = everyone.map((n, k) => n - at.far[k]);
    item.append(bankPicture(labels(p, near), labels(p, at.far), at.boatFar));
    const caption = document.createElement('span');
    caption.className = 'caption';
    caption.textContent = line ? `(${line})` : '(start)';
    item.append(caption);
    strip.append(item);
  };
  picture('');
  for (let step = 0; step < 1000; ++step) {
    const hint = game.engine.hint(p, at, minutes);
    if (!hint.reachable || !hint.next) break;
    const crossed = game.engine.cross(p, at, hint.next.load);
    if (!crossed.legal) break;
    at = { far: crossed.far, boatFar: crossed.boatFar, state: crossed.state };
    minutes += crossed.minutes;
    picture(crossed.line);
    if (crossed.goal) break;
  }
  sheet.append(strip);
}
