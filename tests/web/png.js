// SPDX-License-Identifier: MIT
// Reads the PNG files the tests compare: 8-bit RGB or RGBA, not interlaced (what the
// native dump and the browser's canvas write), as width, height and RGB bytes.
'use strict';
const zlib = require('zlib');

function decodePng(buf) {
  const signature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  if (buf.length < 8 || !buf.subarray(0, 8).equals(signature)) throw new Error('not a PNG file');
  let width = 0, height = 0, channels = 0;
  const data = [];
  for (let at = 8; at + 8 <= buf.length;) {
    const len = buf.readUInt32BE(at);
    const type = buf.toString('latin1', at + 4, at + 8);
    const body = buf.subarray(at + 8, at + 8 + len);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const depth = body[8], colour = body[9], interlace = body[12];
      channels = {2: 3, 6: 4}[colour];
      if (depth !== 8 || !channels || interlace !== 0) {
        throw new Error(`unsupported PNG: depth ${depth}, colour type ${colour}, interlace ${interlace}`);
      }
    } else if (type === 'IDAT') {
      data.push(body);
    } else if (type === 'IEND') {
      break;
    }
    at += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? pixels[y * stride + i - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + i] : 0;
      const c = y > 0 && i >= channels ? pixels[(y - 1) * stride + i - channels] : 0;
      let v;
      switch (filter) {
        case 0: v = line[i]; break;
        case 1: v = line[i] + a; break;
        case 2: v = line[i] + b; break;
        case 3: v = line[i] + ((a + b) >> 1); break;
        case 4: {
          const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
          v = line[i] + (pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
          break;
        }
        default: throw new Error(`bad PNG filter ${filter} on line ${y}`);
      }
      pixels[y * stride + i] = v & 255;
    }
  }
  const rgb = Buffer.alloc(width * height * 3);
  for (let p = 0; p < width * height; ++p) pixels.copy(rgb, p * 3, p * channels, p * channels + 3);
  return {width, height, rgb};
}

// Where two pictures differ first, or null when they are the same.
function firstDifference(want, got) {
  if (want.width !== got.width || want.height !== got.height) {
    return `size ${got.width} x ${got.height}, expected ${want.width} x ${want.height}`;
  }
  for (let p = 0; p < want.width * want.height; ++p) {
    for (let c = 0; c < 3; ++c) {
      if (want.rgb[p * 3 + c] !== got.rgb[p * 3 + c]) {
        const px = b => `(${b.rgb[p * 3]}, ${b.rgb[p * 3 + 1]}, ${b.rgb[p * 3 + 2]})`;
        return `pixel (${p % want.width}, ${Math.floor(p / want.width)}) is ${px(got)}, expected ${px(want)}`;
      }
    }
  }
  return null;
}

module.exports = {decodePng, firstDifference};
