// Screenshots of the game in headless Chromium at phone sizes, for looking at the layout (is
// anything cut off, covered or under the notch?) and for docs/web-*.png. Not a test: it gets to
// each screen the quick way, through the driver's commands, and writes PNGs.
//
//   node tests/web/phone-screens.mjs [OUT_DIR]      (default build/web-screens)
//
// Each size is shot with the safe-area insets of such a phone (as its browser reports them, in
// CSS pixels): the consent, the menu, main level 0 with its HUD, and a level-complete panel.
import fs from 'node:fs';
import path from 'node:path';

import { drive, frames, launchBrowser, openGame, phoneContext, repoRoot, serve, siteDir } from './support.mjs';

const out = path.resolve(process.argv[2] || path.join(repoRoot, 'build/web-screens'));
fs.mkdirSync(out, { recursive: true });

const phones = [
  { name: '360x640', width: 360, height: 640, scale: 2, insets: { top: 24, bottom: 0 } },
  { name: '390x844', width: 390, height: 844, scale: 2, insets: { top: 47, bottom: 34 } },
  { name: '430x932', width: 430, height: 932, scale: 2, insets: { top: 59, bottom: 34 } },
];

const server = await serve(siteDir);
const browser = await launchBrowser();
const command = (page, c) => drive(page, c).then((a) => {
  if (!a.ok) throw new Error(JSON.stringify(c) + ' -> ' + a.error);
  return a;
});

for (const phone of phones) {
  const context = await phoneContext(browser, phone);
  const page = await openGame(context, server.url + '?seed=4&utc=2026-12-24T10:00:00Z');
  const shot = async (what) => {
    await frames(page, 3);
    const file = path.join(out, `${what}-${phone.name}.png`);
    await page.screenshot({ path: file });
    console.log(file);
  };
  await command(page, { cmd: 'step', frames: 2 });
  await command(page, {
    cmd: 'safeArea', top: phone.insets.top * phone.scale, bottom: phone.insets.bottom * phone.scale,
  });
  await command(page, { cmd: 'advance', seconds: 0.5 });
  await shot('consent');
  await command(page, { cmd: 'click', widget: 'AgreeButton' });
  await command(page, { cmd: 'waitFor', state: 'StartStage', value: true, timeout: 20 });
  await command(page, { cmd: 'advance', seconds: 4 });
  await shot('menu');
  await command(page, { cmd: 'click', widget: { panel: 'GameUI', name: 'MainPlayButton' } });
  await command(page, { cmd: 'waitFor', state: 'isActiveTimeCountDown', value: true, timeout: 20 });
  await command(page, { cmd: 'advance', seconds: 1.5 });
  await shot('level');
  // The level-complete panel: the level skipped (what the skip button's video ends in).
  await command(page, { cmd: 'message', object: 'GameManager', method: 'SkipLevel' });
  await command(page, { cmd: 'waitFor', state: 'WinStage', value: true, timeout: 30 });
  await command(page, { cmd: 'advance', seconds: 1 });
  await shot('complete');
  await context.close();
}
await browser.close();
await server.close();
