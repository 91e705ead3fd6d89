// The Examples menu: the descriptions bundled with the tool (copied beside
// the page into examples/ when the studio is built) and a few made for
// teaching, each worked out by hand (the numbers in their comments).

export const BUNDLED = [
  { file: 'divider.cir', title: 'Divider with meters' },
  { file: 'rc.cir', title: 'RC low-pass filter' },
  { file: 'filter.cir', title: 'RLC filter (series, resonant at 1.59 kHz)' },
];

export const TEACHING = [
  {
    file: 'bridge.cir',
    title: 'Wheatstone bridge',
    text: [
      '# Wheatstone bridge: balanced, as R1/R2 = R3/R4, so V1 reads 0 V;',
      '# change R4 to 2700 and V1 reads 6.67 V - 6.43 V = 0.238 V',
      'E1 1,3 1,1 10',
      'W1 1,3 2,3',
      'R1 2,3 2,2 1000',
      'R2 2,2 2,1 2000',
      'W2 2,3 3,3',
      'R3 3,3 3,2 1500',
      'R4 3,2 3,1 3000',
      'V1 2,2 3,2',
      'W3 2,1 1,1',
      'W4 3,1 2,1',
      'G1 1,1',
    ],
  },
  {
    file: 'two-sources.cir',
    title: 'Two sources (superposition)',
    text: [
      '# two sources into one node: E1 alone gives V(2,2) = 3.33 V,',
      '# E2 alone 1.67 V, both together their sum, 5 V',
      'E1 1,2 1,1 10',
      'R1 1,2 2,2 1000',
      'R2 2,2 2,1 1000',
      'R3 3,2 2,2 1000',
      'E2 3,2 3,1 5',
      'W1 2,1 1,1',
      'W2 3,1 2,1',
      'V1 2,2 2,1',
      'G1 1,1',
    ],
  },
  {
    file: 'ladder.cir',
    title: 'R-2R ladder',
    text: [
      '# R-2R ladder: each step halves the voltage, 16 V to 8, 4 and 2 V',
      'E1 1,2 1,1 16',
      'R1 1,2 2,2 1000',
      'R2 2,2 2,1 2000',
      'R3 2,2 3,2 1000',
      'R4 3,2 3,1 2000',
      'R5 3,2 4,2 1000',
      'R6 4,2 4,1 1000',
      'W1 2,1 1,1',
      'W2 3,1 2,1',
      'W3 4,1 3,1',
      'G1 1,1',
    ],
  },
];

// The text of an example by its file name ('' and an error for none).
export async function example_text(file) {
  const teaching = TEACHING.find((e) => e.file === file);
  if (teaching) return `${teaching.text.join('\n')}\n`;
  if (!BUNDLED.some((e) => e.file === file)) throw new Error(`no example ${file}`);
  const response = await fetch(`examples/${file}`);
  if (!response.ok) throw new Error(`examples/${file}: ${response.status}`);
  return response.text();
}

// The options of the menu, after its first (the prompt).
export function examples_options(select) {
  for (const [label, list] of [['Bundled with the tool', BUNDLED], ['For teaching', TEACHING]]) {
    const group = document.createElement('optgroup');
    group.label = label;
    for (const e of list) group.append(new Option(e.title, e.file));
    select.append(group);
  }
}
