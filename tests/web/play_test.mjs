// Browser tests of the play page (site/play/): headless Chromium driven through puppeteer-core,
// every figure and sentence compared with what the crossings built here says at test time.
// Usage: node play_test.mjs GROUP SITE_DIR CROSSINGS EXAMPLES_DIR
//   play           wolf, goat and cabbage to the goal by mouse, by keyboard alone, by touch on a phone
//   rules          refused crossings show --check's sentence; undo, redo, restart
//   hints          a random walk through three examples: every hint against crossings
//   share          a shared link reopens the puzzle in a new tab; offline once loaded; a broken
//                  description's place
//   accessibility  axe-core in light and dark; no horizontal scroll at 360 px; 44 px targets
//   onefile        the one-file build played from disk (file://) in Chromium (and Firefox ESR)
//   examples       every example solved by Show me, against crossings --shortest and --check
import { strict as assert } from 'node:assert';
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';
import { serve, launch } from './page_support.mjs';

const [group, site, crossings, examplesDir] = process.argv.slice(2);
if (!group || !site || !crossings || !examplesDir) {
  console.error('usage: node play_test.mjs play|rules|hints|share|accessibility|onefile|examples SITE_DIR CROSSINGS EXAMPLES_DIR');
  process.exit(2);
}
const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'play-test-'));

/** The description of an example, as text and parsed. */
function example(file) {
  const text = fs.readFileSync(path.join(examplesDir, file), 'utf8');
  return { file, text, raw: JSON.parse(text) };
}

/** crossings on a description text: its exit status and output. */
function run(text, args, input = '') {
  const file = path.join(tmp, `d${Math.random().toString(36).slice(2)}.json`);
  fs.writeFileSync(file, text);
  const r = spawnSync(crossings, ['--puzzle', file, ...args], { input, encoding: 'utf8' });
  return { status: r.status, out: r.stdout, err: r.stderr, file };
}

/** crossings --shortest --format json on a description. */
function shortest(text) {
  const r = run(text, ['--shortest', '--format', 'json']);
  assert.equal(r.status, 0, r.err);
  return JSON.parse(r.out);
}

/** The crossings of crossings' first shortest solution, as listing lines ("FG -->", "<-- F"). */
function firstShortest(text) {
  const s = shortest(text);
  const first = s.first_shortest ?? s.first ?? s.solution;
  assert.ok(first, `no first shortest solution in ${JSON.stringify(s)}`);
  return first.crossings.map((c) => c.direction === 'over' ? `${c.load} -->` : `<-- ${c.load}`);
}

// The play page served (or, with url, that address) in a fresh browser (by default Chromium).
async function openPlay(viewport = { width: 1000, height: 900 }, { emulate, url, browser: start } = {}) {
  const server = await serve(path.resolve(site));
  const browser = await (start ?? launch)();
  const page = await browser.newPage();
  await page.setViewport(viewport);
  if (emulate) await page.emulateMediaFeatures(emulate);
  const errors = [];
  // A script that fails to start is told at once, not after the wait for the page.
  const failed = new Promise((_, reject) => page.on('pageerror', (e) => {
    errors.push(String(e));
    reject(new Error(`the play page failed: ${e}`));
  }));
  failed.catch(() => {});
  await page.goto(url ?? `${server.url}play/`);
  await Promise.race([page.waitForSelector('body[data-ready]', { timeout: 30000 }), failed]);
  return {
    page, browser, server,
    status: () => page.$eval('#status', (e) => e.textContent),
    history: () => page.$$eval('#history li', (items) => items.map((i) => i.textContent)),
    async choose(file) {
      const index = await page.$$eval('#example option', (options, name) =>
        options.findIndex((o) => o.textContent === name), example(file).raw.name);
      assert.ok(index >= 0, `${file} is not among the examples`);
      await page.select('#example', String(index));
    },
    async close() {
      await browser.close();
      server.close();
      assert.deepEqual(errors, [], 'errors on the page');
    },
  };
}

/** The kind index of each label of a load ("FG" -> [0, 2]) in a description. */
function kindsOf(raw, letters) {
  return [...letters].map((l) => {
    const k = raw.persons.findIndex((p) => p.label === l);
    assert.ok(k >= 0, `no person labelled ${l}`);
    return k;
  });
}

/** Parses a listing line: its load's letters and whether it goes over. */
function parseLine(line) {
  const over = line.endsWith('-->');
  return { over, letters: line.replace('-->', '').replace('<--', '').replace(/\s/g, '') };
}

/** Plays the lines by one way of pressing (press(selector) presses the element it names). */
async function playLines(p, raw, lines, press) {
  for (const line of lines) {
    const { over, letters } = parseLine(line);
    for (const k of kindsOf(raw, letters))
      await press(`button.person[data-kind="${k}"][data-place="${over ? 'near' : 'far'}"]`);
    await press('button.cross');
  }
}

/** The answers crossings gives and the page must show at the goal. */
function solvedText(text, made) {
  const s = shortest(text);
  return `solved in ${made} crossings; the minimum is ${s.minimum_crossings}, reached in ` +
    `${s.shortest_solutions} ${String(s.shortest_solutions) === '1' ? 'way' : 'ways'}`;
}

async function assertSolved(p, wgc, lines, how) {
  assert.equal(await p.status(), solvedText(wgc.text, lines.length), how);
  const history = await p.history();
  assert.deepEqual(history, lines, `${how}: the history`);
  const check = run(wgc.text, ['--check', '-'], history.join('\n') + '\n');
  assert.equal(check.status, 0, `${how}: crossings --check refuses the page's history: ${check.out}`);
  assert.match(check.out, new RegExp(`^valid: ${lines.length} crossings`), how);
}

async function play() {
  const wgc = example('wolf-goat-cabbage.json');
  const lines = firstShortest(wgc.text);

  // By mouse.
  let p = await openPlay();
  await playLines(p, wgc.raw, lines, (selector) => p.page.click(selector));
  await assertSolved(p, wgc, lines, 'by mouse');
  // Copy the crossings: what lands on the clipboard is the history, one crossing a line.
  await p.browser.defaultBrowserContext().overridePermissions(new URL(p.page.url()).origin, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
  await p.page.click('#copy');
  await p.page.waitForFunction(() => /copied/.test(document.getElementById('status')?.textContent ?? ''));
  assert.equal(await p.page.evaluate(() => navigator.clipboard.readText()), lines.join('\n') + '\n');
  // A longer way (there and back first): the verdict tells the minimum apart from the crossings made.
  await p.page.click('#restart');
  const longer = [lines[0], `<-- ${parseLine(lines[0]).letters}`, ...lines];
  await playLines(p, wgc.raw, longer, (selector) => p.page.click(selector));
  assert.equal(await p.status(), solvedText(wgc.text, longer.length), 'a longer way');
  await p.close();

  // By keyboard alone: Tab into the river, arrows to the button, Space for a person and Enter
  // to cross; every button reached shows its focus.
  p = await openPlay();
  const focusIs = (selector) => p.page.evaluate((s) => document.activeElement?.matches(s) ?? false, selector);
  await playLines(p, wgc.raw, lines, async (selector) => {
    for (let tabs = 0; !(await p.page.evaluate(() => !!document.activeElement?.closest('#scene'))); ++tabs) {
      assert.ok(tabs < 40, 'Tab never reaches the river');
      await p.page.keyboard.press('Tab');
    }
    for (let arrows = 0; !(await focusIs(selector)); ++arrows) {
      assert.ok(arrows < 20, `the arrows never reach ${selector}`);
      await p.page.keyboard.press('ArrowRight');
    }
    const outline = await p.page.evaluate(() => {
      const style = getComputedStyle(/** @type {Element} */ (document.activeElement));
      return { style: style.outlineStyle, width: parseFloat(style.outlineWidth) };
    });
    assert.ok(outline.style !== 'none' && outline.width >= 2, `no visible focus on ${selector}`);
    await p.page.keyboard.press(selector === 'button.cross' ? 'Enter' : 'Space');
  });
  await assertSolved(p, wgc, lines, 'by keyboard');
  await p.close();

  // By touch on a phone.
  p = await openPlay({ width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 3 });
  await playLines(p, wgc.raw, lines, async (selector) => {
    const element = await p.page.$(selector);
    await element.scrollIntoView();
    const box = await element.boundingBox();
    await p.page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
  });
  await assertSolved(p, wgc, lines, 'by touch');
  await p.close();

  // Show me, from two crossings in, under reduced motion (no animation, no waiting): a shortest
  // way on, which crossings --check accepts as shortest.
  p = await openPlay(undefined, { emulate: [{ name: 'prefers-reduced-motion', value: 'reduce' }] });
  await playLines(p, wgc.raw, lines.slice(0, 2), (selector) => p.page.click(selector));
  await p.page.click('#show');
  await p.page.waitForFunction(() => /^solved/.test(document.getElementById('status')?.textContent ?? ''), { timeout: 5000 });
  const shown = await p.history();
  assert.deepEqual(shown.slice(0, 2), lines.slice(0, 2));
  assert.equal(shown.length, lines.length, 'show me took a longer way');
  const check = run(wgc.text, ['--check', '-'], shown.join('\n') + '\n');
  assert.match(check.out, /^shortest: yes/m, `show me: ${check.out}`);

  // Printing (the print dialog left out): a solution as a strip of banks, one a crossing, that
  // crossings --check finds shortest; the handout's empty grid; only the statement and the
  // sheet on paper.
  await p.page.evaluate(() => { window.print = () => {}; });
  await p.page.click('#print-solution');
  const strip = await p.page.$$eval('#sheet .strip li', (items) => items.map((i) => i.textContent));
  assert.equal(strip.length, lines.length + 1, 'the strip: the start and a picture after each crossing');
  const stripLines = strip.slice(1).map((t) => /\((.*)\)$/.exec(t)?.[1] ?? '');
  const stripCheck = run(wgc.text, ['--check', '-'], stripLines.join('\n') + '\n');
  assert.match(stripCheck.out, /^shortest: yes/m, `the printed solution: ${stripCheck.out}`);
  await p.page.click('#print-sheet');
  const grid = await p.page.$$eval('#sheet table.grid tbody tr', (rows) => rows.map((r) => [...r.cells].map((c) => c.textContent)));
  assert.ok(grid.length >= lines.length, 'the answer grid has a row for every crossing of a shortest answer');
  assert.ok(grid.every((row, i) => row[0] === String(i + 1) && row.slice(1).every((c) => c === '')), 'the grid is empty');
  await p.page.emulateMediaType('print');
  const shownOnPaper = await p.page.evaluate(() => ['statement', 'play', 'choose', 'sheet'].map((id) =>
    getComputedStyle(/** @type {Element} */ (document.getElementById(id))).display !== 'none'));
  assert.deepEqual(shownOnPaper, [true, false, false, true], 'on paper: statement, sheet');
  await p.close();
}

/** The sentence crossings --check gives for the last of lines, without "crossing N: ". */
function checkSentence(text, lines) {
  const r = run(text, ['--check', '-'], lines.join('\n') + '\n');
  assert.equal(r.status, 1, `crossings --check accepts ${lines.join(', ')}: ${r.out}${r.err}`);
  const match = new RegExp(`^crossing ${lines.length}: (.*)$`, 'm').exec(r.out);
  assert.ok(match, `crossings --check does not refuse crossing ${lines.length}: ${r.out}`);
  return match[1];
}

/** Who is on the far bank after lines, by kind: each crossing over brings its load, each back
 * takes it away. */
function farAfter(d, lines) {
  const far = d.raw.persons.map(() => 0);
  for (const line of lines) {
    const { over, letters } = parseLine(line);
    for (const k of kindsOf(d.raw, letters)) far[k] += over ? 1 : -1;
  }
  return far;
}

async function rules() {
  // [example, crossings made first, the crossing refused]
  const cases = [
    ['wolf-goat-cabbage.json', [], 'FW -->'],
    ['wolf-goat-cabbage.json', [], 'G -->'],
    ['wolf-goat-cabbage.json', ['FG -->'], '<-- G'],
    ['missionaries-3.json', ['CC -->', '<-- C'], 'MM -->'],
    ['missionaries-3.json', ['CC -->', '<-- C'], 'MC -->'],
    ['couples-3.json', [], 'Ab -->'],
    ['family-policeman-thief.json', [], null],
  ];
  const p = await openPlay();
  for (const [file, before, refusedLine] of cases) {
    const d = example(file);
    await p.choose(file);
    let refused = refusedLine;
    if (refused === null) {  // the thief alone: crosses only with the policeman
      const thief = d.raw.persons.find((q) => /thief/.test(q.name));
      refused = `${thief.label} -->`;
    }
    await playLines(p, d.raw, before, (s) => p.page.click(s));
    if (before.length) {
      // Each crossing is announced, with who is on the far bank now.
      const said = await p.status();
      assert.ok(said.startsWith(`Crossing ${before.length}: ${before.at(-1)}. On the far bank: `), said);
      const far = farAfter(d, before);
      d.raw.persons.forEach((q, k) => assert.equal(said.includes(q.name), far[k] > 0, `${file}: ${q.name} in "${said}"`));
    }
    const { letters } = parseLine(refused);
    const place = parseLine(refused).over ? 'near' : 'far';
    for (const k of kindsOf(d.raw, letters)) await p.page.click(`button.person[data-kind="${k}"][data-place="${place}"]`);
    await p.page.click('button.cross');
    const expected = checkSentence(d.text, [...before, refused]);
    assert.equal(await p.status(), `Not allowed: ${expected}`, `${file}: ${refused}`);
    // Not made: the history holds only what came before, the persons still in the boat.
    assert.deepEqual(await p.history(), before, `${file}: a refused crossing was made`);
    assert.equal(await p.page.$$eval('button.person[data-place="boat"]', (b) => b.length), letters.length);
    // Everyone is shown once: on a bank or in the boat.
    const shown = await p.page.$$eval('button.person', (b) => b.map((x) => Number(/** @type {HTMLElement} */ (x).dataset.kind)));
    assert.deepEqual(d.raw.persons.map((_, k) => shown.filter((x) => x === k).length), d.raw.persons.map((q) => q.count ?? 1),
      `${file}: persons shown, by kind`);
  }

  // Pasted answers: each verdict line names the crossing and gives --check's sentence for it.
  const wgcLines = firstShortest(example('wolf-goat-cabbage.json').text);
  const bridge = example('bridge-and-torch.json');
  const fastest = firstShortest(bridge.text);
  // The bridge with a minute less than its fastest schedule takes.
  const tooLate = JSON.stringify({ ...bridge.raw, name: 'Bridge and torch, too late', time_limit: shortest(bridge.text).minimum_time - 1 });
  const answers = [  // [example or description, answer, what --check's verdict starts with]
    ['wolf-goat-cabbage.json', wgcLines, null],
    ['wolf-goat-cabbage.json', [...wgcLines.slice(0, 3), wgcLines[2]], 'crossing 4'],
    ['wolf-goat-cabbage.json', wgcLines.slice(0, 2), 'after crossing 2'],
    ['wolf-goat-cabbage.json', [...wgcLines, '<-- F'], `crossing ${wgcLines.length + 1}`],
    [tooLate, fastest, `after crossing ${fastest.length}`],
  ];
  for (const [file, lines, refused] of answers) {
    const d = file.endsWith('.json') ? example(file) : { text: file };
    if (file.endsWith('.json')) {
      await p.choose(file);
    } else {
      if (!(await p.page.$eval('#own', (e) => /** @type {HTMLDetailsElement} */ (e).open))) await p.page.click('#own summary');
      await p.page.$eval('#paste', (e, t) => { /** @type {HTMLTextAreaElement} */ (e).value = t; }, file);
      await p.page.click('#open-paste');
    }
    const pasted = lines.map((line, i) => `${i + 1}  ${line}`).join('\n');  // numbered rows read too
    await p.page.$eval('#answer', (e, t) => { /** @type {HTMLTextAreaElement} */ (e).value = t; }, pasted);
    await p.page.click('#check-answer');
    const verdict = await p.page.$$eval('#verdict li', (items) => items.map((i) => i.textContent));
    const r = run(d.text, ['--check', '-'], lines.join('\n') + '\n');
    if (refused === null) {
      assert.equal(r.status, 0, r.out);
      assert.match(r.out, /^shortest: yes/m);
      assert.equal(verdict.at(-1), `valid: ${lines.length} crossings; shortest`, file);
      assert.equal(verdict.length, lines.length + 1);
    } else {
      assert.equal(r.status, 1, `${file}: --check accepts ${lines}`);
      const line = r.out.trim();
      assert.ok(line.startsWith(`${refused}: `), line);
      const sentence = line.slice(refused.length + 2);
      const shown = verdict.at(-1);
      assert.ok(shown.startsWith(refused) && shown.endsWith(`: ${sentence}`),
        `${file}: the page says "${shown}", --check "${line}"`);
    }
  }

  // A timed puzzle played past its limit: the clock against the limit, and at the far bank the
  // verdict with --check's sentence on the end.
  {
    const d = example('bridge-and-torch-15.json');
    const slow = ['18 -->', '<-- 1', '15 -->', '<-- 1', '12 -->'];
    await p.choose(d.file);
    const minutesOf = (line) => Math.max(...kindsOf(d.raw, parseLine(line).letters).map((k) => d.raw.persons[k].time));
    // The fastest schedule keeps to the limit exactly (every hint on the way within it).
    const fastest15 = firstShortest(d.text);
    for (const [i, line] of fastest15.slice(0, -1).entries()) {
      await playLines(p, d.raw, [line], (sel) => p.page.click(sel));
      await p.page.click('#hint');
      const far = await p.page.$$eval('.bank.far button.person', (b) => b.map((x) => Number(/** @type {HTMLElement} */ (x).dataset.kind)));
      assert.equal(graphAnswer(d, d.raw.persons.map((_, k) => far.filter((x) => x === k).length), i % 2 === 0).minimum_time +
        fastest15.slice(0, i + 1).reduce((sum, l) => sum + minutesOf(l), 0), d.raw.time_limit, 'not a fastest schedule');
      assert.doesNotMatch(await p.status(), /can no longer be reached in time/, `on the fastest schedule after ${line}`);
    }
    await p.page.click('#restart');
    let minutes = 0;
    for (const [i, line] of slow.entries()) {
      await playLines(p, d.raw, [line], (sel) => p.page.click(sel));
      minutes += minutesOf(line);
      assert.equal(await p.page.$eval('#clock', (e) => e.textContent), `Time: ${minutes} minutes of ${d.raw.time_limit}`);
      if (i === slow.length - 1) break;
      // The hint tells when the limit can no longer be kept: the minutes so far and the least
      // still needed (by crossings' graph) beyond it.
      await p.page.click('#hint');
      const far = await p.page.$$eval('.bank.far button.person', (b) => b.map((x) => Number(/** @type {HTMLElement} */ (x).dataset.kind)));
      const left = graphAnswer(d, d.raw.persons.map((_, k) => far.filter((x) => x === k).length), i % 2 === 0).minimum_time;
      assert.equal(/can no longer be reached in time/.test(await p.status()), minutes + left > d.raw.time_limit,
        `after ${line}: ${await p.status()}`);
    }
    const r = run(d.text, ['--check', '-'], slow.join('\n') + '\n');
    const sentence = /^after crossing 5: (.*)$/m.exec(r.out)?.[1];
    assert.ok(sentence, r.out);
    const s = shortest(d.text);
    assert.equal(await p.status(), `solved in 5 crossings and ${minutes} minutes; the least time is ${s.minimum_time}, ` +
      `reached in ${s.fastest_solutions} ways; but ${sentence}`);
  }

  // Undo, redo, restart on the wolf, goat and cabbage.
  const wgc = example('wolf-goat-cabbage.json');
  const lines = firstShortest(wgc.text);
  await p.choose('wolf-goat-cabbage.json');
  await playLines(p, wgc.raw, lines.slice(0, 3), (s) => p.page.click(s));
  // The far bank's labels against crossings' banks before crossing n + 1 (after crossing n).
  const banks = shortest(wgc.text).first.crossings.map((c) => c.far);
  const farBank = () => p.page.$$eval('.bank.far button.person', (b, labels) =>
    b.map((x) => labels[Number(/** @type {HTMLElement} */ (x).dataset.kind)]).join(''), wgc.raw.persons.map((q) => q.label));
  await p.page.click('#undo');
  await p.page.click('#undo');
  assert.deepEqual(await p.history(), lines.slice(0, 1));
  assert.equal(await farBank(), banks[1], 'the far bank after two undos');
  assert.equal(await p.page.$eval('#counter', (e) => e.textContent), 'Crossings: 1');
  await p.page.click('#redo');
  assert.deepEqual(await p.history(), lines.slice(0, 2));
  assert.equal(await farBank(), banks[2], 'the far bank after a redo');
  await p.page.click('#redo');
  await p.page.click('#redo');  // nothing left to redo
  assert.deepEqual(await p.history(), lines.slice(0, 3));
  await p.page.click('#restart');
  assert.deepEqual(await p.history(), []);
  const near = await p.page.$$eval('.bank.near button.person', (b) => b.length);
  assert.equal(near, wgc.raw.persons.length, 'after restart everyone is on the near bank');
  await p.close();
}

/** A small seeded generator, so a failing walk can be replayed (its seed is printed). */
function random(seed) {
  let s = seed >>> 0;
  return () => ((s = (Math.imul(s, 1664525) + 1013904223) >>> 0) / 2 ** 32);
}

/**
 * crossings' answer for a description whose start is a position (each kind's "start", the
 * boat's "start", the goal kept: everyone across with the boat), or null when the description
 * cannot say it (some kind of many split between the banks).
 */
function answerFrom(d, far, boatFar) {
  const raw = structuredClone(d.raw);
  for (const [k, person] of raw.persons.entries()) {
    const count = person.count ?? 1;
    if (far[k] !== 0 && far[k] !== count) return null;
    person.start = far[k] === count ? 'far' : 'near';
  }
  raw.boat.start = boatFar ? 'far' : 'near';
  raw.goal = { far: raw.persons.map((q) => q.label), boat: 'far' };
  const r = run(JSON.stringify(raw, null, 1), ['--shortest', '--format', 'json']);
  assert.equal(r.status, 0, r.err);
  return JSON.parse(r.out);
}

/**
 * What crossings' state graph (--dot) says about a position: the least crossings to the goal and
 * in how many ways, and for a timed puzzle the least minutes and in how many ways. The graph is
 * crossings'; only the walk over it is the test's own (used while descriptions cannot start
 * elsewhere).
 */
function graphAnswer(d, far, boatFar) {
  const dot = run(d.text, ['--dot']).out;
  const nodes = new Map(), edges = [];
  for (const m of dot.matchAll(/^\s*(s\d+) \[label="(.*?)"/gm)) nodes.set(m[1], m[2]);
  for (const m of dot.matchAll(/^\s*(s\d+) -- (s\d+) \[label="(.*?)"/gm)) edges.push([m[1], m[2], m[3]]);
  const persons = d.raw.persons;
  const spaced = persons.some((q) => q.label.length > 1);
  const text = (group) => persons.flatMap((q, k) => Array(group[k]).fill(q.label)).join(spaced ? ' ' : '');
  const near = persons.map((q, k) => (q.count ?? 1) - far[k]);
  const label = boatFar ? `${text(near)} | \\\\_/ ${text(far)}` : `${text(near)} \\\\_/ | ${text(far)}`;
  const everyone = persons.map((q) => q.count ?? 1);
  const goalLabel = `${text(persons.map(() => 0))} | \\\\_/ ${text(everyone)}`;
  const id = (l) => [...nodes].find(([, v]) => v === l)?.[0];
  const from = id(label), goal = id(goalLabel);
  assert.ok(from, `no state ${label} in crossings' graph`);
  if (!goal) return { minimum_crossings: null };
  const minutes = (load) => Math.max(...[...load.replace(/ /g, '')].map((l) => persons.find((q) => q.label === l)?.time ?? 1));
  const timed = persons.some((q) => q.time !== undefined);
  // Least cost to the goal (Dijkstra; every crossing costs one, or its minutes), with the number
  // of least-cost ways.
  const solve = (cost) => {
    const dist = new Map([[goal, 0]]), ways = new Map([[goal, 1n]]), done = new Set();
    for (;;) {
      let best = null;
      for (const [n, v] of dist) if (!done.has(n) && (best === null || v < dist.get(best))) best = n;
      if (best === null) break;
      done.add(best);
      for (const [a, b, load] of edges) {
        const other = a === best ? b : b === best ? a : null;
        if (other === null || done.has(other)) continue;
        const v = dist.get(best) + cost(load);
        if (!dist.has(other) || v < dist.get(other)) { dist.set(other, v); ways.set(other, ways.get(best)); }
        else if (v === dist.get(other)) ways.set(other, ways.get(other) + ways.get(best));
      }
    }
    return { dist: dist.get(from), ways: ways.get(from) };
  };
  const byCrossings = solve(() => 1);
  if (byCrossings.dist === undefined) return { minimum_crossings: null };
  const answer = { minimum_crossings: byCrossings.dist, shortest_solutions: String(byCrossings.ways) };
  if (timed) {
    const byTime = solve(minutes);
    answer.minimum_time = byTime.dist;
    answer.fastest_solutions = String(byTime.ways);
  }
  return answer;
}

async function hints() {
  const seed = Number(process.env.RC_PLAY_SEED ?? Date.now() % 100000);
  console.log(`hints: random walk with seed ${seed} (RC_PLAY_SEED replays it)`);
  const next = random(seed);
  const p = await openPlay();
  let comparedFromPosition = 0, comparedOnGraph = 0;
  for (const file of ['wolf-goat-cabbage.json', 'missionaries-3.json', 'bridge-and-torch.json']) {
    const d = example(file);
    const timed = d.raw.persons.some((q) => q.time !== undefined);
    await p.choose(file);
    const fromStart = shortest(d.text);
    // Along the walk: the hint at every position, against crossings.
    for (let step = 0; step < 14; ++step) {
      await p.page.click('#hint');
      const said = await p.status();
      const position = await p.page.evaluate(() => ({
        far: [...document.querySelectorAll('.bank.far button.person')].map((b) => Number(/** @type {HTMLElement} */ (b).dataset.kind)),
        boatFar: document.querySelector('.boat')?.getAttribute('data-side') === 'far',
      }));
      const far = d.raw.persons.map((_, k) => position.far.filter((x) => x === k).length);
      if (said === 'The puzzle is solved.') {  // the walk reached the goal: so says crossings' graph
        assert.equal(graphAnswer(d, far, position.boatFar).minimum_crossings, 0, `${file} step ${step}: solved where crossings needs more`);
        break;
      }
      let truth = step === 0 ? fromStart : answerFrom(d, far, position.boatFar);
      if (truth === null) {
        truth = graphAnswer(d, far, position.boatFar);
        ++comparedOnGraph;
      } else if (step > 0) {
        ++comparedFromPosition;
      }
      {
        if (truth.minimum_crossings === null || truth.minimum_crossings === undefined) {
          assert.match(said, step === 0 ? /cannot be reached: this puzzle has no solution/ : /can no longer be reached: undo/, `${file} step ${step}`);
        } else if (timed) {
          assert.match(said, new RegExp(`At least ${truth.minimum_time} minutes? to go, in ${truth.fastest_solutions} fastest ways?; ` +
            `${truth.minimum_crossings} crossings? at least, in ${truth.shortest_solutions} shortest ways?\\.`), `${file} step ${step}`);
        } else {
          assert.match(said, new RegExp(`${truth.minimum_crossings} crossings? to go, in ${truth.shortest_solutions} shortest ways?\\.$`),
            `${file} step ${step}: ${said}`);
        }
      }
      // A random crossing the rules allow: random loads until one is accepted.
      const side = position.boatFar ? 'far' : 'near';
      for (let attempt = 0; ; ++attempt) {
        assert.ok(attempt < 200, `${file}: no legal crossing found from a position`);
        const here = await p.page.$$eval(`.bank.${side} button.person`, (b) => b.map((x) => Number(/** @type {HTMLElement} */ (x).dataset.kind)));
        const size = 1 + Math.floor(next() * Math.min(d.raw.boat.capacity, here.length));
        const chosen = [];
        const pool = [...here];
        for (let i = 0; i < size; ++i) chosen.push(pool.splice(Math.floor(next() * pool.length), 1)[0]);
        for (const k of chosen) await p.page.click(`button.person[data-kind="${k}"][data-place="${side}"]`);
        const made = (await p.history()).length;
        await p.page.click('button.cross');
        if ((await p.history()).length > made) break;
        while (await p.page.$('button.person[data-place="boat"]')) await p.page.click('button.person[data-place="boat"]');
      }
    }
    if (fromStart.minimum_crossings !== undefined) {
      // Along crossings' own first solution, the crossings remaining fall by one a crossing.
      await p.page.click('#restart');
      const lines = firstShortest(d.text);
      for (let i = 0; i < lines.length; ++i) {
        await p.page.click('#hint');
        const said = await p.status();
        assert.match(said, new RegExp(`${timed ? 'at least, in' : 'to go, in'}`), file);
        assert.match(said, new RegExp(`\\b${lines.length - i} crossings?`), `${file} after ${i} crossings of the first solution`);
        await playLines(p, d.raw, [lines[i]], (s) => p.page.click(s));
      }
    }
  }
  console.log(`hints: ${comparedFromPosition} positions against crossings started there, ${comparedOnGraph} against crossings' state graph`);
  await p.close();
}

async function share() {
  const p = await openPlay();
  await p.choose('bridge-and-torch.json');
  const shareLink = async () => {
    await p.page.click('#share');
    await p.page.waitForFunction(() => /** @type {HTMLInputElement} */ (document.getElementById('share-link')).value !== '');
    return p.page.$eval('#share-link', (e) => /** @type {HTMLInputElement} */ (e).value);
  };
  const link = await shareLink();
  assert.match(link, /#p=[A-Za-z0-9_-]+$/);
  // An own description, changed from an example so that it is no example.
  const own = example('wolf-goat-cabbage.json').raw;
  own.name = 'Fox, goose and beans';
  own.persons[1].name = 'fox';
  const ownText = JSON.stringify(own, null, 2);
  await p.page.click('#own summary');
  await p.page.$eval('#paste', (e, t) => { /** @type {HTMLTextAreaElement} */ (e).value = t; }, ownText);
  await p.page.click('#open-paste');
  assert.equal(await p.page.$eval('#puzzle-name', (e) => e.textContent), own.name);
  const ownLink = await shareLink();

  for (const [url, name, persons] of [[link, example('bridge-and-torch.json').raw.name, example('bridge-and-torch.json').raw.persons],
                                      [ownLink, own.name, own.persons]]) {
    const tab = await p.browser.newPage();
    await tab.goto(url);
    await tab.waitForSelector('body[data-ready]', { timeout: 30000 });
    assert.equal(await tab.$eval('#puzzle-name', (e) => e.textContent), name, url);
    // The choice shown is the example itself, or for an own description "Your own puzzle".
    assert.equal(await tab.$eval('#example', (e) => /** @type {HTMLSelectElement} */ (e).selectedOptions[0].textContent),
      name === own.name ? 'Your own puzzle' : name);
    const shown = await tab.$$eval('.bank.near button.person', (b) => b.map((x) => x.getAttribute('aria-label')));
    assert.deepEqual(shown, persons.map((q) => `${q.name}, on the near bank`));
    await tab.close();
  }

  // Pictures, where descriptions carry them: the button shows the picture, and is still named
  // by the person and the bank.
  const pictured = structuredClone(example('wolf-goat-cabbage.json').raw);
  pictured.persons[1].picture = '\u{1F43A}';
  const picturedText = JSON.stringify(pictured, null, 1);
  const accepted = run(picturedText, ['--shortest']);
  if (accepted.status !== 0 && /unknown key "picture"/.test(accepted.err)) {
    console.log('share: this crossings reads no "picture" yet: pictures not tried');
  } else {
    assert.equal(accepted.status, 0, accepted.err);
    await p.page.$eval('#paste', (e, t) => { /** @type {HTMLTextAreaElement} */ (e).value = t; }, picturedText);
    await p.page.click('#open-paste');
    assert.equal(await p.page.$eval('#load-error', (e) => e.textContent), '');
    const wolf = await p.page.$eval('button.person[data-kind="1"]', (b) => ({ face: b.querySelector('.face')?.textContent, name: b.getAttribute('aria-label') }));
    assert.deepEqual(wolf, { face: '\u{1F43A}W', name: 'wolf, on the near bank' });
    await p.page.$eval('#paste', (e, t) => { /** @type {HTMLTextAreaElement} */ (e).value = t; }, ownText);
    await p.page.click('#open-paste');
  }

  // Opening a file: a broken one names its place as crossings does, a sound one is played.
  {
    const brokenFile = path.join(tmp, 'broken.json');
    fs.writeFileSync(brokenFile, '{"name": "x",\n "persons": [ {"label": "A"}, ]}');
    const m = /:(\d+):(\d+): (.*)$/m.exec(run(fs.readFileSync(brokenFile, 'utf8'), ['--shortest']).err);
    const input = await p.page.$('#file');
    await input.uploadFile(brokenFile);
    await p.page.waitForFunction(() => document.getElementById('load-error')?.textContent !== '');
    assert.equal(await p.page.$eval('#load-error', (e) => e.textContent), `line ${m[1]}, column ${m[2]}: ${m[3]}`);
    await input.uploadFile(path.join(examplesDir, 'soldiers-and-boys.json'));
    await p.page.waitForFunction((name) => document.getElementById('puzzle-name')?.textContent === name, {},
      example('soldiers-and-boys.json').raw.name);
    assert.equal(await p.page.$eval('#load-error', (e) => e.textContent), '');
  }

  // A puzzle without a solution (the boat holds the farmer alone): said at once, and by the hint.
  const hopeless = structuredClone(example('wolf-goat-cabbage.json').raw);
  hopeless.name = 'Wolf, goat and cabbage in a canoe';
  hopeless.boat.capacity = 1;
  const hopelessText = JSON.stringify(hopeless);
  assert.equal(shortest(hopelessText).minimum_crossings, null, 'crossings solves the canoe');
  await p.page.$eval('#paste', (e, t) => { /** @type {HTMLTextAreaElement} */ (e).value = t; }, hopelessText);
  await p.page.click('#open-paste');
  assert.match(await p.page.$eval('#puzzle-terms', (e) => e.textContent), /This puzzle has no solution\.$/);
  await p.page.click('#hint');
  assert.equal(await p.status(), 'The goal cannot be reached: this puzzle has no solution.');
  await p.page.$eval('#paste', (e, t) => { /** @type {HTMLTextAreaElement} */ (e).value = t; }, ownText);
  await p.page.click('#open-paste');

  // A puzzle beyond what the page holds is refused in words, and the page plays on.
  const crowd = { name: 'A crowd', persons: Array.from({ length: 22 }, (_, i) => ({ label: String.fromCharCode(65 + i) })), boat: { capacity: 3 } };
  await p.page.$eval('#paste', (e, t) => { /** @type {HTMLTextAreaElement} */ (e).value = t; }, JSON.stringify(crowd));
  await p.page.click('#open-paste');
  assert.match(await p.page.$eval('#load-error', (e) => e.textContent), /^this puzzle cannot be played: too large for the page: 4194304 arrangements/);
  assert.equal(await p.page.$eval('#puzzle-name', (e) => e.textContent), own.name);

  // Offline once loaded: with the server gone and the network off, the page comes back and plays.
  {
    const q = await openPlay();
    await q.page.evaluate(() => navigator.serviceWorker.ready.then(() => undefined));
    await q.page.waitForFunction(() => caches.keys().then((k) => k.length > 0));
    q.server.close();
    await q.page.setOfflineMode(true);
    await q.page.reload();
    await q.page.waitForSelector('body[data-ready]', { timeout: 30000 });
    await q.page.click('#hint');
    assert.match(await q.status(), /^Next: /, 'offline: no hint');
    await q.close();
  }

  // Broken descriptions: the page names the same line, column and problem as crossings.
  const broken = [
    '{"name": "x",\n "persons": [ {"label": "A"}, ]}',
    '{\n  "persons": [{"label": "F", "colour": "red"}],\n  "boat": {"capacity": 1}\n}',
    own ? ownText.replace('"capacity": 2', '"capacity": 0') : '',
  ];
  for (const text of broken) {
    const r = run(text, ['--shortest']);
    assert.equal(r.status, 2, `crossings reads ${text}`);
    const m = /:(\d+):(\d+): (.*)$/m.exec(r.err);
    assert.ok(m, r.err);
    await p.page.$eval('#paste', (e, t) => { /** @type {HTMLTextAreaElement} */ (e).value = t; }, text);
    await p.page.click('#open-paste');
    assert.equal(await p.page.$eval('#load-error', (e) => e.textContent), `line ${m[1]}, column ${m[2]}: ${m[3]}`);
    assert.equal(await p.page.$eval('#puzzle-name', (e) => e.textContent), own.name, 'a broken description replaced the puzzle');
  }
  await p.close();
}

async function accessibility() {
  const require = createRequire(import.meta.url);
  const axe = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
  for (const scheme of ['light', 'dark']) {
    const p = await openPlay({ width: 1000, height: 900 }, { emulate: [{ name: 'prefers-color-scheme', value: scheme }] });
    // A game under way: persons on both banks and in the boat, a refusal said.
    const wgc = example('wolf-goat-cabbage.json');
    await playLines(p, wgc.raw, firstShortest(wgc.text).slice(0, 3), (s) => p.page.click(s));
    await p.page.click('button.cross');  // the boat leaves empty: refused
    await p.page.click(`button.person[data-kind="0"][data-place="far"]`);  // the farmer steps in
    await p.page.click('#own summary');
    await p.page.evaluate(axe);
    const result = await p.page.evaluate(() =>
      // @ts-ignore: axe is injected above
      axe.run(document, { runOnly: ['wcag2a', 'wcag2aa', 'wcag21aa'] }));
    const problems = result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
    assert.deepEqual(problems, [], `axe (${scheme})`);
    if (scheme === 'light') {
      // What a screen reader is given (Chromium's tree): the persons as buttons named with
      // their place, the refusal in a status region, the history as a list of crossings.
      const tree = await p.page.accessibility.snapshot({ interestingOnly: false });
      const all = [];
      const walk = (n) => { all.push(n); (n.children ?? []).forEach(walk); };
      walk(tree);
      const names = all.filter((n) => n.role === 'button').map((n) => n.name);
      for (const person of wgc.raw.persons)
        assert.ok(names.some((n) => n.startsWith(`${person.name}, `) && /(on the (near|far) bank|in the boat)$/.test(n)), `no button for ${person.name}: ${names}`);
      const status = all.find((n) => n.role === 'status');
      assert.ok(status, 'no status region');
      assert.ok(all.some((n) => n.role === 'list' && (n.children ?? []).filter((c) => c.role === 'listitem').length === 3),
        'the history is not a list of its 3 crossings');
    }
    await p.close();
  }

  // A narrow phone: nothing scrolls sideways, every target is at least 44 px, zoom is allowed.
  const p = await openPlay({ width: 360, height: 740, isMobile: true, hasTouch: true, deviceScaleFactor: 2 });
  for (const file of ['wolf-goat-cabbage.json', 'family-policeman-thief.json', 'couples-5-boat-3.json']) {
    await p.choose(file);
    await p.page.click('#own summary');
    const wide = await p.page.evaluate(() => document.documentElement.scrollWidth);
    assert.ok(wide <= 360, `${file}: the page is ${wide} px wide at 360`);
    const small = await p.page.$$eval('button, a, select, summary, .file, input:not([type=file]), textarea', (all) =>
      all.filter((e) => { const r = e.getBoundingClientRect(); return r.width > 0 && (r.width < 44 || r.height < 44); })
        .map((e) => `${e.tagName} ${e.id || e.className || e.textContent}`));
    assert.deepEqual(small, [], `${file}: targets under 44 px`);
    await p.page.click('#own summary');
  }
  const viewport = await p.page.$eval('meta[name=viewport]', (m) => m.getAttribute('content'));
  assert.doesNotMatch(viewport, /user-scalable\s*=\s*no|maximum-scale/, 'pinch-zoom is blocked');
  await p.close();
}

// The one-file build, opened from disk: played to the goal in Chromium, and in Firefox ESR where
// it is installed.
async function oneFile() {
  const file = path.resolve(site, '..', 'play-one-file', 'river-crossing-play.html');
  assert.ok(fs.existsSync(file), `no one-file build at ${file}`);
  const url = `file://${file}`;
  const browsers = [['Chromium', undefined]];
  const firefox = process.env.RC_FIREFOX ?? '/usr/bin/firefox-esr';
  if (fs.existsSync(firefox)) {
    const { default: puppeteer } = await import('puppeteer-core');
    browsers.push(['Firefox', () => puppeteer.launch({ browser: 'firefox', executablePath: firefox, headless: true })]);
  } else {
    console.log(`oneFile: no Firefox at ${firefox}: played in Chromium only`);
  }
  const wgc = example('wolf-goat-cabbage.json');
  const lines = firstShortest(wgc.text);
  for (const [name, start] of browsers) {
    const p = await openPlay(undefined, { url, browser: start });
    assert.equal(await p.page.$$eval('#example option:not([value=own])', (o) => o.length), fs.readdirSync(examplesDir).filter((f) => f.endsWith('.json')).length,
      `${name}: every example is built in`);
    await playLines(p, wgc.raw, lines, (selector) => p.page.click(selector));
    await assertSolved(p, wgc, lines, `one file in ${name}`);
    await p.close();
    console.log(`onefile: played to the goal from disk in ${name}`);
  }
}

// Every example, played by Show me from the start (no animation): the goal in crossings' least
// crossings (timed: least minutes), the verdict's counts crossings', and a history --check calls
// valid and shortest (fastest).
async function examples() {
  const p = await openPlay(undefined, { emulate: [{ name: 'prefers-reduced-motion', value: 'reduce' }] });
  const files = fs.readdirSync(examplesDir).filter((f) => f.endsWith('.json')).sort();
  for (const file of files) {
    const d = example(file);
    const s = shortest(d.text);
    await p.choose(file);
    if (s.minimum_crossings === null) continue;
    await p.page.click('#show');
    await p.page.waitForFunction(() => /^solved/.test(document.getElementById('status')?.textContent ?? ''), { timeout: 10000 });
    const history = await p.history();
    const said = await p.status();
    const timed = s.minimum_time !== null && s.minimum_time !== undefined;
    const ways = (n) => `${n} ${String(n) === '1' ? 'way' : 'ways'}`;
    if (timed) {
      assert.ok(said.startsWith(`solved in ${history.length} crossings and ${s.minimum_time} minutes; the least time is ` +
        `${s.minimum_time}, reached in ${ways(s.fastest_solutions)}`), `${file}: ${said}`);
    } else {
      assert.equal(history.length, s.minimum_crossings, file);
      assert.equal(said, `solved in ${history.length} crossings; the minimum is ${s.minimum_crossings}, reached in ${ways(s.shortest_solutions)}`, file);
    }
    const check = run(d.text, ['--check', '-', '--no-repeat', 'state'], history.join('\n') + '\n');
    assert.equal(check.status, 0, `${file}: --check refuses ${history.join(', ')}: ${check.out}`);
    assert.match(check.out, timed ? /^fastest: yes/m : /^shortest: yes/m, `${file}: ${check.out}`);
  }
  await p.close();
}

const groups = { play, rules, hints, share, accessibility, onefile: oneFile, examples };
if (!groups[group]) {
  console.error(`unknown group ${group}`);
  process.exit(2);
}
try {
  await groups[group]();
  console.log(`${group}: passed`);
} finally {
  fs.rmSync(tmp, { recursive: true, force: true });
}
