#!/usr/bin/env node
// What a reader sees stays the same, to the pixel: optimizes every page of a
// folder with the given trimlet and settings, renders each original and its
// optimized form in headless Chromium (scripts off, no requests but the
// page) and compares their text and a screenshot of the whole page.
//
// Usage: pixels_test.js TRIMLET SETTINGS PAGES_DIR [TRIMLET_OPTION...]
// Environment: TRIMLET_CHROMIUM names the browser (default /usr/bin/chromium).
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawnSync } = require('child_process');

const PAGE_ORIGIN = 'http://render.trimlet.invalid/';
const PAGE_MASKS = /\.(html?|shtml)$/i;

function fail(message) {
  console.error(`pixels_test: ${message}`);
  process.exit(1);
}

async function render(tab, name, body) {
  tab.served = { url: PAGE_ORIGIN + encodeURIComponent(name), body, done: false };
  await tab.goto(tab.served.url, { waitUntil: 'load', timeout: 60000 });
  const text = await tab.evaluate(() => (document.documentElement ? document.documentElement.innerText : ''));
  const image = await tab.screenshot({ fullPage: true, type: 'png' });
  return { text, image: Buffer.from(image) };
}

async function main() {
  const [trimlet, settings, pagesDir, ...options] = process.argv.slice(2);
  if (!pagesDir) fail('usage: pixels_test.js TRIMLET SETTINGS PAGES_DIR [TRIMLET_OPTION...]');
  const chromium = process.env.TRIMLET_CHROMIUM || '/usr/bin/chromium';
  if (!fs.existsSync(chromium)) fail(`no browser at ${chromium}: install it with scripts/setup.sh`);
  let puppeteer;
  try {
    puppeteer = require('puppeteer-core');
  } catch (error) {
    fail(`puppeteer-core is missing: (cd tests/render && npm ci)`);
  }
  const pages = fs.readdirSync(pagesDir).filter((name) => PAGE_MASKS.test(name)).sort();
  if (pages.length === 0) fail(`no pages in ${pagesDir}`);

  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'trimlet-pixels-'));
  let browser;
  try {
    const out = path.join(work, 'optimized');
    const run = spawnSync(trimlet, ['--config', settings, ...options, '--quiet', pagesDir, '-o', out],
      { encoding: 'utf8' });
    if (run.status !== 0) throw new Error(`${trimlet} exited with ${run.status}:\n${run.stdout}${run.stderr}`);
    const profile = path.join(work, 'profile');
    fs.mkdirSync(profile);
    browser = await puppeteer.launch({
      executablePath: chromium, headless: true, pipe: true, userDataDir: profile,
      args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
        '--disable-background-networking', '--disable-component-update', '--disable-sync',
        '--force-device-scale-factor=1', '--font-render-hinting=none'],
    });
    const tab = await browser.newPage();
    await tab.setViewport({ width: 1024, height: 768 });
    await tab.setJavaScriptEnabled(false);
    await tab.setRequestInterception(true);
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
    let differing = 0;
    for (const name of pages) {
      const original = await render(tab, name, fs.readFileSync(path.join(pagesDir, name)));
      const optimized = await render(tab, name, fs.readFileSync(path.join(out, name)));
      const sizes = `${fs.statSync(path.join(pagesDir, name)).size} -> ${fs.statSync(path.join(out, name)).size} bytes`;
      if (original.text !== optimized.text) {
        console.log(`DIFFERS  ${name}: its text (${JSON.stringify(original.text.slice(0, 80))}...)`);
        ++differing;
      } else if (!original.image.equals(optimized.image)) {
        fs.writeFileSync(path.join(os.tmpdir(), `${name}.original.png`), original.image);
        fs.writeFileSync(path.join(os.tmpdir(), `${name}.optimized.png`), optimized.image);
        console.log(`DIFFERS  ${name}: its pixels (both screenshots in ${os.tmpdir()})`);
        ++differing;
      } else {
        console.log(`same     ${name} (${sizes})`);
      }
    }
    console.log(`${pages.length} pages: ${pages.length - differing} render the same text and pixels, ` +
      `${differing} do not`);
    return differing === 0 ? 0 : 1;
  } finally {
    if (browser) await browser.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
}

main().then((code) => process.exit(code), (error) => fail(error.message || String(error)));
