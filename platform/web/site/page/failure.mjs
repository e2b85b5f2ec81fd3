// What a person reads when the page cannot start or the program met an error: one sentence at the
// top of the page, saying what happened and what to do.

// index.html's own script did not run (it starts the fetches): a Content-Security-Policy that
// forbids inline scripts.
export class NoEarlyStart extends Error {}

// The sentence for start failure e, on a page loaded by `protocol` ('file:', 'https:'...), the
// one-file page or not.
export function failureSentence(e, protocol, oneFile) {
  const reason = String(e?.message ?? e);
  if (protocol === 'file:' && !oneFile)
    return 'The page cannot load its program from a file on disk: open this page from a web ' +
      'server, or use the one-file version (river-crossing.html).';
  if (e instanceof NoEarlyStart || /Content.Security.Policy|unsafe-eval/i.test(reason))
    return 'The site\'s Content-Security-Policy keeps the program from running: the server ' +
      'must allow the page\'s own inline script and \'wasm-unsafe-eval\' in script-src.';
  if (e?.rcMissing)
    return `The site lacks ${e.rcMissing} (${reason}): copy the whole site to the server again.`;
  return `The program could not start (${reason}): reload the page, or try another browser.`;
}

// A sentence shown at the top of the page, where it is seen; the first one stays.
export function tell(sentence) {
  const p = document.getElementById('failure');
  if (!p || !p.hidden) return false;
  p.textContent = sentence;
  p.hidden = false;
  return true;
}

// The start failed: said, and the window's area goes too if it never showed (what is left of
// the page shows now).
export function failed(e) {
  console.error(e);
  if (tell(failureSentence(e, location.protocol, window.rcEarly?.oneFile)) && !window.rcStarted)
    document.getElementById('window')?.style.setProperty('display', 'none');
  document.documentElement.classList.remove('rc-starting');
}
