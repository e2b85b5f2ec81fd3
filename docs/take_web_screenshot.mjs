// Takes the README's picture of the page: the built site in headless Chromium, GO pressed once so
// that the first solution shows, the client area saved as PNG (as docs/take_screenshot.sh does for
// the window). Usage: node docs/take_web_screenshot.mjs [SITE [OUTPUT]]
//   (defaults: build-web/site and docs/river-crossing-web.png, from the top of the tree)
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { openPage } from '../tests/web/page_support.mjs';

const top = path.join(path.dirname(fileURLToPath(import.meta.url)), '..');
const site = process.argv[2] ?? path.join(top, 'build-web/site');
const out = process.argv[3] ?? path.join(top, 'docs/river-crossing-web.png');
const p = await openPage(site, { width: 695, height: 672, deviceScaleFactor: 1 });
await p.click({ x: 112 + 37, y: 16 + 12 });
await p.page.mouse.move(0, 0);
const origin = await p.clientOrigin(0, 0);
await p.page.screenshot({ path: out, clip: { ...origin, width: 695, height: 672 } });
await p.close();
console.log(out);
