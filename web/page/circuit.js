// The circuit as the .cir text holds it: its element lines read the way the
// analyser reads them, and edits that rewrite only the lines they change
// (every other line, comments and spacing included, stays as it was).

export const KINDS = {
  R: { title: 'resistor', value: '1000' },
  C: { title: 'capacitor', value: '1e-6' },
  L: { title: 'inductor', value: '0.01' },
  E: { title: 'voltage source', value: '10' },
  W: { title: 'wire', value: null },
  G: { title: 'ground', value: null },
  V: { title: 'voltmeter', value: '' },
  A: { title: 'ammeter', value: '' },
};

// The reader's limits: names of 9 characters (meters 7, as the reader
// prefixes R_ or W_), terminal names of 3, values of 22.
export const NAME_MAX = 9;
export const METER_NAME_MAX = 7;
export const VALUE_MAX = 22;

// Grid coordinates are one character each, counted as the drawing counts
// them: 1 to 9, then on in character order (: ; < = > ? @ A B ...) up to ~.
export const COORDINATES = Array.from({ length: 126 - 49 + 1 }, (_, i) => String.fromCharCode(49 + i)).join('');

export function point_name(column, row) {
  return `${COORDINATES[column - 1]},${COORDINATES[row - 1]}`;
}

// Column and row of a grid point name "x,y"; null for any other terminal.
export function point_place(name) {
  if (typeof name !== 'string' || name.length !== 3 || name[1] !== ',') return null;
  const column = COORDINATES.indexOf(name[0]) + 1;
  const row = COORDINATES.indexOf(name[2]) + 1;
  return column > 0 && row > 0 ? { column, row } : null;
}

const is_blank = (c) => c === ' ' || c === '\t';

// The tokens of a line and where its comment starts (a # where a token
// would start), as the analyser cuts it.
function tokenize(line) {
  const tokens = [];
  let i = 0;
  for (;;) {
    while (i < line.length && is_blank(line[i])) i++;
    if (i >= line.length || line[i] === '#') break;
    const start = i;
    while (i < line.length && !is_blank(line[i])) i++;
    tokens.push(line.slice(start, i));
  }
  return { tokens, comment: i < line.length ? line.slice(i) : '' };
}

// An element line: name, kind, terminals a and b (b null for a ground
// connection) and value text (null when the line has none).
function element_of(line, index) {
  const { tokens, comment } = tokenize(line);
  if (tokens.length === 0 || !(tokens[0][0] in KINDS)) return null;
  const kind = tokens[0][0];
  const one_terminal = kind === 'G';
  return {
    line: index,
    name: tokens[0],
    kind,
    a: tokens[1] ?? null,
    b: one_terminal ? null : tokens[2] ?? null,
    value: one_terminal ? null : tokens[3] ?? null,
    comment,
  };
}

// The lines of a text (a final line end opens no line) and its elements.
export function circuit_parse(text) {
  const lines = text.split(/\r?\n/);
  if (lines.length > 1 && lines[lines.length - 1] === '') lines.pop();
  if (lines.length === 1 && lines[0] === '') lines.pop();
  const elements = [];
  lines.forEach((line, i) => {
    const element = element_of(line, i);
    if (element) elements.push(element);
  });
  return { lines, elements };
}

function lines_join(lines) {
  return lines.length === 0 ? '' : `${lines.join('\n')}\n`;
}

function element_line(e) {
  const fields = [e.name, e.a];
  if (e.b !== null) fields.push(e.b);
  if (e.value !== null && e.value !== '') fields.push(e.value);
  const line = fields.join(' ');
  return e.comment ? `${line}    ${e.comment}` : line;
}

export function element_find(text, name) {
  return circuit_parse(text).elements.find((e) => e.name === name) ?? null;
}

// The first free name of the kind: R1, R2, ...
export function name_next(text, kind) {
  const used = new Set(circuit_parse(text).elements.map((e) => e.name));
  let n = 1;
  while (used.has(`${kind}${n}`)) n++;
  return `${kind}${n}`;
}

// The text with a new element of the kind between points a and b (b
// ignored for a ground connection); returns { text, name }.
export function element_add(text, kind, a, b) {
  const name = name_next(text, kind);
  const element = {
    name, kind, a, b: kind === 'G' ? null : b, value: KINDS[kind].value, comment: '',
  };
  const { lines } = circuit_parse(text);
  lines.push(element_line(element));
  return { text: lines_join(lines), name };
}

// The text with element name's fields changed (any of name, a, b, value);
// its line keeps its comment.
export function element_change(text, name, changes) {
  const { lines, elements } = circuit_parse(text);
  const element = elements.find((e) => e.name === name);
  if (!element) return text;
  const changed = { ...element, ...changes };
  changed.kind = changed.name[0];
  if (changed.kind === 'G') changed.b = null;
  lines[element.line] = element_line(changed);
  return lines_join(lines);
}

export function element_remove(text, name) {
  const { lines, elements } = circuit_parse(text);
  const element = elements.find((e) => e.name === name);
  if (!element) return text;
  lines.splice(element.line, 1);
  return lines_join(lines);
}

// The element moved by whole grid steps; null when a terminal would leave
// the grid names or is no grid point.
export function element_moved(element, columns, rows, d_column, d_row) {
  const moved = {};
  for (const end of ['a', 'b']) {
    if (element[end] === null) continue;
    const place = point_place(element[end]);
    if (!place) return null;
    const column = place.column + d_column;
    const row = place.row + d_row;
    if (column < 1 || row < 1 || column > columns || row > rows) return null;
    moved[end] = point_name(column, row);
  }
  return moved;
}

// Why a name or value cannot be used; null when it can.
export function field_refusal(field, text, element) {
  if (/[\s#]/.test(text)) return 'no blanks and no #';
  if (field === 'name') {
    if (!(text[0] in KINDS)) return `the first letter is the kind: one of ${Object.keys(KINDS).join(' ')}`;
    if (text[0] !== element.kind) return `the name of a ${KINDS[element.kind].title} begins with ${element.kind}`;
    const max = text[0] === 'V' || text[0] === 'A' ? METER_NAME_MAX : NAME_MAX;
    if (text.length > max) return `at most ${max} characters`;
    return null;
  }
  if (field === 'value') {
    if (text.length > VALUE_MAX) return `at most ${VALUE_MAX} characters`;
    if (text === '' && (element.kind === 'R' || element.kind === 'E')) return 'this kind needs a value';
    return null;
  }
  if (field === 'a' || field === 'b') {
    if (text === '' || text.length > 3) return 'a terminal name of 1 to 3 characters, such as 2,3';
    return null;
  }
  return null;
}

// The name the element listing gives an element: a voltmeter or ammeter
// with a value becomes the resistor R_NAME, an ammeter without one the
// wire W_NAME; a voltmeter without a value is not in the listing (null).
export function listing_name(element) {
  const metered = element.value !== null && element.value !== '';
  if (element.kind === 'V') return metered ? `R_${element.name}` : null;
  if (element.kind === 'A') return metered ? `R_${element.name}` : `W_${element.name}`;
  return element.name;
}

// The grid that shows every grid point the text uses, at least the given size.
export function grid_extent(text, columns, rows) {
  let c = columns;
  let r = rows;
  for (const e of circuit_parse(text).elements) {
    for (const end of [e.a, e.b]) {
      const place = point_place(end);
      if (place) {
        c = Math.max(c, place.column);
        r = Math.max(r, place.row);
      }
    }
  }
  return { columns: c, rows: r };
}

// The grid an opened description is edited on: every point it uses and one
// free column and row beyond them; the default grid for one without
// elements on grid points.
export function grid_fitted(text, default_size) {
  const used = grid_extent(text, 0, 0);
  if (used.columns === 0) return { columns: default_size, rows: default_size };
  return { columns: Math.min(used.columns + 1, COORDINATES.length), rows: Math.min(used.rows + 1, COORDINATES.length) };
}
