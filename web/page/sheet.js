// What leaves the studio for paper and other programs: the drawing cropped
// to the circuit (the grid the editor shows left out), as SVG or as PNG
// rendered by the page itself, and the print sheet: the drawing and, when
// chosen, the report's open sections, on one page.

import { meters_draw } from './meters.js';

// The drawing of the circuit alone, its legend naming the file as it is
// named now: with the results of the last run when they are the circuit's.
// The meters the page draws itself (an ideal voltmeter, a source's - end)
// go with it: the picture is the one the student sees.
export async function cropped_svg(zolmet, s, results) {
  if (results) {
    const svg = (await zolmet.drawn(s.run.text, { mode: s.run.mode, freq: s.run.freq ?? 0, name: s.name })).svg;
    return with_meters(svg, s.run.text, { readings: s.run.readings, ac: s.run.mode === 'ac' });
  }
  return with_meters(await zolmet.draw(s.text, { mode: 'circuit', name: s.name }), s.text, null);
}

function with_meters(svg, text, run) {
  const picture = new DOMParser().parseFromString(svg, 'image/svg+xml').documentElement;
  meters_draw(picture, text, run, { hits: false });
  extent_meters(picture);
  return `<?xml version="1.0" encoding="UTF-8"?>\n${new XMLSerializer().serializeToString(picture)}\n`;
}

// The box of a meter drawn by the page, [left, top, right, bottom]: its
// lines, its symbol and its labels (their width reckoned from the
// monospaced font: 0.6 em a character).
function meter_box(g, font_size) {
  const xs = [];
  const ys = [];
  for (const line of g.querySelectorAll('polyline'))
    for (const pair of line.getAttribute('points').trim().split(/\s+/)) {
      const [x, y] = pair.split(',').map(Number);
      xs.push(x);
      ys.push(y);
    }
  for (const c of g.querySelectorAll('circle')) {
    const [x, y, r] = ['cx', 'cy', 'r'].map((a) => Number(c.getAttribute(a)));
    xs.push(x - r, x + r);
    ys.push(y - r, y + r);
  }
  for (const t of g.querySelectorAll('text')) {
    const size = Number(t.getAttribute('font-size') ?? font_size);
    const width = t.textContent.length * 0.6 * size;
    const x = Number(t.getAttribute('x'));
    const y = Number(t.getAttribute('y'));
    const left = t.getAttribute('text-anchor') === 'middle' ? x - width / 2 : x;
    xs.push(left, left + width);
    ys.push(y - size, y + 0.3 * size);
  }
  return [Math.min(...xs), Math.min(...ys), Math.max(...xs), Math.max(...ys)];
}

// The picture's extent grown to hold the meters the page drew (the tool
// cropped it to what it drew itself), with the same margin all round.
function extent_meters(picture) {
  const meters = [...picture.querySelectorAll('g.meter')];
  const view = picture.getAttribute('viewBox')?.split(/\s+/).map(Number);
  if (!meters.length || !view || view.length !== 4) return;
  const font_size = Number(picture.querySelector('g[font-size]')?.getAttribute('font-size') ?? 13);
  const MARGIN = 8;
  let [left, top, right, bottom] = [view[0], view[1], view[0] + view[2], view[1] + view[3]];
  for (const g of meters) {
    const box = meter_box(g, font_size);
    left = Math.min(left, box[0] - MARGIN);
    top = Math.min(top, box[1] - MARGIN);
    right = Math.max(right, box[2] + MARGIN);
    bottom = Math.max(bottom, box[3] + MARGIN);
  }
  const [w, h] = [right - left, bottom - top];
  picture.setAttribute('viewBox', [left, top, w, h].map((n) => n.toFixed(1)).join(' '));
  picture.setAttribute('width', String(Math.ceil(w)));
  picture.setAttribute('height', String(Math.ceil(h)));
  const paper = picture.querySelector(':scope > rect');
  if (paper) for (const [key, value] of [['x', left], ['y', top], ['width', w], ['height', h]]) paper.setAttribute(key, value.toFixed(1));
}

// The SVG rendered to PNG at scale times its size, on white.
export async function png_of(svg, scale = 2) {
  const picture = new DOMParser().parseFromString(svg, 'image/svg+xml').documentElement;
  const width = Math.ceil(Number(picture.getAttribute('width')) * scale);
  const height = Math.ceil(Number(picture.getAttribute('height')) * scale);
  const url = URL.createObjectURL(new Blob([svg], { type: 'image/svg+xml' }));
  try {
    const image = new Image();
    image.src = url;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    const context = canvas.getContext('2d');
    context.fillStyle = '#fff';
    context.fillRect(0, 0, width, height);
    context.drawImage(image, 0, 0, width, height);
    return await new Promise((resolve, reject) => canvas.toBlob(
      (blob) => (blob ? resolve(blob) : reject(new Error('the picture could not be rendered'))), 'image/png'));
  } finally {
    URL.revokeObjectURL(url);
  }
}

// The print sheet: a title, the drawing, and the report's open sections
// (report: the report's container, or null for none) as their text.
export function print_sheet_fill(sheet, { title, svg, report }) {
  const heading = document.createElement('h1');
  heading.textContent = title;
  const picture = new DOMParser().parseFromString(svg, 'image/svg+xml').documentElement;
  picture.setAttribute('role', 'img');
  picture.setAttribute('aria-label', 'The circuit');
  const figure = document.createElement('div');
  figure.className = 'print-drawing';
  figure.append(document.importNode(picture, true));
  const sections = document.createElement('div');
  sections.className = 'print-report';
  for (const section of report ? report.querySelectorAll('details[open]') : []) {
    const text = document.createElement('pre');
    text.textContent = section.textContent.replace(/\n+$/, '');
    sections.append(text);
  }
  sheet.replaceChildren(heading, figure, ...(sections.childElementCount ? [sections] : []));
}
