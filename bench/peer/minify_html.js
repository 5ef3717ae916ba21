// minify-html (its Node binding) over the corpus pages held in memory: the
// processor time of ROUNDS passes over every page, as MB/s, and the ratio of
// its output to its input.
//
//   node minify_html.js PAGES_DIR [ROUNDS]
'use strict';
const fs = require('fs');
const path = require('path');
const minifyHtml = require('@minify-html/node');

const dir = process.argv[2];
const rounds = Number(process.argv[3] || 5);
const pages = fs.readdirSync(dir)
  .filter((name) => /\.html?$/i.test(name))
  .map((name) => fs.readFileSync(path.join(dir, name)));
const bytes = pages.reduce((sum, page) => sum + page.length, 0);

let written = 0;
const start = process.cpuUsage();
for (let round = 0; round < rounds; round++) {
  for (const page of pages) written += minifyHtml.minify(page, {}).length;
}
const used = process.cpuUsage(start);
const seconds = (used.user + used.system) / 1e6;
const mbPerSecond = ((bytes * rounds) / seconds / 1e6).toFixed(1);
console.log(JSON.stringify({ mbPerSecond: Number(mbPerSecond), ratio: Number((written / (bytes * rounds)).toFixed(4)) }));
