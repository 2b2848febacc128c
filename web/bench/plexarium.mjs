// node bench/plexarium.mjs: reading a sibling snapshot of 8192 bins per array
// into third octaves, beside decoding its three arrays alone (the floor any
// reading pays) and the 16 ms frame.
import { measure, report } from './measure.mjs';
import { decodeFloats } from '../src/bridge/decodeFloats.js';
import { snapshotReading } from '../src/assistant/plexarium/snapshots.js';

const bins = Float32Array.from({ length: 8192 }, (_, k) => -30 - 10 * Math.log10(1 + k));
const text = Buffer.from(bins.buffer).toString('base64');
const file = { name: 'Club', sampleRate: 48000, block: 16384, spectrum: text, spaceL: text, spaceR: text, peak: 0.9, rms: 0.2, truePeak: 1 };

const decodeMs = measure(() => [file.spectrum, file.spaceL, file.spaceR].map(decodeFloats));
const readingMs = measure(() => snapshotReading(file));
report('decoding three arrays of 8192 floats', decodeMs);
report('snapshotReading of 8192 bins', readingMs);
report('snapshotReading against decoding alone', readingMs, decodeMs, 'of decoding');
