#!/usr/bin/env python3
"""Serves the web page's folder with its precompressed copies (./scripts/web runs it).

    serve.py [--bind 127.0.0.1] [--port 8080] SITE

For a file F it sends F.br to a browser that accepts brotli, else F.gz to one that accepts gzip
(a copy is used only when it was made from the current F: web/site.py gives it F's time), else
F itself; with Content-Encoding, Vary: Accept-Encoding, the file's own Content-Type
(application/wasm for .wasm, which browsers need to compile it while it downloads) and
Cache-Control: no-cache (the browser asks again each time and gets 304 while nothing changed).
Only files under SITE are served; the copies are never served by their own names.
"""
import argparse
import email.utils
import http.server
import os
import sys
import urllib.parse

TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.json': 'application/json',
    '.wasm': 'application/wasm',
    '.data': 'application/octet-stream',
    '.ogg': 'audio/ogg',
    '.png': 'image/png',
    '.css': 'text/css; charset=utf-8',
    '.svg': 'image/svg+xml',
    '.txt': 'text/plain; charset=utf-8',
}
ENCODINGS = (('br', '.br'), ('gzip', '.gz'))


def accepted(header):
    """The content codings a request's Accept-Encoding allows: {name: q}."""
    out = {}
    for part in (header or '').split(','):
        fields = part.strip().split(';')
        name = fields[0].strip().lower()
        if not name:
            continue
        q = 1.0
        for f in fields[1:]:
            k, _, v = f.strip().partition('=')
            if k.strip().lower() == 'q':
                try:
                    q = float(v)
                except ValueError:
                    q = 0.0
        out[name] = q
    return out


def pick_encoding(header, available):
    """The best of the available codings ('br', 'gzip') the header accepts, or None."""
    acc = accepted(header)
    best, best_q = None, 0.0
    for name in ('br', 'gzip'):  # brotli first: the smaller one
        if name not in available:
            continue
        q = acc.get(name, acc.get('*', 0.0))
        if q > best_q:
            best, best_q = name, q
    return best


class Handler(http.server.BaseHTTPRequestHandler):
    server_version = 'parking-web'
    root = '.'

    def log_message(self, fmt, *args):
        sys.stderr.write('%s %s\n' % (self.address_string(), fmt % args))

    def resolve(self):
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        if '\0' in path:
            return None
        rel = path.lstrip('/')
        if rel == '' or rel.endswith('/'):
            rel += 'index.html'
        full = os.path.realpath(os.path.join(self.root, rel))
        if not full.startswith(self.root + os.sep) or not os.path.isfile(full):
            return None
        if full.endswith(('.gz', '.br')) and os.path.isfile(full[:-3]):
            return None  # a copy: asked for by its file's name
        return full

    def do_HEAD(self):
        self.answer(head=True)

    def do_GET(self):
        self.answer(head=False)

    def answer(self, head):
        full = self.resolve()
        if not full:
            body = b'not found\n'
            self.send_response(404)
            self.send_header('Content-Type', 'text/plain; charset=utf-8')
            self.send_header('Content-Length', str(len(body)))
            self.end_headers()
            if not head:
                self.wfile.write(body)
            return
        stat = os.stat(full)
        fresh = {}
        for name, ext in ENCODINGS:
            copy = full + ext
            if os.path.isfile(copy) and os.stat(copy).st_mtime_ns == stat.st_mtime_ns:
                fresh[name] = copy
        coding = pick_encoding(self.headers.get('Accept-Encoding'), fresh)
        send = fresh[coding] if coding else full
        size = os.path.getsize(send)
        etag = '"%x-%x%s"' % (stat.st_mtime_ns, stat.st_size, '-' + coding if coding else '')
        if etag in [t.strip() for t in (self.headers.get('If-None-Match') or '').split(',')]:
            self.send_response(304)
            self.send_header('ETag', etag)
            self.send_header('Vary', 'Accept-Encoding')
            self.end_headers()
            return
        self.send_response(200)
        self.send_header('Content-Type', TYPES.get(os.path.splitext(full)[1], 'application/octet-stream'))
        self.send_header('Content-Length', str(size))
        if coding:
            self.send_header('Content-Encoding', coding)
        self.send_header('Vary', 'Accept-Encoding')
        self.send_header('Cache-Control', 'no-cache')
        self.send_header('ETag', etag)
        self.send_header('Last-Modified', email.utils.formatdate(stat.st_mtime, usegmt=True))
        self.end_headers()
        if head:
            return
        with open(send, 'rb') as f:
            while True:
                chunk = f.read(1 << 16)
                if not chunk:
                    break
                self.wfile.write(chunk)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument('--bind', default='127.0.0.1')
    ap.add_argument('--port', type=int, default=8080, help='0: any free port (printed)')
    ap.add_argument('site')
    a = ap.parse_args()
    Handler.root = os.path.realpath(a.site)
    if not os.path.isfile(os.path.join(Handler.root, 'index.html')):
        sys.exit('serve: no page in %s (./scripts/web --build)' % a.site)
    server = http.server.ThreadingHTTPServer((a.bind, a.port), Handler)
    print('serving %s on http://%s:%d/' % (a.site, a.bind, server.server_address[1]), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == '__main__':
    main()
