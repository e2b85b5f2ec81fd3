// Node tests of the page's script from its sources (platform/web/site/page/*.mjs, no browser): the
// replay's striding over a command buffer with the protocol's generated table, the page's handlers
// against protocol.txt, the atlas's shelves, the key codes, the failure sentences, and the
// bundler's output and its refusals on small fixtures.
// Usage: node page_modules_test.mjs   (python3 on the PATH; protocol.py writes the table)
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import test from 'node:test';
import vm from 'node:vm';
import { fileURLToPath, pathToFileURL } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const web = path.join(root, 'platform/web');
const python = process.env.RC_PYTHON ?? 'python3';

// The modules beside the table protocol.py makes from protocol.txt, as the build bundles them.
const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'rc-page-modules-'));
process.on('exit', () => fs.rmSync(tmp, { recursive: true, force: true }));
const modules = path.join(tmp, 'page');
fs.cpSync(path.join(web, 'site/page'), modules, { recursive: true });
execFileSync(python, [path.join(web, 'protocol.py'), path.join(web, 'protocol.txt'),
                      '--module', path.join(modules, 'protocol_table.mjs')]);
const load = (name) => import(pathToFileURL(path.join(modules, name)).href);
const protocol = await load('protocol.mjs');
const { COMMANDS } = await load('protocol_table.mjs');

test('the replay strides over each command by the table\'s operand count', () => {
  const table = [{ name: 'None', code: 7, operands: [] },
                 { name: 'One', code: 1, operands: ['a'] },
                 { name: 'Eleven', code: 2, operands: 'abcdefghijk'.split('') }];
  const calls = [];
  const replay = protocol.makeReplay({
    None() { calls.push(['None']); },
    One(a) { calls.push(['One', a]); },
    Eleven(a, b, c, d, e, f, g, h, i, j, k) { calls.push(['Eleven', a, b, c, d, e, f, g, h, i, j, k]); },
  }, table);
  const eleven = [2, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20];
  // Two words before and one after the commands, which the replay must not read.
  const h = new Int32Array([99, 99, 1, -5, 7, ...eleven, 1, 6, 7, 99]);
  replay(h, 2, h.length - 3, new Uint8Array(0), 0);
  assert.deepEqual(calls, [['One', -5], ['None'], ['Eleven', ...eleven.slice(1)], ['One', 6], ['None']]);

  // An opcode the table lacks, and a command cut short by the buffer's end.
  assert.throws(() => replay(new Int32Array([1, 3, 5]), 0, 3, null, 0), /unknown drawing command 5 at word 2/);
  assert.throws(() => replay(new Int32Array([2, 1, 2, 3, 1, 1]), 0, 4, null, 0), /runs past the buffer's end/);
});

test('a handler for each command, taking its operands, and none more', () => {
  const table = [{ name: 'Fill', code: 1, operands: ['left', 'top'] }];
  for (const [handlers, message] of [
    [{}, /no handler for command Fill/],
    [{ Fill: (left) => left }, /Fill has 2 operands \(left top\), its handler takes 1/],
    [{ Fill: (l, t) => l + t, Line: (l, t) => l + t }, /handles Line, which is no command/],
  ]) assert.throws(() => protocol.makeReplay(handlers, table), message);
  // The page's own handlers against protocol.txt: a command added there and not handled by the
  // page fails here (and stops the page at its start), not a press later.
  return load('commands.mjs').then(({ handlers }) => {
    assert.doesNotThrow(() => protocol.makeReplay(handlers, COMMANDS));
    const added = [...COMMANDS, { name: 'Line', code: 99, operands: ['x'] }];
    assert.throws(() => protocol.makeReplay(handlers, added), /no handler for command Line/);
  });
});

test('texts are defined from the replay\'s bytes and named by number', () => {
  const replay = protocol.makeReplay({ Define: protocol.defineText }, COMMANDS.filter((c) => c.name === 'Define'));
  const define = COMMANDS.find((c) => c.name === 'Define').code;
  const heap = new TextEncoder().encode('xxGOrestart\u00e9');  // the chars start at 2
  replay(new Int32Array([define, 0, 0, 2, define, 5, 2, 7, define, 1, 9, 2]), 0, 12, heap, 2);
  assert.deepEqual([protocol.textOf(0), protocol.textOf(5), protocol.textOf(1)], ['GO', 'restart', '\u00e9']);
  protocol.forgetTexts();
  assert.equal(protocol.textOf(0), undefined);
});

test('the atlas places pictures on shelves, atlas after atlas', async () => {
  const { Shelves, FULL } = await load('atlas.mjs');
  const s = new Shelves(10, 6, 2);
  const steps = [
    [[4, 2], { atlas: 0, x: 0, y: 0 }],
    [[6, 3], { atlas: 0, x: 4, y: 0 }],   // fills the shelf exactly; the shelf is 3 high
    [[1, 1], { atlas: 0, x: 0, y: 3 }],   // a new shelf below the highest
    [[11, 1], null],                      // wider than an atlas
    [[2, 7], null],                       // higher than an atlas
    [[9, 1], { atlas: 0, x: 1, y: 3 }],   // fits beside, to the atlas's edge
    [[1, 2], { atlas: 0, x: 0, y: 4 }],   // too wide for this shelf: the next, which still fits
    [[3, 3], { atlas: 1, x: 0, y: 0 }],   // no room below: the next atlas
    [[10, 3], { atlas: 1, x: 0, y: 3 }],
    [[1, 1], FULL],
    [[1, 1], FULL],                       // and full it stays
  ];
  for (const [[w, h], at] of steps) assert.deepEqual(s.place(w, h), at, `place(${w}, ${h})`);
  s.clear();
  assert.deepEqual(s.place(10, 6), { atlas: 0, x: 0, y: 0 });
});

test('keys reach the program as virtual-key codes', async () => {
  const { keyCode, shiftState } = await load('input.mjs');
  for (const [key, code] of [[' ', 32], ['Enter', 13], ['Escape', 27], ['Tab', 9], ['ArrowDown', 40],
                             ['F1', 112], ['F12', 123], ['F13', 0], ['a', 65], ['Z', 90], ['7', 55],
                             ['é', 0], ['Dead', 0], ['constructor', 0], ['toString', 0]]) {
    assert.equal(keyCode({ key }), code, `key ${JSON.stringify(key)}`);
  }
  assert.equal(shiftState({ shiftKey: true, altKey: false, ctrlKey: true }), 5);
});

test('a failure to start is said in one sentence with what to do', async () => {
  const { failureSentence, NoEarlyStart } = await load('failure.mjs');
  const missing = Object.assign(new Error('HTTP 404'), { rcMissing: 'river-crossing.wasm' });
  for (const [e, protocolName, oneFile, sentence] of [
    [new TypeError('Failed to fetch'), 'file:', false, /open this page from a web server, or use the one-file/],
    [new TypeError('Failed to fetch'), 'file:', true, /^The program could not start \(Failed to fetch\)/],
    [new NoEarlyStart(), 'http:', false, /Content-Security-Policy keeps the program from running/],
    [new Error('Refused to compile: \'unsafe-eval\' is not allowed'), 'https:', false, /Content-Security-Policy/],
    [missing, 'http:', false, /^The site lacks river-crossing.wasm \(HTTP 404\): copy the whole site/],
    ['odd', 'http:', false, /^The program could not start \(odd\): reload the page/],
  ]) assert.match(failureSentence(e, protocolName, oneFile), sentence, String(e));
});

// The bundler on a fixture: files { name: text } in a fresh folder, bundled from main.mjs.
function bundle(files, { strip = false, paths = {} } = {}) {
  const dir = fs.mkdtempSync(path.join(tmp, 'bundle-'));
  for (const [name, text] of Object.entries({ ...files, ...paths })) {
    fs.mkdirSync(path.dirname(path.join(dir, name)), { recursive: true });
    fs.writeFileSync(path.join(dir, name), text);
  }
  const out = path.join(dir, 'out.js');
  const args = [path.join(web, 'bundle.py'), path.join(dir, 'src/main.mjs'), out, '--path', path.join(dir, 'gen')];
  const run = spawnSync(python, strip ? [...args, '--strip-comments'] : args, { encoding: 'utf8' });
  return { status: run.status, error: run.stderr.trim(), script: run.status === 0 ? fs.readFileSync(out, 'utf8') : '' };
}

test('the bundle runs each module once, in its own scope, in dependency order', () => {
  const files = {
    'src/main.mjs': "import { twice as double, log } from './lib/util.mjs';\n" +
      "import { TABLE } from './table.mjs';\n" +
      "import {\n  log as again, text,\n} from './lib/util.mjs';\n" +
      "const x = 1;  // (each module may have its own x)\n" +
      "log(`main ${double(TABLE.length)}`);\n" +
      "export const result = { doubled: double(21), same: again === log, re: /a\\/\\/b/.test('a//b'), x, text,\n" +
      "  quote: /it's/.test(\"it's\"), slashes: /a[//]b/.test('a/b') / 2 };\n" +
      'export function slash(a, b) { return a / b / 2; }\n',
    'src/lib/util.mjs': "/* util: a block comment with export default inside */\nconst x = 2;\n" +
      "export const lines = [];\nexport function log(s) { lines.push(s); }\n" +
      "function twice(v) { return 2 * v; }\nlog('util ' + x);\nconst text = `import('not') // ${'kept'}\n  indented`;\n" +
      'export { twice, text };\n',
    'gen/table.mjs': "import { log } from './lib/util.mjs';\nlog('table');\nexport const TABLE = [1, 2, 3];\n",
  };
  for (const strip of [false, true]) {
    const { status, error, script } = bundle(files, { strip });
    assert.equal(status, 0, error);
    const context = vm.createContext({});
    vm.runInContext(`${script}\nglobalThis.seen = { result, slash };`, context);
    const { result, slash } = context.seen;
    // (a template's lines are kept as they are, comment-like text, indentation and all)
    assert.deepEqual({ ...result }, { doubled: 42, same: true, re: true, x: 1, quote: true, slashes: 0.5,
                                      text: "import('not') // kept\n  indented" });
    assert.equal(slash(8, 2), 2);
    // util ran first and once; the generated table (found under --path) before main.
    assert.match(script, /const \$lib_util = [\s\S]*const \$table = [\s\S]*const \$main = /);
    assert.equal(script.includes('block comment'), !strip);
  }
});

test('the bundler refuses what it does not take, with the file and line', () => {
  const lib = "export function f() {}\nexport const g = 1;\n";
  for (const [main, message] of [
    ["import f from './lib.mjs';\n", /main.mjs:1: default imports are not taken/],
    ["const a = 1;\nexport default a;\n", /main.mjs:2: default exports are not taken/],
    ["import * as lib from './lib.mjs';\n", /main.mjs:1: import \* is not taken/],
    ["\n\nconst m = import('./lib.mjs');\n", /main.mjs:3: dynamic import\(\) is not taken/],
    ["console.log(import.meta.url);\n", /main.mjs:1: import.meta is not taken/],
    ["import { h } from './lib.mjs';\n", /main.mjs:1: lib.mjs does not export h/],
    ["import { f } from './missing.mjs';\n", /main.mjs:1: no module '.\/missing.mjs'/],
    ["import { f } from 'lib';\n", /main.mjs:1: 'lib': only relative paths of .mjs modules/],
    ["import './lib.mjs';\n", /main.mjs:1: a module is imported for its names only/],
    ["export let n = 1;\n", /main.mjs:1: export let is not taken/],
    ["export * from './lib.mjs';\n", /main.mjs:1: export \* is not taken/],
    ["export { f } from './lib.mjs';\n", /main.mjs:1: re-exports .* are not taken/],
    ["export const a = 1, b = 2;\n", /main.mjs:1: export const takes one name a statement/],
    ["export const { a } = {};\n", /main.mjs:1: export const takes one plain name/],
    ["export { nowhere };\n", /main.mjs:1: exports nowhere, which the module does not declare/],
    ["export function f() {}\nexport { f };\n", /main.mjs:2: f is exported twice/],
    ["if (true) {\n  export const a = 1;\n}\n", /main.mjs:2: export inside a block/],
    ["import { back } from './cycle.mjs';\n", /cycle.mjs:1: an import cycle: main.mjs -> cycle.mjs -> main.mjs/],
    ["const s = 'never ends;\n", /main.mjs:1: a string never ends on its line/],
  ]) {
    const { status, error } = bundle({ 'src/main.mjs': main, 'src/lib.mjs': lib,
                                       'src/cycle.mjs': "import { x } from './main.mjs';\nexport const back = 1;\n" });
    assert.notEqual(status, 0, main);
    assert.match(error, message, main);
    assert.equal(error.split('\n').length, 1, `one line: ${error}`);
  }
});
