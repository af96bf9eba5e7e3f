// Serves a built site on 127.0.0.1 for the browser tests and `web.sh serve`:
// files only (no listings), below the site's folder only, with the types a
// browser needs for WebAssembly, the manifest and the service worker, and
// the page's Content-Security-Policy also as a header (with the framing rule
// that only a header can carry).
//
//   node tools/webserve.mjs SITE_DIR [PORT]     (PORT 0: any free port)
// Prints "Serving SITE_DIR at http://127.0.0.1:PORT/" once it listens.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
};
// The policy that the site's index.html carries in its <meta>: it names its
// script and style sheet by their digests, which change with every build, so
// it is read afresh for each response.
function pagePolicy(base) {
  let page = '';
  try {
    page = fs.readFileSync(path.join(base, 'index.html'), 'utf8');
  } catch {
    // No page: no policy but the framing rule.
  }
  const meta = /<meta http-equiv="Content-Security-Policy" content="([^"]*)"/.exec(page);
  return (meta ? meta[1] + '; ' : '') + "frame-ancestors 'none'";
}

export function serveSite(root, port = 0, host = '127.0.0.1') {
  const base = fs.realpathSync(root);
  const server = http.createServer((request, response) => {
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    if (name.includes('\0')) {
      response.writeHead(400).end();
      return;
    }
    if (name.endsWith('/'))
      name += 'index.html';
    const file = path.join(base, path.normalize(name));
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    fs.realpath(file, (error, real) => {
      if (error || (real !== base && !real.startsWith(base + path.sep))) {
        response.writeHead(404, { 'Content-Type': 'text/plain' }).end('Not found\n');
        return;
      }
      fs.readFile(real, (readError, body) => {
        if (readError) {
          response.writeHead(404, { 'Content-Type': 'text/plain' }).end('Not found\n');
          return;
        }
        response.writeHead(200, {
          'Content-Type': TYPES[path.extname(real)] || 'application/octet-stream',
          'Content-Length': body.length,
          'Cache-Control': 'no-cache',
          'Content-Security-Policy': pagePolicy(base),
          'X-Content-Type-Options': 'nosniff',
        });
        response.end(request.method === 'HEAD' ? undefined : body);
      });
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

if (process.argv[1] && import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [root, port] = process.argv.slice(2);
  if (!root) {
    console.error('usage: node tools/webserve.mjs SITE_DIR [PORT]');
    process.exit(2);
  }
  serveSite(root, Number(port ?? 8080)).then((server) => {
    console.log(`Serving ${root} at http://127.0.0.1:${server.address().port}/`);
  }, (error) => {
    console.error(`Cannot serve on 127.0.0.1:${port ?? 8080}: ${error.message}`);
    process.exit(1);
  });
}
