// The readout of the selected element after a run: its voltage and current
// from its first to its second terminal, its power in DC or its impedance
// in AC, and the node and voltage of each of its terminals, in the
// drawing's digits.

import { listing_name } from './circuit.js';
import { current_between, reading_lines, voltage_between } from './readings.js';

const NUMBER = /^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?/;

function value_number(text) {
  const m = NUMBER.exec(text ?? '');
  return m ? Number(m[0]) : 0;
}

// The impedance the run gives the element at freq hertz; null for a
// source or a meter without resistance.
function impedance(element, freq) {
  const w = 2 * Math.PI * freq;
  const value = value_number(element.value);
  switch (element.kind) {
    case 'R': return { re: value, im: 0 };
    case 'C': return { re: 0, im: -1 / (w * value) };
    case 'L': return { re: 0, im: w * value };
    case 'V': case 'A': return element.value ? { re: value, im: 0 } : null;
    default: return null;
  }
}

function product(x, y) {
  return { re: x.re * y.re - x.im * y.im, im: x.re * y.im + x.im * y.re };
}

// The readout's lines for element after run ({ mode, freq, readings }).
export function readout_lines(element, run) {
  const ac = run.mode === 'ac';
  const shown = (z, unit) => reading_lines(z, unit, ac).join(' ');
  const lines = [];
  const { a, b } = element;
  if (b !== null) {
    const v = voltage_between(run.readings, a, b);
    lines.push(`voltage from ${a} to ${b}: ${v ? shown(v, 'V') : 'none (no node voltage)'}`);
    const listed = listing_name(element);
    const i = listed === null ? { re: 0, im: 0 } : current_between(run.readings, listed, a, b);
    lines.push(`current from ${a} to ${b}: ${i ? shown(i, 'A') : 'none in the report'}`);
    if (!ac && v && i) lines.push(`power taken in: ${shown(product(v, i), 'W')}`);
    const z = ac ? impedance(element, run.freq) : null;
    if (z && Number.isFinite(z.im)) lines.push(`impedance: ${shown(z, 'Ω')}`);
  }
  for (const terminal of b === null ? [a] : [a, b]) {
    const v = run.readings.voltages.get(terminal);
    lines.push(v ? `terminal ${terminal}: node ${v.node}, ${shown(v, 'V')}` : `terminal ${terminal}: no node voltage`);
  }
  return lines;
}
