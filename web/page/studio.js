// The studio page: a thin host over the analyser's module. It keeps one
// state (state.js), turns the user's actions into updates of it, and
// redraws every view from it: the drawing, the .cir text, the element
// editor and the report.
import { loadZolmet, frequency_of, after_paint } from './zolmet-api.js';
import { store_create } from './state.js';
import {
  KINDS, COORDINATES, circuit_parse, element_add, element_change, element_find, element_moved,
  element_remove, field_refusal, grid_extent, grid_fitted, listing_name, point_name, point_place,
} from './circuit.js';
import { grid_attach, grid_mark, cursor_step, mark_keys } from './grid.js';
import { report_render, report_sections } from './report.js';
import { boxes_show } from './dialog.js';
import { value_read } from './values.js';
import { meters_draw } from './meters.js';
import { svg_element } from './svg_parse.js';
import { run_readings } from './readings.js';
import { readout_lines } from './readout.js';
import { example_text, examples_options } from './examples.js';
import {
  complete_but, drawing_problems_mark, ended_why, line_range, problems_find, problems_list_render,
  problems_summary, text_marks_render,
} from './problems.js';
import {
  download, export_name, file_read, save_name, stored_load, stored_save,
} from './files.js';
import { cropped_svg, png_of, print_sheet_fill } from './sheet.js';
import { share_link, shared_circuit } from './share.js';
import { sweep_attach } from './sweep.js';
import { working_attach, working_links_render, working_render } from './working.js';

// A new circuit's grid: room to build a first circuit, small enough that its
// labels stay readable on a desktop and on a phone (it grows as it is used).
const GRID_DEFAULT = 5;
const CHANGED_SINCE_RUN = 'The circuit has changed since the report: run it again for new results.';
const BACK_TO_RUN = 'The circuit is the one of the report again: its results are shown.';
const FIRST_STEPS = 'Choose a kind, then click two grid points (Help explains the kinds), or pick an example.';
const SELECT_STEPS = 'Select: click an element to change, move or delete it, or choose a kind to draw.';
const $ = (id) => document.getElementById(id);

const stored = stored_load();
// A circuit from a share link is shown first; the stored one stays stored
// until the student edits the shared one (shared_text is then null).
const shared = await shared_circuit(location.hash);
let shared_text = shared && 'text' in shared ? shared.text : null;
const store = store_create({
  text: shared_text ?? stored?.text ?? '',
  columns: stored?.columns ?? GRID_DEFAULT,
  rows: stored?.rows ?? GRID_DEFAULT,
  name: stored?.name ?? 'circuit.cir',
  ...(shared_text !== null ? { name: 'shared.cir', ...grid_fitted(shared_text, GRID_DEFAULT) } : {}),
  selection: null,
  tool: 'select',
  pending: null,
  cursor: '1,1',
  run: null,
  hovered: [],  // keys of the parts under the pointer or the keyboard's focus
  pinned: [],   // keys of the parts last clicked, in the report or on the drawing
});

let zolmet;
try {
  zolmet = await loadZolmet();
} catch (error) {
  status_show(`The analyser could not be loaded (${error.message}): serve this folder over http, as the README says.`);
  throw error;
}
let findings = [];  // the check's findings on the text on show
let findings_ready = Promise.resolve();

function status_show(text) {
  $('status').textContent = text;
}

// ---- the circuit's actions

function element_by_listing_name(text, name) {
  return circuit_parse(text).elements.find((e) => (listing_name(e) ?? e.name) === name) ?? null;
}

function elements_at(text, point) {
  return circuit_parse(text).elements.filter((e) => e.a === point || e.b === point);
}

// The elements drawn straight across a grid point that is neither of their
// ends (the point hides under the body of a resistor two steps long): a tap
// there is meant for the element.
function elements_across(text, point) {
  const p = point_place(point);
  if (!p) return [];
  return circuit_parse(text).elements.filter((e) => {
    const a = point_place(e.a);
    const b = e.b && point_place(e.b);
    if (!a || !b) return false;
    const between = (x, y, z) => Math.min(x, z) < y && y < Math.max(x, z);
    return (a.column === b.column && a.column === p.column && between(a.row, p.row, b.row)) ||
      (a.row === b.row && a.row === p.row && between(a.column, p.column, b.column));
  });
}

// A grid point chosen by a click or by Enter on the keyboard's cursor.
function point_choose(point) {
  const s = store.get();
  if (s.tool === 'select') {
    // The keyboard has no other way to reach an element: each Enter on a
    // point selects the next element attached there.
    const here = elements_at(s.text, point);
    if (!here.length) here.push(...elements_across(s.text, point));
    const at = here.findIndex((e) => e.name === s.selection);
    store.update({ cursor: point, selection: here.length ? here[(at + 1) % here.length].name : null });
    return;
  }
  if (s.tool === 'G') {
    const { text, name } = element_add(s.text, 'G', point, null);
    store.update({ text, selection: name, cursor: point });
    return;
  }
  if (s.pending === null) {
    store.update({ pending: point, cursor: point });
  } else if (s.pending === point) {
    store.update({ pending: null, cursor: point });
  } else {
    const { text, name } = element_add(s.text, s.tool, s.pending, point);
    store.update({ text, selection: name, pending: null, cursor: point });
  }
}

function tool_choose(tool) {
  store.update({ tool, pending: null });
}

function selection_remove() {
  const s = store.get();
  if (s.selection) store.update({ text: element_remove(s.text, s.selection), selection: null });
}

function selection_move(d_column, d_row) {
  const s = store.get();
  const element = s.selection && element_find(s.text, s.selection);
  const moved = element && element_moved(element, s.columns, s.rows, d_column, d_row);
  if (moved) store.update({ text: element_change(s.text, s.selection, moved) });
}

// The selected element's end at from dragged onto the point to.
function end_drag(from, to) {
  const s = store.get();
  const element = s.tool === 'select' && s.selection && element_find(s.text, s.selection);
  if (!element) return;
  const end = element.a === from ? 'a' : element.b === from ? 'b' : null;
  if (end && element[end === 'a' ? 'b' : 'a'] !== to) {
    const text = element_change(s.text, element.name, { [end]: to });
    store.update({ text });
  }
}

function cursor_move(d_column, d_row) {
  const s = store.get();
  const place = point_place(s.cursor) ?? { column: 1, row: 1 };
  const column = Math.min(Math.max(place.column + d_column, 1), s.columns);
  const row = Math.min(Math.max(place.row + d_row, 1), s.rows);
  const cursor = point_name(column, row);
  const terminal = $('drawing').querySelector(`[data-terminal="${CSS.escape(cursor)}"]`);
  store.update({ cursor, hovered: terminal ? mark_keys(terminal) : [] });
}

function escape_step() {
  const s = store.get();
  if (s.pending) store.update({ pending: null });
  else if (s.selection) store.update({ selection: null });
  else store.update({ tool: 'select' });
  const now = store.get();
  if (now.tool === 'select' && !now.pending) status_show(FIRST_STEPS);
}

// The smallest grid that holds every point of the circuit (2 x 2 at least).
function grid_least(text) {
  return grid_extent(text, 2, 2);
}

// The element whose body was dragged from one grid point to another,
// moved by the same steps.
function body_drag(name, from, to) {
  const s = store.get();
  const element = s.tool === 'select' && element_by_listing_name(s.text, name);
  const a = point_place(from);
  const b = point_place(to);
  if (!element || !a || !b) return;
  const moved = element_moved(element, s.columns, s.rows, b.column - a.column, b.row - a.row);
  if (moved) store.update({ text: element_change(s.text, element.name, moved), selection: element.name });
}

// A circuit of its own (opened, an example, a new one): one step of undo.
function circuit_load(text, name) {
  sections_closed = new Set();
  store.update({ text, name, selection: null, pending: null, ...grid_fitted(text, GRID_DEFAULT) });
}

// ---- runs

let run_ticket = 0;

// The AC field's frequency, or null: a prefix as in the value editor (1k,
// 2.5MHz) is written out in the field (1000), so the report's frequency
// and the field's agree.
function frequency_typed(field) {
  const plain = frequency_of(field.value);
  if (plain !== null) return plain;
  const read = value_read('f', field.value);
  const freq = read.text === undefined ? null : frequency_of(read.text);
  if (freq !== null) field.value = read.text;
  return freq;
}

async function run(mode) {
  const s = store.get();
  let freq = null;
  if (mode === 'ac') {
    freq = frequency_typed($('frequency'));
    $('frequency').setAttribute('aria-invalid', String(freq === null));
    if (freq === null) {
      status_show('The frequency is a number of hertz, 0 or more, such as 50 or 1k.');
      $('frequency').focus();
      return;
    }
  }
  // The report, the drawing and the working from one run of the analysis:
  // the drawing with its results is painted first, then the report and
  // the working (the report busy until it is shown, the working until the
  // run is done).
  const ticket = ++run_ticket;
  const unapplied = value_unapplied(s);
  const busy = (id, on) => {
    if (ticket !== run_ticket) return;
    if (on) $(id).setAttribute('aria-busy', 'true');
    else $(id).removeAttribute('aria-busy');
  };
  busy('report', true);
  busy('working', true);
  try {
    const result = await zolmet.drawn(s.text, {
      mode, freq: freq ?? 0, name: s.name, columns: s.columns, rows: s.rows, working: true,
    });
    const readings = run_readings(result.report);
    const ran = { mode, freq, text: s.text, name: s.name, columns: s.columns, rows: s.rows, result, svg: result.svg, readings };
    store.update({ run: ran, pinned: [] }, { record: false });
    await after_paint();
    if (store.get().run === ran) report_show(store.get());
    busy('report', false);
    run_working = { run: ran, working: await result.working };
    if (store.get().run === ran) working_show(store.get());
    // A circuit edited while it ran is not said to be complete.
    if (store.get().run === ran && results_current(store.get())) await run_said(mode, freq, result, unapplied);
    else if (store.get().run === ran) status_show(CHANGED_SINCE_RUN);
  } finally {
    busy('report', false);
    busy('working', false);
  }
}

// A value refused in the editor and left there is not in the circuit run:
// the status line says so, or the student reads results of the old value
// as of the one typed (' R2 ran with 1000: "4,7" was refused.').
function value_unapplied(s) {
  const field = $('element-editor').elements.value;
  const element = s.selection && element_find(s.text, s.selection);
  if ($('element-editor').hidden || !element || field.getAttribute('aria-invalid') !== 'true') return '';
  return ` ${element.name} ran with ${element.value ?? 'no value'}: ${JSON.stringify(field.value.trim())} was refused.`;
}

// The status line and the message area after a run.
async function run_said(mode, freq, result, unapplied = '') {
  await findings_ready;
  const what = mode === 'dc' ? 'DC' : `AC at ${freq} Hz`;
  const of_run = findings_of(findings, mode);
  if (result.status === 0) status_show(`${what}: the report is complete${complete_but(findings, mode)}${problems_summary(of_run)}.${unapplied}`);
  else status_show(`${what}: the run ended early: ${ended_why(findings, mode) ?? 'see the messages'}.${unapplied}`);
  // In one column the drawing is below the tools: it comes into view.
  if (!matchMedia('(min-width: 64rem)').matches) $('drawing-heading').scrollIntoView({ block: 'start' });
  await messages_show(result.problems);
}

// The analysis' own messages (the boxes with a problem code) go to the
// message area under the status line; any other box is still a dialog to
// dismiss.
function messages_show(problems) {
  const analysis = problems.filter((p) => p.code !== '').map((p) => p.text);
  const list = $('messages');
  list.replaceChildren(...analysis.map((text) => {
    const item = document.createElement('li');
    item.textContent = text;
    return item;
  }));
  list.hidden = analysis.length === 0;
  return boxes_show($('message'), problems.filter((p) => p.code === '').map((p) => p.text));
}

// ---- problems

// The findings that concern a DC or an AC run ('dc' or 'ac').
function findings_of(all, mode) {
  return all.filter((f) => f.only === null || f.only === mode.toUpperCase());
}

// A drawing with a run's results is marked with that run's findings only
// (an AC drawing does not say that a resistor carries no DC current).
function drawn_findings(s) {
  return results_current(s) ? findings_of(findings, s.run.mode) : findings;
}

let check_ticket = 0;

// The findings of the text, in DC and at the frequency of the AC field.
function problems_update(s) {
  const ticket = ++check_ticket;
  findings_ready = problems_find(zolmet, s.text, frequency_of($('frequency').value)).then((found) => {
    if (ticket !== check_ticket) return;  // a newer check is on its way
    findings = found;
    problems_list_render($('problems'), findings_listed(s.text, findings), problem_choose);
    text_marks_render($('text-marks'), s.text, findings);
    drawing_problems_mark($('drawing'), s.text, drawn_findings(store.get()));
  });
  return findings_ready;
}

// The findings listed under the drawing: an empty page is no problem yet
// (the empty grid says as much), so it is not warned about there.
function findings_listed(text, found) {
  return text.trim() === '' ? found.filter((f) => f.code !== 'no-elements') : found;
}

// A finding chosen in the list: its element selected, its line in the text.
function problem_choose(finding) {
  const s = store.get();
  if (finding.element && element_find(s.text, finding.element)) store.update({ selection: finding.element });
  const range = finding.line === null ? null : line_range(s.text, finding.line);
  if (!range) return;
  const text = $('circuit-text');
  text.focus();
  text.setSelectionRange(range.start, range.end);
}

// ---- views

function results_current(s) {
  return s.run && s.run.text === s.text;
}

let draw_ticket = 0;

// The file's name as it is now in the legend, also after a rename since
// the run (whose drawing is then made again, its boxes not shown twice).
async function drawing_svg(s) {
  const grid = { name: s.name, columns: s.columns, rows: s.rows };
  if (!results_current(s)) return zolmet.draw(s.text, { mode: 'circuit', ...grid });
  if (drawing_at_hand(s)) return s.run.svg;
  return (await zolmet.drawn(s.run.text, { mode: s.run.mode, freq: s.run.freq ?? 0, ...grid })).svg;
}

// The run's own drawing, when it is the one to show now (else null).
function drawing_at_hand(s) {
  const same = results_current(s) && s.run.name === s.name && s.run.columns === s.columns && s.run.rows === s.rows;
  return same ? s.run.svg : null;
}

async function drawing_render(s) {
  const ticket = ++draw_ticket;
  // The run's drawing goes in at once, before anything else of the run.
  const svg = drawing_at_hand(s) ?? await drawing_svg(s);
  if (ticket !== draw_ticket) return;  // a newer drawing is on its way
  const picture = svg_element(svg);
  picture.removeAttribute('width');
  picture.removeAttribute('height');
  picture.setAttribute('role', 'img');
  picture.setAttribute('aria-label', 'The circuit drawn on its grid');
  const view = $('drawing');
  // Row 1 is at the bottom: a view that was at the bottom stays there.
  const at_bottom = !view.firstChild || view.scrollTop + view.clientHeight >= view.scrollHeight - 2;
  const run = results_current(s) ? { readings: s.run.readings, ac: s.run.mode === 'ac' } : null;
  // The pane's width is read while the page is still laid out; every change
  // to the new picture, its size too, comes before the page is measured
  // again: one layout of the new picture (a second only when a scrollbar of
  // the pane or the page comes or goes, which changes the pane's width).
  const pane = view.clientWidth;
  view.replaceChildren(picture);
  meters_draw(picture, s.text, run);
  drawing_problems_mark(view, s.text, drawn_findings(s));
  marks_render(store.get());
  picture_size(picture, pane);
  if (at_bottom) view.scrollTop = view.scrollHeight;
  if (view.clientWidth === pane) return;
  picture_size(picture);
  if (at_bottom) view.scrollTop = view.scrollHeight;
}

// The drawing fills its pane's width and, held to its aspect, its height
// too, so the whole circuit is in view without scrolling. A small grid
// (5 x 5 or fewer) always shows whole; on a larger one the text never
// shrinks below a readable size (a little smaller on a phone, held close):
// it scrolls instead. Nothing grows past a comfortable size.
const DRAWING_SCALE_MIN = 0.75;
const DRAWING_SCALE_MIN_NARROW = 0.6;
const NARROW_PANE = 480;
const DRAWING_SCALE_MAX = 1.25;
const SMALL_GRID = 5;

// The height the pane's content may take: its max-height less its border
// (and a scrollbar, if one shows); Infinity when the pane has no limit.
function pane_height_room(view) {
  const most = parseFloat(getComputedStyle(view).maxHeight);
  if (!Number.isFinite(most)) return Infinity;
  return most - (view.offsetHeight - view.clientHeight);
}

function picture_size(picture, pane = $('drawing').clientWidth) {
  const { width: natural, height: natural_height } = picture.viewBox.baseVal;
  if (!natural || !natural_height) return;
  const { columns, rows } = store.get();
  const small = columns <= SMALL_GRID && rows <= SMALL_GRID;
  const smallest = small ? 0 : pane < NARROW_PANE ? DRAWING_SCALE_MIN_NARROW : DRAWING_SCALE_MIN;
  // A pixel to spare against rounding, which would bring a scrollbar.
  const fits = Math.min(pane, (pane_height_room($('drawing')) - 1) * natural / natural_height);
  const width = Math.min(Math.max(fits, natural * smallest), natural * DRAWING_SCALE_MAX);
  picture.style.width = `${Math.floor(width)}px`;
}
window.addEventListener('resize', () => {
  if ($('drawing').firstChild) picture_size($('drawing').firstChild);
});

function marks_render(s) {
  const element = s.selection && element_find(s.text, s.selection);
  grid_mark($('drawing'), {
    cursor: s.cursor,
    pending: s.pending,
    selected: element ? listing_name(element) ?? element.name : null,
    keys: s.hovered.length ? s.hovered : s.pinned,
  });
}

function report_links_render(s) {
  const keys = new Set(s.hovered.length ? s.hovered : s.pinned);
  // With nothing to light (as on every run) only the lit rows are visited:
  // a large report has thousands of rows.
  const rows = $('report').querySelectorAll(keys.size ? '[data-keys]' : '[data-keys].lit');
  for (const span of rows)
    span.classList.toggle('lit', span.dataset.keys.split(' ').some((k) => keys.has(k)));
}

// The working of the run on show, once it has come ({ run, working }).
let run_working = null;

// The Working panel of the run on show; its cards solve and draw again
// through the module, on the circuit of the run.
function working_show(s) {
  const { mode, freq, text } = s.run;
  const f = freq ?? 0;
  working_render($('working'), run_working.working, {
    omega: 2 * Math.PI * f,
    thevenin: async (a, b) => (await zolmet.working(text, { mode, freq: f, a, b })).thevenin,
    draw: (circuit) => zolmet.draw(circuit, { mode: 'circuit', name: 'Thevenin equivalent' }),
    alone: async (source) => {
      const others = circuit_parse(text).elements.filter((e) => e.kind === 'E' && e.name !== source);
      const zeroed = others.reduce((t, e) => element_change(t, e.name, { value: '0' }), text);
      const grid = { name: `${source} alone`, columns: 0, rows: 0 };
      return (await zolmet.drawn(zeroed, { mode, freq: f, ...grid })).svg;
    },
  });
}

// Every section of a report opens, the warnings too, except those the
// student closed in this circuit (a run that ended early closes nothing).
let sections_closed = new Set();

function report_show(s) {
  const names = circuit_parse(s.run.text).elements.map((e) => e.name);
  const open = new Set(report_sections(s.run.result.report).map((section) => section.title)
    .filter((title) => !sections_closed.has(title)));
  report_render($('report'), s.run.result.report, names, open);
  const first = $('report').querySelector('[data-keys]');
  if (first) first.tabIndex = 0;
  report_links_render(s);
  if (print_results(s)) print_sheet_update();
}

function editor_render(s) {
  const form = $('element-editor');
  const element = s.selection && element_find(s.text, s.selection);
  // An editor that closes under the focus (its Delete pressed) hands the
  // focus to the drawing, where the keyboard goes on.
  const focus_inside = form.contains(document.activeElement);
  form.hidden = !element;
  if (!element) {
    if (focus_inside) $('drawing').focus();
    return;
  }
  $('editor-legend').textContent = `${KINDS[element.kind].title} ${element.name}`;
  form.elements.name.value = element.name;
  form.elements.a.value = element.a ?? '';
  form.elements.b.value = element.b ?? '';
  form.elements.value.value = element.value ?? '';
  $('editor-b').hidden = element.kind === 'G';
  $('editor-value').hidden = KINDS[element.kind].value === null;
  const readout = $('element-readout');
  const lines = results_current(s) ? readout_lines(element, s.run) : [];
  readout.replaceChildren(...lines.map((line) => Object.assign(document.createElement('li'), { textContent: line })));
  readout.hidden = lines.length === 0;
  $('reverse').hidden = element.kind === 'G';
  form.querySelector('.refusal').textContent = '';
  $('element-value-error').textContent = '';
  form.elements.value.removeAttribute('aria-invalid');
}

// What the chosen tool waits for, in the status line (read out by screen readers).
function tool_hint(s) {
  if (s.tool === 'select') {
    status_show(SELECT_STEPS);
    return;
  }
  const title = KINDS[s.tool].title;
  const kind = `${title[0].toUpperCase()}${title.slice(1)}`;
  if (s.tool === 'G') status_show('Ground: choose the grid point to ground.');
  else if (s.pending) status_show(`${kind} from ${s.pending}: choose the second grid point (Escape cancels).`);
  else if (s.tool === 'E' || s.tool === 'V') status_show(`${kind}: choose its first point: the + terminal.`);
  else status_show(`${kind}: choose its first grid point.`);
}

// Undo and Redo follow the history; a button that goes dead under the
// keyboard's focus hands the focus to its twin (or the drawing), so that the
// next key press still lands somewhere.
function history_buttons_update() {
  const focused = document.activeElement;
  $('undo').disabled = !store.can_undo();
  $('redo').disabled = !store.can_redo();
  if (focused?.disabled && (focused === $('undo') || focused === $('redo'))) {
    const twin = focused === $('undo') ? $('redo') : $('undo');
    (twin.disabled ? $('drawing') : twin).focus();
  }
}

function render(s, previous) {
  const circuit_changed = s.text !== previous.text || s.columns !== previous.columns ||
    s.rows !== previous.rows || s.run !== previous.run || s.name !== previous.name;
  if ($('circuit-text').value !== s.text) $('circuit-text').value = s.text;
  if (circuit_changed) drawing_render(s);
  else marks_render(s);
  if (s.text !== previous.text) problems_update(s);
  if (s.run !== previous.run && !s.run) working_render($('working'), null, {});
  report_links_render(s);
  working_links_render($('working'), s.hovered.length ? s.hovered : s.pinned);
  if (s.selection !== previous.selection || s.text !== previous.text || s.run !== previous.run) editor_render(s);
  for (const button of document.querySelectorAll('[data-tool]'))
    button.setAttribute('aria-pressed', String(button.dataset.tool === s.tool));
  history_buttons_update();
  if (s.name !== previous.name) $('file-name').value = s.name;
  $('grid-extent').textContent = `${s.columns} × ${s.rows} grid`;
  $('grow-columns').disabled = s.columns >= COORDINATES.length;
  $('grow-rows').disabled = s.rows >= COORDINATES.length;
  const least = grid_least(s.text);
  $('shrink-columns').disabled = s.columns <= least.columns;
  $('shrink-rows').disabled = s.rows <= least.rows;
  if (s.tool !== previous.tool || s.pending !== previous.pending) tool_hint(s);
  if (s.run && !results_current(s) && results_current(previous))
    status_show(CHANGED_SINCE_RUN);
  else if (s.run && results_current(s) && previous.run === s.run && !results_current(previous))
    status_show(BACK_TO_RUN);
  // The report of another circuit stays to compare with, dimmed.
  $('report').classList.toggle('stale', Boolean(s.run) && !results_current(s));
  if (circuit_changed) print_refresh();
  if (s.text !== previous.text || s.name !== previous.name || s.columns !== previous.columns || s.rows !== previous.rows)
    circuit_keep(s);
}

// The circuit kept by the browser; a shared one only once it is edited,
// when the link's fragment goes too (a reload then shows the edit).
function circuit_keep(s) {
  if (shared_text !== null && s.text === shared_text) return;
  if (shared_text !== null) history.replaceState(null, '', location.pathname + location.search);
  shared_text = null;
  stored_save(s);
}

// ---- paper, pictures and links

// The print sheet is kept ready (a print from the browser's menu cannot
// wait for a drawing): the drawing cropped to the circuit, with the
// results when they are chosen and current.
let print_ticket = 0;
let print_svg = '';

function print_results(s) {
  return $('print-results').checked && results_current(s);
}

function print_sheet_update() {
  const s = store.get();
  print_sheet_fill($('print-sheet'), { title: s.name, svg: print_svg, report: print_results(s) ? $('report') : null });
}

async function print_refresh() {
  const ticket = ++print_ticket;
  const s = store.get();
  const svg = await cropped_svg(zolmet, s, print_results(s));
  if (ticket !== print_ticket) return;
  print_svg = svg;
  print_sheet_update();
}

store.subscribe(render);

// ---- wiring

for (const button of document.querySelectorAll('[data-tool]'))
  button.addEventListener('click', () => tool_choose(button.dataset.tool));
$('undo').addEventListener('click', () => store.undo());
$('redo').addEventListener('click', () => store.redo());
$('run-dc').addEventListener('click', () => run('dc'));
$('run-ac').addEventListener('click', () => run('ac'));
$('frequency').addEventListener('change', () => problems_update(store.get()));
$('circuit-text').addEventListener('scroll', (event) => { $('text-marks').scrollTop = event.target.scrollTop; });
$('frequency').addEventListener('keydown', (event) => {
  if (event.key === 'Enter') run('ac');
});

$('circuit-text').addEventListener('input', (event) => {
  const s = store.get();
  const text = event.target.value;
  const extent = grid_extent(text, s.columns, s.rows);
  const selection = s.selection && element_find(text, s.selection) ? s.selection : null;
  store.update({ text, ...extent, selection, pending: null }, { typing: true });
});

$('file-name').addEventListener('change', (event) => store.update({ name: event.target.value }, { record: false }));
$('open').addEventListener('click', () => $('open-file').click());
$('open-file').addEventListener('change', async (event) => {
  const file = event.target.files[0];
  if (!file) return;
  const text = await file_read(file);
  circuit_load(text, file.name);
  event.target.value = '';
  status_show(`Opened ${file.name}.`);
  // What the reader says of the description (unknown kinds, lines it
  // skips) is shown as it is opened, not only at the next run.
  const problems = [];
  await zolmet.draw(text, { problems });
  await messages_show(problems);
});
$('save').addEventListener('click', () => {
  const name = save_name($('file-name').value);
  store.update({ name }, { record: false });
  download(name, store.get().text, 'text/plain');
});
function export_suffix(s, ending) {
  return results_current(s) ? `-${s.run.mode}${ending}` : ending;
}
$('export-svg').addEventListener('click', async () => {
  const s = store.get();
  download(export_name(s.name, export_suffix(s, '.svg')), await cropped_svg(zolmet, s, results_current(s)),
           'image/svg+xml');
});
$('export-png').addEventListener('click', async () => {
  const s = store.get();
  try {
    const png = await png_of(await cropped_svg(zolmet, s, results_current(s)));
    download(export_name(s.name, export_suffix(s, '.png')), png, 'image/png');
  } catch (error) {
    status_show(`The PNG could not be made: ${error.message}.`);
  }
});
$('print-results').addEventListener('change', print_refresh);
window.addEventListener('beforeprint', print_sheet_update);
$('print').addEventListener('click', async () => {
  await print_refresh();
  status_show('The print dialog saves a PDF too: choose "Save as PDF" as its printer.');
  window.print();
});
// A share link opened in a studio already open (only the fragment changes,
// so the page is not loaded again): its circuit as on a first visit.
window.addEventListener('hashchange', async () => {
  const link = await shared_circuit(location.hash);
  if (!link) return;
  if (link.error) {
    status_show(`The link's circuit could not be read (${link.error}): the circuit on show stays.`);
    return;
  }
  shared_text = link.text;
  circuit_load(link.text, 'shared.cir');
  status_show('The circuit of the link you opened: your own stays kept until you edit this one.');
});
$('share').addEventListener('click', async () => {
  let link;
  try {
    link = await share_link(store.get().text, location.href);
  } catch (error) {
    status_show(`No link could be made: ${error.message}.`);
    return;
  }
  const field = $('share-link');
  field.value = link;
  field.closest('.share-line').hidden = false;
  field.select();
  try {
    await navigator.clipboard.writeText(link);
    status_show('The link to this circuit is copied: whoever opens it sees this circuit.');
  } catch {
    status_show('Copy the link below: whoever opens it sees this circuit.');
  }
});
$('export-report').addEventListener('click', () => {
  const s = store.get();
  if (!s.run) {
    status_show('Run DC or AC first: there is no report yet.');
    return;
  }
  const suffix = s.run.mode === 'dc' ? '-dc.txt' : `-ac-${s.run.freq}.txt`;
  download(export_name(s.name, suffix), s.run.result.reportBytes, 'text/plain');
});

$('grow-columns').addEventListener('click', () => store.update({ columns: store.get().columns + 1 }));
$('grow-rows').addEventListener('click', () => store.update({ rows: store.get().rows + 1 }));
$('shrink-columns').addEventListener('click', () => {
  const s = store.get();
  store.update({ columns: Math.max(s.columns - 1, grid_least(s.text).columns) });
});
$('shrink-rows').addEventListener('click', () => {
  const s = store.get();
  store.update({ rows: Math.max(s.rows - 1, grid_least(s.text).rows) });
});
$('fit').addEventListener('click', () => store.update(grid_least(store.get().text)));

$('new').addEventListener('click', () => {
  circuit_load('', 'circuit.cir');
  status_show(`A new circuit (Undo brings the last one back). ${FIRST_STEPS}`);
});
examples_options($('examples'));
$('examples').addEventListener('change', async (event) => {
  const file = event.target.value;
  event.target.value = '';
  if (!file) return;
  try {
    circuit_load(await example_text(file), file);
    status_show(`The example ${file}: Run DC or Run AC to see its results (Undo brings your circuit back).`);
  } catch (error) {
    status_show(`The example could not be loaded (${error.message}).`);
  }
});
function help_show(open) {
  $('help').hidden = !open;
  $('help-toggle').setAttribute('aria-expanded', String(open));
  if (open) $('help-heading').scrollIntoView({ block: 'nearest' });
}
$('help-toggle').addEventListener('click', () => help_show($('help').hidden));
$('help-close').addEventListener('click', () => {
  help_show(false);
  $('help-toggle').focus();
});

$('element-editor').addEventListener('submit', (event) => {
  event.preventDefault();
  const s = store.get();
  const element = element_find(s.text, s.selection);
  const form = event.target.elements;
  const changes = { name: form.name.value, a: form.a.value };
  if (element.kind !== 'G') changes.b = form.b.value;
  const value_error = $('element-value-error');
  value_error.textContent = '';
  form.value.removeAttribute('aria-invalid');
  if (KINDS[element.kind].value !== null) {
    // What the student typed becomes the number the reader reads whole.
    const read = value_read(element.kind, form.value.value);
    if (read.error) {
      value_error.textContent = `value: ${read.error}`;
      form.value.setAttribute('aria-invalid', 'true');
      return;
    }
    changes.value = read.text;
  }
  const changed = { ...element, ...changes };
  let refusal = null;
  for (const [field, value] of Object.entries(changes)) {
    const why = field_refusal(field, value, changed);
    if (why && !refusal) refusal = `${field}: ${why}`;
  }
  if (!refusal && changes.name !== element.name && element_find(s.text, changes.name))
    refusal = `name: ${changes.name} is already in the circuit`;
  if (refusal) {
    event.target.querySelector('.refusal').textContent = refusal;
    return;
  }
  const text = element_change(s.text, element.name, changes);
  store.update({ text, selection: changes.name, ...grid_extent(text, s.columns, s.rows) });
});
$('delete').addEventListener('click', selection_remove);
$('reverse').addEventListener('click', () => {
  const s = store.get();
  const element = s.selection && element_find(s.text, s.selection);
  if (element && element.b !== null) store.update({ text: element_change(s.text, element.name, { a: element.b, b: element.a }) });
});

const sweep = sweep_attach({
  root: document.querySelector('[data-testid="sweep"]'), drawing: $('drawing'), zolmet, store, download, export_name,
});
grid_attach($('drawing'), {
  placing: () => store.get().tool !== 'select',
  point: (point) => sweep.pick_point(point) || point_choose(point),
  element: (name) => {
    const element = element_by_listing_name(store.get().text, name);
    if (element && sweep.pick_element(element.name)) return;
    store.update({ selection: element ? element.name : null });
    // The readout under the drawing comes into view, by as little as it needs.
    if (!$('element-readout').hidden) $('element-readout').scrollIntoView({ block: 'nearest' });
  },
  hover: (keys) => store.update({ hovered: keys }, { record: false }),
  pin: (keys) => store.update({ pinned: keys }, { record: false }),
  drag: end_drag,
  body_drag,
  key: (event) => {
    const step = cursor_step(event.key);
    if (step && event.shiftKey) selection_move(...step);
    else if (step) cursor_move(...step);
    else if (event.key === 'Enter' || event.key === ' ') point_choose(store.get().cursor);
    else if (event.key === 'Delete' || event.key === 'Backspace') selection_remove();
    else if (event.key === 'Escape') escape_step();
    else return;
    event.preventDefault();
  },
});

working_attach($('working'), {
  hover: (keys) => store.update({ hovered: keys }, { record: false }),
  pin: (keys) => store.update({ pinned: keys }, { record: false }),
});

// The report points at the drawing: hovering or focusing a tagged row
// lights its parts, a click keeps them lit; arrow keys walk the rows.
function report_keys(target) {
  const span = target.closest?.('[data-keys]');
  return span ? span.dataset.keys.split(' ') : [];
}
$('report').addEventListener('pointerover', (event) => store.update({ hovered: report_keys(event.target) }, { record: false }));
$('report').addEventListener('pointerleave', () => store.update({ hovered: [] }, { record: false }));
$('report').addEventListener('focusin', (event) => store.update({ hovered: report_keys(event.target) }, { record: false }));
$('report').addEventListener('click', (event) => {
  const keys = report_keys(event.target);
  if (keys.length) store.update({ pinned: keys }, { record: false });
});
$('report').addEventListener('keydown', (event) => {
  if (event.key !== 'ArrowDown' && event.key !== 'ArrowUp') return;
  const rows = [...$('report').querySelectorAll('details[open] [data-keys]')];
  const at = rows.indexOf(document.activeElement);
  const next = rows[at + (event.key === 'ArrowDown' ? 1 : -1)];
  if (!next) return;
  event.preventDefault();
  for (const row of rows) row.tabIndex = -1;
  next.tabIndex = 0;
  next.focus();
});
// toggle does not bubble: it is caught on its way down.
$('report').addEventListener('toggle', (event) => {
  const title = event.target.dataset?.section;
  if (title === undefined) return;
  if (event.target.open) sections_closed.delete(title);
  else sections_closed.add(title);
}, true);
$('expand-all').addEventListener('click', () => $('report').querySelectorAll('details').forEach((d) => { d.open = true; }));
$('collapse-all').addEventListener('click', () => $('report').querySelectorAll('details').forEach((d) => { d.open = false; }));

// Keys for the whole page: kinds by their letters (S selects), undo and
// redo; not while typing in a field, where the keys are the field's own.
document.addEventListener('keydown', (event) => {
  const in_field = event.target.closest('input, textarea, select');
  const modifier = event.ctrlKey || event.metaKey;
  if (modifier && !event.altKey && (event.key === 'z' || event.key === 'Z' || event.key === 'y')) {
    if (in_field && event.target.id !== 'circuit-text') return;
    event.preventDefault();
    if (event.key === 'y' || event.shiftKey) store.redo();
    else store.undo();
    return;
  }
  if (in_field || modifier || event.altKey || $('message').open) return;
  // Escape from a tool button as from the drawing (which has taken it already).
  if (event.key === 'Escape') {
    // From the Help or its button, Escape closes the Help.
    if (!$('help').hidden && (event.target.closest('#help') || event.target === $('help-toggle'))) {
      help_show(false);
      $('help-toggle').focus();
      return;
    }
    if (!event.defaultPrevented) escape_step();
    return;
  }
  const key = event.key.toUpperCase();
  if (key in KINDS) tool_choose(key);
  else if (key === 'S') tool_choose('select');
});

render(store.get(), {});
if (shared_text !== null) status_show('The circuit of the link you opened: your own stays kept until you edit this one.');
else if (shared) status_show(`The link's circuit could not be read (${shared.error}): here is ${stored ? 'your kept circuit' : 'an empty grid'}.`);
else status_show(stored?.text.trim() ? 'The circuit of your last visit, kept by this browser.' : FIRST_STEPS);
document.body.dataset.ready = 'true';
