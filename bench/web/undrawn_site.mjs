// A copy of the built site that starts the program but draws nothing: no canvas store, no drawing,
// no mirror (text widths made up). Timed as the other site of measure.sh, it shows what the
// browser's fetching, compiling and starting of the program costs before any of the page's
// drawing. A measurement only: the copy shows an empty client area.
// Usage: node bench/web/undrawn_site.mjs SITE OUT_DIR
//   e.g. node bench/web/undrawn_site.mjs build-web/site /tmp/undrawn &&
//        bench/web/measure.sh build 21 build-web/site /tmp/undrawn
import fs from 'node:fs';
import path from 'node:path';

const [site, out] = process.argv.slice(2);
if (!site || !out) {
  console.error('usage: node bench/web/undrawn_site.mjs SITE OUT_DIR');
  process.exit(2);
}
fs.rmSync(out, { recursive: true, force: true });
fs.cpSync(site, out, { recursive: true });
const file = path.join(out, 'river-crossing.js');
let script = fs.readFileSync(file, 'utf8');
// Each change where the page's bundled script (comments and indentation left out) has exactly this
// text; anything else stops here, so that a changed script is not timed half cut.
for (const [from, to] of [
  ['\nfunction replay(heap32, at, count, heapu8, chars) {\n', '\nfunction replay(heap32, at, count, heapu8, chars) { return;\n'],
  ['\nfunction mirrorButton(id, caption, left, top, w, h) {\n', '\nfunction mirrorButton(id, caption, left, top, w, h) { return;\n'],
  ['\nfunction mirrorTable(id, name, caption, header, rows, descriptions) {\n', '\nfunction mirrorTable(id, name, caption, header, rows, descriptions) { return;\n'],
  ['\nadvance: (text, px, bold, italic) => measure(cssFont(px, bold, italic), text).width,\n', '\nadvance: (text) => 8 * text.length,\n'],
  ['\nresize();\nsurfaceG.fillRect(0, 0, 1, 1);\nsurfaceG.clearRect(0, 0, 1, 1);\n', '\n'],
  ['\nresize();\nclient.style.visibility = \'\';', '\nclient.style.visibility = \'\';'],
]) {
  const n = script.split(from).length - 1;
  if (n !== 1) {
    console.error(`undrawn_site: expected one ${JSON.stringify(from)} in ${file}, found ${n}`);
    process.exit(1);
  }
  script = script.replace(from, to);
}
fs.writeFileSync(file, script);
console.log(out);
