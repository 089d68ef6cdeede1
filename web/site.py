#!/usr/bin/env python3
"""Finishes the web page's folder after the program is linked (cmake/Web.cmake runs it).

    site.py SITE [--music DIR]

- copies the music clips of DIR into SITE/music (the page fetches them after the first frame, so
  the first download is the smaller one); files of SITE/music that DIR no longer has go;
- writes SITE/files.js: every file the page needs with its size, the music files, and a build
  id (the page reads the sizes for its loading bar, since a compressed answer's Content-Length is
  not the size of the file; the service worker keeps exactly these files for offline play);
- writes SITE/F.gz and SITE/F.br beside every file F that compresses (gzip by zopfli when it is
  installed, else gzip -9; brotli -q 11 when brotli is installed): a server sends them to a
  browser that accepts them (web/serve.py, or nginx gzip_static / brotli_static, see docs/web.md).
  A compressed file is made again only when its file changed (its time is set to the file's).
"""
import argparse
import concurrent.futures
import hashlib
import json
import os
import shutil
import subprocess
import sys

# What the page loads in its first download, in the order the page needs them.
FIRST = ['index.html', 'page.js', 'files.js', 'parking.js', 'parking.wasm', 'parking.data', 'sw.js']
# Kinds of file worth compressing (the music is OGG, compressed already).
COMPRESSIBLE = ('.html', '.js', '.wasm', '.data', '.json', '.css', '.svg', '.txt')
MUSIC = 'music'


def say(text):
    print('web site: ' + text, flush=True)


def copy_music(site, music_dir):
    out = os.path.join(site, MUSIC)
    os.makedirs(out, exist_ok=True)
    wanted = sorted(f for f in os.listdir(music_dir) if os.path.isfile(os.path.join(music_dir, f))) if music_dir else []
    for f in wanted:
        src, dst = os.path.join(music_dir, f), os.path.join(out, f)
        if not os.path.exists(dst) or os.path.getsize(dst) != os.path.getsize(src) or \
                os.path.getmtime(dst) < os.path.getmtime(src):
            shutil.copy2(src, dst)
    for f in os.listdir(out):
        if f not in wanted:
            os.remove(os.path.join(out, f))
    return [MUSIC + '/' + f for f in wanted]


def write_if_changed(path, text):
    if os.path.exists(path):
        with open(path, encoding='utf-8') as f:
            if f.read() == text:
                return
    tmp = path + '.tmp'
    with open(tmp, 'w', encoding='utf-8') as f:
        f.write(text)
    os.replace(tmp, path)


def write_files_js(site, music):
    files = [f for f in FIRST if f != 'files.js' and os.path.isfile(os.path.join(site, f))]
    missing = [f for f in FIRST if f != 'files.js' and f not in files]
    if missing:
        sys.exit('web site: missing from %s: %s' % (site, ', '.join(missing)))
    digest = hashlib.sha256()
    sizes = {}
    for f in files + music:
        with open(os.path.join(site, f), 'rb') as fh:
            data = fh.read()
        sizes[f] = len(data)
        digest.update(f.encode() + b'\0' + hashlib.sha256(data).digest())
    info = {'build': digest.hexdigest()[:16], 'first': ['./'] + files + ['files.js'], 'music': music, 'sizes': sizes}
    write_if_changed(os.path.join(site, 'files.js'),
                     '// Written by the build (web/site.py): the page\'s files, their sizes and the build.\n'
                     'self.parkingFiles = ' + json.dumps(info, indent=1, sort_keys=True) + ';\n')


def compress(site):
    zopfli, brotli = shutil.which('zopfli'), shutil.which('brotli')
    if not brotli:
        say('brotli is not installed: only gzip copies (./scripts/web-deps.sh installs it)')
    jobs = []
    for root, _, names in os.walk(site):
        for name in names:
            path = os.path.join(root, name)
            if name.endswith(('.gz', '.br')):
                if not os.path.exists(path[:-3]):
                    os.remove(path)  # its file is gone
                continue
            if not name.endswith(COMPRESSIBLE) or os.path.getsize(path) < 256:
                continue
            stat = os.stat(path)
            for ext in ('.gz', '.br'):
                out = path + ext
                if os.path.exists(out) and os.stat(out).st_mtime_ns == stat.st_mtime_ns:
                    continue
                if ext == '.br' and not brotli:
                    continue
                if ext == '.gz':
                    # zopfli: 5 % smaller than gzip -9; 5 iterations give what its default 15 do
                    cmd = [zopfli, '--i5', '-c', path] if zopfli else ['gzip', '-9', '-n', '-c', path]
                else:
                    cmd = [brotli, '-q', '11', '-c', path]
                jobs.append((cmd, path, out, stat))

    def run(job):
        cmd, path, out, stat = job
        tmp = out + '.tmp'
        with open(tmp, 'wb') as fh:
            subprocess.run(cmd, stdout=fh, check=True)
        os.utime(tmp, ns=(stat.st_atime_ns, stat.st_mtime_ns))
        os.replace(tmp, out)

    # The big files take seconds each: one at a time per core this process may use.
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, len(os.sched_getaffinity(0)))) as pool:
        list(pool.map(run, sorted(jobs, key=lambda j: -os.path.getsize(j[1]))))
    if jobs:
        say('%d compressed copies made' % len(jobs))


def report(site):
    rows = []
    for f in FIRST[3:6] + ['index.html', 'page.js', 'files.js', 'sw.js']:
        p = os.path.join(site, f)
        sizes = [os.path.getsize(p)] + [os.path.getsize(p + e) if os.path.exists(p + e) else 0 for e in ('.gz', '.br')]
        rows.append((f, sizes))
    total = [sum(r[1][i] for r in rows) for i in range(3)]
    say('first download %.2f MB raw, %.2f MB gzip, %.2f MB brotli' % tuple(t / 1e6 for t in total))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument('site')
    ap.add_argument('--music', default='', help='folder of the clips fetched after the first frame')
    a = ap.parse_args()
    site = os.path.abspath(a.site)
    music = copy_music(site, a.music if a.music and os.path.isdir(a.music) else '')
    write_files_js(site, music)
    compress(site)
    report(site)


if __name__ == '__main__':
    main()
