// Navigation to the first picture of several builds of the page, A/B in one run: each round
// opens the bare SDL page and then every build in turn, each in a fresh browser context, so the
// machine's load falls on all of them alike. Prints per build the median and the quartiles of the
// first picture, of main() and of the first draw (first picture less "app scene loaded").
//   node bench/web_ab.mjs [--rounds N] SITE[?QUERY] ...
// SITE is a folder as `cmake --build --preset web` writes it (build/web/site); QUERY is added to
// the address (after ?scene=2, the start-up screen, as bench/web_page.mjs asks for).
import { join } from 'node:path';
import { serve, launch, firstPicture, site as builtSite } from '../tests/web/browser.mjs';

const args = process.argv.slice(2);
const at = args.indexOf('--rounds');
const rounds = at >= 0 ? Number(args.splice(at, 2)[1]) : 21;
const builds = args.length > 0 ? args : [builtSite];
const bare = join(builtSite, '..', 'site-bench');

function quartiles(values) {
  const sorted = values.filter((v) => Number.isFinite(v)).sort((a, b) => a - b);
  const q = (f) => (sorted.length ? sorted[Math.floor(sorted.length * f)].toFixed(0) : '-');
  return `${q(0.5)} (${q(0.25)} to ${q(0.75)})`;
}

const pages = [{ name: 'bare SDL page', folder: bare, path: 'bare.html' }].concat(
    builds.map((b) => {
      const [folder, query] = b.split('?');
      return { name: b, folder, path: 'index.html?scene=2' + (query ? '&' + query : '') };
    }));
const browser = await launch();
try {
  for (const p of pages) {
    p.server = await serve(p.folder);
    p.first = [];
    p.main = [];
    p.draw = [];
    await firstPicture(browser, p.server.url + p.path);  // warms the disk cache
  }
  for (let r = 0; r < rounds; r++) {
    for (const p of pages) {
      const { first, marks } = await firstPicture(browser, p.server.url + p.path);
      p.first.push(first);
      p.main.push(marks['app main']);
      p.draw.push(first - marks['app scene loaded']);
    }
  }
  for (const p of pages) {
    console.log(`${p.name}: first picture ${quartiles(p.first)} ms` +
                (p.path === 'bare.html' ? '' :
                 `, main() ${quartiles(p.main)}, first draw ${quartiles(p.draw)}`));
  }
} finally {
  await browser.close();
  for (const p of pages) p.server?.close();
}
