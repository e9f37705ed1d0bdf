// Decodes the consent stand-in's TC strings with @iabtcf/core, the IAB's own library, and checks
// that each says what the stand-in means for its status. Usage: node decode.mjs PRINTER
// (PRINTER is print_tcf_strings). Exits non-zero, naming the status and the field, on a mismatch.
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
let TCString;
try {
  ({ TCString } = require('@iabtcf/core'));
} catch (e) {
  console.error('decode.mjs: @iabtcf/core is not installed here; run scripts/setup.sh');
  process.exit(2);
}

const range = (from, to) => Array.from({ length: to - from + 1 }, (_, i) => from + i);
const expected = {
  PERSONALIZED: {
    purposes: range(1, 10), legitimate: [2, 7, 8, 9, 10], features: [1, 2], vendors: range(1, 12),
  },
  PARTLY_PERSONALIZED: {
    purposes: [1, 2, 7, 8, 9, 10], legitimate: [2, 7, 8, 9, 10], features: [], vendors: range(1, 6),
  },
  NON_PERSONALIZED: { purposes: [1], legitimate: [], features: [], vendors: [] },
};

const ids = (vector) => {
  const out = [];
  vector.forEach((set, id) => { if (set) out.push(id); });
  return out;
};

let failures = 0;
const check = (status, field, got, want) => {
  if (JSON.stringify(got) !== JSON.stringify(want)) {
    console.error(`${status}: ${field} is ${JSON.stringify(got)}, expected ${JSON.stringify(want)}`);
    ++failures;
  }
};

// The simulated date, and a real one (today, as the desktop writes it).
const now = Date.now();
const runs = [
  { date: new Date(Date.UTC(2024, 0, 1)), args: [] },
  { date: new Date(Math.floor(now / 100) * 100), args: [String(Math.floor(now / 100))] },
];
for (const run of runs) {
  const lines = execFileSync(process.argv[2], run.args, { encoding: 'utf8' }).trim().split('\n');
  const seen = new Set();
  for (const line of lines) {
    const [status, text] = line.split(' ');
    seen.add(status);
    let model;
    try {
      model = TCString.decode(text);
    } catch (e) {
      console.error(`${status}: the decoder refuses ${text}: ${e.message}`);
      ++failures;
      continue;
    }
    const want = expected[status];
    check(status, 'version', model.version, 2);
    check(status, 'cmpId', model.cmpId, 2);
    check(status, 'cmpVersion', model.cmpVersion, 1);
    check(status, 'created', model.created.toISOString(), run.date.toISOString());
    check(status, 'lastUpdated', model.lastUpdated.toISOString(), run.date.toISOString());
    check(status, 'consentLanguage', model.consentLanguage, 'EN');
    check(status, 'vendorListVersion', model.vendorListVersion, 150);
    check(status, 'policyVersion', model.policyVersion, 4);
    check(status, 'isServiceSpecific', model.isServiceSpecific, true);
    check(status, 'purposeConsents', ids(model.purposeConsents), want.purposes);
    check(status, 'purposeLegitimateInterests', ids(model.purposeLegitimateInterests),
          want.legitimate);
    check(status, 'specialFeatureOptins', ids(model.specialFeatureOptins), want.features);
    check(status, 'vendorConsents', ids(model.vendorConsents), want.vendors);
    check(status, 'vendorLegitimateInterests', ids(model.vendorLegitimateInterests), want.vendors);
  }
  check('the printer', 'statuses', [...seen].sort(), Object.keys(expected).sort());
}
if (failures > 0) {
  process.exit(1);
}
console.log(`decode.mjs: ${runs.length * Object.keys(expected).length} TC strings decode as meant`);
