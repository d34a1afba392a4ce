// The page's server (scripts/serve.mjs) against what a network may send it, over raw TCP so
// that nothing on the client side cleans the request up: every request gets its status, the
// files come out whole (gzip-compressed where asked and worth it), nothing outside the folder
// ever comes out, and the server answers on after each one.
//
// node serve_test.mjs WORK_DIR
import {mkdirSync, writeFileSync} from 'node:fs';
import {connect} from 'node:net';
import {join} from 'node:path';
import {gunzipSync} from 'node:zlib';

import {serve} from '../scripts/serve.mjs';

const work = process.argv[2];
const site = join(work, 'site');
mkdirSync(join(site, 'sub'), {recursive: true});
mkdirSync(join(site, 'with-index'), {recursive: true});
const secret = 'the file beside the site';
writeFileSync(join(work, 'secret.txt'), secret);
const files = {
  'index.html': '<!doctype html><title>tile9</title>\n'.repeat(40),
  'page.js': 'export const line = "a line of the page\'s script";\n'.repeat(200),
  'tile9.wasm': Buffer.concat([Buffer.from([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]), Buffer.alloc(4000, 7)]),
  'icon-32.png': Buffer.alloc(3000, 1),
  'with-index/index.html': '<p>inner</p>\n',
  '.tile9-site': 'index.html\n',
};
for (const [name, content] of Object.entries(files)) writeFileSync(join(site, name), content);

const server = await serve(site, 0);
const port = server.address().port;

// One request as raw bytes; resolves to {status, headers, body} once the server closes.
function request(method, target, headers = {}) {
  return new Promise((done, fail) => {
    const socket = connect(port, '127.0.0.1');
    const chunks = [];
    socket.on('data', (chunk) => chunks.push(chunk));
    socket.on('error', fail);
    socket.on('end', () => {
      const raw = Buffer.concat(chunks);
      const split = raw.indexOf('\r\n\r\n');
      if (split < 0) return fail(new Error(`${method} ${target}: no answer`));
      const [statusLine, ...lines] = raw.subarray(0, split).toString('latin1').split('\r\n');
      const head = {};
      for (const line of lines) {
        const colon = line.indexOf(':');
        head[line.slice(0, colon).toLowerCase()] = line.slice(colon + 1).trim();
      }
      done({status: Number(statusLine.split(' ')[1]), headers: head, body: raw.subarray(split + 4)});
    });
    const extra = Object.entries(headers).map(([k, v]) => `${k}: ${v}\r\n`).join('');
    socket.write(`${method} ${target} HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n${extra}\r\n`);
  });
}

let failures = 0;
function expect(ok, what) {
  if (!ok) {
    failures++;
    console.log(`FAIL: ${what}`);
  }
}

// Requests that cannot be served: [method, target, status].
const refused = [
  ['GET', '/%', 400],
  ['GET', '/%zz', 400],
  ['GET', '/page.js%', 400],
  ['GET', '/%c0%ae%c0%ae/secret.txt', 400],  // an overlong "..": not UTF-8
  ['GET', '/index.html%00.png', 400],
  ['GET', 'page.js', 400],
  ['GET', '/../secret.txt', 403],
  ['GET', '/sub/../../secret.txt', 403],
  ['GET', '/%2e%2e/secret.txt', 403],
  ['GET', '/%2E%2E%2Fsecret.txt', 403],
  ['GET', '/.%2e/secret.txt', 403],
  ['GET', '/%2e./secret.txt', 403],
  ['GET', '/sub/..%2f..%2fsecret.txt', 403],
  ['GET', '/..%5csecret.txt', 403],
  ['GET', '/..\\secret.txt', 403],
  ['HEAD', '/../secret.txt', 403],
  ['GET', '/%252e%252e/secret.txt', 404],  // escaped twice: a name, not a climb
  ['GET', '/missing.js', 404],
  ['GET', '/sub', 404],
  ['GET', '/sub/', 404],
  ['GET', '/.tile9-site', 404],
  ['POST', '/', 405],
  ['PUT', '/page.js', 405],
  ['DELETE', '/page.js', 405],
  ['OPTIONS', '*', 405],
];
for (const [method, target, status] of refused) {
  const answer = await request(method, target);
  expect(answer.status === status, `${method} ${target}: ${answer.status}, not ${status}`);
  expect(!answer.body.includes(secret), `${method} ${target}: the file outside the site came out`);
  if (status === 405) expect(answer.headers.allow === 'GET, HEAD', `${method}: Allow is '${answer.headers.allow}'`);
  const after = await request('GET', '/');
  expect(after.status === 200, `after ${method} ${target} the server answers ${after.status}`);
}

// Files served: [target, file, type, Accept-Encoding, compressed].
const served = [
  ['/', 'index.html', 'text/html; charset=utf-8', 'gzip, deflate, br', true],
  ['/with-index/', 'with-index/index.html', 'text/html; charset=utf-8', '', false],
  ['/page.js?v=1', 'page.js', 'text/javascript; charset=utf-8', 'gzip', true],
  ['/page.js', 'page.js', 'text/javascript; charset=utf-8', '', false],
  ['/page.js', 'page.js', 'text/javascript; charset=utf-8', 'gzip;q=0, identity', false],
  ['/page.js', 'page.js', 'text/javascript; charset=utf-8', '*', true],
  ['/page.js', 'page.js', 'text/javascript; charset=utf-8', '*, gzip;q=0', false],
  ['/%70age.js', 'page.js', 'text/javascript; charset=utf-8', 'GZIP;q=0.5', true],
  ['/tile9.wasm', 'tile9.wasm', 'application/wasm', 'gzip', true],
  ['/icon-32.png', 'icon-32.png', 'image/png', 'gzip', false],
];
for (const [target, name, type, encoding, compressed] of served) {
  const what = `GET ${target} (Accept-Encoding '${encoding}')`;
  const answer = await request('GET', target, encoding ? {'Accept-Encoding': encoding} : {});
  expect(answer.status === 200, `${what}: ${answer.status}`);
  expect(answer.headers['content-type'] === type, `${what}: type ${answer.headers['content-type']}`);
  expect((answer.headers['content-encoding'] === 'gzip') === compressed,
         `${what}: Content-Encoding '${answer.headers['content-encoding']}'`);
  expect(Number(answer.headers['content-length']) === answer.body.length, `${what}: Content-Length`);
  const body = compressed ? gunzipSync(answer.body) : answer.body;
  expect(body.equals(Buffer.from(files[name])), `${what}: not the file's bytes`);
  if (compressed) expect(answer.body.length < body.length / 4, `${what}: ${answer.body.length} bytes, hardly compressed`);

  const head = await request('HEAD', target, encoding ? {'Accept-Encoding': encoding} : {});
  expect(head.status === 200 && head.body.length === 0, `HEAD ${target}: ${head.status}, ${head.body.length} bytes`);
  expect(head.headers['content-length'] === answer.headers['content-length'] &&
         head.headers['content-encoding'] === answer.headers['content-encoding'],
         `HEAD ${target}: not the headers of GET`);
}

// A file changed on disk is compressed anew, not served from what was kept of it.
writeFileSync(join(site, 'page.js'), 'export const changed = true;\n'.repeat(300));
const changed = await request('GET', '/page.js', {'Accept-Encoding': 'gzip'});
expect(gunzipSync(changed.body).toString() === 'export const changed = true;\n'.repeat(300),
       'a changed file is served as it was');

server.close();
if (failures) process.exit(1);
console.log(`${refused.length} refused requests and ${served.length} served files as they should be`);
