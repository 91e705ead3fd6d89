// Values as students write them, in node: each prefix, unit and phasor form
// becomes the decimal text that the reader reads whole as the same number,
// and what cannot be read is refused with its reason.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { number_text, value_read } from '../page/values.js';

test('prefixes, decimals after a prefix and units give the plain number', () => {
  const cases = [
    ['R', '10k', '10000'], ['R', '4k7', '4700'], ['R', '2.2meg', '2200000'], ['R', '1M', '1e+06'],
    ['C', '100n', '1e-07'], ['C', '10u', '1e-05'], ['C', '10µ', '1e-05'], ['C', '10μF', '1e-05'],
    ['L', '1.5m', '0.0015'], ['L', '2.2mH', '0.0022'], ['C', '3p', '3e-12'], ['R', '4R7', '4.7'],
    ['R', '10kΩ', '10000'], ['R', '1k ohm', '1000'], ['R', '470', '470'], ['R', '1e3', '1e3'],
    ['R', '.5', '.5'], ['R', '-5', '-5'], ['V', '1e6', '1e6'], ['R', ' 470 ', '470'], ['E', '12V', '12'], ['V', '1meg', '1e+06'], ['A', '0.1', '0.1'],
    ['R', '1.5e3k', '1500000'], ['C', '0.1u', '1e-07'], ['R', '100k', '1e+05'],
  ];
  for (const [kind, typed, written] of cases)
    assert.deepEqual(value_read(kind, typed), { text: written }, `${kind} ${typed}`);
});

test('the written text reads back as the same double (decimal scaling, no second rounding)', () => {
  // 10u must be the double nearest to 1e-5, not 10 * 1e-6.
  assert.notEqual(10 * 1e-6, 1e-5);
  for (const [kind, typed, meant] of [['C', '10u', 1e-5], ['C', '4.7n', 4.7e-9], ['R', '4k7', 4700], ['C', '33p', 3.3e-11]])
    assert.equal(Number(value_read(kind, typed).text), meant, typed);
  for (const x of [1e-7, 0.1 + 0.2, 123456789012345680000, 5e-324, 1.7976931348623157e308, -2.5e-10, 100, 1e21]) {
    const text = number_text(x);
    assert.equal(Number(text), x, text);
    assert.match(text, /^-?(\d+(\.\d+)?|\d(\.\d+)?e[+-]\d{2,3})$/, 'a text the reader reads whole');
  }
  assert.equal(number_text(10000), '10000', 'fixed on a tie with 1e+04');
  assert.equal(number_text(123456789012345680000), '123456789012345683968', 'a whole number exactly');
});

test('AC source values in any common form become the reader\'s pair re,im', () => {
  const cases = [
    ['3+4j', '3,4'], ['3-4j', '3,-4'], ['3+j4', '3,4'], ['-4j', '0,-4'], ['j', '0,1'], ['3,4', '3,4'],
    ['5∠30°', '4.330127018922194,2.5'], ['5<30', '4.330127018922194,2.5'], ['5∠90', '0,5'], ['5∠0', '5'],
    ['1e-3+2e+3j', '0.001,2000'], ['10', '10'], ['1k,2k', '1000,2000'],
  ];
  for (const [typed, written] of cases) assert.deepEqual(value_read('E', typed), { text: written }, typed);
  for (const typed of ['3+4j', '5∠30°', '1.23456789e-5+9.87654321e-7j'])
    assert.ok(value_read('E', typed).text.length <= 22, 'fits the reader\'s value');
});

test('what cannot be read is refused with the reason; an ideal meter has no value', () => {
  const refused = [
    ['R', '10kk', /"k" after the number/], ['R', 'abc', /not a number/], ['R', '', /value is needed/],
    ['C', '10uH', /unit, if any, is F/], ['R', '1e400', /beyond/],
    ['R', '4,7', /after the number .*; a decimal is written with a point: 4\.7$/],
    ['E', '5∠x', /angle/], ['E', '3+4k', /after the number/], ['L', '   ', /value is needed/],
  ];
  for (const [kind, typed, why] of refused) {
    const read = value_read(kind, typed);
    assert.equal(read.text, undefined, `${kind} ${typed} writes nothing`);
    assert.match(read.error, why, `${kind} ${typed}`);
  }
  assert.deepEqual(value_read('V', ''), { text: '' });
  assert.deepEqual(value_read('A', ' '), { text: '' });
});
