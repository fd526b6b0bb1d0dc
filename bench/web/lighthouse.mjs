// Lighthouse's scores for the page with its phone preset (the default: a mid-range phone, throttled),
// run with Debian's chromium on the page served gzip'd from 127.0.0.1. Not a test: run by hand after
// `npm ci --prefix bench/web/lighthouse`. Usage: node bench/web/lighthouse.mjs WEB_BUILD [REPORT.json]
import { spawn } from 'node:child_process';
import { readFileSync, rmSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { CHROMIUM, CHROMIUM_FLAGS, freshProfile, serve } from '../../tests/web/cdp.mjs';

const [folder, report = join(folder || '.', '..', 'lighthouse.json')] = process.argv.slice(2);
if (!folder) {
  console.error('usage: lighthouse.mjs WEB_BUILD_FOLDER [REPORT.json]');
  process.exit(2);
}
const lighthouse = join(dirname(fileURLToPath(import.meta.url)), 'lighthouse', 'node_modules', '.bin', 'lighthouse');
const server = await serve(folder);
const { profile, flags } = freshProfile();
// The flags a run of chromium here always has, less those that chrome-launcher sets itself.
const chromeFlags = [...flags, ...CHROMIUM_FLAGS.filter((f) => f !== '--headless')].concat('--headless=new');
// Run beside the server, which answers from this process meanwhile.
const status = await new Promise((resolve) => {
  spawn(lighthouse, [server.url, '--quiet', '--output=json', `--output-path=${report}`,
    '--only-categories=performance,accessibility,best-practices,seo', `--chrome-flags=${chromeFlags.join(' ')}`],
  { env: { ...process.env, CHROME_PATH: CHROMIUM }, stdio: 'inherit' }).on('exit', resolve);
});
server.server.close();
rmSync(profile, { recursive: true, force: true });
if (status !== 0)
  process.exit(status || 1);
const result = JSON.parse(readFileSync(report, 'utf8'));
for (const category of Object.values(result.categories))
  console.log(`${category.title}: ${Math.round(category.score * 100)}`);
for (const id of ['first-contentful-paint', 'largest-contentful-paint', 'total-blocking-time', 'cumulative-layout-shift', 'speed-index'])
  console.log(`  ${result.audits[id].title}: ${result.audits[id].displayValue}`);
for (const category of Object.values(result.categories))
  for (const ref of category.auditRefs)
    if (ref.weight > 0 && result.audits[ref.id].score !== null && result.audits[ref.id].score < 1)
      console.log(`  ${category.title} misses: ${ref.id} (${result.audits[ref.id].score})`);
