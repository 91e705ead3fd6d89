// The studio's speed as a student feels it: from the click on Run DC to the
// results on the drawing, in headless Chromium, for the divider and for a
// circuit of 200 elements on 99 grid points, until the drawing is in the
// page, until its frame begins and until that frame is painted; prints the
// median and the quartiles of each in milliseconds. A benchmark, not a
// test: nothing fails.
//   node bench/studio_run.mjs [STUDIO_DIR] [RUNS]
// STUDIO_DIR is the built studio (build-web/web), RUNS the runs of each
// (default 41); CHROMIUM names the browser (default /usr/bin/chromium).
import { readFile } from 'node:fs/promises';
import { studio_page, studio_serve } from '../web/tests/studio_server.mjs';

const studio = process.argv[2] ?? 'build-web/web';
const runs = Number(process.argv[3] ?? 41);
const examples = new URL('../examples/', import.meta.url);

// 9 columns by 11 rows of points, each joined to its right and upper
// neighbours by a resistor, 20 capacitors across cells (open in DC), the
// source and the ground: 200 elements, 99 grid points.
function grid_circuit() {
  const name = (c, r) => `${String.fromCharCode(48 + c)},${String.fromCharCode(48 + r)}`;
  const lines = ['E1 1,2 1,1 10'];
  let n = 0;
  for (let r = 1; r <= 11; r++)
    for (let c = 1; c <= 9; c++) {
      if (c < 9) lines.push(`R${++n} ${name(c, r)} ${name(c + 1, r)} ${100 + n}`);
      if (r < 11) lines.push(`R${++n} ${name(c, r)} ${name(c, r + 1)} ${100 + n}`);
    }
  for (let k = 1; k <= 20; k++) lines.push(`C${k} ${name(1 + (k % 8), 1 + (k % 10))} ${name(2 + (k % 8), 2 + (k % 10))} 1e-6`);
  lines.push('G1 1,1');
  return `${lines.join('\n')}\n`;
}

// The page served and opened as the browser tests serve and open it.
process.env.ZOLMET_STUDIO = studio;
const served = await studio_serve();
const page = await studio_page(await served.browser.newContext({ viewport: { width: 1280, height: 800 } }), served.origin);

// One click on Run DC, timed in the page until the drawing with the run's
// voltages is in place (in the document), until the frame that paints it
// begins, and until that frame's work on the page's thread (style, layout,
// paint) has ended: a task of the highest priority posted in the frame runs
// right after it, before the page's own tasks; the run is let finish (its
// report, its working and the status line) before the next click.
function timed_run() {
  return page.evaluate(() => new Promise((resolve) => {
    const drawing = document.getElementById('drawing');
    const status = document.getElementById('status');
    status.textContent = '';
    const start = performance.now();
    const watch = new MutationObserver(() => {
      if (!drawing.querySelector('[data-voltage]')) return;
      watch.disconnect();
      const placed = performance.now() - start;
      requestAnimationFrame(() => {
        const frame = performance.now() - start;
        scheduler.postTask(() => {
          const painted = performance.now() - start;
          const settled = () => (status.textContent ? resolve({ placed, frame, painted }) : setTimeout(settled, 5));
          settled();
        }, { priority: 'user-blocking' });
      });
    });
    watch.observe(drawing, { childList: true });
    document.getElementById('run-dc').click();
  }));
}

const quantile = (sorted, q) => sorted[Math.round(q * (sorted.length - 1))];

const circuits = [
  ['divider', await readFile(new URL('divider.cir', examples), 'utf8')],
  ['200 elements', grid_circuit()],
];
for (const [name, text] of circuits) {
  await page.getByTestId('circuit-text').fill(text);
  await page.waitForTimeout(300);
  const placed = [];
  const frame = [];
  const painted = [];
  for (let i = 0; i < runs; i++) {
    const t = await timed_run();
    placed.push(t.placed);
    frame.push(t.frame);
    painted.push(t.painted);
  }
  for (const [what, times] of [['in place', placed], ['its frame', frame], ['painted', painted]]) {
    times.sort((a, b) => a - b);
    console.log(`${name}, ${what}: median ${quantile(times, 0.5).toFixed(1)} ms (quartiles `
      + `${quantile(times, 0.25).toFixed(1)}..${quantile(times, 0.75).toFixed(1)} ms, ${runs} runs)`);
  }
}
await served.close();
