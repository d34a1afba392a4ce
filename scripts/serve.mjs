// A small static web server for the built page: node scripts/serve.mjs DIR [PORT] serves DIR
// on localhost (PORT, default 8000; 0 picks a free one). Also imported by the browser test.
//
// GET and HEAD only (405 otherwise). A path that does not decode is 400, one that climbs out
// of DIR (a ".." segment, however it is escaped) is 403, anything that is not a plain file in
// DIR (a missing file, a folder without index.html, a hidden file) is 404; no request stops
// the server. Text and wasm go out gzip-compressed to clients that accept it, each file
// compressed once and kept until it changes.
import {createServer} from 'node:http';
import {readFile, stat} from 'node:fs/promises';
import {extname, join, resolve, sep} from 'node:path';
import {pathToFileURL} from 'node:url';
import {gzip} from 'node:zlib';
import {promisify} from 'node:util';

const gzipAsync = promisify(gzip);

// Content type, and whether compressing pays.
const kTypes = {
  '.html': ['text/html; charset=utf-8', true],
  '.js': ['text/javascript; charset=utf-8', true],
  '.mjs': ['text/javascript; charset=utf-8', true],
  '.css': ['text/css; charset=utf-8', true],
  '.wasm': ['application/wasm', true],
  '.webmanifest': ['application/manifest+json', true],
  '.json': ['application/json', true],
  '.svg': ['image/svg+xml', true],
  '.txt': ['text/plain; charset=utf-8', true],
  '.png': ['image/png', false],
};

class HttpError extends Error {
  constructor(status) {
    super(String(status));
    this.status = status;
  }
}

// The request target's path as file-name segments under the root, or an HttpError: 400 for a
// target that is not an absolute path or whose escapes do not decode to UTF-8 (or decode to a
// NUL), 403 for a ".." segment. Both slashes separate segments, as on any system the folder
// may be copied to.
function pathSegments(target) {
  const path = target.split(/[?#]/, 1)[0];
  if (!path.startsWith('/')) throw new HttpError(400);
  let decoded;
  try {
    decoded = decodeURIComponent(path);
  } catch {
    throw new HttpError(400);
  }
  if (decoded.includes('\0')) throw new HttpError(400);
  const segments = decoded.split(/[/\\]/).filter((s) => s !== '' && s !== '.');
  if (segments.includes('..')) throw new HttpError(403);
  if (decoded.endsWith('/') || decoded.endsWith('\\')) segments.push('index.html');
  return segments;
}

// Whether the client takes gzip: named in Accept-Encoding (or, when not named, "*") with a q
// above 0.
function acceptsGzip(header) {
  const q = new Map();
  for (const item of (header || '').split(',')) {
    const [coding, ...params] = item.split(';').map((part) => part.trim().toLowerCase());
    const weight = params.find((p) => p.startsWith('q='));
    q.set(coding, weight ? Number(weight.slice(2)) : 1);
  }
  return (q.has('gzip') ? q.get('gzip') : q.get('*')) > 0;
}

// Starts serving `dir` on 127.0.0.1:`port`; resolves to the server once it listens.
export function serve(dir, port = 8000) {
  const root = resolve(dir);
  const compressed = new Map();  // file -> {mtimeMs, size, body}

  async function gzipped(file, info, body) {
    const kept = compressed.get(file);
    if (kept && kept.mtimeMs === info.mtimeMs && kept.size === info.size) return kept.body;
    const packed = await gzipAsync(body, {level: 9});
    compressed.set(file, {mtimeMs: info.mtimeMs, size: info.size, body: packed});
    return packed;
  }

  async function answer(request, response) {
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405, {'Allow': 'GET, HEAD', 'Content-Type': 'text/plain'});
      response.end('method not allowed\n');
      return;
    }
    const segments = pathSegments(request.url);
    if (segments.some((s) => s.startsWith('.'))) throw new HttpError(404);
    const file = join(root, ...segments);
    if (!file.startsWith(root + sep)) throw new HttpError(403);
    let info;
    let body;
    try {
      info = await stat(file);
      if (!info.isFile()) throw new HttpError(404);
      body = await readFile(file);
    } catch {
      throw new HttpError(404);
    }
    const [type, compressible] = kTypes[extname(file)] || ['application/octet-stream', false];
    const headers = {'Content-Type': type, 'Cache-Control': 'no-cache'};
    if (compressible) {
      headers['Vary'] = 'Accept-Encoding';
      if (acceptsGzip(request.headers['accept-encoding'])) {
        body = await gzipped(file, info, body);
        headers['Content-Encoding'] = 'gzip';
      }
    }
    headers['Content-Length'] = body.length;
    response.writeHead(200, headers);
    response.end(request.method === 'HEAD' ? undefined : body);
  }

  const server = createServer((request, response) => {
    answer(request, response).catch((error) => {
      const status = error instanceof HttpError ? error.status : 500;
      if (status === 500) console.error(`${request.method} ${request.url}: ${error.message}`);
      if (response.headersSent) {
        response.destroy();
        return;
      }
      const text = {400: 'bad request', 403: 'forbidden', 404: 'not found'}[status] || 'error';
      response.writeHead(status, {'Content-Type': 'text/plain'});
      response.end(request.method === 'HEAD' ? undefined : `${text}\n`);
    });
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', () => done(server));
  });
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [dir, port = '8000'] = process.argv.slice(2);
  if (!dir || !/^\d+$/.test(port)) {
    console.error('usage: node scripts/serve.mjs DIR [PORT]');
    process.exit(2);
  }
  serve(dir, Number(port)).then(
    (server) => console.log(`serving ${dir} on http://localhost:${server.address().port}/`),
    (error) => {
      console.error(`cannot serve on port ${port}: ${error.message}`);
      process.exit(1);
    });
}
