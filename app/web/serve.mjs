// Serves the browser build on this machine only:
//     node app/web/serve.mjs DIR [PORT]     (PORT 0 or none: 8080, or the next free one)
// Prints "Ringhold: http://127.0.0.1:PORT/" once it listens. Files go out gzip-compressed to a
// browser that accepts it (compressed once, then kept), with the types browsers insist on
// (application/wasm lets the browser compile while it downloads).
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { extname, join, normalize, sep } from "node:path";
import { gzipSync } from "node:zlib";

const root = normalize(process.argv[2] || ".");
const wanted = Number(process.argv[3] || 8080);
const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".mjs": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm", ".json": "application/json", ".data": "application/octet-stream",
  ".png": "image/png", ".sqlite3": "application/vnd.sqlite3",
};
const gzipped = new Map();   // path -> {mtime, body}

const server = createServer(async (req, res) => {
  try {
    const url = new URL(req.url, "http://localhost");
    let path = decodeURIComponent(url.pathname);
    if (path.endsWith("/")) path += "index.html";
    const file = normalize(join(root, path));
    if (file !== root && !file.startsWith(root.endsWith(sep) ? root : root + sep)) throw Object.assign(new Error(), { code: "ENOENT" });
    const info = await stat(file);
    if (!info.isFile()) throw Object.assign(new Error(), { code: "ENOENT" });
    const headers = { "Content-Type": types[extname(file)] || "application/octet-stream", "Cache-Control": "no-cache" };
    let body;
    if (/\bgzip\b/.test(req.headers["accept-encoding"] || "")) {
      let cached = gzipped.get(file);
      if (!cached || cached.mtime !== info.mtimeMs) {
        cached = { mtime: info.mtimeMs, body: gzipSync(await readFile(file), { level: 9 }) };
        gzipped.set(file, cached);
      }
      body = cached.body;
      headers["Content-Encoding"] = "gzip";
    } else {
      body = await readFile(file);
    }
    headers["Content-Length"] = body.length;
    res.writeHead(200, headers);
    res.end(req.method === "HEAD" ? undefined : body);
  } catch (e) {
    res.writeHead(e.code === "ENOENT" ? 404 : 500, { "Content-Type": "text/plain" });
    res.end(e.code === "ENOENT" ? "not found\n" : "server error\n");
  }
});

function listen(port, triesLeft) {
  server.once("error", (e) => {
    if (e.code === "EADDRINUSE" && triesLeft > 0 && wanted !== 0) listen(port + 1, triesLeft - 1);
    else {
      console.error("serve: cannot listen on 127.0.0.1:" + port + ": " + e.message);
      process.exit(1);
    }
  });
  server.listen(port, "127.0.0.1", () => console.log("Ringhold: http://127.0.0.1:" + server.address().port + "/"));
}
listen(wanted, 20);
