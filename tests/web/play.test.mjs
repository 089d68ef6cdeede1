// The game played in headless Chromium as on a phone held upright: every input is a real touch
// (Chrome's touch events: taps and swipes on the page), the driver is only read to see where the
// cars and buttons are and what the game shows. A fresh install agrees to the consent, starts
// main level 0 from the menu and clears it to its level-complete panel; another clears block
// board 0 by drags to its end.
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

// A phone of today: 390 x 844 CSS pixels (2 device pixels each: SwiftShader draws 3 too slowly).
const PHONE = { width: 390, height: 844, scale: 2 };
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
  assert.equal(swipes, level.cars.length, `${swipes} swipes for the ${level.cars.length} cars of ${level.name}`);
  assert.equal(next.levelType, 'main');
  assert.equal(next.CoinsCount, level.cars.length, 'a coin for every car that left');

  // The skip button (a stand-in video), then the lot's level-complete panel with its buttons.
  await phone.tapWidget({ panel: 'GameUI', name: 'SkipButton' });
  await waitInPage(page, () => JSON.parse(window.parkingDrive('{"cmd":"state"}')).state.WinStage === true);
  const normal = await waitForWidget(page, { panel: 'Parking', name: 'GetNormalButton' });
  assert.ok(normal.shown);
  assert.ok((await waitForWidget(page, { panel: 'Parking', name: 'GetX3Button' })).shown);
  console.log(`# main level ${level.name}: ${swipes} swipes; ${((Date.now() - t0) / 1000).toFixed(1)} s from the consent to the panel`);
  assert.deepEqual(page.problems, []);
  await context.close();
});
