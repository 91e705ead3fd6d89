// The Working panel: where every number of a run comes from. Both equation
// systems as labelled tables in full precision, each coefficient with the
// terms of the elements that made it; every element's power and the
// balance; the Thevenin card between two terminals with its equivalent
// circuit; each source's contribution alone. Every term and coefficient
// carries the report's keys (e:NAME for an element, n:N for a node), so
// that it lights with the drawing both ways (studio.js).

const MINUS = '\u2212';

// A value in full precision: a number in DC, { re, im } in AC ("0.5 − j0.5").
export function value_text(v) {
  if (v === null || v === undefined) return '—';
  const real = (x) => (x < 0 ? MINUS + String(-x) : String(x));
  if (typeof v === 'number') return real(v);
  if (v.im === 0) return real(v.re);
  const im = `j${String(Math.abs(v.im))}`;
  if (v.re === 0) return (v.im < 0 ? MINUS : '') + im;
  return `${real(v.re)} ${v.im < 0 ? MINUS : '+'} ${im}`;
}

function element_of(tag, { text, keys, className, title } = {}) {
  const node = document.createElement(tag);
  if (text !== undefined) node.textContent = text;
  if (keys && keys.length) {
    node.dataset.keys = keys.join(' ');
    node.classList.add('linked');
  }
  if (className) node.className = [node.className, className].filter(Boolean).join(' ');
  if (title) node.title = title;
  return node;
}

function element_keys(entry) {
  return [...new Set(entry.terms.map((t) => `e:${t.element}`))];
}

// One coefficient or right-hand side: its value, then its terms, each as
// written with its number.
function entry_cell(entry) {
  const cell = element_of('td', { keys: element_keys(entry), className: 'coefficient' });
  cell.append(element_of('span', { text: value_text(entry.value), className: 'value' }));
  if (entry.terms.length) {
    const terms = element_of('span', { className: 'terms' });
    entry.terms.forEach((t, i) => {
      const as = i === 0 || t.as.startsWith(MINUS) ? t.as : `+ ${t.as}`;
      terms.append(element_of('span', { text: `${as} = ${value_text(t.value)}`, keys: [`e:${t.element}`], className: 'term' }));
    });
    cell.append(terms);
  }
  return cell;
}

function unknown_keys(u) {
  if (u.node !== null) return [`n:${u.node}`];
  if (u.element !== null) return [`e:${u.element}`];
  return [`m:${u.mesh}`];
}

function unknown_title(u) {
  if (u.node !== null) return `the voltage of node ${u.node} (${u.terminals.join(' ')})`;
  if (u.element !== null) return `the current through ${u.element}, first terminal to second`;
  return `the current of mesh ${u.mesh}`;
}

// The row's equation in words: a node's currents, a source's voltage, a mesh's voltages.
function row_title(u, node) {
  if (!node) return `mesh ${u.mesh}`;
  if (u.node !== null) return `node ${u.node}`;
  return `source ${u.element}`;
}

// A system as a table: one row per equation, one column per unknown, then
// the right-hand side; the solution under it.
function system_table(system, caption, node, testid) {
  const table = element_of('table', { className: 'system' });
  table.dataset.testid = testid;
  table.append(element_of('caption', { text: caption }));
  const head = element_of('tr');
  head.append(element_of('th', { text: 'equation' }));
  for (const u of system.unknowns)
    head.append(element_of('th', { text: u.name, keys: unknown_keys(u), title: unknown_title(u) }));
  head.append(element_of('th', { text: '= right-hand side' }));
  const thead = element_of('thead');
  thead.append(head);
  table.append(thead);
  const body = element_of('tbody');
  system.rows.forEach((row, i) => {
    const tr = element_of('tr');
    tr.append(element_of('th', { text: row_title(system.unknowns[i], node), keys: unknown_keys(system.unknowns[i]) }));
    const by_column = new Map(row.coefficients.map((c) => [c.column, c]));
    system.unknowns.forEach((u, j) => tr.append(by_column.has(j) ? entry_cell(by_column.get(j)) : element_of('td')));
    tr.append(entry_cell(row.rhs));
    body.append(tr);
  });
  if (system.solution) {
    const tr = element_of('tr', { className: 'solution' });
    tr.append(element_of('th', { text: 'solution' }));
    system.unknowns.forEach((u, j) => tr.append(element_of('td', { text: `${value_text(system.solution[j])} ${u.unit}`, keys: unknown_keys(u) })));
    tr.append(element_of('td'));
    body.append(tr);
  }
  table.append(body);
  return table;
}

function power_table(power, ac) {
  const unit = ac ? 'VA' : 'W';
  const table = element_of('table', { className: 'power' });
  table.dataset.testid = 'power';
  table.append(element_of('caption', {
    text: ac ? `Power absorbed, S = V·I* (${power.phasors} phasors), in VA` : 'Power absorbed, P = V·I, in W',
  }));
  const head = element_of('tr');
  for (const h of ['element', 'voltage (V)', 'current (A)', `power (${unit})`]) head.append(element_of('th', { text: h }));
  const thead = element_of('thead');
  thead.append(head);
  table.append(thead);
  const body = element_of('tbody');
  for (const p of power.elements) {
    if (p.element.startsWith('G')) continue;
    const tr = element_of('tr', { keys: [`e:${p.element}`] });
    for (const text of [p.element, value_text(p.voltage), value_text(p.current), value_text(p.power)])
      tr.append(element_of('td', { text }));
    body.append(tr);
  }
  for (const [label, v] of [['delivered by the sources', power.delivered], ['absorbed by the rest', power.absorbed],
    ['residual', power.residual]]) {
    const tr = element_of('tr', { className: 'balance' });
    tr.append(element_of('th', { text: label }), element_of('td'), element_of('td'), element_of('td', { text: value_text(v) }));
    body.append(tr);
  }
  table.append(body);
  return table;
}

// The equivalent's circuit as a description the drawer draws: the source
// V_AB in series with Z_th (its resistance, then an inductor or capacitor
// for its reactance at omega), A at 3,2 and B at 3,1 (ground).
// Its values to six significant digits, as the drawing shows them.
export function equivalent_circuit(q, ac, omega) {
  const g6 = (x) => String(Number(x.toPrecision(6)));
  const v = ac ? `${g6(q.open_circuit_voltage.re)},${g6(q.open_circuit_voltage.im)}` : g6(q.open_circuit_voltage);
  const r = ac ? q.impedance.re : q.impedance;
  const x = ac ? q.impedance.im : 0;
  const lines = [`# Thevenin equivalent: A is 3,2, B is 3,1`, `E1 1,2 1,1 ${v}`];
  lines.push(r > 0 ? `R1 1,2 2,2 ${g6(r)}` : 'W1 1,2 2,2');
  if (x > 0) lines.push(`L1 2,2 3,2 ${g6(x / omega)}`);
  else if (x < 0) lines.push(`C1 2,2 3,2 ${g6(-1 / (omega * x))}`);
  else lines.push('W2 2,2 3,2');
  lines.push('W3 1,1 3,1', 'G1 1,1', '');
  return lines.join('\n');
}

function thevenin_show(card, q, ac) {
  const out = card.querySelector('.thevenin-values');
  out.replaceChildren();
  if (q.error) {
    out.append(element_of('p', { text: q.error, className: 'refusal' }));
    return;
  }
  const rows = [
    ['open-circuit voltage V_AB', q.open_circuit_voltage, 'V', 'the circuit as it stands', 'open_circuit_voltage'],
    ['impedance Z_th', q.impedance, 'Ω', 'every source 0 V, 1 A into A and out of B', 'impedance'],
    ['short-circuit current I_sc', q.short_circuit_current, 'A', 'A and B joined by a wire', 'short_circuit_current'],
    [ac ? 'load for the most power Z_th*' : 'load for the most power R_th', q.max_power_load, 'Ω', '', 'max_power_load'],
    ['that power', q.max_power, 'W', ac ? `${q.phasors} phasors` : '', 'max_power'],
  ];
  const list = element_of('dl');
  for (const [label, v, unit, how, key] of rows) {
    list.append(element_of('dt', { text: label }));
    const why = q.reasons[key];
    list.append(element_of('dd', {
      text: v === null ? `none: ${why}` : `${value_text(v)} ${unit}${how ? ` (${how})` : ''}`,
      className: key.replace(/_/g, '-'),
    }));
  }
  out.append(list);
}

// The picture a drawing call gives (an SVG text), shown in place.
function svg_show(place, svg, label) {
  const picture = new DOMParser().parseFromString(svg, 'image/svg+xml').documentElement;
  // No larger than drawn, so that a small circuit's labels keep their size.
  const width = picture.getAttribute('width');
  if (width) picture.style.maxWidth = `min(100%, ${/^[\d.]+$/.test(width) ? `${width}px` : width})`;
  picture.removeAttribute('width');
  picture.removeAttribute('height');
  picture.setAttribute('role', 'img');
  picture.setAttribute('aria-label', label);
  place.replaceChildren(document.importNode(picture, true));
}

function option_of(value) {
  const option = document.createElement('option');
  option.value = value;
  option.textContent = value;
  return option;
}

// The card of the equivalent between two terminals the student picks.
// actions.thevenin(a, b) gives the equivalent, actions.draw(text) an SVG.
function thevenin_card(w, actions) {
  const card = element_of('section', { className: 'thevenin' });
  card.dataset.testid = 'thevenin';
  card.append(element_of('h3', { text: 'Thévenin and Norton equivalents' }));
  const terminals = Object.keys(w.superpose.solution.terminals).filter((t) => w.superpose.solution.terminals[t] !== null);
  const form = element_of('form');
  const pick = (name, chosen) => {
    const label = element_of('label', { text: `${name} ` });
    const select = element_of('select');
    select.name = name;
    select.dataset.testid = `thevenin-${name.toLowerCase()}`;
    select.append(...terminals.map(option_of));
    select.value = chosen;
    label.append(select);
    return label;
  };
  form.append(pick('A', terminals[1] ?? terminals[0] ?? ''), pick('B', terminals[0] ?? ''));
  const button = element_of('button', { text: 'Equivalent' });
  button.type = 'submit';
  button.dataset.testid = 'thevenin-go';
  form.append(button);
  const values = element_of('div', { className: 'thevenin-values' });
  values.setAttribute('aria-live', 'polite');
  const picture = element_of('div', { className: 'thevenin-picture' });
  picture.dataset.testid = 'thevenin-picture';
  const where = element_of('p', { className: 'working-hint' });
  form.addEventListener('submit', async (event) => {
    event.preventDefault();
    const q = await actions.thevenin(form.elements.A.value, form.elements.B.value);
    thevenin_show(card, q, w.ac);
    keys_of_terminals(card, form.elements.A.value, form.elements.B.value);
    where.textContent = q.error ? '' : 'The equivalent drawn: A is the right end of the upper line, B of the lower one.';
    if (q.error) picture.replaceChildren();
    else svg_show(picture, await actions.draw(equivalent_circuit(q, w.ac, actions.omega)),
                  'The Thevenin equivalent: its source in series with its impedance, A at the right, B below it');
  });
  card.append(form, values, picture, where);
  return card;
}

function keys_of_terminals(card, a, b) {
  card.dataset.keys = `t:${a} t:${b}`;
}

// Each source alone: the student picks one, and the drawing of the circuit
// with every other source at 0 V shows its share of every value.
function superpose_card(w, actions) {
  const card = element_of('section', { className: 'superpose' });
  card.dataset.testid = 'superpose';
  card.append(element_of('h3', { text: 'Superposition: one source alone' }));
  const sources = w.superpose.contributions.map((c) => c.source);
  if (!sources.length) {
    card.append(element_of('p', { text: 'The circuit has no source.' }));
    return card;
  }
  const label = element_of('label', { text: 'Source ' });
  const select = element_of('select');
  select.dataset.testid = 'superpose-source';
  select.append(...sources.map(option_of));
  label.append(select);
  const list = element_of('ul', { className: 'shares' });
  const picture = element_of('div', { className: 'superpose-picture' });
  picture.dataset.testid = 'superpose-picture';
  const show = async () => {
    const share = w.superpose.contributions[sources.indexOf(select.value)];
    list.replaceChildren(...Object.entries(share.terminals).filter(([, v]) => v !== null).map(([t, v]) =>
      element_of('li', { text: `${t}: ${value_text(v)} V`, keys: [`t:${t}`] })));
    svg_show(picture, await actions.alone(select.value), `The circuit with ${select.value} alone, every other source at 0 V`);
  };
  select.addEventListener('change', show);
  card.append(label, list, picture);
  show();
  return card;
}

// The panel for a run's working w (z.working); actions as for the cards,
// and omega the run's angular frequency.
export function working_render(container, w, actions) {
  container.replaceChildren();
  if (!w) {
    container.append(element_of('p', { text: 'Run DC or AC: the working of the run shows here.' }));
    return;
  }
  const { node, mesh } = w.systems;
  if (!node) {
    container.append(element_of('p', { text: 'The run ended before the node analysis: there is no working.' }));
    return;
  }
  container.append(element_of('p', {
    className: 'working-hint',
    text: 'Each coefficient is the sum of its terms, one per element; point at one to light its elements on the drawing.',
  }));
  container.append(system_table(node, 'Modified node analysis: one row per equation, one column per unknown', true, 'node-system'));
  if (!node.solution) {
    container.append(unsolved_note(node, true, 'there is no working past it'));
    return;
  }
  if (mesh) container.append(system_table(mesh, 'Mesh analysis: one row per mesh', false, 'mesh-system'));
  else container.append(element_of('p', { text: 'The run ended before the mesh analysis.' }));
  if (mesh && !mesh.solution) container.append(unsolved_note(mesh, false, 'there are no branch currents, laws or powers'));
  if (w.power) container.append(power_table(w.power, w.ac));
  if (w.superpose) container.append(thevenin_card(w, actions), superpose_card(w, actions));
  tab_stop(container);
}

// Where the run ended: the system it could not solve, and its rows that
// are all 0 (no element gives them a coefficient), as zolmet explain says.
function unsolved_note(system, node, missing) {
  const empty = system.rows.flatMap((row, i) => (row.coefficients.length ? [] : [row_title(system.unknowns[i], node)]));
  const rows = empty.length ? ` (every coefficient of ${empty.join(', ')} is 0)` : '';
  return element_of('p', {
    className: 'unsolved',
    text: `The run ended here: this system cannot be solved${rows}, so ${missing}.`,
  });
}

// Pointing at the panel: the keys of what is under the pointer or has the
// focus go to hover(keys), a click's to pin(keys).
export function working_attach(container, { hover, pin }) {
  const keys_at = (target) => {
    const marked = target.closest?.('[data-keys]');
    return marked && container.contains(marked) ? marked.dataset.keys.split(' ') : [];
  };
  // The pointer on a linked part wins; on nothing linked, or gone, the part
  // with the focus keeps its light (a scroll that follows the focus moves
  // the page under a resting pointer).
  const focused = () => (container.contains(document.activeElement) ? keys_at(document.activeElement) : []);
  container.addEventListener('pointerover', (event) => {
    const keys = keys_at(event.target);
    hover(keys.length ? keys : focused());
  });
  container.addEventListener('pointerleave', () => hover(focused()));
  container.addEventListener('focusin', (event) => hover(keys_at(event.target)));
  container.addEventListener('focusout', (event) => {
    if (!container.contains(event.relatedTarget)) hover([]);
  });
  container.addEventListener('click', (event) => {
    const keys = keys_at(event.target);
    if (keys.length) pin(keys);
  });
  // The keyboard walks the linked cells and terms (one tab stop, then the
  // arrow keys), each lighting its part of the drawing as it takes the focus.
  container.addEventListener('keydown', (event) => {
    const step = { ArrowDown: 1, ArrowRight: 1, ArrowUp: -1, ArrowLeft: -1 }[event.key];
    const marks = [...container.querySelectorAll('table .linked')];
    const at = marks.indexOf(document.activeElement);
    if (!step || at < 0) return;
    const next = marks[at + step];
    if (!next) return;
    event.preventDefault();
    document.activeElement.tabIndex = -1;
    next.tabIndex = 0;
    next.focus();
  });
}

// The first linked mark of the tables takes the panel's one tab stop.
function tab_stop(container) {
  const marks = container.querySelectorAll('table .linked');
  marks.forEach((mark, i) => { mark.tabIndex = i === 0 ? 0 : -1; });
}

// Lights what the keys name: the cells and terms of the panel that hold
// an element (or node) the drawing or the report points at.
export function working_links_render(container, keys) {
  const wanted = new Set(keys);
  // With nothing to light only the lit parts are visited (as in the report).
  for (const marked of container.querySelectorAll(wanted.size ? '.linked[data-keys]' : '.linked[data-keys].lit'))
    marked.classList.toggle('lit', marked.dataset.keys.split(' ').some((k) => wanted.has(k)));
}
