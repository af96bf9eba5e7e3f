// Checks that the page's core asks nothing of its loader that the page's
// script does not give: its own "page" imports (web/pageimports.h), and of
// the C library's runtime only what web/site/brenvix.js implements. The
// linker would name any other runtime function an undefined symbol, but it
// cannot tell the page's imports from those, so the site's assembly asks here.
//   node web/checkcoreimports.cjs brenvix-core.wasm
'use strict';
const fs = require('fs');

const RUNTIME = new Set(['abort']);
const file = process.argv[2];
const unknown = WebAssembly.Module.imports(new WebAssembly.Module(fs.readFileSync(file)))
  .filter(({ module, name }) => !(module === 'page' || (module === 'env' && RUNTIME.has(name))))
  .map(({ module, name }) => `${module}.${name}`);
if (unknown.length > 0) {
  console.error(`${file} needs what the page does not give it: ${unknown.join(', ')}`);
  process.exit(1);
}
