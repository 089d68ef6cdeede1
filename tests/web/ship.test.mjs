// What a phone's network and screen ask of the page: its files served compressed, the music
// fetched after the first frame, sound on the first tap, the drawing buffer's pixel ratio capped
// with touches still landing where the finger is, and the phone's keyboard for input fields.
// Run by hand or by CI with the other browser tests: node --test tests/web/
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';
import { after, before, test } from 'node:test';

import { drive, frames, launchBrowser, openGame, phoneContext, repoRoot, serve, siteDir } from './support.mjs';

let server;
let browser;

before(async () => {
  assert.ok(fs.existsSync(path.join(siteDir, 'parking.wasm')), `no web build in ${siteDir} (./scripts/web --build)`);
  server = await serve(siteDir);
  // A phone's rule: no sound before the player touches the page (headless Chromium's default
  // lets it play at once).
  browser = await launchBrowser(['--autoplay-policy=document-user-activation-required']);
});

after(async () => {
  await browser?.close();
  await server?.close();
});

function get(url, headers = {}, method = 'GET') {
  return new Promise((resolve, reject) => {
    const req = http.request(url, { method, headers }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body: Buffer.concat(chunks) }));
    });
    req.on('error', reject);
    req.end();
  });
}

function decode(res) {
  const coding = res.headers['content-encoding'];
  if (coding === 'br') return zlib.brotliDecompressSync(res.body);
  if (coding === 'gzip') return zlib.gunzipSync(res.body);
  return res.body;
}

test('the page files come compressed from the build and from ./scripts/web\'s server', { timeout: 60000 }, async () => {
  // The build: a gzip and a brotli copy beside each file of the first download, made from it.
  const built = fs.readFileSync(path.join(siteDir, 'files.js'), 'utf8');
  const files = JSON.parse(built.slice(built.indexOf('{'), built.lastIndexOf('}') + 1));
  for (const file of ['index.html', 'page.js', 'files.js', 'parking.js', 'parking.wasm', 'parking.data', 'sw.js']) {
    const raw = fs.readFileSync(path.join(siteDir, file));
    if (files.sizes[file] !== undefined) assert.equal(files.sizes[file], raw.length, file);
    assert.deepEqual(zlib.gunzipSync(fs.readFileSync(path.join(siteDir, file + '.gz'))), raw, file + '.gz');
    assert.deepEqual(zlib.brotliDecompressSync(fs.readFileSync(path.join(siteDir, file + '.br'))), raw, file + '.br');
  }
  assert.ok(files.music.length > 0, 'no music beside the page');
  for (const file of files.music) assert.ok(!fs.existsSync(path.join(siteDir, file + '.gz')), `${file}: OGG is compressed already`);

  const serving = spawn('python3', [path.join(repoRoot, 'web/serve.py'), '--port', '0', siteDir], { stdio: ['ignore', 'pipe', 'pipe'] });
  try {
    const port = await new Promise((resolve, reject) => {
      serving.stdout.on('data', (d) => {
        const m = /:(\d+)\//.exec(String(d));
        if (m) resolve(Number(m[1]));
      });
      serving.on('exit', (code) => reject(new Error('serve.py ended: ' + code)));
    });
    const url = `http://127.0.0.1:${port}/`;
    const wasm = fs.readFileSync(path.join(siteDir, 'parking.wasm'));
    const cases = [
      ['gzip, deflate, br', 'br'],
      ['gzip', 'gzip'],
      ['br;q=0, gzip;q=0.5', 'gzip'],
      ['*', 'br'],
      ['gzip;q=0, br;q=0', undefined],
      ['identity', undefined],
      ['', undefined],
    ];
    for (const [accept, coding] of cases) {
      const res = await get(url + 'parking.wasm', accept ? { 'Accept-Encoding': accept } : {});
      assert.equal(res.status, 200, accept);
      assert.equal(res.headers['content-encoding'], coding, accept);
      assert.equal(res.headers['content-type'], 'application/wasm', accept);
      assert.equal(res.headers.vary, 'Accept-Encoding', accept);
      assert.equal(Number(res.headers['content-length']), res.body.length, accept);
      assert.ok(decode(res).equals(wasm), `${accept}: the decoded answer is the file`);
    }
    const page = await get(url, { 'Accept-Encoding': 'gzip' });
    assert.equal(page.headers['content-type'], 'text/html; charset=utf-8');
    assert.ok(decode(page).equals(fs.readFileSync(path.join(siteDir, 'index.html'))));
    // Unchanged: 304 for the same coding.
    const again = await get(url + 'parking.wasm', { 'Accept-Encoding': 'br', 'If-None-Match': (await get(url + 'parking.wasm', { 'Accept-Encoding': 'br' }, 'HEAD')).headers.etag });
    assert.equal(again.status, 304);
    // Nothing outside the folder, and the copies not by their own names.
    for (const bad of ['../CMakeCache.txt', '%2e%2e/CMakeCache.txt', 'parking.wasm.gz', 'no-such-file', 'music/']) {
      assert.equal((await get(url + bad)).status, 404, bad);
    }
  } finally {
    serving.kill();
  }
});

// The game scene asks for its music at once; the page fetches it only after the first frame.
test('the game starts before its music arrives, plays it when it does, and plays on without it when it fails', { timeout: 300000 }, async () => {
  const cases = [
    { name: 'arrives', answer: (route) => route.continue(), state: 'arrived' },
    { name: 'fails', answer: (route) => route.fulfill({ status: 404, body: 'not found' }), state: 'failed' },
  ];
  for (const c of cases) {
    const context = await phoneContext(browser);
    const held = [];
    await context.route('**/music/*', (route) => { held.push(route); });
    const page = await openGame(context, server.url + '?scene=SceneTest');
    await frames(page, 3);
    const waiting = await drive(page, { cmd: 'audio' });
    assert.match(waiting.waitingTrack, /^music\d$/, c.name);
    assert.equal(waiting.track, '', c.name);
    assert.equal((await drive(page, { cmd: 'step', frames: 2 })).ok, true, c.name);

    // Both clips asked for after the first frame, none answered yet.
    while (held.length < 2) await frames(page, 1);
    held.splice(0).forEach(c.answer);
    await context.unroute('**/music/*');
    await page.waitForFunction((s) => Object.values(window.parkingPage.music).every((v) => v === s), c.state);
    await frames(page, 3);
    const audio = await drive(page, { cmd: 'audio' });
    const logs = (await drive(page, { cmd: 'logs' })).lines;
    if (c.name === 'arrives') {
      assert.equal(audio.track, waiting.waitingTrack, 'the track asked for plays once it is there');
      assert.equal(audio.playing.find((v) => v.channel === 'music')?.loop, true);
    } else {
      assert.deepEqual([audio.track, audio.waitingTrack], ['', ''], 'silent for music, not waiting');
      assert.ok(logs.some((l) => l.level === 'warning' && /did not arrive \(music\/music\d\.ogg: HTTP 404\)/.test(l.text)),
        JSON.stringify(logs));
    }
    assert.deepEqual(logs.filter((l) => l.level === 'error' || l.level === 'exception'), [], c.name);
    assert.equal((await drive(page, { cmd: 'step', frames: 2 })).ok, true, c.name);
    assert.deepEqual(page.problems.filter((p) => !/404/.test(p)), [], c.name);
    await context.close();
  }
});

test('sound starts with the first tap or key', { timeout: 300000 }, async () => {
  const cases = [
    ['tap', (page) => page.touchscreen.tap(20, 20)],
    ['key', (page) => page.keyboard.press('Shift')],
  ];
  for (const [name, gesture] of cases) {
    const context = await phoneContext(browser);
    // Waiting by page.evaluate would count as a gesture (Playwright's evaluations carry one):
    // wait for the game's window line in the console instead.
    const page = await context.newPage();
    const opened = page.waitForEvent('console', { predicate: (m) => m.text().startsWith('[info] window: '), timeout: 120000 });
    await page.goto(server.url);
    await opened;
    assert.equal(await page.evaluate(() => window.parkingPage.audioState()), 'suspended', `${name}: silent before`);
    await gesture(page);
    await page.waitForFunction(() => window.parkingPage.audioState() === 'running', null, { timeout: 10000 });
    await context.close();
  }
});

test('a 3x phone draws at most 2 pixels per CSS pixel, and taps land on the button', { timeout: 300000 }, async () => {
  const cases = [
    // cap: the page's cap (undefined: its own); css: the page's size; scale: the phone's ratio
    { scale: 3, cap: undefined, buffer: [780, 1688], samples: 1 },
    { scale: 3, cap: 3, buffer: [1170, 2532], samples: 1 },
    { scale: 1, cap: undefined, buffer: [390, 844], samples: 4 },
  ];
  for (const c of cases) {
    const context = await phoneContext(browser, { width: 390, height: 844, scale: c.scale });
    if (c.cap) await context.addInitScript((cap) => { window.parkingPixelRatioCap = cap; }, c.cap);
    const page = await openGame(context, server.url);
    const what = JSON.stringify(c);
    const sizes = await page.evaluate(() => {
      const canvas = document.getElementById('canvas');
      const r = canvas.getBoundingClientRect();
      return { buffer: [canvas.width, canvas.height], css: [r.width, r.height] };
    });
    assert.deepEqual(sizes, { buffer: c.buffer, css: [390, 844] }, what);
    assert.deepEqual((await drive(page, { cmd: 'pointer' })).screen, c.buffer, what);
    await frames(page, 2);
    const drawn = await drive(page, { cmd: 'render' });
    assert.deepEqual([drawn.width, drawn.height, drawn.samples], [...c.buffer, c.samples], what);

    // The consent's agree button, tapped through the touch screen where the page shows it.
    const button = await drive(page, { cmd: 'widget', widget: 'AgreeButton' });
    assert.equal(button.shown, true, what);
    const ratio = c.buffer[0] / 390;
    await page.touchscreen.tap(button.center[0] / ratio, (c.buffer[1] - button.center[1]) / ratio);
    await frames(page, 3);
    const p = await drive(page, { cmd: 'pointer' });
    assert.ok(Math.abs(p.pressPosition[0] - button.center[0]) <= ratio && Math.abs(p.pressPosition[1] - button.center[1]) <= ratio,
      `${what}: pressed at ${p.pressPosition}, the button is at ${button.center}`);
    await drive(page, { cmd: 'waitFor', gone: 'AgreeButton', timeout: 30 });
    assert.equal((await drive(page, { cmd: 'find', name: 'AgreeButton' })).objects.length, 0, `${what}: the tap agreed`);
    await context.close();
  }
});

test('an input field opens the keyboard: a hidden page field takes the typing into it', { timeout: 300000 }, async () => {
  const context = await phoneContext(browser, { width: 390, height: 844, scale: 2 });
  const page = await openGame(context, server.url + '?scene=UiDemo');
  await frames(page, 3);
  const field = await drive(page, { cmd: 'widget', widget: 'Name_N' });
  const screenH = (await drive(page, { cmd: 'pointer' })).screen[1];
  const focused = () => page.evaluate(() => document.activeElement && document.activeElement.id);
  const shown = async () => (await drive(page, { cmd: 'widget', widget: 'Name_N' })).inputText;
  assert.notEqual(await focused(), 'text-entry', 'nothing to type into before the tap');
  await page.touchscreen.tap(field.center[0] / 2, (screenH - field.center[1]) / 2);
  await frames(page, 3);
  assert.equal(await focused(), 'text-entry');

  await page.keyboard.type('ab');
  await frames(page, 2);
  assert.equal(await shown(), 'ab', 'typed once, not again by the game\'s own keyboard handling');
  // A phone's keyboard hands over composed words whole; the field keeps its 8 characters.
  await page.keyboard.insertText('停车场的名字很长');
  await frames(page, 3);
  assert.equal(await shown(), 'ab停车场的名字');
  assert.equal(await page.evaluate(() => document.getElementById('text-entry').value), 'ab停车场的名字');
  await page.keyboard.press('Backspace');
  await frames(page, 2);
  assert.equal(await shown(), 'ab停车场的名');

  // Done: the keyboard goes, the text stays.
  await page.keyboard.press('Enter');
  await frames(page, 3);
  assert.notEqual(await focused(), 'text-entry');
  assert.equal((await drive(page, { cmd: 'type', text: 'x' })).selected, null);
  assert.equal(await shown(), 'ab停车场的名');
  // A tap elsewhere ends editing too.
  await page.touchscreen.tap(field.center[0] / 2, (screenH - field.center[1]) / 2);
  await frames(page, 3);
  assert.equal(await focused(), 'text-entry');
  await page.touchscreen.tap(20, 20);
  await frames(page, 3);
  assert.notEqual(await focused(), 'text-entry');
  assert.deepEqual(page.problems, []);
  await context.close();
});
