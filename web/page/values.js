// Values as students write them (10k, 4k7, 2.2meg, 100n, 10µF, 5∠30°) turned
// into the plain decimal text the analyser reads: the reader takes the
// longest decimal number at the start of a value and ignores the rest, so
// the editor writes only texts that it reads whole, as the same number.

// SI prefixes, longer spellings first; M is mega (as on parts), m milli;
// R stands for the decimal point of a resistance (4R7).
const PREFIXES = [
  ['meg', 6], ['MEG', 6], ['Meg', 6], ['T', 12], ['G', 9], ['M', 6], ['k', 3], ['K', 3],
  ['m', -3], ['u', -6], ['µ', -6], ['μ', -6], ['n', -9], ['p', -12], ['f', -15], ['R', 0],
];

// The unit each kind's value may carry; meters' values are resistances.
const OHMS = ['Ω', 'ohms', 'ohm', 'Ohm', 'Ohms'];
// 'f' is the AC field's frequency, in hertz.
const UNITS = { R: OHMS, V: OHMS, A: OHMS, C: ['F'], L: ['H'], E: ['V'], f: ['Hz'] };

const VALUE_MAX = 22;
const NUMBER = /^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?/;

// The shortest decimal text that reads back as x, written as the tool
// writes numbers: fixed or scientific, whichever is shorter (fixed on a
// tie), a scientific exponent of at least two digits with its sign.
export function number_text(x) {
  if (Object.is(x, -0)) return '-0';
  if (x === 0) return '0';
  const [mantissa, exp_text] = Math.abs(x).toExponential().split('e');
  const digits = mantissa.replace('.', '');
  const exp = Number(exp_text);
  const sign = x < 0 ? '-' : '';
  const e_digits = String(Math.abs(exp)).padStart(2, '0');
  const scientific = `${digits[0]}${digits.length > 1 ? `.${digits.slice(1)}` : ''}e${exp < 0 ? '-' : '+'}${e_digits}`;
  let fixed;
  if (exp >= digits.length - 1) fixed = BigInt(Math.abs(x)).toString();  // whole: every digit, as the tool
  else if (exp >= 0) fixed = `${digits.slice(0, exp + 1)}.${digits.slice(exp + 1)}`;
  else fixed = `0.${'0'.repeat(-exp - 1)}${digits}`;
  return sign + (fixed.length <= scientific.length ? fixed : scientific);
}

// x with at most `precision` significant digits, shortest as above.
function number_rounded(x, precision) {
  return number_text(Number(x.toPrecision(precision)));
}

// One number with an optional prefix and unit, as { value } or { error }.
// The mantissa and the prefix are joined in decimal (10u is 10e-6, the
// double nearest to a millionth of 10), so nothing is rounded twice.
function quantity_read(kind, text) {
  const m = NUMBER.exec(text);
  if (!m) return { error: `${JSON.stringify(text)} is not a number` };
  let mantissa = m[0];
  let rest = text.slice(mantissa.length);
  let shift = 0;
  const plain_integer = !/[.eE]/.test(mantissa);
  for (const [prefix, exponent] of PREFIXES) {
    if (!rest.startsWith(prefix) || (exponent === 0 && kind !== 'R')) continue;
    rest = rest.slice(prefix.length);
    shift = exponent;
    const decimals = /^\d+/.exec(rest);
    if (decimals && plain_integer) {  // 4k7 is 4.7k
      mantissa += `.${decimals[0]}`;
      rest = rest.slice(decimals[0].length);
    }
    break;
  }
  const units = UNITS[kind] ?? [];
  if (rest !== '' && !units.includes(rest)) {
    const unit = units.length ? ` (the unit, if any, is ${units[0]})` : '';
    // 4,7 is a decimal comma: the reader wants a point.
    const point = /^,\d/.test(rest) ? `; a decimal is written with a point: ${mantissa}.${rest.slice(1)}` : '';
    return { error: `${JSON.stringify(rest)} after the number is no prefix or unit${unit}${point}` };
  }
  const e = mantissa.search(/[eE]/);
  const exponent = (e < 0 ? 0 : Number(mantissa.slice(e + 1))) + shift;
  const value = Number(`${e < 0 ? mantissa : mantissa.slice(0, e)}e${exponent}`);
  if (!Number.isFinite(value)) return { error: `${text} is beyond any number the analyser holds` };
  return { value };
}

// An AC source's phasor: "3+4j", "-4j", "5∠30°", "5<30" (degrees), or the
// reader's own "3,4"; { re, im } or { error }.
function phasor_read(text) {
  const s = text.replace(/\s+/g, '').replace(/V$/, '');
  const polar = /^([^∠<]+)[∠<]([^°]+)°?$/.exec(s);
  if (polar) {
    const magnitude = quantity_read('E', polar[1]);
    const angle = Number(polar[2]);
    if (magnitude.error) return magnitude;
    if (!NUMBER.test(polar[2]) || !Number.isFinite(angle)) return { error: `the angle ${polar[2]} is not a number of degrees` };
    // cos 90° is not quite 0 in doubles: a part that small is none.
    const radians = (angle * Math.PI) / 180;
    const part = (x) => (Math.abs(x) < 1e-12 * Math.abs(magnitude.value) ? 0 : magnitude.value * x);
    return { re: part(Math.cos(radians)), im: part(Math.sin(radians)) };
  }
  const pair = /^([^,]+),(.+)$/.exec(s);
  if (pair) {
    const re = quantity_read('E', pair[1]);
    const im = quantity_read('E', pair[2]);
    return re.error ? re : im.error ? im : { re: re.value, im: im.value };
  }
  const j_last = /[ij]$/.test(s);
  if (!j_last && !/(^|[+-])[ij](?=[\d.])/.test(s)) {
    const re = quantity_read('E', s);
    return re.error ? re : { re: re.value, im: 0 };
  }
  // a+bj, a-bj, bj, a+jb: the imaginary part starts at the last sign that
  // is no exponent's.
  const body = j_last ? s.slice(0, -1) : s;
  let split = 0;
  for (let i = body.length - 1; i > 0; i--)
    if ((body[i] === '+' || body[i] === '-') && !/[eE]/.test(body[i - 1])) {
      split = i;
      break;
    }
  const re = split === 0 ? { value: 0 } : quantity_read('E', body.slice(0, split));
  let im_text = body.slice(split).replace(/^([+-]?)[ij]/, '$1');
  if (im_text === '' || im_text === '+' || im_text === '-') im_text += '1';
  const im = quantity_read('E', im_text);
  return re.error ? re : im.error ? im : { re: re.value, im: im.value };
}

// The pair "re,im" in at most VALUE_MAX characters: each part as short as
// reads back exactly when that fits, else with fewer digits (an angle in
// degrees gives parts of no exact decimal anyway).
function phasor_text({ re, im }) {
  if (im === 0) return number_text(re);
  for (let precision = 17; precision > 0; precision--) {
    const text = precision === 17 ? `${number_text(re)},${number_text(im)}`
      : `${number_rounded(re, precision)},${number_rounded(im, precision)}`;
    if (text.length <= VALUE_MAX) return text;
  }
  return null;
}

// What the editor writes for a value typed for an element of the kind: { text } (the reader's text), or { error } (the
// reason, and nothing is to be written). A plain decimal number stays as
// typed. An empty value is an ideal
// meter's; the other kinds need one.
export function value_read(kind, typed) {
  const text = typed.trim();
  if (text === '') {
    if (kind === 'V' || kind === 'A') return { text: '' };
    return { error: 'a value is needed, such as 1000, 10k or 4k7' };
  }
  // A plain number is kept as it was typed: the reader reads it whole.
  const plain = NUMBER.exec(text);
  if (plain && plain[0] === text && Number.isFinite(Number(text))) return { text };
  let written;
  if (kind === 'E') {
    const p = phasor_read(text);
    if (p.error) return { error: p.error };
    if (!Number.isFinite(p.re) || !Number.isFinite(p.im)) return { error: `${text} is beyond any number the analyser holds` };
    written = phasor_text(p);
  } else {
    const q = quantity_read(kind, text.replace(/\s+/g, ''));
    if (q.error) return { error: q.error };
    written = number_text(q.value);
  }
  if (written === null || written.length > VALUE_MAX) return { error: `${text} needs more than ${VALUE_MAX} characters` };
  return { text: written };
}
