// Writes the piece pictures as C++ data for the module (PictureData.cpp), in a form that is smaller on the
// wire than their .bmp files and still gives the very same pixels: each picture's colours (its palette,
// sorted by brightness, each entry as its difference from the one before) and a palette index per pixel,
// rows top down, each index as its difference from the PNG "Paeth" guess from its neighbours. Both undo in
// one pass (PiecePictures.cpp), and the data compresses better than the file did. Run by web/CMakeLists.txt:
//   node pictures.mjs OUT.cpp NAME=FILE.bmp...
import { readFileSync, writeFileSync } from 'node:fs';

// The pixels of an uncompressed 8-bit .bmp as gdi/BmpFile.cpp reads them: COLORREF (0x00BBGGRR) values,
// rows top down. Anything else stops the build: the pictures are 8-bit files.
export function readBmp(file, bytes) {
  const fail = (why) => {
    throw new Error(`pictures: ${file}: ${why}`);
  };
  if (bytes.length < 54 || bytes.toString('latin1', 0, 2) !== 'BM')
    fail('not a .bmp file');
  const bitsAt = bytes.readUInt32LE(10);
  const infoSize = bytes.readUInt32LE(14);
  const width = bytes.readInt32LE(18);
  const rawHeight = bytes.readInt32LE(22);
  const height = Math.abs(rawHeight);
  if (bytes.readUInt16LE(26) !== 1 || bytes.readUInt16LE(28) !== 8 || bytes.readUInt32LE(30) !== 0)
    fail('not an uncompressed 8-bit picture');
  if (width <= 0 || height === 0)
    fail('no pixels');
  let used = bytes.readUInt32LE(46);
  if (used === 0 || used > 256)
    used = 256;
  const paletteAt = 14 + infoSize;
  const stride = Math.ceil(width / 4) * 4;
  if (paletteAt + used * 4 > bytes.length || bitsAt + stride * height > bytes.length)
    fail('cut short');
  // Indices past a short palette read as black.
  const palette = Array.from({ length: 256 }, (_, i) => (i < used
    ? bytes[paletteAt + i * 4 + 2] | (bytes[paletteAt + i * 4 + 1] << 8) | (bytes[paletteAt + i * 4] << 16) : 0));
  const pixels = new Uint32Array(width * height);
  for (let y = 0; y < height; ++y) {
    const row = bitsAt + stride * (rawHeight < 0 ? y : height - 1 - y);
    for (let x = 0; x < width; ++x)
      pixels[y * width + x] = palette[bytes[row + x]];
  }
  return { width, height, pixels };
}

// PNG's Paeth guess: whichever of left, above and upper left is nearest to left + above - upper left.
export function paeth(left, above, upperLeft) {
  const guess = left + above - upperLeft;
  const [a, b, c] = [Math.abs(guess - left), Math.abs(guess - above), Math.abs(guess - upperLeft)];
  return a <= b && a <= c ? left : b <= c ? above : upperLeft;
}

const brightness = (c) => 299 * (c & 0xff) + 587 * ((c >> 8) & 0xff) + 114 * (c >> 16);

export function encode({ width, height, pixels }) {
  const colours = [...new Set(pixels)].sort((a, b) => brightness(a) - brightness(b) || a - b);
  if (colours.length > 256)
    throw new Error('pictures: more than 256 colours');
  const indexOf = new Map(colours.map((c, i) => [c, i]));
  const index = pixels.map((c) => indexOf.get(c));
  const at = (x, y) => (x < 0 || y < 0 ? 0 : index[y * width + x]);
  const indices = [];
  for (let y = 0; y < height; ++y)
    for (let x = 0; x < width; ++x)
      indices.push((at(x, y) - paeth(at(x - 1, y), at(x, y - 1), at(x - 1, y - 1))) & 0xff);
  const palette = [];
  colours.forEach((c, i) => {
    const before = i ? colours[i - 1] : 0;
    for (const shift of [0, 8, 16])
      palette.push((((c >> shift) & 0xff) - ((before >> shift) & 0xff)) & 0xff);
  });
  return { width, height, palette, indices };
}

// What PiecePictures.cpp does with it, to prove the form before the build ships it.
export function decode({ width, height, palette, indices }) {
  const colours = [];
  let r = 0;
  let g = 0;
  let b = 0;
  for (let i = 0; i < palette.length; i += 3) {
    r = (r + palette[i]) & 0xff;
    g = (g + palette[i + 1]) & 0xff;
    b = (b + palette[i + 2]) & 0xff;
    colours.push(r | (g << 8) | (b << 16));
  }
  const index = new Uint8Array(width * height);
  const at = (x, y) => (x < 0 || y < 0 ? 0 : index[y * width + x]);
  const pixels = new Uint32Array(width * height);
  for (let y = 0; y < height; ++y)
    for (let x = 0; x < width; ++x) {
      index[y * width + x] = indices[y * width + x] + paeth(at(x - 1, y), at(x, y - 1), at(x - 1, y - 1));
      pixels[y * width + x] = colours[index[y * width + x]];
    }
  return { width, height, pixels };
}

function cppBytes(bytes) {
  const lines = [];
  for (let i = 0; i < bytes.length; i += 32)
    lines.push(`    ${bytes.slice(i, i + 32).join(',')},`);
  return lines.join('\n');
}

function main([out, ...pictures]) {
  if (!out || pictures.length === 0)
    throw new Error('usage: pictures.mjs OUT.cpp NAME=FILE.bmp...');
  let text = '// Made by web/pictures.mjs from res/pictures: the piece pictures, in the form PiecePictures.cpp reads.\n' +
    '#include "PiecePictures.h"\n';
  for (const pair of pictures) {
    const [name, file] = pair.split('=');
    const picture = readBmp(file, readFileSync(file));
    const form = encode(picture);
    const back = decode(form);
    if (back.pixels.some((c, i) => c !== picture.pixels[i]))
      throw new Error(`pictures: ${file} does not come back the same`);
    text += `\nstatic const uint8_t ${name}_PALETTE[] = {\n${cppBytes(form.palette)}\n};\n` +
      `static const uint8_t ${name}_INDICES[] = {\n${cppBytes(form.indices)}\n};\n` +
      `extern const CPictureData ${name}{${form.width}, ${form.height}, ${form.palette.length / 3}, ${name}_PALETTE, ${name}_INDICES};\n`;
  }
  writeFileSync(out, text);
}

if (process.argv[1] && import.meta.url.endsWith(process.argv[1].split('/').pop()))
  main(process.argv.slice(2));
