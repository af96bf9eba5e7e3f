import { consoleOfMiniBrowser } from './tests/web/engines.mjs';
const lines = await consoleOfMiniBrowser('http://127.0.0.1:8940/', new Promise(r => setTimeout(r, 3000)));
console.log(lines);
