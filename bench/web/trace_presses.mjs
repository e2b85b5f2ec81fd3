// Why a GO press is slow: 1561 GO presses (each an event of its own, a 0.5 ms spinning handler
// after each, as page_bench.mjs --go times them) under a DevTools trace, then for the presses and
// spinning events of 2 ms or more the main thread's CPU time within them. An event that took long
// on a little CPU waited (the process was not running, or the browser waited on another thread);
// one that used its time on the CPU did work of its own, and the trace names it.
// Usage: node bench/web/trace_presses.mjs [SITE]   (default build-web/site; no display needed)
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { launch, serve } from '../../tests/web/page_support.mjs';

const site = process.argv[2] ?? 'build-web/site';
const traceFile = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'rc-trace-')), 'trace.json');
const server = await serve(path.resolve(site), { isolated: true });
const browser = await launch({ accessibility: false });
const page = await browser.newPage();
await page.setViewport({ width: 800, height: 700 });
await page.goto(server.url);
await page.waitForFunction(() => window.rcMirrored, { timeout: 60000 });  // (presses go through it)
await page.tracing.start({ path: traceFile,
                           categories: ['devtools.timeline', 'blink.user_timing', 'v8', 'disabled-by-default-v8.gc', 'blink', 'toplevel'] });
// Each slow event is marked as a measure named "go" or "spin", which the trace keeps.
await page.$eval('#mirror button:nth-of-type(2)', async (go) => {
  const spin = document.createElement('button');
  spin.addEventListener('click', () => { const end = performance.now() + 0.5; while (performance.now() < end); });
  document.body.appendChild(spin);
  for (let i = 0; i < 1561; ++i) {
    for (const [name, button, extra] of [['go', go, 0], ['spin', spin, 0.5]]) {
      const t0 = performance.now();
      button.click();
      const t1 = performance.now();
      if (t1 - t0 - extra >= 2) performance.measure(`${name} ${i}`, { start: t0, end: t1 });
    }
    await new Promise((resolve) => setTimeout(resolve, 0));
  }
  spin.remove();
});
await page.tracing.stop();
await browser.close();
server.close();

const events = JSON.parse(fs.readFileSync(traceFile, 'utf8')).traceEvents;
fs.rmSync(path.dirname(traceFile), { recursive: true });
const begins = new Map(), spans = [];
for (const e of events) {
  if (!e.cat?.includes('user_timing') || !/^(go|spin) /.test(e.name)) continue;
  if (e.ph === 'b') begins.set(e.name, e.ts);
  else if (e.ph === 'e') spans.push({ kind: e.name.split(' ')[0], b: begins.get(e.name), e: e.ts });
}
const main = events.filter((e) => e.ph === 'X' && e.dur !== undefined);
const dispatches = main.filter((e) => e.name === 'EventDispatch');
const quiet = new Set(['RunTask', 'ThreadControllerImpl::RunTask', 'TimerBase::run', 'TimerFire', 'AsyncTask Run',
                       'v8.callFunction', 'EventDispatch', 'FunctionCall', 'AsyncTask Scheduled']);
for (const kind of ['go', 'spin']) {
  const rows = [];
  const names = {};
  for (const s of spans.filter((x) => x.kind === kind)) {
    const d = dispatches.find((e) => e.ts >= s.b && e.ts < s.e);
    if (!d) continue;
    rows.push({ wall: d.dur / 1000, cpu: (d.tdur ?? 0) / 1000 });
    for (const e of main) {
      if (e.tid === d.tid && e.ts >= d.ts && e.ts + e.dur <= d.ts + d.dur && e.dur >= 300 && !quiet.has(e.name))
        names[e.name] = (names[e.name] ?? 0) + 1;
    }
  }
  const ratios = rows.map((r) => r.cpu / r.wall).sort((a, b) => a - b);
  console.log(`${kind === 'go' ? 'GO presses' : 'spinning handler'} of 2 ms or more: ${rows.length}; of them with 2 ms of CPU or more: ${rows.filter((r) => r.cpu >= 2).length}; CPU / wall, median ${(ratios[ratios.length >> 1] ?? 0).toFixed(2)}`);
  console.log(`  wall/CPU ms: ${rows.map((r) => `${r.wall.toFixed(1)}/${r.cpu.toFixed(1)}`).join(' ')}`);
  console.log(`  inside them (0.3 ms or more): ${Object.entries(names).sort((a, b) => b[1] - a[1]).map(([n, c]) => `${n} ${c}`).join(', ') || 'nothing the trace names'}`);
}
