#!/usr/bin/env node
// What a reader sees stays the same: optimizes every page of a folder with the
// given trimlet and settings, renders each original and its optimized form in
// headless Chromium (scripts off, every request but the page refused) and
// compares document.documentElement.innerText.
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

function fail(message) {
  console.error(`render_test: ${message}`);
  process.exit(1);
}

function loadPuppeteer() {
  try {
    return require('puppeteer-core');
  } catch (error) {
    fail(`puppeteer-core is missing (${error.code || error.message}): ${INSTALL_HINT}`);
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
  await tab.setViewport({ width: 1280, height: 900 });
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

async function main() {
  const [trimlet, settings, pagesDir, ...options] = process.argv.slice(2);
  if (!pagesDir) fail('usage: render_test.js TRIMLET SETTINGS PAGES_DIR [TRIMLET_OPTION...]');
  if (!fs.existsSync(settings)) fail(`no settings file ${settings}`);
  const chromium = process.env.TRIMLET_CHROMIUM || '/usr/bin/chromium';
  if (!fs.existsSync(chromium)) fail(`no browser at ${chromium}: ${INSTALL_HINT}`);
  const puppeteer = loadPuppeteer();

  const pages = fs.readdirSync(pagesDir).filter((name) => PAGE_MASKS.test(name)).sort();
  if (pages.length === 0) fail(`no pages in ${pagesDir}`);

  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'trimlet-render-'));
  let browser;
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
        '--disable-background-networking', '--disable-component-update', '--disable-sync'],
    });
    const tab = await openTab(browser);

    const differing = [];
    for (const name of pages) {
      let verdict;
      const started = Date.now();
      try {
        const original = await renderedText(tab, name, fs.readFileSync(path.join(pagesDir, name)));
        const optimized = await renderedText(tab, name, fs.readFileSync(path.join(optimizedDir, name)));
        const difference = firstDifference(original, optimized);
        const seconds = ((Date.now() - started) / 1000).toFixed(1);
        verdict = difference === null ? `same     ${name} (${original.length} characters, ${seconds} s)`
          : `DIFFERS  ${name}: ${difference}`;
        if (difference !== null) differing.push(name);
      } catch (error) {
        verdict = `FAILED   ${name}: ${error.message}`;
        differing.push(name);
      }
      console.log(verdict);
    }
    console.log(`${pages.length} pages with ${path.basename(settings)}: ` +
      `${pages.length - differing.length} render the same text, ${differing.length} do not`);
    return differing.length === 0 ? 0 : 1;
  } finally {
    if (browser) await browser.close();
    fs.rmSync(work, { recursive: true, force: true });
  }
}

main().then((code) => process.exit(code), (error) => fail(error.message || String(error)));
