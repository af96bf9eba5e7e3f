// Minifies the page's script for the page: reads it from the file given
// first and writes the result to the second. Debian's node-terser, found
// through NODE_PATH (/usr/share/nodejs).
//   node web/minifyscript.cjs IN OUT
'use strict';
const fs = require('fs');
const { minify } = require('terser');

const [input, output] = process.argv.slice(2);
minify(fs.readFileSync(input, 'utf8'), {
  ecma: 2020,
  compress: { passes: 2 },
  mangle: true,
  format: { ascii_only: true },
}).then((result) => {
  fs.writeFileSync(output, result.code);
}, (error) => {
  console.error(`${input}: ${error.message}`);
  process.exit(1);
});
