// Puts the page together for the web server, from the sources as they are: index.html with the style
// sheets and the scripts minified (esbuild) and inlined, so the text arrives in one request; the module and
// the other files copied; the icons recompressed; and the service worker, told the page's files and a
// cache name made from their content. Run by web/CMakeLists.txt:
//   node bundle.mjs --esbuild ESBUILD --html INDEX --css CSS... --script JS... --worker SW
//                   --copy FILE... --icon PNG=NAME... --out FOLDER
import { spawnSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { basename, join } from 'node:path';
import { deflateSync, inflateSync } from 'node:zlib';

function parseArguments(argv) {
  const options = { css: [], script: [], copy: [], icon: [] };
  for (let i = 0; i < argv.length; i += 2) {
    const name = argv[i].replace(/^--/, '');
    const value = argv[i + 1];
    if (value === undefined)
      throw new Error(`bundle: --${name} wants a value`);
    if (Array.isArray(options[name]))
      options[name].push(value);
    else
      options[name] = value;
  }
  for (const name of ['esbuild', 'html', 'css', 'worker', 'out'])
    if (!options[name] || options[name].length === 0)
      throw new Error(`bundle: --${name} is missing`);
  return options;
}

function minify(esbuild, text, loader) {
  const result = spawnSync(esbuild, ['--minify', `--loader=${loader}`, '--log-level=warning'],
    { input: text, encoding: 'utf8', maxBuffer: 1 << 26 });
  if (result.status !== 0)
    throw new Error(`bundle: esbuild failed on ${loader}:\n${result.stderr}`);
  return result.stdout.trim();
}

// Text put inside an element of the page must not end that element early.
function inlined(tag, text) {
  if (new RegExp(`</${tag}`, 'i').test(text))
    throw new Error(`bundle: the inlined ${tag} contains </${tag}`);
  return `<${tag}>${text}</${tag}>`;
}

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k)
    c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes)
    c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, body) {
  const out = Buffer.alloc(12 + body.length);
  out.writeUInt32BE(body.length, 0);
  out.write(type, 4, 'latin1');
  body.copy(out, 8);
  out.writeUInt32BE(crc32(out.subarray(4, 8 + body.length)), 8 + body.length);
  return out;
}

// The same PNG with its image data compressed: the picture generator stores it uncompressed, so that its
// bytes never differ between machines.
export function recompressPng(png) {
  const signature = png.subarray(0, 8);
  const chunks = [];
  const data = [];
  for (let at = 8; at < png.length;) {
    const length = png.readUInt32BE(at);
    const type = png.toString('latin1', at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (type === 'IDAT')
      data.push(body);
    else
      chunks.push([type, body]);
    at += 12 + length;
  }
  const image = deflateSync(inflateSync(Buffer.concat(data)), { level: 9 });
  const out = [signature];
  for (const [type, body] of chunks) {
    if (type === 'IEND')
      out.push(chunk('IDAT', image));
    out.push(chunk(type, body));
  }
  return Buffer.concat(out);
}

// The cache's name: the same for the same files, another for any change in any of them.
export function cacheName(files) {
  const hash = createHash('sha256');
  for (const [name, bytes] of [...files].sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0))) {
    hash.update(`${name}\0${bytes.length}\0`);
    hash.update(bytes);
  }
  return `pommlet-page-${hash.digest('hex').slice(0, 16)}`;
}

export function bundle(options) {
  const files = new Map();
  const css = minify(options.esbuild, options.css.map((file) => readFileSync(file, 'utf8')).join('\n'), 'css');
  const js = options.script.map((file) => minify(options.esbuild, readFileSync(file, 'utf8'), 'js')).join(';\n');
  const html = readFileSync(options.html, 'utf8')
    .replace('<!--page.css-->', () => inlined('style', css))
    .replace('<!--page.js-->', () => inlined('script', js));
  files.set('index.html', Buffer.from(html));
  for (const file of options.copy)
    files.set(basename(file), readFileSync(file));
  for (const pair of options.icon) {
    const [file, name] = pair.split('=');
    files.set(name, recompressPng(readFileSync(file)));
  }
  const cache = cacheName(files);
  // Every file, the icons too (an installed game shows them offline); the page once, as './'.
  const names = ['./', ...[...files.keys()].filter((name) => name !== 'index.html')];
  const worker = `const CACHE=${JSON.stringify(cache)},FILES=${JSON.stringify(names)};\n` +
    minify(options.esbuild, readFileSync(options.worker, 'utf8'), 'js');
  rmSync(options.out, { recursive: true, force: true });
  mkdirSync(options.out, { recursive: true });
  for (const [name, bytes] of files)
    writeFileSync(join(options.out, name), bytes);
  writeFileSync(join(options.out, 'sw.js'), worker);
  return cache;
}

if (process.argv[1] && import.meta.url.endsWith(basename(process.argv[1])))
  bundle(parseArguments(process.argv.slice(2)));
