// Every golden report of the suite through the WebAssembly module, in node:
// the report (or the sections the golden file holds) byte for byte as the
// native tool writes it, the same boxes in the same order, status 1 exactly
// when the report ends early; the same from a run drawn with its results,
// and from one run that gives the report, the drawing and the working.
//   ZOLMET_STUDIO    the built studio folder (build-web/web)
//   ZOLMET_TEST_DIR  the suite's tests/ folder
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, readdirSync, existsSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

const studio = process.env.ZOLMET_STUDIO;
const golden = join(process.env.ZOLMET_TEST_DIR, 'golden');
const examples = join(process.env.ZOLMET_TEST_DIR, '..', 'examples');
const { loadZolmet } = await import(pathToFileURL(join(studio, 'zolmet-api.js')));
const { KINDS, NAME_MAX, METER_NAME_MAX, VALUE_MAX, circuit_parse } = await import(
  pathToFileURL(join(studio, 'circuit.js')));
const z = await loadZolmet();

// NAME.dc.out and NAME.ac-FREQ.out (the whole report) or .sections (some
// whole sections of it) beside NAME.cir, or for a circuit of examples/
// beside nothing; NAME.*.boxes when the run shows boxes (one text a line).
const cases = readdirSync(golden).filter((f) => /\.(out|sections)$/.test(f)).sort().map((file) => {
  const whole = file.endsWith('.out');
  const stem = file.replace(/\.(out|sections)$/, '');
  const dot = stem.lastIndexOf('.');
  const mode = stem.slice(dot + 1);
  const circuit = join(golden, `${stem.slice(0, dot)}.cir`);
  const boxes_file = join(golden, `${stem}.boxes`);
  return {
    name: whole ? stem : `${stem}.sections`,
    whole,
    circuit: existsSync(circuit) ? circuit : join(examples, `${stem.slice(0, dot)}.cir`),
    freq: mode === 'dc' ? null : Number(mode.slice('ac-'.length)),
    expected: readFileSync(join(golden, file)),
    boxes: existsSync(boxes_file) ? readFileSync(boxes_file, 'utf8').split('\n').filter((l) => l) : [],
  };
});

// The report's sections with the titles the expected text holds, in its
// order (bytes kept one to a character).
function sections_like(report, expected) {
  const titled = (at) => at === 0 || report[at - 1] === '\n';
  let text = '';
  for (const title of expected.split('\n').filter((l) => l.startsWith('*** '))) {
    let start = report.indexOf(`${title}\n`);
    while (start > 0 && !titled(start)) start = report.indexOf(`${title}\n`, start + 1);
    if (start < 0) continue;
    const next = report.indexOf('\n*** ', start);
    text += report.slice(start, next < 0 ? undefined : next + 1);
  }
  return text;
}

test('the suite has whole golden reports of both kinds', () => {
  assert.ok(cases.some((c) => c.whole && c.freq === null) && cases.some((c) => c.whole && c.freq !== null));
});

for (const c of cases) {
  test(c.name, async () => {
    const description = new Uint8Array(readFileSync(c.circuit));
    const run = c.freq === null ? await z.dc(description) : await z.ac(description, c.freq);
    const report = Buffer.from(run.reportBytes).toString('latin1');
    const expected = c.expected.toString('latin1');
    assert.equal(c.whole ? report : sections_like(report, expected), expected);
    assert.deepEqual(run.boxes, c.boxes);
    if (!c.whole) return;
    assert.equal(run.report, new TextDecoder().decode(c.expected));
    assert.equal(run.status, expected.includes('*** KIRCHHOFF VOLTAGE LAWS') ? 0 : 1);
    // The page's run, with its drawing from the same analysis, reports the same.
    const mode = c.freq === null ? 'dc' : 'ac';
    const drawn = await z.drawn(description, { mode, freq: c.freq ?? 0 });
    assert.deepEqual([drawn.reportBytes, drawn.boxes, drawn.status], [run.reportBytes, run.boxes, run.status]);
    assert.match(drawn.svg, /<svg /);
    // A click on Run: the report, the drawing and the working from one run.
    const clicked = await z.drawn(description, { mode, freq: c.freq ?? 0, working: true });
    assert.deepEqual([clicked.reportBytes, clicked.boxes, clicked.status, clicked.svg],
                     [run.reportBytes, run.boxes, run.status, drawn.svg]);
    assert.deepEqual(await clicked.working, await z.working(description, { mode, freq: c.freq ?? 0 }));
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

test('box texts reach the page as UTF-8, the Greek code page converted', async () => {
  const greek = new Uint8Array([0xD9, 0x31, 0x20, ...new TextEncoder().encode('1,1 1,2 5\nG1 1,1\n')]);
  assert.deepEqual((await z.dc(greek)).boxes, ['WARNING: unknown element (ignored): \u03A91']);
  assert.deepEqual((await z.dc('\u03A92 1,1 1,2 5\n')).boxes, ['WARNING: unknown element (ignored): \u03A92']);
});

test('a frequency the tool would refuse is refused', async () => {
  for (const freq of ['', '5O', 'Infinity', '0x10', '1k', '50 ', '-5', -5, NaN, '1e999']) await assert.rejects(z.ac('G1 1,1\n', freq), RangeError);
});

test('the drawing: an empty editing grid, the reader\'s boxes, the DC results as the report gives them', async () => {
  const empty = await z.draw('', { columns: 9, rows: 3 });
  assert.equal([...empty.matchAll(/class="grid-point" data-point="([^"]+)"/g)].length, 27);
  assert.match(empty, /data-point="9,3"/);

  const divider = readFileSync(join(examples, 'divider.cir'));
  const boxes = [];
  const circuit = await z.draw(divider, { boxes });
  assert.deepEqual(boxes, ['WARNING: unknown element (ignored): X9']);
  assert.doesNotMatch(circuit, /data-voltage/);

  const { report } = await z.dc(divider);
  const svg = await z.draw(divider, { mode: 'dc', name: 'divider.cir' });
  const voltages = report.split('*** NODE VOLTAGES\n')[1].split('\n\n')[0].split('\n');
  let terminals = 0;
  for (const line of voltages) {
    const [, value, ...points] = line.replace(/^node\s+\d+:\s+/, 'x ').split(/\s+/);
    for (const point of points) {
      assert.match(svg, new RegExp(`data-terminal="${point}"[^>]*data-voltage="${value.replace(/[+.]/g, '\\$&')}"`));
      terminals++;
    }
  }
  assert.equal(terminals, 5);
  await assert.rejects(z.draw(divider, { mode: 'transient' }), RangeError);
});

test('the page\'s element kinds and limits are the reader\'s', () => {
  const { kinds, ...limits } = z.rules;
  assert.deepEqual(Object.keys(KINDS).sort(), kinds.map((k) => k.letter).sort());
  for (const k of kinds) {
    assert.equal(KINDS[k.letter].title, k.title, k.letter);
    // A value field for each kind whose value either run reads; a meter's
    // is empty at first, as its value may be left out.
    assert.equal(KINDS[k.letter].value !== null, k.value[0] || k.value[1], k.letter);
    if (k.meter) assert.equal(KINDS[k.letter].value, '', k.letter);
  }
  assert.deepEqual([NAME_MAX, METER_NAME_MAX, VALUE_MAX], [limits.name_max, limits.meter_name_max, limits.value_max]);
});

// The page's model of a description reads each line as a whole text line;
// the reader cuts lines into pieces of 79 characters and stops a piece at
// a NUL byte. Apart from those lines, which the checker names (long-line,
// nul-byte) in the page's problems list, both read the same elements: the
// same names, terminals and values on the same lines, and every other
// element line of the page is one the reader refused or left out.
const descriptions = [golden, join(process.env.ZOLMET_TEST_DIR, 'badinput'), examples].flatMap(
  (dir) => readdirSync(dir).filter((f) => f.endsWith('.cir')).sort().map((f) => join(dir, f)));
for (const file of descriptions) {
  test(`the page reads ${file.split('/').slice(-2).join('/')} as the module does`, async () => {
    const bytes = new Uint8Array(readFileSync(file));
    const reading = await z.read(bytes);
    const cut = new Set((await z.check(bytes, 50))
      .filter((f) => f.code === 'long-line' || f.code === 'nul-byte').map((f) => f.line));
    const page = circuit_parse(new TextDecoder().decode(bytes)).elements;
    for (const e of reading.elements.filter((m) => !cut.has(m.line))) {
      const p = page.find((q) => q.line + 1 === e.line && q.name === e.name);
      assert.ok(p, `${e.name} (line ${e.line}) is missing from the page's model`);
      assert.deepEqual([p.a, p.b].filter((t) => t !== null).slice(0, e.terminals.length), e.terminals, e.name);
      if (e.value !== null) assert.equal(p.value, e.value, e.name);
    }
    for (const p of page.filter((q) => !cut.has(q.line + 1))) {
      const read = reading.pieces.find((r) => r.line === p.line + 1 && r.column === 1);
      assert.ok(read && read.first === p.name, `${p.name} (line ${p.line + 1}): the module reads no such line`);
      assert.ok(read.element === p.name || read.element === null, `${p.name} (line ${p.line + 1}) as ${read.element}`);
    }
  });
}
