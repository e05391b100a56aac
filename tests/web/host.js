// The browser tests' web host, shared by the test of each engine.
'use strict';

const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const zlib = require('node:zlib');

const kContentTypes = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.png': 'image/png',
  '.txt': 'text/plain', '.json': 'application/json',
};

// A static host as most are configured (nginx, a CDN, a game portal): each
// site under a path of its own, all on one origin. Each site says how its
// files are sent: compressed with gzip or brotli where the browser accepts
// it, with Content-Length giving the compressed size ('gzip', 'br'); plain
// with Content-Length ('plain'); or plain without it ('chunked'). The host
// counts the requests for each path, serves pages of its own (portals that
// embed the game), and can make the next download of a file fail: cut short
// by a connection closed early ('cut'), refused ('refuse'), stopped after half
// its body on a connection left open ('stall'), or ended cleanly after half
// with no Content-Length ('short'). A site may also allow every origin to read
// it (`cors`), as a host serving frames sandboxed without allow-same-origin
// must. Taken offline, it drops every connection as a network that is gone
// does.
//
// A site may carry a test's own script for its page, put at the head of its
// index.html as it is served: engines whose drivers cannot run a script in a
// page before the page's own (WebKit's WebDriver) get their hooks that way.
function startHost() {
  const sites = [];
  const pages = new Map();
  const faults = new Map();
  const requests = new Map();
  const stalled = new Set();
  // How each path was last sent: the encoding, and what the browser accepted.
  const sent = new Map();
  const encoded = new Map();
  const bodyOf = (site, relative, file) => {
    const bytes = fs.readFileSync(file);
    if (!site.pageScript || relative !== 'index.html') return bytes;
    const page = bytes.toString('utf8');
    const at = page.indexOf('<head>') + '<head>'.length;
    return Buffer.from(`${page.slice(0, at)}\n<script>${site.pageScript}</script>${page.slice(at)}`);
  };
  const encodedBody = (site, relative, file, encoding) => {
    const key = `${encoding} ${site.path} ${file}`;
    if (!encoded.has(key)) {
      const bytes = bodyOf(site, relative, file);
      encoded.set(key, encoding === 'br' ? zlib.brotliCompressSync(bytes) : zlib.gzipSync(bytes));
    }
    return encoded.get(key);
  };
  let offline = false;
  // No time limits: on a busy machine a page may take minutes, and a
  // connection the browser opened ahead of need must not be answered with a
  // 408 that it then reads as the answer to its next request.
  const limits = { requestTimeout: 0, headersTimeout: 0 };
  const server = http.createServer(limits, (request, response) => {
    if (offline) {
      request.socket.destroy();
      return;
    }
    const name = decodeURIComponent(new URL(request.url, 'http://host').pathname);
    requests.set(name, (requests.get(name) || 0) + 1);
    if (pages.has(name)) {
      response.writeHead(200, { 'Content-Type': 'text/html' }).end(pages.get(name));
      return;
    }
    const fault = faults.get(name);
    faults.delete(name);
    const site = sites.find((candidate) => name.startsWith(candidate.path));
    const relative = site ? name.slice(site.path.length) || 'index.html' : '';
    const file = site ? path.join(site.folder, path.normalize(relative)) : '';
    if (!site || !file.startsWith(site.folder) || !fs.existsSync(file) || !fs.statSync(file).isFile() ||
        fault === 'refuse') {
      response.writeHead(404).end();
      return;
    }
    const headers = { 'Content-Type': kContentTypes[path.extname(file)] || 'application/octet-stream' };
    if (site.cors) headers['Access-Control-Allow-Origin'] = '*';
    // Both send the file plain, so that its first half arrives as bytes the
    // page counts: 'stall' with the whole length promised, on a connection
    // then left open; 'short' with no length (chunked, as the half is written
    // before the end), then ended cleanly.
    if (fault === 'short' || fault === 'stall') {
      const whole = bodyOf(site, relative, file);
      if (fault === 'stall') {
        headers['Content-Length'] = whole.length;
        stalled.add(response.socket);
      }
      sent.set(name, { encoding: null, accepted: request.headers['accept-encoding'] || '' });
      response.writeHead(200, headers).write(whole.subarray(0, whole.length >> 1));
      if (fault === 'short') response.end();
      return;
    }
    const sending = site.sending(relative);
    const accepted = request.headers['accept-encoding'] || '';
    let body;
    if ((sending === 'gzip' || sending === 'br') && accepted.includes(sending)) {
      body = encodedBody(site, relative, file, sending);
      Object.assign(headers, { 'Content-Encoding': sending, Vary: 'Accept-Encoding' });
    } else {
      body = bodyOf(site, relative, file);
    }
    sent.set(name, { encoding: headers['Content-Encoding'] || null, accepted });
    if (sending !== 'chunked') headers['Content-Length'] = body.length;
    response.writeHead(200, headers);
    if (fault === 'cut') {
      response.write(body.subarray(0, body.length >> 1), () => response.socket.destroy());
      return;
    }
    response.end(body);
  });
  const host = {
    requests,
    sent,
    // Serves `folder` under `sitePath`, each file sent as `sending(file)` says.
    addSite: (sitePath, folder, sending, { pageScript = null, cors = false } = {}) =>
      sites.push({ path: sitePath, folder: path.resolve(folder), sending, pageScript, cors }),
    addPage: (pagePath, html) => pages.set(pagePath, html),
    failNext: (filePath, fault) => faults.set(filePath, fault),
    setOffline: (value) => { offline = value; },
    close: () => {
      for (const socket of stalled) socket.destroy();
      server.closeAllConnections();
      server.close();
    },
  };
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => {
    host.port = server.address().port;
    resolve(host);
  }));
}

// One page script that runs each of `functions` (written to run in a page,
// taking nothing) in turn.
const scriptCalling = (...functions) => functions.map((fn) => `(${fn})();`).join('\n');

module.exports = { scriptCalling, startHost };
