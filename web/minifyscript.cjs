// Minifies what the site carries: reads the file given first and writes the
// result to the second. Scripts go through Debian's node-terser, found
// through NODE_PATH (/usr/share/nodejs); a style sheet (.css) and a drawing
// (.svg) lose their comments and the blanks that separate nothing, and a
// manifest (.webmanifest) is written again as JSON without blanks.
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

// A drawing loses its comments and the blanks between its elements and
// inside its attributes' lists of numbers; its text is its <title> alone.
function minifyDrawing(drawing) {
  return drawing
    .replace(/<!--[\s\S]*?-->/g, '')
    .replace(/>\s+</g, '><')
    .replace(/\s+/g, ' ')
    .trim();
}

if (input.endsWith('.css')) {
  fs.writeFileSync(output, minifyStyle(text));
} else if (input.endsWith('.svg')) {
  fs.writeFileSync(output, minifyDrawing(text));
} else if (input.endsWith('.webmanifest')) {
  fs.writeFileSync(output, JSON.stringify(JSON.parse(text)));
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
