// Reads the new-format SPC fixtures with npm spc-parser and writes what it
// finds as <name>.spcref beside them (see make_spc_fixtures.py). Run from a
// folder where spc-parser is installed:
//   NODE_PATH=/tmp/npm-44/node_modules node spc_reference.mjs
import { readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const require = createRequire(process.env.NODE_PATH ? join(process.env.NODE_PATH, 'x.js') : import.meta.url);
const { parse } = require('spc-parser');

const folder = join(dirname(fileURLToPath(import.meta.url)), '..', 'data', 'spc');
const files = ['float_single', 'int16_single', 'int16_exp16', 'int32_single', 'int32_exp32', 'run7', 'run8_int',
  'storedx', 'storedx_multi'];
for (const name of files) {
  const result = parse(readFileSync(join(folder, `${name}.spc`)));
  const lines = [`spectra ${result.spectra.length}`];
  for (const spectrum of result.spectra) {
    lines.push(`x ${Array.from(spectrum.variables.x.data).map(String).join(' ')}`);
    lines.push(`y ${Array.from(spectrum.variables.y.data).map(String).join(' ')}`);
  }
  writeFileSync(join(folder, `${name}.spcref`), `${lines.join('\n')}\n`);
}
