#!/usr/bin/env node
// Serves the browser build (build-web/) on 127.0.0.1 and prints the address.
//   node scripts/serve-web.js [--dir build-web] [--port 8080] [--isolate]
// --isolate sends the headers of a cross-origin isolated page (COOP same-origin, COEP
// require-corp): the page then has shared memory and loads the threaded build. Port 0 picks a
// free port. Only files below the folder are served.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const argv = process.argv.slice(2);
const opt = (name, def) => {
  const i = argv.indexOf(name);
  return i >= 0 && i + 1 < argv.length ? argv[i + 1] : def;
};
const root = path.resolve(opt('--dir', path.join(__dirname, '..', 'build-web')));
const port = Number(opt('--port', '8080'));
const isolate = argv.includes('--isolate');
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.json': 'application/json',
  '.png': 'image/png',
};

const server = http.createServer((req, res) => {
  let rel;
  try {
    rel = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
  } catch (e) {
    res.writeHead(400).end('bad request');
    return;
  }
  if (rel.endsWith('/')) rel += 'index.html';
  const file = path.join(root, path.normalize(rel));
  if (file !== root && !file.startsWith(root + path.sep)) {
    res.writeHead(403).end('forbidden');
    return;
  }
  fs.stat(file, (err, st) => {
    if (err || !st.isFile()) {
      res.writeHead(404).end('not found');
      return;
    }
    // Revalidated on every load (no-cache) but answered 304 when unchanged, so a reload takes the
    // pack and the wasm from the browser's cache (and its compiled code cache).
    const etag = `"${st.size.toString(16)}-${Math.floor(st.mtimeMs).toString(16)}"`;
    const headers = {
      'Content-Type': types[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-cache',
      ETag: etag,
    };
    if (isolate) {
      headers['Cross-Origin-Opener-Policy'] = 'same-origin';
      headers['Cross-Origin-Embedder-Policy'] = 'require-corp';
      headers['Cross-Origin-Resource-Policy'] = 'same-origin';
    }
    if (req.headers['if-none-match'] === etag) {
      res.writeHead(304, headers);
      res.end();
      return;
    }
    headers['Content-Length'] = st.size;
    res.writeHead(200, headers);
    if (req.method === 'HEAD') return res.end();
    fs.createReadStream(file).pipe(res);
  });
});
server.listen(port, '127.0.0.1', () => {
  const { port: p } = server.address();
  console.log(`Serving ${root} at http://127.0.0.1:${p}/` + (isolate ? ' (cross-origin isolated)' : ''));
});
