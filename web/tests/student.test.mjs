// The studio as a newcomer meets it, in a real headless Chromium: the
// status line after choosing Select, a two-step resistor picked by a tap
// on its body (or Enter on the point under it), the keyboard's focus kept
// when Delete, Undo or Redo goes dead, the greeting over an empty kept circuit, no
// warning over an empty page, and the report of another circuit dimmed
// (and the status line right when Undo or Redo comes back to the circuit run),
// a run that leaves a refused value out says so, Escape closes the Help,
// the exported drawing holds the ideal voltmeter and the sources' - ends, and
// a 5 x 5 grid shows whole in its box in a window and on a phone, and the AC
// field takes prefixes (1k).
//   ZOLMET_STUDIO  the built studio folder (build-web/web)
//   ZOLMET_SHOTS   where the screenshots go
import { test, after, before } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { studio_page, studio_serve } from './studio_server.mjs';

const env = process.env;
let studio;
const page_errors = [];

// A divider whose R2 runs two grid steps, from 3,4 down to 3,2: the grid
// point 3,3 lies under its body.
const divider = 'E1 1,4 1,2 10\nR1 1,4 3,4 10000\nR2 3,4 3,2 4700\nW1 3,2 1,2\nG1 1,2\n';

before(async () => {
  studio = await studio_serve();
});

after(async () => {
  await studio?.close();
  assert.deepEqual(page_errors, []);
});

async function fresh_page(options) {
  const context = await studio.browser.newContext(options);
  return { context, page: await studio_page(context, studio.origin, { page_errors }) };
}

test('choosing Select after a kind says what Select does, not what the kind waited for', async () => {
  const { context, page } = await fresh_page({ viewport: { width: 1280, height: 800 } });
  await page.getByTestId('kind-V').click();
  assert.match(await page.getByTestId('status').textContent(), /^Voltmeter/);
  const dot = await page.locator('[data-testid="drawing"] circle.grid-point[data-point="2,2"]').boundingBox();
  await page.mouse.click(dot.x + dot.width / 2, dot.y + dot.height / 2);
  assert.equal(await page.getByTestId('status').textContent(),
    'Voltmeter from 2,2: choose the second grid point (Escape cancels).', 'a sentence starts with a capital');
  await page.keyboard.press('Escape');
  await page.getByTestId('kind-select').click();
  assert.match(await page.getByTestId('status').textContent(), /^Select: click an element/);
  await page.getByTestId('kind-R').click();
  await page.keyboard.press('s');
  assert.match(await page.getByTestId('status').textContent(), /^Select: click an element/);
  await context.close();
});

test('on a phone a tap on a two-step resistor beside its narrow body selects it; grid points are wide enough for a finger', async () => {
  const { context, page } = await fresh_page({ viewport: { width: 390, height: 844 }, hasTouch: true, isMobile: true });
  await page.getByTestId('circuit-text').fill(divider);
  const element = page.locator('[data-testid="drawing"] g.element[data-element="R2"]');
  await element.scrollIntoViewIfNeeded();
  const box = await element.boundingBox();
  // The middle of the element with its label, beside the narrow body: the
  // browser's touch targeting gives the tap to the grid point under it.
  const x = box.x + box.width / 2;
  const y = box.y + box.height / 2;
  await page.touchscreen.tap(x, y);
  await page.getByTestId('element-editor').waitFor();
  assert.equal(await page.locator('#editor-legend').textContent(), 'resistor R2');
  await page.screenshot({ path: join(env.ZOLMET_SHOTS, 'studio-phone-tap-resistor.png') });
  // Every grid point and terminal is a target of 24 px or more for a finger.
  const free = page.locator('[data-testid="drawing"] circle.grid-point[data-point="4,3"]');
  await free.scrollIntoViewIfNeeded();
  const reached = await free.evaluate((dot) => {
    const box = dot.getBoundingClientRect();
    const [x, y] = [box.x + box.width / 2, box.y + box.height / 2];
    return [[12, 0], [-12, 0], [0, 12], [0, -12]].map(([dx, dy]) => document.elementFromPoint(x + dx, y + dy) === dot);
  });
  assert.deepEqual(reached, [true, true, true, true], 'a tap 12 px off a grid point still finds it');
  await context.close();
});

test('the keyboard selects the element across a point with Enter, and keeps its focus past Delete and the end of the history', async () => {
  const { context, page } = await fresh_page({ viewport: { width: 1280, height: 800 } });
  await page.getByTestId('circuit-text').fill(divider);
  await page.getByTestId('drawing').focus();
  for (const key of ['ArrowRight', 'ArrowRight', 'ArrowUp', 'ArrowUp', 'Enter']) await page.keyboard.press(key);
  assert.equal(await page.locator('#editor-legend').textContent(), 'resistor R2', 'Enter on 3,3');

  await page.getByTestId('delete').focus();
  await page.keyboard.press('Enter');
  assert.doesNotMatch(await page.getByTestId('circuit-text').inputValue(), /^R2 /m);
  assert.equal(await page.evaluate(() => document.activeElement.dataset.testid), 'drawing', 'Delete hands the focus on');
  await page.keyboard.press('Control+z');
  await page.keyboard.press('Enter');  // on the drawing still: R2 again
  assert.equal(await page.locator('#editor-legend').textContent(), 'resistor R2');

  await page.getByTestId('element-value').fill('1k');
  await page.keyboard.press('Enter');
  assert.match(await page.getByTestId('circuit-text').inputValue(), /^R2 3,4 3,2 1000$/m);
  await page.getByTestId('undo').focus();
  await page.keyboard.press('Enter');
  assert.match(await page.getByTestId('circuit-text').inputValue(), /^R2 3,4 3,2 4700$/m);
  await page.getByTestId('redo').focus();
  await page.keyboard.press('Enter');  // the last step forward: Redo goes dead
  assert.match(await page.getByTestId('circuit-text').inputValue(), /^R2 3,4 3,2 1000$/m);
  assert.equal(await page.evaluate(() => document.activeElement.dataset.testid), 'undo', 'the focus passes to Undo');
  await page.keyboard.press('Enter');
  assert.match(await page.getByTestId('circuit-text').inputValue(), /^R2 3,4 3,2 4700$/m, 'and the next Enter undoes');
  await context.close();
});

test('an empty kept circuit is greeted with the first steps, not as the last visit', async () => {
  const { context, page } = await fresh_page({ viewport: { width: 1280, height: 800 } });
  await page.getByTestId('circuit-text').fill('R1 1,1 2,1 10\n');
  await page.getByTestId('new').click();
  await page.reload();
  await page.locator('body[data-ready="true"]').waitFor();
  assert.match(await page.getByTestId('status').textContent(), /^Choose a kind, then click two grid points/);
  await page.getByTestId('circuit-text').fill('R1 1,1 2,1 10\n');
  await page.reload();
  await page.locator('body[data-ready="true"]').waitFor();
  assert.equal(await page.getByTestId('status').textContent(), 'The circuit of your last visit, kept by this browser.');
  await context.close();
});

test('an empty page is not warned about; a description of comments alone is', async () => {
  const { context, page } = await fresh_page({ viewport: { width: 1280, height: 800 } });
  assert.ok(await page.getByTestId('problems').isHidden(), 'nothing listed under the empty grid');
  await page.getByTestId('circuit-text').fill('# my divider\n');
  await page.locator('[data-testid="problems"] li').waitFor();
  assert.match(await page.getByTestId('problems').textContent(), /holds no element/);
  await context.close();
});

test('the report of another circuit is dimmed until the next run; back at the circuit run, the status says so', async () => {
  const { context, page } = await fresh_page({ viewport: { width: 1280, height: 800 } });
  const report = page.getByTestId('report');
  await page.getByTestId('circuit-text').fill(divider);
  await page.getByTestId('run-dc').click();
  await report.locator('details').first().waitFor();
  assert.equal(await report.getAttribute('class'), 'report');
  await page.getByTestId('examples').selectOption('rc.cir');
  await page.locator('[data-testid="drawing"] g.element[data-element="C1"]').waitFor();
  assert.equal(await report.getAttribute('class'), 'report stale');
  await page.screenshot({ path: join(env.ZOLMET_SHOTS, 'studio-report-of-another-circuit.png') });
  await page.getByTestId('undo').click();  // the divider again: its report is current
  assert.equal(await report.getAttribute('class'), 'report');
  assert.equal(await page.getByTestId('status').textContent(),
    'The circuit is the one of the report again: its results are shown.', 'not "the example rc.cir"');
  await page.locator('[data-testid="drawing"] text', { hasText: '3.20 V' }).first().waitFor();  // 10 V * 4.7k / 14.7k
  await page.getByTestId('redo').click();
  await page.getByTestId('run-dc').click();
  await page.waitForFunction(() => !document.querySelector('[data-testid="report"]').classList.contains('stale'));
  await context.close();
});

test('a run with a refused value still in the editor says the circuit ran with the old one', async () => {
  const { context, page } = await fresh_page({ viewport: { width: 1280, height: 800 } });
  await page.getByTestId('circuit-text').fill(divider);
  await page.getByTestId('drawing').focus();
  for (const key of ['ArrowRight', 'ArrowRight', 'ArrowUp', 'ArrowUp', 'Enter']) await page.keyboard.press(key);
  await page.getByTestId('element-value').fill('4,7');
  await page.keyboard.press('Enter');
  assert.match(await page.getByTestId('element-value-error').textContent(), /a decimal is written with a point: 4\.7$/);
  await page.getByTestId('run-dc').click();
  await page.locator('[data-testid="report"] details').first().waitFor();
  await page.waitForFunction(() => document.querySelector('[data-testid="status"]').textContent.startsWith('DC:'));
  assert.equal(await page.getByTestId('status').textContent(), 'DC: the report is complete. R2 ran with 4700: "4,7" was refused.');
  await page.getByTestId('run-dc').click();  // the editor shows 4700 again: nothing more to say
  await page.waitForFunction(() => document.querySelector('[data-testid="status"]').textContent === 'DC: the report is complete.');
  await context.close();
});

test('the Help says how to change a value; Escape closes it, and the focus stays on its button', async () => {
  const { context, page } = await fresh_page({ viewport: { width: 1280, height: 800 } });
  await page.getByTestId('help-toggle').focus();
  await page.keyboard.press('Enter');
  assert.ok(await page.getByTestId('help').isVisible());
  assert.match(await page.getByTestId('help').textContent(), /To change one later, choose Select and click it\./);
  await page.screenshot({ path: join(env.ZOLMET_SHOTS, 'studio-help-editing.png') });
  await page.keyboard.press('Escape');
  assert.ok(await page.getByTestId('help').isHidden());
  assert.equal(await page.getByTestId('help-toggle').getAttribute('aria-expanded'), 'false');
  assert.equal(await page.evaluate(() => document.activeElement.dataset.testid), 'help-toggle');
  await context.close();
});

test('the exported drawing holds the ideal voltmeter, with its reading after a run, and the source\'s - end', async () => {
  const { context, page } = await fresh_page({ viewport: { width: 1280, height: 800 }, acceptsDownloads: true });
  const download_of = async (button) => {
    const [download] = await Promise.all([page.waitForEvent('download'), page.getByTestId(button).click()]);
    return readFileSync(await download.path());
  };
  await page.getByTestId('circuit-text').fill(`${divider}V1 3,4 3,2\n`);
  await page.locator('[data-testid="drawing"] g.element[data-element="V1"]').waitFor();
  const plain = (await download_of('export-svg')).toString('utf8');
  assert.match(plain, /^<\?xml version="1.0" encoding="UTF-8"\?>\n<svg /);
  assert.match(plain, /<g class="element meter" data-element="V1"/);
  assert.match(plain, /<line class="minus"/);
  assert.doesNotMatch(plain, /class="hit"/, 'no hit areas on paper');

  await page.getByTestId('run-dc').click();
  await page.locator('[data-testid="drawing"] g.element[data-element="V1"][data-voltage]').waitFor();
  const ran = (await download_of('export-svg')).toString('utf8');
  assert.match(ran, /data-element="V1"[^>]*data-voltage="\+3\.197279e\+00"/, '10 V * 4.7k / 14.7k');
  // The picture is cropped round the meter too, its reading "3.20 V" beside it.
  const [left, , width] = /viewBox="([^"]+)"/.exec(ran)[1].split(' ').map(Number);
  const reading = /<text x="([\d.]+)"[^>]*>3\.20 V<\/text><\/g>/.exec(ran);
  assert.ok(reading && Number(reading[1]) + 6 * 0.6 * 11 <= left + width, 'the reading lies inside the picture');
  const png = await download_of('export-png');
  assert.equal(png.subarray(1, 4).toString('latin1'), 'PNG');
  writeFileSync(join(env.ZOLMET_SHOTS, 'studio-export-divider-voltmeter.png'), png);
  await context.close();
});

test('a 5 x 5 grid shows whole in its box, without scrolling, in a window and on a phone', async () => {
  for (const [width, height, phone] of [[1280, 800, false], [390, 844, true]]) {
    const { context, page } = await fresh_page({ viewport: { width, height }, hasTouch: phone, isMobile: phone });
    await page.getByTestId('circuit-text').fill(divider);
    await page.locator('[data-testid="drawing"] g.element[data-element="R1"]').waitFor();
    await page.evaluate(() => window.scrollTo(0, 0));
    const seen = await page.getByTestId('drawing').evaluate((view) => {
      const box = view.getBoundingClientRect();
      const inside = (r) => r.left >= box.left && r.right <= box.right && r.top >= box.top && r.bottom <= box.bottom;
      const parts = [...view.querySelectorAll('svg text, svg circle.grid-point')];
      return {
        over: [view.scrollWidth - view.clientWidth, view.scrollHeight - view.clientHeight],
        outside: parts.filter((p) => !inside(p.getBoundingClientRect())).map((p) => p.textContent || p.dataset.point),
        bottom: box.bottom,
      };
    });
    assert.deepEqual(seen.over, [0, 0], `${width}: the box does not scroll`);
    assert.deepEqual(seen.outside, [], `${width}: every label and grid point is inside the box`);
    if (!phone) assert.ok(seen.bottom <= height, `${width}: the box ends in the window (${seen.bottom})`);
    await page.screenshot({ path: join(env.ZOLMET_SHOTS, `studio-5x5-whole-${width}.png`) });
    await context.close();
  }
});

test('the AC field takes the prefixes the value editor takes, written out before the run', async () => {
  const { context, page } = await fresh_page({ viewport: { width: 1280, height: 800 } });
  await page.getByTestId('circuit-text').fill(divider);
  for (const [typed, written] of [['1k', '1000'], ['2.5 kHz', '2500'], ['50Hz', '50']]) {
    await page.getByTestId('frequency').fill(typed);
    await page.getByTestId('run-ac').click();
    await page.waitForFunction((w) => document.querySelector('[data-testid="status"]').textContent === `AC at ${w} Hz: the report is complete.`, written);
    assert.equal(await page.getByTestId('frequency').inputValue(), written);
    assert.equal(await page.getByTestId('frequency').getAttribute('aria-invalid'), 'false');
  }
  for (const typed of ['1x', '-1k', '1 kF']) {
    await page.getByTestId('frequency').fill(typed);
    await page.getByTestId('run-ac').click();
    assert.equal(await page.getByTestId('status').textContent(), 'The frequency is a number of hertz, 0 or more, such as 50 or 1k.');
    assert.equal(await page.getByTestId('frequency').inputValue(), typed, `${typed} is left as typed`);
  }
  await context.close();
});
