// The web host in Debian's chromium: start-up to the home screen, the screens reached by taps
// at the objects' positions, the hand-offs as a browser makes them (downloads, navigator.share,
// the Copy link sheet), the consent answer across a reload, Arabic from the browser's language,
// and the screens' pixels against the headless host's screenshots.
//   node --test tests/web/      (scripts/test-web.sh builds the site and runs them)
// ADDON_WEB_SITE: the built site (build/web/site); ADDON_PACKAGE_DIR: the packaged assets'
// parent (build/release/package); ADDON_HEADLESS: addon_headless, for the screenshots.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { serve, launch, openApp } from './browser.mjs';
import { readZip } from './zip.mjs';
import { decodePng, compareImages } from './png.mjs';

const source = new URL('../..', import.meta.url).pathname;
const packageDir = process.env.ADDON_PACKAGE_DIR || join(source, 'build/release/package');
const headless = process.env.ADDON_HEADLESS || join(source, 'build/release/hosts/headless/addon_headless');

let server;
let browser;

before(async () => {
  server = await serve();
  browser = await launch();
});

after(async () => {
  await browser?.close();
  server?.close();
});

// Closes the page's context after the test, whatever happened.
async function withApp(options, body) {
  const app = await openApp(browser, server.url, options);
  try {
    await body(app);
    assert.deepEqual(app.errors, [], 'the page reported errors');
  } finally {
    await app.context.close();
  }
}

test('start_up_reaches_the_home_screen_through_the_consent_form', async () => {
  await withApp({}, async (app) => {
    await app.waitShown('consent_dialog', 30000);
    await app.toHome();
    await app.waitShown('s2');
    await app.waitLine(/ANSWER consent\.accept_all/);
  });
});

test('on_a_phone_fingers_tap_and_a_rotation_redraws_at_the_new_size', async () => {
  await withApp({ touch: true }, async (app) => {
    await app.toHome();  // every tap here is a touch
    await app.tap('btnAddons');
    await app.waitShown('s3');
    const pictures = await app.pictures();
    await app.page.setViewportSize({ width: 640, height: 360 });
    await app.page.waitForFunction((n) => Module.addon.pictures > n, pictures);
    const size = await app.page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    const css = await app.page.evaluate(() => {
      const r = Module.canvas.getBoundingClientRect();
      return [Math.round(r.width * devicePixelRatio), Math.round(r.height * devicePixelRatio)];
    });
    assert.deepEqual(size, css, 'the canvas is not its CSS size times devicePixelRatio');
    await app.tap('btnBackS3');
    await app.waitShown('s2');
  });
});

test('every_screen_is_reached_by_taps_at_its_objects', async () => {
  await withApp({}, async (app) => {
    await app.toHome();
    const steps = [
      ['btnAddons', 's3'],
      // Every second gated switch shows an interstitial first, closable after its countdown.
      ['btnMod2', 'advert'], ['advert_close', 's9'],
      ['btnMoreS9', 's10'], ['btnBackS10', 's9'],
      ['btnDownload', 's14'], ['btnInstallNow', 's11'],
    ];
    for (const [control, screen] of steps) {
      await app.tap(control, 10000);
      await app.waitShown(screen, 10000);
    }
    // The back key, from the browser's Back and from Escape, shows the home screen.
    await app.page.goBack();
    await app.waitShown('s2');
    await app.waitHidden('s11');
    const skins = [['btnSkins', 's4'], ['btnNextSkin1', 's5'], ['btnNextSkin2', 's6'],
                   ['btnNextSkin3', 's7'], ['btnNextSkin4', 's8'], ['btnPreviewSkin5', 's13']];
    for (const [control, screen] of skins) {
      await app.tap(control, 10000);
      if (await app.rect('advert_close')) {
        await app.tap('advert_close', 10000);
      }
      await app.waitShown(screen, 10000);
    }
    await app.page.keyboard.press('Escape');
    await app.waitShown('s2');
    await app.waitHidden('s13');
  });
});

test('install_downloads_the_packaged_add_on_then_says_to_open_it', async () => {
  await withApp({}, async (app) => {
    await app.toHome();
    await app.tap('btnAddons');
    await app.tap('btnMod2');
    await app.tap('advert_close', 10000);
    await app.waitShown('s9');
    await app.tap('btnDownload');
    await app.tap('btnInstallNow');
    await app.waitShown('s11');
    await app.waitShown('rat', 15000);
    await app.tap('btnRateLater');
    await app.waitHidden('rat');
    const downloaded = app.page.waitForEvent('download');
    await app.tap('btnInstallAddOn');
    const download = await downloaded;
    assert.equal(download.suggestedFilename(), 'furniture_plus.mcaddon');
    const bytes = readFileSync(await download.path());
    const packaged = readFileSync(join(packageDir, 'assets', 'furniture_plus.mcaddon'));
    assert.ok(bytes.equals(packaged), 'the download differs from the packaged add-on');
    await app.waitShown('outcomeClose');
    await app.waitLine(/CALL download furniture_plus\.mcaddon/);
    await app.tap('outcomeClose');
    await app.waitHidden('outcomeClose');
  });
});

test('add_to_minecraft_downloads_a_skin_pack_the_game_reads', async () => {
  await withApp({}, async (app) => {
    await app.toHome();
    await app.tap('btnSkins');
    await app.waitShown('s4');
    const downloaded = app.page.waitForEvent('download');
    await app.tap('btnAddToMinecraft1');
    const download = await downloaded;
    assert.match(download.suggestedFilename(), /\.mcpack$/);
    const files = readZip(readFileSync(await download.path()));
    const manifest = JSON.parse(files.get('manifest.json').toString('utf8'));
    assert.equal(manifest.modules[0].type, 'skin_pack');
    assert.match(manifest.header.uuid, /^[0-9a-f]{8}-[0-9a-f]{4}-5[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    const skins = JSON.parse(files.get('skins.json').toString('utf8'));
    assert.equal(skins.skins.length, 1);
    const texture = files.get(skins.skins[0].texture);
    assert.ok(texture, `the pack has no ${skins.skins[0].texture}`);
    const packaged = readFileSync(join(packageDir, 'assets', 'skin1.png'));
    assert.ok(texture.equals(packaged), 'the texture differs from the packaged skin');
  });
});

test('save_to_gallery_shares_the_picture_as_a_file_where_it_can_else_downloads_it', async () => {
  // A browser that can share files (a phone): the picture goes to the share sheet.
  const stub = () => {
    window.sharedFiles = [];
    navigator.canShare = (data) => Boolean(data && data.files);
    navigator.share = async (data) => {
      for (const f of data.files || []) {
        window.sharedFiles.push({ name: f.name, type: f.type, bytes: [...new Uint8Array(await f.arrayBuffer())] });
      }
    };
  };
  const packaged = readFileSync(join(packageDir, 'assets', 'skin1.png'));
  await withApp({ stub }, async (app) => {
    await app.toHome();
    await app.tap('btnSkins');
    await app.tap('btnSaveSkin1');
    if (await app.waitShown('advert', 3000).catch(() => null)) {
      await app.tap('advert_close', 10000);
    }
    await app.waitLine(/CALL picture skin1\.png/);
    await app.page.waitForFunction(() => window.sharedFiles.length === 1);
    const [file] = await app.page.evaluate(() => window.sharedFiles);
    assert.equal(file.name, 'skin1.png');
    assert.equal(file.type, 'image/png');
    assert.ok(Buffer.from(file.bytes).equals(packaged), 'the shared picture differs from the skin');
  });
  // One that cannot: a download of the same bytes.
  await withApp({ stub: () => { delete Navigator.prototype.share; delete Navigator.prototype.canShare; } },
                async (app) => {
    await app.toHome();
    await app.tap('btnSkins');
    const downloaded = app.page.waitForEvent('download');
    await app.tap('btnSaveSkin1');
    if (await app.waitShown('advert', 3000).catch(() => null)) {
      await app.tap('advert_close', 10000);
    }
    const download = await downloaded;
    assert.equal(download.suggestedFilename(), 'skin1.png');
    assert.ok(readFileSync(await download.path()).equals(packaged));
  });
});

test('a_rewarded_video_plays_to_its_end_pays_out_and_saves_the_chosen_skin', async () => {
  await withApp({}, async (app) => {
    await app.toHome();
    for (const control of ['btnSkins', 'btnNextSkin1', 'btnNextSkin2', 'btnPreviewSkin3']) {
      await app.tap(control, 10000);
      if (await app.rect('advert_close')) {
        await app.tap('advert_close', 10000);
      }
    }
    await app.waitShown('s13');
    const downloaded = app.page.waitForEvent('download', { timeout: 30000 });
    await app.tap('btnWatchVideo');
    await app.waitShown('advert_progress');
    // The reward's amount is written by the app's own number formatting, which the browser
    // build's standard library does without floating-point to_chars.
    await app.waitLine(/onRewardedVideoFinished\. Reward: 10 coins$/, 20000);
    const download = await downloaded;
    assert.equal(download.suggestedFilename(), 'skin3.png');
    await app.waitShown('s6');
  });
});

test('links_open_in_a_new_tab_and_a_store_link_as_the_stores_web_page', async () => {
  await withApp({}, async (app) => {
    // The tab gets a stand-in page: the address is elsewhere.
    await app.context.route((url) => !url.href.startsWith(server.url),
                            (route) => route.fulfill({ status: 200, body: 'policy' }));
    // Five stars in the rating dialog, then the store.
    await app.tap('consent_accept', 30000);
    await app.waitShown('rat', 30000);
    await app.tap('button5');
    const store = app.context.waitForEvent('page');
    await app.tap('market');
    const storeTab = await store;
    await storeTab.waitForURL(/\/store\/apps\/details\?id=org\.addoncraft\.mcpe\.addons$/);
    await app.waitLine(/CALL url market:\/\/details\?id=org\.addoncraft\.mcpe\.addons/);
    await app.page.bringToFront();
    await app.tap('btnRateLater');
    await app.waitHidden('rat');
    const policy = app.context.waitForEvent('page');
    await app.tap('btnPolicy');
    const tab = await policy;
    await tab.waitForURL('https://addoncraft.example.org/privacy-policy.html');
    await app.waitLine(/CALL url https:\/\/addoncraft\.example\.org\/privacy-policy\.html/);
  });
});

test('share_uses_navigator_share_where_the_browser_has_it', async () => {
  const stub = () => {
    window.shared = [];
    navigator.share = (data) => { window.shared.push(data); return Promise.resolve(); };
  };
  await withApp({ stub }, async (app) => {
    await app.toHome();
    await app.tap('btnShare');
    await app.waitLine(/CALL share /);
    const shared = await app.page.evaluate(() => window.shared);
    assert.equal(shared.length, 1);
    assert.equal(shared[0].text, 'market://details?id=org.addoncraft.mcpe.addons');
    assert.equal(await app.rect('shareCopy'), null, 'the own share sheet opened as well');
  });
});

test('share_without_navigator_share_opens_the_copy_link_sheet', async () => {
  const stub = () => {
    delete Navigator.prototype.share;
    window.copied = [];
    Object.defineProperty(navigator, 'clipboard', {
      value: { writeText: (t) => { window.copied.push(t); return Promise.resolve(); } },
    });
  };
  await withApp({ stub }, async (app) => {
    await app.toHome();
    await app.tap('btnShare');
    await app.tap('shareCopy');
    await app.waitLine(/ANSWER share\.copy$/);
    assert.deepEqual(await app.page.evaluate(() => window.copied),
                     ['market://details?id=org.addoncraft.mcpe.addons']);
    await app.tap('shareClose');
    await app.waitHidden('shareCopy');
  });
});

test('the_consent_answer_is_remembered_across_a_reload', async () => {
  const context = await browser.newContext({ viewport: { width: 360, height: 640 },
                                             deviceScaleFactor: 3 });
  try {
    const first = await openApp(browser, server.url, { context });
    await first.tap('consent_accept', 30000);
    await first.waitLine(/ANSWER consent\.accept_all/);
    // Stored once IndexedDB has the answer.
    await first.page.waitForFunction(() => Module.addon.syncs >= 1 && !Module.addon.syncPending());
    await first.page.close();
    const second = await openApp(browser, server.url, { context });
    await second.waitShown('rat', 30000);
    assert.equal(second.lines.some((l) => /consent\.form\.showAsDialog/.test(l)), false,
                 'the consent form was shown again');
  } finally {
    await context.close();
  }
});

// The same software renderer draws the headless host's screenshots, with the same FreeType,
// HarfBuzz and FriBidi: the canvas matches them within 4 of 255 in each channel (SDL's native
// blitters blend with SIMD, WebAssembly's with the plain C paths, which round differently), but
// for the advert banner that the web host draws over the scene (masked). Arabic comes from the
// browser's language alone: the Arabic screens match the tour's Arabic screenshots.
const kTolerance = 4;

test('screens_match_the_headless_hosts_screenshots_in_english_and_arabic', async (t) => {
  if (!exists(headless)) {
    t.skip('no addon_headless to take the screenshots');
    return;
  }
  const shots = mkdtempSync(join(tmpdir(), 'addon-web-shots-'));
  try {
    execFileSync(headless, ['--scene', '2', '--screenshots', shots,
                            join(source, 'tests/flows/tour.flow')], { stdio: 'ignore' });
    for (const [language, locale] of [['en', 'en-US'], ['ar', 'ar-EG']]) {
      await withApp({ locale }, async (app) => {
        const screens = [['s2', 's02_home', async () => app.toHome()],
                         ['s3', 's03_addons', async () => app.tap('btnAddons')]];
        for (const [object, name, reach] of screens) {
          await reach();
          await app.waitShown(object);
          await app.page.waitForTimeout(300);
          const banner = await app.rect('banner');
          const web = await app.pixels();
          const file = `${language}_${name}.png`;
          const native = decodePng(readFileSync(join(shots, file)));
          const result = compareImages(web, native, banner ? scaled(banner, 3) : null, kTolerance);
          assert.equal(result.different, 0,
                       `${file}: ${result.different} of ${result.compared} pixels differ by more ` +
                       `than ${kTolerance} (largest ${result.largest})`);
        }
      });
    }
  } finally {
    rmSync(shots, { recursive: true, force: true });
  }
});

function scaled(r, k) {
  return { x: Math.floor(r.x * k), y: Math.floor(r.y * k), w: Math.ceil(r.w * k), h: Math.ceil(r.h * k) };
}

function exists(path) {
  try {
    readFileSync(path, { flag: 'r' });
    return true;
  } catch {
    return false;
  }
}
