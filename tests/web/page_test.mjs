// Browser tests of the page: headless Chromium driven through puppeteer-core against the built
// site served from 127.0.0.1. Usage: node page_test.mjs GROUP SITE_DIR CROSSINGS
//   story          the end-to-end story on the canvas's pixels, with the DOM table against crossings
//   accessibility  Chromium's accessibility tree, and a press of the mirror's GO button
//   scale          device pixel ratios 2 and 1.5, texts from pictures as drawn directly, the
//                  controls' layer as the browser shows it, and a 400 px wide viewport driven by touch
//   keyboard       the story by keyboard alone on the mirror's buttons (over the drawn ones), the
//                  focus shown, presses that change nothing said again
//   touch          a phone's viewport: taps, a pinch over the listing that zooms, a drag that
//                  scrolls to the message in landscape
//   start          failures to start told at the top of the page (file://, missing files, strict
//                  Content-Security-Policy, no JavaScript), and the one-file page from disk in
//                  Chromium and Firefox ESR
//   contract       the platform's contract on the page (the small form of contract_form.cpp, built
//                  beside the site): paint order, key preview and routing, a throwing handler
import { strict as assert } from 'node:assert';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { openPage, CLIENT, launch, serve, startedOrFailed } from './page_support.mjs';

const [group, site, crossings] = process.argv.slice(2);
if (!group || !site || !crossings) {
  console.error('usage: node page_test.mjs story|accessibility|scale|keyboard|touch|start SITE_DIR CROSSINGS');
  process.exit(2);
}

// The window's geometry (ui/Unit1.cpp's layout table): the listing box and the two buttons.
const LISTBOX = { left: 328, top: 8, width: 360, height: 600 };
const BUTTONS = { restart: { left: 16, top: 16, width: 75, height: 25 },
                  GO: { left: 112, top: 16, width: 75, height: 25 } };
const GO = { x: 112 + 37, y: 16 + 12 };
const RESTART = { x: 16 + 37, y: 16 + 12 };
const READY = 'press GO for solution';
const EXHAUSTED = 'No more solutions. Press restart';
const solutionText = (n) => `Solution ${n}. Press GO for more`;

// Solution n as crossings lists it, as the rows of the listing's table.
function expectedRows(n) {
  const s = JSON.parse(execFileSync(crossings, [String(n), '--format', 'json'], { encoding: 'utf8' }));
  const rows = s.crossings.map((c, i) => [String(i + 1), c.near,
    c.direction === 'over' ? `${c.load} -->` : `<-- ${c.load}`, c.far]);
  rows.push(['', s.final.near, '', s.final.far]);
  return rows;
}

// The rows of text in the listing box, found by where its pixels are not white: [top, bottom).
function inkRows(shot) {
  const rows = [];
  for (let y = LISTBOX.top; y < LISTBOX.top + LISTBOX.height; ++y) {
    let ink = false;
    for (let x = LISTBOX.left; x < LISTBOX.left + LISTBOX.width && !ink; ++x) ink = shot.rgb(x, y) !== 0xffffff;
    if (ink && (rows.length === 0 || rows.at(-1)[1] !== y)) rows.push([y, y + 1]);
    else if (ink) rows.at(-1)[1] = y + 1;
  }
  return rows;
}

// One row of text per line of the listing, each inside its own 20-pixel line.
function assertListingRows(shot, lines, what) {
  const rows = inkRows(shot);
  assert.equal(rows.length, lines, `${what}: ${rows.length} rows of ink, expected ${lines}: ${JSON.stringify(rows)}`);
  rows.forEach(([top, bottom], i) => {
    const lineTop = LISTBOX.top + 20 * i;
    assert.ok(top >= lineTop && bottom <= lineTop + 20, `${what}: row ${i} at ${top}..${bottom}`);
  });
}

// The sunken two-pixel frame around the listing: black above and left, grey below and right,
// each logical pixel all one colour (no blur between device pixels).
function assertFrame(shot) {
  const { left: l, top: t, width: w, height: h } = LISTBOX;
  const cases = [
    [l - 2, t + 100, 0x000000], [l - 1, t + 100, 0x000000], [l + 100, t - 2, 0x000000], [l + 100, t - 1, 0x000000],
    [l + w + 1, t + 100, 0x808080], [l + w, t + 100, 0x808080], [l + 100, t + h + 1, 0x808080], [l + 100, t + h, 0x808080],
    [l - 3, t + 100, 0xefefef], [l + w + 2, t + 100, 0xefefef], [l + 100, t + 300, 0xffffff],
  ];
  for (const [x, y, colour] of cases) {
    for (const v of shot.devicePixels(x, y))
      assert.equal(v.toString(16), colour.toString(16), `frame pixel (${x}, ${y})`);
  }
}

async function story() {
  const p = await openPage(site, { width: 800, height: 700, deviceScaleFactor: 1 });
  try {
    assert.equal(await p.title(), 'river crossing problem (1)');
    assert.equal(await p.status(), READY);
    let shot = await p.shot();
    assertFrame(shot);
    assertListingRows(shot, 1, 'at the start');

    // The first presses: message, rows of ink, and the DOM table equal to crossings' listing.
    for (let n = 1; n <= 3; ++n) {
      await p.click(GO);
      assert.equal(await p.status(), solutionText(n));
      const rows = expectedRows(n);
      assert.deepEqual(await p.table(), { header: ['number', 'near bank', 'crossing', 'far bank'], rows });
      assertListingRows(await p.shot(), rows.length, `solution ${n}`);
    }

    // A press released outside the button is no click; neither is Space, nor any other key,
    // even with GO holding the focus from that press.
    const before = await p.shot();
    await p.pressReleaseOutside(GO, { x: GO.x, y: GO.y + 60 });
    for (const key of ['Space', 'Enter', 'KeyG', 'Tab', 'Escape']) await p.page.keyboard.press(key);
    assert.equal(await p.status(), solutionText(3));
    assert.ok((await p.shot()).equals(before), 'the picture changed without a click');

    await p.click(RESTART);
    assert.equal(await p.status(), READY);
    shot = await p.shot();
    assertListingRows(shot, 0, 'after restart: the box is entirely white');
    assertFrame(shot);

    // Every solution, then the press after the last.
    for (let n = 1; n <= 1560; ++n) await p.click(GO);
    assert.equal(await p.status(), solutionText(1560));
    const last = expectedRows(1560);
    assert.deepEqual((await p.table()).rows, last);
    await p.click(GO);
    assert.equal(await p.status(), EXHAUSTED);
    shot = await p.shot();
    assertListingRows(shot, last.length, 'after the last solution');  // the listing stays

    // The message as the canvas shows it, read by OCR from its label's area, magnified.
    const png = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'rc-web-')), 'message.png');
    await p.page.screenshot({ path: png, clip: { ...(await p.clientOrigin(16, 620)), width: 400, height: 32 }, scale: 3 });
    const read = execFileSync('tesseract', [png, 'stdout', '--psm', '7'], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
    assert.equal(read.trim(), EXHAUSTED, 'OCR of the message');
  } finally {
    await p.close();
  }
}

async function accessibility() {
  const p = await openPage(site, { width: 800, height: 700, deviceScaleFactor: 1 });
  try {
    // The tree's nodes (role and name), each status region with the text it holds.
    const tree = async () => {
      await p.settle();
      const { nodes } = await p.cdp.send('Accessibility.getFullAXTree');
      const byId = new Map(nodes.map((n) => [n.nodeId, n]));
      const text = (n) => (n.role?.value === 'StaticText' ? n.name?.value ?? ''
        : (n.childIds ?? []).map((c) => text(byId.get(c))).join(''));
      return nodes.filter((n) => !n.ignored).map((n) => ({
        role: n.role?.value, name: n.name?.value ?? '', ...(n.role?.value === 'status' ? { text: text(n) } : {}),
        ...(n.role?.value === 'cell' ? { description: n.description?.value ?? '' } : {}),
      }));
    };
    let nodes = await tree();
    const tables = nodes.filter((n) => n.role === 'table');
    assert.deepEqual(tables.map((n) => n.name), ['Solution listing']);
    assert.deepEqual(nodes.filter((n) => n.role === 'button').map((n) => n.name), ['restart', 'GO']);
    // At the start the listing is one line, everyone on the near bank: one column, its cell
    // described in the window's words.
    assert.deepEqual(nodes.filter((n) => n.role === 'columnheader').map((n) => n.name), ['near bank']);
    assert.deepEqual(nodes.filter((n) => n.role === 'cell'), [{ role: 'cell', name: 'AaBbCc',
      description: 'at the start: near bank: husbands A, B, C; wives a, b, c; far bank: empty' }]);
    assert.deepEqual(nodes.filter((n) => n.role === 'status').map((n) => n.text), [READY]);
    // Nothing of the canvas itself reaches the tree.
    assert.ok(!nodes.some((n) => n.role === 'canvas' || n.role === 'image'));

    // The mirror's GO button, pressed as a screen reader presses it, presses GO.
    await p.page.$eval('#mirror button:nth-of-type(2)', (b) => b.click());
    assert.equal(await p.status(), solutionText(1));
    nodes = await tree();
    assert.deepEqual(nodes.filter((n) => n.role === 'status').map((n) => n.text), [solutionText(1)]);
    assert.equal(nodes.filter((n) => n.role === 'row').length, 1 + expectedRows(1).length);
    assert.deepEqual(nodes.filter((n) => n.role === 'columnheader').map((n) => n.name),
      ['number', 'near bank', 'crossing', 'far bank']);
    // Each cell carries its row's description: the second row's four say the same.
    const second = 'crossing 2: husband A comes back; near bank: husbands B, C; wives b, c; far bank: husband A; wife a';
    assert.deepEqual(nodes.filter((n) => n.role === 'cell').slice(4, 8).map((n) => n.description),
                     [second, second, second, second]);
    const shot = await p.shot();
    assertListingRows(shot, expectedRows(1).length, 'after the mirror\'s GO');
  } finally {
    await p.close();
  }
}

async function scale() {
  // Device pixel ratios 2 and 1.5: the same logical pixels, each drawn as whole device pixels
  // (at 1.5 texts fall between device pixels, where the page draws them another way).
  for (const ratio of [2, 1.5]) {
    const p = await openPage(site, { width: 800, height: 700, deviceScaleFactor: ratio });
    try {
      const shot = await p.shot();
      assert.equal(shot.ratio, ratio);
      assertFrame(shot);
      // Two presses: the second listing is drawn over the first (fills after texts).
      for (const n of [1, 2]) {
        await p.click(GO);
        assert.equal(await p.status(), solutionText(n));
        assertListingRows(await p.shot(), expectedRows(n).length, `ratio ${ratio}, solution ${n}`);
      }
    } finally {
      await p.close();
    }
  }
  // Texts seen before are copied from pictures of them (a row's texts from one picture), made
  // after their second sighting: the third showing of solution 1 must be the first, pixel for
  // pixel, at each ratio (at 1.5 only texts on whole device pixels have pictures).
  for (const ratio of [1, 2, 1.5]) {
    const p = await openPage(site, { width: 800, height: 700, deviceScaleFactor: ratio });
    try {
      await p.click(GO);
      const direct = await p.shot();
      for (let i = 0; i < 2; ++i) {
        await p.click(RESTART);
        await p.settle();  // the pictures are made in the task after the press
        await p.click(GO);
      }
      assert.equal(await p.status(), solutionText(1));
      assert.ok((await p.shot()).equals(direct), `ratio ${ratio}: solution 1 from pictures differs from drawn directly`);
    } finally {
      await p.close();
    }
  }
  // The controls layer is kept as bands of rows where the program drew on it. The browser shows
  // them where the layer as a whole would have them; a drawing across two bands joins them and
  // keeps what both held; a clear shows the surface again.
  const q = await openPage(site, { width: 800, height: 700, deviceScaleFactor: 1 });
  try {
    await q.click(GO);
    const rows = await q.page.$$eval('#controls canvas', (bands) => bands.reduce((n, b) => n + b.height, 0));
    assert.ok(rows > 0 && rows < CLIENT.height / 2, `the controls' bands have ${rows} rows`);
    const composed = await q.shot();
    const shown = await q.shown({ left: 0, top: 0, ...CLIENT });
    let differ = 0;
    for (let y = 0; y < CLIENT.height; ++y) {
      for (let x = 0; x < CLIENT.width; ++x) differ += shown[y * CLIENT.width + x] !== composed.rgb(x, y) ? 1 : 0;
    }
    assert.equal(differ, 0, 'the page as shown differs from its layers composed');
    const form = composed.rgb(20, 300);
    await q.page.evaluate(() => {
      // Fills (opcode 1) on the controls layer: red in rows 300-310, blue in rows 305-330 (across
      // the first band: the two join), then a clear of the red's left half.
      const ops = new Int32Array([1, 1, 20, 300, 40, 310, 0xff0000, 1, 1, 50, 305, 70, 330, 0x0000ff,
                                  1, 1, 20, 300, 30, 310, -1]);
      rcPage.replay(ops, 0, ops.length, new Uint8Array(1), 0);
    });
    const joined = await q.shot();
    assert.deepEqual([joined.rgb(35, 302), joined.rgb(60, 325), joined.rgb(25, 302), joined.rgb(45, 320)],
                     [0xff0000, 0x0000ff, form, form]);
    // A text (opcode 2, 16 px) held for that band, then one whose clip joins it with a band below:
    // the first is drawn before its band goes.
    await q.page.evaluate(() => {
      const ops = new Int32Array([3, 4000, 0, 2, 1, 1, 50, 340, 70, 350, 0x0000ff,
                                  2, 1, 100, 320, 4000, 64, 0, 0, 90, 300, 200, 330,
                                  2, 1, 150, 340, 4000, 64, 0, 0, 140, 325, 200, 345]);
      rcPage.replay(ops, 0, ops.length, new TextEncoder().encode('WW'), 0);
    });
    const held = await q.shot();
    let ink = 0;
    for (let y = 305; y < 322; ++y) for (let x = 100; x < 130; ++x) ink += held.rgb(x, y) !== form ? 1 : 0;
    assert.ok(ink > 20, `the held text left ${ink} pixels of ink`);
    // A fill after a held text, over it, covers it: the text is drawn before the fill.
    await q.page.evaluate(() => {
      const ops = new Int32Array([2, 1, 25, 360, 4000, 64, 0, 0, 20, 340, 80, 370,
                                  1, 1, 20, 340, 80, 370, 0x00ff00]);
      rcPage.replay(ops, 0, ops.length, new Uint8Array(1), 0);
    });
    const covered = await q.shot();
    let green = 0;
    for (let y = 342; y < 368; ++y) for (let x = 22; x < 78; ++x) green += covered.rgb(x, y) === 0x00ff00 ? 1 : 0;
    assert.equal(green, 26 * 56, 'the fill covers the text held before it');
  } finally {
    await q.close();
  }
  // A phone's width: the client area scales down to fit, keeping its aspect, and takes taps.
  const p = await openPage(site, { width: 400, height: 700, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
  try {
    const box = await p.page.$eval('#client', (e) => { const r = e.getBoundingClientRect(); return [r.width, r.height]; });
    assert.ok(Math.abs(box[0] - 400) < 1 && Math.abs(box[1] - 400 * 672 / 695) < 1, `client area ${box}`);
    await p.tap(GO);
    assert.equal(await p.status(), solutionText(1));
    await p.tap({ x: GO.x, y: GO.y + 100 });  // off the buttons: nothing
    await p.tap(RESTART);
    assert.equal(await p.status(), READY);
    assertListingRows(await p.shot(), 0, 'after restart by touch');
  } finally {
    await p.close();
  }
}

// Each mirror's button lies over its drawn button, to the browser's unit of layout (1/64 CSS px).
async function assertButtonsOverDrawn(p, what) {
  const scale = await p.page.$eval('#client', (e) => e.getBoundingClientRect().width) / CLIENT.width;
  const placed = await p.page.$$eval('#mirror button', (bs) => bs.map((b) => {
    const r = b.getBoundingClientRect();
    return { name: b.textContent, left: r.left, top: r.top, width: r.width, height: r.height };
  }));
  assert.deepEqual(placed.map((b) => b.name), ['restart', 'GO']);
  for (const b of placed) {
    const drawn = BUTTONS[b.name];
    const origin = await p.clientOrigin(drawn.left, drawn.top);
    for (const [got, want] of [[b.left, origin.x], [b.top, origin.y], [b.width, drawn.width * scale],
                               [b.height, drawn.height * scale]])
      assert.ok(Math.abs(got - want) <= 1 / 64, `${what}: ${b.name} at ${JSON.stringify(b)}, drawn at ${JSON.stringify(origin)}`);
  }
}

async function keyboard() {
  const p = await openPage(site, { width: 800, height: 700, deviceScaleFactor: 1 });
  try {
    await assertButtonsOverDrawn(p, 'at 800 px');
    const focused = () => p.page.evaluate(() => document.activeElement?.closest('button')?.textContent ?? '');
    const unfocusedGo = await p.shown(BUTTONS.GO);
    // Tab reaches restart, then GO, in the window's order; Shift+Tab goes back.
    await p.page.keyboard.press('Tab');
    assert.equal(await focused(), 'restart');
    await p.page.keyboard.press('Tab');
    assert.equal(await focused(), 'GO');
    // The focus shows on GO (its outline in the highlight colour), and only there.
    const focusedGo = await p.shown(BUTTONS.GO);
    const marked = focusedGo.filter((v, i) => v !== unfocusedGo[i]);
    assert.ok(marked.length >= 2 * (BUTTONS.GO.width + BUTTONS.GO.height), `${marked.length} pixels mark the focus`);
    assert.ok(focusedGo.includes(0x2670a0), 'the focus outline is in the highlight colour');
    // Enter and Space each press GO once; the focus stays on it.
    for (const [n, key] of [[1, 'Enter'], [2, 'Space'], [3, 'Enter']]) {
      await p.page.keyboard.press(key);
      assert.equal(await p.status(), solutionText(n));
      assert.equal(await focused(), 'GO');
      const rows = expectedRows(n);
      assert.deepEqual((await p.table()).rows, rows);
      assertListingRows(await p.shot(), rows.length, `solution ${n} by ${key}`);
    }
    await p.page.keyboard.down('Shift');
    await p.page.keyboard.press('Tab');
    await p.page.keyboard.up('Shift');
    assert.equal(await focused(), 'restart');
    await p.page.keyboard.press('Space');
    assert.equal(await p.status(), READY);
    assertListingRows(await p.shot(), 0, 'after restart by Space');
    // A press that changes nothing is said again: the announcer's text changes with each one.
    const announced = () => p.page.$eval('#announcer', (e) => e.textContent);
    const said = [];
    for (let i = 0; i < 3; ++i) {
      await p.page.keyboard.press('Enter');
      said.push(await announced());
    }
    assert.deepEqual(said.map((t) => t.trim()), [READY, READY, READY]);
    assert.ok(said[0] !== said[1] && said[1] !== said[2], `the repeats read ${JSON.stringify(said)}`);
    // The message can be heard again with a button: it is each button's description.
    const { nodes } = await p.cdp.send('Accessibility.getFullAXTree');
    assert.deepEqual(nodes.filter((n) => n.role?.value === 'button').map((n) => [n.name?.value, n.description?.value]),
                     [['restart', READY], ['GO', READY]]);
    // A mouse click presses once and gives the mirror's button no focus (Space then presses nothing).
    await p.page.evaluate(() => document.activeElement.blur());
    await p.click(GO);
    assert.equal(await p.status(), solutionText(1));
    assert.equal(await focused(), '');
    await p.page.keyboard.press('Space');
    assert.equal(await p.status(), solutionText(1));
  } finally {
    await p.close();
  }
}

// Fingers (lists of [x, y] page points, one list per step) put down, moved and lifted through the
// browser's own touch input, as a phone's screen gives it.
async function gesture(p, steps) {
  const send = (type, points) => p.cdp.send('Input.dispatchTouchEvent',
    { type, touchPoints: points.map(([x, y], id) => ({ x, y, id })) });
  await send('touchStart', steps[0]);
  for (const points of steps.slice(1)) {
    await send('touchMove', points);
    await new Promise((resolve) => setTimeout(resolve, 16));
  }
  await send('touchEnd', []);
  await new Promise((resolve) => setTimeout(resolve, 300));
}

async function touch() {
  const p = await openPage(site, { width: 390, height: 844, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
  try {
    await assertButtonsOverDrawn(p, 'at 390 px');
    // Only the buttons keep touches to themselves.
    const actions = await p.page.evaluate(() => ['client', 'window'].map((id) => getComputedStyle(document.getElementById(id)).touchAction)
      .concat([...document.querySelectorAll('#mirror button')].map((b) => getComputedStyle(b).touchAction)));
    assert.deepEqual(actions, ['auto', 'auto', 'none', 'none']);
    await p.tap(GO);
    await p.tap(GO);
    assert.equal(await p.status(), solutionText(2));
    assert.equal((await p.table()).rows.length, expectedRows(2).length);
    // A pinch over the listing zooms the page.
    const c = await p.clientOrigin(LISTBOX.left + 180, LISTBOX.top + 200);
    await gesture(p, Array.from({ length: 11 }, (_, i) => [[c.x - 20 - 8 * i, c.y], [c.x + 20 + 8 * i, c.y]]));
    const zoom = await p.page.evaluate(() => window.visualViewport.scale);
    assert.ok(zoom > 1.5, `pinch over the listing: scale ${zoom}`);
    assert.equal(await p.status(), solutionText(2), 'the pinch pressed something');
  } finally {
    await p.close();
  }
  // Landscape: the message line lies below the fold, and a drag over the picture scrolls to it.
  const q = await openPage(site, { width: 844, height: 390, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
  try {
    const message = async () => (await q.clientOrigin(16, 624 + 25)).y;
    assert.ok(await message() > 390, 'the message is below the fold');
    const x = (await q.clientOrigin(500, 0)).x;
    await gesture(q, Array.from({ length: 11 }, (_, i) => [[x, 350 - 30 * i]]));
    assert.ok(await message() <= 390, `after the drag the message ends at ${await message()}`);
  } finally {
    await q.close();
  }
}

async function start() {
  const b = await launch();
  try {
    const page = await b.newPage();
    await page.setViewport({ width: 800, height: 600 });
    // The sentence: shown, at the top of the viewport, nothing of the window's area around it.
    const told = async (url, { javaScript = true } = {}) => {
      await page.setJavaScriptEnabled(javaScript);
      await page.goto(url);
      if (javaScript) await page.waitForFunction(startedOrFailed, { timeout: 60000 });
      return page.evaluate(() => {
        const shown = [...document.querySelectorAll('.failure')].filter((e) => e.getClientRects().length > 0);
        return { texts: shown.map((e) => e.textContent), tops: shown.map((e) => e.getBoundingClientRect().top),
                 window: document.getElementById('window').getClientRects().length > 0,
                 link: document.getElementById('elsewhere').getClientRects().length > 0 };
      });
    };
    const cases = [
      ['opened from disk', `file://${path.resolve(site, 'index.html')}`, {},
       /^The page cannot load its program from a file on disk: open this page from a web server, or use the one-file version \(river-crossing\.html\)\.$/],
      ['no program', null, { omit: ['river-crossing.wasm'] }, /^The site lacks river-crossing\.wasm \(HTTP 404\)/],
      ['no bold face', null, { omit: ['LiberationSans-Bold.ttf'] }, /^The site lacks LiberationSans-Bold\.ttf/],
      ['no inline script', null, { headers: { 'Content-Security-Policy': "script-src 'self'" } }, /Content-Security-Policy/],
      ['no WebAssembly', null, { headers: { 'Content-Security-Policy': "script-src 'self' 'unsafe-inline'" } }, /'wasm-unsafe-eval'/],
    ];
    for (const [what, url, options, sentence] of cases) {
      const server = url ? null : await serve(path.resolve(site), options);
      try {
        const r = await told(url ?? server.url);
        assert.equal(r.texts.length, 1, `${what}: ${JSON.stringify(r)}`);
        assert.match(r.texts[0], sentence, what);
        assert.ok(r.tops[0] < 100 && !r.window, `${what}: ${JSON.stringify(r)}`);
        assert.ok(r.link, `${what}: the way to the play page is shown`);
      } finally {
        server?.close();
      }
    }
    // Without JavaScript the page says it needs it.
    const server = await serve(path.resolve(site));
    try {
      const r = await told(server.url, { javaScript: false });
      assert.deepEqual(r.texts, ['This page needs JavaScript: turn it on for this site and load the page again.']);
      assert.ok(r.link, 'without JavaScript: the way to the play page is shown');
      // Served whole, the page asks for nothing the site lacks (no /favicon.ico), and says what it is.
      await page.setJavaScriptEnabled(true);
      await page.goto(server.url);
      await page.waitForFunction(() => window.rcMirrored, { timeout: 60000 });
      await new Promise((resolve) => setTimeout(resolve, 500));
      assert.deepEqual(server.stats.missing, []);
      // The way to the play page, left out while the program starts, is there once it has.
      assert.ok(await page.$eval('#elsewhere', (e) => e.getClientRects().length > 0), 'the way to the play page');
      assert.match(await page.$eval('meta[name=description]', (m) => m.content), /river-crossing puzzle/);
      // The program's icon (its XPM) becomes the page's favicon once it has started.
      const icon = await page.evaluate(async () => {
        const link = [...document.querySelectorAll('link[rel=icon]')].find((l) => l.href.startsWith('data:image/png'));
        if (!link) return null;
        const image = new Image();
        image.src = link.href;
        await image.decode();
        return [image.naturalWidth, image.naturalHeight];
      });
      assert.deepEqual(icon, [32, 32], 'the program\'s icon as the favicon');
    } finally {
      server.close();
    }
  } finally {
    await b.close();
  }
  // The one-file page from disk runs GO in both browsers.
  for (const firefox of [false, true]) {
    const p = await openPage(site, { width: 800, height: 700 }, { file: 'river-crossing.html', firefox });
    try {
      await p.click(GO);
      assert.equal(await p.status(), solutionText(1), `one file, ${firefox ? 'Firefox' : 'Chromium'}`);
      assert.deepEqual((await p.table()).rows, expectedRows(1));
    } finally {
      await p.close();
    }
  }
}

// The same rules as the desktop's platform tests pin (tests/platform/form_test.cpp), on the page.
async function contract() {
  const p = await openPage(path.join(site, '..', 'contract'), { width: 800, height: 700 },
                           { client: { width: 400, height: 200 } });
  try {
    let seen = '';
    // What the form's handlers heard since the last look.
    const heard = async () => {
      const now = await p.status();
      assert.ok(now.startsWith(seen), `the log lost its start: ${now}`);
      const news = now.slice(seen.length);
      seen = now;
      return news;
    };
    assert.match(await heard(), /^;paint form;paint box/, 'the form paints, then its box');
    const COUNT = { x: 40, y: 20 }, PREVIEW = { x: 40, y: 60 }, FAIL = { x: 40, y: 100 };
    const cases = [
      // With key preview and the window holding the focus, the form hears every key.
      ['G with no focused control', (q) => q.page.keyboard.press('KeyG'), ';key 71'],
      ['Z, swallowed', (q) => q.page.keyboard.press('KeyZ'), ';key 90'],
      ['a click on count', (q) => q.click(COUNT), ';click count'],
      // The form hears Space first; let through, it presses the focused button.
      ['Space on count', (q) => q.page.keyboard.press('Space'), ';key 32;click count'],
      // Without key preview (the handler turns it off) the focused button takes Space, and the
      // form hears the keys no control takes.
      ['a click on preview', (q) => q.click(PREVIEW), ';click preview'],
      ['G on preview without key preview', (q) => q.page.keyboard.press('KeyG'), ';key 71'],
      ['Space on preview without key preview', (q) => q.page.keyboard.press('Space'), ';click preview'],
      // A handler that throws is reported, and the page goes on.
      ['a click on fail', (q) => q.click(FAIL), ';click fail'],
      ['a click on count after', (q) => q.click(COUNT), ';click count'],
    ];
    for (const [what, act, expected] of cases) {
      await act(p);
      assert.equal(await heard(), expected, what);
    }
    const told = await p.page.$eval('#failure', (e) => (e.hidden ? '' : e.textContent));
    assert.equal(told, 'The program met an error (the handler failed) and goes on: reload the page if it misbehaves.');
    assert.ok(await p.page.$eval('#window', (e) => e.getClientRects().length > 0), 'the window went');
    p.errors.length = 0;  // (the page's console had the error too)
  } finally {
    await p.close();
  }
}

const groups = { story, accessibility, scale, keyboard, touch, start, contract };
if (!(group in groups)) {
  console.error(`page_test: unknown group '${group}'`);
  process.exit(2);
}
if (!fs.existsSync(path.join(site, 'index.html'))) {
  console.error(`page_test: no site in ${site}: build it first (scripts/run web --no-serve)`);
  process.exit(1);
}
await groups[group]();
console.log(`page_test ${group}: ok`);
