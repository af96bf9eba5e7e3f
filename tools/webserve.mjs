// Serves a built site on 127.0.0.1 for the browser tests and `web.sh serve`:
// files only (no listings), below the site's folder only, with the types a
// browser needs for WebAssembly, the manifest and the service worker, and
// the page's Content-Security-Policy also as a header (with the framing rule
// that only a header can carry). Text and WebAssembly travel compressed, as
// real hosts send them: Brotli or gzip, whichever the browser's
// Accept-Encoding prefers, each made once per file version, as a host that
// keeps its files precompressed does. Like many static hosts, it can answer
// one of a page's two addresses with a redirect to the other:
// "index-to-folder" sends …/index.html to …/ (301), "folder-to-index" sends
// …/ to …/index.html (308), the query kept.
//
//   node tools/webserve.mjs SITE_DIR [PORT] [--redirect=MODE]   (PORT 0: any free port)
// Prints "Serving SITE_DIR at http://127.0.0.1:PORT/" once it listens.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import zlib from 'node:zlib';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
};
// Images arrive compressed already.
const COMPRESSED_TYPES = new Set(['.html', '.js', '.css', '.wasm', '.webmanifest', '.svg']);
export const isCompressedType = (file) => COMPRESSED_TYPES.has(path.extname(file));

// Each file's compressed bodies are kept for as long as the file is
// unchanged: compressing on every request would add the server's work to
// the figures that time a page's load.
const CODINGS = {
  br: (body) => zlib.brotliCompressSync(body, {
    params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: body.length },
  }),
  gzip: (body) => zlib.gzipSync(body, { level: 9 }),
};
const compressedCache = new Map();

function compressed(file, stat, body, coding) {
  const key = `${coding} ${file}`;
  const version = `${stat.size} ${stat.mtimeMs}`;
  const cached = compressedCache.get(key);
  if (cached && cached.version === version)
    return cached.body;
  const made = CODINGS[coding](body);
  compressedCache.set(key, { version, body: made });
  return made;
}

// The coding the request accepts that we prefer (Brotli, then gzip), or
// null for the file as it is. An encoding listed with q=0 is refused.
export function chooseCoding(acceptEncoding) {
  const accepted = new Map();
  for (const part of String(acceptEncoding || '').split(',')) {
    const [name, ...parameters] = part.trim().toLowerCase().split(';');
    if (!name)
      continue;
    const q = parameters.map((p) => /^\s*q=([\d.]+)\s*$/.exec(p)).find(Boolean);
    accepted.set(name, q ? Number(q[1]) : 1);
  }
  for (const coding of Object.keys(CODINGS)) {
    const q = accepted.has(coding) ? accepted.get(coding) : accepted.get('*');
    if (q !== undefined && q > 0)
      return coding;
  }
  return null;
}

// The policy that the site's index.html carries in its <meta>: it names its
// script and style sheet by their digests, which change with every build, so
// it is read afresh for each response, from the page of the file's folder or
// of the nearest folder above it (a folder may hold a site of its own).
function pagePolicy(base, file) {
  let page = '';
  for (let folder = path.dirname(file); ; folder = path.dirname(folder)) {
    try {
      page = fs.readFileSync(path.join(folder, 'index.html'), 'utf8');
      break;
    } catch {
      // No page here: look further up, as far as the served folder.
    }
    if (folder === base || !folder.startsWith(base))
      break;
  }
  const meta = /<meta http-equiv="Content-Security-Policy" content="([^"]*)"/.exec(page);
  return (meta ? meta[1] + '; ' : '') + "frame-ancestors 'none'";
}

export const REDIRECTS = ['index-to-folder', 'folder-to-index'];

// The address a redirecting host sends the request to, or null.
function redirectOf(mode, address) {
  if (mode === 'index-to-folder' && address.pathname.endsWith('/index.html'))
    return { status: 301, location: address.pathname.slice(0, -'index.html'.length) + address.search };
  if (mode === 'folder-to-index' && address.pathname.endsWith('/'))
    return { status: 308, location: address.pathname + 'index.html' + address.search };
  return null;
}

// Options: `host` (127.0.0.1), `redirect` (one of REDIRECTS, or none), and
// `onRequest`, called with each request's path before it is answered.
export function serveSite(root, port = 0, { host = '127.0.0.1', redirect = null, onRequest = null } = {}) {
  if (redirect !== null && !REDIRECTS.includes(redirect))
    throw new Error(`no redirect mode "${redirect}"`);
  const base = fs.realpathSync(root);
  const server = http.createServer((request, response) => {
    let name;
    let address;
    try {
      address = new URL(request.url, 'http://localhost');
      name = decodeURIComponent(address.pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    if (name.includes('\0')) {
      response.writeHead(400).end();
      return;
    }
    onRequest?.(address.pathname);
    const moved = redirectOf(redirect, address);
    if (moved !== null) {
      response.writeHead(moved.status, { Location: moved.location, 'Cache-Control': 'no-cache' }).end();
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
        let stat;
        try {
          stat = readError ? null : fs.statSync(real);
        } catch {
          stat = null;
        }
        if (readError || stat === null) {
          response.writeHead(404, { 'Content-Type': 'text/plain' }).end('Not found\n');
          return;
        }
        const extension = path.extname(real);
        const headers = {
          'Content-Type': TYPES[extension] || 'application/octet-stream',
          'Cache-Control': 'no-cache',
          'Content-Security-Policy': pagePolicy(base, real),
          'X-Content-Type-Options': 'nosniff',
        };
        if (COMPRESSED_TYPES.has(extension)) {
          headers['Vary'] = 'Accept-Encoding';
          const coding = chooseCoding(request.headers['accept-encoding']);
          if (coding !== null) {
            body = compressed(real, stat, body, coding);
            headers['Content-Encoding'] = coding;
          }
        }
        headers['Content-Length'] = body.length;
        response.writeHead(200, headers);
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
  const options = process.argv.slice(2).filter((argument) => argument.startsWith('--'));
  const [root, port] = process.argv.slice(2).filter((argument) => !argument.startsWith('--'));
  const redirect = options.map((option) => /^--redirect=(.*)$/.exec(option)).find(Boolean);
  if (!root || options.length > (redirect ? 1 : 0) || (redirect && !REDIRECTS.includes(redirect[1]))) {
    console.error(`usage: node tools/webserve.mjs SITE_DIR [PORT] [--redirect=${REDIRECTS.join('|')}]`);
    process.exit(2);
  }
  serveSite(root, Number(port ?? 8080), { redirect: redirect ? redirect[1] : null }).then((server) => {
    console.log(`Serving ${root} at http://127.0.0.1:${server.address().port}/`);
  }, (error) => {
    console.error(`Cannot serve on 127.0.0.1:${port ?? 8080}: ${error.message}`);
    process.exit(1);
  });
}
