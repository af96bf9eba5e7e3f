// brenvix-mix compiled to WebAssembly and run by Node (build/web/cli/): every
// number example of the calculator's rules through its batch, and the same
// output as the native program, byte for byte, on one generated batch and on
// single conversions, with the "." and the "," locale.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const webMix = process.env.BRENVIX_WEB_MIX || path.join(root, 'build/web/cli/brenvix-mix');
const nativeMix = process.env.BRENVIX_NATIVE_MIX
  || ['release', 'debug', 'asan'].map((preset) => path.join(root, `build/${preset}/bin/brenvix-mix`))
    .find((file) => fs.existsSync(file));
// The "," locale that the native tests compile into the build tree.
const locpath = nativeMix && path.join(path.dirname(path.dirname(nativeMix)), 'locales');
const commaLocale = locpath && fs.existsSync(path.join(locpath, 'de_DE.UTF-8'))
  ? { LOCPATH: locpath, LC_ALL: 'de_DE.UTF-8' } : null;

function run(program, args, input = '', env = {}) {
  const result = spawnSync(program, args, {
    input,
    env: { PATH: process.env.PATH, LC_ALL: 'C', ...env },
    maxBuffer: 1 << 30,
  });
  if (result.error)
    throw result.error;
  return { status: result.status, stdout: result.stdout, stderr: result.stderr };
}

const invalid = (text) => `error\tEConvertError\t'${text}' is not a valid floating point value`;

// [ratio, field, text, answer]
const EXAMPLES = [
  ...[
    ['1', 'ok\t2.56'], ['2.5', 'ok\t6.4'], ['-1', 'ok\t-2.56'], ['1e2', 'ok\t256'], ['1e+2', 'ok\t256'],
    ['.5', 'ok\t1.28'], [' 1', 'ok\t2.56'], ['1 ', 'ok\t2.56'], ['+1', 'ok\t2.56'], ['1.', 'ok\t2.56'],
    ['1e', 'ok\t2.56'], ['.', 'ok\t0'], ['-.', 'ok\t0'], ['0', 'ok\t0'], ['-0', 'ok\t0'],
    ['1e500', 'ok\t2.56E500'], ['1e1000', 'ok\t2.56E1000'], ['1e-4900', 'ok\t2.56E-4900'], ['1e-4940', 'ok\t0'],
    ...['e1', '- 1', '--1', '0x10', '1,5', ' ', '1e5000', '1e4933'].map((text) => [text, invalid(text)]),
    ['', 'empty'],
  ].map(([text, answer]) => ['50', 'fuel-gal', text, answer]),
  ['50', 'oil-oz', '2.56', 'ok\t1'],
  ['50', 'oil-oz', '1', 'ok\t0.390625'],
  ['40', 'fuel-l', '5', 'ok\t125'],
  ['40', 'oil-ml', '125', 'ok\t5'],
  ['32', 'fuel-gal', '1', 'ok\t4'],
  ['40', 'fuel-gal', '1', 'ok\t3.2'],
  ['3', 'fuel-gal', '1', 'ok\t42.6666666666667'],
  ['7', 'fuel-gal', '1', 'ok\t18.2857142857143'],
  ['3', 'fuel-l', '1', 'ok\t333.333333333333'],
  ['6', 'fuel-l', '1', 'ok\t166.666666666667'],
  ['-50', 'fuel-gal', '1', 'ok\t-2.56'],
  ['128', 'fuel-gal', '0.0001', 'ok\t0.0001'],
  ['128', 'fuel-gal', '0.00001', 'ok\t1E-5'],
  ['128', 'fuel-gal', '0.0000078125', 'ok\t7.8125E-6'],
  ['128', 'fuel-gal', '0.0009999999999999999', 'ok\t0.001'],
  ['1', 'fuel-gal', '1e12', 'ok\t128000000000000'],
  ['1', 'fuel-gal', '7812499999999.99', 'ok\t999999999999999'],
  ['1', 'fuel-gal', '7812500000000', 'ok\t1E15'],
  ['1', 'fuel-gal', '1e13', 'ok\t1.28E15'],
  ['128', 'fuel-gal', '1234567890123456', 'ok\t1.23456789012346E15'],
  ['1', 'oil-ml', '0.1', 'ok\t0.0001'],
  ['1', 'oil-ml', '0.01', 'ok\t1E-5'],
  ['0', 'fuel-gal', '1', 'error\tEZeroDivide\tFloating point division by zero'],
  ['0', 'fuel-gal', '0', 'error\tEInvalidOp\tInvalid floating point operation'],
  ['0', 'oil-oz', '5', 'ok\t0'],
  ['1', 'fuel-gal', '1e4930', 'error\tEOverflow\tFloating point overflow'],
  ['1', 'fuel-gal', '1e4929', 'ok\t1.28E4931'],
  ['50', 'fuel-l', '2e4929', 'error\tEOverflow\tFloating point overflow'],
];

const batchOf = (rows) => rows.map(([ratio, field, text]) => `${ratio}\t${field}\t${text}\n`).join('');

test('the WebAssembly companion answers every number example as the window does', () => {
  const result = run(webMix, ['--batch'], batchOf(EXAMPLES));
  assert.equal(result.stderr.toString(), '');
  assert.equal(result.status, 0);
  const answers = result.stdout.toString().split('\n');
  assert.equal(answers.pop(), '');
  assert.equal(answers.length, EXAMPLES.length);
  EXAMPLES.forEach(([ratio, field, text, expected], i) => {
    assert.equal(answers[i], expected, `${ratio}:1 ${field} "${text}"`);
  });
});

test('single conversions: the same output, errors and exit status as the native program', (t) => {
  if (!nativeMix)
    return t.skip('no native brenvix-mix built (build/<preset>/bin)');
  const commands = [
    ['--ratio', '50', '--fuel', '2'],
    ['--ratio', '40', '--oil', '125', '--units', 'metric'],
    ['--ratio', '50', '--fuel', '1', '--units', 'imperial', '--verbose'],
    ['--ratio', '0', '--fuel', '1'],
    ['--ratio', '50', '--fuel', '1,5'],
    ['--ratio', '4a', '--fuel', '1'],
    ['--ratio', '50'],
    ['--frobnicate'],
    ['--version'],
    ['--help'],
    ['--chart', '--units', 'metric', '--ratios', '25,40,50', '--round', '1'],
    ['--chart', '--format', 'csv', '--totals'],
  ];
  for (const env of [{}, commaLocale].filter(Boolean)) {
    for (const args of [...commands, ['--ratio', '50', '--fuel', '2,5']]) {
      const native = run(nativeMix, args, '', env);
      const web = run(webMix, args, '', env);
      const what = `${env.LC_ALL || 'C'}: brenvix-mix ${args.join(' ')}`;
      assert.equal(web.stdout.toString(), native.stdout.toString(), what);
      assert.equal(web.stderr.toString(), native.stderr.toString(), what);
      assert.equal(web.status, native.status, what);
    }
  }
});

// A generated batch: the examples, then lines over all four fields with
// ratios at and beyond the edges and amount texts of every kind, valid or
// not. The generator is seeded, so every run feeds the same bytes.
function generatedBatch(count) {
  let seed = 20261214;
  const next = (n) => {
    seed = (Math.imul(seed, 1103515245) + 12345) >>> 0;
    return (seed >>> 8) % n;
  };
  const pick = (list) => list[next(list.length)];
  const digits = (n) => Array.from({ length: n }, () => next(10)).join('');
  const ratios = ['0', '1', '-1', '2', '3', '7', '16', '25', '32', '40', '50', '100', '128', '999', '-99',
    '2147483647', '-2147483648', '2147483648', '$FF', 'x1F', '0x7FFFFFFF', '$FFFFFFFF', ' 5', '5 ', '4a', '',
    '1.5', '+7'];
  const fields = ['fuel-gal', 'oil-oz', 'fuel-l', 'oil-ml'];
  const amount = () => {
    switch (next(12)) {
    case 0: return digits(1 + next(3));
    case 1: return `${digits(1 + next(4))}.${digits(next(6))}`;
    case 2: return `${pick(['', '-', '+'])}${digits(1 + next(2))}e${pick(['', '-', '+'])}${digits(1 + next(4))}`;
    case 3: return `.${digits(1 + next(20))}`;
    case 4: return digits(15 + next(30));
    case 5: return `${digits(1 + next(3))},${digits(1 + next(3))}`;
    case 6: return pick(['', ' ', '.', '-', '+', 'e', 'INF', 'NaN', '0x10', '1e4932', '1e-4951', '1e-5000',
      '\\t1', '1\\t', '\\xC3\\xA9', '½', '1\\r', '1\\x00', '٫5', '1e499999', '\\\\']);
    case 7: return `${' '.repeat(next(3))}${digits(1 + next(5))}${' '.repeat(next(3))}`;
    case 8: return `${digits(1 + next(3))}.${digits(1 + next(3))}e-${4900 + next(60)}`;
    case 9: return `${digits(1)}e${4920 + next(20)}`;
    case 10: return `-${digits(next(4))}.${digits(next(4))}`;
    default: return `${digits(next(5))}.${digits(next(12))}`;
    }
  };
  let text = batchOf(EXAMPLES);
  for (let i = 0; i < count; ++i)
    text += `${pick(ratios)}\t${pick(fields)}\t${amount()}${next(50) === 0 ? '\r' : ''}\n`;
  // Malformed lines and a last line without its line feed.
  return text + 'no tabs here\n50\tfuel-pint\t1\n50\tfuel-gal\t1\\q\n50\toil-ml\t5';
}

test('a generated batch gives the native program\'s output byte for byte', (t) => {
  if (!nativeMix)
    return t.skip('no native brenvix-mix built (build/<preset>/bin)');
  const batch = generatedBatch(100000);
  for (const env of [{}, commaLocale].filter(Boolean)) {
    const native = run(nativeMix, ['--batch'], batch, env);
    const web = run(webMix, ['--batch'], batch, env);
    assert.equal(native.status, 0);
    assert.equal(web.status, native.status);
    assert.ok(native.stdout.length > 100000, 'the native program answered');
    if (!web.stdout.equals(native.stdout)) {
      const a = web.stdout.toString().split('\n');
      const b = native.stdout.toString().split('\n');
      const lines = batch.split('\n');
      const i = a.findIndex((line, j) => line !== b[j]);
      assert.fail(`${env.LC_ALL || 'C'}: line ${i + 1} "${lines[i]}": web "${a[i]}", native "${b[i]}"`);
    }
    assert.deepEqual(web.stderr, native.stderr);
  }
});
