// What a run's report says of each terminal and element, read back from its
// NODE VOLTAGES and BRANCH CURRENTS (the numbers the tool wrote, phasors in
// AC), and the numbers shown the way the drawing shows them.

const DIGITS = 3;  // the drawing's significant digits
const PREFIXES = ['f', 'p', 'n', 'µ', 'm', '', 'k', 'M', 'G', 'T'];
const PREFIX_LOWEST = -15;

function complex_of(text) {
  const [re, im] = text.split(',');
  return { re: Number(re), im: im === undefined ? 0 : Number(im) };
}

function section_lines(report, title) {
  const lines = report.split('\n');
  const start = lines.indexOf(`*** ${title}`);
  if (start < 0) return [];
  const end = lines.indexOf('', start);
  return lines.slice(start + 1, end < 0 ? lines.length : end);
}

// { voltages: Map terminal -> { re, im, node }, currents: Map listing name ->
// { a, b, re, im } (the current from a to b, the ends as the branch passes
// them) } of a report; empty maps for a run that ended before them.
export function run_readings(report) {
  const voltages = new Map();
  for (const line of section_lines(report, 'NODE VOLTAGES')) {
    const m = /^node\s+(\d+):\s+(\S+)\s+(.*)$/.exec(line);
    if (!m) continue;
    const v = complex_of(m[2]);
    for (const terminal of m[3].trim().split(/\s+/)) voltages.set(terminal, { ...v, node: Number(m[1]) });
  }
  const currents = new Map();
  for (const line of section_lines(report, 'BRANCH CURRENTS')) {
    // DC: "bran  1- +5.0e-01  1,1 R2  2,2 R1  1,2": the sign tells whether
    // the current runs along the walk; AC: "bran  1: re,im  walk", along it.
    const m = /^bran\s+\d+([+:-])\s*(\S+)\s+(.*)$/.exec(line);
    if (!m) continue;
    const i = complex_of(m[2]);
    const along = m[1] === '-' ? -1 : 1;
    const walk = m[3].trim().split(/\s+/);
    for (let k = 1; k + 1 < walk.length; k += 2)
      if (!currents.has(walk[k]))
        currents.set(walk[k], { a: walk[k - 1], b: walk[k + 1], re: along * i.re, im: along * i.im });
  }
  return { voltages, currents };
}

// The current through an element from its end a to its end b; null when
// the report does not give it.
export function current_between(readings, listed, a, b) {
  const c = readings.currents.get(listed);
  if (!c) return null;
  if (c.a === a && c.b === b) return { re: c.re, im: c.im };
  if (c.a === b && c.b === a) return { re: -c.re, im: -c.im };
  return null;
}

// The voltage of a over b; null when either has no node voltage.
export function voltage_between(readings, a, b) {
  const va = readings.voltages.get(a);
  const vb = b === null ? { re: 0, im: 0 } : readings.voltages.get(b);
  if (!va || !vb) return null;
  return { re: va.re - vb.re, im: va.im - vb.im };
}

function exponent_of(x) {
  return Math.floor(Math.log10(Math.abs(x)));
}

// 3.19 V, 14.5 mA, 6.81 µA: as the drawing writes a reading.
export function reading_number(v, unit, digits = DIGITS) {
  if (v === 0) return `0 ${unit}`;
  if (!Number.isFinite(v)) return `${v} ${unit}`;
  const rounded = Number(v.toExponential(digits - 1));  // 999.7 becomes 1.00 k, not 1000
  const exponent = exponent_of(rounded);
  const group = Math.floor(exponent / 3) * 3;
  if (group < PREFIX_LOWEST || group > PREFIX_LOWEST + 27) return `${v.toExponential(digits - 1)} ${unit}`;
  const decimals = Math.max(0, digits - 1 - (exponent - group));
  return `${(rounded / 10 ** group).toFixed(decimals)} ${PREFIXES[(group - PREFIX_LOWEST) / 3]}${unit}`;
}

// ∠30.0°
export function reading_angle({ re, im }, digits = DIGITS) {
  let text = ((Math.atan2(im, re) * 180) / Math.PI).toFixed(Math.max(0, digits - 2));
  if (Number(text) === 0) text = (0).toFixed(Math.max(0, digits - 2));
  return `∠${text}°`;
}

// A reading in DC (its real part) or AC (magnitude ∠ phase), as the lines
// the drawing would show.
export function reading_lines(z, unit, ac) {
  if (!ac) return [reading_number(z.re, unit)];
  const magnitude = Math.hypot(z.re, z.im);
  return magnitude === 0 ? [reading_number(0, unit)] : [reading_number(magnitude, unit), reading_angle(z)];
}

// +5.000025e+00: a number exactly as the drawing's data attributes hold it.
export function exact_number(v) {
  const [mantissa, exponent] = Math.abs(v).toExponential(6).split('e');
  const e = Number(exponent);
  return `${v < 0 || Object.is(v, -0) ? '-' : '+'}${mantissa}e${e < 0 ? '-' : '+'}${String(Math.abs(e)).padStart(2, '0')}`;
}
