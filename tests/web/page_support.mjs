// Shared by the browser tests and the page's benchmark: the built site served from 127.0.0.1 and
// headless Chromium with a page on it, and the few ways they look at and press the client area.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

export const CLIENT = { width: 695, height: 672 };
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.ttf': 'font/ttf', '.txt': 'text/plain', '.png': 'image/png', '.svg': 'image/svg+xml',
                '.css': 'text/css' };

// A static server for dir on 127.0.0.1 at a free port; counts the bytes it sends and keeps the
// paths it had to refuse (missing). isolated: the page is cross-origin isolated, which gives it a
// clock of microseconds (for the benchmark); omit: files served as missing; headers: sent with
// every file.
export async function serve(dir, { isolated = false, omit = [], headers: extra = {} } = {}) {
  const stats = { bytes: 0, missing: [] };
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(dir, name.endsWith('/') ? `${name}index.html` : name);
    if (!file.startsWith(path.resolve(dir)) || !fs.existsSync(file) || !fs.statSync(file).isFile() ||
        omit.includes(path.basename(file))) {
      stats.missing.push(name);
      res.writeHead(404).end();
      return;
    }
    const body = fs.readFileSync(file);
    stats.bytes += body.length;
    const headers = { 'Content-Type': TYPES[path.extname(file)] ?? 'application/octet-stream',
                      'Cache-Control': 'no-store', ...extra };
    if (isolated) Object.assign(headers, { 'Cross-Origin-Opener-Policy': 'same-origin',
                                           'Cross-Origin-Embedder-Policy': 'require-corp' });
    res.writeHead(200, headers);
    res.end(body);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { url: `http://127.0.0.1:${server.address().port}/`, stats, close: () => server.close() };
}

// Chromium as root needs --no-sandbox; the rest keeps it from reaching out to the network.
// accessibility: build the accessibility tree as when a screen reader runs. firefox: Firefox ESR
// instead (over WebDriver BiDi), for the pages that must open in both.
export function launch({ accessibility = true, firefox = false } = {}) {
  if (firefox) {
    return puppeteer.launch({ browser: 'firefox', headless: true,
                              executablePath: process.env.RC_FIREFOX ?? '/usr/bin/firefox-esr' });
  }
  return puppeteer.launch({
    executablePath: process.env.RC_CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
           '--disable-sync', '--no-first-run', '--disable-quic',
           ...(accessibility ? ['--force-renderer-accessibility'] : [])],
  });
}

// Whether the page has started (its mirror made) or has failed to (its sentence shown).
export const startedOrFailed = () => window.rcMirrored || document.getElementById('failure')?.hidden === false;

// The page with the program started, its client area painted and its mirror made. file: the page
// opened from disk (site/file) instead of served; firefox: in Firefox ESR; client: the size of the
// program's client area (the window's, unless another program is served).
export async function openPage(site, viewport, { file = null, firefox = false, client = CLIENT } = {}) {
  const server = await serve(path.resolve(site));
  const browser = await launch({ firefox });
  const page = await browser.newPage();
  await page.setViewport(viewport);
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.goto(file ? `file://${path.resolve(site, file)}` : server.url);
  await page.waitForFunction(startedOrFailed, { timeout: 60000 });
  const failure = await page.$eval('body', () => {
    const e = document.getElementById('failure');
    return e && !e.hidden ? e.textContent : '';
  });
  if (failure) throw new Error(failure);
  const cdp = firefox ? null : await page.createCDPSession();

  // Client-area logical pixel (x, y) in page coordinates, whatever the page's scale.
  const clientOrigin = async (x, y) => page.$eval('#client', (e, x, y, w, h) => {
    const r = e.getBoundingClientRect();
    return { x: r.left + x * r.width / w, y: r.top + y * r.height / h };
  }, x, y, client.width, client.height);

  // The mirror's tables follow an event in a task of their own: one more task after it.
  const settle = () => page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 0)));

  return {
    page, cdp, server, errors, clientOrigin, settle,
    title: () => page.title(),
    status: () => page.$eval('#mirror [role=status]', (e) => e.textContent),
    table: async () => (await settle(), page.$eval('#mirror table', (t) => ({
      header: [...t.querySelectorAll('thead th')].map((c) => c.textContent),
      rows: [...t.querySelectorAll('tbody tr')].map((r) => [...r.cells].map((c) => c.textContent)),
    }))),
    async click(pt) {
      const at = await clientOrigin(pt.x, pt.y);
      await page.mouse.click(at.x, at.y);
    },
    async pressReleaseOutside(pt, outside) {
      const a = await clientOrigin(pt.x, pt.y);
      const b = await clientOrigin(outside.x, outside.y);
      await page.mouse.move(a.x, a.y);
      await page.mouse.down();
      await page.mouse.move(b.x, b.y, { steps: 3 });
      await page.mouse.up();
    },
    async tap(pt) {
      const at = await clientOrigin(pt.x, pt.y);
      await page.touchscreen.tap(at.x, at.y);
    },
    // The client area as shown: both layers composed (the controls' bands each at its top), at
    // device pixels.
    async shot() {
      const { ratio, w, h, data } = await page.evaluate(() => {
        const s = document.getElementById('surface');
        const out = document.createElement('canvas');
        out.width = s.width;
        out.height = s.height;
        const g = out.getContext('2d');
        g.drawImage(s, 0, 0);
        for (const c of document.querySelectorAll('#controls canvas')) g.drawImage(c, 0, Number(c.dataset.top));
        const px = g.getImageData(0, 0, out.width, out.height).data;
        let bin = '';
        for (let i = 0; i < px.length; i += 0x8000) bin += String.fromCharCode(...px.subarray(i, i + 0x8000));
        return { ratio: window.devicePixelRatio, w: out.width, h: out.height, data: btoa(bin) };
      });
      const px = Buffer.from(data, 'base64');
      const rgbAt = (dx, dy) => { const i = 4 * (dy * w + dx); return (px[i] << 16) | (px[i + 1] << 8) | px[i + 2]; };
      return {
        ratio, width: w, height: h,
        // The colour of a logical pixel (its top-left device pixel).
        rgb: (x, y) => rgbAt(Math.round(x * ratio), Math.round(y * ratio)),
        // Every device pixel of a logical pixel.
        devicePixels(x, y) {
          const out = [];
          for (let dy = Math.round(y * ratio); dy < Math.round((y + 1) * ratio); ++dy)
            for (let dx = Math.round(x * ratio); dx < Math.round((x + 1) * ratio); ++dx) out.push(rgbAt(dx, dy));
          return out;
        },
        equals: (other) => px.equals(other.raw),
        raw: px,
      };
    },
    // The page as the browser shows it (the DOM over the canvases) in the client-area rectangle
    // r ({ left, top, width, height }, at a scale of one), 0xRRGGBB per pixel, row by row.
    async shown(r) {
      const at = await clientOrigin(r.left, r.top);
      const png = await page.screenshot({ clip: { x: at.x, y: at.y, width: r.width, height: r.height }, encoding: 'base64' });
      return page.evaluate(async (png) => {
        const img = new Image();
        img.src = `data:image/png;base64,${png}`;
        await img.decode();
        const c = document.createElement('canvas');
        [c.width, c.height] = [img.width, img.height];
        const g = c.getContext('2d');
        g.drawImage(img, 0, 0);
        const d = g.getImageData(0, 0, c.width, c.height).data;
        const out = [];
        for (let i = 0; i < d.length; i += 4) out.push((d[i] << 16) | (d[i + 1] << 8) | d[i + 2]);
        return out;
      }, png);
    },
    async close() {
      await browser.close();
      server.close();
      if (errors.length) throw new Error(`errors on the page: ${errors.join('; ')}`);
    },
  };
}
