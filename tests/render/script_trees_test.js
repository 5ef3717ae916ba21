#!/usr/bin/env node
// Every script keeps its syntax tree: each classic and module script of the
// corpus pages, and each .js file of the Node packages the tests install,
// parses (acorn) to the same tree before and after minification, positions
// and raw texts aside.
//
// Usage: node script_trees_test.js TRIMLET CFG CORPUS SCRIPT_PAIRS NODE_MODULES
'use strict';

const {execFileSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

let acorn;
try {
  acorn = require('acorn');
} catch (e) {
  console.error('acorn is not installed: run scripts/setup.sh (npm ci in tests/render)');
  process.exit(1);
}

const [trimlet, cfg, corpus, scriptPairs, nodeModules] = process.argv.slice(2);
if (!nodeModules) {
  console.error('usage: script_trees_test.js TRIMLET CFG CORPUS SCRIPT_PAIRS NODE_MODULES');
  process.exit(2);
}

function parse(text, goal) {
  return acorn.parse(text, {
    ecmaVersion: 'latest',
    sourceType: goal,
    allowHashBang: true,
    allowReturnOutsideFunction: true,
  });
}

// The tree as text, without where its nodes stand or how literals were
// written.
const kDropped = new Set(['start', 'end', 'loc', 'range', 'raw']);
function treeText(tree) {
  return JSON.stringify(tree, (key, value) => {
    if (kDropped.has(key)) return undefined;
    if (typeof value === 'bigint') return `${value}n`;
    return value;
  });
}

function firstDifference(a, b) {
  let i = 0;
  while (i < a.length && a[i] === b[i]) ++i;
  return `…${a.slice(Math.max(0, i - 80), i + 80)}… vs …${b.slice(Math.max(0, i - 80), i + 80)}…`;
}

// Compares the pairs that script_pairs wrote to `dir`.
function comparePairs(dir, counts, failures) {
  const manifest = fs.readFileSync(path.join(dir, 'manifest.txt'), 'utf8').split('\n').filter(Boolean);
  for (const line of manifest) {
    const [id, goal, ...rest] = line.split(' ');
    const source = rest.join(' ');
    const before = fs.readFileSync(path.join(dir, `${id}.before.js`), 'utf8');
    const after = fs.readFileSync(path.join(dir, `${id}.after.js`), 'utf8');
    let treeBefore;
    try {
      treeBefore = treeText(parse(before, goal));
    } catch (e) {
      ++counts.unparsed;
      continue;
    }
    ++counts.checked;
    if (after !== before) ++counts.changed;
    counts.bytesBefore += Buffer.byteLength(before);
    counts.bytesAfter += Buffer.byteLength(after);
    let treeAfter;
    try {
      treeAfter = treeText(parse(after, goal));
    } catch (e) {
      failures.push(`${source} (${goal}): no longer parses: ${e.message}`);
      continue;
    }
    if (treeAfter !== treeBefore) failures.push(`${source} (${goal}): tree differs: ${firstDifference(treeBefore, treeAfter)}`);
  }
}

function jsFiles(dir, found) {
  for (const entry of fs.readdirSync(dir, {withFileTypes: true})) {
    const full = path.join(dir, entry.name);
    if (entry.isDirectory()) {
      jsFiles(full, found);
    } else if (entry.isFile() && entry.name.endsWith('.js')) {
      found.push(full);
    }
  }
  return found;
}

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'trimlet-script-trees-'));
const failures = [];
const pageCounts = {checked: 0, changed: 0, unparsed: 0, bytesBefore: 0, bytesAfter: 0};
const fileCounts = {checked: 0, changed: 0, unparsed: 0, bytesBefore: 0, bytesAfter: 0};
try {
  // The corpus pages as trimlet writes them with the scripts rule on.
  const optimized = path.join(work, 'optimized');
  const pairs = path.join(work, 'pages');
  fs.mkdirSync(pairs);
  execFileSync(trimlet, ['-q', '--config', cfg, '--rule', 'scripts=on', '-o', optimized, corpus], {stdio: 'inherit'});
  execFileSync(scriptPairs, ['pages', corpus, optimized, pairs], {stdio: 'inherit'});
  comparePairs(pairs, pageCounts, failures);

  // The packages' files: a classic script where one parses, else a module;
  // neither, and the file is left out.
  const lists = {script: [], module: []};
  let unparsed = 0;
  for (const file of jsFiles(nodeModules, [])) {
    const text = fs.readFileSync(file, 'utf8');
    let goal = null;
    for (const g of ['script', 'module']) {
      try {
        parse(text, g);
        goal = g;
        break;
      } catch (e) {
      }
    }
    if (goal) {
      lists[goal].push(file);
    } else {
      ++unparsed;
    }
  }
  for (const goal of ['script', 'module']) {
    const list = path.join(work, `${goal}.txt`);
    const dir = path.join(work, goal);
    fs.mkdirSync(dir);
    fs.writeFileSync(list, lists[goal].join('\n') + '\n');
    execFileSync(scriptPairs, ['files', goal, list, dir], {stdio: 'inherit'});
    comparePairs(dir, fileCounts, failures);
  }
  fileCounts.unparsed += unparsed;
} finally {
  fs.rmSync(work, {recursive: true, force: true});
}

const describe = (what, c) =>
  `${what}: ${c.checked} checked (${c.changed} minified, ${c.bytesBefore} -> ${c.bytesAfter} bytes), ` +
  `${c.unparsed} left out as acorn cannot parse them as they came`;
console.log(describe('corpus scripts', pageCounts));
console.log(describe('package files', fileCounts));
for (const failure of failures) console.error(failure);
if (failures.length) {
  console.error(`${failures.length} scripts changed their syntax tree`);
  process.exit(1);
}
if (pageCounts.checked === 0 || fileCounts.checked === 0) {
  console.error('no scripts were checked');
  process.exit(1);
}
