// The page's side of the program: drawing on the two layers at device pixels, the DOM mirror, and
// pointer and key input handed to the program (rcPage is what platform/web/page.cpp calls).
'use strict';

const rcPage = (() => {
  const client = document.getElementById('client');
  const layers = [document.getElementById('surface'), document.getElementById('controls')];
  const contexts = layers.map((c) => c.getContext('2d', { alpha: c.id !== 'surface' }));
  const mirror = document.getElementById('mirror');
  const fontFamily = '"Liberation Sans"';
  let width = 0;
  let height = 0;
  let ratio = 1;
  let module = null;

  const css = (rgb) => '#' + (rgb & 0xffffff).toString(16).padStart(6, '0');
  // A logical pixel edge on the device grid; lines and fills keep whole device pixels, unblurred.
  const dev = (v) => Math.round(v * ratio);
  const font = (px, bold, italic) =>
    `${italic ? 'italic ' : ''}${bold ? 'bold ' : ''}${px * ratio}px ${fontFamily}`;
  const measurer = document.createElement('canvas').getContext('2d');
  const setColour = (g, rgb) => {
    if (g.rcColour !== rgb) { g.fillStyle = css(rgb); g.rcColour = rgb; }
  };

  // Pictures of texts at device pixels: the text drawn with its baseline's left end at
  // (left, top) of a transparent canvas just large enough for its ink.
  let pictures = new Map();
  function textPicture(text, f, rgb) {
    const key = `${f}|${rgb}|${text}`;
    let picture = pictures.get(key);
    if (picture) return picture;
    if (pictures.size >= 1024) pictures = new Map();
    measurer.font = f;
    measurer.rcFont = f;
    const m = measurer.measureText(text);
    const left = Math.ceil(m.actualBoundingBoxLeft) + 2;
    const top = Math.ceil(m.actualBoundingBoxAscent) + 2;
    const canvas = document.createElement('canvas');
    canvas.width = Math.max(1, left + Math.ceil(m.actualBoundingBoxRight) + 2);
    canvas.height = Math.max(1, top + Math.ceil(m.actualBoundingBoxDescent) + 2);
    const g = canvas.getContext('2d');
    g.font = f;
    g.textBaseline = 'alphabetic';
    g.fillStyle = css(rgb);
    g.fillText(text, left, top);
    picture = { canvas, left, top };
    pictures.set(key, picture);
    return picture;
  }

  // Backing stores of device pixels; their contents go with a resize, so the program repaints.
  function resize() {
    ratio = window.devicePixelRatio || 1;
    for (const c of layers) {
      c.width = Math.round(width * ratio);
      c.height = Math.round(height * ratio);
    }
    for (const g of contexts) {
      // A resize resets a context's state: colour and text baseline with it.
      g.imageSmoothingEnabled = false;
      g.textBaseline = 'alphabetic';
      g.rcColour = null;
    }
    pictures = new Map();
  }

  function watchRatio() {
    const query = matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`);
    query.addEventListener('change', () => {
      resize();
      if (module) module._rc_expose();
      watchRatio();
    }, { once: true });
  }

  // Client-area coordinates of a pointer event, whatever the page's scale.
  function at(event) {
    const r = client.getBoundingClientRect();
    return [(event.clientX - r.left) * width / r.width, (event.clientY - r.top) * height / r.height];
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
    // The primary pointer only (left mouse button, first touch); the release goes to the client
    // area even outside it, so that a press released elsewhere is no click.
    let pointer = null;
    client.addEventListener('pointerdown', (e) => {
      if (!e.isPrimary || e.button !== 0 || pointer !== null) return;
      pointer = e.pointerId;
      client.setPointerCapture(e.pointerId);
      e.preventDefault();
      module._rc_pointer(0, ...at(e));
    });
    client.addEventListener('pointermove', (e) => {
      if (e.pointerId === pointer) module._rc_pointer(1, ...at(e));
    });
    client.addEventListener('pointerup', (e) => {
      if (e.pointerId !== pointer) return;
      pointer = null;
      module._rc_pointer(2, ...at(e));
    });
    client.addEventListener('pointercancel', (e) => {
      if (e.pointerId !== pointer) return;
      pointer = null;
      module._rc_pointer(3, ...at(e));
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

  function element(id, tag, make) {
    let e = document.getElementById('m' + id);
    if (e && e.tagName.toLowerCase() !== tag) { e.remove(); e = null; }
    if (!e) {
      e = make();
      e.id = 'm' + id;
      // In creation order, as the program made the controls.
      const after = [...mirror.children].find((c) => Number(c.id.slice(1)) > id);
      mirror.insertBefore(e, after || null);
    }
    return e;
  }

  return {
    fill(layer, l, t, r, b, rgb) {
      const g = contexts[layer];
      const x = dev(l), y = dev(t);
      if (rgb < 0) { g.clearRect(x, y, dev(r) - x, dev(b) - y); return; }
      setColour(g, rgb);
      g.fillRect(x, y, dev(r) - x, dev(b) - y);
    },
    text(layer, x, baseline, text, px, bold, italic, rgb, clipped, cl, ct, cr, cb) {
      const g = contexts[layer];
      const f = font(px, bold, italic);
      const dx = x * ratio, dy = baseline * ratio;
      // A text on whole device pixels is drawn from its picture, made once: a listing draws the
      // same few dozen texts on every press, and shaping them again is most of a press's cost.
      if (!clipped && Number.isInteger(dx) && Number.isInteger(dy)) {
        const picture = textPicture(text, f, rgb);
        g.drawImage(picture.canvas, dx - picture.left, dy - picture.top);
        return;
      }
      if (clipped) {
        g.save();
        g.beginPath();
        g.rect(dev(cl), dev(ct), dev(cr) - dev(cl), dev(cb) - dev(ct));
        g.clip();
      }
      g.font = f;
      g.fillStyle = css(rgb);
      g.fillText(text, dx, dy);
      if (clipped) g.restore();
    },
    advance(text, px, bold, italic) {
      const f = `${italic ? 'italic ' : ''}${bold ? 'bold ' : ''}${px}px ${fontFamily}`;
      if (measurer.rcFont !== f) { measurer.font = f; measurer.rcFont = f; }
      // (pictures of texts share the measuring context and set its font as they need)
      return measurer.measureText(text).width;
    },
    show(caption, w, h, rgb) {
      document.title = caption;
      width = w;
      height = h;
      client.style.width = `min(${w}px, 100vw)`;
      client.style.aspectRatio = `${w} / ${h}`;
      client.style.background = css(rgb);
      resize();
    },
    icon(rgba, w, h) {
      const c = document.createElement('canvas');
      c.width = w;
      c.height = h;
      c.getContext('2d').putImageData(new ImageData(new Uint8ClampedArray(rgba.buffer), w, h), 0, 0);
      const link = document.createElement('link');
      link.rel = 'icon';
      link.href = c.toDataURL('image/png');
      document.head.appendChild(link);
    },
    mirrorButton(id, caption) {
      const b = element(id, 'button', () => {
        const e = document.createElement('button');
        e.type = 'button';
        e.tabIndex = -1;  // as on the canvas, Tab never lands on a button; readers still press it
        e.addEventListener('click', () => module._rc_activate(id));
        return e;
      });
      b.textContent = caption;
    },
    mirrorText(id, text, status) {
      const p = element(id, 'div', () => document.createElement('div'));
      if (status && p.getAttribute('role') !== 'status') p.setAttribute('role', 'status');
      if (p.textContent !== text) p.textContent = text;
    },
    mirrorTable(id, name, caption, header, rows) {
      const t = element(id, 'table', () => {
        const e = document.createElement('table');
        e.append(document.createElement('caption'), document.createElement('thead'),
                 document.createElement('tbody'));
        return e;
      });
      if (t.getAttribute('aria-label') !== name) t.setAttribute('aria-label', name);
      if (t.caption.textContent !== caption) t.caption.textContent = caption;
      // Only what changed is touched: a screen reader keeps its place in rows that stay.
      const fill = (section, lines, tag) => {
        while (section.rows.length > lines.length) section.lastElementChild.remove();
        lines.forEach((cells, i) => {
          const tr = section.rows[i] ?? section.appendChild(document.createElement('tr'));
          while (tr.cells.length > cells.length) tr.lastElementChild.remove();
          cells.forEach((text, j) => {
            let cell = tr.cells[j];
            if (!cell) {
              cell = tr.appendChild(document.createElement(tag));
              if (tag === 'th') cell.scope = 'col';
            }
            if (cell.textContent !== text) cell.textContent = text;
          });
        });
      };
      fill(t.tHead, header === '' ? [] : [header.split('\x1f')], 'th');
      fill(t.tBodies[0], rows === '' ? [] : rows.split('\x1e').map((r) => r.split('\x1f')), 'td');
    },
    mirrorRemove(id) {
      const e = document.getElementById('m' + id);
      if (e) e.remove();
    },
    started(m) {
      module = m;
      listen();
      watchRatio();
    },
  };
})();

// Loads the two faces the program draws with, then starts the program. The time from navigation
// to the first painted client area is kept as rcFirstPaint (milliseconds) for the benchmark.
async function rcStart() {
  performance.mark('rc-start');  // marks for a look at where the start goes (DevTools, benchmarks)
  try {
    const faces = [new FontFace('Liberation Sans', 'url(LiberationSans-Regular.ttf)'),
                   new FontFace('Liberation Sans', 'url(LiberationSans-Bold.ttf)', { weight: 'bold' })];
    const fonts = Promise.all(faces.map((f) => f.load())).then((loaded) => {
      for (const f of loaded) document.fonts.add(f);
      performance.mark('rc-fonts');
    });
    // The program is fetched and compiled while the fonts load; it starts once both are in.
    const module = await RiverCrossing({
      rcPage,
      onRuntimeInitialized: () => performance.mark('rc-instantiated'),
      preRun: [(m) => {
        m.addRunDependency('fonts');
        fonts.then(() => m.removeRunDependency('fonts'));
      }],
    });
    await fonts;
    performance.mark('rc-started');
    rcPage.started(module);
    requestAnimationFrame(() => { window.rcFirstPaint = performance.now(); });
  } catch (e) {
    const p = document.createElement('p');
    p.id = 'failure';
    p.textContent = `The program could not start: ${e}`;
    document.body.appendChild(p);
    throw e;
  }
}
