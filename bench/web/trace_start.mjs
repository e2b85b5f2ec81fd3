// The page's start under a DevTools trace: the renderer main thread's events from navigation to the
// first painted client area, nested, with their start (ms after navigation) and wall time, then
// the total of the program's lazy compilation (wasm.CompileLazy) and the page's marks. One start
// shows where the time goes; the tracing slows it, so compare figures with ab_start.mjs.
// Usage: node bench/web/trace_start.mjs [SITE [STARTS]]   (MIN_MS=0.5 lists shorter events too;
//        default 1 ms)
import path from 'node:path';
import { launch, serve } from '../../tests/web/page_support.mjs';

const site = process.argv[2] ?? 'build-web/site';
const starts = Number(process.argv[3] ?? 1);
const minUs = Number(process.env.MIN_MS ?? 1) * 1000;
const server = await serve(path.resolve(site));
const browser = await launch({ accessibility: false });
(await browser.newPage()).close();
for (let s = 0; s < starts; ++s) {
  const page = await browser.newPage();
  await page.setCacheEnabled(false);
  await page.setViewport({ width: 800, height: 700 });
  await page.tracing.start({ categories: ['devtools.timeline', 'blink.user_timing', 'v8', 'v8.wasm',
    'loading', 'blink', 'cc', 'disabled-by-default-devtools.timeline', 'disabled-by-default-skia'] });
  await page.goto(server.url);
  await page.waitForFunction(() => window.rcFirstPaint !== undefined, { timeout: 60000 });
  const first = await page.evaluate(() => window.rcFirstPaint);
  const trace = JSON.parse(Buffer.from(await page.tracing.stop()).toString()).traceEvents;
  const nav = trace.find((e) => e.name === 'navigationStart');
  const t0 = nav.ts;
  const main = trace.find((e) => e.name === 'thread_name' && e.args.name === 'CrRendererMain' && e.pid === nav.pid);
  const events = trace.filter((e) => e.pid === nav.pid && e.tid === main.tid && e.ph === 'X' && e.ts >= t0 &&
                                     e.ts <= t0 + first * 1000).sort((a, b) => a.ts - b.ts);
  console.log(`start ${s}: first paint ${first.toFixed(1)} ms`);
  const stack = [];
  for (const e of events.filter((e) => e.dur >= minUs)) {
    while (stack.length && stack.at(-1) <= e.ts) stack.pop();
    const depth = stack.length;
    stack.push(e.ts + e.dur);
    const detail = String(e.args?.url ?? e.args?.data?.url ?? e.args?.data?.functionName ?? '').split('/').pop();
    console.log(`${((e.ts - t0) / 1000).toFixed(1).padStart(7)} ${(e.dur / 1000).toFixed(1).padStart(6)} ` +
                `${'  '.repeat(depth)}${e.name} ${detail}`);
  }
  // The main thread's CPU: its top-level tasks' thread time (less noisy than the wall's figure).
  const cpu = events.filter((e) => e.name === 'ThreadControllerImpl::RunTask' || e.name === 'RunTask')
    .reduce((a, e, i, all) => (i > 0 && e.ts < all[i - 1].ts + all[i - 1].dur ? a : a + (e.tdur ?? 0)), 0);
  console.log(`main thread CPU in tasks: ${(cpu / 1000).toFixed(1)} ms`);
  const lazy = events.filter((e) => e.name === 'wasm.CompileLazy');
  console.log(`lazy compilation: ${lazy.length} functions, ${(lazy.reduce((a, e) => a + e.dur, 0) / 1000).toFixed(1)} ms`);
  for (const e of trace.filter((e) => e.pid === nav.pid && e.name.startsWith('rc-') && e.ph !== 'e'))
    console.log(`mark ${e.name} ${((e.ts - t0) / 1000).toFixed(1)} ms`);
  await page.close();
}
await browser.close();
server.close();
