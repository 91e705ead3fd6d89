// The studio for a teacher, in headless Chromium: the legend names the file
// as it is named now; the exports (SVG and PNG) are the circuit cropped from
// the grid; the print sheet is one page with the drawing and, when chosen,
// the results, none of the controls; a share link opens its circuit without
// touching the kept one until it is edited, and a fragment that does not
// decode, is too long or holds markup leaves nothing lost and nothing run.
// PNGs and the printed PDFs go to ZOLMET_SHOTS.
//   ZOLMET_STUDIO, ZOLMET_EXAMPLES, ZOLMET_SHOTS as for browser.test.mjs
import { test, after, before } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { deflateRawSync } from 'node:zlib';
import { studio_page, studio_serve } from './studio_server.mjs';
import { DESCRIPTION_BYTES_MAX, share_link, shared_circuit } from '../page/share.js';

const env = process.env;
const divider = readFileSync(join(env.ZOLMET_EXAMPLES, 'divider.cir'), 'utf8');
const rc = readFileSync(join(env.ZOLMET_EXAMPLES, 'rc.cir'), 'utf8');

let studio;
let context;
let page;
const page_errors = [];
const outside_requests = [];

before(async () => {
  studio = await studio_serve();
  context = await studio.browser.newContext({ viewport: { width: 1280, height: 800 }, acceptDownloads: true });
  page = await studio_page(context, studio.origin, { page_errors, outside_requests });
});

after(async () => {
  await studio?.close();
});

const by = (id, on = page) => on.getByTestId(id);

async function legend(on = page) {
  return on.locator('[data-testid="drawing"] .legend text').first().textContent();
}

async function rename(name) {
  await by('file-name').fill(name);
  await by('file-name').press('Tab');
}

async function download_of(button) {
  const [download] = await Promise.all([page.waitForEvent('download'), by(button).click()]);
  return { name: download.suggestedFilename(), bytes: readFileSync(await download.path()) };
}

async function kept_text(on = page) {
  return on.evaluate(() => JSON.parse(localStorage.getItem('zolmet-studio'))?.text ?? null);
}

test('the legend names the file as it is named now, before and after a run', async () => {
  await by('circuit-text').fill(divider);
  await rename('lab1.cir');
  await page.waitForFunction(() => document.querySelector('[data-testid="drawing"] .legend text')?.textContent === 'lab1.cir');
  await by('run-dc').click();
  await page.locator('[data-testid="drawing"] [data-voltage]').first().waitFor();
  assert.equal(await legend(), 'lab1.cir \u00b7 DC');
  await rename('lab2.cir');
  await page.waitForFunction(() => document.querySelector('[data-testid="drawing"] .legend text')?.textContent.startsWith('lab2.cir'));
  assert.equal(await legend(), 'lab2.cir \u00b7 DC');
  assert.ok(await page.locator('[data-testid="drawing"] [data-voltage]').count() > 0, 'the results stay drawn');
});

test('the exported SVG and PNG are the circuit cropped from the grid, with its results', async () => {
  const on_screen = await page.locator('[data-testid="drawing"] .grid-point').count();
  const svg = await download_of('export-svg');
  assert.equal(svg.name, 'lab2-dc.svg');
  const text = svg.bytes.toString('utf8');
  assert.match(text, />lab2\.cir \u00b7 DC</);
  assert.match(text, /data-terminal="3,2"[^>]*data-voltage="\+3\.189426e\+00"/);
  const points = [...text.matchAll(/class="grid-point" data-point="(\d),(\d)"/g)];
  assert.ok(points.length < on_screen, `${points.length} grid points exported, ${on_screen} on the 9 x 9 grid`);
  for (const [, x, y] of points) assert.ok(x <= 3 && y <= 2, `grid point ${x},${y} lies beyond the circuit`);
  const width = Number(/<svg [^>]*width="(\d+)"/.exec(text)[1]);
  const height = Number(/<svg [^>]*height="(\d+)"/.exec(text)[1]);

  const png = await download_of('export-png');
  assert.equal(png.name, 'lab2-dc.png');
  assert.equal(png.bytes.subarray(1, 4).toString('latin1'), 'PNG');
  assert.deepEqual([png.bytes.readUInt32BE(16), png.bytes.readUInt32BE(20)], [2 * width, 2 * height]);
  writeFileSync(join(env.ZOLMET_SHOTS, 'export-lab2-dc.png'), png.bytes);
});

// The pages of a PDF that Chromium printed.
function pages_of(pdf) {
  return (pdf.toString('latin1').match(/\/Type\s*\/Page\b/g) ?? []).length;
}

test('printing gives one page with the cropped drawing, the results only when chosen, no controls', async () => {
  await page.emulateMedia({ media: 'print' });
  try {
    for (const hidden of ['run-dc', 'circuit-text', 'report', 'status']) assert.equal(await by(hidden).isVisible(), false, hidden);
    const sheet = by('print-sheet');
    await sheet.locator('svg').waitFor();
    assert.equal(await sheet.locator('h1').textContent(), 'lab2.cir');
    assert.equal(await sheet.locator('[data-voltage]').count(), 0, 'no results unless chosen');
    assert.equal(await sheet.locator('.grid-point').count(), 6, 'the drawing is cropped to the circuit');
    const plain = await page.pdf({ format: 'A4' });
    writeFileSync(join(env.ZOLMET_SHOTS, 'print-circuit.pdf'), plain);
    assert.equal(pages_of(plain), 1);

    await page.emulateMedia({ media: 'screen' });
    await by('print-results').check();
    await page.emulateMedia({ media: 'print' });
    await sheet.locator('[data-voltage]').first().waitFor();
    const sections = await sheet.locator('pre').allTextContents();
    assert.ok(sections.some((s) => s.startsWith('*** NODE VOLTAGES')), 'the open report sections');
    const results = await page.pdf({ format: 'A4' });
    writeFileSync(join(env.ZOLMET_SHOTS, 'print-results.pdf'), results);
    assert.equal(pages_of(results), 1);
  } finally {
    await page.emulateMedia({ media: 'screen' });
  }
});

test('a share link opens its circuit and keeps the stored one until it is edited', async () => {
  await by('circuit-text').fill(rc);
  await by('share').click();
  // The link is made asynchronously (compressed by a stream); its field shows once it is there.
  await by('share-link').waitFor();
  const link = await by('share-link').inputValue();
  assert.ok(link.startsWith(`${studio.origin}/#c=`), link);
  assert.ok(link.length < 200, `a short link: ${link.length} characters`);
  await by('circuit-text').fill(divider);
  assert.equal(await kept_text(), divider);

  const visitor = await studio_page(context, studio.origin, { path: link.slice(studio.origin.length), page_errors });
  assert.equal(await by('circuit-text', visitor).inputValue(), rc);
  assert.equal(await by('file-name', visitor).inputValue(), 'shared.cir');
  await visitor.locator('[data-testid="drawing"] [data-element="C1"]').waitFor();
  assert.match(await by('status', visitor).textContent(), /link/);
  assert.equal(await kept_text(visitor), divider, 'the kept circuit is untouched by opening the link');
  await by('circuit-text', visitor).fill(`${rc}# edited\n`);
  await visitor.waitForFunction((text) => JSON.parse(localStorage.getItem('zolmet-studio')).text === text, `${rc}# edited\n`);
  assert.equal(new URL(visitor.url()).hash, '', 'an edited circuit is no longer the link\'s');

  // The link pasted into a studio already open: only the fragment changes.
  await visitor.evaluate((hash) => { location.hash = hash; }, new URL(link).hash);
  await visitor.waitForFunction((text) => document.querySelector('[data-testid="circuit-text"]').value === text, rc);
  assert.equal(await kept_text(visitor), `${rc}# edited\n`);
  await visitor.close();
});

test('a fragment that does not decode, is too long or holds markup loses nothing and runs nothing', async () => {
  const kept = await kept_text();
  const bomb = deflateRawSync(Buffer.alloc(2 << 20, 0x20)).toString('base64url');
  for (const [fragment, why] of [
    ['#c=@@not-base64', /characters/],
    [`#c=${Buffer.from('not deflate at all').toString('base64url')}`, /not a circuit/],
    [`#c=${bomb}`, /longer than the 1048576 bytes/],
    [`#c=${'A'.repeat(1500000)}`, /longer than the 1048576 bytes/],
  ]) {
    const visitor = await studio_page(context, studio.origin, { path: `/${fragment}`, page_errors });
    assert.match(await by('status', visitor).textContent(), /could not be read/, fragment.slice(0, 40));
    assert.match(await by('status', visitor).textContent(), why);
    assert.equal(await by('circuit-text', visitor).inputValue(), kept);
    await visitor.close();
  }
  assert.equal(await kept_text(), kept);

  const markup = '# <img src=x onerror="window.hit=1"><script>window.hit=2</script>\nR1 1,1 2,1 <b>5</b>\n';
  const visitor = await studio_page(context, studio.origin,
    { path: `/#c=${deflateRawSync(Buffer.from(markup)).toString('base64url')}`, page_errors });
  assert.equal(await by('circuit-text', visitor).inputValue(), markup);
  assert.equal(await visitor.evaluate(() => window.hit), undefined);
  assert.equal(await visitor.locator('img, b, body script:not([type])').count(), 0);
  await visitor.close();
  assert.deepEqual(outside_requests, []);
  assert.deepEqual(page_errors, []);
});

// The bound of the reader holds both ways: a circuit of exactly the bound
// goes through a link and back whole; one byte more makes no link at all,
// rather than one its reader would refuse.
test('a link holds a circuit up to the reader\'s bound and refuses one past it', async () => {
  const line = 'R1 1,1 2,1 100\n';
  const at_bound = `${'#'.repeat(DESCRIPTION_BYTES_MAX - line.length - 1)}\n${line}`;
  assert.equal(Buffer.byteLength(at_bound), DESCRIPTION_BYTES_MAX);
  const link = await share_link(at_bound, 'http://studio.example/index.html#c=old');
  assert.ok(link.startsWith('http://studio.example/index.html#c='), link.slice(0, 60));
  assert.equal(link.indexOf('#'), link.lastIndexOf('#'), 'the old fragment is replaced');
  assert.deepEqual(await shared_circuit(new URL(link).hash), { text: at_bound });
  // Past the bound by one byte, counted in UTF-8 (the last character takes two).
  const past = `${at_bound.slice(0, -2)}\u00b5\n`;
  assert.equal(Buffer.byteLength(past), DESCRIPTION_BYTES_MAX + 1);
  await assert.rejects(share_link(past, 'http://studio.example/'), /longer than the 1048576 bytes/);
});
