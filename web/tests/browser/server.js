// Serves the built page files on 127.0.0.1 the way the plug-in's resource
// provider does: by the last segment of the path, so ./assets/index.js and
// ./index2.js both come from the one flat folder; the root is index.html.
import { readFile } from 'node:fs/promises';
import http from 'node:http';
import path from 'node:path';

const MIME_TYPES = {
  html: 'text/html', js: 'text/javascript', mjs: 'text/javascript', css: 'text/css',
  json: 'application/json', map: 'application/json', png: 'image/png', jpg: 'image/jpeg',
  jpeg: 'image/jpeg', svg: 'image/svg+xml', ico: 'image/x-icon', woff: 'font/woff', woff2: 'font/woff2',
};

export function mimeType(name) {
  const extension = name.slice(name.lastIndexOf('.') + 1).toLowerCase();
  return MIME_TYPES[extension] ?? 'application/octet-stream';
}

export function fileNameOf(requestPath) {
  const pathname = decodeURIComponent(new URL(requestPath, 'http://page').pathname);
  const name = pathname.slice(pathname.lastIndexOf('/') + 1);
  return name === '' ? 'index.html' : name;
}

export async function startServer(folder) {
  const files = new Map();
  const server = http.createServer(async (request, response) => {
    const name = fileNameOf(request.url);
    // Only plain names of the folder: no way up and out of it.
    if (name.includes('/') || name.includes('\\') || name.startsWith('.')) {
      response.writeHead(404).end();
      return;
    }
    try {
      if (!files.has(name)) files.set(name, await readFile(path.join(folder, name)));
      response.writeHead(200, { 'Content-Type': mimeType(name), 'Cache-Control': 'no-store' });
      response.end(files.get(name));
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address();
  return {
    url: `http://127.0.0.1:${port}/`,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}
