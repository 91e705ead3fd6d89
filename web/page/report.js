// The report as panels, one per section (a line beginning *** heads one),
// each row tagged with the parts of the circuit it is about, so that the
// drawing and the report can point at each other. The panels hold the
// report's text exactly: the container's textContent is the report.
//
// A part is named by a key: t:x,y a terminal, n:N a node, b:B a branch,
// m:M a mesh, e:NAME an element (as the element listing names it).

const SECTION_KEYS = {
  TERMINALS: (line) => match_keys(line, /^term (\S+):/, 't'),
  ELEMENTS: (line) => match_keys(line, /^(\S+)\s/, 'e'),
  // A loop of wires through a source: the terminals around it.
  'SHORT CIRCUITS': (line) => (line.startsWith('short ') ? line.split(' ').slice(1).filter((t) => t).map((t) => `t:${t}`) : []),
  NODES: (line) => match_keys(line, /^node\s+(\d+):/, 'n'),
  BRANCHES: (line) => match_keys(line, /^bran\s+(\d+):/, 'b'),
  'NODE VOLTAGES': (line) => match_keys(line, /^node\s+(\d+):/, 'n'),
  'BRANCH CURRENTS': (line) => match_keys(line, /^bran\s+(\d+)[+-]/, 'b'),
  'KIRCHHOFF CURRENT LAWS': (line) => [
    ...match_keys(line, /^term (\S+) /, 't'), ...currents_of(line),
  ],
  'KIRCHHOFF VOLTAGE LAWS': (line) => [...currents_of(line), ...sources_of(line)],
};

function match_keys(line, pattern, kind) {
  const m = pattern.exec(line);
  return m ? [`${kind}:${m[1]}`] : [];
}

// The branch currents a law names (I3 is branch 3's current).
function currents_of(line) {
  const law = line.split(' ')[0] === 'loop' ? line.slice(line.indexOf(':')) : line;
  const equation = law.split('=0')[0];
  return [...equation.matchAll(/I(\d+)/g)].map((m) => `b:${m[1]}`);
}

// The sources a voltage law names as terms of their own (+E1, -E2).
function sources_of(line) {
  const equation = line.slice(line.indexOf(':')).split('=0')[0];
  return [...equation.matchAll(/[+-](E[^+\-=*\s]*)/g)].map((m) => `e:${m[1]}`);
}

// The report cut into sections: { title, lines } with title the heading's
// words ("NODE VOLTAGES") and lines every line of the section, heading and
// closing empty line included. Text before the first heading (there is
// none in a report of the analyser) is a section with an empty title.
export function report_sections(report) {
  const sections = [];
  const lines = report.split('\n');
  const last = lines.pop();  // '' after the final line end
  if (last !== '') lines.push(last);
  for (const line of lines) {
    if (line.startsWith('***') || sections.length === 0) {
      const title = line.startsWith('***') ? line.replace(/^\*+\s*/, '').replace(/,.*$/, '') : '';
      sections.push({ title, lines: [] });
    }
    sections[sections.length - 1].lines.push(line);
  }
  if (sections.length) sections[sections.length - 1].ends_open = last !== '';
  return sections;
}

// Keys of the rows of the equation systems: the node analysis has one row
// per node (1, 2, ...) and then one per counted source, the mesh analysis
// one per mesh; an AC system is written twice (real, then imaginary parts).
function equation_keys(lines, row_key) {
  let row = 0;
  return lines.map((line, i) => {
    if (i === 0 || line === '') return [];
    if (line === 'real' || line === 'imag') {
      row = 0;
      return [];
    }
    row++;
    return row_key(row);
  });
}

// The mesh table: a column of three characters per branch after the
// eight-character row heading; a cell of a mesh's row is about its branch
// and its mesh.
const MESH_TABLE_HEAD = 8;
const MESH_TABLE_COLUMN = 3;

function mesh_table_cells(line) {
  if (!/^(bran   :|-------\+|mesh\s+\d+:)/.test(line)) return null;
  const heading = line.slice(0, MESH_TABLE_HEAD);
  const mesh = /^mesh\s+(\d+):/.exec(line);
  const mesh_keys = mesh ? [`m:${mesh[1]}`] : [];
  const cells = [{ text: heading, keys: mesh_keys }];
  for (let at = MESH_TABLE_HEAD, b = 1; at < line.length; at += MESH_TABLE_COLUMN, b++)
    cells.push({ text: line.slice(at, at + MESH_TABLE_COLUMN), keys: [`b:${b}`, ...mesh_keys] });
  return cells;
}

// Rows of a section: { cells: [{ text, keys }] }, one cell for most rows.
// sources: the names of the counted sources in the order of the node
// analysis' rows after the nodes; nodes: the number of nodes.
function section_rows(section, { nodes, sources }) {
  const { title, lines } = section;
  let keys;
  if (title === 'MODIFIED NODE ANALYSIS EQUATIONS') {
    keys = equation_keys(lines, (row) => {
      if (row < nodes) return [`n:${row}`];
      const source = sources[row - nodes];
      return source ? [`e:${source}`] : [];
    });
  } else if (title === 'MESH ANALYSIS EQUATIONS') {
    keys = equation_keys(lines, (row) => [`m:${row}`]);
  } else {
    const of_line = SECTION_KEYS[title];
    keys = lines.map((line, i) => (i > 0 && of_line ? of_line(line) : []));
  }
  return lines.map((line, i) => {
    const cells = title === 'MESHES' && i > 0 ? mesh_table_cells(line) : null;
    return { cells: cells ?? [{ text: line, keys: keys[i] }] };
  });
}

// What the equation rows need from other sections: the number of nodes,
// and the counted sources in the order the analysis numbers them (the
// order of the description's lines; a source whose first terminal is in no
// node has no row, and then no source row is tagged).
function equation_context(sections, description_order) {
  const nodes = sections.find((s) => s.title === 'NODES')?.lines.filter((l) => /^node/.test(l)).length ?? 0;
  const listed = sections.find((s) => s.title === 'ELEMENTS')?.lines.slice(1)
    .map((l) => l.split(/\s+/)[0]).filter((name) => name && name[0] === 'E') ?? [];
  const sources = description_order.filter((name) => listed.includes(name));
  const equations = sections.find((s) => s.title === 'MODIFIED NODE ANALYSIS EQUATIONS');
  const rows = equations ? equations.lines.filter((l) => /\d/.test(l)).length : 0;
  const per_part = equations?.lines.includes('imag') ? rows / 2 : rows;
  const counted = per_part - Math.max(nodes - 1, 0) === sources.length;
  return { nodes, sources: counted ? sources : [] };
}

// The report's sections with their rows and the keys of each row's cells.
// description_order: the element names of the description, in line order.
export function report_rows(report, description_order) {
  const sections = report_sections(report);
  const context = equation_context(sections, description_order);
  return sections.map((section) => ({ ...section, rows: section_rows(section, context) }));
}

// Fills container with the report's panels. open_titles: titles of the
// panels to show open (all when null).
export function report_render(container, report, description_order, open_titles = null) {
  container.replaceChildren();
  const sections = report_rows(report, description_order);
  sections.forEach((section, s) => {
    const panel = document.createElement('details');
    panel.className = 'report-section';
    panel.dataset.section = section.title;
    panel.open = open_titles === null || open_titles.has(section.title);
    const { rows } = section;
    const last = s === sections.length - 1 && section.ends_open;
    rows.forEach((row, i) => {
      const line = document.createElement('span');
      line.className = 'report-line';
      for (const cell of row.cells) {
        const span = document.createElement('span');
        span.textContent = cell.text;
        if (cell.keys.length) {
          span.dataset.keys = cell.keys.join(' ');
          span.className = 'linked';
        }
        line.append(span);
      }
      if (!(last && i === rows.length - 1)) line.append('\n');
      if (i === 0) {
        const summary = document.createElement('summary');
        summary.append(line);
        panel.append(summary);
      } else {
        if (i === 1) panel.append(document.createElement('pre'));
        panel.lastChild.append(line);
      }
    });
    container.append(panel);
  });
}
