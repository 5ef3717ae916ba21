#!/usr/bin/env node
// What a reader sees stays the same: optimizes every page of a folder with the
// given trimlet and settings, renders each original and its optimized form in
// headless Chromium (scripts off, every request but the page refused) and
// compares document.documentElement.innerText, then a screenshot of the first
// 1280 x 2000 pixels with animations, transitions and the text caret stopped.
// A page whose original gives two different screenshots in a row does not
// render stably: its pictures are not compared, and it is reported as skipped.
// Pictures that differ are taken again with the comments of both pages taken
// out: comments may go, and the texts on their two sides are then shaped as
// one run, which moves glyphs by fractions of a pixel. A difference that stays
// fails the page, and both first pictures are kept as PNG files in a folder
// the test names.
//
// Usage: render_test.js TRIMLET SETTINGS PAGES_DIR [TRIMLET_OPTION...]
// (options such as --rule all=on go to trimlet after the settings).
// Environment: TRIMLET_CHROMIUM names the browser (default /usr/bin/chromium).
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawnSync } = require('child_process');

const INSTALL_HINT = 'install the test tools with scripts/setup.sh (trimlet_install_test_tools), ' +
  'or: apt-get install chromium && (cd tests/render && npm ci)';
// The origin the pages are served from: nothing is ever fetched from it.
const PAGE_ORIGIN = 'http://render.trimlet.invalid/';
const PAGE_MASKS = /\.(html?|shtml)$/i;
const EXCERPT_CHARS = 160;
const VIEWPORT = { width: 1280, height: 2000 };
// Added to every page before its screenshot, after its text was read: what
// moves by itself is shown still.
const STILL_STYLE = '*, *::before, *::after { animation: none !important; transition: none !important; ' +
  'caret-color: transparent !important; }';

function fail(message) {
  console.error(`render_test: ${message}`);
  process.exit(1);
}

function loadModule(name) {
  try {
    return require(name);
  } catch (error) {
    fail(`${name} is missing (${error.code || error.message}): ${INSTALL_HINT}`);
  }
}

// Runs trimlet over the folder into a destination below work.
function optimize(trimlet, settings, options, pagesDir, work) {
  const out = path.join(work, 'optimized');
  const args = ['--config', settings, ...options, '--quiet', pagesDir, '-o', out];
  const run = spawnSync(trimlet, args, { encoding: 'utf8' });
  if (run.error) throw new Error(`cannot run ${trimlet}: ${run.error.message}`);
  if (run.status !== 0) throw new Error(`${trimlet} exited with ${run.status}:\n${run.stdout}${run.stderr}`);
  return out;
}

// A shown excerpt of a line around a column, with its white space visible.
function excerpt(line, column) {
  const start = Math.max(0, column - EXCERPT_CHARS / 2);
  const text = line.slice(start, start + EXCERPT_CHARS);
  return (start > 0 ? '…' : '') + JSON.stringify(text) + (start + EXCERPT_CHARS < line.length ? '…' : '');
}

// Null when both texts are equal, else where and how they first differ.
function firstDifference(original, optimized) {
  const a = original.split('\n');
  const b = optimized.split('\n');
  for (let i = 0; i < Math.max(a.length, b.length); ++i) {
    if (a[i] === b[i]) continue;
    if (a[i] === undefined || b[i] === undefined) {
      const longer = a[i] === undefined ? 'optimized' : 'original';
      return `line ${i + 1}: the ${longer} text goes on: ${excerpt(a[i] ?? b[i], 0)}`;
    }
    let column = 0;
    while (a[i][column] === b[i][column]) ++column;
    return `line ${i + 1}, column ${column + 1}:\n` +
      `    original:  ${excerpt(a[i], column)}\n` +
      `    optimized: ${excerpt(b[i], column)}`;
  }
  return null;
}

// One tab, reused for every page: it gets the page's bytes as the answer to
// its one navigation; other navigations (a meta refresh, a frame) get "no
// content", so the tab stays on the page, and every other request is refused.
async function openTab(browser) {
  const tab = await browser.newPage();
  await tab.setViewport(VIEWPORT);
  await tab.setJavaScriptEnabled(false);
  await tab.setRequestInterception(true);
  tab.served = null;
  tab.on('request', (request) => {
    const ours = request.isNavigationRequest() && request.frame() === tab.mainFrame();
    if (ours && tab.served && request.url() === tab.served.url && !tab.served.done) {
      tab.served.done = true;
      request.respond({ status: 200, contentType: 'text/html', body: tab.served.body });
    } else if (request.isNavigationRequest()) {
      request.respond({ status: 204, body: '' });
    } else {
      request.abort('blockedbyclient');
    }
  });
  return tab;
}

async function renderedText(tab, name, body) {
  tab.served = { url: PAGE_ORIGIN + encodeURIComponent(name), body, done: false };
  await tab.goto(tab.served.url, { waitUntil: 'load', timeout: 60000 });
  return tab.evaluate(() => (document.documentElement ? document.documentElement.innerText : ''));
}

// The page as it stands, stilled, as PNG bytes; `withoutComments` takes its
// comments out first and joins the texts they kept apart.
async function stillPicture(tab, withoutComments = false) {
  await tab.evaluate((css, uncomment) => {
    if (uncomment && document.documentElement) {
      const walker = document.createTreeWalker(document.documentElement, NodeFilter.SHOW_COMMENT);
      const comments = [];
      while (walker.nextNode()) comments.push(walker.currentNode);
      for (const comment of comments) comment.remove();
      document.documentElement.normalize();
    }
    const style = document.createElement('style');
    style.textContent = css;
    (document.head || document.documentElement).append(style);
    return document.fonts.ready.then(() => true);
  }, STILL_STYLE, withoutComments);
  return screenshot(tab);
}

// Whether both pages give the same picture with their comments taken out.
async function sameWithoutComments(tab, name, originalBody, optimizedBody) {
  await renderedText(tab, name, originalBody);
  const original = await stillPicture(tab, true);
  await renderedText(tab, name, optimizedBody);
  return original.equals(await stillPicture(tab, true));
}

function screenshot(tab) {
  return tab.screenshot({ type: 'png', captureBeyondViewport: false, optimizeForSpeed: true });
}

// The share of pixels in which two PNG pictures differ (1 when their sizes
// differ).
function differingShare(PNG, a, b) {
  const one = PNG.sync.read(a);
  const two = PNG.sync.read(b);
  if (one.width !== two.width || one.height !== two.height) return 1;
  const pixels = one.width * one.height;
  let differing = 0;
  for (let at = 0; at < pixels * 4; at += 4) {
    if (one.data.readUInt32LE(at) !== two.data.readUInt32LE(at)) ++differing;
  }
  return differing / pixels;
}

function percent(share) {
  return `${(share * 100).toPrecision(share < 0.001 ? 2 : 3)}%`;
}

async function main() {
  const [trimlet, settings, pagesDir, ...options] = process.argv.slice(2);
  if (!pagesDir) fail('usage: render_test.js TRIMLET SETTINGS PAGES_DIR [TRIMLET_OPTION...]');
  if (!fs.existsSync(settings)) fail(`no settings file ${settings}`);
  const chromium = process.env.TRIMLET_CHROMIUM || '/usr/bin/chromium';
  if (!fs.existsSync(chromium)) fail(`no browser at ${chromium}: ${INSTALL_HINT}`);
  const puppeteer = loadModule('puppeteer-core');
  const { PNG } = loadModule('pngjs');

  const pages = fs.readdirSync(pagesDir).filter((name) => PAGE_MASKS.test(name)).sort();
  if (pages.length === 0) fail(`no pages in ${pagesDir}`);

  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'trimlet-render-'));
  const pictures = path.join(work, 'screenshots');
  let browser;
  let keepPictures = false;
  try {
    const optimizedDir = optimize(trimlet, settings, options, pagesDir, work);
    const profile = path.join(work, 'profile');
    fs.mkdirSync(profile);
    browser = await puppeteer.launch({
      executablePath: chromium,
      headless: true,
      pipe: true,
      userDataDir: profile,
      args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
        '--disable-background-networking', '--disable-component-update', '--disable-sync',
        // Raster whole tiles: redrawing parts of them shades edges differently
        // from one load to the next.
        '--disable-partial-raster'],
    });
    const tab = await openTab(browser);

    const differing = [];
    const differingPictures = [];
    const unstable = [];
    for (const name of pages) {
      let verdict;
      const started = Date.now();
      try {
        const originalBody = fs.readFileSync(path.join(pagesDir, name));
        const optimizedBody = fs.readFileSync(path.join(optimizedDir, name));
        const original = await renderedText(tab, name, originalBody);
        const originalPicture = await stillPicture(tab);
        const again = await screenshot(tab);
        const optimized = await renderedText(tab, name, optimizedBody);
        const optimizedPicture = await stillPicture(tab);
        const difference = firstDifference(original, optimized);
        let picture;
        if (!originalPicture.equals(again)) {
          unstable.push(name);
          picture = `picture skipped: the original renders unstably (${percent(differingShare(PNG, originalPicture, again))} ` +
            'of the pixels change between two screenshots in a row)';
        } else if (originalPicture.equals(optimizedPicture)) {
          picture = 'same picture';
        } else if (await sameWithoutComments(tab, name, originalBody, optimizedBody)) {
          // Comments may go; the texts on their two sides are then shaped as
          // one, which moves glyphs by fractions of a pixel (kerning).
          picture = `same picture once comments are taken out (with them ` +
            `${percent(differingShare(PNG, originalPicture, optimizedPicture))} of the pixels differ)`;
        } else {
          differingPictures.push(name);
          keepPictures = true;
          fs.mkdirSync(pictures, { recursive: true });
          const stem = path.join(pictures, name.replace(PAGE_MASKS, ''));
          fs.writeFileSync(`${stem}.original.png`, originalPicture);
          fs.writeFileSync(`${stem}.optimized.png`, optimizedPicture);
          picture = `PICTURE DIFFERS in ${percent(differingShare(PNG, originalPicture, optimizedPicture))} of the ` +
            `pixels: ${stem}.original.png and ${stem}.optimized.png`;
        }
        const seconds = ((Date.now() - started) / 1000).toFixed(1);
        if (difference !== null) {
          differing.push(name);
          verdict = `DIFFERS  ${name}: ${difference}\n    ${picture}`;
        } else if (differingPictures.at(-1) === name) {
          verdict = `DIFFERS  ${name}: same text, ${picture}`;
        } else {
          verdict = `same     ${name} (${original.length} characters, ${picture}, ${seconds} s)`;
        }
      } catch (error) {
        verdict = `FAILED   ${name}: ${error.message}`;
        differing.push(name);
      }
      console.log(verdict);
    }
    const compared = pages.length - unstable.length;
    console.log(`${pages.length} pages with ${path.basename(settings)}: ` +
      `${pages.length - differing.length} render the same text, ${differing.length} do not; ` +
      `${compared - differingPictures.length} of ${compared} stable pages the same picture, ` +
      `${differingPictures.length} do not` +
      (unstable.length ? `; skipped as unstable: ${unstable.join(', ')}` : ''));
    if (keepPictures) console.log(`the differing pictures are kept in ${pictures}`);
    return differing.length === 0 && differingPictures.length === 0 ? 0 : 1;
  } finally {
    if (browser) await browser.close();
    if (keepPictures) {
      for (const entry of fs.readdirSync(work)) {
        if (entry !== 'screenshots') fs.rmSync(path.join(work, entry), { recursive: true, force: true });
      }
    } else {
      fs.rmSync(work, { recursive: true, force: true });
    }
  }
}

main().then((code) => process.exit(code), (error) => fail(error.message || String(error)));
