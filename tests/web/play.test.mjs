// The game played in headless Chromium as on a phone held upright: every input is a real touch
// (Chrome's touch events: taps and swipes on the page), the driver is only read to see where the
// cars and buttons are and what the game shows. A fresh install agrees to the consent, starts
// main level 0 from the menu and clears it car by car (the series then goes on to level 1 by
// itself), and skips level 1 to the lot's level-complete panel; another clears block board 0
// (a tap for the first pair of the full board, drags after) until the game deals board 1.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { drive, frames, launchBrowser, openGame, phoneContext, serve, siteDir } from './support.mjs';
import { Phone, cellScreen, parkingBoard, planBlock, planParking, swipeFor, waitForWidget, waitInPage } from './touchplay.mjs';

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

// A phone of today: 390 x 844 CSS pixels, 3 device pixels each (the page draws at most 2).
const PHONE = { width: 390, height: 844, scale: 3 };
const START = '?seed=4&utc=2026-12-24T10:00:00Z';

async function state(page) {
  return (await drive(page, { cmd: 'state' })).state;
}

/// From a fresh install to the menu: the consent agreed to by a tap, the loading screen.
async function agreeAndReachMenu(page, phone) {
  await phone.tapWidget({ panel: 'Yinsi', name: 'AgreeButton' });
  await waitInPage(page, () => JSON.parse(window.parkingDrive('{"cmd":"state"}')).state.StartStage === true);
  return waitForWidget(page, { panel: 'GameUI', name: 'MainPlayButton' });
}

/// Taps a menu button until the game it starts is on (the menu takes taps once its intro ends).
async function startFromMenu(page, phone, button, started) {
  for (let attempt = 0; attempt < 20; attempt++) {
    await phone.tapWidget({ panel: 'GameUI', name: button });
    await frames(page, 10);
    if (await started()) return;
    await page.waitForTimeout(300);
  }
  assert.fail(`the menu's ${button} never started a game`);
}

/// Whether the parking board takes a swipe: the clock runs, the touch layer is on, and every
/// parked car stands still on whole cells.
async function boardReady(page) {
  const s = await state(page);
  if (!s.isGameStage || !s.isActiveTimeCountDown) return false;
  const touch = await drive(page, { cmd: 'get', object: 'TouchHandler', component: 'UITouchHandler' });
  if (!touch.ok || !touch.fields.isActive) return false;
  const cars = (await drive(page, { cmd: 'cars' })).cars;
  return cars.every((c) => c.stage !== 'WAITING' || c.IsFinishing || !c.isMoving);
}

test('main level 0 cleared by swipes, the next level skipped by taps to its level-complete panel', { timeout: 300000 }, async () => {
  const context = await phoneContext(browser, PHONE);
  const page = await openGame(context, server.url + START);
  const phone = new Phone(page);
  const t0 = Date.now();
  await agreeAndReachMenu(page, phone);
  const menuAt = Date.now();
  await startFromMenu(page, phone, 'MainPlayButton', async () => {
    const s = await state(page);
    return s.isGameStage === true && s.levelType === 'main';
  });
  const s0 = await state(page);
  assert.equal(s0.CurrentLevelId, 0);
  const level = (await drive(page, { cmd: 'levels', type: 'main', index: 0 })).level;
  assert.equal(level.name, s0.level.name);

  // Each turn: the board as the cars stand, the first swipe of a way to clear it, made with a
  // finger on the car. The first start teaches the drag on one car; the others wait for it.
  let swipes = 0;
  for (let turn = 0; turn < 300; turn++) {
    const s = await state(page);
    if (s.CurrentLevelId !== 0 || !s.isGameStage) break;
    if (!(await boardReady(page))) {
      await page.waitForTimeout(100);
      continue;
    }
    const board = parkingBoard(level, (await drive(page, { cmd: 'cars' })).cars);
    if (!board || board.onBoard.length === 0) {
      await page.waitForTimeout(100);
      continue;
    }
    const tutorial = (await drive(page, { cmd: 'tutorial' })).drag;
    const only = tutorial.running ? board.onBoard.findIndex((c) => c.name === tutorial.car) : -1;
    const move = planParking(board, { only: only >= 0 ? only : null });
    assert.ok(move, `no way to clear ${level.name} from ${JSON.stringify(board.cars)}`);
    const screen = (await drive(page, { cmd: 'safeArea' })).screen;
    const { from, to } = swipeFor(board, move, screen[0] * 0.2);
    await phone.swipe(from, to);
    swipes++;
  }
  // The first level of a series goes on to the next one by itself.
  const next = await waitInPage(page, () => {
    const s = JSON.parse(window.parkingDrive('{"cmd":"state"}')).state;
    return s.CurrentLevelId === 1 && s.isActiveTimeCountDown ? s : null;
  });
  const cleared = Date.now();
  assert.equal(swipes, level.cars.length, `${swipes} swipes for the ${level.cars.length} cars of ${level.name}`);
  assert.equal(next.levelType, 'main');
  assert.equal(next.CoinsCount, level.cars.length, 'a coin for every car that left');

  // The skip button (a stand-in video), then the lot's level-complete panel with its buttons.
  await phone.tapWidget({ panel: 'GameUI', name: 'SkipButton' });
  await waitInPage(page, () => JSON.parse(window.parkingDrive('{"cmd":"state"}')).state.WinStage === true);
  const normal = await waitForWidget(page, { panel: 'Parking', name: 'GetNormalButton' });
  assert.ok(normal.shown);
  assert.ok((await waitForWidget(page, { panel: 'Parking', name: 'GetX3Button' })).shown);
  const s = (t) => ((t - t0) / 1000).toFixed(1);
  console.log(`# main level ${level.name}: ${swipes} swipes; from the consent: menu ${s(menuAt)} s, level 0 ` +
    `cleared ${s(cleared)} s, panel ${s(Date.now())} s`);
  assert.deepEqual(page.problems, []);
  await context.close();
});

test('block board 0 cleared by drags, and the game deals board 1', { timeout: 300000 }, async () => {
  const context = await phoneContext(browser, PHONE);
  const page = await openGame(context, server.url + START);
  const phone = new Phone(page);
  const t0 = Date.now();
  await agreeAndReachMenu(page, phone);
  const block = async () => drive(page, { cmd: 'block' });
  await startFromMenu(page, phone, 'BlockLvButton', async () => {
    const b = await block();
    return b.board === true && b.hud.shown === true;
  });
  // The first block game opens its guide; the player reads it and closes it.
  const close = await waitInPage(page, () => {
    const w = JSON.parse(window.parkingDrive('{"cmd":"widget","widget":{"panel":"BlockModelPanel","name":"GuideCloseBtn_N"}}'));
    return w.shown && w.enabled && w.alpha > 0.99 ? w : null;
  });
  await phone.tap(close.center);

  let drags = 0, taps = 0;
  for (let turn = 0; turn < 300; turn++) {
    const b = await block();
    if (!b.board || !b.hud.shown || b.LevelID !== 0) break;
    if (!b.ready) {
      await page.waitForTimeout(100);
      continue;
    }
    const plan = planBlock(b);
    assert.ok(plan.length > 0, `no way to clear the board ${b.key}`);
    const m = plan[0];
    const from = cellScreen(b, m.x, m.y);
    if (m.dx === 0 && m.dy === 0) {
      await phone.tap(from);
      taps++;
    } else {
      await phone.swipe(from, cellScreen(b, m.x + m.dx * m.cells, m.y + m.dy * m.cells), 4);
      drags++;
    }
    // The pair leaves before the board takes the next move.
    await waitInPage(page, (key) => {
      const now = JSON.parse(window.parkingDrive('{"cmd":"block"}'));
      return !now.board || !now.hud.shown || now.key !== key;
    }, b.key, 20000).catch(() => assert.fail(`${JSON.stringify(m)} did not clear a pair on ${b.key}`));
  }
  // Board 0 cleared: the game goes on to the full board 1.
  const next = await waitInPage(page, () => {
    const b = JSON.parse(window.parkingDrive('{"cmd":"block"}'));
    return b.board && b.LevelID === 1 && b.ready ? b : null;
  });
  assert.equal(next.key.includes('.'), false, `board 1 is dealt full: ${next.key}`);
  assert.equal(drags + taps, 6, 'six pairs on board 0');
  assert.ok(drags > 0, `${drags} drags and ${taps} taps`);
  console.log(`# block board 0: ${drags} drags, ${taps} taps; ${((Date.now() - t0) / 1000).toFixed(1)} s from the consent`);
  assert.deepEqual(page.problems, []);
  await context.close();
});

test('the page tells the game how the phone is held and where its notch is', { timeout: 300000 }, async () => {
  // Held on its side: a notice over the page, and the game waits (its countdown and music).
  const context = await phoneContext(browser, { width: 844, height: 390, scale: 1 });
  const page = await openGame(context, server.url + START);
  const notice = () => page.evaluate(() => {
    const el = document.getElementById('rotate');
    const r = el.getBoundingClientRect();
    return { shown: getComputedStyle(el).display !== 'none', box: [r.width, r.height], text: el.textContent };
  });
  let n = await notice();
  assert.equal(n.shown, true);
  assert.deepEqual(n.box, [844, 390]);
  assert.match(n.text, /竖/);
  await frames(page, 2);
  assert.equal((await drive(page, { cmd: 'focus' })).focused, false);

  // Turned upright: the notice goes and the game goes on.
  await page.setViewportSize({ width: 390, height: 844 });
  await frames(page, 3);
  n = await notice();
  assert.equal(n.shown, false);
  assert.equal((await drive(page, { cmd: 'focus' })).focused, true);

  // The phone's browser reports its insets (env(safe-area-inset-*); here put on the page's
  // probe by hand): the game's safe area follows, in its own pixels, and the consent's window
  // is scaled to fit it.
  const consentWindow = { panel: 'Yinsi', name: 'Window' };
  const before = (await drive(page, { cmd: 'widget', widget: consentWindow })).rect;
  await page.addStyleTag({ content: '#safe-probe { padding: 47px 0 34px 0 !important; }' });
  await page.evaluate(() => window.dispatchEvent(new Event('resize')));
  await frames(page, 3);
  const area = await drive(page, { cmd: 'safeArea' });
  assert.deepEqual([area.insets.top, area.insets.bottom], [47, 34]);
  const after = (await drive(page, { cmd: 'widget', widget: consentWindow })).rect;
  assert.ok(Math.abs(after[3] / before[3] - (844 - 81) / 844) < 0.01, `the window ${before} -> ${after}`);
  assert.ok(after[1] >= 34 && after[1] + after[3] <= 844 - 47, `the window inside the safe area: ${after}`);
  assert.deepEqual(page.problems, []);
  await context.close();

  // A desktop window wider than tall keeps the portrait column, without the notice.
  const desktop = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const wide = await openGame(desktop, server.url + START);
  const column = await wide.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { width: r.width, notice: getComputedStyle(document.getElementById('rotate')).display !== 'none' };
  });
  assert.deepEqual(column, { width: Math.round((720 * 750) / 1670), notice: false });
  assert.equal((await drive(wide, { cmd: 'focus' })).focused, true);
  await desktop.close();
});
