// Every golden report of the suite through the WebAssembly module, in node:
// the report byte for byte as the native tool writes it, the same boxes in
// the same order, status 1 exactly when the report ends early.
//   ZOLMET_STUDIO    the built studio folder (build-web/web)
//   ZOLMET_TEST_DIR  the suite's tests/ folder
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, readdirSync, existsSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

const studio = process.env.ZOLMET_STUDIO;
const golden = join(process.env.ZOLMET_TEST_DIR, 'golden');
const { loadZolmet } = await import(pathToFileURL(join(studio, 'zolmet-api.js')));
const z = await loadZolmet();

// NAME.dc.out and NAME.ac-FREQ.out beside NAME.cir, with NAME.*.boxes when
// the run shows boxes (one text a line).
const cases = readdirSync(golden).filter((f) => f.endsWith('.out')).sort().map((file) => {
  const stem = file.slice(0, -'.out'.length);
  const dot = stem.lastIndexOf('.');
  const mode = stem.slice(dot + 1);
  const boxes_file = join(golden, `${stem}.boxes`);
  return {
    stem,
    circuit: join(golden, `${stem.slice(0, dot)}.cir`),
    freq: mode === 'dc' ? null : Number(mode.slice('ac-'.length)),
    report: readFileSync(join(golden, file)),
    boxes: existsSync(boxes_file) ? readFileSync(boxes_file, 'utf8').split('\n').filter((l) => l) : [],
  };
});

test('the suite has golden reports of both kinds', () => {
  assert.ok(cases.some((c) => c.freq === null) && cases.some((c) => c.freq !== null));
});

for (const c of cases) {
  test(c.stem, async () => {
    const description = new Uint8Array(readFileSync(c.circuit));
    const run = c.freq === null ? await z.dc(description) : await z.ac(description, c.freq);
    assert.ok(Buffer.from(run.reportBytes).equals(c.report), `report of ${c.stem} differs:\n${run.report}`);
    assert.equal(run.report, new TextDecoder().decode(c.report));
    assert.deepEqual(run.boxes, c.boxes);
    const ends_complete = c.report.toString('latin1').includes('*** KIRCHHOFF VOLTAGE LAWS');
    assert.equal(run.status, ends_complete ? 0 : 1);
  });
}

test('calls asked for together are run one after the other, each with its own boxes', async () => {
  const warned = 'E1 1,2 1,1 10\nX9 1,1 2,2\nR1 1,2 1,1 5\nG1 1,1\n';
  const clean = 'E1 1,2 1,1 10\nR1 1,2 1,1 5\nG1 1,1\n';
  const [a, b, c] = await Promise.all([z.dc(warned), z.ac(clean, '50'), z.dc(warned)]);
  assert.deepEqual([a.boxes.length, b.boxes.length, c.boxes.length], [1, 0, 1]);
  assert.equal(a.report, c.report);
  assert.match(b.report, /\*\*\* AC ANALYSIS, FREQ=50\n/);
});

test('a frequency that is not a finite decimal number is refused', async () => {
  for (const freq of ['', '5O', 'Infinity', '0x10', NaN]) await assert.rejects(z.ac('G1 1,1\n', freq), RangeError);
});
