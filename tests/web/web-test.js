#!/usr/bin/env node
// The browser build in headless Chromium (Debian's chromium, driven by playwright-core):
//   menu       the page loads, the loading screen goes, the menu's first frame is drawn
//   win        ?autoplay&fixed-dt=0.0166 wins level 1 (the game's own line); the result screen is
//              drawn; after a reload the store gives back the coins and level 2
//   phone      360 x 640 at device pixel ratio 3 with touch: real touch drags wash dirt off
//   threads    without cross-origin isolation one job worker, with it the threaded build and
//              several workers
//   storage    IndexedDB refused: the game still plays and says once that nothing is saved
//   durable    a write whose copy to IndexedDB never finishes (the tab closed at once) comes back
//              from the page's localStorage snapshot; with localStorage refused, from IndexedDB
//   screens    the result screen, the shop and the level list at 540 x 960, on the phone and at
//              1280 x 720, with the sound note (shown until the first tap) over none of their
//              buttons
//   jobs       the washing world's motion and release jobs per piece on one worker, in the
//              browser and natively (build/bin/jobs-per-piece), side by side; figures only
// Usage: node web-test.js [--site DIR] [--out DIR] [--only NAME,...] [--figures] [--skip-if-unbuilt]
// --figures adds the side-by-side figures against the desktop build (case figures).
// Screenshots and a report (figures: download size, time to the first frame) go to --out.
'use strict';
const { spawn, execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
let chromium;
try {
  ({ chromium } = require('playwright-core'));
} catch (e) {
  console.log('playwright-core is missing: run npm ci in tests/web');
  process.exit(process.argv.includes('--skip-if-unbuilt') ? 77 : 1);
}

const argv = process.argv.slice(2);
const opt = (name, def) => {
  const i = argv.indexOf(name);
  return i >= 0 && i + 1 < argv.length ? argv[i + 1] : def;
};
const repo = path.resolve(__dirname, '..', '..');
const site = path.resolve(opt('--site', path.join(repo, 'build-web')));
const out = path.resolve(opt('--out', path.join(site, 'test-report')));
const only = opt('--only', '').split(',').filter(Boolean);
fs.mkdirSync(out, { recursive: true });

const report = [];
const note = (line) => { report.push(line); console.log(line); };

// ---- small helpers -----------------------------------------------------------------------------

function chromiumPath() {
  for (const name of ['chromium', 'chromium-browser']) {
    try { return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim(); } catch (e) { /* next */ }
  }
  throw new Error('chromium is not on PATH (Debian package chromium)');
}

// Starts scripts/serve-web.js on a free port; resolves to { url, stop }.
function serve(isolate) {
  return new Promise((resolve, reject) => {
    const args = [path.join(repo, 'scripts', 'serve-web.js'), '--dir', site, '--port', '0'];
    if (isolate) args.push('--isolate');
    const child = spawn(process.execPath, args, { stdio: ['ignore', 'pipe', 'inherit'] });
    child.stdout.on('data', (d) => {
      const m = /at (http:\/\/127\.0\.0\.1:\d+\/)/.exec(d.toString());
      if (m) resolve({ url: m[1], stop: () => child.kill() });
    });
    child.on('exit', (code) => reject(new Error('server exited with ' + code)));
  });
}

// Decodes an 8-bit RGB/RGBA, non-interlaced PNG (what Chromium's screenshots are).
function decodePng(buf) {
  let pos = 8, width = 0, height = 0, channels = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos), type = buf.toString('ascii', pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0); height = data.readUInt32BE(4);
      channels = { 2: 3, 6: 4 }[data[9]];
      if (data[8] !== 8 || !channels || data[12] !== 0) throw new Error('unsupported PNG');
    } else if (type === 'IDAT') idat.push(data);
    pos += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels, px = Buffer.alloc(width * height * 4);
  let prev = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const f = raw[y * (stride + 1)], line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? line[x - channels] : 0, b = prev[x], c = x >= channels ? prev[x - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const pred = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][f];
      line[x] = (line[x] + pred) & 255;
    }
    for (let x = 0; x < width; ++x) {
      for (let k = 0; k < 3; ++k) px[(y * width + x) * 4 + k] = line[x * channels + k];
      px[(y * width + x) * 4 + 3] = channels === 4 ? line[x * channels + 3] : 255;
    }
    prev = line;
  }
  return { width, height, px };
}

// Distinct colours (quantised) in a screenshot: a drawn game screen has many, a blank page few.
function colourCount(png) {
  const { px } = decodePng(png), seen = new Set();
  for (let i = 0; i < px.length; i += 4 * 7) seen.add(((px[i] >> 4) << 8) | ((px[i + 1] >> 4) << 4) | (px[i + 2] >> 4));
  return seen.size;
}

function check(cond, what) {
  if (!cond) throw new Error('FAILED: ' + what);
  note('  ok: ' + what);
}

// A page whose console lines are kept; waitFor(re) resolves with the first line matching.
async function openPage(browser, url, contextOptions = {}, init = null) {
  const context = await browser.newContext({ viewport: { width: 540, height: 960 }, ...contextOptions });
  if (init) await context.addInitScript(init);
  const p = watch(await context.newPage());
  await p.page.goto(url);
  return { context, ...p };
}

function watch(page) {
  const lines = [];
  const waiters = [];
  page.on('console', (m) => {
    const text = m.text();
    if (/clientWaitSync|GPU stall|ScriptProcessorNode|swiftshader|favicon|status of 404/i.test(text)) return;
    lines.push(text);
    for (const w of waiters.slice()) if (w.re.test(text)) { waiters.splice(waiters.indexOf(w), 1); w.resolve(text); }
  });
  page.on('pageerror', (e) => lines.push('PAGE ERROR: ' + e.message));
  const waitFor = (re, ms = 60000) => {
    const found = lines.find((l) => re.test(l));
    if (found) return Promise.resolve(found);
    return new Promise((resolve, reject) => {
      const w = { re, resolve };
      waiters.push(w);
      setTimeout(() => {
        if (waiters.includes(w)) reject(new Error(`no console line matching ${re} within ${ms} ms; last lines:\n  ` + lines.slice(-15).join('\n  ')));
      }, ms);
    });
  };
  return { page, lines, waitFor };
}

const PHONE = { viewport: { width: 360, height: 640 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
// The window shapes the screens are checked in: the desktop game's, a phone's, a landscape one.
const SHAPES = [
  { name: '540x960', context: {} },
  { name: 'phone', context: PHONE, touch: true },
  { name: '1280x720', context: { viewport: { width: 1280, height: 720 } } },
];

// The buttons of the last layout the game reported (?report-layout) in the page's CSS pixels:
// { screen, path, x, y, w, h }. The game reports window pixels, the canvas's backing store.
async function shownButtons(p) {
  const scale = await p.page.evaluate(() => { const c = document.getElementById('canvas'); return c.width / c.getBoundingClientRect().width; });
  const all = [];
  let current = [];
  for (const line of p.lines) {
    if (line === 'layout end') { all.push(current); current = []; continue; }
    const m = /^layout: (\S+) (.+) (-?\d+) (-?\d+) (\d+) (\d+)$/.exec(line);
    if (m) current.push({ screen: m[1], path: m[2], x: m[3] / scale, y: m[4] / scale, w: m[5] / scale, h: m[6] / scale });
  }
  return all;
}

// Shows the sound note as a page whose audio has not started shows it (this browser runs with
// autoplay allowed, so the game's own page never needs it), or another of the page's notes, and
// checks that no button of any layout reported so far lies under it.
async function checkSoundNote(p, where, id = 'sound-note') {
  const note = await p.page.evaluate((noteId) => {
    const e = document.getElementById(noteId);
    e.hidden = false;
    const r = e.getBoundingClientRect();
    return { x: r.left, y: r.top, w: r.width, h: r.height };
  }, id);
  const layouts = await shownButtons(p);
  const under = [];
  for (const layout of layouts)
    for (const b of layout)
      if (b.x < note.x + note.w && note.x < b.x + b.w && b.y < note.y + note.h && note.y < b.y + b.h)
        under.push(`${b.screen} ${b.path}`);
  const screens = [...new Set(layouts.flat().map((b) => b.screen))].join(', ');
  check(layouts.length > 0 && under.length === 0,
    `${where}: the ${id === 'sound-note' ? 'sound note' : id} covers no button (${layouts.length} layouts of ${screens})` + (under.length ? `; under it: ${[...new Set(under)].join(', ')}` : ''));
}

// Taps or clicks a button of the last reported layout at its centre.
async function press(p, screen, pathName, touch) {
  const layout = (await shownButtons(p)).filter((l) => l.some((b) => b.screen === screen)).pop() || [];
  const b = layout.find((x) => x.screen === screen && x.path === pathName);
  if (!b) throw new Error(`FAILED: no button ${screen} ${pathName} in the layout`);
  const x = b.x + b.w / 2, y = b.y + b.h / 2;
  if (touch) {
    // A finger that stays down for a few frames, as a real tap does.
    const cdp = await p.page.context().newCDPSession(p.page);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y, id: 1 }] });
    await p.page.waitForTimeout(80);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await cdp.detach();
  } else {
    await p.page.mouse.click(x, y);
  }
}

async function firstFrame(p) {
  await p.waitFor(/^Wash: first frame after/);
  return p.page.evaluate(() => window.washFirstFrameMs);
}

// ---- the cases ---------------------------------------------------------------------------------

const cases = {
  async menu({ browser, plain }) {
    const p = await openPage(browser, plain.url);
    const ms = await firstFrame(p);
    await p.page.waitForTimeout(1500);
    const shot = await p.page.screenshot({ path: path.join(out, 'menu-540x960.png') });
    check(colourCount(shot) > 40, 'the menu is drawn (menu-540x960.png)');
    check(await p.page.evaluate(() => document.getElementById('loading').hidden), 'the loading screen is gone');
    note(`  figure: time to the menu's first frame ${ms.toFixed(0)} ms (page load to first frame)`);
    await p.context.close();
  },

  async win({ browser, plain }) {
    const p = await openPage(browser, plain.url + '?autoplay&fixed-dt=0.0166&stats');
    const won = await p.waitFor(/^level 1: complete after \d+ frames/, 300000);
    note('  ' + won);
    // The result screen pays the coins when the player goes on to level 2.
    await p.waitFor(/^level 2: id 2/, 120000);
    // The store's writes reach IndexedDB asynchronously; the page is reloaded once they have.
    await p.page.waitForTimeout(1500);
    p.lines.length = 0;  // the lines of the reloaded page only
    await p.page.goto(plain.url + '?stats&frames=120');
    const progress = await p.waitFor(/^progress at start:/);
    const m = /coins (\d+), normal level (\d+)/.exec(progress);
    check(m && +m[1] > 0 && +m[2] === 2, `after a reload the store gives back the coins and level 2 ("${progress}")`);
    await p.context.close();
  },

  // A browser without WebAssembly, its SIMD or WebGL 2 gets a message instead of a blank page.
  async unsupported({ browser, plain }) {
    const cases = [
      { what: 'WebAssembly', init: () => { delete window.WebAssembly; } },
      { what: 'SIMD', init: () => { WebAssembly.validate = () => false; } },
      { what: 'WebGL 2', init: () => {
        const get = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (type, ...rest) { return type === 'webgl2' ? null : get.call(this, type, ...rest); };
      } },
    ];
    for (const c of cases) {
      const p = await openPage(browser, plain.url, {}, c.init);
      await p.page.waitForTimeout(1000);
      const text = await p.page.evaluate(() => { const e = document.getElementById('unsupported'); return e.hidden ? '' : e.textContent; });
      check(text.includes(c.what), `without ${c.what}: "${text}"`);
      await p.context.close();
    }
  },

  // The result screen (the scripted player holds there), the shop and the level list for the
  // eye, in each window shape; the sound note stays clear of every button on them.
  async screens({ browser, plain }) {
    for (const shape of SHAPES) {
      const p = await openPage(browser, plain.url + '?autoplay&fixed-dt=0.0166&report-layout&autoplay-hold=GameOverUI', shape.context);
      await p.waitFor(/Holding at GameOverUI/, 400000);
      await p.page.waitForTimeout(1000);
      await checkSoundNote(p, `${shape.name}, menu to the result screen`);
      const result = await p.page.screenshot({ path: path.join(out, `result-${shape.name}.png`) });
      check(colourCount(result) > 40, `the result screen after level 1 is drawn (result-${shape.name}.png)`);
      await p.context.close();
      for (const [button, screen, file] of [['LeftUp/Skin', 'ShopUI', 'shop'], ['LeftUp/Level', 'LevelUI', 'levels']]) {
        const q = await openPage(browser, plain.url + '?report-layout', shape.context);
        await firstFrame(q);
        await q.waitFor(/^layout: MenuUI/);
        await q.page.waitForTimeout(1000);
        await press(q, 'MenuUI', button, shape.touch);
        await q.waitFor(new RegExp('^layout: ' + screen), 10000);
        await q.page.waitForTimeout(1500);
        await checkSoundNote(q, `${shape.name}, ${file}`);
        const shot = await q.page.screenshot({ path: path.join(out, `${file}-${shape.name}.png`) });
        check(colourCount(shot) > 40, `${screen} opens from the menu with a ${shape.touch ? 'tap' : 'mouse click'} (${file}-${shape.name}.png)`);
        await q.context.close();
      }
    }
  },

  async phone({ browser, plain }) {
    const p = await openPage(browser, plain.url + '?report-dirt-in-view', PHONE);
    await firstFrame(p);
    await p.page.waitForTimeout(1000);
    await p.page.screenshot({ path: path.join(out, 'phone-menu.png') });
    const cdp = await p.context.newCDPSession(p.page);
    const touch = (type, x, y) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: type === 'touchEnd' ? [] : [{ x, y, id: 1 }] });
    // START sits in the lower middle of the menu.
    await touch('touchStart', 180, 540); await touch('touchEnd');
    const first = await p.waitFor(/^dirt in view: \d+ attached/, 30000);
    const before = +/(\d+) attached/.exec(first)[1];
    let after = before;
    for (let stroke = 0; stroke < 40 && after >= before; ++stroke) {
      await touch('touchStart', 90, 260);
      for (let i = 0; i <= 20; ++i) { await touch('touchMove', 90 + i * 9, 260 + (i % 5) * 25); await p.page.waitForTimeout(16); }
      await touch('touchEnd');
      const last = p.lines.filter((l) => /^dirt in view: \d+ attached/.test(l)).pop();
      after = +/(\d+) attached/.exec(last)[1];
    }
    await p.page.screenshot({ path: path.join(out, 'phone-washing.png') });
    check(after < before, `touch drags wash dirt off on a phone (${before} -> ${after} pieces attached; phone-washing.png)`);
    await p.context.close();
  },

  async threads({ browser, plain, isolated }) {
    const a = await openPage(browser, plain.url);
    const one = await a.waitFor(/Jobs: pool, \d+ workers?/);
    check(/Jobs: pool, 1 worker/.test(one) && await a.page.evaluate(() => window.washBuild) === 'washgame',
      `without cross-origin isolation: the single-threaded build, "${one.replace(/^\[\w+\] /, '')}"`);
    await a.context.close();
    const b = await openPage(browser, isolated.url);
    const many = await b.waitFor(/Jobs: pool, \d+ workers?/);
    const n = +/(\d+) worker/.exec(many)[1];
    check(n > 1 && await b.page.evaluate(() => window.washBuild) === 'washgame-mt',
      `cross-origin isolated: the threaded build, "${many.replace(/^\[\w+\] /, '')}"`);
    await firstFrame(b);
    await b.page.screenshot({ path: path.join(out, 'menu-threads.png') });
    await b.context.close();
  },

  // A hidden tab is the game's pause, which saves the store to IndexedDB; shown again, it resumes.
  async pause({ browser, plain }) {
    const p = await openPage(browser, plain.url);
    await firstFrame(p);
    const setHidden = (hidden) => p.page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { value: h, configurable: true });
      Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await setHidden(true);
    await p.waitFor(/Page hidden: the game pauses/, 10000);
    await p.page.waitForTimeout(1000);
    const saved = await p.page.evaluate(() => new Promise((resolve) => {
      const q = indexedDB.open('/data');
      q.onsuccess = () => {
        const db = q.result, store = db.objectStoreNames[0];
        if (!store) return resolve([]);
        const keys = db.transaction(store).objectStore(store).getAllKeys();
        keys.onsuccess = () => resolve(keys.result);
      };
      q.onerror = () => resolve([]);
    }));
    check(saved.includes('/data/settings.db'), `hidden tab: the game pauses and the store is in IndexedDB (${saved.join(', ')})`);
    await setHidden(false);
    await p.waitFor(/Page shown: the game resumes/, 10000);
    note('  ok: shown again: the game resumes');
    await p.context.close();
  },

  async storage({ browser, plain }) {
    // What a browser in private mode or with storage turned off does: IndexedDB refuses to open.
    const refuse = () => {
      Object.defineProperty(window, 'indexedDB', {
        get() { return { open() { throw new DOMException('The user denied permission to access the database.', 'SecurityError'); } }; },
      });
    };
    // The notice, shown for a few seconds over the menu, covers none of its buttons.
    for (const shape of SHAPES) {
      const q = await openPage(browser, plain.url + '?report-layout', shape.context, refuse);
      await q.waitFor(/nothing will be saved/, 60000);
      await q.waitFor(/^layout: MenuUI/);
      await q.page.waitForTimeout(500);
      await checkSoundNote(q, `storage refused, ${shape.name}`, 'notice');
      await q.page.screenshot({ path: path.join(out, `notice-${shape.name}.png`) });
      await q.context.close();
    }
    const p = await openPage(browser, plain.url + '?autoplay&fixed-dt=0.0166&stats&frames=900', {}, refuse);
    await p.waitFor(/^level 1: id 1/, 120000);
    await p.waitFor(/Frame loop ended after 900 frames/, 240000);
    const told = p.lines.filter((l) => /nothing will be saved/.test(l));
    check(told.length === 1, `storage refused: the game plays on and says once that nothing is saved ("${told[0]}")`);
    check(await p.page.evaluate(() => !document.getElementById('notice').hidden || document.getElementById('notice').textContent.length > 0),
      'the page shows that notice to the player');
    await p.context.close();
  },

  // IndexedDB is written asynchronously, so a tab closed right after a write may never get it
  // there: the page also keeps a snapshot of the store in localStorage, written at once. Each
  // case writes (the scripted player turns the music and vibration off), closes the page, opens
  // it again in the same browser profile and reads the switches back.
  async durable({ browser, plain }) {
    const cases = [
      // IndexedDB's writes never land: what a tab closed at once leaves behind.
      { what: 'IndexedDB never got the write', from: 'localStorage', init: () => { IDBObjectStore.prototype.put = function () { return {}; }; } },
      // localStorage refused (full, or turned off): IndexedDB alone keeps it, as before.
      { what: 'localStorage refused', from: 'IndexedDB', init: () => { Storage.prototype.setItem = function () { throw new DOMException('full', 'QuotaExceededError'); }; } },
    ];
    for (const c of cases) {
      const context = await browser.newContext({ viewport: { width: 540, height: 960 } });
      const first = watch(await context.newPage());
      await first.page.addInitScript(c.init);
      await first.page.goto(plain.url + '?autoplay&autoplay-settings=toggle&stats&frames=240');
      await first.waitFor(/Frame loop ended after 240 frames/, 120000);
      await first.page.close();
      const again = watch(await context.newPage());
      await again.page.goto(plain.url + '?stats&frames=30');
      const progress = await again.waitFor(/^progress at start:/);
      check(/music off/.test(progress) && /vibration off/.test(progress),
        `${c.what}: the switches come back from ${c.from} ("${progress}")`);
      check(!again.lines.some((l) => /nothing will be saved/.test(l)), `${c.what}: no "nothing will be saved"`);
      await context.close();
    }
  },

  // The motion and release jobs per piece on one worker: the browser's (jobs-per-piece.html)
  // beside the native program's. A figure, not a check: only that both ran to the end.
  async jobs({ browser, plain }) {
    const p = await openPage(browser, plain.url + 'jobs-per-piece.html');
    await p.waitFor(/^jobs per piece: done/, 300000);
    await p.context.close();
    const parse = (lines) => {
      const m = new Map();
      for (const l of lines) {
        const r = /^jobs per piece: (.+), (\d+) pieces, 1 worker \((\w+)\): median ([\d.]+) ns/.exec(l);
        if (r) m.set(`${r[1]}, ${r[2]} pieces`, { ns: +r[4], backend: r[3] });
      }
      return m;
    };
    const web = parse(p.lines);
    check(web.size > 0, `the browser timed the jobs (${web.size} figures)`);
    const exe = path.join(repo, 'build', 'bin', 'jobs-per-piece');
    let native = new Map();
    if (fs.existsSync(exe)) {
      native = parse(execFileSync(exe, { stdio: ['ignore', 'pipe', 'ignore'] }).toString().split('\n'));
    } else {
      note(`  (${exe} is not built: browser figures only)`);
    }
    for (const [key, w] of web) {
      const n = native.get(key);
      note(`  figure: ${key} per piece, one worker: browser ${w.ns.toFixed(2)} ns (${w.backend})` +
        (n ? `, desktop ${n.ns.toFixed(2)} ns (${n.backend}), ${(w.ns / n.ns).toFixed(2)}x` : ''));
    }
  },

  // Side by side with the desktop build (build/bin/washgame, off screen) on this machine: time to
  // the menu's first frame and the CPU time per frame outside drawing at level 1 and at
  // --dirt-scale 10, both on one job worker. Only with --figures (it takes a few minutes).
  async figures({ browser, plain }) {
    const exe = path.join(repo, 'build', 'bin', 'washgame');
    const native = (args) => {
      const dir = fs.mkdtempSync('/tmp/wash-figures-');
      const t0 = process.hrtime.bigint();
      const text = execFileSync(exe, [...args, '--data-dir', dir], {
        env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', WASH_JOB_WORKERS: '1' }, stdio: ['ignore', 'pipe', 'ignore'],
      }).toString();
      fs.rmSync(dir, { recursive: true, force: true });
      return { text, ms: Number(process.hrtime.bigint() - t0) / 1e6 };
    };
    // The frame's work outside drawing, from frame start to the end of the entity systems: the
    // wall time, since a browser's thread CPU clock does not advance (one worker: the same work).
    const cpu = (text) => +/CPU outside drawing [\d.]+ ms\/frame \(median [\d.]+ ms; wall ([\d.]+) ms/.exec(text)[1];
    const firstNative = Math.min(...[0, 1, 2].map(() => native(['--frames', '1']).ms));
    // A first visit, then reloads that take the files from the browser's cache.
    const p = await openPage(browser, plain.url);
    const cold = await firstFrame(p);
    const warm = [];
    for (let i = 0; i < 3; ++i) {
      p.lines.length = 0;
      await p.page.reload();
      warm.push(await firstFrame(p));
    }
    await p.context.close();
    const firstWeb = [Math.min(...warm)];
    note(`  figure: menu's first frame, first visit: browser ${cold.toFixed(0)} ms`);
    note(`  figure: menu's first frame: browser ${Math.min(...firstWeb).toFixed(0)} ms (page load, warm cache), desktop ${firstNative.toFixed(0)} ms (process start to exit after frame 1)`);
    for (const [label, args, frames] of [['level 1', [], 1200], ['level 1 at --dirt-scale 10', ['--dirt-scale', '10'], 400]]) {
      const n = native(['--autoplay', '--fixed-dt', '0.0166', '--stats', '--frames', String(frames), ...args]);
      const query = ['autoplay', 'fixed-dt=0.0166', 'stats', 'frames=' + frames, ...(args.length ? ['dirt-scale=' + args[1]] : [])].join('&');
      const p = await openPage(browser, plain.url + '?' + query);
      const line = await p.waitFor(/^frames \d+, median frame time/, 600000);
      await p.context.close();
      note(`  figure: time per frame outside drawing, ${label}, one worker: browser ${cpu(line).toFixed(2)} ms, desktop ${cpu(n.text).toFixed(2)} ms`);
    }
  },
};

// ---- run ---------------------------------------------------------------------------------------

(async () => {
  // Under ctest the test skips itself (code 77) until the site and playwright-core are there.
  const missing = ['index.html', 'washgame.js', 'washgame.wasm', 'washgame-mt.js', 'washgame.data', 'washgame-data.js']
    .filter((f) => !fs.existsSync(path.join(site, f)));
  if (missing.length) {
    console.log(`${site}: ${missing.join(', ')} missing: run make web first`);
    process.exit(argv.includes('--skip-if-unbuilt') ? 77 : 1);
  }
  let gz = 0;
  for (const f of ['washgame.wasm', 'washgame.js', 'washgame.data', 'washgame-data.js', 'shell.js', 'index.html', 'shell.css'])
    gz += zlib.gzipSync(fs.readFileSync(path.join(site, f)), { level: 9 }).length;
  note(`figure: download size (gzip, single-threaded build + pack + page) ${(gz / 1048576).toFixed(2)} MB`);

  const plain = await serve(false), isolated = await serve(true);
  const browser = await chromium.launch({ executablePath: chromiumPath(), args: ['--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required'] });
  let failed = 0;
  try {
    for (const [name, run] of Object.entries(cases)) {
      if (only.length ? !only.includes(name) : name === 'figures' && !argv.includes('--figures')) continue;
      note(`case ${name}`);
      const t0 = Date.now();
      try {
        await run({ browser, plain, isolated });
        note(`  passed in ${((Date.now() - t0) / 1000).toFixed(1)} s`);
      } catch (e) {
        ++failed;
        note('  ' + e.message);
      }
    }
  } finally {
    await browser.close();
    plain.stop(); isolated.stop();
    fs.writeFileSync(path.join(out, 'report.txt'), report.join('\n') + '\n');
  }
  console.log(failed ? `${failed} case(s) failed` : 'all browser cases passed');
  process.exit(failed ? 1 : 0);
})().catch((e) => { console.error(e); process.exit(1); });
