// @ts-check
// A link that carries a puzzle: its description compressed (deflate-raw) and written in base64url
// in the URL's fragment (#p=...), so that no server ever sees it.

/** @param {Uint8Array<ArrayBuffer>} bytes @param {CompressionStream | DecompressionStream} stream */
async function through(bytes, stream) {
  const out = new Blob([bytes]).stream().pipeThrough(stream);
  return new Uint8Array(await new Response(out).arrayBuffer());
}

/** @param {string} text @returns {Promise<string>} the fragment, without '#' */
export async function fragmentOf(text) {
  const packed = await through(new TextEncoder().encode(text), new CompressionStream('deflate-raw'));
  let binary = '';
  for (const b of packed) binary += String.fromCharCode(b);
  return 'p=' + btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

/**
 * The description a fragment carries; null when it carries none; throws when it is damaged.
 * @param {string} hash  location.hash
 * @returns {Promise<string | null>}
 */
export async function textOf(hash) {
  const match = /^#?p=([A-Za-z0-9_-]+)$/.exec(hash);
  if (!match) return null;
  const base64 = match[1].replace(/-/g, '+').replace(/_/g, '/');
  const binary = atob(base64 + '='.repeat((4 - (base64.length % 4)) % 4));
  const bytes = Uint8Array.from(binary, (c) => c.charCodeAt(0));
  const text = await through(bytes, new DecompressionStream('deflate-raw'));
  return new TextDecoder('utf-8', { fatal: true }).decode(text);
}
