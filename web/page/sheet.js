// What leaves the studio for paper and other programs: the drawing cropped
// to the circuit (the grid the editor shows left out), as SVG or as PNG
// rendered by the page itself, and the print sheet: the drawing and, when
// chosen, the report's open sections, on one page.

// The drawing of the circuit alone, its legend naming the file as it is
// named now: with the results of the last run when they are the circuit's.
export async function cropped_svg(zolmet, s, results) {
  if (results) return (await zolmet.drawn(s.run.text, { mode: s.run.mode, freq: s.run.freq ?? 0, name: s.name })).svg;
  return zolmet.draw(s.text, { mode: 'circuit', name: s.name });
}

// The SVG rendered to PNG at scale times its size, on white.
export async function png_of(svg, scale = 2) {
  const picture = new DOMParser().parseFromString(svg, 'image/svg+xml').documentElement;
  const width = Math.ceil(Number(picture.getAttribute('width')) * scale);
  const height = Math.ceil(Number(picture.getAttribute('height')) * scale);
  const url = URL.createObjectURL(new Blob([svg], { type: 'image/svg+xml' }));
  try {
    const image = new Image();
    image.src = url;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = width;
    canvas.height = height;
    const context = canvas.getContext('2d');
    context.fillStyle = '#fff';
    context.fillRect(0, 0, width, height);
    context.drawImage(image, 0, 0, width, height);
    return await new Promise((resolve, reject) => canvas.toBlob(
      (blob) => (blob ? resolve(blob) : reject(new Error('the picture could not be rendered'))), 'image/png'));
  } finally {
    URL.revokeObjectURL(url);
  }
}

// The print sheet: a title, the drawing, and the report's open sections
// (report: the report's container, or null for none) as their text.
export function print_sheet_fill(sheet, { title, svg, report }) {
  const heading = document.createElement('h1');
  heading.textContent = title;
  const picture = new DOMParser().parseFromString(svg, 'image/svg+xml').documentElement;
  picture.setAttribute('role', 'img');
  picture.setAttribute('aria-label', 'The circuit');
  const figure = document.createElement('div');
  figure.className = 'print-drawing';
  figure.append(document.importNode(picture, true));
  const sections = document.createElement('div');
  sections.className = 'print-report';
  for (const section of report ? report.querySelectorAll('details[open]') : []) {
    const text = document.createElement('pre');
    text.textContent = section.textContent.replace(/\n+$/, '');
    sections.append(text);
  }
  sheet.replaceChildren(heading, figure, ...(sections.childElementCount ? [sections] : []));
}
