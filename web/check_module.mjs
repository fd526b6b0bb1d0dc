// Checks that the module and the page fit each other, at build time: the link leaves every undefined
// symbol to the page (the page's services are imports), so a function left undefined by mistake would
// only show when the page failed to start. Every import must be a service Main.cpp declares with
// PAGE_IMPORT and page.js hands over in loadModule, or the C library's exit; every pommlet_ call page.js
// makes must be an export of the module.
// Usage: node check_module.mjs MODULE.wasm MAIN.cpp PAGE.js
import { readFileSync } from 'node:fs';

const [wasmFile, mainFile, pageFile] = process.argv.slice(2);
if (!pageFile) {
  console.error('usage: check_module.mjs MODULE.wasm MAIN.cpp PAGE.js');
  process.exit(2);
}
const module = new WebAssembly.Module(readFileSync(wasmFile));
const main = readFileSync(mainFile, 'utf8');
const page = readFileSync(pageFile, 'utf8');

const declared = new Set([...main.matchAll(/PAGE_IMPORT\("(\w+)"\)/g)].map((m) => m[1]));
// The services page.js hands over: the members of "page: { ... }" in loadModule's imports.
const block = /const imports = \{\s*page: \{([\s\S]*?)\n {6}\},/.exec(page);
const handed = new Set(block ? [...block[1].matchAll(/^\s*(\w+): /gm)].map((m) => m[1]) : []);
const exported = new Set(WebAssembly.Module.exports(module).map((e) => e.name));
// Called as mod._pommlet_name, or named to enter() as 'pommlet_name'.
const called = new Set([...page.matchAll(/\b_(pommlet_[a-z_]+)\b|'(pommlet_[a-z_]+)'/g)].map((m) => m[1] || m[2]));

const faults = [];
if (!block)
  faults.push(`${pageFile}: no "const imports = { page: { ... } }" in loadModule`);
for (const { module: from, name } of WebAssembly.Module.imports(module)) {
  if (from === 'wasi_snapshot_preview1' && name === 'proc_exit')
    continue;
  if (from !== 'page')
    faults.push(`the module imports ${from}.${name}: a symbol left undefined at link time`);
  else if (!declared.has(name))
    faults.push(`the module imports page.${name}, which ${mainFile} does not declare with PAGE_IMPORT`);
  else if (!handed.has(name))
    faults.push(`the module imports page.${name}, which ${pageFile} does not hand over`);
}
for (const name of called)
  if (!exported.has(name))
    faults.push(`${pageFile} calls ${name}, which the module does not export (EMSCRIPTEN_KEEPALIVE)`);
if (faults.length) {
  console.error(`${wasmFile}:\n  ${faults.join('\n  ')}`);
  process.exit(1);
}
