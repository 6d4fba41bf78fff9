// SPDX-License-Identifier: MIT
// The site over HTTP as hosts and networks give it: a plain static host (no cache headers,
// files dated some days back, as many hosts send them), and at the test's word one that
// takes each connection and never answers, one that answers after a delay, or a hotel's
// login page answering every request with 200. Each request is logged with its time.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');

const types = {'.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.png': 'image/png',
               '.wasm': 'application/wasm', '.webmanifest': 'application/manifest+json'};
const loginPage = '<!doctype html><title>Wi-Fi</title><p>Please log in to the hotel Wi-Fi</p>';

// mode: 'plain', 'hang', 'slow' (delayMs), 'login'; lastModifiedDays: the files' date;
// headers: more headers for every file.
function serve(dir, {lastModifiedDays = 0, headers: extraHeaders = {}} = {}) {
  const hung = new Set();
  const server = http.createServer((req, res) => {
    const name = path.normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)).replace(/^\/+/, '');
    server.log.push({name: name || 'index.html', at: Date.now()});
    if (server.mode === 'hang') {
      hung.add(res);
      return;
    }
    if (server.mode === 'login') {
      res.writeHead(200, {'Content-Type': 'text/html'});
      res.end(loginPage);
      return;
    }
    const reply = () => {
      const file = path.join(dir, name || 'index.html');
      if (!file.startsWith(dir) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
        res.writeHead(404);
        res.end();
        return;
      }
      const headers = {'Content-Type': types[path.extname(file)] || 'application/octet-stream', ...extraHeaders};
      if (lastModifiedDays) headers['Last-Modified'] = new Date(Date.now() - lastModifiedDays * 86400e3).toUTCString();
      res.writeHead(200, headers);
      fs.createReadStream(file).pipe(res);
    };
    if (server.mode === 'slow') setTimeout(reply, server.delayMs);
    else reply();
  });
  server.mode = 'plain';
  server.delayMs = 2000;
  server.log = [];
  server.loginPage = loginPage;
  // Lets the hung requests go (as the network would at last) and stops.
  server.stop = () => {
    for (const res of hung) res.destroy();
    const closed = new Promise(resolve => server.close(resolve));
    server.closeAllConnections();
    return closed;
  };
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => {
    server.origin = `http://127.0.0.1:${server.address().port}`;
    resolve(server);
  }));
}

module.exports = {serve};
