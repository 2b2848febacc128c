// node bench/generators.mjs: one rebuild of each generator on a 2000-note source
// against the 16 ms frame, and the chord sweep against a scan of every note.
import { measure, report } from './measure.mjs';
import { chordSegmentsByScan, chordsAtSteps } from './naiveChords.mjs';
import { randomChordClip, randomMelody } from '../src/testing/randomClips.js';
import { chordCursor, chordSegments } from '../src/music/generators/chordSource.js';
import { generateArp } from '../src/music/generators/arp.js';
import { generateLead } from '../src/music/generators/lead.js';
import { generateBass } from '../src/music/generators/bass.js';
import { ornamentMelody } from '../src/music/generators/ornaments.js';
import { generateHats } from '../src/music/generators/drums.js';
import { varySection } from '../src/music/generators/varySection.js';
import { gmDrumNotes } from '../src/music/generators/drumKit.js';
import { scaleById } from '../src/music/scales.js';
import { notesEnd } from '../src/music/generators/options.js';

const C = scaleById('major').steps;
const chords = randomChordClip(11, 600);
const melody = randomMelody(11, 2000);
const drums = generateHats(gmDrumNotes, { bars: 64, seed: 3 });
const length = Math.ceil(notesEnd(chords) / 4) * 4;
console.log(`source: ${chords.length} chord notes over ${length} beats, ${melody.length} melody notes, ${drums.length} drum hits`);

report('chordSegments (sweep)', measure(() => chordSegments(chords)));
const scan = measure(() => chordSegmentsByScan(chords), { minMs: 1000, warmup: 1 });
report('chordSegments (scan of every note, baseline)', scan);
report('  sweep against scan', measure(() => chordSegments(chords)), scan, 'of the scan');

const rate = 0.25;
report('arp chord lookup, one per 1/16 (sweep)', measure(() => { const at = chordCursor(chords); for (let w = 0; w * rate < length; w += 1) at(w * rate); }));
report('arp chord lookup, one per 1/16 (chordAt, baseline)', measure(() => chordsAtSteps(chords, rate, length), { minMs: 1000, warmup: 1 }));

report('rebuild: arp up 1/16 over the source', measure(() => generateArp(chords, { mode: 'up', rate, octaves: 1, gate: 0.8, seed: 1 })));
report('rebuild: arp harp 1/32 over the source', measure(() => generateArp(chords, { mode: 'harp', rate: 0.125, octaves: 2, gate: 0.8, seed: 1 })));
report('rebuild: segments + lead descend', measure(() => generateLead(chordSegments(chords), { pattern: 'descend', root: 0, scale: C })));
report('rebuild: segments + lead gated (16ths)', measure(() => generateLead(chordSegments(chords), { pattern: 'gated', root: 0, scale: C })));
report('rebuild: segments + bass walking', measure(() => generateBass(chordSegments(chords), { pattern: 'walking', root: 0, scale: C })));
report('rebuild: ornament trill on 2000 melody notes', measure(() => ornamentMelody(melody, { kind: 'trill', rate: 0.125, amount: 1, root: 0, scale: C, length: notesEnd(melody) })));
report('rebuild: varySection variation of the melody', measure(() => varySection(melody, { mode: 'variation', amount: 0.6, length: 64, sourceLength: notesEnd(melody), root: 0, scale: C })));
report('rebuild: varySection build of 64 bars of hats', measure(() => varySection(drums, { mode: 'build', amount: 0.6, length: 256, sourceLength: 256, kit: gmDrumNotes })));
