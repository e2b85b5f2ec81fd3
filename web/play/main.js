// @ts-check
// The play page's start and wiring: the chosen puzzle, the game, and what each control does.
import { startEngine } from './engine.js';
import { Game } from './game.js';
import { Scene } from './scene.js';
import { examples } from './examples.js';
import { fragmentOf, textOf } from './share.js';
import { checkAnswer } from './answer.js';
import { statementOf, solvedSentence, hintSentence, printSheet, printSolution } from './words.js';

/** @param {string} id */
function $(id) {
  const element = document.getElementById(id);
  if (!element) throw new Error(`the page has no #${id}`);
  return element;
}

const engine = await startEngine();
const status = $('status');
/** @type {Game | null} */
let game = null;
/** @type {import('./engine.js').Answer} */
let answer = { solvable: false };
let description = '';
let showing = 0;  // bumped to stop a running "show me"

/** @param {string} text @param {boolean} [refused] */
function say(text, refused = false) {
  status.textContent = text;
  status.classList.toggle('refused', refused);
}

const scene = new Scene($('scene'), {
  step(kind, place) {
    if (!game) return;
    stopShowing();
    const message = game.step(kind, place === 'boat', place === 'far');
    if (message) {
      say(message, true);
      return;
    }
    const the = game.puzzle.persons[kind].the;
    const person = the.charAt(0).toUpperCase() + the.slice(1);
    const bank = game.position.boatFar ? 'far' : 'near';
    say(place === 'boat' ? `${person} steps out onto the ${bank} bank` : `${person} steps into the boat`);
    update(place === 'boat' ? { kind, place: bank } : { kind, place: 'boat' });
  },
  cross() {
    stopShowing();
    crossNow();
  },
});

function crossNow() {
  if (!game) return false;
  const result = game.cross();
  if (!result.legal) {
    say(`Not allowed: ${result.sentence}`, true);
    return false;
  }
  say(game.solved ? solvedSentence(game, answer)
    : `Crossing ${game.done.length}: ${result.line}. On the far bank: ${result.farPhrase || 'nobody'}.`);
  update(null);
  return true;
}

/** @param {{kind: number, place: import('./scene.js').Place} | null} focus */
function update(focus) {
  if (!game) return;
  scene.render(game, focus);
  $('counter').textContent = `Crossings: ${game.done.length}`;
  const p = game.puzzle;
  $('clock').textContent = p.timed
    ? `Time: ${game.minutes} minutes` + (p.timeLimit !== null ? ` of ${p.timeLimit}` : '') : '';
  const history = $('history');
  history.replaceChildren(...game.listing().map((line) => {
    const item = document.createElement('li');
    item.textContent = line;
    return item;
  }));
  $('undo').setAttribute('aria-disabled', String(game.done.length === 0));
  $('redo').setAttribute('aria-disabled', String(game.undone.length === 0));
}

/**
 * Opens a description; shows where it is wrong instead when the engine cannot read it.
 * @param {string} text
 * @returns {boolean}
 */
function open(text) {
  const loaded = engine.load(text);
  if ('error' in loaded) {
    $('load-error').textContent = loaded.line > 0
      ? `line ${loaded.line}, column ${loaded.column}: ${loaded.error}`
      : `this puzzle cannot be played: ${loaded.error}`;
    return false;
  }
  $('load-error').textContent = '';
  stopShowing();
  const which = examples.findIndex((e) => e.text === text);
  const choice = /** @type {HTMLSelectElement} */ ($('example'));
  const ownChoice = choice.querySelector('option[value="own"]');
  if (ownChoice instanceof HTMLOptionElement) ownChoice.hidden = which >= 0;
  choice.value = which >= 0 ? String(which) : 'own';
  if (game) engine.free(game.puzzle);
  description = text;
  game = new Game(engine, loaded);
  answer = engine.answer(loaded);
  /** @type {any} the description as the page reads its extras (source, comment) */
  let raw = {};
  try { raw = JSON.parse(text); } catch { /* the engine read it: the extras are only missing */ }
  const statement = statementOf(loaded, answer, raw);
  $('puzzle-name').textContent = statement.name;
  $('puzzle-source').textContent = statement.source;
  $('puzzle-text').textContent = statement.text;
  $('puzzle-terms').textContent = statement.terms;
  document.title = `${statement.name}: play a river-crossing puzzle`;
  $('share-link').setAttribute('value', '');
  (/** @type {HTMLInputElement} */ ($('share-link'))).value = '';
  $('verdict').replaceChildren();
  say(`${statement.name}: ${statement.terms}`);
  update(null);
  return true;
}

function stopShowing() { showing += 1; }

/** Plays a shortest (timed: fastest) way to the goal from here, a step at a time. */
async function showMe() {
  if (!game) return;
  const run = ++showing;
  const still = matchMedia('(prefers-reduced-motion: reduce)').matches;
  const pause = () => new Promise((resolve) => setTimeout(resolve, still ? 0 : 700));
  game.boat = game.boat.map(() => 0);
  while (game && !game.solved && run === showing) {
    const hint = game.hint();
    if (!hint.reachable || !hint.next) {
      say(hintSentence(game, hint));
      return;
    }
    game.boat = [...hint.next.load];
    update(null);
    if (!still) await pause();
    if (run !== showing) return;
    crossNow();
    if (!still) await pause();
  }
}

// The controls.
/** @param {string} id @param {() => void} action */
function onPress(id, action) {
  $(id).addEventListener('click', () => {
    if ($(id).getAttribute('aria-disabled') === 'true') return;
    action();
  });
}
onPress('undo', () => {
  stopShowing();
  const undone = game?.undo();
  if (undone) say(`Undone: ${undone.line}`);
  update(null);
});
onPress('redo', () => {
  stopShowing();
  const redone = game?.redo();
  if (redone) say(`Redone: ${redone.line}`);
  update(null);
});
onPress('restart', () => {
  stopShowing();
  game?.restart();
  say('Back at the start');
  update(null);
});
onPress('hint', () => {
  if (!game) return;
  say(hintSentence(game, game.hint()));
});
onPress('show', () => { showMe(); });
onPress('copy', async () => {
  if (!game) return;
  const text = game.listing().join('\n') + '\n';
  try {
    await navigator.clipboard.writeText(text);
    say('The crossings are copied, one a line');
  } catch {
    say('Copying is not allowed here: select the list and copy it');
  }
});
onPress('share', async () => {
  const link = new URL(location.href);
  link.hash = await fragmentOf(description);
  history.replaceState(null, '', link);
  const field = /** @type {HTMLInputElement} */ ($('share-link'));
  field.value = link.href;
  field.select();
  try {
    await navigator.clipboard.writeText(link.href);
    say('The link to this puzzle is copied');
  } catch {
    say('The link to this puzzle is in the box beside the button');
  }
});
onPress('check-answer', () => {
  if (!game) return;
  const text = (/** @type {HTMLTextAreaElement} */ ($('answer'))).value;
  const verdict = checkAnswer(engine, game.puzzle, answer, text);
  $('verdict').replaceChildren(...verdict.lines.map((line) => {
    const item = document.createElement('li');
    item.textContent = line;
    return item;
  }));
  $('verdict').classList.toggle('refused', !verdict.valid);
});
onPress('print-sheet', () => {
  if (game) printSheet($('sheet'), game, answer);
  print();
});
onPress('print-solution', () => {
  if (game) printSolution($('sheet'), game);
  print();
});

// Choosing a puzzle.
const select = /** @type {HTMLSelectElement} */ ($('example'));
for (const [i, example] of examples.entries()) {
  const option = document.createElement('option');
  option.value = String(i);
  let name = example.file;
  try { name = JSON.parse(example.text).name ?? name; } catch { /* the engine will say */ }
  option.textContent = name;
  select.append(option);
}
// Shown as the choice while the puzzle played is none of the examples.
const own = document.createElement('option');
own.value = 'own';
own.textContent = 'Your own puzzle';
own.hidden = true;
own.disabled = true;
select.append(own);
select.addEventListener('change', () => {
  if (select.value === 'own') return;
  if (open(examples[Number(select.value)].text)) forgetLink();
});
onPress('open-paste', () => {
  if (open((/** @type {HTMLTextAreaElement} */ ($('paste'))).value)) forgetLink();
});
$('file').addEventListener('change', async (event) => {
  const input = /** @type {HTMLInputElement} */ (event.target);
  const file = input.files?.[0];
  if (file && open(await file.text())) forgetLink();
});

/** The address no longer carries a puzzle once another is chosen (a reload keeps the new one out). */
function forgetLink() {
  if (location.hash) history.replaceState(null, '', location.pathname + location.search);
}

/** The puzzle the link carries, or the first example. */
async function openFromLink() {
  let text = null;
  try {
    text = await textOf(location.hash);
  } catch {
    $('load-error').textContent = 'the link is damaged: it carries no readable puzzle';
  }
  if (text !== null && open(text)) return;
  if (!game) open(examples[0].text);
}
addEventListener('hashchange', openFromLink);
await openFromLink();
document.body.dataset.ready = 'true';
// Offline once loaded, where the page is served (from disk there is no service worker, and the
// one-file page needs none).
if ('serviceWorker' in navigator && location.protocol.startsWith('http')) {
  navigator.serviceWorker.register('sw.js').catch(() => { /* the page works without it */ });
}
