// The studio's sweep as a student feels it: from the click on Sweep to the
// Bode plot on the page, in headless Chromium, 1001 frequencies from 10 Hz
// to 100 kHz of the capacity circuit (bench/spice/capacity.cir) and of
// examples/filter.cir; prints the median and the quartiles of each in
// milliseconds. A benchmark, not a test: nothing fails.
//   node bench/studio_sweep.mjs [STUDIO_DIR] [RUNS]
// STUDIO_DIR is the built studio (build-web/web), RUNS the sweeps of each
// (default 21); CHROMIUM names the browser (default /usr/bin/chromium).
import { readFile } from 'node:fs/promises';
import { studio_page, studio_serve } from '../web/tests/studio_server.mjs';

const studio = process.argv[2] ?? 'build-web/web';
const runs = Number(process.argv[3] ?? 21);

// The page served and opened as the browser tests serve and open it.
process.env.ZOLMET_STUDIO = studio;
const served = await studio_serve();
const page = await studio_page(await served.browser.newContext({ viewport: { width: 1280, height: 800 } }), served.origin);

// One click on Sweep, timed in the page until a new plot is in place.
function timed_sweep() {
  return page.evaluate(() => new Promise((resolve) => {
    const plot = document.querySelector('[data-testid="sweep-plot"]');
    const start = performance.now();
    const watch = new MutationObserver(() => {
      if (!plot.querySelector('svg')) return;
      watch.disconnect();
      resolve(performance.now() - start);
    });
    plot.replaceChildren();
    watch.observe(plot, { childList: true });
    document.querySelector('[data-testid="sweep-run"]').click();
  }));
}

const quantile = (sorted, q) => sorted[Math.round(q * (sorted.length - 1))];
const by = (id) => page.getByTestId(id);

const circuits = [
  ['capacity', new URL('spice/capacity.cir', import.meta.url), 'v(9,8)'],
  ['filter', new URL('../examples/filter.cir', import.meta.url), 'v(3,2)'],
];
for (const [name, file, probe] of circuits) {
  await by('circuit-text').fill(await readFile(file, 'utf8'));
  await by('sweep-from').fill('10');
  await by('sweep-to').fill('100000');
  await by('sweep-points').fill('1001');
  await by('sweep-probes').fill(probe);
  await page.waitForTimeout(300);
  await timed_sweep();  // the first: the page's code warmed up
  const times = [];
  for (let i = 0; i < runs; i++) times.push(await timed_sweep());
  times.sort((a, b) => a - b);
  const said = await by('sweep-status').textContent();
  console.log(`${name} (${said}): median ${quantile(times, 0.5).toFixed(1)} ms (quartiles `
    + `${quantile(times, 0.25).toFixed(1)}..${quantile(times, 0.75).toFixed(1)} ms, ${runs} sweeps)`);
}
await served.close();
