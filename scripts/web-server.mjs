// Serves the page (build-web/) on loopback as a host should: with the isolation headers its
// threads need (Cross-Origin-Opener-Policy, Cross-Origin-Embedder-Policy), gzip for what
// compresses, and ETag validators answered 304 when the browser's copy is current.
//
//   node scripts/web-server.mjs [--root build-web] [--port 8080]
//
// The tests start it with startServer() and can make the content folder fail, or serve it to
// a page of another origin as a CORS content server does.
import { createServer } from "node:http";
import { createHash } from "node:crypto";
import { readFile, stat } from "node:fs/promises";
import { extname, join, normalize, resolve, sep } from "node:path";
import { gzipSync } from "node:zlib";
import { pathToFileURL } from "node:url";

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".mjs": "text/javascript; charset=utf-8",
  ".json": "application/json; charset=utf-8", ".wasm": "application/wasm", ".data": "application/octet-stream",
  ".png": "image/png", ".jpg": "image/jpeg", ".mp3": "audio/mpeg", ".ttf": "font/ttf",
  ".strings": "text/plain; charset=utf-8",
};
const compressible = new Set([".html", ".js", ".mjs", ".json", ".wasm", ".data", ".strings", ".ttf"]);

/// Starts serving root on 127.0.0.1. Options: port (0 for any), log (one line per request to
/// the function), fail (a function of the path: a status to answer instead, or 0), replace (a
/// function of the path: the body to serve instead of the file's, or undefined), isolation
/// (false: leave the isolation headers out, as a host that cannot set headers does), cors (the
/// origin of a page allowed to read these files: preflights answered, conditional request
/// headers allowed), exposeValidators (false: a CORS server that does not expose ETag and
/// Last-Modified to that page).
/// Resolves to { url, server, requests, close() }; requests lists what was answered, each
/// { method, path, status, encoding, conditional }.
export async function startServer({ root, port = 0, log = null, fail = () => 0, replace = () => undefined,
                                    isolation = true, cors = "", exposeValidators = true }) {
  const base = resolve(root);
  const requests = [];
  const cache = new Map();  // path -> { mtimeMs, body, gzipped, etag }

  function entryOf(body) {
    return { body, gzipped: null, etag: '"' + createHash("sha256").update(body).digest("hex").slice(0, 16) + '"' };
  }

  async function load(path, urlPath) {
    const replacement = replace(urlPath);
    if (replacement !== undefined) return entryOf(Buffer.from(replacement));
    const info = await stat(path);
    if (!info.isFile()) return null;
    const known = cache.get(path);
    if (known && known.mtimeMs === info.mtimeMs) return known;
    const entry = { ...entryOf(await readFile(path)), mtimeMs: info.mtimeMs };
    cache.set(path, entry);
    return entry;
  }

  const server = createServer(async (request, response) => {
    const url = new URL(request.url, "http://127.0.0.1");
    let path = decodeURIComponent(url.pathname);
    if (path.endsWith("/")) path += "index.html";
    const file = normalize(join(base, path));
    const record = { method: request.method, path: url.pathname, status: 0, encoding: "",
                     conditional: Boolean(request.headers["if-none-match"] || request.headers["if-modified-since"]) };
    requests.push(record);
    if (isolation) {
      response.setHeader("Cross-Origin-Opener-Policy", "same-origin");
      response.setHeader("Cross-Origin-Embedder-Policy", "require-corp");
      response.setHeader("Cross-Origin-Resource-Policy", "same-origin");
    }
    response.setHeader("Cache-Control", "no-cache");
    if (cors) {
      response.setHeader("Access-Control-Allow-Origin", cors);
      response.setHeader("Cross-Origin-Resource-Policy", "cross-origin");
      if (exposeValidators) response.setHeader("Access-Control-Expose-Headers", "ETag, Last-Modified");
    }
    const finish = (status, body) => {
      record.status = status;
      if (log) log(`${request.method} ${url.pathname} ${status}${record.encoding ? " " + record.encoding : ""}`);
      response.writeHead(status);
      response.end(request.method === "HEAD" ? undefined : body);
    };
    if (cors && request.method === "OPTIONS") {
      response.setHeader("Access-Control-Allow-Methods", "GET, HEAD");
      response.setHeader("Access-Control-Allow-Headers", "If-None-Match, If-Modified-Since");
      response.setHeader("Access-Control-Max-Age", "600");
      return finish(204, undefined);
    }
    if (request.method !== "GET" && request.method !== "HEAD") return finish(405, "");
    const failure = fail(url.pathname);
    if (failure) return finish(failure, "failing on purpose\n");
    if (file !== base && !file.startsWith(base + sep)) return finish(404, "");
    let entry = null;
    try { entry = await load(file, url.pathname); } catch { entry = null; }
    if (!entry) return finish(404, "not found\n");

    const extension = extname(file);
    response.setHeader("Content-Type", types[extension] || "application/octet-stream");
    response.setHeader("ETag", entry.etag);
    response.setHeader("Vary", cors ? "Accept-Encoding, Origin" : "Accept-Encoding");
    const match = request.headers["if-none-match"];
    if (match && match.split(",").map((tag) => tag.trim().replace(/^W\//, "")).includes(entry.etag)) {
      return finish(304, undefined);
    }
    if (compressible.has(extension) && /\bgzip\b/.test(request.headers["accept-encoding"] || "")) {
      entry.gzipped ??= gzipSync(entry.body);
      response.setHeader("Content-Encoding", "gzip");
      record.encoding = "gzip";
      return finish(200, entry.gzipped);
    }
    return finish(200, entry.body);
  });
  await new Promise((done) => server.listen(port, "127.0.0.1", done));
  const address = `http://127.0.0.1:${server.address().port}/`;
  return { url: address, server, requests, close: () => new Promise((done) => server.close(done)) };
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const args = process.argv.slice(2);
  const option = (name, fallback) => { const at = args.indexOf(name); return at >= 0 ? args[at + 1] : fallback; };
  const served = await startServer({ root: option("--root", "build-web"), port: Number(option("--port", "8080")),
                                     log: (line) => console.log(line) });
  console.log(`Vornik is served at ${served.url} (Ctrl+C stops the server)`);
}
