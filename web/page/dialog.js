// The analyser's message boxes as modal dialogs, shown one after the other
// in the order the run showed them; each waits for its OK.

let queue = Promise.resolve();

function box_show(dialog, text) {
  return new Promise((resolve) => {
    dialog.querySelector('#message-text').textContent = text;
    dialog.addEventListener('close', () => resolve(), { once: true });
    dialog.showModal();
  });
}

// Resolves once every box of texts has been closed.
export function boxes_show(dialog, texts) {
  for (const text of texts) queue = queue.then(() => box_show(dialog, text));
  return queue;
}
