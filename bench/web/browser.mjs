// The browser's figures for docs/performance.md, measured in headless Chromium (Debian's, WebGL 2
// on SwiftShader) on the page served compressed from 127.0.0.1 (run by hand, not by CI):
//   - page start to a touchable game: from the navigation to the first frame that has handled a
//     tap put on the canvas the moment the game is up (a fresh browser context each run: nothing
//     cached), at 390 x 844 CSS pixels, 3 device pixels per CSS pixel;
//   - the frame time during play (main level 1) at 390 x 844 x 3, with the pixel-ratio cap and
//     multisampling as shipped and without them;
//   - the page's files raw, gzip and brotli (the first download, and the music fetched after it).
//
//   ./scripts/web --build && node bench/web/browser.mjs [--runs 5] [--frames 60] [--repeat 3] [--json]
// Needs tests/web's node modules (cd tests/web && npm ci).
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
// The browser tests' helpers (server, Chromium, driver), and their playwright-core.
const support = await import(pathToFileURL(path.join(repoRoot, 'tests/web/support.mjs')).href);
const { drive, launchBrowser, openGame, phoneContext, serve, siteDir } = support;

const argv = process.argv.slice(2);
const option = (name, fallback) => {
  const i = argv.indexOf(name);
  return i >= 0 ? Number(argv[i + 1]) : fallback;
};
const runs = option('--runs', 5);
const frameCount = option('--frames', 60);
const repeat = option('--repeat', 3);
const asJson = argv.includes('--json');
const phone = { width: 390, height: 844, scale: 3 };

const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

// Page start to the first frame that handled a tap: the tap is put on the canvas (touch events,
// as SDL reads them) as soon as the game reports its first frame; each following frame asks the
// driver whether the pointer saw it.
function touchProbe() {
  window.addEventListener('parking-ready', () => {
    const canvas = document.getElementById('canvas');
    const r = canvas.getBoundingClientRect();
    const touch = new Touch({ identifier: 7, target: canvas, clientX: r.left + 30, clientY: r.top + 30 });
    const init = { touches: [touch], targetTouches: [touch], changedTouches: [touch], bubbles: true, cancelable: true };
    canvas.dispatchEvent(new TouchEvent('touchstart', init));
    const tappedAt = performance.now();
    const check = () => {
      const p = JSON.parse(window.parkingDrive('{"cmd":"pointer"}'));
      if (p.ok && p.pressed) {
        window.parkingTouchable = { tappedAt, answeredAt: performance.now() };
        canvas.dispatchEvent(new TouchEvent('touchend', { ...init, touches: [], targetTouches: [] }));
      } else {
        requestAnimationFrame(check);
      }
    };
    requestAnimationFrame(check);
  });
}

async function startToTouchable(browser, url) {
  const out = [];
  for (let i = 0; i < runs; i++) {
    const context = await phoneContext(browser, phone);
    await context.addInitScript(touchProbe);
    const page = await context.newPage();
    page.setDefaultTimeout(120000);
    await page.goto(url);
    await page.waitForFunction(() => window.parkingTouchable || (window.parkingPage && window.parkingPage.failed));
    const t = await page.evaluate(() => {
      const res = (name) => performance.getEntriesByType('resource').find((e) => e.name.endsWith('/' + name));
      const end = (name) => (res(name) ? res(name).responseEnd : 0);
      return {
        wasm: end('parking.wasm'), data: end('parking.data'), js: end('parking.js'),
        firstFrame: window.parkingPage.firstFrameAt, firstFrameDraw: window.parkingPage.firstFrameMs,
        touchable: window.parkingTouchable.answeredAt,
      };
    });
    out.push(t);
    await context.close();
  }
  const pick = (k) => median(out.map((t) => t[k]));
  return {
    runs, js: pick('js'), wasm: pick('wasm'), data: pick('data'), firstFrame: pick('firstFrame'),
    firstFrameDraw: pick('firstFrameDraw'), touchable: pick('touchable'), all: out.map((t) => Math.round(t.touchable)),
  };
}

// Frame time during play: main level 1 on the lot; each frame's time until it is drawn (game
// frame plus the GPU process's drawing), the page's thread's share, and the time between frames.
async function frameTime(browser, url, { cap, samples }) {
  const context = await phoneContext(browser, phone);
  await context.addInitScript(({ c, s }) => {
    if (c) window.parkingPixelRatioCap = c;
    if (s) window.parkingMultisample = s;
    // Each frame callback (the game's frame) timed twice: until it returns (the page's thread),
    // and until the browser's GPU process (SwiftShader here) has drawn all it asked for (a
    // getError waits for that), which is the frame's whole cost.
    window.parkingCallbackMs = [];
    window.parkingDrawnMs = [];
    const raf = window.requestAnimationFrame.bind(window);
    let gl = null;
    window.requestAnimationFrame = (cb) => raf((t) => {
      const t0 = performance.now();
      cb(t);
      const t1 = performance.now();
      gl = gl || document.getElementById('canvas').getContext('webgl2');
      if (gl) gl.getError();
      window.parkingCallbackMs.push(t1 - t0);
      window.parkingDrawnMs.push(performance.now() - t0);
    });
  }, { c: cap, s: samples });
  const page = await openGame(context, url + '?scene=SceneTest&seed=7&utc=2026-12-23T08:00:00Z');
  await drive(page, { cmd: 'step', frames: 2 });
  await drive(page, { cmd: 'message', object: 'GameManager', method: 'StartGame_MainType' });
  const started = await drive(page, { cmd: 'waitFor', state: 'isGameStage', value: true, timeout: 60 });
  if (!started.ok) throw new Error('no level started: ' + JSON.stringify(started));
  await drive(page, { cmd: 'step', frames: 30 });
  const render = await drive(page, { cmd: 'render' });
  const window = { text: `${render.width} x ${render.height}, ${render.samples}x multisampling, ${render.drawCalls} draw calls` };
  const ms = await page.evaluate((n) => new Promise((resolve) => {
    window.parkingCallbackMs.length = 0;
    window.parkingDrawnMs.length = 0;
    const times = [];
    let last = 0;
    const tick = (t) => {
      if (last) times.push(t - last);
      last = t;
      if (times.length < n) requestAnimationFrame(tick);
      else resolve(times);
    };
    requestAnimationFrame(tick);
  }), frameCount);
  // The game's callbacks only (the measuring callback is short and runs too).
  const busy = await page.evaluate(() => window.parkingCallbackMs.filter((v) => v > 0.5));
  const drawn = await page.evaluate(() => window.parkingDrawnMs.filter((v, i) => window.parkingCallbackMs[i] > 0.5));
  await context.close();
  const mean = ms.reduce((a, b) => a + b, 0) / ms.length;
  return {
    cap: cap || 'page (2)', samples: samples || 'page', window: window ? window.text.replace(/^window: /, '') : '?',
    mean, median: median(ms), gameFrame: busy.length ? median(busy) : 0, drawn: drawn.length ? median(drawn) : 0,
    drawnMean: drawn.length ? drawn.reduce((a, b) => a + b, 0) / drawn.length : 0,
  };
}

function sizes() {
  const size = (f) => (fs.existsSync(f) ? fs.statSync(f).size : 0);
  const row = (file) => {
    const p = path.join(siteDir, file);
    return { file, raw: size(p), gzip: size(p + '.gz') || size(p), brotli: size(p + '.br') || size(p) };
  };
  const built = fs.readFileSync(path.join(siteDir, 'files.js'), 'utf8');
  const files = JSON.parse(built.slice(built.indexOf('{'), built.lastIndexOf('}') + 1));
  const program = ['parking.wasm', 'parking.js', 'parking.data'].map(row);
  const page = ['index.html', 'page.js', 'files.js', 'sw.js'].map(row);
  const music = files.music.map(row);
  const sum = (rows) => rows.reduce((a, r) => ({ raw: a.raw + r.raw, gzip: a.gzip + r.gzip, brotli: a.brotli + r.brotli }),
    { raw: 0, gzip: 0, brotli: 0 });
  return { program, page, music, programTotal: sum(program), firstTotal: sum([...program, ...page]), musicTotal: sum(music) };
}

const server = await serve(siteDir);
const results = { sizes: sizes() };
try {
  let browser = await launchBrowser();
  results.start = await startToTouchable(browser, server.url);
  await browser.close();
  browser = await launchBrowser();
  // The configurations taken in turn, `repeat` times (a busy machine's load moves in minutes):
  // each figure is the median over the rounds.
  const configs = [{}, { samples: 4 }, { cap: 3 }, { cap: 3, samples: 4 }];
  const rounds = configs.map(() => []);
  for (let r = 0; r < repeat; r++) {
    for (let i = 0; i < configs.length; i++) rounds[i].push(await frameTime(browser, server.url, configs[i]));
  }
  results.frames = rounds.map((rs) => ({
    ...rs[0],
    ...Object.fromEntries(['mean', 'median', 'gameFrame', 'drawn', 'drawnMean'].map((k) => [k, median(rs.map((x) => x[k]))])),
    rounds: rs.map((x) => Math.round(x.drawn)),
  }));
  await browser.close();
} finally {
  await server.close();
}

if (asJson) {
  console.log(JSON.stringify(results, null, 1));
} else {
  const mb = (n) => (n / 1e6).toFixed(2) + ' MB';
  const s = results.sizes;
  console.log('files (raw, gzip, brotli):');
  for (const r of [...s.program, ...s.page, ...s.music]) console.log(`  ${r.file.padEnd(18)} ${mb(r.raw).padStart(9)} ${mb(r.gzip).padStart(9)} ${mb(r.brotli).padStart(9)}`);
  console.log(`  wasm + js + data   ${mb(s.programTotal.raw).padStart(9)} ${mb(s.programTotal.gzip).padStart(9)} ${mb(s.programTotal.brotli).padStart(9)}   goal: at most 3 MB gzip (${(s.programTotal.gzip / 3e6).toFixed(2)} of it)`);
  console.log(`  first download     ${mb(s.firstTotal.raw).padStart(9)} ${mb(s.firstTotal.gzip).padStart(9)} ${mb(s.firstTotal.brotli).padStart(9)}`);
  console.log(`  music, after it    ${mb(s.musicTotal.raw).padStart(9)} ${mb(s.musicTotal.gzip).padStart(9)} ${mb(s.musicTotal.brotli).padStart(9)}`);
  const st = results.start;
  console.log(`start to touchable at 390 x 844 x 3, median of ${st.runs} (ms from the page's start): parking.js ${st.js.toFixed(0)}, ` +
    `parking.wasm ${st.wasm.toFixed(0)}, parking.data ${st.data.toFixed(0)}, first frame ${st.firstFrame.toFixed(0)} ` +
    `(drawn in ${st.firstFrameDraw.toFixed(0)}), a tap handled ${st.touchable.toFixed(0)}; goal 1000 ms (${(st.touchable / 1000).toFixed(2)} of it); runs ${st.all.join(', ')}`);
  console.log(`frame time during play at 390 x 844 x 3, ${frameCount} frames:`);
  for (const f of results.frames) {
    console.log(`  cap ${String(f.cap).padEnd(9)} samples ${String(f.samples).padEnd(5)} frame drawn: median ${f.drawn.toFixed(1)} ms ` +
      `(mean ${f.drawnMean.toFixed(1)}), of it the page's thread ${f.gameFrame.toFixed(1)} ms; frame to frame: median ` +
      `${f.median.toFixed(1)} ms (mean ${f.mean.toFixed(1)}); rounds ${f.rounds.join(', ')}  (${f.window})`);
  }
  console.log(`load average while measuring: ${(await import('node:os')).loadavg().map((v) => v.toFixed(1)).join(' ')} on ${(await import('node:os')).cpus().length} cores`);
}
