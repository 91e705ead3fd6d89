// z.check against zolmet check: on every golden and bad-input description of
// the suite, in DC and at each frequency its golden reports use, the module
// finds what the native tool finds, in the same order, at the same places,
// with the same texts; and a finding names the element of its line and the
// elements its message lists.
//   ZOLMET_STUDIO    the built studio folder (build-web/web)
//   ZOLMET_TEST_DIR  the suite's tests/ folder
//   ZOLMET_TOOL      the native tool (build/zolmet); without it the test is
//                    skipped (exit 77), except in CI (CI=true)
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { z } from './against_tool.mjs';

const env = process.env;

function tool_check(file, freq) {
  const args = ['check', file, ...(freq === null ? [] : [String(freq)]), '--format', 'json'];
  try {
    return JSON.parse(execFileSync(env.ZOLMET_TOOL, args, { encoding: 'utf8' }));
  } catch (error) {
    if (error.status !== 1) throw error;  // 1: something was found
    return JSON.parse(error.stdout);
  }
}

// Each description with the runs its golden reports take (DC always).
function descriptions() {
  const found = [];
  for (const folder of ['golden', 'badinput']) {
    const dir = join(env.ZOLMET_TEST_DIR, folder);
    const files = readdirSync(dir);
    for (const file of files.filter((f) => f.endsWith('.cir')).sort()) {
      const stem = file.slice(0, -'.cir'.length);
      const freqs = new Set(files.map((f) => new RegExp(`^${stem}\\.ac-([0-9.e+-]+)\\.`).exec(f)?.[1])
        .filter((f) => f !== undefined).map(Number));
      found.push({ path: join(dir, file), name: `${folder}/${file}`, freqs: [null, ...freqs] });
    }
  }
  return found;
}

test('z.check gives the tool\'s findings on every golden and bad-input description', async () => {
  let compared = 0;
  for (const { path, name, freqs } of descriptions()) {
    const bytes = readFileSync(path);
    for (const freq of freqs) {
      const expected = tool_check(path, freq).map(({ line, column, severity, code, message }) =>
        ({ line, column, severity, code, message }));
      const got = (await z.check(bytes, freq)).map(({ line, column, severity, code, message }) =>
        ({ line, column, severity, code, message }));
      assert.deepEqual(got, expected, `${name} ${freq === null ? 'DC' : `AC ${freq}`}`);
      compared += expected.length;
    }
  }
  assert.ok(compared > 50, 'the descriptions hold findings to compare');
});

test('a finding names its element, and a short circuit every element of its loop', async () => {
  const text = 'E1 1,2 1,1 10\nW1 1,2 2,2\nW2 2,2 1,1\nR1 1,2 1,1 10k\nG1 1,1\n';
  const found = await z.check(text);
  const short = found.find((f) => f.code === 'short-circuit');
  assert.equal(short.element, 'E1');
  assert.deepEqual([...short.elements].sort(), ['E1', 'W1', 'W2']);
  const value = found.find((f) => f.code === 'value-read-in-part');
  assert.deepEqual([value.line, value.column, value.severity, value.element], [4, 12, 'warning', 'R1']);
  const rc = 'E1 1,2 1,1 1\nR1 1,2 1,1 5\nC1 1,2 1,1 1u\nG1 1,1\n';
  assert.deepEqual((await z.check(rc, 50)).map((f) => [f.element, f.code]), [['C1', 'value-read-in-part']],
                   'C values count in AC');
  assert.deepEqual(await z.check(rc), [], 'and not in DC');
  const whole = (await z.check('R1 1,2 1,1 5\n')).find((f) => f.code === 'no-ground');
  assert.deepEqual([whole.line, whole.column, whole.element], [null, null, null]);
});
