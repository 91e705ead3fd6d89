// Grid editing on the drawing: the drawing's grid points (data-point),
// terminals (data-terminal), elements (data-element) and mesh labels
// (data-mesh) answer clicks, hovering and the keyboard. This module only
// finds what was pointed at and marks the drawing with classes; what a
// click does is the studio's (the handlers given to grid_attach).

const MARKS = '[data-point], [data-terminal], [data-element], [data-mesh]';

// The parts of the circuit a drawing mark stands for, as the report's keys
// (report.js): a terminal with its node, an element with its branch, a mesh.
export function mark_keys(mark) {
  const d = mark.dataset;
  if (d.element !== undefined) return [`e:${d.element}`, ...(d.branch ? [`b:${d.branch}`] : [])];
  if (d.terminal !== undefined) return [`t:${d.terminal}`, ...(d.node ? [`n:${d.node}`] : [])];
  if (d.mesh !== undefined) return [`m:${d.mesh}`];
  return [];
}

function mark_of(target, container) {
  const mark = target.closest?.(MARKS);
  return mark && container.contains(mark) ? mark : null;
}

// The grid point a mark sits on: a grid point's own name, a terminal's.
function point_of(mark) {
  return mark.dataset.point ?? mark.dataset.terminal ?? null;
}

// The grid point nearest to a place on the screen.
function point_nearest(container, x, y) {
  let best = null;
  let distance = Infinity;
  for (const dot of container.querySelectorAll('circle.grid-point[data-point]')) {
    const box = dot.getBoundingClientRect();
    const d = Math.hypot(box.x + box.width / 2 - x, box.y + box.height / 2 - y);
    if (d < distance) {
      distance = d;
      best = dot.dataset.point;
    }
  }
  return best;
}

// handlers: point(name) a grid point or terminal was chosen; element(name)
// an element (its listing name) was chosen; hover(keys) the pointer is over
// these parts ([] when over none); pin(keys) these parts were clicked;
// drag(from, to) a grid point was dragged onto another; body_drag(name,
// from, to) the body of an element was dragged from near one grid point to
// near another; key(event) any key on the drawing.
export function grid_attach(container, handlers) {
  container.addEventListener('click', (event) => {
    const mark = mark_of(event.target, container);
    if (!mark) return;
    handlers.pin(mark_keys(mark));
    if (mark.dataset.element !== undefined && !handlers.placing()) handlers.element(mark.dataset.element);
    else if (point_of(mark)) handlers.point(point_of(mark));
  });
  container.addEventListener('pointerover', (event) => {
    const mark = mark_of(event.target, container);
    handlers.hover(mark ? mark_keys(mark) : []);
  });
  container.addEventListener('pointerleave', () => handlers.hover([]));
  // A press on one grid point let go over another drags from the first to
  // the second.
  let pressed = null;
  let body = null;  // { name, from } while an element's body is held
  container.addEventListener('pointerdown', (event) => {
    const mark = mark_of(event.target, container);
    pressed = mark ? point_of(mark) : null;
    body = mark && mark.dataset.element !== undefined && !handlers.placing()
      ? { name: mark.dataset.element, from: point_nearest(container, event.clientX, event.clientY) } : null;
  });
  container.addEventListener('pointerup', (event) => {
    const mark = mark_of(document.elementFromPoint(event.clientX, event.clientY) ?? event.target, container);
    const released = mark ? point_of(mark) : null;
    if (pressed && released && released !== pressed) handlers.drag(pressed, released);
    if (body) {
      const to = point_nearest(container, event.clientX, event.clientY);
      if (body.from && to && to !== body.from) handlers.body_drag(body.name, body.from, to);
    }
    pressed = null;
    body = null;
  });
  container.addEventListener('keydown', (event) => handlers.key(event));
}

// Marks the drawing from the state: the keyboard's cursor point, the first
// point of an element being placed, the selected element (by its listing
// name) and the parts linked to what the report points at (keys).
export function grid_mark(container, { cursor, pending, selected, keys }) {
  for (const node of container.querySelectorAll('.cursor, .pending, .selected, .linked-mark'))
    node.classList.remove('cursor', 'pending', 'selected', 'linked-mark');
  const at = (name) => container.querySelectorAll(`[data-point="${CSS.escape(name)}"]`);
  if (cursor) at(cursor).forEach((n) => n.classList.add('cursor'));
  if (pending) at(pending).forEach((n) => n.classList.add('pending'));
  if (selected)
    container.querySelectorAll(`[data-element="${CSS.escape(selected)}"]`).forEach((n) => n.classList.add('selected'));
  if (keys.length) {
    const wanted = new Set(keys);
    for (const mark of container.querySelectorAll(MARKS))
      if (mark_keys(mark).some((k) => wanted.has(k))) mark.classList.add('linked-mark');
  }
}

// The cursor moved one grid step by an arrow key (rows count upward);
// null for any other key.
export function cursor_step(key) {
  return { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, 1], ArrowDown: [0, -1] }[key] ?? null;
}
