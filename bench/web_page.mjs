// The web host's benchmarks in Debian's headless chromium, against a bare SDL page built the same
// way, in the same run:
//   - navigation to the first picture, the app's page and the bare page alternating;
//   - the bytes a browser transfers for the whole app, gzip-compressed as a static host sends them;
//   - the drawing cost of a picture of the home screen and of the turning skin preview, and how
//     many pictures and loop turns the page makes while nothing changes.
// Prints the figures and exits non-zero when a goal is missed (first picture at most 2x the bare
// page's, the app at most 4 MiB gzip, no picture while nothing changes).
//   node bench/web_page.mjs [--runs N]     after `cmake --build --preset web`
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { serve, launch, openApp, site, firstPicture } from '../tests/web/browser.mjs';

const runs = Number(process.argv[process.argv.indexOf('--runs') + 1]) || 7;
const benchSite = join(site, '..', 'site-bench');

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

const appServer = await serve(site);
const bareServer = await serve(benchSite);
const browser = await launch();
let failed = false;
try {
  // Navigation to the first picture (performance.now() counts from the navigation's start).
  const app = [];
  const bare = [];
  const phases = { wasm: [], data: [], reading: [], read: [], main: [], host: [], scene: [] };
  await firstPicture(browser, `${appServer.url}index.html?scene=2`);  // warm the disk cache
  for (let i = 0; i < runs; i++) {
    bare.push((await firstPicture(browser, `${bareServer.url}bare.html`)).first);
    const a = await firstPicture(browser, `${appServer.url}index.html?scene=2`);
    app.push(a.first);
    phases.wasm.push(a.wasm);
    phases.data.push(a.data);
    phases.reading.push(a.marks['app data folder reading']);
    phases.read.push(a.marks['app data folder read']);
    phases.main.push(a.marks['app main']);
    phases.host.push(a.marks['app host made']);
    phases.scene.push(a.marks['app scene loaded']);
  }
  console.log(`first picture, the app's phases (medians, ms from navigation): wasm received ` +
              `${median(phases.wasm).toFixed(0)}, assets received ${median(phases.data).toFixed(0)}, ` +
              `data folder read from ${median(phases.reading).toFixed(0)} to ${median(phases.read).toFixed(0)}, ` +
              `main() ${median(phases.main).toFixed(0)}, host made ${median(phases.host).toFixed(0)}, ` +
              `scene loaded ${median(phases.scene).toFixed(0)}, first picture ${median(app).toFixed(0)}`);
  const ratio = median(app) / median(bare);
  console.log(`first picture: app ${median(app).toFixed(0)} ms, bare SDL page ` +
              `${median(bare).toFixed(0)} ms (medians of ${runs}), ratio ${ratio.toFixed(2)} ` +
              `(goal <= 2)`);
  failed ||= ratio > 2;

  // Bytes for the whole app as sent gzip-compressed.
  let raw = 0;
  let gzip = 0;
  const rows = [];
  for (const name of readdirSync(site)) {
    const bytes = readFileSync(join(site, name));
    const packed = gzipSync(bytes, { level: 9 }).length;
    raw += bytes.length;
    gzip += packed;
    rows.push(`${name} ${bytes.length} -> ${packed}`);
  }
  console.log(`transfer: ${rows.join(', ')}`);
  console.log(`transfer: the whole app ${(raw / 1048576).toFixed(2)} MiB, gzip ` +
              `${(gzip / 1048576).toFixed(2)} MiB (goal <= 4 MiB)`);
  failed ||= gzip > 4 * 1048576;

  // Drawing cost, and the idle page.
  const page = await openApp(browser, appServer.url);
  await page.toHome();
  await page.page.waitForTimeout(1500);
  const idle = await page.page.evaluate(async () => {
    const pictures = Module.addon.pictures;
    const frames = Module._web_frames();
    await new Promise((resolve) => setTimeout(resolve, 5000));
    return { pictures: Module.addon.pictures - pictures, frames: Module._web_frames() - frames };
  });
  console.log(`idle home screen, 5 s: ${idle.pictures} pictures, ${idle.frames} frames (goal: 0 pictures)`);
  failed ||= idle.pictures > 0;
  // The home screen drawn again, as it is, at each animation frame.
  const home = await page.page.evaluate(async () => {
    const before = { n: Module.addon.pictures, ms: Module.addon.drawMs };
    for (let i = 0; i < 30; i++) {
      Module._web_redraw();
      await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
    }
    return { n: Module.addon.pictures - before.n, ms: Module.addon.drawMs - before.ms };
  });
  console.log(`home screen: ${(home.ms / home.n).toFixed(2)} ms a picture (${home.n} pictures, 1080x1920)`);
  await page.tap('btnSkins');
  await page.waitShown('s4');
  for (const control of ['btnNextSkin1', 'btnNextSkin2', 'btnNextSkin3', 'btnNextSkin4', 'btnPreviewSkin5']) {
    await page.tap(control, 10000);
    if (await page.rect('advert_close')) {
      await page.tap('advert_close', 10000);
    }
  }
  await page.waitShown('s13');
  const turning = await page.page.evaluate(async () => {
    await new Promise((resolve) => setTimeout(resolve, 3000));  // the preview starts turning
    const before = { n: Module.addon.pictures, ms: Module.addon.drawMs, t: performance.now() };
    await new Promise((resolve) => setTimeout(resolve, 3000));
    return { n: Module.addon.pictures - before.n, ms: Module.addon.drawMs - before.ms,
             seconds: (performance.now() - before.t) / 1000 };
  });
  console.log(`turning preview: ${(turning.ms / Math.max(turning.n, 1)).toFixed(2)} ms a picture, ` +
              `${(turning.n / turning.seconds).toFixed(1)} pictures a second`);
  await page.context.close();
} finally {
  await browser.close();
  appServer.close();
  bareServer.close();
}
process.exit(failed ? 1 : 0);
