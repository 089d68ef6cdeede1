// Helpers of the browser test: a static server for the built page, Debian's Chromium through
// playwright-core, a phone-like page with touch, and the automation driver the page exposes.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

export const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const siteDir = process.env.PARKING_WEB_SITE || path.join(repoRoot, 'build/web/site');

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.png': 'image/png',
  '.ogg': 'audio/ogg',
};

/// Serves `dir` on 127.0.0.1 at a free port; resolves { url, close, requests, stall }.
/// `requests` counts the requests per path; while `stall` is true every request is taken and
/// never answered (a network that connects but does not answer).
export function serve(dir) {
  const requests = {};
  const stalled = [];
  let handle;
  const server = http.createServer((req, res) => {
    const rel = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    requests[rel] = (requests[rel] || 0) + 1;
    if (handle.stall) {
      stalled.push(res);
      return;
    }
    const file = path.join(dir, rel.endsWith('/') ? rel + 'index.html' : rel);
    if (!file.startsWith(dir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end('not found');
      return;
    }
    // The precompressed copies the build writes, as ./scripts/web serves them (web/serve.py).
    const accepts = String(req.headers['accept-encoding'] || '');
    const copy = [['br', '.br'], ['gzip', '.gz']].find(([name, ext]) => new RegExp(`\\b${name}\\b`).test(accepts) &&
      fs.existsSync(file + ext) && fs.statSync(file + ext).mtimeMs === fs.statSync(file).mtimeMs);
    const headers = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', Vary: 'Accept-Encoding' };
    if (copy) headers['Content-Encoding'] = copy[0];
    res.writeHead(200, headers);
    fs.createReadStream(copy ? file + copy[1] : file).pipe(res);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      handle = {
        url: `http://127.0.0.1:${server.address().port}/`,
        requests,
        stall: false,
        close: () => {
          stalled.splice(0).forEach((res) => res.destroy());
          server.closeAllConnections?.();
          return new Promise((r) => server.close(r));
        },
      };
      resolve(handle);
    });
  });
}

/// Headless Chromium from Debian (CHROMIUM overrides the path); WebGL 2 runs on SwiftShader.
/// `args`: more command-line switches (a phone's autoplay rule, no frame-rate limit).
export function launchBrowser(args = []) {
  return chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist', '--no-sandbox', ...args],
    // Playwright lets sound play without a gesture unless told otherwise.
    ignoreDefaultArgs: args.some((a) => a.startsWith('--autoplay-policy=')) ? ['--autoplay-policy=no-user-gesture-required'] : [],
  });
}

/// A browser context shaped like a phone held upright, with a touch screen.
export function phoneContext(browser, { width = 450, height = 1000, scale = 1 } = {}) {
  return browser.newContext({ viewport: { width, height }, deviceScaleFactor: scale, hasTouch: true, isMobile: true });
}

/// Opens the page and waits until the game has drawn its first frame. Console errors and page
/// errors are collected in page.problems.
export async function openGame(context, url) {
  const page = await context.newPage();
  // SwiftShader draws slowly on a busy machine: allow for it.
  page.setDefaultTimeout(120000);
  page.problems = [];
  page.consoleLines = [];
  page.on('pageerror', (e) => page.problems.push('page error: ' + e.message));
  page.on('console', (m) => {
    page.consoleLines.push({ type: m.type(), text: m.text() });
    if (m.type() === 'error' && !page.errorsExpected) page.problems.push('console error: ' + m.text());
  });
  await page.goto(url);
  await waitUntilStarted(page);
  return page;
}

/// Opens the page and waits until it has started or shown its error page; answers the page.
export async function openPage(context, url) {
  const page = await context.newPage();
  page.setDefaultTimeout(120000);
  page.consoleLines = [];
  page.on('console', (m) => page.consoleLines.push({ type: m.type(), text: m.text() }));
  await page.goto(url);
  await page.waitForFunction(() => window.parkingPage && (window.parkingPage.ready || window.parkingPage.failed),
    null, { timeout: 120000 });
  return page;
}

export async function waitUntilStarted(page) {
  await page.waitForFunction(() => window.parkingPage && (window.parkingPage.ready || window.parkingPage.failed),
    null, { timeout: 120000 });
  const failed = await page.evaluate(() => window.parkingPage.failed);
  if (failed) throw new Error('the game did not start: ' + page.problems.join('\n'));
}

/// One driver command, as the desktop --drive takes it; answers the parsed JSON answer.
export async function drive(page, command) {
  const text = await page.evaluate((c) => window.parkingDrive(c), command);
  return JSON.parse(text);
}

/// Lets the browser run `n` display frames (the game's frame function runs once per frame).
export function frames(page, n = 3) {
  return page.evaluate((count) => new Promise((resolve) => {
    let left = count;
    const next = () => (--left <= 0 ? resolve() : requestAnimationFrame(next));
    requestAnimationFrame(next);
  }), n);
}

/// Touch events through the browser's own input path (what a finger on a phone produces).
export async function touchSwipe(page, from, to, steps = 4) {
  const cdp = await page.context().newCDPSession(page);
  const point = ([x, y]) => [{ x, y, id: 1, radiusX: 2, radiusY: 2, force: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(from) });
  await frames(page, 1);
  for (let i = 1; i <= steps; i++) {
    const t = i / steps;
    const p = [from[0] + (to[0] - from[0]) * t, from[1] + (to[1] - from[1]) * t];
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: point(p) });
    await frames(page, 1);
  }
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await frames(page, 2);
  await cdp.detach();
}

/// Colour statistics of a PNG, decoded by the browser: the pixel at each probe point (x, y from
/// the top, in image pixels), the number of distinct colours on a coarse grid, and the size.
export async function pixelStats(page, png, probes = []) {
  return page.evaluate(async ({ b64, probes: pts }) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const data = g.getImageData(0, 0, c.width, c.height).data;
    const at = (x, y) => {
      const i = (Math.floor(y) * c.width + Math.floor(x)) * 4;
      return [data[i], data[i + 1], data[i + 2]];
    };
    const colours = new Set();
    for (let y = 0; y < c.height; y += 8) for (let x = 0; x < c.width; x += 8) colours.add(at(x, y).join(','));
    return { width: c.width, height: c.height, distinct: colours.size, probes: pts.map(([x, y]) => at(x, y)) };
  }, { b64: png.toString('base64'), probes });
}

/// Mean colour of each block of a cols x rows grid over a PNG (decoded by the browser), row by
/// row from the top: a coarse picture of the layout.
export async function blockMeans(page, png, cols, rows) {
  return page.evaluate(async ({ b64, cols: nx, rows: ny }) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const data = g.getImageData(0, 0, c.width, c.height).data;
    const out = [];
    for (let by = 0; by < ny; by++) {
      for (let bx = 0; bx < nx; bx++) {
        const sum = [0, 0, 0];
        let n = 0;
        for (let y = Math.floor(by * c.height / ny); y < Math.floor((by + 1) * c.height / ny); y++) {
          for (let x = Math.floor(bx * c.width / nx); x < Math.floor((bx + 1) * c.width / nx); x++) {
            const i = (y * c.width + x) * 4;
            sum[0] += data[i];
            sum[1] += data[i + 1];
            sum[2] += data[i + 2];
            n++;
          }
        }
        out.push(sum.map((s) => s / n));
      }
    }
    return out;
  }, { b64: png.toString('base64'), cols, rows });
}
