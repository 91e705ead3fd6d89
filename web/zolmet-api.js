// The analyser compiled to WebAssembly behind a small interface, for the
// page and for node:
//   const z = await loadZolmet();
//   const { report, reportBytes, boxes, problems, status } = await z.dc(cirText);
//   await z.ac(cirText, freq);
//   const svg = await z.draw(cirText, { mode: 'dc' });
//   const findings = await z.check(cirText, freq);  // freq left out: DC
//   const { report, svg, ... } = await z.drawn(cirText, { mode: 'ac', freq });
//   const { svg, working, ... } = await z.drawn(cirText, { mode: 'dc', working: true });  // working: a promise
//   const { pieces, elements } = await z.read(cirText);  // the module's reading
//   const { csv, svg, warnings } = await z.sweep(cirText, { from, to, points, lin, probes });
//   const w = await z.working(cirText, { mode: 'ac', freq, a: '2,2', b: '1,1' });
//   z.rules  // the reader's element kinds and limits, as the module holds them
// reportBytes is the report byte for byte as the tool writes it, report the
// same read as UTF-8 (the names in a description are the user's bytes, so a
// report need not be valid UTF-8), boxes the texts of the message boxes in
// the order they were shown (UTF-8, Greek code page texts converted),
// problems the same boxes as { code, element, text } (code the problem's
// name, such as 'unknown-kind' or 'cannot-solve', '' for a box that is no
// analysis problem; element the name of the element it concerns, or null), status
// 0 when the report is complete and 1 when the run ended early. The
// analysis keeps its tables between the stages of one run, so runs are taken
// one at a time, in the order they were asked for.
import createZolmetModule from './zolmet.js';

const CIRCUIT_FILE = '/circuit.cir';
const REPORT_FILE = '/report.txt';
const PICTURE_FILE = '/drawing.svg';
const FINDINGS_FILE = '/findings.json';
const READING_FILE = '/reading.json';
const TABLE_FILE = '/sweep.csv';
const WARNINGS_FILE = '/warnings.txt';
const WORKING_FILE = '/working.json';
const DRAW_MODES = { circuit: 0, dc: 1, ac: 2 };

const in_node = typeof window === 'undefined' && typeof process === 'object' && !!process.versions?.node;

// Node has no loader for the module's .wasm file: it is read here and
// handed over; a browser fetches it beside zolmet.js.
async function module_options() {
  if (!in_node) return {};
  const { readFile } = await import('node:fs/promises');
  return { wasmBinary: await readFile(new URL('./zolmet.wasm', import.meta.url)) };
}

function file_take(fs, path) {
  if (!fs.analyzePath(path).exists) return new Uint8Array(0);
  const bytes = fs.readFile(path);
  fs.unlink(path);
  return bytes;
}

// A frequency as the tool takes it: a plain decimal number, finite and not
// negative (a negative one would only flip the sign of every imaginary
// part); null for any other text.
export function frequency_of(text) {
  const s = String(text).trimStart();
  if (!/^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$/.test(s)) return null;
  const freq = Number(s);
  return Number.isFinite(freq) && freq >= 0 ? freq : null;
}

// A promise kept once the browser has painted the next frame (a task later
// in node, or where no frame comes within a tenth of a second, as in a
// hidden tab).
export function after_paint() {
  return new Promise((resolve) => {
    if (typeof requestAnimationFrame !== 'function') {
      setTimeout(resolve, 0);
      return;
    }
    const fallback = setTimeout(resolve, 100);
    requestAnimationFrame(() => {
      clearTimeout(fallback);
      setTimeout(resolve, 0);
    });
  });
}

export async function loadZolmet() {
  const m = await createZolmetModule(await module_options());
  // { kinds: [{ letter, title, unit, terminals, value: [read in DC, in AC],
  // meter }], name_max, meter_name_max, terminal_max, value_max }.
  const rules = JSON.parse(m.ccall('zolmet_rules', 'string', [], []));
  let queue = Promise.resolve();

  // Runs one call after every call asked for before it has ended.
  function serialised(call) {
    return (...args) => {
      const result = queue.then(() => call(...args));
      queue = result.catch(() => {});
      return result;
    };
  }

  // One call of entry(circuit file, output file, ...extra_args): the
  // description written to the memory file system, the boxes collected as
  // the analysis shows them, the output file read back.
  function run(entry, text, extra_types, extra_args, output) {
    m.FS.writeFile(CIRCUIT_FILE, typeof text === 'string' ? new TextEncoder().encode(text) : text);
    const boxes = [];
    const problems = [];
    m.onBox = (box_text, title, code, element) => {
      boxes.push(box_text);
      problems.push({ code, element: element || null, text: box_text });
    };
    try {
      const status = m.ccall(entry, 'number', ['string', 'string', ...extra_types],
                             [CIRCUIT_FILE, output, ...extra_args]);
      return { status, boxes, problems, output: file_take(m.FS, output) };
    } finally {
      m.onBox = null;
      m.FS.unlink(CIRCUIT_FILE);
    }
  }

  function ac_frequency(freq) {
    const f = typeof freq === 'number' ? freq : frequency_of(freq);
    if (f === null || !Number.isFinite(f) || f < 0) throw new RangeError(`not a frequency: ${freq}`);
    return f;
  }

  function dc(text) {
    const { status, boxes, problems, output } = run('zolmet_dc', text, [], [], REPORT_FILE);
    return { report: new TextDecoder().decode(output), reportBytes: output, boxes, problems, status };
  }

  function ac(text, freq) {
    const f = ac_frequency(freq);
    const { status, boxes, problems, output } = run('zolmet_ac', text, ['number'], [f], REPORT_FILE);
    return { report: new TextDecoder().decode(output), reportBytes: output, boxes, problems, status };
  }

  // The SVG of the drawing: the circuit as read (mode 'circuit'), or with
  // the results of a DC run ('dc') or an AC run at freq ('ac'). name is the
  // legend's file name; columns and rows the smallest grid to show; boxes,
  // when an array, receives the texts of the boxes shown meanwhile.
  function drawing_run(text, { mode = 'circuit', freq = 0, name = '', columns = 0, rows = 0 }) {
    const kind = DRAW_MODES[mode];
    if (kind === undefined) throw new RangeError(`not a drawing mode: ${mode}`);
    const f = mode === 'ac' ? ac_frequency(freq) : 0;
    const drawn = run('zolmet_draw', text, ['string', 'number', 'number', 'string', 'number', 'number'],
                      [REPORT_FILE, kind, f, name, columns, rows], PICTURE_FILE);
    const report = file_take(m.FS, REPORT_FILE);
    return { ...drawn, report, svg: new TextDecoder().decode(drawn.output) };
  }

  function draw(text, { boxes = null, problems = null, ...options } = {}) {
    const drawn = drawing_run(text, options);
    if (Array.isArray(boxes)) boxes.push(...drawn.boxes);
    if (Array.isArray(problems)) problems.push(...drawn.problems);
    return drawn.svg;
  }

  // One run ('dc', or 'ac' at freq) and its drawing together, the analysis
  // done once: the result of dc() or ac() with the drawing's svg.
  function drawn(text, { mode, ...options }) {
    if (mode !== 'dc' && mode !== 'ac') throw new RangeError(`not a run: ${mode}`);
    const { status, boxes, problems, report, svg } = drawing_run(text, { mode, ...options });
    return { report: new TextDecoder().decode(report), reportBytes: report, boxes, problems, status, svg };
  }

  // The working of the run just made, from the tables it left.
  function last_working(status) {
    m.ccall('zolmet_last_working', 'number', ['string', 'number'], [WORKING_FILE, status]);
    return JSON.parse(new TextDecoder().decode(file_take(m.FS, WORKING_FILE)));
  }

  // The findings of zolmet check, in its order: { line, column (from 1;
  // null for the description as a whole), severity ('error' or 'warning'),
  // code, message, element (the name, as written, of the element on the
  // finding's line, or null), elements (every element the message names
  // with its line, as a short circuit names its loop) }.
  function check(text, freq) {
    const ac = freq !== undefined && freq !== null;
    const f = ac ? ac_frequency(freq) : 0;
    const { output } = run('zolmet_check', text, ['number', 'number'], [ac ? 1 : 0, f], FINDINGS_FILE);
    const lines = (typeof text === 'string' ? text : new TextDecoder().decode(text)).split('\n');
    return JSON.parse(new TextDecoder().decode(output)).map((d) => {
      const first = d.line === null ? '' : (lines[d.line - 1] ?? '').trim().split(/[ \t]/)[0];
      const named = [...d.message.matchAll(/(\S+) \(line \d+\)/g)].map((m) => m[1]);
      const element = rules.kinds.some((k) => k.letter === first[0]) ? first : null;
      return {
        line: d.line, column: d.column, severity: d.severity, code: d.code, message: d.message, element,
        elements: [...new Set([...(element ? [element] : []), ...named])],
      };
    });
  }

  // The module's reading of a description (as an AC run reads it): { pieces:
  // [{ line, column, first, element, refused }], elements: [{ name, line,
  // terminals, value }] }, lines and columns from 1, element names as written.
  function read(text) {
    return JSON.parse(new TextDecoder().decode(run('zolmet_read', text, [], [], READING_FILE).output));
  }

  // The sweep of zolmet sweep: points frequencies (2 to 10000) from `from`
  // to `to` hertz, spaced on a logarithmic scale or with lin a linear one,
  // following probes ('v(x,y)', 'v(NAME)', 'i(NAME)'; a text or a list of
  // at most 20). { csv: the tool's table, svg: its Bode plot, warnings: one
  // per point whose run ended early, complete, boxes, problems }. A sweep
  // the tool refuses (its range, a probe the circuit lacks) throws a
  // RangeError with the tool's words.
  function sweep(text, { from, to, points, lin = false, probes, name = 'circuit.cir' } = {}) {
    const list = (typeof probes === 'string' ? [probes] : [...(probes ?? [])]).map(String);
    if (list.some((p) => p.includes('\n'))) throw new RangeError('a probe is one line');
    const f0 = ac_frequency(from), f1 = ac_frequency(to);
    if (!Number.isInteger(points)) throw new RangeError(`POINTS must be a whole number, not ${points}`);
    const swept = run('zolmet_sweep', text,
                      ['string', 'string', 'number', 'number', 'number', 'number', 'string', 'string'],
                      [PICTURE_FILE, WARNINGS_FILE, f0, f1, points, lin ? 1 : 0, list.join('\n'), name], TABLE_FILE);
    const svg = new TextDecoder().decode(file_take(m.FS, PICTURE_FILE));
    const warnings = new TextDecoder().decode(file_take(m.FS, WARNINGS_FILE)).split('\n').filter((w) => w !== '');
    if (swept.status === 2) throw new RangeError(warnings[0] ?? 'the sweep was refused');
    return { csv: new TextDecoder().decode(swept.output), svg, warnings, complete: swept.status === 0,
             boxes: swept.boxes, problems: swept.problems };
  }

  // The working of a run ('dc', or 'ac' at freq), as zolmet dc|ac --json
  // and zolmet superpose|thevenin --json give it: { status, ac, stage,
  // systems: { node, mesh }, power, superpose, thevenin }; thevenin is the
  // equivalent between the terminals a and b ({ error } when there is
  // none; null without a), superpose and power null where the run did not
  // reach them.
  function working(text, { mode, freq = 0, a = '', b = '' }) {
    if (mode !== 'dc' && mode !== 'ac') throw new RangeError(`not a run: ${mode}`);
    const f = mode === 'ac' ? ac_frequency(freq) : 0;
    const { output } = run('zolmet_working', text, ['string', 'number', 'number', 'string', 'string'],
                           [REPORT_FILE, DRAW_MODES[mode], f, a, b], WORKING_FILE);
    file_take(m.FS, REPORT_FILE);
    return JSON.parse(new TextDecoder().decode(output));
  }

  // drawn(), and with working true also the run's working (as working()
  // gives it without an equivalent) from that same run: a promise in the
  // result, kept after the next frame, so that a page can show the run
  // first; no other call comes in between.
  function drawn_queued(text, options = {}) {
    const result = queue.then(() => drawn(text, options));
    if (!options.working) {
      queue = result.catch(() => {});
      return result;
    }
    const working = result.then((r) => after_paint().then(() => last_working(r.status)));
    queue = working.catch(() => {});
    return result.then((r) => ({ ...r, working }));
  }

  return {
    sweep: serialised(sweep), working: serialised(working),
    dc: serialised(dc), ac: serialised(ac), draw: serialised(draw), drawn: drawn_queued, check: serialised(check),
    read: serialised(read), rules,
  };
}
