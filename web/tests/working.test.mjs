// The Working panel in a real headless Chromium: the node system as a
// labelled table whose coefficients are the sums of their terms, the terms
// and the drawing lit both ways, the power balance, the Thevenin card with
// its equivalent drawn, one source alone on a drawing, and the panel at a
// phone's width. The circuit is worked by hand: 10 V and 5 V each through
// 1 kilohm to node 2 (2,2), 1 kilohm from there to ground, so that
// V2 = 5 V, Z_th across R2 = 1k/3 and with E1 alone V2 = 10/3 V.
//   ZOLMET_STUDIO  the built studio folder (build-web/web)
//   ZOLMET_SHOTS   where the screenshots go
import { test, after, before } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { studio_page, studio_serve } from './studio_server.mjs';

const env = process.env;
let studio;
let page;
const page_errors = [];

const two_sources = [
  'E1 1,2 1,1 10', 'R1 1,2 2,2 1000', 'R2 2,2 2,1 1000', 'R3 2,2 3,2 1000', 'E2 3,2 3,1 5',
  'W1 1,1 2,1', 'W2 2,1 3,1', 'G1 1,1', '',
].join('\n');

before(async () => {
  studio = await studio_serve();
  const context = await studio.browser.newContext({ viewport: { width: 1280, height: 900 } });
  page = await studio_page(context, studio.origin, { page_errors });
  await page.getByTestId('circuit-text').fill(two_sources);
  await page.getByTestId('run-dc').click();
  await page.locator('[data-testid="node-system"]').waitFor();
});

after(async () => {
  await studio?.close();
});

const working = () => page.getByTestId('working');

test('the node system is a labelled table whose coefficients are the sums of their terms', async () => {
  const table = page.getByTestId('node-system');
  const heads = await table.locator('thead th').allTextContents();
  assert.deepEqual(heads, ['equation', 'V1', 'V2', 'V3', 'I_E1', 'I_E2', '= right-hand side']);
  // Node 2's diagonal: 1/R1 + 1/R2 + 1/R3 = 0.003, each term with its number.
  const cell = table.locator('tbody tr').nth(1).locator('td').nth(1);
  assert.equal(await cell.locator('.value').textContent(), '0.003');
  assert.deepEqual(await cell.locator('.term').allTextContents(), ['1/R1 = 0.001', '+ 1/R2 = 0.001', '+ 1/R3 = 0.001']);
  // The source rows: E2's right-hand side is its value; the solution in full.
  const rows = await table.locator('tbody th').allTextContents();
  assert.deepEqual(rows, ['node 1', 'node 2', 'node 3', 'source E1', 'source E2', 'solution']);
  assert.equal(await table.locator('tbody tr').nth(4).locator('td').last().locator('.value').textContent(), '5');
  assert.equal(await table.locator('tr.solution td').nth(1).textContent(), '5 V');
  assert.ok(await page.getByTestId('mesh-system').isVisible());
  assert.deepEqual(page_errors, []);
});

test('a term lights its element on the drawing, an element lights its coefficients', async () => {
  const term = page.getByTestId('node-system').locator('.term', { hasText: '1/R3' }).first();
  await term.hover();
  const lit = page.locator('[data-testid="drawing"] .linked-mark[data-element]');
  assert.deepEqual([...new Set(await lit.evaluateAll((marks) => marks.map((m) => m.dataset.element)))], ['R3']);
  await page.locator('[data-testid="drawing"] [data-element="R1"]').first().hover();
  const cells = working().locator('[data-testid="node-system"] td.coefficient.lit');
  // R1 is in node 1's and node 2's diagonals and in both off-diagonal entries.
  assert.equal(await cells.count(), 4);
  await page.screenshot({ path: join(env.ZOLMET_SHOTS, 'working-linked.png'), fullPage: true });
});

test("the report's listing of the node system and the labelled table light each other by row", async () => {
  const listed = page.getByTestId('report').locator('[data-keys="n:2"]', { hasText: '0.003' });
  await listed.hover();
  const lit = await working().locator('[data-testid="node-system"] .lit').allTextContents();
  assert.deepEqual(lit, ['V2', 'node 2', '5 V']);
  await page.getByTestId('node-system').locator('tbody th', { hasText: 'source E2' }).hover();
  const rows = await page.getByTestId('report').locator('.lit').allTextContents();
  assert.ok(rows.some((r) => /^\s*0\.000\s+0\.000\s+1\.000\s+0\.000\s+0\.000\s+5\.000$/.test(r)), rows.join('|'));
});

test('the keyboard walks the tables, lighting each part on the drawing', async () => {
  const first = working().locator('table .linked').first();
  await first.focus();
  assert.equal(await first.textContent(), 'V1');
  await page.keyboard.press('ArrowRight');
  assert.equal(await page.evaluate(() => document.activeElement.textContent), 'V2');
  const lit = page.locator('[data-testid="drawing"] .linked-mark[data-terminal]');
  assert.ok((await lit.count()) > 0, 'node 2 lights its terminals');
  // The pointer resting on nothing linked, or leaving the panel, keeps the
  // focused part lit; on another part it lights that one instead.
  const lit_elements = () => page.locator('[data-testid="drawing"] .linked-mark[data-element]')
    .evaluateAll((marks) => [...new Set(marks.map((m) => m.dataset.element))]);
  const r3 = page.getByTestId('node-system').locator('.term', { hasText: '1/R3' }).first();
  await r3.focus();
  await working().locator('caption').first().hover();
  assert.deepEqual(await lit_elements(), ['R3']);
  await page.getByTestId('node-system').locator('.term', { hasText: '1/R1' }).first().hover();
  assert.deepEqual(await lit_elements(), ['R1']);
  await page.getByTestId('circuit-text').hover();
  assert.deepEqual(await lit_elements(), ['R3']);
  await page.getByTestId('circuit-text').focus();
  assert.deepEqual(await lit_elements(), []);
});

test('the power balance closes', async () => {
  const power = page.getByTestId('power');
  const balance = await power.locator('tr.balance td:last-child').allTextContents();
  // E1 delivers 10 V x 5 mA, E2 nothing: 50 mW against 25 + 25 + 0 mW.
  assert.deepEqual(balance, ['0.05', '0.05', '0']);
});

test('the Thevenin card gives the equivalent across R2 and draws it', async () => {
  const card = page.getByTestId('thevenin');
  await card.getByTestId('thevenin-a').selectOption('2,2');
  await card.getByTestId('thevenin-b').selectOption('2,1');
  await card.getByTestId('thevenin-go').click();
  await card.locator('.impedance').waitFor();
  assert.equal(await card.locator('.open-circuit-voltage').textContent(), '5 V (the circuit as it stands)');
  assert.match(await card.locator('.impedance').textContent(), /^333\.333333333333\d* Ω/);
  assert.match(await card.locator('.short-circuit-current').textContent(), /^0\.015\d* A/);
  await card.getByTestId('thevenin-picture').locator('svg [data-element="E1"]').first().waitFor();
  assert.ok(await card.getByTestId('thevenin-picture').locator('svg [data-element="R1"]').count() > 0);
  // Terminals on one node have no equivalent: the card says why.
  await card.getByTestId('thevenin-a').selectOption('1,1');
  await card.getByTestId('thevenin-go').click();
  await card.locator('.refusal').waitFor();
  assert.match(await card.locator('.refusal').textContent(), /one node/);
});

test('one source alone is drawn with its share of every voltage', async () => {
  const card = page.getByTestId('superpose');
  await card.getByTestId('superpose-source').selectOption('E1');
  await card.locator('.shares li', { hasText: '2,2: 3.333' }).waitFor();
  const picture = card.getByTestId('superpose-picture');
  await picture.locator('svg').waitFor();
  // The drawing of the circuit with E2 at 0 V: node 2 at 10/3 V.
  assert.match(await picture.locator('svg').textContent(), /3\.33 V/);
  // Drawn no larger than the drawer made it, so that its labels keep their size.
  const scale = await picture.locator('svg').evaluate((svg) => svg.getBoundingClientRect().width / svg.viewBox.baseVal.width);
  assert.ok(scale <= 1.01, `the drawing is shown at ${scale} times its size`);
  await card.getByTestId('superpose-source').selectOption('E2');
  await card.locator('.shares li', { hasText: '2,2: 1.666' }).waitFor();
  await page.screenshot({ path: join(env.ZOLMET_SHOTS, 'working-1280.png'), fullPage: true });
});

test('at a phone width the tables scroll within the panel, not the page', async () => {
  await page.setViewportSize({ width: 375, height: 800 });
  const overflow = await page.evaluate(() => document.documentElement.scrollWidth - document.documentElement.clientWidth);
  assert.ok(overflow <= 0, `the page is ${overflow}px wider than the window`);
  // The Thevenin card's values go under their names, each with the width to itself.
  const card = page.getByTestId('thevenin');
  await card.getByTestId('thevenin-a').selectOption('2,2');
  await card.getByTestId('thevenin-go').click();
  const [name, value] = await card.locator('dd.impedance').evaluate((dd) =>
    [dd.previousElementSibling, dd].map((e) => e.getBoundingClientRect().toJSON()));
  assert.ok(value.top >= name.bottom - 1, 'the value is under its name');
  assert.ok(value.width > 300, `the value is ${value.width}px wide`);
  await working().scrollIntoViewIfNeeded();
  await page.screenshot({ path: join(env.ZOLMET_SHOTS, 'working-375.png'), fullPage: true });
  assert.deepEqual(page_errors, []);
});

test('a run that ends in a system it cannot solve shows that system and says where it stopped', async () => {
  await page.setViewportSize({ width: 1280, height: 800 });
  // In DC the loop of W1 and L1 has no impedance: mesh 2's row is all 0.
  await page.getByTestId('circuit-text').fill(['E1 1,2 1,1 10', 'R1 1,2 1,1 10', 'W1 2,2 1,1', 'L1 2,2 1,1 1', 'G1 1,1', ''].join('\n'));
  await page.getByTestId('run-dc').click();
  await page.getByTestId('mesh-system').locator('tbody th', { hasText: 'mesh 2' }).waitFor();
  assert.equal(await working().locator('.unsolved').textContent(),
    'The run ended here: this system cannot be solved (every coefficient of mesh 2 is 0), so there are no branch currents, laws or powers.');
  assert.equal(await page.getByTestId('power').count(), 0);
  await working().screenshot({ path: join(env.ZOLMET_SHOTS, 'working-ended.png') });
  // Conductances of 1e-9 S: the node system is refused, and nothing follows it.
  await page.getByTestId('circuit-text').fill(['E1 1,2 1,1 10', 'R1 1,2 3,2 1e9', 'R2 3,2 1,1 1e9', 'G1 1,1', ''].join('\n'));
  await page.getByTestId('run-dc').click();
  await working().locator('.unsolved', { hasText: 'no working past it' }).waitFor();
  assert.equal(await page.getByTestId('mesh-system').count(), 0);
  assert.equal(await page.getByTestId('node-system').locator('tr.solution').count(), 0);
  assert.deepEqual(page_errors, []);
});
