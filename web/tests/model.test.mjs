// The page's models, in node: edits of the text rewrite only their own line
// (comments, spacing and unknown lines stay), names come in order, the
// reader's limits are kept, the report is cut into its sections whole, and
// the undo stack holds one step per edit (one per pause in typing).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import {
  circuit_parse, element_add, element_change, element_moved, element_remove, field_refusal,
  grid_extent, grid_fitted, listing_name, name_next, point_place,
} from '../page/circuit.js';
import { report_rows, report_sections } from '../page/report.js';
import { store_create } from '../page/state.js';

const divider = '# divider with meters\nE1 1,2 1,1 10\nR1 2,2 3,2 470    # upper resistor\nR2\t3,2 3,1 220\nX9 1,1 2,2\nG1 1,1\n';

test('elements are read as the analyser cuts lines, comments and unknown kinds apart', () => {
  const { elements } = circuit_parse(divider);
  assert.deepEqual(elements.map((e) => [e.name, e.a, e.b, e.value]), [
    ['E1', '1,2', '1,1', '10'], ['R1', '2,2', '3,2', '470'], ['R2', '3,2', '3,1', '220'], ['G1', '1,1', null, null],
  ]);
  assert.equal(elements[1].comment, '# upper resistor');
  assert.deepEqual(circuit_parse('R1 1,1#x 1,2 5\n').elements[0].b, '1,2', 'a # inside a token is no comment');
});

test('an edit rewrites its own line only', () => {
  const cases = [
    [element_change(divider, 'R1', { value: '1k5' }), divider.replace('R1 2,2 3,2 470    # upper', 'R1 2,2 3,2 1k5    # upper')],
    [element_change(divider, 'R2', { a: '4,2' }), divider.replace('R2\t3,2 3,1 220', 'R2 4,2 3,1 220')],
    [element_remove(divider, 'E1'), divider.replace('E1 1,2 1,1 10\n', '')],
    [element_add(divider, 'R', '5,5', '5,6').text, `${divider}R3 5,5 5,6 1000\n`],
    [element_add('', 'G', '2,1', '9,9').text, 'G1 2,1\n'],
    [element_add('A1 1,1 1,2\n', 'V', '1,1', '1,2').text, 'A1 1,1 1,2\nV1 1,1 1,2\n'],
    [element_change('R1 1,1 1,2 5', 'R1', { name: 'R7' }), 'R7 1,1 1,2 5\n'],
  ];
  for (const [got, expected] of cases) assert.equal(got, expected);
});

test('names are the first free number of their kind', () => {
  assert.equal(name_next('R1 1,1 1,2 5\nR3 1,1 1,2 5\n', 'R'), 'R2');
  assert.equal(name_next('', 'C'), 'C1');
});

test('moves stay on the grid; points past 9 are named in character order', () => {
  const [e] = circuit_parse('R1 1,1 2,1 5\n').elements;
  assert.deepEqual(element_moved(e, 9, 9, 0, 1), { a: '1,2', b: '2,2' });
  assert.equal(element_moved(e, 9, 9, -1, 0), null);
  assert.deepEqual(element_moved(e, 10, 9, 8, 0), { a: '9,1', b: ':,1' });
  assert.deepEqual(point_place('A,B'), { column: 17, row: 18 });
  assert.equal(point_place('0,1'), null);
  assert.equal(point_place('12'), null);
  assert.deepEqual(grid_extent('R1 1,1 C,2 5\n', 9, 9), { columns: 19, rows: 9 });
  assert.deepEqual(grid_fitted('R1 1,1 3,2 5\nR2 x y 1\n', 9), { columns: 4, rows: 3 });
  assert.deepEqual(grid_fitted('# nothing on the grid\nR2 x y 1\n', 9), { columns: 9, rows: 9 });
});

test('names and values the reader would refuse are refused before they reach the text', () => {
  const refused = [['name', 'R12345678x', 'R'], ['name', 'V1234567', 'V'], ['name', 'X1', 'R'], ['name', 'R 1', 'R'],
    ['name', 'C1', 'R'], ['value', '1#2', 'R'], ['value', '', 'E'], ['value', '1'.repeat(23), 'R'], ['a', '1,10', 'R']];
  for (const [field, text, kind] of refused) assert.ok(field_refusal(field, text, { kind }), `${field} ${text}`);
  const taken = [['name', 'R12345678', 'R'], ['name', 'V123456', 'V'], ['value', '10,3', 'E'], ['value', '', 'V']];
  for (const [field, text, kind] of taken) assert.equal(field_refusal(field, text, { kind }), null, `${field} ${text}`);
});

test('meters carry the names the element listing gives them', () => {
  const names = circuit_parse('V1 1,1 1,2\nV2 1,1 1,2 1e6\nA1 1,1 1,2\nA2 1,1 1,2 2\nR1 1,1 1,2 5\n').elements.map(listing_name);
  assert.deepEqual(names, [null, 'R_V2', 'W_A1', 'R_A2', 'R1']);
});

test('the report is cut into its sections and nothing is lost', () => {
  const report = '*** TERMINALS\nterm 1,1:  [G1  _,_]\n\n*** AC ANALYSIS, FREQ=50\n\n*** NODE VOLTAGES\nnode  0: x\n\n';
  const sections = report_sections(report);
  assert.deepEqual(sections.map((s) => s.title), ['TERMINALS', 'AC ANALYSIS', 'NODE VOLTAGES']);
  assert.equal(sections.map((s) => `${s.lines.join('\n')}\n`).join(''), report);
  assert.equal(report_sections('*** SHORT').at(-1).ends_open, true);
});

test('undo and redo restore the circuit; typing without a pause is one step; other changes none', () => {
  const store = store_create({ text: '', columns: 9, rows: 9, selection: null, hovered: [] });
  store.update({ text: 'R1 1,1 1,2 5\n', selection: 'R1' });
  store.update({ text: 'R1 1,1 1,2 5\nW', selection: null }, { typing: true });
  store.update({ text: 'R1 1,1 1,2 5\nW1', selection: null }, { typing: true });
  store.update({ hovered: ['t:1,1'] }, { record: false });
  store.update({ columns: 10 });
  store.undo();
  assert.equal(store.get().columns, 9);
  store.undo();
  assert.equal(store.get().text, 'R1 1,1 1,2 5\n', 'both keystrokes undone at once');
  assert.equal(store.get().selection, 'R1');
  store.undo();
  assert.equal(store.get().text, '');
  assert.equal(store.can_undo(), false);
  store.redo();
  store.redo();
  assert.equal(store.get().text, 'R1 1,1 1,2 5\nW1');
  store.update({ text: 'X' });
  assert.equal(store.can_redo(), false, 'a new edit drops what could be redone');
});

test('report rows name the parts they are about', () => {
  const golden = new URL('../../tests/golden/', import.meta.url);
  const ladder = readFileSync(new URL('full_ladder.cir', golden), 'utf8');
  const order = circuit_parse(ladder).elements.map((e) => e.name);
  const keys_of = (report, title) => report_rows(report, order).find((s) => s.title === title)
    .rows.slice(1).map((row) => row.cells.flatMap((c) => c.keys).join(' '));
  const dc = readFileSync(new URL('full_ladder.dc.out', golden), 'utf8');
  assert.deepEqual(keys_of(dc, 'MODIFIED NODE ANALYSIS EQUATIONS'), ['n:1', 'n:2', 'n:3', 'n:4', 'e:E1', 'e:E2', '']);
  assert.deepEqual(keys_of(dc, 'MESH ANALYSIS EQUATIONS'), ['m:1', 'm:2', 'm:3', '']);
  assert.match(keys_of(dc, 'MESHES')[3], /^m:2 b:1 m:2 b:2 m:2 .* b:8 m:2$/);
  assert.equal(keys_of(dc, 'MESHES')[0], 'b:1 b:2 b:3 b:4 b:5 b:6 b:7 b:8');
  assert.equal(keys_of(dc, 'KIRCHHOFF CURRENT LAWS')[0], 't:3,3 b:1 b:2 b:3');
  assert.equal(keys_of(dc, 'KIRCHHOFF VOLTAGE LAWS')[2], 'b:4 b:5 e:E2');
  assert.equal(keys_of(dc, 'NODE VOLTAGES')[1], 'n:1');
  const short = readFileSync(new URL('topo_short_several.dc.out', golden), 'utf8');
  assert.equal(keys_of(short, 'SHORT CIRCUITS')[1], 't:1,3 t:2,3 t:2,4 t:1,5 t:1,4 t:1,3');
  const ac = readFileSync(new URL('full_ladder.ac-60.out', golden), 'utf8');
  const ac_rows = keys_of(ac, 'MODIFIED NODE ANALYSIS EQUATIONS').filter((k) => k);
  assert.deepEqual(ac_rows, [...['n:1', 'n:2', 'n:3', 'n:4', 'e:E1', 'e:E2'], ...['n:1', 'n:2', 'n:3', 'n:4', 'e:E1', 'e:E2']],
                   'real and imaginary parts: the same rows twice');
});

test('readings: a report read back per terminal and per element, numbers written as the drawing writes them', async () => {
  const { run_readings, current_between, voltage_between, reading_number, reading_angle, exact_number } =
    await import('../page/readings.js');
  const golden = (name) => readFileSync(new URL(`../../tests/golden/${name}`, import.meta.url), 'utf8');
  const dc = run_readings(golden('divider.dc.out'));
  assert.equal(voltage_between(dc, '3,2', '3,1').re, 3.189426);
  // R1 2,2 3,2 carries 14.49 mA from 2,2 to 3,2, and the same read backwards is negative.
  assert.equal(current_between(dc, 'R1', '2,2', '3,2').re, 1.449058e-2);
  assert.equal(current_between(dc, 'R1', '3,2', '2,2').re, -1.449058e-2);
  assert.equal(current_between(dc, 'E1', '1,2', '1,1').re, -1.449739e-2, 'a source drives its current out of +');
  assert.equal(voltage_between(dc, '9,9', '3,1'), null);
  const ac = run_readings(golden('divider.ac-50.out'));
  assert.ok(ac.voltages.get('3,2').im !== 0);
  assert.deepEqual([
    reading_number(999.7, 'Ω'), reading_number(0.00681, 'A'), reading_number(-3.1894, 'V'), reading_number(0, 'W'),
    reading_number(1e-20, 'A'), reading_angle({ re: 1, im: -1 }), reading_angle({ re: 1, im: -1e-9 }),
    exact_number(5.000025), exact_number(-1e-7),
  ], ['1.00 kΩ', '6.81 mA', '-3.19 V', '0 W', '1.00e-20 A', '∠-45.0°', '∠0.0°', '+5.000025e+00', '-1.000000e-07']);
});
