// Minifies what the site carries: reads the file given first and writes the
// result to the second. Scripts go through Debian's node-terser, found
// through NODE_PATH (/usr/share/nodejs); a style sheet (.css) loses its
// comments and the blanks that separate nothing.
//   node web/minifyscript.cjs IN OUT
'use strict';
const fs = require('fs');

const [input, output] = process.argv.slice(2);
const text = fs.readFileSync(input, 'utf8');

// Our style sheets hold no strings or escapes with "/*", braces, colons,
// semicolons or commas in them, and no calc(), whose blanks around + and -
// matter: removing the blanks next to those characters keeps every rule.
function minifyStyle(sheet) {
  return sheet
    .replace(/\/\*[\s\S]*?\*\//g, '')
    .replace(/\s+/g, ' ')
    .replace(/\s*([{};,])\s*/g, '$1')
    .replace(/:\s+/g, ':')
    .replace(/;}/g, '}')
    .trim();
}

if (input.endsWith('.css')) {
  fs.writeFileSync(output, minifyStyle(text));
} else {
  const { minify } = require('terser');
  minify(text, {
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
}
