// The page's side of the program: wires the layers, the mirror and input to the program, and
// starts it. rcPage is what platform/web/page.cpp calls (the module's rcPage option); the build
// bundles these modules into one script appended to the program's, so that the page loads one
// script and runs it in one go, with no second request and no frame drawn between the two halves.
import { replay } from './commands.mjs';
import { failed, NoEarlyStart, tell } from './failure.mjs';
import { listen } from './input.mjs';
import { prepare, showWindow, watchRatio } from './layers.mjs';
import { mirrorButton, mirrorRemove, mirrorTable, prepareMirror, startMirror } from './mirror.mjs';
import { cssFont, fontOf, measure } from './paint.mjs';

export const rcPage = {
  replay,
  // A handler of the program threw: said on the console and at the top of the page, which goes on.
  handlerError(what) {
    console.error(`river-crossing: ${what}`);
    tell(`The program met an error (${what}) and goes on: reload the page if it misbehaves.`);
  },
  // The first use of a face in a canvas reads it in: done while the program is still compiling.
  warmFonts() {
    for (const bold of [false, true]) measure(fontOf(16 * 4 + (bold ? 2 : 0)), 'Aa');
  },
  advance: (text, px, bold, italic) => measure(cssFont(px, bold, italic), text).width,
  show(caption, w, h, rgb) {
    document.title = caption;
    showWindow(w, h, rgb);
  },
  // The favicon is made after the first frame: encoding it is no part of showing the window.
  icon(rgba, w, h) {
    requestAnimationFrame(() => setTimeout(() => makeIcon(rgba, w, h), 0));
  },
  mirrorButton,
  mirrorTable,
  mirrorRemove,
  // The program has started and drawn its window.
  started(program) {
    listen(program);
    watchRatio(() => program._rc_expose());
    startMirror(program);
    // The rest of the page from the frame after the first (see index.html's rc-starting).
    requestAnimationFrame(() => setTimeout(() => document.documentElement.classList.remove('rc-starting'), 0));
  },
};

function makeIcon(rgba, w, h) {
  const c = document.createElement('canvas');
  c.width = w;
  c.height = h;
  c.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(rgba.buffer), w, h), 0, 0);
  const link = document.createElement('link');
  link.rel = 'icon';
  link.href = c.toDataURL('image/png');
  document.head.appendChild(link);
}

// Starts the program once its compiled code and its two faces are in (index.html began fetching
// and compiling them before this script arrived). The time from navigation to the first painted
// client area is kept as rcFirstPaint (milliseconds) for the benchmark.
async function start() {
  performance.mark('rc-start');  // marks for a look at where the start goes (DevTools, benchmarks)
  try {
    const early = window.rcEarly;
    if (!early) throw new NoEarlyStart();
    const compiledProgram = early.program.then((compiled) => {
      performance.mark('rc-compiled');
      return compiled;
    });
    // The faces join the document once the program is compiled too (or has failed to, which
    // instantiateWasm below reports), in the task that then starts the program: with no task
    // between their joining (and the style work it brings) and the program's start, the browser
    // finds no gap to draw a frame of the page still empty, which would put the client area's
    // frame off to the next one, 16.7 ms after that one.
    const fonts = Promise.all([Promise.all(early.faces), compiledProgram.catch(() => {})])
      .then(([loaded]) => {
        for (const f of loaded) document.fonts.add(f);
        rcPage.warmFonts();
        performance.mark('rc-fonts');
      });
    // RiverCrossing: the program's module factory, the script this one is appended to.
    const program = await RiverCrossing({
      rcPage,
      // The module compiled in index.html, instantiated here (returns at once: no exports yet).
      instantiateWasm: (imports, receive) => {
        compiledProgram.then((compiled) => WebAssembly.instantiate(compiled, imports))
          .then((instance) => receive(instance))
          .catch((e) => failed(e));
        return {};
      },
      onRuntimeInitialized: () => performance.mark('rc-instantiated'),
      onAbort: (what) => failed(new Error(`the program stopped: ${what}`)),
      preRun: [(m) => {
        m.addRunDependency('fonts');
        fonts.then(() => m.removeRunDependency('fonts'), (e) => failed(e));
      }],
    });
    performance.mark('rc-started');
    window.rcStarted = true;
    rcPage.started(program);
    requestAnimationFrame(() => { window.rcFirstPaint = performance.now(); });
  } catch (e) {
    failed(e);
  }
}

prepare();
prepareMirror();
start();
