// The Sweep panel: the Bode plot of zolmet sweep over a range of
// frequencies, for probes typed or picked on the drawing (a terminal gives
// v(x,y); an element i(NAME), picked again v(NAME), again nothing), drawn
// by the analyser's own plotter and redrawn as the circuit is edited once
// a sweep is on show; the plot and its table exported as files. What the
// probes follow is marked on the drawing, so that a pick shows where the
// student is looking.
import { frequency_of } from './zolmet-api.js';

const REDRAW_PAUSE_MS = 300;  // after the last edit, as typing goes on

export function sweep_attach({ root, drawing, zolmet, store, download, export_name }) {
  const field = (name) => root.querySelector(`[name="${name}"]`);
  const by = (id) => root.querySelector(`[data-testid="${id}"]`);
  let shown = null;  // { csv, svg } of the sweep on show
  let ticket = 0;
  let pause = null;

  function probes() {
    return field('probes').value.split(/[\s,;]+(?![^(]*\))/).filter((p) => p !== '');
  }

  // The terminals and elements the probes name, marked on the drawing (a
  // probe the drawing lacks marks nothing; the sweep will say why).
  function probes_mark() {
    if (!drawing) return;
    for (const marked of drawing.querySelectorAll('.sweep-probe')) marked.classList.remove('sweep-probe');
    for (const p of probes()) {
      const name = /^[vi]\((.*)\)$/i.exec(p)?.[1];
      if (!name) continue;
      const where = `[data-terminal="${CSS.escape(name)}"], [data-element="${CSS.escape(name)}"]`;
      for (const part of drawing.querySelectorAll(where)) part.classList.add('sweep-probe');
    }
  }

  function probes_set(list) {
    field('probes').value = list.join(' ');
    probes_mark();
  }

  function status(text) {
    by('sweep-status').textContent = text;
  }

  // The plot's key in the page's own text, for a phone, where the plot
  // scrolls and its legend (at its right) is out of view: each probe with
  // the colour of its curves, the plotter's colours in the order of its
  // series.
  const key = document.createElement('ul');
  key.className = 'sweep-key';
  key.dataset.testid = 'sweep-key';
  by('sweep-plot').before(key);
  function key_show(svg, labels) {
    const colours = [];
    for (const line of svg.querySelectorAll('polyline[stroke]')) {
      const colour = line.getAttribute('stroke');
      if (!colours.includes(colour)) colours.push(colour);
    }
    key.replaceChildren(...labels.map((label, i) => {
      const item = document.createElement('li');
      const swatch = document.createElement('span');
      swatch.className = 'swatch';
      swatch.style.background = colours[i % Math.max(colours.length, 1)] ?? 'currentColor';
      item.append(swatch, label);
      return item;
    }));
  }

  // The settings as typed, or the reason they cannot be swept.
  function settings() {
    const from = frequency_of(field('from').value), to = frequency_of(field('to').value);
    const points = Number(field('points').value);
    if (from === null || to === null) return { problem: 'From and to are frequencies in hertz, such as 10 or 1e5.' };
    if (!/^\s*\d+\s*$/.test(field('points').value)) return { problem: 'Points is a whole number, from 2 to 10000.' };
    if (probes().length === 0)
      return { problem: 'Name what to follow: v(x,y), v(NAME) or i(NAME), or pick it on the drawing.' };
    return { from, to, points, lin: field('lin').checked, probes: probes() };
  }

  async function sweep() {
    const asked = settings();
    if (asked.problem) {
      status(asked.problem);
      return;
    }
    const mine = ++ticket;
    const s = store.get();
    try {
      const swept = await zolmet.sweep(s.text, { ...asked, name: s.name });
      if (mine !== ticket) return;
      shown = swept;
      by('sweep-plot').innerHTML = swept.svg;
      key_show(by('sweep-plot').querySelector('svg'), asked.probes);
      const gaps = swept.warnings.length;
      status(gaps === 0 ? `${asked.points} frequencies.`
        : `${gaps} of ${asked.points} frequencies could not be solved (gaps in the plot): ${swept.warnings[0]}`);
    } catch (error) {
      if (mine !== ticket) return;
      status(`${error.message[0].toUpperCase()}${error.message.slice(1)}.`);
    }
    by('sweep-export-svg').disabled = by('sweep-export-csv').disabled = shown === null;
  }

  root.querySelector('form').addEventListener('submit', (event) => {
    event.preventDefault();
    sweep();
  });
  store.subscribe((s, previous) => {
    if (shown === null || (s.text === previous.text && s.name === previous.name)) return;
    clearTimeout(pause);
    pause = setTimeout(sweep, REDRAW_PAUSE_MS);
  });
  by('sweep-export-svg').addEventListener('click', () => {
    if (shown) download(export_name(store.get().name, '-sweep.svg'), shown.svg, 'image/svg+xml');
  });
  by('sweep-export-csv').addEventListener('click', () => {
    if (shown) download(export_name(store.get().name, '-sweep.csv'), shown.csv, 'text/csv');
  });
  by('sweep-export-svg').disabled = by('sweep-export-csv').disabled = true;
  field('probes').addEventListener('input', probes_mark);
  // The drawing is drawn anew as the circuit changes: the marks follow it.
  if (drawing) new MutationObserver(probes_mark).observe(drawing, { childList: true });

  // A pick on the drawing while picking is on: true when it was taken.
  function pick(probe_cycle) {
    if (!field('pick').checked) return false;
    const list = probes();
    const [first, second] = probe_cycle;
    const at = list.findIndex((p) => p === first || p === second);
    if (at < 0) list.push(first);
    else if (list[at] === first && second) list[at] = second;
    else list.splice(at, 1);
    probes_set(list);
    status(`Probes: ${list.join(' ') || 'none'}.`);
    return true;
  }

  return {
    pick_point: (point) => pick([`v(${point})`]),
    pick_element: (name) => pick([`i(${name})`, `v(${name})`]),
  };
}
