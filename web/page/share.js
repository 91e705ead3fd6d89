// Share links: the circuit's text in the page address's fragment
// (#c=...), compressed (raw DEFLATE, base64url), so that no server sees
// it. The fragment is someone else's data: it only ever becomes the text
// of a description, and one longer than the reader reads is refused.

export const SHARE_PREFIX = '#c=';
// The reader's bound on a description (DESCRIPTION_BYTES_MAX).
export const DESCRIPTION_BYTES_MAX = 1 << 20;
// A fragment longer than this holds more than the reader reads even if
// its text did not compress at all (base64 adds a third, DEFLATE's stored
// blocks a little): refused before it is decoded.
const FRAGMENT_MAX = Math.ceil((DESCRIPTION_BYTES_MAX * 4) / 3) + 4096;

function base64url(bytes) {
  let binary = '';
  for (let k = 0; k < bytes.length; k += 0x8000) binary += String.fromCharCode(...bytes.subarray(k, k + 0x8000));
  return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

function base64url_bytes(text) {
  if (!/^[A-Za-z0-9_-]*$/.test(text)) throw new Error('it holds characters a link of the studio does not');
  const binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
  return Uint8Array.from(binary, (c) => c.charCodeAt(0));
}

async function all_bytes(stream, limit) {
  const chunks = [];
  let size = 0;
  const reader = stream.getReader();
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    size += value.length;
    if (size > limit) {
      await reader.cancel();
      throw new Error(`it is longer than the ${limit} bytes a description may have`);
    }
    chunks.push(value);
  }
  const bytes = new Uint8Array(size);
  let at = 0;
  for (const chunk of chunks) {
    bytes.set(chunk, at);
    at += chunk.length;
  }
  return bytes;
}

// The address of this page with the circuit's text in its fragment.
export async function share_link(text, page_url) {
  if (typeof CompressionStream === 'undefined') throw new Error('this browser cannot compress (no CompressionStream)');
  const bytes = new TextEncoder().encode(text);
  // A link its reader would refuse is no link: said before it is made.
  if (bytes.length > DESCRIPTION_BYTES_MAX) throw new Error(`the circuit is longer than the ${DESCRIPTION_BYTES_MAX} bytes a description may have`);
  const stream = new Blob([bytes]).stream().pipeThrough(new CompressionStream('deflate-raw'));
  const url = new URL(page_url);
  url.hash = '';
  return `${url.href}${SHARE_PREFIX}${base64url(await all_bytes(stream, Infinity))}`;
}

// The circuit a fragment holds: { text }, { error } when it holds one that
// cannot be read (the reason, for a message), or null when it holds none.
export async function shared_circuit(hash) {
  if (!hash.startsWith(SHARE_PREFIX)) return null;
  const data = hash.slice(SHARE_PREFIX.length);
  if (typeof DecompressionStream === 'undefined') return { error: 'this browser cannot open share links (no DecompressionStream)' };
  try {
    if (data.length > FRAGMENT_MAX) throw new Error(`it is longer than the ${DESCRIPTION_BYTES_MAX} bytes a description may have`);
    const stream = new Blob([base64url_bytes(data)]).stream().pipeThrough(new DecompressionStream('deflate-raw'));
    const bytes = await all_bytes(stream, DESCRIPTION_BYTES_MAX);
    return { text: new TextDecoder('utf-8', { fatal: true }).decode(bytes) };
  } catch (error) {
    const reason = /longer than|characters/.test(error.message) ? error.message : 'it is not a circuit of the studio';
    return { error: reason };
  }
}
