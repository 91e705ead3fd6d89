// The studio in a real headless Chromium (Debian's chromium driven by
// playwright-core): the divider drawn by clicks, DC and AC runs compared
// with the tool's reports byte for byte, the results on the drawing, the
// linked views, a description with an unknown element, undo and redo, the
// keyboard, a reload, and the layout at a desktop width, a phone width and
// 200 % zoom. Screenshots go to ZOLMET_SHOTS.
//   ZOLMET_STUDIO    the built studio folder (build-web/web)
//   ZOLMET_TEST_DIR  the suite's tests/ folder (the tool's golden reports)
//   ZOLMET_EXAMPLES  the examples/ folder
//   ZOLMET_SHOTS     where the screenshots go
// studio_server.mjs serves and opens the page (and skips without chromium).
import { test, after, before } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { studio_page, studio_serve } from './studio_server.mjs';

const env = process.env;
const golden = join(env.ZOLMET_TEST_DIR, 'golden');

let studio;
let origin;
let page;
const page_errors = [];
const outside_requests = [];

before(async () => {
  studio = await studio_serve();
  ({ origin } = studio);
  const context = await studio.browser.newContext({ viewport: { width: 1280, height: 800 }, acceptDownloads: true });
  page = await studio_page(context, origin, { page_errors, outside_requests });
});

after(async () => {
  await studio?.close();
});

const by = (id) => page.getByTestId(id);
const point = (name) => page.locator(`[data-testid="drawing"] [data-point="${name}"]`).first();

// A click where a user would click: the middle of the grid point on screen
// (a terminal's dot may lie over it).
async function point_click(name) {
  const box = await point(name).boundingBox();
  assert.ok(box, `grid point ${name} is on the page`);
  await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
}

async function element_place(kind, a, b, value) {
  await by(`kind-${kind}`).click();
  await point_click(a);
  if (b) await point_click(b);
  if (value !== undefined) {
    await by('element-value').fill(value);
    await by('element-value').press('Enter');
  }
}

const divider_text = [
  'E1 1,2 1,1 10', 'A1 1,2 2,2', 'R1 2,2 3,2 470', 'R2 3,2 3,1 220', 'W1 3,1 1,1',
  'C1 3,2 3,1 1e-6', 'V1 3,2 3,1', 'V2 2,2 3,2 1e6', 'G1 1,1', '',
].join('\n');

// A run's drawing comes first; its report, working and status line follow.
async function run_done(on = page) {
  await on.locator('[data-testid="report"]:not([aria-busy])').waitFor({ state: 'attached' });
  await on.locator('[data-testid="working"]:not([aria-busy])').waitFor({ state: 'attached' });
}

async function report_shown() {
  return page.locator('[data-testid="report"]').evaluate((report) => report.textContent);
}

test('the divider drawn by clicks has the description of examples/divider.cir', async () => {
  await element_place('E', '1,2', '1,1');
  await element_place('A', '1,2', '2,2');
  await element_place('R', '2,2', '3,2', '470');
  await element_place('R', '3,2', '3,1', '220');
  await element_place('W', '3,1', '1,1');
  await element_place('C', '3,2', '3,1');
  await element_place('V', '3,2', '3,1');
  await element_place('V', '2,2', '3,2', '1e6');
  await element_place('G', '1,1');
  assert.equal(await by('circuit-text').inputValue(), divider_text);
});

test('a DC run shows the tool\'s report byte for byte and the voltages on the drawing', async () => {
  await by('run-dc').click();
  await page.locator('[data-testid="drawing"] [data-terminal="3,2"][data-voltage]').waitFor();
  await run_done();
  assert.equal(await report_shown(), readFileSync(join(golden, 'divider.dc.out'), 'utf8'));
  const drawing = page.locator('[data-testid="drawing"]');
  assert.equal(await drawing.locator('[data-terminal="3,2"]').getAttribute('data-voltage'), '+3.189426e+00');
  assert.equal(await drawing.locator('[data-terminal="2,2"]').getAttribute('data-voltage'), '+1.000000e+01');
  assert.equal(await drawing.locator('[data-element="R1"]').getAttribute('data-current'), '+1.449058e-02');
  await page.screenshot({ path: join(env.ZOLMET_SHOTS, 'studio-1280-dc.png') });
});

test('the drawing and the report point at each other', async () => {
  const drawing = page.locator('[data-testid="drawing"]');
  await drawing.locator('[data-terminal="3,2"]').hover();
  const lit = page.locator('[data-testid="report"] .lit');
  const lit_text = await lit.evaluateAll((spans) => spans.map((s) => s.textContent));
  assert.ok(lit_text.includes('term 3,2:  [R1  2,2] [R2  3,1] [R_V2 2,2]'), lit_text.join('|'));
  assert.ok(lit_text.includes('node  2: +3.189426e+00  3,2'), 'the node voltage row of its node');
  assert.ok(lit_text.includes('term 3,2 +I2+I3-I4=0'), 'its current law');
  await page.screenshot({ path: join(env.ZOLMET_SHOTS, 'studio-linked.png') });

  const mesh_row = page.locator('[data-testid="report"] [data-keys="m:1"]').first();
  await mesh_row.hover();
  assert.equal(await drawing.locator('[data-mesh="1"].linked-mark').count(), 1);
  await page.mouse.move(0, 0);
  await page.locator('[data-testid="report"] [data-keys]').first().focus();
  await page.keyboard.press('ArrowDown');
  assert.equal(await page.evaluate(() => document.activeElement.dataset.keys), 't:2,2', 'the keys walk the rows');
  assert.equal(await drawing.locator('[data-terminal="2,2"].linked-mark').count(), 1);

  const current_row = page.locator('[data-section="BRANCH CURRENTS"] [data-keys="b:2"]');
  await current_row.click();
  await page.mouse.move(0, 0);
  assert.ok(await drawing.locator('[data-element="R1"]').evaluate((e) => e.classList.contains('linked-mark')),
            'branch 2 is R1, lit after a click on its current');
});

test('an AC run at 50 Hz shows the tool\'s report and the phasors on the drawing', async () => {
  await by('frequency').fill('50');
  await by('run-ac').click();
  await page.locator('[data-testid="drawing"] [data-terminal="3,2"][data-voltage-re]').waitFor();
  await run_done();
  assert.equal(await report_shown(), readFileSync(join(golden, 'divider.ac-50.out'), 'utf8'));
  assert.match(await page.locator('[data-testid="drawing"] .legend').textContent(), /AC.*50 Hz/);
  await page.screenshot({ path: join(env.ZOLMET_SHOTS, 'studio-1280-ac.png') });
  const panels = await page.locator('[data-testid="report"] details').count();
  assert.ok(panels >= 12, 'one panel per section');
  await by('frequency').fill('fifty');
  await by('run-ac').click();
  assert.equal(await by('frequency').getAttribute('aria-invalid'), 'true');
});

test('undo and redo step through the edits, by the buttons and by the keys', async () => {
  await by('undo').click();
  assert.equal(await by('circuit-text').inputValue(), divider_text.replace('G1 1,1\n', ''));
  await by('redo').click();
  assert.equal(await by('circuit-text').inputValue(), divider_text);
  await page.locator('[data-testid="drawing"]').focus();
  await page.keyboard.press('Control+z');
  await page.keyboard.press('Control+z');
  assert.equal(await by('circuit-text').inputValue(), divider_text.replace('V2 2,2 3,2 1e6\nG1 1,1\n', 'V2 2,2 3,2\n'));
  await page.keyboard.press('Control+y');
  await page.keyboard.press('Control+y');
  assert.equal(await by('circuit-text').inputValue(), divider_text);
});

test('opening a description with an unknown element shows the warning in the message area', async () => {
  await page.locator('[data-testid="open-file"]').setInputFiles(join(env.ZOLMET_EXAMPLES, 'divider.cir'));
  const messages = by('messages');
  await messages.waitFor({ state: 'visible' });
  assert.deepEqual(await messages.locator('li').allTextContents(), ['WARNING: unknown element (ignored): X9']);
  assert.equal(await by('message').isVisible(), false, 'no dialog waits to be dismissed');
  assert.equal(await by('circuit-text').inputValue(), readFileSync(join(env.ZOLMET_EXAMPLES, 'divider.cir'), 'utf8'));
  assert.equal(await by('file-name').inputValue(), 'divider.cir');
});

async function download_of(button) {
  const [download] = await Promise.all([page.waitForEvent('download'), by(button).click()]);
  return { name: download.suggestedFilename(), text: readFileSync(await download.path(), 'utf8') };
}

test('save and the exports download the description, the report and the drawing', async () => {
  await by('run-dc').click();
  const saved = await download_of('save');
  assert.deepEqual(saved, { name: 'divider.cir', text: readFileSync(join(env.ZOLMET_EXAMPLES, 'divider.cir'), 'utf8') });
  await by('file-name').fill('bridge');
  await by('file-name').press('Tab');
  assert.equal((await download_of('save')).name, 'bridge.cir', '.cir added to a name without a dot');
  const report = await download_of('export-report');
  assert.deepEqual(report, { name: 'bridge-dc.txt', text: readFileSync(join(golden, 'divider.dc.out'), 'utf8') });
  const drawing = await download_of('export-svg');
  assert.equal(drawing.name, 'bridge-dc.svg');
  assert.match(drawing.text, /data-terminal="3,2"[^>]*data-voltage="\+3\.189426e\+00"/);
});

test('editing the text redraws the drawing; a reload keeps the circuit', async () => {
  await by('circuit-text').fill('E1 1,2 1,1 10\nR1 1,2 1,1 5\nG1 1,1\n');
  await page.locator('[data-testid="drawing"] [data-element="R1"]').waitFor();
  assert.equal(await page.locator('[data-testid="drawing"] [data-element="R2"]').count(), 0);
  await page.reload();
  await page.locator('body[data-ready="true"]').waitFor();
  assert.equal(await by('circuit-text').inputValue(), 'E1 1,2 1,1 10\nR1 1,2 1,1 5\nG1 1,1\n');
  await page.locator('[data-testid="drawing"] [data-element="R1"]').waitFor();
});

test('dragging an end of the selected element moves that end', async () => {
  await by('kind-select').click();
  await page.locator('[data-testid="drawing"] [data-element="R1"]').click();
  const from = await point('1,1').boundingBox();
  const to = await point('2,1').boundingBox();
  await page.mouse.move(from.x + from.width / 2, from.y + from.height / 2);
  await page.mouse.down();
  await page.mouse.move(to.x + to.width / 2, to.y + to.height / 2, { steps: 4 });
  await page.mouse.up();
  assert.match(await by('circuit-text').inputValue(), /^R1 1,2 2,1 5$/m);
  await page.keyboard.press('Control+z');
  assert.match(await by('circuit-text').inputValue(), /^R1 1,2 1,1 5$/m);
});

test('the keyboard alone places, selects, edits and deletes an element', async () => {
  await page.locator('[data-testid="drawing"]').focus();
  await page.keyboard.press('w');  // wire from the cursor (1,1) to 2,1
  await page.keyboard.press('Enter');
  await page.keyboard.press('ArrowRight');
  await page.keyboard.press('Enter');
  assert.match(await by('circuit-text').inputValue(), /^W1 1,1 2,1$/m);
  await page.keyboard.press('Shift+ArrowUp');  // the selected wire one row up
  assert.match(await by('circuit-text').inputValue(), /^W1 1,2 2,2$/m);
  await page.keyboard.press('Delete');
  assert.doesNotMatch(await by('circuit-text').inputValue(), /W1/);
  await page.keyboard.press('Escape');
  assert.equal(await by('kind-select').getAttribute('aria-pressed'), 'true');
});

test('a student\'s 10k: a problem in the list, the text and the drawing until the editor writes 10000', async () => {
  await by('circuit-text').fill('E1 1,2 1,1 10\nR1 1,2 2,2 10k\nR2 2,2 2,1 10000\nW1 2,1 1,1\nG1 1,1\n');
  const problem = by('problems').locator('li[data-line="2"][data-column="12"][data-severity="warning"]');
  await problem.waitFor();
  assert.match(await problem.textContent(), /R1: value 10k is read as 10: .*write 10000/);
  const r1 = page.locator('[data-testid="drawing"] g.element[data-element="R1"]');
  assert.equal(await r1.getAttribute('data-problem'), 'warning');
  assert.match(await r1.locator(':scope > title').textContent(), /value 10k is read as 10/);
  assert.equal(await page.locator('[data-testid="drawing"] g.element[data-element="R2"]').getAttribute('data-problem'), null);
  assert.equal(await by('text-marks').locator('[data-line="2"]').getAttribute('data-severity'), 'warning');
  // The mark stands beside its line: the gutter's lines are the text's lines.
  const [mark_top, line_height, text_line] = await page.evaluate(() => {
    const mark = document.querySelector('[data-testid="text-marks"] [data-line="2"]');
    const text = document.querySelector('[data-testid="circuit-text"]');
    return [mark.getBoundingClientRect().top - mark.parentElement.getBoundingClientRect().top,
            mark.getBoundingClientRect().height, parseFloat(getComputedStyle(text).lineHeight)];
  });
  assert.ok(Math.abs(line_height - text_line) < 0.5, `a mark ${line_height} px high beside lines of ${text_line} px`);
  assert.ok(mark_top > line_height * 0.9, 'the second line\'s mark is one line down');
  await by('run-dc').click();
  await page.locator('[data-testid="drawing"] [data-terminal="2,2"][data-voltage]').waitFor();
  await run_done();
  assert.equal(await by('status').textContent(),
               'DC: the report is complete; 1 problem in the description may make it differ from what you meant.');
  await page.screenshot({ path: join(env.ZOLMET_SHOTS, 'studio-problem-10k.png') });

  await problem.locator('button').click();
  assert.match(await by('element-editor').textContent(), /resistor R1/);
  const chosen = await by('circuit-text').evaluate((t) => t.value.slice(t.selectionStart, t.selectionEnd));
  assert.equal(chosen, 'R1 1,2 2,2 10k', 'the line of the finding is selected in the text');
  await by('element-value').fill('10kk');
  await by('element-value').press('Enter');
  assert.match(await by('element-value-error').textContent(), /"k" after the number is no prefix or unit/);
  assert.match(await by('circuit-text').inputValue(), /^R1 1,2 2,2 10k$/m, 'nothing written');
  await by('element-value').fill('10 kΩ');
  await by('element-value').press('Enter');
  assert.match(await by('circuit-text').inputValue(), /^R1 1,2 2,2 10000$/m);
  await by('problems').waitFor({ state: 'hidden' });
  assert.equal(await r1.getAttribute('data-problem'), null);
  assert.equal(await by('text-marks').locator('[data-severity]').count(), 0);
});

test('a short circuit: the status says what shorts what, its loop is marked; after the fix every section is open', async () => {
  await by('circuit-text').fill('E1 1,2 1,1 10\nR1 1,2 2,2 100\nW1 1,2 1,1\nR2 2,2 1,1 100\nG1 1,1\n');
  await by('problems').locator('li[data-severity="error"]').waitFor();
  await by('run-dc').click();
  await page.waitForFunction(() => document.querySelector('[data-testid="status"]').textContent.includes('ended early'));
  assert.equal(await by('status').textContent(), 'DC: the run ended early: E1 is shorted by W1: the loop has no '
    + 'resistance, so its current has no value; put a resistor in the loop or take W1 out.');
  const problem = (name) => page.locator(`[data-testid="drawing"] g.element[data-element="${name}"]`).getAttribute('data-problem');
  assert.deepEqual([await problem('E1'), await problem('W1'), await problem('R1')], ['error', 'error', null]);
  assert.equal(await page.locator('[data-testid="report"] details:not([open])').count(), 0, 'the short circuit section is open');
  await page.screenshot({ path: join(env.ZOLMET_SHOTS, 'studio-short-circuit.png') });

  await by('circuit-text').fill('E1 1,2 1,1 10\nR1 1,2 2,2 100\nR2 2,2 1,1 100\nG1 1,1\n');
  await by('problems').waitFor({ state: 'hidden' });
  await by('run-dc').click();
  await page.locator('[data-testid="drawing"] [data-terminal="2,2"][data-voltage="+5.000000e+00"]').waitFor();
  await run_done();
  assert.equal(await by('status').textContent(), 'DC: the report is complete.');
  const sections = page.locator('[data-testid="report"] details');
  assert.ok(await sections.count() >= 10);
  assert.equal(await page.locator('[data-testid="report"] details:not([open])').count(), 0,
               'a run after one that ended early has its sections open');
  await sections.first().locator('summary').click();
  await by('run-dc').click();
  await page.waitForFunction(() => document.querySelector('[data-testid="report"] details:not([open])'));
  assert.equal(await page.locator('[data-testid="report"] details:not([open])').count(), 1, 'the one the student closed stays closed');
});

test('a circuit edited while it runs is not said to be complete', async () => {
  await by('circuit-text').fill('E1 1,2 1,1 10\nR1 1,2 2,2 100\nR2 2,2 1,1 100\nG1 1,1\n');
  await page.evaluate(() => {
    document.getElementById('run-dc').click();
    const text = document.getElementById('circuit-text');
    text.value = 'E1 1,2 1,1 10\nR1 1,2 2,2 100\nR2 2,2 1,1 300\nG1 1,1\n';
    text.dispatchEvent(new Event('input', { bubbles: true }));
  });
  await run_done();
  assert.equal(await by('status').textContent(), 'The circuit has changed since the report: run it again for new results.');
  assert.equal(await page.locator('[data-testid="drawing"] [data-voltage]').count(), 0, 'no results on the edited drawing');
});

test('a circuit without ground: a problem of the whole description, and the status counts it', async () => {
  await by('circuit-text').fill('E1 1,2 1,1 10\nR1 1,2 1,1 100\n');
  const problem = by('problems').locator('li[data-severity="warning"]');
  await problem.waitFor();
  assert.equal(await problem.getAttribute('data-line'), '');
  assert.match(await problem.textContent(), /no ground connection/);
  await by('run-dc').click();
  await page.waitForFunction(() => document.querySelector('[data-testid="status"]').textContent.includes('1 problem'));
  assert.equal(await by('status').textContent(), 'DC: the report is complete, but no voltage is computed: the circuit '
    + 'has no ground (place a G at one of its points); 1 problem in the description may make it differ from what you meant.');

  // A grounded circuit with a loop apart: that part's points are named.
  await by('circuit-text').fill('E1 1,2 1,1 10\nR1 1,2 1,1 100\nG1 1,1\nE2 3,2 3,1 5\nR2 3,2 3,1 50\n');
  await by('problems').locator('li', { hasText: 'no path to ground' }).waitFor();
  await by('run-dc').click();
  await run_done();
  assert.match(await by('status').textContent(), /^DC: the report is complete, but 3,2 3,1 get no voltage: that part has no path /);
});

test('what check finds in the values and the wiring is a problem on its line and on its element', async () => {
  await by('circuit-text').fill(['E1 1,2 1,1 10', 'R1 1,2 2,2 4,7', 'R2 2,2 2,1 470ohm', 'R3 2,2 3,2 abc',
    'R4 3,2 3,1 -5', 'L1 3,1 2,1 0', 'C1 2,2 2,1 -1e-6', 'W1 2,1 1,1', 'R5 3,2 4,3 100', 'G1 1,1', ''].join('\n'));
  await by('problems').locator('li[data-line="9"]').waitFor();
  const shown = await by('problems').locator('li').evaluateAll((items) => items.map((li) => [
    li.dataset.line, li.dataset.severity, li.textContent]));
  // [line, severity, words of the message, the element marked on the drawing]
  const expected = [
    ['2', 'warning', /R1: value 4,7 is read as 4: .*for 4\.7 write 4\.7/, 'R1'],
    ['3', 'warning', /R2: value 470ohm is read as 470: units are not part of the value/, 'R2'],
    ['4', 'error', /R3 divides by zero or overflows/, 'R3'],
    ['4', 'warning', /R3: value abc is not a number: it is read as 0/, 'R3'],
    ['5', 'warning', /R4: value -5 is negative: a resistor has a positive value/, 'R4'],
    ['6', 'warning', /L1: value 0 is zero: an inductor of 0 henries/, 'L1'],
    ['7', 'warning', /C1: value -1e-6 is negative: a capacitor has a positive value/, 'C1'],
    ['9', 'warning', /R5 ends at 4,3, which no other element touches/, 'R5'],
  ];
  for (const [line, severity, words, element] of expected) {
    assert.ok(shown.some(([l, sev, text]) => l === line && sev === severity && words.test(text)), `${words} on line ${line}`);
    const g = page.locator(`[data-testid="drawing"] g.element[data-element="${element}"]`);
    assert.equal(await g.getAttribute('data-problem'), severity === 'error' || element === 'R3' ? 'error' : 'warning', element);
    assert.match(await g.locator(':scope > title').textContent(), words);
  }
  assert.equal(await page.locator('[data-testid="drawing"] g.element[data-element="E1"]').getAttribute('data-problem'), null);
  await by('run-dc').click();
  await run_done();
  assert.equal(await by('status').textContent(),
               'DC: the run ended early: R3 divides by zero: value abc is not a number: it is read as 0.');
  await page.screenshot({ path: join(env.ZOLMET_SHOTS, 'studio-value-problems.png') });
});

test('an ideal voltmeter across a capacitor is drawn and reads its voltage; the readout of the selected element', async () => {
  const rc = 'E1 1,2 1,1 10\nR1 1,2 2,2 1000\nC1 2,2 2,1 1e-6\nW1 2,1 1,1\nV1 2,2 2,1\nG1 1,1\n';
  await by('circuit-text').fill(rc);
  const v1 = page.locator('[data-testid="drawing"] g.element[data-element="V1"][data-kind="V"]');
  await v1.waitFor();
  assert.equal(await v1.getAttribute('data-voltage-re'), null, 'no reading before a run');
  await by('frequency').fill('159.15494309189535');  // 1000 rad/s: the capacitor is -1000j ohms
  await by('run-ac').click();
  await page.locator('[data-testid="drawing"] g.element[data-element="V1"][data-voltage-re]').waitFor();
  await run_done();
  assert.deepEqual([await v1.getAttribute('data-voltage-re'), await v1.getAttribute('data-voltage-im')],
                   ['+5.000000e+00', '-5.000000e+00']);
  assert.match(await v1.textContent(), /7\.07 V∠-45\.0°/);
  assert.equal(await by('status').textContent(), 'AC at 159.15494309189535 Hz: the report is complete.',
               'the DC-only findings are not counted for an AC run');
  await page.screenshot({ path: join(env.ZOLMET_SHOTS, 'studio-voltmeter-ac.png') });

  await by('kind-select').click();
  await v1.click();
  const readout = by('element-readout');
  const shown = await readout.boundingBox();
  assert.ok(shown.y >= 0 && shown.y + shown.height <= 800.5, `the readout is in view at ${shown.y}..${shown.y + shown.height}`);
  assert.deepEqual(await readout.locator('li').allTextContents(), [
    'voltage from 2,2 to 2,1: 7.07 V ∠-45.0°', 'current from 2,2 to 2,1: 0 A',
    'terminal 2,2: node 2, 7.07 V ∠-45.0°', 'terminal 2,1: node 0, 0 V',
  ]);
  await page.locator('[data-testid="drawing"] g.element[data-element="C1"]').click();
  assert.deepEqual((await readout.locator('li').allTextContents()).slice(0, 3), [
    'voltage from 2,2 to 2,1: 7.07 V ∠-45.0°', 'current from 2,2 to 2,1: 7.07 mA ∠45.0°', 'impedance: 1.00 kΩ ∠-90.0°',
  ]);

  await by('run-dc').click();
  await page.locator('[data-testid="drawing"] g.element[data-element="V1"][data-voltage="+1.000000e+01"]').waitFor();
  await run_done();
  await page.locator('[data-testid="drawing"] g.element[data-element="R1"]').click();
  assert.deepEqual(await readout.locator('li').allTextContents(), [
    'voltage from 1,2 to 2,2: 0 V', 'current from 1,2 to 2,2: 0 A', 'power taken in: 0 W',
    'terminal 1,2: node 1, 10.0 V', 'terminal 2,2: node 2, 10.0 V',
  ]);

  await by('circuit-text').fill(rc.replace('G1 1,1\n', ''));
  await by('run-dc').click();
  await page.locator('[data-testid="drawing"] g.element[data-element="V1"][data-reading="none"]').waitFor();
  assert.match(await v1.textContent(), /no reading/);
});

test('a source shows its + and - ends; placing one asks for the + terminal first; Reverse swaps its ends', async () => {
  await by('circuit-text').fill('E1 1,2 1,1 10\nR1 1,2 1,1 10\nG1 1,1\n');
  await page.locator('[data-testid="drawing"] g.element[data-element="E1"] line.minus').waitFor({ state: 'attached' });
  await by('kind-E').click();
  assert.equal(await by('status').textContent(), 'Voltage source: choose its first point: the + terminal.');
  await page.keyboard.press('Escape');
  await by('kind-select').click();
  const symbol = await page.locator('[data-testid="drawing"] g.element[data-element="E1"] circle').boundingBox();
  await page.mouse.click(symbol.x + symbol.width / 2, symbol.y + symbol.height / 2);
  await by('reverse').click();
  assert.match(await by('circuit-text').inputValue(), /^E1 1,1 1,2 10$/m);
  await by('undo').click();
  assert.match(await by('circuit-text').inputValue(), /^E1 1,2 1,1 10$/m);
});

test('a way in: New, the Examples menu, Help; Fit and the grid that shrinks; labels of a small circuit readable', async () => {
  await by('new').click();
  assert.equal(await by('circuit-text').inputValue(), '');
  await by('undo').click();
  assert.notEqual(await by('circuit-text').inputValue(), '', 'New is undone');
  await by('new').click();

  const offered = await by('examples').locator('option').evaluateAll((options) => options.map((o) => o.value).filter((v) => v));
  assert.deepEqual(offered, ['divider.cir', 'rc.cir', 'filter.cir', 'bridge.cir', 'two-sources.cir', 'ladder.cir']);
  await by('examples').selectOption('rc.cir');
  await page.waitForFunction(() => document.querySelector('[data-testid="circuit-text"]').value.startsWith('# RC low-pass'));
  assert.equal(await by('circuit-text').inputValue(), readFileSync(join(env.ZOLMET_EXAMPLES, 'rc.cir'), 'utf8'));
  assert.equal(await by('file-name').inputValue(), 'rc.cir');
  await by('examples').selectOption('bridge.cir');
  await page.waitForFunction(() => document.querySelector('[data-testid="circuit-text"]').value.startsWith('# Wheatstone'));
  await by('run-dc').click();
  await page.locator('[data-testid="drawing"] g.element[data-element="V1"][data-voltage="+0.000000e+00"]').waitFor();
  await run_done();
  assert.equal(await by('problems').isVisible(), false, 'the teaching examples have no problems');

  // The bridge uses 3 x 3 points: Fit gives that grid; it shrinks no further.
  await by('fit').click();
  assert.match(await page.locator('#grid-extent').textContent(), /^3 × 3 grid$/);
  await page.locator('[data-testid="drawing"] circle.grid-point[data-point="4,1"]').waitFor({ state: 'detached' });
  assert.equal(await page.locator('[data-testid="drawing"] [data-terminal="2,2"][data-voltage]').count(), 1,
               'the results stay on the fitted drawing');
  assert.equal(await by('shrink-columns').isDisabled(), true);
  await by('grow-columns').click();
  await by('grow-columns').click();
  await by('shrink-columns').click();
  assert.match(await page.locator('#grid-extent').textContent(), /^4 × 3 grid$/);
  await by('grow-columns').click();
  await by('grow-rows').click();
  await by('grow-rows').click();
  const label_px = await page.locator('[data-testid="drawing"] svg').evaluate((svg) => {
    const text = svg.querySelector('g.element text');
    return Number(getComputedStyle(text).fontSize.replace('px', '')) * svg.getScreenCTM().a;
  });
  // Whole in the box under the tools at 1280 x 800, a 5 x 5 grid is drawn at
  // about 0.82 of its size: its 11 px labels come out about 9 px.
  assert.ok(label_px >= 8.5, `labels of a 5 x 5 grid are ${label_px} px high`);
  const overflow = await by('drawing').evaluate((d) => [d.scrollWidth - d.clientWidth, d.scrollHeight - d.clientHeight]);
  assert.deepEqual(overflow, [0, 0], 'a 5 x 5 grid fits the pane at 1280 x 800 both ways');
  await page.screenshot({ path: join(env.ZOLMET_SHOTS, 'studio-bridge-5x5.png') });

  await by('help-toggle').click();
  const help = by('help');
  await help.waitFor();
  for (const words of ['E', 'the first point is its + terminal', 'Shift+arrows', 'BRANCH CURRENTS'])
    assert.ok((await help.textContent()).includes(words), words);
  await page.screenshot({ path: join(env.ZOLMET_SHOTS, 'studio-help.png') });
  await by('help-close').click();
  await help.waitFor({ state: 'hidden' });
});

test('small faults: a click on a ground symbol selects it, an element\'s body drags, Escape resets the status', async () => {
  await by('circuit-text').fill('E1 1,2 1,1 10\nR1 1,2 2,2 10\nR2 2,2 2,1 10\nW1 2,1 1,1\nG1 1,1\n');
  await page.locator('[data-testid="drawing"] g.element[data-element="G1"]').waitFor();
  await by('kind-select').click();
  const ground = await page.locator('[data-testid="drawing"] g.element[data-element="G1"] line').nth(1).boundingBox();
  await page.mouse.click(ground.x + ground.width / 2, ground.y + ground.height / 2 + 1);
  assert.match(await by('element-editor').textContent(), /ground G1/);

  const body = await page.locator('[data-testid="drawing"] g.element[data-element="R2"] rect').first().boundingBox();
  const to = await point('3,1').boundingBox();
  const from = await point('2,1').boundingBox();
  await page.mouse.move(body.x + body.width / 2, body.y + body.height / 2);
  await page.mouse.down();
  await page.mouse.move(body.x + body.width / 2 + (to.x - from.x), body.y + body.height / 2, { steps: 5 });
  await page.mouse.up();
  assert.match(await by('circuit-text').inputValue(), /^R2 3,2 3,1 10$/m, 'R2 moved one column right');
  await by('undo').click();

  await by('kind-R').click();
  await point_click('1,2');
  for (let i = 0; i < 3; i++) await page.keyboard.press('Escape');  // the first point, the selection, the kind
  assert.equal(await by('kind-select').getAttribute('aria-pressed'), 'true');
  assert.match(await by('status').textContent(), /^Choose a kind, then click two grid points/);
});

test('on a phone the drawing with its results comes into view after a run', async () => {
  await page.setViewportSize({ width: 390, height: 844 });
  await by('examples').selectOption('rc.cir');
  await page.waitForFunction(() => document.querySelector('[data-testid="circuit-text"]').value.startsWith('# RC low-pass'));
  await page.evaluate(() => window.scrollTo(0, 0));
  await by('frequency').fill('159.15494309189535');
  await by('run-ac').click();
  await page.locator('[data-testid="drawing"] [data-terminal="2,2"][data-voltage-re]').waitFor();
  await run_done();
  const box = await by('drawing').boundingBox();
  assert.ok(box.y >= 0 && box.y + box.height <= 844, `the drawing is at ${box.y}..${box.y + box.height} in an 844 px window`);
  assert.ok(await by('status').evaluate((s) => s.getBoundingClientRect().top >= 0), 'and the status line above it');
  assert.equal(await page.locator('[data-testid="drawing"] g.element[data-problem]').count(), 0,
               'the DC-only findings (R1 and W1 carry no DC current) are not marked on the AC results');
  assert.equal(await by('problems').locator('li').count(), 2, 'they are still listed, as DC only');
  await page.screenshot({ path: join(env.ZOLMET_SHOTS, 'studio-phone-rc-ac.png') });
  await page.setViewportSize({ width: 1280, height: 800 });
});

// The page's own mutations while one click on Run is answered: the drawings
// put in place and the reports rendered (each from its first panel).
async function run_clicked(on, id) {
  await on.evaluate(() => {
    window.run_seen = { drawings: 0, reports: 0 };
    window.run_watch = new MutationObserver((records) => {
      for (const r of records) {
        if (r.target.id === 'drawing' && [...r.addedNodes].some((n) => n.nodeName === 'svg')) window.run_seen.drawings++;
        if (r.target.id === 'report' && r.addedNodes.length && r.previousSibling === null) window.run_seen.reports++;
      }
    });
    for (const id of ['drawing', 'report']) window.run_watch.observe(document.getElementById(id), { childList: true });
  });
  await on.getByTestId(id).click();
  await on.locator('[data-testid="drawing"] [data-terminal="2,2"][data-voltage]').waitFor();
  await run_done(on);
  // A second run, were there one, would begin in the frames the first one's
  // report and working are placed in: two more frames, and it would be seen.
  await on.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  return on.evaluate(() => {
    window.run_watch.disconnect();
    return window.run_seen;
  });
}

test('a student from an empty page at 1280 x 800 and 390 x 844: the divider with 10k typed in the editor, run once, in view', async () => {
  for (const [width, height] of [[1280, 800], [390, 844]]) {
    const context = await studio.browser.newContext({ viewport: { width, height } });
    const fresh = await studio_page(context, origin, { page_errors, outside_requests });
    const on = (id) => fresh.getByTestId(id);
    assert.match(await fresh.locator('#grid-extent').textContent(), /^5 × 5 grid$/, 'a first circuit has a small grid');
    const click = async (name) => {
      const target = fresh.locator(`[data-testid="drawing"] [data-point="${name}"]`).first();
      await target.scrollIntoViewIfNeeded();
      const box = await target.boundingBox();
      await fresh.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
    };
    for (const [kind, a, b, value] of [['E', '1,2', '1,1', '10'], ['R', '1,2', '2,2', '10k'], ['R', '2,2', '2,1', '10 kΩ'],
      ['W', '2,1', '1,1'], ['G', '1,1']]) {
      await on(`kind-${kind}`).click();
      await click(a);
      if (b) await click(b);
      if (value) {
        await on('element-value').fill(value);
        await on('element-value').press('Enter');
      }
    }
    assert.equal(await on('circuit-text').inputValue(), 'E1 1,2 1,1 10\nR1 1,2 2,2 10000\nR2 2,2 2,1 10000\nW1 2,1 1,1\nG1 1,1\n');
    await fresh.evaluate(() => window.scrollTo(0, 0));
    assert.deepEqual(await run_clicked(fresh, 'run-dc'), { drawings: 1, reports: 1 }, 'one click, one run');
    assert.equal(await fresh.locator('[data-testid="drawing"] [data-terminal="2,2"]').getAttribute('data-voltage'), '+5.000000e+00');
    assert.equal(await on('status').textContent(), 'DC: the report is complete.');
    // The circuit with its results is in the window, its labels readable.
    for (const name of ['E1', 'R1', 'R2', 'W1', 'G1']) {
      const box = await fresh.locator(`[data-testid="drawing"] g.element[data-element="${name}"]`).boundingBox();
      assert.ok(box.y >= 0 && box.y + box.height <= height && box.x >= 0 && box.x + box.width <= width,
                `${width}: ${name} at ${box.x},${box.y} (${box.width} x ${box.height}) is in view`);
    }
    const label_px = await fresh.locator('[data-testid="drawing"] svg').evaluate((svg) =>
      Number(getComputedStyle(svg.querySelector('g.element text')).fontSize.replace('px', '')) * svg.getScreenCTM().a);
    if (width === 1280) assert.ok(label_px >= 8.5, `labels are ${label_px} px high`);
    await fresh.screenshot({ path: join(env.ZOLMET_SHOTS, `studio-student-divider-${width}.png`) });
    assert.deepEqual(await run_clicked(fresh, 'run-dc'), { drawings: 1, reports: 1 }, 'a second click, a second run');

    // Escape from a kind's button (the focus off the drawing) as from the drawing.
    await on('kind-R').click();
    for (let i = 0; i < 2; i++) await fresh.keyboard.press('Escape');  // the selection (G1), the kind
    assert.equal(await on('kind-select').getAttribute('aria-pressed'), 'true');
    assert.match(await on('status').textContent(), /^Choose a kind, then click two grid points/);
    await context.close();
  }
});

test('the page reads each drawing as an XML parser does', async () => {
  const texts = ['divider.cir', 'rc.cir', 'filter.cir'].map((f) => readFileSync(join(env.ZOLMET_EXAMPLES, f), 'utf8'));
  texts.push('E1 1,2 1,1 10\nR"<&>\' 1,2 2,2 5\nR2 2,2 1,1 5\nV1 2,2 1,1\nG1 1,1\n');
  const differing = await page.evaluate(async (descriptions) => {
    const { loadZolmet } = await import('/zolmet-api.js');
    const { svg_element } = await import('/svg_parse.js');
    const z = await loadZolmet();
    // Each element's name, attributes and text, in document order.
    const walk = (node) => [node.namespaceURI, node.localName,
      [...node.attributes].map((a) => `${a.name}=${a.value}`).sort(),
      [...node.childNodes].map((c) => (c.nodeType === Node.TEXT_NODE ? c.data : c.nodeType === Node.ELEMENT_NODE ? walk(c) : null))];
    const found = [];
    for (const text of descriptions)
      for (const mode of ['circuit', 'dc', 'ac']) {
        const svg = await z.draw(text, { mode, freq: 50 });
        const xml = new DOMParser().parseFromString(svg, 'image/svg+xml').documentElement;
        if (JSON.stringify(walk(svg_element(svg))) !== JSON.stringify(walk(xml))) found.push(`${mode}: ${text.slice(0, 40)}`);
      }
    return found;
  }, texts);
  assert.deepEqual(differing, []);
});

test('nothing is cut off at a phone width and at 200 % zoom; no request leaves the folder', async () => {
  await page.locator('[data-testid="open-file"]').setInputFiles(join(env.ZOLMET_EXAMPLES, 'divider.cir'));
  // The file is read asynchronously: the run waits for its text.
  await page.waitForFunction((text) => document.querySelector('[data-testid="circuit-text"]').value === text,
                             readFileSync(join(env.ZOLMET_EXAMPLES, 'divider.cir'), 'utf8'));
  await by('run-dc').click();
  for (const [name, width, height] of [['phone', 390, 844], ['zoom-200', 640, 400], ['1280', 1280, 800]]) {
    await page.setViewportSize({ width, height });
    const overflow = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
    assert.ok(overflow <= 0, `${name}: the page is ${overflow} px wider than the window`);
    await page.screenshot({ path: join(env.ZOLMET_SHOTS, `studio-${name}.png`) });
    if (name !== '1280') await page.screenshot({ path: join(env.ZOLMET_SHOTS, `studio-${name}-page.png`), fullPage: true });
  }
  assert.deepEqual(outside_requests, []);
  assert.deepEqual(page_errors, []);
});

test('opened as a file, where no module loads, the page says to serve it over http', async () => {
  const context = await studio.browser.newContext();
  try {
    const opened = await context.newPage();
    await opened.goto(pathToFileURL(join(env.ZOLMET_STUDIO, 'index.html')).href);
    await opened.waitForLoadState('load');
    assert.match(await opened.getByTestId('status').textContent(), /serve this folder over http, as the README says/);
    assert.equal(await opened.locator('body[data-ready]').count(), 0, 'the studio did not start');
  } finally {
    await context.close();
  }
});
