// The play page's figures in headless Chromium: navigation to its first usable paint (the engine
// started, the puzzle's persons drawn) beside a blank page's first paint, alternately in one run;
// the time of every move, refusal and hint for each example, on the page's own clock; and the
// bytes of the whole site (both pages). No display needed.
// Usage: node bench/web/play_bench.mjs [SITE [RUNS]]   (defaults: build-web/site, 11)
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { launch, serve } from '../../tests/web/page_support.mjs';

const site = path.resolve(process.argv[2] ?? 'build-web/site');
const runs = Number(process.argv[3] ?? 11);
const median = (v) => { const s = [...v].sort((a, b) => a - b); const n = s.length; return n % 2 ? s[(n - 1) / 2] : (s[n / 2 - 1] + s[n / 2]) / 2; };

// The site and, beside it, a blank page with one line of text (a page that paints at all).
const root = fs.mkdtempSync(path.join(os.tmpdir(), 'play-bench-'));
for (const entry of fs.readdirSync(site)) fs.symlinkSync(path.join(site, entry), path.join(root, entry));
fs.writeFileSync(path.join(root, 'blank.html'), '<!DOCTYPE html><html lang="en"><title>blank</title><p>blank</p>');
const server = await serve(root, { isolated: true });
const browser = await launch({ accessibility: false });

// Milliseconds from navigation to the first paint (blank) or to the first frame after the play
// page is ready to take a move.
async function start(url, usable) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1000, height: 900 });
  await page.goto(url, { waitUntil: 'load' });
  let ms;
  if (usable) {
    await page.waitForSelector('body[data-ready]', { timeout: 60000 });
    ms = await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve(performance.now()))));
  } else {
    ms = await page.evaluate(() => new Promise((resolve) => {
      const seen = () => performance.getEntriesByName('first-contentful-paint')[0];
      const wait = () => (seen() ? resolve(seen().startTime) : requestAnimationFrame(wait));
      wait();
    }));
  }
  await page.close();
  return ms;
}

const blank = [], play = [];
for (let r = 0; r < runs; ++r) {
  blank.push(await start(`${server.url}blank.html`, false));
  play.push(await start(`${server.url}play/`, true));
}
const ratios = play.map((v, i) => v / blank[i]);
console.log(`first paint: blank page median ${median(blank).toFixed(1)} ms; play page usable median ` +
  `${median(play).toFixed(1)} ms; ratio median ${median(ratios).toFixed(2)} (of ${runs} pairs)`);

// Each example: opening it, a person stepping in, a refused crossing (the empty boat), a legal
// one (the hint's), the first hint (which counts the ways from every state) and later ones.
const page = await browser.newPage();
await page.setViewport({ width: 1000, height: 900 });
await page.goto(`${server.url}play/`);
await page.waitForSelector('body[data-ready]', { timeout: 60000 });
const names = await page.$$eval('#example option:not([value=own])', (o) => o.map((x) => x.textContent));
console.log('example                              open   step  refuse  cross  hint1  hint (median of 20, ms)');
for (const [i, name] of names.entries()) {
  const t = await page.evaluate(async (index) => {
    const time = (f) => { const t0 = performance.now(); f(); return performance.now() - t0; };
    const select = /** @type {HTMLSelectElement} */ (document.getElementById('example'));
    select.value = String(index);
    const open = time(() => select.dispatchEvent(new Event('change')));
    const click = (selector) => /** @type {HTMLElement} */ (document.querySelector(selector)).click();
    const refuse = time(() => click('button.cross'));
    const hint1 = time(() => click('#hint'));
    const hints = [], steps = [];
    for (let n = 0; n < 20; ++n) hints.push(time(() => click('#hint')));
    // A person stepping into the boat and out again.
    for (let n = 0; n < 10; ++n) {
      const side = document.querySelector('.boat')?.getAttribute('data-side');
      steps.push(time(() => click(`.bank.${side} button.person`)));
      steps.push(time(() => click('button.person[data-place="boat"]')));
    }
    const m = (v) => { const s = [...v].sort((a, b) => a - b); return s.length ? s[Math.floor(s.length / 2)] : NaN; };
    return { open, refuse, hint1, hint: m(hints), step: m(steps) };
  }, i);
  // A legal crossing: the hinted load put in the boat through the page, then Cross, timed.
  const cross = await page.evaluate(async () => {
    const status = () => document.getElementById('status')?.textContent ?? '';
    const times = [];
    document.getElementById('restart')?.click();
    for (let n = 0; n < 12; ++n) {
      document.getElementById('hint')?.click();
      const m = /^Next: (.*?)\. /.exec(status());
      if (!m) break;
      const over = m[1].endsWith('-->');
      const letters = m[1].replace('-->', '').replace('<--', '').replace(/\s/g, '');
      const side = over ? 'near' : 'far';
      for (const letter of letters) {
        const b = [...document.querySelectorAll(`.bank.${side} button.person`)]
          .find((x) => /** @type {HTMLElement} */ (x).dataset.label === letter);
        if (b) /** @type {HTMLElement} */ (b).click();
      }
      const t0 = performance.now();
      /** @type {HTMLElement} */ (document.querySelector('button.cross')).click();
      times.push(performance.now() - t0);
    }
    times.sort((a, b) => a - b);
    return times.length ? times[Math.floor(times.length / 2)] : NaN;
  });
  console.log(`${name.padEnd(36).slice(0, 36)} ${t.open.toFixed(2).padStart(6)} ${t.step.toFixed(2).padStart(6)} ` +
    `${t.refuse.toFixed(2).padStart(6)} ${cross.toFixed(2).padStart(6)} ${t.hint1.toFixed(2).padStart(6)} ${t.hint.toFixed(2).padStart(6)}`);
}
await browser.close();
server.close();

// The site's bytes, both pages, as served (uncompressed).
let bytes = 0;
const walk = (dir) => {
  for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
    const p = path.join(dir, e.name);
    if (e.isDirectory()) walk(p); else bytes += fs.statSync(p).size;
  }
};
walk(site);
let playBytes = 0;
for (const e of fs.readdirSync(path.join(site, 'play'))) playBytes += fs.statSync(path.join(site, 'play', e)).size;
console.log(`site: ${bytes} bytes (${(bytes / 1048576).toFixed(3)} MiB) for both pages, of which the play page ${playBytes}`);
fs.rmSync(root, { recursive: true, force: true });
