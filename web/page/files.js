// Files of the studio: opening a description from disk, downloads, and the
// browser's storage that keeps the circuit across reloads.

const STORAGE_KEY = 'zolmet-studio';

// A description's text: UTF-8, or else the Greek code page of the
// analyser's own texts.
export function description_decode(bytes) {
  try {
    return new TextDecoder('utf-8', { fatal: true }).decode(bytes);
  } catch {
    return new TextDecoder('windows-1253').decode(bytes);
  }
}

export async function file_read(file) {
  return description_decode(new Uint8Array(await file.arrayBuffer()));
}

// The name a drawing is saved under: ".cir" added when the name has no dot,
// as the library's save dialog does.
export function save_name(name) {
  const base = name.trim() || 'circuit';
  return base.includes('.') ? base : `${base}.cir`;
}

// The name of an export beside the description: circuit.cir -> circuit-dc.svg.
export function export_name(name, suffix) {
  const base = save_name(name).replace(/\.[^.]*$/, '');
  return `${base}${suffix}`;
}

export function download(name, content, type) {
  const url = URL.createObjectURL(new Blob([content], { type }));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 0);
}

export function stored_load() {
  try {
    const stored = JSON.parse(localStorage.getItem(STORAGE_KEY));
    return stored && typeof stored.text === 'string' ? stored : null;
  } catch {
    return null;
  }
}

export function stored_save({ text, columns, rows, name }) {
  try {
    localStorage.setItem(STORAGE_KEY, JSON.stringify({ text, columns, rows, name }));
  } catch {
    // Storage full or refused (a private window): the page works on without it.
  }
}
