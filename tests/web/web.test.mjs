// The web build played in headless Chromium on a phone-shaped page with a touch screen: the page
// starts the game, touches reach it at the right screen points, it draws, preferences survive a
// reload, and the page works offline once loaded. Run by ./scripts/test when the web tool chain
// is installed (node --test tests/web).
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { spawnSync } from 'node:child_process';
import os from 'node:os';
import { after, before, test } from 'node:test';

import {
  blockMeans, drive, frames, launchBrowser, openGame, openPage, phoneContext, pixelStats, repoRoot, serve, siteDir,
  touchSwipe, waitUntilStarted,
} from './support.mjs';

const project = JSON.parse(fs.readFileSync(path.join(repoRoot, 'content/project.json'), 'utf8'));
const startScene = project.startScene;
const startSceneExists = fs.existsSync(path.join(repoRoot, 'content/scenes', startScene + '.json'));

let server;
let browser;

before(async () => {
  assert.ok(fs.existsSync(path.join(siteDir, 'parking.wasm')), `no web build in ${siteDir} (./scripts/web --build)`);
  server = await serve(siteDir);
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await server?.close();
});

test('the page starts the game and answers the same driver commands as --drive', { timeout: 300000 }, async () => {
  const context = await phoneContext(browser);
  const page = await openGame(context, server.url);

  // The page itself: one canvas filling the upright window, nothing else a tap could hit.
  const layout = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return {
      canvas: [r.width, r.height],
      window: [innerWidth, innerHeight],
      tappable: document.querySelectorAll('a, button, input, select, textarea, [onclick]').length,
      loadingShown: getComputedStyle(document.getElementById('loading')).display !== 'none',
      viewport: document.querySelector('meta[name=viewport]').content,
    };
  });
  assert.deepEqual(layout.canvas, layout.window);
  assert.equal(layout.tappable, 0);
  assert.equal(layout.loadingShown, false);
  assert.match(layout.viewport, /user-scalable=no/);

  const scene = await drive(page, { cmd: 'scene' });
  assert.equal(scene.ok, true);
  if (startSceneExists) assert.equal(scene.scene, startScene);
  // Content, font, shaders and sound all found in the packed files: no error line at start.
  const errors = await drive(page, { cmd: 'logs', level: 'error' });
  assert.deepEqual(errors.lines, []);

  // The world runs on the browser's frames between commands, and commands run frames too.
  const t0 = await drive(page, { cmd: 'time' });
  await frames(page, 5);
  const t1 = await drive(page, '{"cmd":"step","frames":3}');
  assert.equal(t1.ok, true);
  assert.ok(t1.frame >= t0.frame + 3, `frame ${t1.frame} after ${t0.frame}`);

  // Bad lines get an error answer and the game goes on; so do fields of the wrong type, which
  // the driver reads with exceptions (a throw must be caught in the browser as on the desktop).
  const bads = ['not json', '{"cmd":"noSuchVerb"}', '{"frames":3}', '', '{"cmd":"step","frames":"x"}',
    '{"cmd":"find","name":{"a":1}}', '{"cmd":"waitFor","timeout":"soon"}',
    // Nested far deeper than the browser's stack would take: refused before it is parsed.
    `{"cmd":"time","id":${'['.repeat(100000)}1${']'.repeat(100000)}}`];
  for (const bad of bads) {
    const answer = await drive(page, bad);
    assert.equal(answer.ok, false, `answer to ${JSON.stringify(bad)}`);
    assert.ok(answer.error);
  }
  assert.equal((await drive(page, { cmd: 'time', id: 7 })).id, 7);
  assert.deepEqual(page.problems, []);
  // The game's log lines reach the console by level: information is not a warning.
  const info = page.consoleLines.filter((l) => l.text.startsWith('[info] '));
  assert.ok(info.length > 0, 'no information line in the console');
  assert.deepEqual(info.filter((l) => l.type !== 'info'), []);
  const timing = await page.evaluate(() => window.parkingPage);
  console.log(`# first frame: ${timing.firstFrameMs.toFixed(1)} ms to draw, ${timing.loadMs.toFixed(0)} ms after the page began`);
  await context.close();
});

test('touches land on the screen points they were put on', { timeout: 300000 }, async () => {
  // A phone with 2 device pixels per CSS pixel: the game's screen is in device pixels, y up.
  const scale = 2;
  const context = await phoneContext(browser, { width: 400, height: 800, scale });
  const page = await openGame(context, server.url);
  await frames(page, 3);
  const screen = (await drive(page, { cmd: 'pointer' })).screen;
  assert.deepEqual(screen, [400 * scale, 800 * scale]);
  const toScreen = ([x, y]) => [x * scale, screen[1] - y * scale];
  const near = (actual, expected, what) => {
    assert.ok(Math.abs(actual[0] - expected[0]) <= 2 && Math.abs(actual[1] - expected[1]) <= 2,
      `${what}: ${JSON.stringify(actual)}, expected ${JSON.stringify(expected)}`);
  };

  // Sound goes through WebAudio (headless Chromium lets it play before a tap; a phone waits for one).
  const audio = await drive(page, { cmd: 'audio' });
  assert.equal(audio.device, 'openal');
  assert.notEqual(await page.evaluate(() => window.parkingPage.audioState()), 'none');

  await page.touchscreen.tap(100, 150);
  await frames(page, 3);
  let p = await drive(page, { cmd: 'pointer' });
  assert.equal(p.pressed, false);
  near(p.pressPosition, toScreen([100, 150]), 'tap');
  assert.equal(await page.evaluate(() => window.parkingPage.audioState()), 'running');

  // A swipe upwards on the page is a drag upwards in the game (y grows up).
  await touchSwipe(page, [200, 600], [210, 300]);
  p = await drive(page, { cmd: 'pointer' });
  assert.equal(p.pressed, false);
  assert.equal(p.dragging, false);
  near(p.pressPosition, toScreen([200, 600]), 'swipe start');
  near(p.position, toScreen([210, 300]), 'swipe end');
  assert.ok(p.position[1] > p.pressPosition[1]);

  // A smaller window (the phone's bars, a rotation): the screen follows, and so do touches.
  await page.setViewportSize({ width: 360, height: 700 });
  await frames(page, 3);
  p = await drive(page, { cmd: 'pointer' });
  assert.deepEqual(p.screen, [360 * scale, 700 * scale]);
  await page.touchscreen.tap(50, 60);
  await frames(page, 3);
  p = await drive(page, { cmd: 'pointer' });
  near(p.pressPosition, [50 * scale, (700 - 60) * scale], 'tap after the resize');
  assert.deepEqual(page.problems, []);
  await context.close();
});

// The desktop program, when one is built, draws the same scene for the layout comparison.
function desktopProgram() {
  const candidates = [process.env.PARKING_DESKTOP_PROGRAM, 'build/test/parking', 'build/play/parking'];
  return candidates.filter(Boolean).map((p) => path.resolve(repoRoot, p)).find((p) => fs.existsSync(p));
}

test('the canvas shows the scene laid out as on the desktop', { timeout: 300000 }, async () => {
  // The demo scene by name, whatever the project's start scene is.
  const seed = 'scene=Demo&seed=7&utc=2026-12-23T08:00:00Z';
  const context = await phoneContext(browser);
  const page = await openGame(context, server.url + '?' + seed);
  await frames(page, 30);
  const png = await page.screenshot();
  const out = path.join(repoRoot, 'build/web/test-output');
  fs.mkdirSync(out, { recursive: true });
  fs.writeFileSync(path.join(out, 'browser.png'), png);
  const stats = await pixelStats(page, png, [[225, 500], [5, 5], [444, 994]]);
  assert.deepEqual([stats.width, stats.height], [450, 1000]);
  // Not the page's own dark background: the canvas is drawn over the whole window, with a scene.
  for (const probe of stats.probes) assert.notDeepEqual(probe, [0x1b, 0x23, 0x30]);
  assert.ok(stats.distinct > 20, `only ${stats.distinct} colours`);

  const program = desktopProgram();
  if (program) {
    const desktopPng = path.join(out, 'desktop.png');
    const run = spawnSync(program, ['--screenshot', desktopPng, '--frames', '30', '--size', '450x1000', '--scene', 'Demo',
      '--seed', '7',
      '--utc', '2026-12-23T08:00:00Z', '--data-dir', fs.mkdtempSync(path.join(os.tmpdir(), 'parking-web-'))],
    { env: { ...process.env, SDL_VIDEODRIVER: 'offscreen' }, encoding: 'utf8', timeout: 120000 });
    assert.equal(run.status, 0, run.stderr);
    // Coarse blocks of both pictures: the same layout differs by little more than anti-aliasing
    // and what moved in the frames between them; another picture differs by tens of levels.
    const [a, b] = [await blockMeans(page, fs.readFileSync(desktopPng), 9, 20), await blockMeans(page, png, 9, 20)];
    const diffs = a.map((p, i) => (Math.abs(p[0] - b[i][0]) + Math.abs(p[1] - b[i][1]) + Math.abs(p[2] - b[i][2])) / 3)
      .sort((x, y) => x - y);
    const mean = diffs.reduce((s, v) => s + v, 0) / diffs.length;
    const p90 = diffs[Math.floor(diffs.length * 0.9)];
    assert.ok(mean < 6 && p90 < 12, `browser and desktop differ: mean ${mean.toFixed(1)}, 90th percentile ${p90.toFixed(1)}`);
  } else {
    console.log('# no desktop program built: layout comparison left out');
  }
  await context.close();
});

test('preferences survive a reload', { timeout: 300000 }, async () => {
  const context = await phoneContext(browser);
  const page = await openGame(context, server.url);
  const set = await drive(page, { cmd: 'prefs', set: { webCoins: 120, webName: '停车场', webVolume: 0.5 } });
  assert.equal(set.ok, true);
  assert.equal(set.saved, true);
  await drive(page, { cmd: 'prefs', delete: 'webGone' });
  await page.waitForFunction(() => !window.parkingStorageBusy());

  await page.reload();
  await waitUntilStarted(page);
  const kept = await drive(page, { cmd: 'prefs' });
  assert.deepEqual(kept.values.webCoins, { int: 120 });
  assert.deepEqual(kept.values.webName, { string: '停车场' });
  assert.deepEqual(kept.values.webVolume, { float: 0.5 });

  // A change right before a reload is kept too: every write is flushed to the storage.
  await drive(page, { cmd: 'prefs', set: { webCoins: 121 } });
  await drive(page, { cmd: 'prefs', delete: 'webName' });
  await page.waitForFunction(() => !window.parkingStorageBusy());
  await page.reload();
  await waitUntilStarted(page);
  const again = await drive(page, { cmd: 'prefs' });
  assert.deepEqual(again.values.webCoins, { int: 121 });
  assert.equal(again.values.webName, undefined);
  assert.deepEqual(page.problems, []);
  await context.close();
});

test('the page works offline once it has been loaded', { timeout: 300000 }, async () => {
  const context = await phoneContext(browser);
  const page = await openGame(context, server.url);
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
  });
  // The worker takes the page over once it is active; make sure it serves this page.
  if (!(await page.evaluate(() => !!navigator.serviceWorker.controller))) {
    await page.reload();
    await waitUntilStarted(page);
  }
  await context.setOffline(true);
  await page.reload();
  await waitUntilStarted(page);
  assert.equal((await drive(page, { cmd: 'time' })).ok, true);
  // The music, fetched after the first frame, comes from the copy as well.
  await page.waitForFunction(() => {
    const music = Object.values(window.parkingPage.music || {});
    return music.length > 0 && music.every((s) => s === 'arrived');
  });
  await context.close();
});

// Waits until the page's storage has no write under way; answers what it reports.
async function storageSettled(page) {
  await page.waitForFunction(() => !window.parkingStorageBusy());
  return page.evaluate(() => (window.parkingStorageProblem ? window.parkingStorageProblem() : null));
}

test('saves survive the browser taking the storage away mid-run', { timeout: 300000 }, async () => {
  const context = await phoneContext(browser);
  const page = await openGame(context, server.url);
  await drive(page, { cmd: 'prefs', set: { webA: 1 } });
  assert.equal(await storageSettled(page), null);

  // A delete of the database (another tab, the site's settings) is not held up by the game.
  const deleted = await page.evaluate(() => new Promise((resolve) => {
    const req = indexedDB.deleteDatabase('/data');
    let blocked = false;
    req.onblocked = () => { blocked = true; };
    req.onsuccess = () => resolve({ blocked, ok: true });
    req.onerror = () => resolve({ blocked, ok: false });
    setTimeout(() => resolve({ blocked, ok: 'no answer' }), 20000);
  }));
  assert.deepEqual(deleted, { blocked: false, ok: true });
  const afterDelete = await drive(page, { cmd: 'prefs', set: { webB: 2 } });
  assert.equal(afterDelete.saved, true);
  assert.equal(await storageSettled(page), null);

  // The site's data cleared: the browser closes the connection under the game.
  const cdp = await context.newCDPSession(page);
  await cdp.send('Storage.clearDataForOrigin', { origin: new URL(server.url).origin, storageTypes: 'indexeddb' });
  await cdp.detach();
  const afterClear = await drive(page, { cmd: 'prefs', set: { webC: 3 } });
  assert.equal(afterClear.saved, true);
  assert.equal(await storageSettled(page), null);
  assert.equal((await drive(page, { cmd: 'prefs' })).saved, true);

  await page.reload();
  await waitUntilStarted(page);
  const kept = (await drive(page, { cmd: 'prefs' })).values;
  assert.deepEqual([kept.webA, kept.webB, kept.webC], [{ int: 1 }, { int: 2 }, { int: 3 }]);
  assert.deepEqual(page.problems, []);
  await context.close();
});

// Stand-ins for a browser's storage going wrong, installed before the page's own scripts. Each
// stays in force until the page's localStorage says "parkingIdb" = "real" (for the reload).
const brokenStorage = {
  // IndexedDB takes the request and never answers it.
  silent: () => {
    if (localStorage.getItem('parkingIdb') === 'real') return;
    const open = IDBFactory.prototype.open;
    IDBFactory.prototype.open = function (...args) {
      return localStorage.getItem('parkingIdb') === 'real' ? open.apply(this, args) : {};
    };
  },
  // Every write is refused: the disk is full.
  full: () => {
    const put = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function (...args) {
      if (localStorage.getItem('parkingIdb') === 'real') return put.apply(this, args);
      throw new DOMException('the quota is used up', 'QuotaExceededError');
    };
  },
  // The browser refuses the page any storage (some private modes).
  refused: () => {
    IDBFactory.prototype.open = function () {
      throw new DOMException('storage is not allowed here', 'SecurityError');
    };
  },
};

test('the game starts, tells the player and keeps trying when the storage fails', { timeout: 300000 }, async () => {
  const cases = [
    // A write that finds no answer either is reported as failing.
    { name: 'silent', problem: 'failing', note: /未能读取之前的存档/, log: /did not answer: started without the saved data/,
      recovers: true },
    { name: 'full', problem: 'full', note: /存储空间已满/, log: /could not be written \(QuotaExceededError/, recovers: true },
    { name: 'refused', problem: 'blocked', note: /浏览器不允许本页保存数据/, log: /keeps no storage for the page/ },
  ];
  for (const c of cases) {
    const context = await phoneContext(browser);
    await context.addInitScript(brokenStorage[c.name]);
    const page = await context.newPage();
    page.setDefaultTimeout(120000);
    page.problems = [];
    page.on('pageerror', (e) => page.problems.push('page error: ' + e.message));
    await page.goto(server.url);
    await waitUntilStarted(page);
    const logs = (await drive(page, { cmd: 'logs' })).lines.map((l) => l.text);
    const set = await drive(page, { cmd: 'prefs', set: { webKept: 5 } });
    assert.equal((await drive(page, { cmd: 'step', frames: 2 })).ok, true, c.name);
    await storageSettled(page);
    const after = await drive(page, { cmd: 'prefs' });
    const seen = {
      problem: await page.evaluate(() => window.parkingStorageProblem()),
      saved: c.name === 'silent' ? set.saved : after.saved,
      noted: (await page.evaluate(() => window.parkingPage.toasts)).some((t) => c.note.test(t)),
      logged: [...logs, ...(await drive(page, { cmd: 'logs' })).lines.map((l) => l.text)].some((l) => c.log.test(l)),
    };
    assert.deepEqual(seen, { problem: c.problem, saved: false, noted: true, logged: true }, c.name);

    if (c.recovers) {
      // The storage comes back: the next try lands the change, and the player hears of it.
      await page.evaluate(() => localStorage.setItem('parkingIdb', 'real'));
      await page.waitForFunction(() => window.parkingStorageProblem() === null, null, { timeout: 90000 });
      assert.equal((await drive(page, { cmd: 'prefs' })).saved, true, c.name);
      assert.ok((await page.evaluate(() => window.parkingPage.toasts)).includes('进度已保存。'), c.name);
      await page.reload();
      await waitUntilStarted(page);
      assert.deepEqual((await drive(page, { cmd: 'prefs', key: 'webKept' })).value, { int: 5 }, c.name);
    }
    assert.deepEqual(page.problems, [], c.name);
    await context.close();
  }
});

test('bad page parameters show the error page instead of waiting', { timeout: 300000 }, async () => {
  const context = await phoneContext(browser);
  const cases = [
    ['seed=abc', /--seed/],
    ['frame-time=0', /--frame-time/],
    ['utc=yesterday', /utc|date/i],
    ['scene=NoSuchScene', /NoSuchScene/],
    ['scene=%3Cb%3EDemo', /scene takes a plain word/],
  ];
  for (const [query, reason] of cases) {
    const page = await openPage(context, server.url + '?' + query);
    const shown = await page.evaluate(() => ({
      failed: window.parkingPage.failed,
      text: document.querySelector('#loading .text').textContent,
      detail: document.querySelector('#loading .detail').textContent,
      visible: getComputedStyle(document.getElementById('loading')).display !== 'none',
    }));
    assert.equal(shown.failed, true, query);
    assert.equal(shown.visible, true, query);
    assert.equal(shown.text, '游戏无法启动：请检查页面地址中的参数。', query);
    assert.match(shown.detail, reason, query);
    assert.equal((await drive(page, { cmd: 'time' })).ok, false, query);
    await page.close();
  }
  await context.close();
});

test('the offline copy answers when the network connects but does not answer', { timeout: 300000 }, async () => {
  const context = await phoneContext(browser);
  const before = { ...server.requests };
  const page = await openGame(context, server.url);
  await page.evaluate(async () => { await navigator.serviceWorker.ready; });
  // The worker copied the game from what the page had just loaded, not from a second download
  // (the music too, which the page fetched before it registered the worker).
  for (const file of ['/parking.wasm', '/parking.data', '/music/music1.ogg', '/music/music2.ogg'])
    assert.equal((server.requests[file] || 0) - (before[file] || 0), 1, file);
  if (!(await page.evaluate(() => !!navigator.serviceWorker.controller))) {
    await page.reload();
    await waitUntilStarted(page);
  }
  server.stall = true;
  try {
    await page.reload();
    await waitUntilStarted(page);
    assert.equal((await drive(page, { cmd: 'time' })).ok, true);
  } finally {
    server.stall = false;
  }
  await context.close();
});
