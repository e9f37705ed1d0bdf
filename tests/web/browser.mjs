// What the browser tests share: a static server for the built site, Debian's chromium driven by
// playwright-core, and the app's page seen through the web host's test hooks (the records it
// writes to the console, where an object is drawn, how many pictures it drew).
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const { chromium } = require('playwright-core');

export const site = process.env.ADDON_WEB_SITE || new URL('../../build/web/site', import.meta.url).pathname;

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};

// Serves the site folder on 127.0.0.1 at a free port; counts the bytes it sent.
export async function serve(folder = site) {
  const server = createServer(async (request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
    const file = join(folder, path.endsWith('/') ? path + 'index.html' : path);
    if (!file.startsWith(folder)) {
      response.writeHead(403).end();
      return;
    }
    try {
      const body = await readFile(file);
      response.writeHead(200, { 'Content-Type': types[extname(file)] || 'application/octet-stream',
                                'Cache-Control': 'no-store' });
      response.end(body);
      server.sent += body.length;
    } catch {
      response.writeHead(404).end();
    }
  });
  server.sent = 0;
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  server.url = `http://127.0.0.1:${server.address().port}/`;
  return server;
}

export async function launch() {
  return chromium.launch({
    executablePath: process.env.ADDON_CHROMIUM || '/usr/bin/chromium',
    args: ['--headless=new', '--use-gl=swiftshader', '--no-sandbox', '--disable-gpu'],
  });
}

// A phone-sized page: 360 x 640 CSS pixels at 3 device pixels each, a 1080 x 1920 canvas like
// the headless host's screen.
export async function openApp(browser, base,
                              { scene = 2, locale = 'en-US', context, stub, touch = false } = {}) {
  const ctx = context || await browser.newContext({
    viewport: { width: 360, height: 640 }, deviceScaleFactor: 3, locale, acceptDownloads: true,
    hasTouch: touch, isMobile: touch,
  });
  const page = await ctx.newPage();
  const app = new App(page, ctx);
  app.touch = touch;
  page.on('console', (m) => app.lines.push(m.text()));
  page.on('pageerror', (e) => app.errors.push(e.message));
  if (stub) {
    await page.addInitScript(stub);
  }
  await page.goto(`${base}index.html?scene=${scene}`);
  await page.waitForFunction(() => window.Module && Module.addon && Module.addon.pictures >= 1,
                             null, { timeout: 60000 });
  return app;
}

export class App {
  constructor(page, context) {
    this.page = page;
    this.context = context;
    this.lines = [];
    this.errors = [];
  }

  // "x y w h" in CSS pixels of the page, or null when nothing of that name is shown.
  async rect(name) {
    return this.page.evaluate((n) => {
      const r = Module.ccall('web_object_rect', 'string', ['string'], [n]);
      if (!r) return null;
      const [x, y, w, h] = r.split(' ').map(Number);
      const c = Module.canvas.getBoundingClientRect();
      return { x: x + c.left, y: y + c.top, w, h };
    }, name);
  }

  async waitShown(name, timeout = 20000) {
    const end = Date.now() + timeout;
    for (;;) {
      const r = await this.rect(name);
      if (r) return r;
      if (Date.now() > end) throw new Error(`${name} was not shown within ${timeout} ms`);
      await this.page.waitForTimeout(50);
    }
  }

  async waitHidden(name, timeout = 20000) {
    const end = Date.now() + timeout;
    while (await this.rect(name)) {
      if (Date.now() > end) throw new Error(`${name} was still shown after ${timeout} ms`);
      await this.page.waitForTimeout(50);
    }
  }

  // A tap at the centre of what is drawn under that name, as a person would make it: with the
  // mouse, or with a finger on a touch screen.
  async tap(name, timeout) {
    const r = await this.waitShown(name, timeout);
    if (this.touch) {
      await this.page.touchscreen.tap(r.x + r.w / 2, r.y + r.h / 2);
    } else {
      await this.page.mouse.click(r.x + r.w / 2, r.y + r.h / 2);
    }
  }

  async waitLine(pattern, timeout = 20000) {
    const end = Date.now() + timeout;
    for (;;) {
      const found = this.lines.find((l) => pattern.test(l));
      if (found) return found;
      if (Date.now() > end) {
        throw new Error(`no record matching ${pattern} within ${timeout} ms; the last ones:\n` +
                        this.lines.slice(-15).join('\n'));
      }
      await this.page.waitForTimeout(50);
    }
  }

  async pictures() {
    return this.page.evaluate(() => Module.addon.pictures);
  }

  // The consent form, then the start-up screen's loading, then the rating dialog over home.
  async toHome() {
    await this.tap('consent_accept', 30000);
    await this.waitShown('rat', 30000);
    await this.tap('btnRateLater');
    await this.waitHidden('rat');
  }

  // The canvas's pixels, RGBA, with its size.
  async pixels() {
    const { width, height, data } = await this.page.evaluate(() => {
      const c = Module.canvas;
      const ctx = c.getContext('2d');
      const image = ctx.getImageData(0, 0, c.width, c.height);
      let text = '';
      const bytes = image.data;
      for (let i = 0; i < bytes.length; i += 0x8000) {
        text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      }
      return { width: c.width, height: c.height, data: btoa(text) };
    });
    return { width, height, data: Buffer.from(data, 'base64') };
  }
}

// For the benchmarks: opens `url` in a fresh phone-sized context and waits for the page's first
// picture. When it came (performance.now() at the first present), the page's User Timing marks,
// and when app.wasm and app.data had arrived.
export async function firstPicture(browser, url) {
  const context = await browser.newContext({ viewport: { width: 360, height: 640 },
                                             deviceScaleFactor: 3 });
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => window.addonFirstPicture !== undefined, null,
                             { timeout: 60000 });
  const at = await page.evaluate(() => {
    const marks = {};
    for (const m of performance.getEntriesByType('mark')) marks[m.name] = m.startTime;
    const wasm = performance.getEntriesByType('resource').find((r) => r.name.endsWith('.wasm'));
    const data = performance.getEntriesByType('resource').find((r) => r.name.endsWith('.data'));
    return { first: window.addonFirstPicture, marks, wasm: wasm && wasm.responseEnd,
             data: data && data.responseEnd };
  });
  await context.close();
  return at;
}
