// A player on a phone: reads what the game shows through the page's driver (`state`, `cars`,
// `levels`, `block`, `widget`), decides a move, and makes it with real touches on the page
// (Chrome's touch input, as a finger produces it), never with the driver's input verbs.
import { drive, frames } from './support.mjs';

/// The game's screen points (pixels, origin bottom-left) as the page's CSS points.
export class Phone {
  constructor(page) {
    this.page = page;
  }

  async cdp() {
    if (!this.session) this.session = await this.page.context().newCDPSession(this.page);
    return this.session;
  }

  /// Where a game screen point lies on the page, from the canvas's place and the game's screen size.
  async toPage([x, y]) {
    const screen = (await drive(this.page, { cmd: 'safeArea' })).screen;
    const box = await this.page.evaluate(() => {
      const r = document.getElementById('canvas').getBoundingClientRect();
      return [r.left, r.top, r.width, r.height];
    });
    return [box[0] + (x * box[2]) / screen[0], box[1] + ((screen[1] - y) * box[3]) / screen[1]];
  }

  /// A tap: a touch that starts and ends at one point.
  async tap(screenPoint) {
    const [x, y] = await this.toPage(screenPoint);
    await this.page.touchscreen.tap(x, y);
    await frames(this.page, 2);
  }

  /// A finger put down at `from`, moved in `steps` frames to `to`, and lifted.
  async swipe(fromScreen, toScreen, steps = 2) {
    const from = await this.toPage(fromScreen);
    const to = await this.toPage(toScreen);
    await this.swipePage(from, to, steps);
  }

  /// The same in page (CSS) points.
  async swipePage(from, to, steps = 2) {
    const cdp = await this.cdp();
    const point = ([x, y]) => [{ x, y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: point(from) });
    await frames(this.page, 1);
    for (let i = 1; i <= steps; i++) {
      const t = i / steps;
      await cdp.send('Input.dispatchTouchEvent', {
        type: 'touchMove',
        touchPoints: point([from[0] + (to[0] - from[0]) * t, from[1] + (to[1] - from[1]) * t]),
      });
      await frames(this.page, 1);
    }
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await frames(this.page, 2);
  }

  /// Taps a widget's centre once it shows; answers the widget as it was tapped.
  async tapWidget(widget, timeout = 60000) {
    const w = await waitForWidget(this.page, widget, timeout);
    await this.tap(w.center);
    return w;
  }
}

/// The driver's answer for a widget once it shows (polled while the browser runs its frames).
export async function waitForWidget(page, widget, timeout = 60000) {
  const handle = await page.waitForFunction((w) => {
    const a = JSON.parse(window.parkingDrive({ cmd: 'widget', widget: w }));
    return a.ok && a.shown && Array.isArray(a.center) ? a : null;
  }, widget, { timeout, polling: 100 });
  return handle.jsonValue();
}

/// Polls `read` (a function of the page answering a value, run in the page) until it is true.
export async function waitInPage(page, read, arg, timeout = 60000) {
  const handle = await page.waitForFunction(read, arg, { timeout, polling: 100 });
  return handle.jsonValue();
}

// --- Parking levels: cars slide along their axis until something stops them or they leave ----

function kindSize(kind) {
  const m = /(\d+)x(\d+)$/.exec(kind || '');
  return m ? { across: +m[1], along: +m[2] } : null;
}

const alongX = (angle) => ((angle % 180) + 180) % 180 !== 0;

/// The cells of an element of `kind` centred on world (x, z): corner and extent, or null when
/// it does not stand on whole cells (a bounce is still settling).
function gridRect(kind, angle, x, z, depth) {
  const s = kindSize(kind);
  if (!s) return null;
  const ax = alongX(angle);
  const w = ax ? s.along : s.across;
  const h = ax ? s.across : s.along;
  const x0 = x - w / 2;
  const y0 = depth - z - h / 2;
  if (Math.abs(x0 - Math.round(x0)) > 0.05 || Math.abs(y0 - Math.round(y0)) > 0.05) return null;
  return { x: Math.round(x0), y: Math.round(y0), w, h, alongX: ax };
}

/// The board as the level and the parked cars show it; null while a car is between cells.
export function parkingBoard(level, cars) {
  const [width, depth] = level.size;
  const blocked = new Array(width * depth).fill(false);
  for (const o of level.obstacles) {
    const r = gridRect(o.kind, o.angle, o.world[0], o.world[2], depth);
    if (!r) continue;
    for (let y = Math.max(0, r.y); y < Math.min(depth, r.y + r.h); y++)
      for (let x = Math.max(0, r.x); x < Math.min(width, r.x + r.w); x++) blocked[y * width + x] = true;
  }
  const parked = cars.filter((c) => c.stage === 'WAITING' && !c.IsFinishing);
  const rects = [];
  for (const c of parked) {
    const r = gridRect(c.kind, c.angle, c.position[0], c.position[2], depth);
    if (!r) return null;
    rects.push(r);
  }
  return { width, depth, blocked, cars: rects, onBoard: parked };
}

// Where car c goes when swiped along `dir` (+1 or -1) with the others at `pos`: 'exit', a new
// position, or null when it cannot move at all.
function slide(board, pos, c, dir) {
  const car = board.cars[c];
  const len = car.alongX ? car.w : car.h;
  const limit = car.alongX ? board.width : board.depth;
  const across0 = car.alongX ? car.y : car.x;
  const across = car.alongX ? car.h : car.w;
  const taken = (cx, cy) => {
    if (board.blocked[cy * board.width + cx]) return true;
    for (let o = 0; o < board.cars.length; o++) {
      if (o === c || pos[o] === null) continue;
      const oc = board.cars[o];
      const ox = oc.alongX ? pos[o] : oc.x, oy = oc.alongX ? oc.y : pos[o];
      if (cx >= ox && cx < ox + oc.w && cy >= oy && cy < oy + oc.h) return true;
    }
    return false;
  };
  let k = 0;
  for (;;) {
    const line = dir > 0 ? pos[c] + len + k : pos[c] - 1 - k;
    if (line < 0 || line >= limit) return 'exit';
    let free = true;
    for (let a = across0; a < across0 + across && free; a++)
      free = !(car.alongX ? taken(line, a) : taken(a, line));
    if (!free) break;
    k++;
  }
  return k === 0 ? null : pos[c] + dir * k;
}

/// The first swipe of a shortest way to clear the board (breadth first), or null.
export function planParking(board, { only = null } = {}) {
  const start = board.cars.map((c) => (c.alongX ? c.x : c.y));
  const key = (p) => p.join(',');
  const seen = new Map([[key(start), null]]);
  const queue = [start];
  while (queue.length && seen.size < 50000) {
    const pos = queue.shift();
    for (let c = 0; c < board.cars.length; c++) {
      if (pos[c] === null) continue;
      if (only !== null && pos === start && c !== only) continue;
      for (const dir of [1, -1]) {
        const to = slide(board, pos, c, dir);
        if (to === null) continue;
        // A tutorial car must leave: a swipe that only moves it is not the lesson's.
        if (only !== null && pos === start && to !== 'exit') continue;
        const next = pos.slice();
        next[c] = to === 'exit' ? null : to;
        const k = key(next);
        if (seen.has(k)) continue;
        const first = pos === start ? { car: c, dir } : seen.get(key(pos));
        seen.set(k, first);
        if (next.every((p) => p === null)) return first;
        queue.push(next);
      }
    }
  }
  return null;
}

/// The screen swipe for a planned move: from the car's screen point, `length` pixels along its
/// axis (+1 along x is to the right, +1 along the rows is towards the player, down the screen).
export function swipeFor(board, move, length) {
  const car = board.onBoard[move.car];
  const r = board.cars[move.car];
  const [x, y] = car.screen;
  const d = r.alongX ? [move.dir * length, 0] : [0, -move.dir * length];
  return { from: [x, y], to: [x + d[0], y + d[1]], name: car.name };
}

// --- Block boards: pairs of one colour cleared by a tap or a drag along a row or column -----

const CLEAR_ORDER = [[1, 0], [-1, 0], [0, 1], [0, -1]];
const SIGHT_ORDER = [[-1, 0], [1, 0], [0, -1], [0, 1]];

class BlockBoard {
  constructor(w, h, cells) {
    this.w = w;
    this.h = h;
    this.cells = cells; // type per cell in row order, -1 empty
  }
  static fromKey(w, h, key) {
    return new BlockBoard(w, h, [...key].map((ch) => (ch === '.' ? -1 : ch.charCodeAt(0) - 65)));
  }
  key() {
    return this.cells.map((t) => (t < 0 ? '.' : String.fromCharCode(65 + t))).join('');
  }
  inside(x, y) {
    return x >= 0 && y >= 0 && x < this.w && y < this.h;
  }
  at(x, y) {
    return this.inside(x, y) ? this.cells[y * this.w + x] : -1;
  }
  set(x, y, t) {
    this.cells[y * this.w + x] = t;
  }
  count() {
    return this.cells.filter((t) => t >= 0).length;
  }
  pushRun(x, y, dx, dy) {
    const run = [];
    let room = 0, sawFree = false;
    if (!dx && !dy) return { run, room };
    for (let cx = x + dx, cy = y + dy; this.inside(cx, cy); cx += dx, cy += dy) {
      if (this.at(cx, cy) >= 0) {
        if (sawFree) break;
        run.push([cx, cy, this.at(cx, cy)]);
      } else {
        sawFree = true;
        room++;
      }
    }
    return { run, room };
  }
  // The partner a car of `type` released on (cx, cy) after a drag along (dx, dy) pairs with.
  clearsWith(cx, cy, type, dx, dy, pushed) {
    for (const [ox, oy] of CLEAR_ORDER) {
      if ((dx || dy) && ox === -dx && oy === -dy) continue;
      if (pushed && ox === dx && oy === dy) continue;
      for (let x = cx + ox, y = cy + oy; this.inside(x, y); x += ox, y += oy) {
        if (this.at(x, y) < 0) continue;
        if (this.at(x, y) === type) return [x, y];
        break;
      }
    }
    return null;
  }
  moves() {
    const out = [];
    for (let y = 0; y < this.h; y++)
      for (let x = 0; x < this.w; x++) {
        const type = this.at(x, y);
        if (type < 0) continue;
        const tap = this.clearsWith(x, y, type, 0, 0, false);
        if (tap) out.push({ x, y, dx: 0, dy: 0, cells: 0, partner: tap });
        for (const [dx, dy] of CLEAR_ORDER) {
          const { run, room } = this.pushRun(x, y, dx, dy);
          for (let k = 1; k <= room; k++) {
            const p = this.clearsWith(x + dx * k, y + dy * k, type, dx, dy, run.length > 0);
            if (!p) continue;
            if (!run.length && out.some((m) => m.x === x && m.y === y && !m.pushes && m.partner[0] === p[0] &&
                m.partner[1] === p[1] && (m.dx || m.dy))) continue;
            out.push({ x, y, dx, dy, cells: k, partner: p, pushes: run.length > 0 });
          }
        }
      }
    return out;
  }
  apply(m) {
    const type = this.at(m.x, m.y);
    const { run } = this.pushRun(m.x, m.y, m.dx, m.dy);
    const b = new BlockBoard(this.w, this.h, this.cells.slice());
    b.set(m.x, m.y, -1);
    b.set(m.partner[0], m.partner[1], -1);
    for (let i = run.length - 1; i >= 0; i--) {
      const [rx, ry, rt] = run[i];
      b.set(rx, ry, -1);
      b.set(rx + m.dx * m.cells, ry + m.dy * m.cells, rt);
    }
    return type >= 0 ? b : this;
  }
}

/// Moves that clear a block board from the driver's `block` answer, drags before taps where
/// both keep the board clearable (depth first, boards that failed remembered); [] when none.
export function planBlock(b) {
  const failed = new Set();
  const path = [];
  const clear = (board) => {
    if (board.count() === 0) return true;
    const key = board.key();
    if (failed.has(key)) return false;
    const children = board.moves().map((m) => {
      const after = board.apply(m);
      return { m, after, choice: after.count() === 0 ? 1 << 20 : after.moves().length };
    }).filter((c) => c.choice > 0);
    const drag = (m) => (m.dx || m.dy ? 1 : 0);
    children.sort((a, c) => drag(c.m) - drag(a.m) || c.choice - a.choice);
    for (const c of children) {
      path.push(c.m);
      if (clear(c.after)) return true;
      path.pop();
    }
    failed.add(key);
    return false;
  };
  return clear(BlockBoard.fromKey(b.size[0], b.size[1], b.key)) ? path : [];
}

/// The screen point of a block cell from the driver's `block` answer.
export function cellScreen(b, x, y) {
  return b.cells[y * b.size[0] + x].screen;
}
