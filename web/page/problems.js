// The description's problems, found by the module's check (the findings of
// zolmet check) after every change, shown where the student looks: a list
// under the drawing, a mark at each line of the text, and on the drawing
// each element concerned, with the message in its tooltip.

import { circuit_parse, listing_name } from './circuit.js';

// The findings of a DC check and of an AC check at freq (null: none), each
// once: a finding of one analysis only says which ({ ...finding, only:
// 'DC' | 'AC' }); in the tool's order (the description as a whole first,
// then by line and column).
export async function problems_find(zolmet, text, freq) {
  const dc = await zolmet.check(text);
  const ac = freq === null ? [] : await zolmet.check(text, freq);
  const key = (f) => `${f.line}:${f.column}:${f.code}:${f.message}`;
  const in_dc = new Set(dc.map(key));
  const in_ac = new Set(ac.map(key));
  const all = [
    ...dc.map((f) => ({ ...f, only: freq !== null && !in_ac.has(key(f)) ? 'DC' : null })),
    ...ac.filter((f) => !in_dc.has(key(f))).map((f) => ({ ...f, only: 'AC' })),
  ];
  const place = (f) => (f.line === null ? [0, 0] : [f.line, f.column]);
  return all
    .map((f, i) => ({ f, i }))
    .sort((a, b) => place(a.f)[0] - place(b.f)[0] || place(a.f)[1] - place(b.f)[1] || a.i - b.i)
    .map(({ f }) => f);
}

// "; 2 problems in the description may make it differ from what you meant"
export function problems_summary(findings) {
  const n = findings.length;
  if (n === 0) return '';
  return `; ${n} problem${n === 1 ? '' : 's'} in the description may make it differ from what you meant`;
}

function finding_text(f) {
  const where = f.line === null ? 'the whole description' : `line ${f.line}`;
  const only = f.only ? ` (${f.only} only)` : '';
  return `${where}: ${f.severity}${only}: ${f.message}`;
}

// The list: one item per finding; choose(finding) when one is clicked or
// chosen by the keyboard.
export function problems_list_render(list, findings, choose) {
  list.replaceChildren();
  list.hidden = findings.length === 0;
  for (const f of findings) {
    const item = document.createElement('li');
    item.dataset.line = f.line ?? '';
    item.dataset.column = f.column ?? '';
    item.dataset.severity = f.severity;
    item.className = `problem ${f.severity}`;
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = finding_text(f);
    button.addEventListener('click', () => choose(f));
    item.append(button);
    list.append(item);
  }
}

// The worst severity of each line, and the messages.
function lines_marked(findings) {
  const lines = new Map();
  for (const f of findings) {
    if (f.line === null) continue;
    const mark = lines.get(f.line) ?? { severity: 'warning', messages: [] };
    if (f.severity === 'error') mark.severity = 'error';
    mark.messages.push(f.message);
    lines.set(f.line, mark);
  }
  return lines;
}

// The gutter beside the text: one row per line, its number and a mark
// where a finding is.
export function text_marks_render(gutter, text, findings) {
  const marked = lines_marked(findings);
  const count = Math.max(circuit_parse(text).lines.length, 1);
  const rows = [];
  for (let line = 1; line <= count; line++) {
    const row = document.createElement('div');
    row.textContent = String(line);
    const mark = marked.get(line);
    if (mark) {
      row.dataset.line = String(line);
      row.dataset.severity = mark.severity;
      row.title = mark.messages.join('\n');
    }
    rows.push(row);
  }
  gutter.replaceChildren(...rows);
}

// The written names of the elements concerned, as the drawing names them
// (a meter by its listing name R_V1, W_A1).
function drawn_names(text) {
  const names = new Map();
  for (const e of circuit_parse(text).elements) {
    const listed = listing_name(e);
    names.set(e.name, listed ?? e.name);
  }
  return names;
}

// Marks the drawing's elements: data-problem "error" or "warning" (the
// worse of its findings) and the messages after the element's own title.
export function drawing_problems_mark(container, text, findings) {
  const names = drawn_names(text);
  const of_element = new Map();
  for (const f of findings) {
    for (const written of f.elements) {
      const drawn = names.get(written) ?? written;
      const entry = of_element.get(drawn) ?? { severity: 'warning', messages: [] };
      if (f.severity === 'error') entry.severity = 'error';
      entry.messages.push(f.message);
      of_element.set(drawn, entry);
    }
  }
  for (const g of container.querySelectorAll('g.element[data-element]')) {
    const title = g.querySelector(':scope > title');
    if (title && title.dataset.own === undefined) title.dataset.own = title.textContent;
    const entry = of_element.get(g.dataset.element);
    if (!entry) {
      g.removeAttribute('data-problem');
      if (title) title.textContent = title.dataset.own;
      continue;
    }
    g.setAttribute('data-problem', entry.severity);
    if (title) title.textContent = [title.dataset.own, ...entry.messages].join('\n');
  }
}

// The offsets of a line of the text (from 1), for selecting it.
export function line_range(text, line) {
  let start = 0;
  for (let l = 1; l < line; l++) {
    const next = text.indexOf('\n', start);
    if (next < 0) return null;
    start = next + 1;
  }
  const end = text.indexOf('\n', start);
  return { start, end: end < 0 ? text.length : end };
}

function names_joined(names) {
  return names.length <= 1 ? names.join('') : `${names.slice(0, -1).join(', ')} and ${names[names.length - 1]}`;
}

// A short circuit's loop in plain words: which elements short which source,
// and what to change.
function short_words(elements) {
  const sources = elements.filter((name) => name[0] === 'E');
  const others = elements.filter((name) => name[0] !== 'E');
  const fix = 'so its current has no value; put a resistor in the loop';
  if (sources.length === 0) return `the loop of ${names_joined(others)} has no resistance, ${fix}`;
  if (others.length === 0) return `${names_joined(sources)} form a loop of sources alone, ${fix}`;
  const wire = others.length === 1 ? `take ${others[0]} out` : 'take one of them out';
  return `${names_joined(sources)} ${sources.length === 1 ? 'is' : 'are'} shorted by ${names_joined(others)}: `
    + `the loop has no resistance, ${fix} or ${wire}`;
}

// What a complete run still lacks, in plain words, from its findings: ", but
// no voltage is computed: ..." when the circuit or a part of it has no
// ground; '' otherwise.
export function complete_but(findings, mode) {
  const run = mode.toUpperCase();
  const of_run = findings.filter((f) => f.only === null || f.only === run);
  if (of_run.some((f) => f.code === 'no-ground'))
    return ', but no voltage is computed: the circuit has no ground (place a G at one of its points)';
  const parts = of_run.filter((f) => f.code === 'no-path-to-ground')
    .map((f) => /^no path to ground: (.*?) get no node voltage/.exec(f.message)?.[1]).filter(Boolean);
  if (parts.length === 0) return '';
  return `, but ${parts.join('; ')} get no voltage: ${parts.length === 1 ? 'that part has' : 'those parts have'} `
    + 'no path to ground (join it to the grounded part or place a G in it)';
}

// Why a run ended early, in plain words, from the errors the check found
// for that analysis ('dc' or 'ac'); null when it found none.
export function ended_why(findings, mode) {
  const run = mode.toUpperCase();
  const errors = findings.filter((f) => f.severity === 'error' && (f.only === null || f.only === run));
  if (errors.length === 0) return null;
  const words = errors.map((f) => {
    if (f.code === 'short-circuit') return short_words(f.elements);
    if (f.code === 'unsolvable') return f.message.replace(/^the (node|mesh) analysis cannot solve its system: /, 'the equations have no single solution: ');
    if (f.code === 'divides-by-zero') return divides_words(f, findings, run);
    return f.message;
  });
  return words.join('; ');
}

// An element that divides by zero, said by the finding on its value where
// there is one ("R3 divides by zero: value abc is not a number: it is read
// as 0"), else as the check says it.
function divides_words(f, findings, run) {
  const value = findings.find((v) => v.line === f.line && v.element === f.element && (v.only === null || v.only === run)
    && (v.code === 'value-read-in-part' || v.code === 'value-not-positive'));
  if (!value || !f.element) return f.message;
  return `${f.element} divides by zero: ${value.message.replace(`${f.element}: `, '')}`;
}
