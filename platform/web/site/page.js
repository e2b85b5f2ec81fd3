// The page's side of the program: drawing on its two layers at device pixels, the DOM mirror, and
// pointer and key input handed to the program (rcPage is what platform/web/page.cpp calls).
// The link appends it to the program's script, after the module's factory (RiverCrossing): the page
// loads one script and runs it in one go, with no second request and no frame drawn between the two
// halves. Strict mode is asked for function by function: a directive at the top of this file would
// not be at the top of that script.

const rcPage = (() => {
  'use strict';
  // The window's area on the page: the client area's canvases, and above them the mirror, whose
  // buttons lie over the drawn ones (so that a screen reader exploring by touch finds them there).
  const frame = document.getElementById('window');
  const client = document.getElementById('client');
  const surface = document.getElementById('surface');
  const surfaceG = surface.getContext('2d', { alpha: false });
  // The controls layer is transparent but for its few controls: it is kept as bands of rows, each
  // the client area's width, made where the program draws on it, and not as a second store of the
  // whole client area (on a machine where fresh memory is dear, that store alone is a good part of
  // the page's start). A band's context is moved up by its top, so that it takes the client area's
  // device pixels as they are.
  const controls = document.getElementById('controls');
  let bands = [];  // { top, bottom (logical pixels), canvas, g }, by top, none overlapping
  const mirror = document.getElementById('mirror');
  const fontFamily = '"Liberation Sans"';
  let width = 0;
  let height = 0;
  let ratio = 1;
  let module = null;

  // Colours and fonts as the canvas takes them, each string made once (fonts again for a new device
  // pixel ratio): a press sets them many times and should leave the collector nothing.
  const colours = new Map();
  const css = (rgb) => {
    let c = colours.get(rgb);
    if (c === undefined) {
      c = '#' + (rgb & 0xffffff).toString(16).padStart(6, '0');
      colours.set(rgb, c);
    }
    return c;
  };
  // A logical pixel edge on the device grid; lines and fills keep whole device pixels, unblurred.
  const dev = (v) => Math.round(v * ratio);
  // key: px * 4 + bold * 2 + italic (as page.cpp numbers fonts)
  let fonts = [];
  const fontOf = (key) => fonts[key] ??=
    `${key & 1 ? 'italic ' : ''}${key & 2 ? 'bold ' : ''}${(key >> 2) * ratio}px ${fontFamily}`;
  const measurer = document.createElement('canvas').getContext('2d');
  const setColour = (g, rgb) => {
    if (g.rcColour !== rgb) { g.fillStyle = css(rgb); g.rcColour = rgb; }
  };
  const setFont = (g, f) => {
    if (g.rcFont !== f) { g.font = f; g.rcFont = f; }
  };
  // The program's texts by their numbers (page.cpp's command buffer defines each once).
  let texts = [];
  const decoder = new TextDecoder();

  // Pictures of texts at device pixels, each made once (per text, font and colour) in one of a few
  // atlas canvases, shelf by shelf, and copied from there: a listing draws the same few dozen texts
  // on every press, and shaping them again is most of a press's cost. Copying from a canvas that
  // was drawn on since its last copy makes the browser take a snapshot of all of it first (some
  // milliseconds), so a text not seen before is drawn directly and its picture is made after the
  // event, with the others of that event, and the snapshot taken there. One canvas for many
  // pictures: a press allocates nothing the collector must clear up. A full set of atlases is
  // cleared and filled again.
  // Texts drawn one after another on one baseline in one font and colour (a listing's row) get one
  // picture for all of them as well: each copy costs the browser's software canvas about as much
  // as shaping a text, whatever its size, so a row of cells costs one copy instead of one a cell.
  // The atlases are wide enough for a row of the client area at twice its pixels.
  const ATLAS_W = 2048, ATLAS_H = 512, ATLASES = 8;
  const atlases = [];
  const scratch = document.createElement('canvas').getContext('2d');
  // Pictures by a hash of their font, colour and texts (numbers and places), entries of one hash
  // chained: found without making a key. An entry's state: SEEN drawn once, WAITING its picture is
  // to be made, MADE, NEVER no picture (glyphs that touch, or too large).
  const SEEN = 0, WAITING = 1, MADE = 2, NEVER = 3;
  let pictures = new Map();
  let pictureCount = 0;
  let waiting = [];
  let shelf = { atlas: 0, x: 0, y: 0, height: 0 };
  let generation = 0;
  function forgetPictures() {
    pictures = new Map();
    pictureCount = 0;
    waiting = [];
    shelf = { atlas: 0, x: 0, y: 0, height: 0 };
    ++generation;
    for (const a of atlases) a.g.clearRect(0, 0, ATLAS_W, ATLAS_H);
  }
  // A place of width x height pixels in an atlas; null when the picture is larger than one.
  function place(width, height) {
    if (width > ATLAS_W || height > ATLAS_H) return null;
    if (shelf.x + width > ATLAS_W) shelf = { atlas: shelf.atlas, x: 0, y: shelf.y + shelf.height, height: 0 };
    if (shelf.y + height > ATLAS_H) shelf = { atlas: shelf.atlas + 1, x: 0, y: 0, height: 0 };
    if (shelf.atlas === ATLASES) {
      forgetPictures();
      return null;
    }
    if (shelf.atlas === atlases.length) {
      const canvas = document.createElement('canvas');
      canvas.width = ATLAS_W;
      canvas.height = ATLAS_H;
      const g = canvas.getContext('2d');
      g.textBaseline = 'alphabetic';
      atlases.push({ canvas, g });
    }
    const at = { atlas: atlases[shelf.atlas], x: shelf.x, y: shelf.y };
    shelf.x += width;
    shelf.height = Math.max(shelf.height, height);
    return at;
  }
  // The pictures the last event's new texts and rows wait for, with the baseline's left end of the
  // first text at (left, top) of its place; then the snapshot of each atlas drawn on. A row whose
  // texts' glyphs would touch is never made one picture: where antialiased edges overlap, blending
  // them in the atlas first could differ by a shade from drawing them one after another.
  function makePictures() {
    const drawn = new Set();
    const made = generation;
    for (const p of waiting) {
      const f = fontOf(p.font);
      setFont(measurer, f);
      let left = 0, right = 0, ascent = 0, descent = 0, end = -Infinity, apart = true;
      for (let i = 0; i < p.ids.length; ++i) {
        const dx = p.dx[i];
        const m = measurer.measureText(texts[p.ids[i]]);
        const l = Math.ceil(m.actualBoundingBoxLeft), r = Math.ceil(m.actualBoundingBoxRight);
        if (dx - l < end + 2) apart = false;
        end = dx + r;
        left = Math.max(left, l - dx);
        right = Math.max(right, dx + r);
        ascent = Math.max(ascent, Math.ceil(m.actualBoundingBoxAscent));
        descent = Math.max(descent, Math.ceil(m.actualBoundingBoxDescent));
      }
      if (!apart) {
        p.state = NEVER;
        continue;
      }
      left += 2;
      const top = ascent + 2;
      const width = Math.max(1, left + right + 2);
      const height = Math.max(1, top + descent + 2);
      const at = place(width, height);
      if (made !== generation) break;  // the atlases were full, and were cleared
      if (!at) {
        p.state = NEVER;  // larger than an atlas: drawn directly, always
        continue;
      }
      const g = at.atlas.g;
      setFont(g, f);
      setColour(g, p.rgb);
      for (let i = 0; i < p.ids.length; ++i) g.fillText(texts[p.ids[i]], at.x + left + p.dx[i], at.y + top);
      drawn.add(at.atlas);
      p.canvas = at.atlas.canvas;
      p.x = at.x;
      p.y = at.y;
      p.width = width;
      p.height = height;
      p.left = left;
      p.top = top;
      p.state = MADE;
    }
    if (made === generation) waiting = [];
    for (const a of drawn) scratch.drawImage(a.canvas, 0, 0, 1, 1, 0, 0, 1, 1);
  }

  // Texts on whole device pixels that may become one picture, held until a drawing that is not
  // one of them (or the end of the replay) draws them: rowN texts (numbers, x from the first's) in
  // font rowFont (its key) and colour rowRgb, the first's baseline's left end at (rowX, rowY).
  const ROW_MAX = 256;
  const rowIds = new Int32Array(ROW_MAX), rowDx = new Int32Array(ROW_MAX);
  let rowN = 0, rowG = null, rowFont = 0, rowRgb = 0, rowX = 0, rowY = 0;

  // The picture of the row's texts [start, start + n) (places from the first's), or null when
  // there is none (yet): then the caller draws them one by one. Texts get a picture when they are
  // drawn a second time: a text drawn once (a message with a number that grows) never fills the
  // atlases.
  function picture(start, n) {
    const base = rowDx[start];
    let h = Math.imul(rowFont ^ 0x2545f491, 0x85ebca6b) ^ rowRgb;
    h = Math.imul(h ^ n, 0xc2b2ae35);
    for (let i = start; i < start + n; ++i) {
      h = (Math.imul(h ^ rowIds[i], 0x27d4eb2f) + (rowDx[i] - base)) | 0;
      h = Math.imul(h ^ (h >>> 15), 0x85ebca6b);
    }
    h &= 0x3fffffff;  // a small integer: a key the map holds without a box
    const first = pictures.get(h);
    let p = first;
    for (; p !== undefined; p = p.next) {
      if (p.font !== rowFont || p.rgb !== rowRgb || p.ids.length !== n) continue;
      let same = true;
      for (let i = 0; i < n && same; ++i)
        same = p.ids[i] === rowIds[start + i] && p.dx[i] === rowDx[start + i] - base;
      if (same) break;
    }
    if (p === undefined) {
      if (pictureCount >= 4096) forgetPictures();
      const dx = rowDx.slice(start, start + n);
      for (let i = 0; i < n; ++i) dx[i] -= base;
      pictures.set(h, { font: rowFont, rgb: rowRgb, ids: rowIds.slice(start, start + n), dx,
                        state: SEEN, next: pictures.get(h), canvas: null, x: 0, y: 0, width: 0,
                        height: 0, left: 0, top: 0 });
      ++pictureCount;
      return null;
    }
    if (p.state === MADE) return p;
    if (p.state === SEEN) {
      p.state = WAITING;
      if (waiting.length === 0) setTimeout(makePictures, 0);
      waiting.push(p);
    }
    return null;
  }
  const copy = (p, x) => rowG.drawImage(p.canvas, p.x, p.y, p.width, p.height,
                                        x - p.left, rowY - p.top, p.width, p.height);
  function drawRow() {
    if (rowN === 0) return;
    const n = rowN;
    rowN = 0;  // (before anything that may forget the pictures and clear the row)
    const whole = n > 1 ? picture(0, n) : null;
    if (whole) {
      copy(whole, rowX);
      return;
    }
    for (let i = 0; i < n; ++i) {
      const p = picture(i, 1);
      if (p) {
        copy(p, rowX + rowDx[i]);
        continue;
      }
      setFont(rowG, fontOf(rowFont));
      setColour(rowG, rowRgb);
      rowG.fillText(texts[rowIds[i]], rowX + rowDx[i], rowY);
    }
  }

  // The band that holds rows [top, bottom) of the controls layer (within the client area): the one
  // that does, or a new one in place of those it would overlap, with what they held; null for no
  // rows.
  function band(top, bottom) {
    top = Math.max(top, 0);
    bottom = Math.min(bottom, height);
    if (bottom <= top) return null;
    let first = 0;
    while (first < bands.length && bands[first].bottom <= top) ++first;
    let last = first;
    while (last < bands.length && bands[last].top < bottom) ++last;
    if (last === first + 1 && bands[first].top <= top && bands[first].bottom >= bottom) return bands[first].g;
    drawRow();  // (texts held for a band that goes)
    const merged = bands.slice(first, last);
    if (merged.length > 0) {
      top = Math.min(top, merged[0].top);
      bottom = Math.max(bottom, merged[merged.length - 1].bottom);
    }
    const canvas = document.createElement('canvas');
    const y = dev(top), h = dev(bottom) - y, all = dev(height);
    canvas.width = dev(width);
    canvas.height = h;
    canvas.style.top = `${(100 * y) / all}%`;
    canvas.style.height = `${(100 * h) / all}%`;
    canvas.dataset.top = y;  // (for a look at the layer as a whole: tests, tools)
    const g = canvas.getContext('2d');
    setUp(g);
    g.translate(0, -y);
    for (const m of merged) {
      g.drawImage(m.canvas, 0, dev(m.top));
      m.canvas.remove();
    }
    controls.appendChild(canvas);
    bands.splice(first, last - first, { top, bottom, canvas, g });
    return g;
  }

  function fill(layer, l, t, r, b, rgb) {
    drawRow();
    const x = dev(l), y = dev(t), w = dev(r) - x, h = dev(b) - y;
    if (layer !== 0 && rgb < 0) {
      // (a band's canvas keeps to its own rows of the rectangle)
      for (const s of bands) if (s.bottom > t && s.top < b) s.g.clearRect(x, y, w, h);
      return;
    }
    const g = layer === 0 ? surfaceG : band(t, b);
    if (g === null) return;
    if (rgb < 0) { g.clearRect(x, y, w, h); return; }
    setColour(g, rgb);
    g.fillRect(x, y, w, h);
  }
  function text(layer, x, baseline, id, font, rgb, clipped, cl, ct, cr, cb) {
    // (a text on the controls layer lies in its clip, and the clip in a control)
    const g = layer === 0 ? surfaceG : band(ct, cb);
    if (g === null) return;
    const dx = x * ratio, dy = baseline * ratio;
    // A text on whole device pixels is drawn from a picture, made once: a listing draws the same
    // few dozen texts on every press, and shaping them again is most of a press's cost. It is
    // held while the texts after it continue its row (see drawRow).
    if (!clipped && Number.isInteger(dx) && Number.isInteger(dy)) {
      if (rowN > 0 && (rowG !== g || rowY !== dy || rowFont !== font || rowRgb !== rgb || rowN === ROW_MAX)) drawRow();
      if (rowN === 0) {
        rowG = g;
        rowFont = font;
        rowRgb = rgb;
        rowX = dx;
        rowY = dy;
      }
      rowIds[rowN] = id;
      rowDx[rowN] = dx - rowX;
      ++rowN;
      return;
    }
    drawRow();
    if (clipped) {
      g.save();
      g.beginPath();
      g.rect(dev(cl), dev(ct), dev(cr) - dev(cl), dev(cb) - dev(ct));
      g.clip();
    }
    setFont(g, fontOf(font));
    setColour(g, rgb);
    g.fillText(texts[id], dx, dy);
    if (clipped) {
      g.restore();  // the font and colour from before the clip come back
      g.rcFont = null;
      g.rcColour = null;
    }
  }

  function setUp(g) {
    g.imageSmoothingEnabled = false;
    g.textBaseline = 'alphabetic';
    g.rcColour = null;
    g.rcFont = null;
  }

  // Backing stores of device pixels; their contents go with a resize, so the program repaints.
  // A layer that has the size already keeps its store (made once is enough) and is cleared.
  function resize() {
    ratio = window.devicePixelRatio || 1;
    const w = Math.round(width * ratio), h = Math.round(height * ratio);
    if (surface.width !== w || surface.height !== h) {
      surface.width = w;
      surface.height = h;
    } else {
      surfaceG.clearRect(0, 0, w, h);
    }
    setUp(surfaceG);  // a resize resets a context's state
    for (const s of bands) s.canvas.remove();
    bands = [];
    rowN = 0;
    fonts = [];
    forgetPictures();
  }

  // The first drawing on a canvas of a size sets up its store, which takes a browser longer than
  // all the program's first paint: done for the size the page is laid out for (index.html's
  // data-width and data-height), while the program still loads; one pixel drawn and taken away
  // again in one task. The client area stays hidden until the program shows its window: an opaque
  // store is black before the program's first paint.
  function prepare() {
    width = Number(client.dataset.width) || 0;
    height = Number(client.dataset.height) || 0;
    if (width === 0 || height === 0) return;
    client.style.visibility = 'hidden';
    resize();
    surfaceG.fillRect(0, 0, 1, 1);
    surfaceG.clearRect(0, 0, 1, 1);
  }
  prepare();

  function watchRatio() {
    const query = matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`);
    query.addEventListener('change', () => {
      resize();
      if (module) module._rc_expose();
      watchRatio();
    }, { once: true });
  }

  // The pointer event's kind (0 press, 1 move, 2 release, 3 cancel) and place in client-area
  // pixels, whatever the page's scale, handed to the program.
  function point(kind, event) {
    const r = client.getBoundingClientRect();
    module._rc_pointer(kind, (event.clientX - r.left) * width / r.width,
                       (event.clientY - r.top) * height / r.height);
  }

  const vk = { ' ': 32, Enter: 13, Escape: 27, Tab: 9, Backspace: 8, ArrowLeft: 37, ArrowUp: 38,
               ArrowRight: 39, ArrowDown: 40, Shift: 16, Control: 17, Alt: 18 };
  function keyCode(event) {
    if (event.key in vk) return vk[event.key];
    if (/^F([1-9]|1[0-2])$/.test(event.key)) return 111 + Number(event.key.slice(1));
    if (event.key.length === 1 && /[a-z0-9]/i.test(event.key)) return event.key.toUpperCase().charCodeAt(0);
    return 0;  // no virtual-key code here: the program never hears it
  }

  function listen() {
    // The primary pointer only (left mouse button, first touch), over the client area or a
    // mirror's button on it: the program presses its drawn buttons. The release goes to the
    // window's area even outside it, so that a press released elsewhere is no click (and the
    // browser's click then goes to the area too, not to a mirror's button).
    let pointer = null;
    frame.addEventListener('pointerdown', (e) => {
      if (!e.isPrimary || e.button !== 0 || pointer !== null) return;
      pointer = e.pointerId;
      frame.setPointerCapture(e.pointerId);
      e.preventDefault();
      point(0, e);
    });
    frame.addEventListener('pointermove', (e) => {
      if (e.pointerId === pointer) point(1, e);
    });
    frame.addEventListener('pointerup', (e) => {
      if (e.pointerId !== pointer) return;
      pointer = null;
      point(2, e);
    });
    frame.addEventListener('pointercancel', (e) => {
      if (e.pointerId !== pointer) return;
      pointer = null;
      point(3, e);
    });
    // Keys typed on the page (not in the mirror, whose buttons are the browser's own).
    document.addEventListener('keydown', (e) => {
      if (mirror.contains(e.target)) return;
      const code = keyCode(e);
      if (code === 0) return;
      const shift = (e.shiftKey ? 1 : 0) | (e.altKey ? 2 : 0) | (e.ctrlKey ? 4 : 0);
      module._rc_key(code, shift);
    });
  }

  // The mirror's elements by the program's ids.
  const mirrored = new Map();
  function element(id, tag, make) {
    let e = mirrored.get(id);
    if (e && e.tagName.toLowerCase() !== tag) { e.remove(); e = undefined; }
    if (!e) {
      e = make();
      e.id = 'm' + id;
      mirrored.set(id, e);
      // In creation order, as the program made the controls.
      const after = [...mirror.children].find((c) => Number(c.id.slice(1)) > id);
      mirror.insertBefore(e, after || null);
    }
    return e;
  }

  // A canvas's text calls (font, fillText, measureText) bring the document's style up to date
  // first: after the mirror has changed, that is the style of its changed elements, a millisecond
  // or more on a loaded machine. So a replay changes the mirror only after all its drawing, and
  // the mirror's own task brings the style up to date when it has changed the mirror, so that the
  // next press does not pay for it (the browser would do it before its next frame anyway).
  const settleStyle = () => surfaceG.measureText('');
  const LABELS_MAX = 64;
  const labelIds = new Int32Array(LABELS_MAX), labelTexts = new Int32Array(LABELS_MAX);
  const labelStatus = new Int32Array(LABELS_MAX);
  let labels = 0;

  // While the program starts, the mirror waits: its elements (and the style and layout they take)
  // are made in a task after the first frame, so that the client area shows without waiting for
  // what no one sees. Until then its changes are kept, in order; from then on they are made at
  // once.
  let mirrorWaiting = [];  // null once the mirror is made
  function mirrorLabels() {
    for (let i = 0; i < labels; ++i) {
      const id = labelIds[i], text = texts[labelTexts[i]], status = labelStatus[i] !== 0;
      if (mirrorWaiting !== null) mirrorWaiting.push(() => mirrorText(id, text, status));
      else mirrorText(id, text, status);
    }
    labels = 0;
  }
  // The status line is a live region, and the description of every button (a screen reader says
  // it with the button, so the message can be heard again by going back to one). A caption that
  // the program sets again unchanged (a press that changed nothing) is said again through the
  // announcer, a live region of its own, its text made to differ each time by a trailing blank.
  const announcer = document.getElementById('announcer');
  let statusLine = null;
  function mirrorText(id, text, status) {
    const p = element(id, 'div', () => {
      const e = document.createElement('div');
      e.className = 'sr-only';
      return e;
    });
    if (status && p.getAttribute('role') !== 'status') {
      p.setAttribute('role', 'status');
      statusLine = p;
      for (const b of mirror.querySelectorAll('button')) b.setAttribute('aria-describedby', p.id);
    }
    if (p.textContent !== text) {
      p.textContent = text;
    } else if (status && announcer) {
      announcer.textContent = announcer.textContent === text ? `${text}\u00a0` : text;
    }
  }

  return {
    // Replays count commands of page.cpp's buffer from heap32[at] on (texts' bytes from
    // heapu8[chars] on): one call for all the drawing of an event. The commands' opcodes and
    // sizes (OP_...) come from protocol.txt, as page.cpp's do.
    replay(heap32, at, count, heapu8, chars) {
      const h = heap32, end = at + count;
      while (at < end) {
        switch (h[at]) {
          case OP_FILL:
            fill(h[at + 1], h[at + 2], h[at + 3], h[at + 4], h[at + 5], h[at + 6]);
            at += OP_FILL_SIZE;
            break;
          case OP_TEXT:
            text(h[at + 1], h[at + 2], h[at + 3], h[at + 4], h[at + 5], h[at + 6], h[at + 7],
                 h[at + 8], h[at + 9], h[at + 10], h[at + 11]);
            at += OP_TEXT_SIZE;
            break;
          case OP_DEFINE: {  // a text's number and bytes
            const from = chars + h[at + 2];
            texts[h[at + 1]] = decoder.decode(heapu8.subarray(from, from + h[at + 3]));
            at += OP_DEFINE_SIZE;
            break;
          }
          case OP_FORGET:  // the texts' numbers start again
            drawRow();
            mirrorLabels();
            texts = [];
            forgetPictures();
            at += OP_FORGET_SIZE;
            break;
          case OP_MIRROR_LABEL:  // a label's mirror, changed after the drawing (see settleStyle)
            if (labels === LABELS_MAX) mirrorLabels();
            labelIds[labels] = h[at + 1];
            labelTexts[labels] = h[at + 2];
            labelStatus[labels++] = h[at + 3];
            at += OP_MIRROR_LABEL_SIZE;
            break;
          default:
            throw new Error(`unknown drawing command ${h[at]}`);
        }
      }
      drawRow();
      mirrorLabels();
    },
    // A handler of the program threw: said at the top of the page, which goes on.
    handlerError(what) {
      rcTell(`The program met an error (${what}) and goes on: reload the page if it misbehaves.`);
    },
    // The first use of a face in a canvas reads it in: done while the program is still compiling.
    warmFonts() {
      for (const bold of [false, true]) {
        measurer.font = fontOf(16 * 4 + (bold ? 2 : 0));
        measurer.measureText('Aa');
      }
      measurer.rcFont = null;
    },
    advance(text, px, bold, italic) {
      const f = `${italic ? 'italic ' : ''}${bold ? 'bold ' : ''}${px}px ${fontFamily}`;
      setFont(measurer, f);  // (pictures of texts share this context and set theirs as they need)
      return measurer.measureText(text).width;
    },
    show(caption, w, h, rgb) {
      document.title = caption;
      width = w;
      height = h;
      frame.style.width = `min(${w}px, 100vw)`;
      frame.style.aspectRatio = `${w} / ${h}`;
      client.style.background = css(rgb);
      resize();
      client.style.visibility = '';
    },
    // The favicon is made after the first frame: encoding it is no part of showing the window.
    icon(rgba, w, h) {
      requestAnimationFrame(() => setTimeout(() => this.makeIcon(rgba, w, h), 0));
    },
    makeIcon(rgba, w, h) {
      const c = document.createElement('canvas');
      c.width = w;
      c.height = h;
      c.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(rgba.buffer), w, h), 0, 0);
      const link = document.createElement('link');
      link.rel = 'icon';
      link.href = c.toDataURL('image/png');
      document.head.appendChild(link);
    },
    // A button of the mirror lies exactly over the drawn one (left, top, w, h in client-area
    // pixels). It takes the keyboard focus by Tab, shows it in the window's style, and Enter or
    // Space presses it, as does a screen reader; a pointer never focuses or presses it itself:
    // the pointer's press reaches the program's drawn button (see listen), whose look it changes.
    mirrorButton(id, caption, left, top, w, h) {
      if (mirrorWaiting !== null) {
        mirrorWaiting.push(() => this.mirrorButton(id, caption, left, top, w, h));
        return;
      }
      const b = element(id, 'button', () => {
        const e = document.createElement('button');
        e.type = 'button';
        // A click with a count came from a pointer, which the program has had already (browsers
        // send the click of a captured pointer to the window's area; one that did not would
        // otherwise press twice).
        e.addEventListener('click', (event) => {
          if (event.detail === 0) module._rc_activate(id);
        });
        e.addEventListener('mousedown', (event) => event.preventDefault());
        if (statusLine) e.setAttribute('aria-describedby', statusLine.id);
        return e;
      });
      const pct = (v, of) => `${(100 * v) / of}%`;
      Object.assign(b.style, { left: pct(left, width), top: pct(top, height), width: pct(w, width),
                               height: pct(h, height) });
      b.textContent = caption;
    },
    // descriptions: how a screen reader should say each row, given to each of its cells.
    mirrorTable(id, name, caption, header, rows, descriptions) {
      if (mirrorWaiting !== null) {
        mirrorWaiting.push(() => this.mirrorTable(id, name, caption, header, rows, descriptions));
        return;
      }
      const t = element(id, 'table', () => {
        const e = document.createElement('table');
        e.className = 'sr-only';
        e.append(document.createElement('caption'), document.createElement('thead'),
                 document.createElement('tbody'));
        return e;
      });
      if (t.getAttribute('aria-label') !== name) t.setAttribute('aria-label', name);
      if (t.caption.textContent !== caption) t.caption.textContent = caption;
      // Only what changed is touched: a screen reader keeps its place in rows that stay.
      const said = descriptions === '' ? [] : descriptions.split('\x1e');
      const fill = (section, lines, tag) => {
        while (section.rows.length > lines.length) section.lastElementChild.remove();
        lines.forEach((cells, i) => {
          const description = tag === 'td' ? said[i] ?? '' : '';
          const tr = section.rows[i] ?? section.appendChild(document.createElement('tr'));
          while (tr.cells.length > cells.length) tr.lastElementChild.remove();
          cells.forEach((text, j) => {
            let cell = tr.cells[j];
            if (!cell) {
              cell = tr.appendChild(document.createElement(tag));
              if (tag === 'th') cell.scope = 'col';
            }
            if (cell.textContent !== text) cell.textContent = text;
            if (description === '') cell.removeAttribute('aria-description');
            else if (cell.getAttribute('aria-description') !== description)
              cell.setAttribute('aria-description', description);
          });
        });
      };
      fill(t.tHead, header === '' ? [] : [header.split('\x1f')], 'th');
      fill(t.tBodies[0], rows === '' ? [] : rows.split('\x1e').map((r) => r.split('\x1f')), 'td');
      settleStyle();
    },
    mirrorRemove(id) {
      if (mirrorWaiting !== null) {
        mirrorWaiting.push(() => this.mirrorRemove(id));
        return;
      }
      const e = mirrored.get(id);
      if (e) e.remove();
      mirrored.delete(id);
    },
    // The program has started and drawn its window: the mirror is made in a task after the next
    // frame (or after a while, for a page whose frames wait, in a tab in the background). Then
    // window.rcMirrored is true (for the tests).
    started(m) {
      module = m;
      listen();
      watchRatio();
      const makeMirror = () => {
        if (mirrorWaiting === null) return;
        const waiting = mirrorWaiting;
        mirrorWaiting = null;
        for (const change of waiting) change();
        settleStyle();
        window.rcMirrored = true;
      };
      const late = setTimeout(makeMirror, 250);
      requestAnimationFrame(() => setTimeout(() => {
        clearTimeout(late);
        makeMirror();
      }, 0));
    },
  };
})();

// Starts the program once its compiled code and its two faces are in (index.html began fetching
// and compiling them before this script arrived). The time from navigation to the first painted
// client area is kept as rcFirstPaint (milliseconds) for the benchmark.
async function rcStart() {
  'use strict';
  performance.mark('rc-start');  // marks for a look at where the start goes (DevTools, benchmarks)
  try {
    const early = window.rcEarly;
    if (!early) throw new RcNoEarlyStart();
    const fonts = Promise.all(early.faces).then((loaded) => {
      for (const f of loaded) document.fonts.add(f);
      rcPage.warmFonts();
      performance.mark('rc-fonts');
    });
    const program = early.program.then((compiled) => {
      performance.mark('rc-compiled');
      return compiled;
    });
    const module = await RiverCrossing({
      rcPage,
      // The module compiled in index.html, instantiated here (returns at once: no exports yet).
      instantiateWasm: (imports, receive) => {
        program.then((compiled) => WebAssembly.instantiate(compiled, imports))
          .then((instance) => receive(instance))
          .catch((e) => rcFailed(e));
        return {};
      },
      onRuntimeInitialized: () => performance.mark('rc-instantiated'),
      onAbort: (what) => rcFailed(new Error(`the program stopped: ${what}`)),
      preRun: [(m) => {
        m.addRunDependency('fonts');
        fonts.then(() => m.removeRunDependency('fonts'), (e) => rcFailed(e));
      }],
    });
    performance.mark('rc-started');
    window.rcStarted = true;
    rcPage.started(module);
    requestAnimationFrame(() => { window.rcFirstPaint = performance.now(); });
  } catch (e) {
    rcFailed(e);
  }
}

// index.html's own script did not run (it starts the fetches): a Content-Security-Policy that
// forbids inline scripts.
class RcNoEarlyStart extends Error {}

// What a person reads when the page cannot start: what happened and what to do, in one sentence.
function rcFailureSentence(e) {
  'use strict';
  const reason = String(e?.message ?? e);
  if (location.protocol === 'file:' && !window.rcEarly?.oneFile)
    return 'The page cannot load its program from a file on disk: open this page from a web ' +
      'server, or use the one-file version (river-crossing.html).';
  if (e instanceof RcNoEarlyStart || /Content.Security.Policy|unsafe-eval/i.test(reason))
    return 'The site\'s Content-Security-Policy keeps the program from running: the server ' +
      'must allow the page\'s own inline script and \'wasm-unsafe-eval\' in script-src.';
  if (e?.rcMissing)
    return `The site lacks ${e.rcMissing} (${reason}): copy the whole site to the server again.`;
  return `The program could not start (${reason}): reload the page, or try another browser.`;
}

// A sentence shown at the top of the page, where it is seen; the first one stays.
function rcTell(sentence) {
  'use strict';
  const p = document.getElementById('failure');
  if (!p || !p.hidden) return false;
  p.textContent = sentence;
  p.hidden = false;
  return true;
}

// The window's area goes too if it never showed.
function rcFailed(e) {
  'use strict';
  console.error(e);
  if (rcTell(rcFailureSentence(e)) && !window.rcStarted)
    document.getElementById('window')?.style.setProperty('display', 'none');
}

rcStart();
