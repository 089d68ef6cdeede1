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
  blockMeans, drive, frames, launchBrowser, openGame, phoneContext, pixelStats, repoRoot, serve, siteDir, touchSwipe,
  waitUntilStarted,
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
    '{"cmd":"find","name":{"a":1}}', '{"cmd":"waitFor","timeout":"soon"}'];
  for (const bad of bads) {
    const answer = await drive(page, bad);
    assert.equal(answer.ok, false, `answer to ${JSON.stringify(bad)}`);
    assert.ok(answer.error);
  }
  assert.equal((await drive(page, { cmd: 'time', id: 7 })).id, 7);
  assert.deepEqual(page.problems, []);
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
  const seed = 'seed=7&utc=2026-12-23T08:00:00Z';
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
    const run = spawnSync(program, ['--screenshot', desktopPng, '--frames', '30', '--size', '450x1000', '--seed', '7',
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
  await context.close();
});
