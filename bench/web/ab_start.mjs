// Two builds of the site side by side: navigation to the first painted client area of each, in
// alternating order round by round (a new tab, cache off, as page_bench.mjs times it), with the
// medians and the median of the rounds' ratios. For trying a change to the page's start; the
// desktop comparison is measure.sh's. Also the program's start (rc-started) and how many first
// paints waited for a later frame (more than 4 ms after rc-started): the starts fall in two groups
// by whether a frame was due when the program had drawn.
// Usage: node bench/web/ab_start.mjs SITE_A SITE_B [ROUNDS]   (default 21)
import path from 'node:path';
import { launch, serve } from '../../tests/web/page_support.mjs';

const [siteA, siteB, roundsArg] = process.argv.slice(2);
if (!siteA || !siteB) {
  console.error('usage: node bench/web/ab_start.mjs SITE_A SITE_B [ROUNDS]');
  process.exit(2);
}
const rounds = Number(roundsArg ?? 21);
const servers = [await serve(path.resolve(siteA)), await serve(path.resolve(siteB))];
const browser = await launch({ accessibility: false });

async function start(server) {
  const page = await browser.newPage();
  await page.setCacheEnabled(false);
  await page.setViewport({ width: 800, height: 700 });
  await page.goto(server.url);
  await page.waitForFunction(() => window.rcFirstPaint !== undefined, { timeout: 60000 });
  const times = await page.evaluate(() => [
    window.rcFirstPaint, performance.getEntriesByName('rc-started')[0]?.startTime ?? NaN]);
  await page.close();
  return times;
}

const median = (v) => { const s = [...v].sort((a, b) => a - b); const m = s.length >> 1; return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2; };
for (const s of servers) await start(s);  // warm-up: the files are read from disk once
const startsA = [], startsB = [];
for (let i = 0; i < rounds; ++i) {
  if (i % 2 === 0) { startsA.push(await start(servers[0])); startsB.push(await start(servers[1])); }
  else { startsB.push(await start(servers[1])); startsA.push(await start(servers[0])); }
}
const a = startsA.map(([ms]) => ms), b = startsB.map(([ms]) => ms);
const late = (starts) => starts.filter(([ms, started]) => ms - started > 4).length;
const started = (starts) => median(starts.map(([, s]) => s)).toFixed(1);
await browser.close();
for (const s of servers) s.close();
console.log(`A ${siteA}: median ${median(a).toFixed(1)} ms (${a.map((v) => v.toFixed(0)).join(' ')})`);
console.log(`B ${siteB}: median ${median(b).toFixed(1)} ms (${b.map((v) => v.toFixed(0)).join(' ')})`);
console.log(`rc-started medians ${started(startsA)} / ${started(startsB)} ms; ` +
            `first paints a frame later ${late(startsA)} / ${late(startsB)} of ${rounds}`);
console.log(`A / B: ${(median(a) / median(b)).toFixed(3)}x; median of the rounds' ratios ${median(a.map((v, i) => v / b[i])).toFixed(3)}x`);
