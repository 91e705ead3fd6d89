// What the page adds to the tool's drawing: the meters as a student placed
// them (the reader leaves an ideal voltmeter, one without a value, out of
// the analysis, so the tool draws none; it is drawn here between its two
// points), every voltmeter's reading after a run from the run's node
// voltages ("no reading" where there is none), the - end of each source,
// and wide invisible strokes that make thin parts easy to hit.

import { circuit_parse, listing_name } from './circuit.js';
import { exact_number, reading_lines, voltage_between } from './readings.js';

const SVG = 'http://www.w3.org/2000/svg';
const GRID_STEP = 150;  // the drawing's units between grid points
const METER_RADIUS = 12;
const LINE_HEIGHT = 13;

function svg_node(name, attributes, text) {
  const node = document.createElementNS(SVG, name);
  for (const [key, value] of Object.entries(attributes)) node.setAttribute(key, String(value));
  if (text !== undefined) node.textContent = text;
  return node;
}

function point_at(svg, name) {
  const dot = svg.querySelector(`circle.grid-point[data-point="${CSS.escape(name)}"]`);
  return dot ? { x: Number(dot.getAttribute('cx')), y: Number(dot.getAttribute('cy')) } : null;
}

function label(x, y, text, anchor = 'middle') {
  return svg_node('text', { x: x.toFixed(1), y: y.toFixed(1), fill: '#000000', stroke: 'none', 'text-anchor': anchor }, text);
}

// The lines of a text label stacked from (x, y) down.
function labels(x, y, lines, anchor) {
  return lines.map((line, i) => label(x, y + i * LINE_HEIGHT, line, anchor));
}

// The voltage reading of a voltmeter between a and b after a run: its
// lines and data attributes.
function voltmeter_reading(readings, ac, a, b) {
  const v = voltage_between(readings, a, b);
  if (!v) return { lines: ['no reading'], attributes: { 'data-reading': 'none' } };
  const attributes = ac ? { 'data-voltage-re': exact_number(v.re), 'data-voltage-im': exact_number(v.im) }
    : { 'data-voltage': exact_number(v.re) };
  return { lines: reading_lines(v, 'V', ac), attributes };
}

// An ideal voltmeter: a meter between its points, beside whatever else
// joins them.
function ideal_voltmeter(svg, element, run) {
  const from = point_at(svg, element.a);
  const to = point_at(svg, element.b);
  if (!from || !to || element.a === element.b) return null;
  const dx = to.x - from.x;
  const dy = to.y - from.y;
  const length = Math.hypot(dx, dy);
  const perp = { x: dy / length, y: -dx / length };
  const beside = [...svg.querySelectorAll('g.element[data-terminals]')].filter((g) => {
    const ends = g.dataset.terminals.split(' ');
    return ends.includes(element.a) && ends.includes(element.b);
  });
  // Half a grid step out, clear of the labels of what it is across; a
  // second ideal meter across the same points goes to the other side.
  const meters = beside.filter((g) => g.classList.contains('meter')).length;
  const offset = beside.length === 0 ? 0 : (GRID_STEP / 2) * (meters % 2 === 0 ? 1 : -1);
  const at = (t) => ({ x: from.x + dx * t + perp.x * offset, y: from.y + dy * t + perp.y * offset });
  const bend_a = at(0.15);
  const bend_b = at(0.85);
  // Off the middle where a mesh's number sits there.
  const marks = [...svg.querySelectorAll('[data-mesh] circle')].map((c) => ({ x: Number(c.getAttribute('cx')), y: Number(c.getAttribute('cy')) }));
  const clear = (p) => marks.every((m) => Math.hypot(m.x - p.x, m.y - p.y) > 2 * METER_RADIUS + 4);
  const centre = [0.5, 0.3, 0.7, 0.25, 0.75].map(at).find(clear) ?? at(0.5);
  const g = svg_node('g', {
    class: 'element meter', 'data-element': element.name, 'data-kind': 'V',
    'data-terminals': `${element.a} ${element.b}`, stroke: '#000000',
  });
  g.append(svg_node('title', {}, `${element.name}  ${element.a} ${element.b}  (ideal voltmeter)`));
  const points = [from, bend_a, bend_b, to].map((p) => `${p.x.toFixed(1)},${p.y.toFixed(1)}`).join(' ');
  g.append(svg_node('polyline', { fill: 'none', points }));
  g.append(svg_node('circle', { cx: centre.x.toFixed(1), cy: centre.y.toFixed(1), r: METER_RADIUS, fill: '#ffffff' }));
  g.append(svg_node('text', {
    x: centre.x.toFixed(1), y: (centre.y + 4.6).toFixed(1), fill: '#000000', stroke: 'none',
    'text-anchor': 'middle', 'font-weight': 'bold', 'font-size': 13,
  }, 'V'));
  const level = Math.abs(dx) >= Math.abs(dy);
  // Its name and reading under a level meter (above it sit the labels of
  // the terminals), to the right of an upright one.
  const name_at = level ? { x: centre.x, y: centre.y + 26 } : { x: centre.x + 20, y: centre.y - 3 };
  g.append(label(name_at.x, name_at.y, element.name, level ? 'middle' : 'start'));
  if (run) {
    const reading = voltmeter_reading(run.readings, run.ac, element.a, element.b);
    for (const [key, value] of Object.entries(reading.attributes)) g.setAttribute(key, value);
    const reading_at = { x: name_at.x, y: name_at.y + LINE_HEIGHT };
    g.append(...labels(reading_at.x, reading_at.y, reading.lines, level ? 'middle' : 'start'));
  }
  return g;
}

// A voltmeter with a value is drawn by the tool as the resistor R_NAME
// with its current: it is a voltmeter still, and its reading is its
// voltage, written where the tool wrote the current (which the readout of
// the selected meter still gives).
function valued_voltmeter(svg, element, run) {
  const g = svg.querySelector(`g.element[data-element="${CSS.escape(listing_name(element))}"]`);
  if (!g) return;
  g.setAttribute('data-kind', 'V');
  if (!run) return;
  const reading = voltmeter_reading(run.readings, run.ac, element.a, element.b);
  for (const [key, value] of Object.entries(reading.attributes)) g.setAttribute(key, value);
  const arrow = g.querySelector(':scope > path.current');
  if (!arrow) return;
  const current = [];
  for (let next = arrow.nextElementSibling; next && next.tagName === 'text'; next = next.nextElementSibling) current.push(next);
  if (current.length === 0) return;
  const x = Number(current[0].getAttribute('x'));
  const y = Number(current[0].getAttribute('y'));
  arrow.remove();
  current.forEach((text) => text.remove());
  g.append(...labels(x, y, reading.lines, 'middle'));
}

// The - end of each source, opposite the tool's +: the + drawn again
// across the symbol's middle, as one stroke.
function source_minus(svg) {
  for (const g of svg.querySelectorAll('g.element[data-kind="E"]')) {
    const symbol = g.querySelector(':scope > g[transform]');
    const plus = g.querySelector(':scope > line');
    const m = symbol && /translate\(([-\d.]+) ([-\d.]+)\) rotate\(([-\d.]+)\)/.exec(symbol.getAttribute('transform'));
    if (!m || !plus) continue;
    const [cx, cy, degrees] = m.slice(1).map(Number);
    const u = { x: Math.cos((degrees * Math.PI) / 180), y: Math.sin((degrees * Math.PI) / 180) };
    const [x1, y1, x2, y2] = ['x1', 'y1', 'x2', 'y2'].map((k) => Number(plus.getAttribute(k)));
    const p = { x: (x1 + x2) / 2 - cx, y: (y1 + y2) / 2 - cy };
    const along = p.x * u.x + p.y * u.y;
    const shift = { x: -2 * along * u.x, y: -2 * along * u.y };
    g.append(svg_node('line', {
      class: 'minus', x1: (x1 + shift.x).toFixed(1), y1: (y1 + shift.y).toFixed(1),
      x2: (x2 + shift.x).toFixed(1), y2: (y2 + shift.y).toFixed(1),
    }));
  }
}

// Thin strokes are hard to hit: each element's lines get a wide,
// invisible twin under them that answers the pointer (a ground symbol, a
// wire).
function hit_areas(svg) {
  for (const g of svg.querySelectorAll('g.element')) {
    for (const stroke of g.querySelectorAll(':scope > polyline, :scope > line')) {
      const twin = stroke.cloneNode(false);
      twin.removeAttribute('class');
      twin.setAttribute('class', 'hit');
      twin.setAttribute('stroke', 'transparent');
      twin.setAttribute('stroke-width', '12');
      twin.setAttribute('pointer-events', 'stroke');
      g.insertBefore(twin, g.querySelector(':scope > title')?.nextSibling ?? g.firstChild);
    }
  }
}

// Draws the meters of the text on the tool's drawing (svg, the parsed
// picture); run is { readings (run_readings), ac } after a run, or null;
// hits: false leaves out the hit areas (a picture for paper answers no
// pointer).
export function meters_draw(svg, text, run, { hits = true } = {}) {
  const layer = svg.querySelector('g.element')?.parentNode ?? svg.querySelector('g[font-family]');
  if (!layer) return;
  const before = layer.querySelector(':scope > g.terminal');
  source_minus(svg);
  for (const element of circuit_parse(text).elements) {
    if (element.kind === 'A') {
      const g = svg.querySelector(`g.element[data-element="${CSS.escape(listing_name(element))}"]`);
      if (g) g.setAttribute('data-kind', 'A');
    }
    if (element.kind !== 'V' || element.b === null) continue;
    if (listing_name(element) !== null) {
      valued_voltmeter(svg, element, run);
      continue;
    }
    const g = ideal_voltmeter(svg, element, run);
    if (g) layer.insertBefore(g, before);
  }
  if (hits) hit_areas(svg);
}
