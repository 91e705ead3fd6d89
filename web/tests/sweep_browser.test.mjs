// The studio's Sweep panel in headless Chromium: probes picked on the
// drawing (a terminal, an element's current, again its voltage), the Bode
// plot of the analyser's plotter drawn and redrawn when the circuit is
// edited, its gaps named, the tool's refusals in words, the plot and the
// table exported; at a phone's width too. Pictures go to ZOLMET_SHOTS.
//   ZOLMET_STUDIO, ZOLMET_EXAMPLES, ZOLMET_SHOTS as for browser.test.mjs
import { test, after, before } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { studio_page, studio_serve } from './studio_server.mjs';

const env = process.env;
const filter = readFileSync(join(env.ZOLMET_EXAMPLES, 'filter.cir'), 'utf8');

let studio;
let context;
let page;
const page_errors = [];
const outside_requests = [];

before(async () => {
  studio = await studio_serve();
  context = await studio.browser.newContext({ viewport: { width: 1280, height: 900 }, acceptDownloads: true });
  page = await studio_page(context, studio.origin, { page_errors, outside_requests });
});

after(async () => {
  await studio?.close();
});

const by = (id) => page.getByTestId(id);
const plot_svg = () => page.locator('[data-testid="sweep-plot"] svg');

async function plot_text() {
  return page.locator('[data-testid="sweep-plot"]').innerHTML();
}

test('probes picked on the drawing give the Bode plot, redrawn as the circuit changes', async () => {
  await by('circuit-text').fill(filter);
  await page.locator('[data-testid="drawing"] [data-terminal="3,2"]').first().waitFor();
  await by('sweep-pick').check();
  await page.locator('[data-testid="drawing"] [data-terminal="3,2"]').first().click();
  const r1 = page.locator('[data-testid="drawing"] [data-element="R1"]').first();
  await r1.click();
  assert.equal(await by('sweep-probes').inputValue(), 'v(3,2) i(R1)');
  await r1.click();
  assert.equal(await by('sweep-probes').inputValue(), 'v(3,2) v(R1)', 'an element picked again: its voltage');
  await r1.click();
  await r1.click();
  assert.equal(await by('sweep-probes').inputValue(), 'v(3,2) i(R1)');
  assert.equal(await by('element-editor').isVisible(), false, 'a pick selects nothing');
  const marked = () => page.locator('[data-testid="drawing"] .sweep-probe').evaluateAll(
    (parts) => parts.map((p) => p.dataset.terminal ?? p.dataset.element).sort());
  assert.deepEqual(await marked(), ['3,2', 'R1'], 'the picks are marked on the drawing');

  await by('sweep-run').click();
  await plot_svg().waitFor();
  assert.equal(await by('sweep-status').textContent(), '101 frequencies.');
  assert.equal(await by('sweep-key').isVisible(), false, 'beside the plot its own legend is in view');
  const first = await plot_text();
  assert.match(first, /filter\.cir|circuit\.cir/);
  assert.match(first, /v\(3,2\)/);
  assert.match(first, /i\(R1\)/);
  await page.screenshot({ path: join(env.ZOLMET_SHOTS, 'studio-sweep.png'), fullPage: true });

  // An edit redraws the plot of the sweep on show, and the new drawing
  // keeps the marks.
  await by('circuit-text').fill(filter.replace('R1 1,2 2,2 50', 'R1 1,2 2,2 5'));
  await page.waitForFunction((before) => document.querySelector('[data-testid="sweep-plot"]').innerHTML !== before, first);
  assert.equal(await by('sweep-status').textContent(), '101 frequencies.');
  assert.deepEqual(await marked(), ['3,2', 'R1']);
  await by('sweep-probes').fill('v(C1)');
  assert.deepEqual(await marked(), ['C1'], 'a probe typed is marked too');
  await by('sweep-probes').fill('v(3,2) i(R1)');

  const [download] = await Promise.all([page.waitForEvent('download'), by('sweep-export-csv').click()]);
  const csv = readFileSync(await download.path(), 'utf8');
  assert.match(download.suggestedFilename(), /-sweep\.csv$/);
  assert.equal(csv.split('\n')[0].split(',')[0], 'frequency (Hz)');
  assert.equal(csv.trim().split('\n').length, 102);
  const [plot] = await Promise.all([page.waitForEvent('download'), by('sweep-export-svg').click()]);
  assert.match(readFileSync(await plot.path(), 'utf8'), /^<\?xml|^<svg/);
  assert.deepEqual(page_errors, []);
});

test('a point without a solution is named, and a refused sweep says why', async () => {
  await by('circuit-text').fill('E1 1,2 1,1 1\nL1 1,2 2,2 10e-3\nC1 2,2 2,1 1e-6\nW1 2,1 1,1\nG1 1,1\n');
  const resonance = 1 / (2 * Math.PI * Math.sqrt(10e-3 * 1e-6));
  await by('sweep-from').fill(String(resonance / 100));
  await by('sweep-to').fill(String(resonance * 100));
  await by('sweep-points').fill('5');
  await by('sweep-probes').fill('v(2,2)');
  await by('sweep-run').click();
  await page.waitForFunction(() => document.querySelector('[data-testid="sweep-status"]').textContent.startsWith('1 of 5'));
  assert.match(await by('sweep-status').textContent(), /cannot solve the linear system/);
  await by('sweep-probes').fill('i(R9)');
  await by('sweep-run').click();
  await page.waitForFunction(() => /has no element R9/.test(document.querySelector('[data-testid="sweep-status"]').textContent));
  await by('sweep-probes').fill('');
  await by('sweep-run').click();
  assert.match(await by('sweep-status').textContent(), /^Name what to follow/);
  await by('sweep-points').fill('many');
  await by('sweep-probes').fill('v(2,2)');
  await by('sweep-run').click();
  assert.match(await by('sweep-status').textContent(), /^Points is a whole number/);
  assert.deepEqual(page_errors, []);
  assert.deepEqual(outside_requests, []);
});

test('at a phone\'s width the panel fits the page, its plot readable and scrolled within', async () => {
  const phone = await studio.browser.newContext({ viewport: { width: 390, height: 844 } });
  const small = await studio_page(phone, studio.origin, { page_errors, outside_requests });
  await small.getByTestId('circuit-text').fill(filter);
  await small.getByTestId('sweep-probes').fill('v(3,2) i(L1)');
  await small.getByTestId('sweep-run').click();
  await small.locator('[data-testid="sweep-plot"] svg').waitFor();
  const box = await small.locator('[data-testid="sweep-plot"]').boundingBox();
  assert.ok(box.x >= 0 && box.x + box.width <= 390, `the plot's box reaches ${box.x + box.width} px`);
  const page_width = await small.evaluate(() => document.documentElement.scrollWidth);
  assert.ok(page_width <= 390, `the page scrolls sideways (${page_width} px)`);
  // The plot's legend is out of view: the key above it names each curve.
  const key = small.getByTestId('sweep-key');
  assert.ok(await key.isVisible());
  assert.deepEqual(await key.locator('li').allTextContents(), ['v(3,2)', 'i(L1)']);
  // Each swatch has the colour of the plot's own legend line beside that name.
  const legend = await small.locator('[data-testid="sweep-plot"] svg').evaluate((svg) => {
    const names = [...svg.querySelectorAll('text')].filter((t) => /^[vi]\(/.test(t.textContent));
    const lines = [...svg.querySelectorAll('polyline')].filter((l) => l.getAttribute('points').split(' ').length === 2);
    return names.map((t) => lines.find((l) => Math.abs(Number(l.getAttribute('points').split(',')[1].split(' ')[0])
      - (Number(t.getAttribute('y')) - 4)) < 1)?.getAttribute('stroke'));
  });
  const swatches = await key.locator('.swatch').evaluateAll((all) => all.map((s) => getComputedStyle(s).backgroundColor));
  const hex = (rgb) => `#${rgb.match(/\d+/g).slice(0, 3).map((c) => Number(c).toString(16).padStart(2, '0')).join('')}`;
  assert.deepEqual(swatches.map(hex), legend);
  // The tick labels (11 px in the plot) stay 8 px or more on the screen.
  const label = await small.locator('[data-testid="sweep-plot"] svg text[font-size="11"]').first().boundingBox();
  assert.ok(label.height >= 8, `the plot's labels are ${label.height} px high`);
  await small.getByTestId('sweep').screenshot({ path: join(env.ZOLMET_SHOTS, 'studio-sweep-phone.png') });
  await phone.close();
});
