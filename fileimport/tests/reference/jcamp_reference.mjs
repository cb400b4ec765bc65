// Writes one spectrum as JCAMP-DX with npm convert-to-jcamp in the FIX, SQZ
// and DIFDUP forms (../data/jcamp/spectrum_<form>.jdx) and what npm
// jcampconverter reads back from each (<name>.jdxref: a line "x ..." and a
// line "y ..."). Run where both packages are installed:
//   NODE_PATH=/tmp/npm-44/node_modules node jcamp_reference.mjs
import { writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const require = createRequire(process.env.NODE_PATH ? join(process.env.NODE_PATH, 'x.js') : import.meta.url);
const { fromJSON } = require('convert-to-jcamp');
const { convert } = require('jcampconverter');

const folder = join(dirname(fileURLToPath(import.meta.url)), '..', 'data', 'jcamp');
// 60 points from 400 to 459: a peak, a flat run (duplicates) and negative values.
const x = [];
const y = [];
for (let i = 0; i < 60; i++) {
  x.push(400 + i);
  const peak = Math.round(1000 * Math.exp(-((i - 20) ** 2) / 30));
  y.push(i >= 40 && i < 48 ? 250 : i >= 52 ? -(i * 7) : peak);
}
for (const form of ['FIX', 'SQZ', 'DIFDUP']) {
  const text = fromJSON(
    { x, y },
    { xyEncoding: form, info: { title: 'spectrum', dataType: 'INFRARED SPECTRUM', xUnits: '1/CM', yUnits: 'ABSORBANCE' } },
  );
  const name = `spectrum_${form.toLowerCase()}`;
  writeFileSync(join(folder, `${name}.jdx`), `${text}\n`);
  const parsed = convert(text).flatten[0].spectra[0].data;
  writeFileSync(join(folder, `${name}.jdxref`), `x ${Array.from(parsed.x).join(' ')}\ny ${Array.from(parsed.y).join(' ')}\n`);
}
