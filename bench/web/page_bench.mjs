// The page's figures in headless Chromium: navigation to the first painted client area (side by
// side with the desktop program's exec to first paint, alternately in one run), a GO press
// (handler and drawing) beside a handler that only spins as long, timed the same way, and the
// bytes the site transfers. With a second site (an older build) its start is measured in the
// same rounds, for a before/after. Run through measure.sh.
// Usage: node page_bench.mjs SITE RUNS [PROBE PROGRAM [OTHER_SITE]]
//        node page_bench.mjs --go SITE OTHER_SITE [ROUNDS]   (GO presses only, each an event of its
//          own, the two sites alternately: ROUNDS pairs of 1561 presses, default 5; no display needed)
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { launch, serve } from '../../tests/web/page_support.mjs';

// GO pressed through the mirror's button (a click event, as a screen reader sends): the handler
// and the drawing on the canvas, timed on the page's own clock; the mirror's update follows in a
// task of its own. Each press is followed by a click on a button whose handler only spins for
// 0.5 ms (a press's length), timed the same way, less its 0.5 ms: what the machine and the
// browser add to any event of that length (other processes taking the core, the clock) shows in
// its tail. Two ways: each press an event of its own, as a user's are (the page's work after a
// press runs between them, and frames are drawn), and all 1561 presses in one task (nothing runs
// in between: no frame, no work after an event).
async function press(browser, url, burst) {
  const p = await browser.newPage();
  await p.setViewport({ width: 800, height: 700 });
  await p.goto(url);
  await p.waitForFunction(() => window.rcMirrored, { timeout: 60000 });  // (presses go through it)
  const times = await p.$eval('#mirror button:nth-of-type(2)', async (b, burst) => {
    const idle = document.createElement('button');
    let spins = 0;
    idle.addEventListener('click', () => {
      const end = performance.now() + 0.5;
      while (performance.now() < end) ++spins;
    });
    document.body.appendChild(idle);
    const t = [], e = [];
    for (let i = 0; i < 1561; ++i) {
      let t0 = performance.now();
      b.click();
      t.push(performance.now() - t0);
      t0 = performance.now();
      idle.click();
      e.push(performance.now() - t0 - 0.5);
      if (!burst) await new Promise((resolve) => setTimeout(resolve, 0));
    }
    idle.remove();
    return { presses: t, empty: e };
  }, burst);
  await p.close();
  return times;
}

// This site's GO presses against another's, alternately in one browser: medians of each round and
// the ratio of each pair.
async function compareGo(site, otherSite, rounds) {
  const servers = [await serve(path.resolve(site), { isolated: true }), await serve(path.resolve(otherSite), { isolated: true })];
  const browser = await launch({ accessibility: false });
  const all = [[], []], spin = [[], []], ratios = [];
  for (let r = 0; r < rounds; ++r) {
    const m = [];
    for (const i of [0, 1]) {
      const t = await press(browser, servers[i].url, false);
      all[i].push(...t.presses);
      spin[i].push(...t.empty);
      m.push(median(t.presses));
    }
    ratios.push(m[0] / m[1]);
    console.log(`round ${r + 1}: GO press median ${m[0].toFixed(3)} ms (this) / ${m[1].toFixed(3)} ms (other), ratio ${ratios.at(-1).toFixed(2)}`);
  }
  await browser.close();
  for (const s of servers) s.close();
  for (const [i, name] of [[0, 'this site '], [1, 'other site']]) {
    const s = [...all[i]].sort((a, b) => a - b), e = [...spin[i]].sort((a, b) => a - b);
    console.log(`${name}: GO press median ${median(s).toFixed(3)} ms, 99th percentile ${s[Math.floor(0.99 * s.length)].toFixed(3)} ms, worst ${s.at(-1).toFixed(3)} ms, ${s.filter((x) => x >= 2).length} of ${s.length} at 2 ms or more; the 0.5 ms busy handler beyond its 0.5: worst ${e.at(-1).toFixed(3)} ms, ${e.filter((x) => x >= 2).length} at 2 ms or more`);
  }
  console.log(`pair ratios (this / other): ${ratios.map((v) => v.toFixed(2)).join(' ')}; median ${median(ratios).toFixed(2)}`);
}

const median = (v) => { const s = [...v].sort((a, b) => a - b); const n = s.length; return n % 2 ? s[(n - 1) / 2] : (s[n / 2 - 1] + s[n / 2]) / 2; };

if (process.argv[2] === '--go') {
  const [site, otherSite, rounds] = process.argv.slice(3);
  await compareGo(site, otherSite, Number(rounds ?? 5));
  process.exit(0);
}
const [site, runsArg, probe, program, otherSite] = process.argv.slice(2);
const runs = Number(runsArg ?? 11);

// Served as any static server serves it (as scripts/run does); only the GO presses are timed on a
// cross-origin isolated copy, for its clock of microseconds (isolation swaps the page into a
// process of its own after the response, which no user's visit pays).
const server = await serve(path.resolve(site));
const isolatedServer = await serve(path.resolve(site), { isolated: true });
const otherServer = otherSite ? await serve(path.resolve(otherSite)) : null;
// The browser's floor, as the bare window is the toolkit's: a page that paints a canvas of the same
// size in one colour, with no program and no fonts.
const floorDir = fs.mkdtempSync(path.join(os.tmpdir(), 'rc-floor-'));
fs.writeFileSync(path.join(floorDir, 'index.html'), `<!DOCTYPE html><html><body style="margin:0">
<canvas id="c" width="695" height="672"></canvas><script>
const g = document.getElementById('c').getContext('2d'); g.fillStyle = '#efefef'; g.fillRect(0, 0, 695, 672);
requestAnimationFrame(() => { window.rcFirstPaint = performance.now(); });
</script></body></html>`);
const floorServer = await serve(floorDir);
const browser = await launch({ accessibility: false });  // as for a user without a screen reader

// A new tab with the cache off: the site is fetched, compiled and started as on a first visit.
async function navigate(url = server.url) {
  const page = await browser.newPage();
  await page.setCacheEnabled(false);
  await page.setViewport({ width: 800, height: 700 });
  await page.goto(url);
  await page.waitForFunction(() => window.rcFirstPaint !== undefined, { timeout: 60000 });
  const ms = await page.evaluate(() => window.rcFirstPaint);
  return { page, ms };
}

function desktop() {
  const out = execFileSync(probe, ['204', '104', program], { encoding: 'utf8' });
  const m = /painted_ms=([\d.]+)/.exec(out);
  if (!m) throw new Error(`no painted_ms from the probe: ${out}`);
  return Number(m[1]);
}

// Warm-up, not counted: the first start of each reads everything from disk.
(await navigate()).page.close();
if (probe) desktop();

(await navigate(floorServer.url)).page.close();
if (otherServer) (await navigate(otherServer.url)).page.close();
const page = [], exe = [], floor = [], other = [];
for (let i = 0; i < runs; ++i) {
  if (probe) exe.push(desktop());
  const { page: p, ms } = await navigate();
  page.push(ms);
  await p.close();
  if (otherServer) {
    const { page: o, ms: otherMs } = await navigate(otherServer.url);
    other.push(otherMs);
    await o.close();
  }
  const { page: f, ms: floorMs } = await navigate(floorServer.url);
  floor.push(floorMs);
  await f.close();
}

// The GO presses (see press), each an event of its own and all in one task.
const bytesBefore = server.stats.bytes;
(await navigate()).page.close();
const transferred = server.stats.bytes - bytesBefore;
const events = await press(browser, isolatedServer.url, false);
const burst = await press(browser, isolatedServer.url, true);
await browser.close();
server.close();
isolatedServer.close();
if (otherServer) otherServer.close();
floorServer.close();
fs.rmSync(floorDir, { recursive: true });

const files = fs.readdirSync(site).map((f) => fs.statSync(path.join(site, f)).size);
const total = files.reduce((a, b) => a + b, 0);
console.log(`runs: ${runs}; page navigation to first paint (ms): ${page.map((v) => v.toFixed(1)).join(' ')}`);
if (probe) console.log(`desktop exec to first paint (ms): ${exe.map((v) => v.toFixed(1)).join(' ')}`);
console.log('');
console.log(`page: navigation to first painted client area   median ${median(page).toFixed(1)} ms`);
console.log(`blank canvas page (the browser's floor)         median ${median(floor).toFixed(1)} ms   page / floor ${(median(page) / median(floor)).toFixed(2)}x`);
if (probe) {
  console.log(`desktop: exec to first paint                    median ${median(exe).toFixed(1)} ms`);
  console.log(`page / desktop                                  ${(median(page) / median(exe)).toFixed(2)}x   (target: <= 1.5x)`);
}
if (otherServer) {
  console.log(`other site (before), same rounds                median ${median(other).toFixed(1)} ms   this / other ${(median(page) / median(other)).toFixed(2)}x`);
}
const tail = (v) => { const s = [...v].sort((a, b) => a - b); return `median ${median(s).toFixed(3)} ms, 99th percentile ${s[Math.floor(0.99 * s.length)].toFixed(3)} ms, worst ${s.at(-1).toFixed(3)} ms`; };
const over = (v, ms) => v.filter((x) => x >= ms).length;
for (const [name, t] of [['each press an event of its own', events], ['all presses in one task', burst]]) {
  console.log(`GO press, handler and drawing, ${name} (${t.presses.length}): ${tail(t.presses)}; ${over(t.presses, 2)} at 2 ms or more   (target: < 0.5, < 2)`);
  console.log(`  a 0.5 ms busy handler in between, what it took beyond 0.5 ms: ${tail(t.empty)}; ${over(t.empty, 2)} at 2 ms or more`);
}
console.log(`site: ${files.length} files, ${total} bytes (${(total / 1048576).toFixed(3)} MiB); one visit transfers ${transferred} bytes   (target: <= 1 MiB)`);
