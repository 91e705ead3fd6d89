// z.sweep against zolmet sweep: the same CSV table (its real and imaginary
// parts to the bit; magnitude, dB and phase, which the two builds' maths
// libraries round each their own way, to 1e-12), the same Bode plot (the
// title from the same file name), the same warnings at a point without a
// solution, and the tool's words for a sweep it refuses.
//   ZOLMET_STUDIO    the built studio folder (build-web/web)
//   ZOLMET_TEST_DIR  the suite's tests/ folder; ZOLMET_EXAMPLES examples/
//   ZOLMET_TOOL      the native tool (build/zolmet); without it the test is
//                    skipped (exit 77), except in CI (CI=true)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { basename, join } from 'node:path';
import { z } from './against_tool.mjs';

const env = process.env;
const scratch = mkdtempSync(join(tmpdir(), 'zolmet-sweep-'));

// The tool's sweep of file: its table, its plot, its warnings and status.
function tool_sweep(file, from, to, points, probes, lin) {
  const svg = join(scratch, 'plot.svg');
  const args = ['sweep', file, String(from), String(to), String(points), ...(lin ? ['--lin'] : []),
                '--probe', ...probes, '--csv', '-', '--svg', svg, '--quiet'];
  const run = spawnSync(env.ZOLMET_TOOL, args, { encoding: 'utf8' });
  const lines = run.stderr.split('\n').filter((w) => w !== '');
  const prefix = 'zolmet sweep: warning: ';
  const warnings = lines.filter((w) => w.startsWith(prefix)).map((w) => w.slice(prefix.length));
  const boxes = lines.filter((w) => !w.startsWith(prefix));  // the reader's, before the points
  return { csv: run.stdout, svg: existsSync(svg) ? readFileSync(svg, 'utf8') : '', warnings, boxes, status: run.status };
}

// Cell by cell: the frequency and each probe's re and im alike, the
// others (magnitude, dB, phase) within 1e-12 of the tool's.
function table_compare(actual, expected, what) {
  const rows = (text) => text.split('\n').map((line) => line.split(','));
  const [a, e] = [rows(actual), rows(expected)];
  assert.equal(a.length, e.length, what);
  assert.deepEqual(a[0], e[0], what);
  for (let r = 1; r < e.length; r++) {
    assert.equal(a[r].length, e[r].length, what);
    for (let c = 0; c < e[r].length; c++) {
      const exact = c === 0 || (c - 1) % 5 < 2 || e[r][c] === '' || !Number.isFinite(Number(e[r][c]));
      if (exact) assert.equal(a[r][c], e[r][c], `${what} row ${r} column ${c}`);
      else assert.ok(Math.abs(Number(a[r][c]) - Number(e[r][c])) <= 1e-12 * Math.max(1, Math.abs(Number(e[r][c]))),
                     `${what} row ${r} column ${c}: ${a[r][c]} against ${e[r][c]}`);
    }
  }
}

const LC_LOOP = 'E1 1,2 1,1 1\nL1 1,2 2,2 10e-3\nC1 2,2 2,1 1e-6\nW1 2,1 1,1\nG1 1,1\n';
const LC_RESONANCE = 1 / (2 * Math.PI * Math.sqrt(10e-3 * 1e-6));

test('the table, the plot and the warnings are the tool\'s', async () => {
  const lc = join(scratch, 'lc.cir');
  writeFileSync(lc, LC_LOOP);
  const cases = [
    [join(env.ZOLMET_EXAMPLES, 'filter.cir'), 10, 1e5, 41, ['v(3,2)', 'i(R1)', 'v(C1)'], false],
    [join(env.ZOLMET_EXAMPLES, 'divider.cir'), 0, 1000, 5, ['v(2,2)'], true],
    [join(env.ZOLMET_TEST_DIR, 'golden', 'full_ladder.cir'), 1, 1e6, 25, ['i(R1)'], false],
    [join(env.ZOLMET_TEST_DIR, '..', 'bench', 'spice', 'capacity.cir'), 10, 1e5, 101, ['v(9,8)', 'i(E1)'], false],
    [lc, LC_RESONANCE / 100, LC_RESONANCE * 100, 5, ['v(2,2)', 'i(L1)'], false],
  ];
  for (const [file, from, to, points, probes, lin] of cases) {
    const expected = tool_sweep(file, from, to, points, probes, lin);
    const swept = await z.sweep(readFileSync(file), { from, to, points, lin, probes, name: basename(file) });
    table_compare(swept.csv, expected.csv, file);
    assert.equal(swept.svg, expected.svg, file);
    assert.deepEqual(swept.warnings, expected.warnings, file);
    assert.deepEqual(swept.boxes, expected.boxes, file);
    assert.equal(swept.complete, expected.status === 0, file);
  }
  const lc_sweep = await z.sweep(LC_LOOP, { from: LC_RESONANCE / 100, to: LC_RESONANCE * 100, points: 5, probes: 'v(2,2)' });
  assert.equal(lc_sweep.warnings.length, 1);
  assert.match(lc_sweep.warnings[0], /the run ended early \(cannot solve the linear system\); no value for v\(2,2\)$/);
});

test('a sweep the tool refuses throws its words', async () => {
  const text = readFileSync(join(env.ZOLMET_EXAMPLES, 'filter.cir'));
  const refused = [
    [{ from: 0, to: 100, points: 5, probes: 'v(3,2)' }, /FROM/],
    [{ from: 10, to: 100, points: 1, probes: 'v(3,2)' }, /POINTS/],
    [{ from: 10, to: 100, points: 5, probes: 'x(1)' }, /a probe is v\(x,y\), v\(NAME\) or i\(NAME\), not x\(1\)/],
    [{ from: 10, to: 100, points: 5, probes: 'i(R9)', name: 'filter.cir' }, /^RangeError: filter.cir has no element R9 \(probe i\(R9\)\)$/],
    [{ from: 10, to: 100, points: 5, probes: [] }, /probe/],
  ];
  for (const [options, message] of refused)
    await assert.rejects(z.sweep(text, options), (error) => error instanceof RangeError && message.test(String(error)));
});
