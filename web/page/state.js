// The studio's one state object and its undo stack of snapshots. Views
// never change the state themselves: they call update(), and every view is
// redrawn from the new state by the subscribers.
//
// The state:
//   text       the .cir text (the circuit itself)
//   columns, rows  the grid's size (at least every point the text uses)
//   name       the file name for saving and exports
//   selection  the selected element's name, or null
//   tool       'select' or the kind of element being placed (R, C, ...)
//   pending    the first grid point of an element being placed, or null
//   cursor     the grid point the keyboard is on
//   run        the last run's { mode, freq, text, result, svg }, or null
// Only text, columns, rows and selection are kept in the undo stack.

const UNDO_DEPTH = 200;
const TYPING_PAUSE_MS = 1000;  // typing without such a pause is one step of undo

function snapshot(state) {
  return { text: state.text, columns: state.columns, rows: state.rows, selection: state.selection };
}

function same_snapshot(a, b) {
  return a.text === b.text && a.columns === b.columns && a.rows === b.rows;
}

export function store_create(initial) {
  let state = { ...initial };
  const undo_stack = [];
  const redo_stack = [];
  const listeners = [];
  let last_typing = 0;

  function publish(previous) {
    for (const listener of listeners) listener(state, previous);
  }

  // Applies changes; a change of the circuit (text or grid) is one step of
  // undo unless record is false, or typing goes on (typing true) without a
  // pause since the last such step.
  function update(changes, { record = true, typing = false } = {}) {
    const previous = state;
    const next = { ...state, ...changes };
    const now = Date.now();
    const changed = !same_snapshot(snapshot(previous), snapshot(next));
    const typing_on = typing && now - last_typing < TYPING_PAUSE_MS;
    if (typing) last_typing = now;
    else if (changed) last_typing = 0;
    if (record && changed && !typing_on) {
      undo_stack.push(snapshot(previous));
      if (undo_stack.length > UNDO_DEPTH) undo_stack.shift();
      redo_stack.length = 0;
    }
    state = next;
    publish(previous);
  }

  function step(from, to) {
    if (from.length === 0) return;
    const previous = state;
    to.push(snapshot(state));
    state = { ...state, ...from.pop(), pending: null };
    publish(previous);
  }

  return {
    get: () => state,
    update,
    undo: () => step(undo_stack, redo_stack),
    redo: () => step(redo_stack, undo_stack),
    can_undo: () => undo_stack.length > 0,
    can_redo: () => redo_stack.length > 0,
    subscribe: (listener) => listeners.push(listener),
  };
}
