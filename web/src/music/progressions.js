// The named progressions, in the order the Harmony tab lists them. A chord
// symbol may carry its own length in beats after a colon ("i7:8").
import { countsAsMinor } from './scales.js';

const row = (id, name, style, mode, chords, hint) => Object.freeze({ id, name, style, mode, chords: Object.freeze(chords.split(' ')), hint });

export const progressions = Object.freeze([
  row('pop1', 'Four chords', 'pop', 'major', 'I V vi IV', 'The pop loop; sits under almost any melody.'),
  row('pop2', 'Sensitive', 'pop', 'major', 'vi IV I V', 'The same four starting on the minor: wistful verses.'),
  row('pop3', 'Doo-wop', 'pop', 'major', 'I vi IV V', 'Fifties turnaround; bright and safe.'),
  row('pop4', 'Lift', 'pop', 'major', 'IV V vi I', 'Ends on the home chord for a chorus that arrives.'),
  row('house1', 'Deep loop', 'house', 'minor', 'i7 iv7 i7 v7', 'Minor sevenths on a loop; deep and late-night.'),
  row('house2', 'Two-chord sway', 'house', 'minor', 'i7:8 bVI:8', 'Two chords, eight beats each, room for the groove.'),
  row('house3', 'Uplift', 'house', 'major', 'vi IV V I', 'Piano-house lift into the drop.'),
  row('techno1', 'One chord, two colours', 'techno', 'minor', 'i:8 bVII:8', 'Barely moves; tension from the sound, not the harmony.'),
  row('techno2', 'Phrygian push', 'techno', 'minor', 'i bII i bVII', 'Dark, with the flat second pressing on the root.'),
  row('lofi1', 'Lo-fi sevenths', 'lo-fi', 'major', 'Imaj7 vi7 ii7 V7', 'Jazz turnaround at half speed; warm and lazy.'),
  row('lofi2', 'Minor sevenths', 'lo-fi', 'minor', 'i7 bVImaj7 bIII bVII', 'Minor with the borrowed majors for glow.'),
  row('trap1', 'Dark minor', 'trap', 'minor', 'i bVI bVII i', 'Minor with the two flat majors; menacing and simple.'),
  row('trap2', 'Harmonic bite', 'trap', 'minor', 'i iv V i', 'A major five in a minor key, from the harmonic minor.'),
  row('cine1', 'Epic', 'cinematic', 'minor', 'i bVI bIII bVII', 'The trailer loop; huge with a slow arp.'),
  row('cine2', 'Hopeful', 'cinematic', 'major', 'I iii vi IV', 'Rising, with a minor colour in the middle.'),
  row('rnb1', 'Neo-soul', 'r&b', 'major', 'ii7 V7 Imaj7 vi7', 'Two-five-one with a tail; sevenths throughout.'),
  row('rnb2', 'Minor glow', 'r&b', 'minor', 'i7 bIIImaj7 iv7 bVII7', 'Every chord a seventh; smooth voice-leading.'),
  row('dnb1', 'Liquid', 'drum & bass', 'minor', 'i7 bVI bIII bVII', 'Liquid roller pads under fast drums.'),
  row('amb1', 'Two-chord drift', 'ambient', 'major', 'Imaj7:8 IVmaj7:8', 'Barely moving; let the arp and the reverb do the work.'),
  row('bar1', 'Ground canon', 'baroque', 'major', 'I:2 V:2 vi:2 iii:2 IV:2 I:2 IV:2 V:2', 'The eight-chord ground bass of the baroque canon; strings, arps or a pad over it for ever.'),
  row('bar2', 'Circle of fifths', 'baroque', 'minor', 'i iv bVII bIII bVI ii° V i', 'The baroque sequence: every root a fifth down, home on the last bar.'),
  row('bar3', 'Lament bass', 'baroque', 'minor', 'i v6 iv6 V', 'The bass walks down four steps to the dominant, as in the baroque laments; grief in four chords.'),
  row('bar4', 'La Folia', 'baroque', 'minor', 'i V i bVII bIII bVII i:2 V:2', 'The most varied ground of the age: its composers all wrote on it.'),
  row('bar5', 'Andalusian / passacaglia', 'baroque', 'minor', 'i bVII bVI V', 'Down four steps to a major five; flamenco and the passacaglia share it.'),
  row('bar6', 'Neapolitan close', 'baroque', 'minor', 'i bII6 V7 i', 'The flat-two in first inversion leans hard into the dominant.'),
  row('bar7', 'Grand close', 'baroque', 'major', 'I:2 IV:2 ii6:2 V7:2 I64:2 V7:2 I:4', 'The closing six-four: the home chord over the five delays the ending.'),
  row('bar8', 'Picardy ending', 'baroque', 'minor', 'i iv V7 I', 'A minor phrase that ends on the major home chord: light at the last moment.'),
  row('bar9', 'Diminished approach', 'baroque', 'minor', 'i iv vii°7 i', "The diminished seventh before home: the baroque's favourite tension."),
  row('gal1', 'Step-down answer', 'galant', 'major', 'IV I6 vii°6 I', 'The bass steps down 4-3-2-1 to answer an opening phrase.'),
  row('gal2', 'Monte', 'galant', 'major', 'V7/IV IV V7/V V', 'Climbs a step at a time, each step through its own dominant.'),
  row('gal3', 'Fonte', 'galant', 'major', 'V7/ii ii V7 I', 'Falls a step: a minor answered by the home key.'),
  row('gal4', 'Romanesca', 'galant', 'major', 'I V6 vi iii6 IV I6 ii6 V', 'The bass steps down by step under a stately opening.'),
  row('jazz1', 'Two-five-one', 'jazz', 'major', 'ii7 V7 Imaj7:8', 'The close of jazz; sevenths that resolve by step.'),
  row('jazz2', 'Minor two-five-one', 'jazz', 'minor', 'iiø7 V7 i7:8', 'Half-diminished two, dominant five: the dark version.'),
  row('jazz3', 'Turnaround', 'jazz', 'major', 'Imaj7 VI7 ii7 V7', 'One-six-two-five with a dominant six; the bars before the top.'),
  row('jazz4', 'Backdoor', 'jazz', 'major', 'iv7 bVII7 Imaj7:8', 'Home through the flat seven instead of the five.'),
  row('blues1', 'Twelve-bar blues', 'blues', 'major', 'I7 IV7 I7:8 IV7:8 I7:8 V7 IV7 I7 V7', 'The twelve bars, quick change in bar two, turnaround at the end.'),
  row('blues2', 'Minor blues', 'blues', 'minor', 'i7:16 iv7:8 i7:8 bVI7 V7 i7 V7', 'Twelve bars in minor with the flat-six into the five.'),
  row('gos1', 'Gospel walk-up', 'gospel', 'major', 'I I6 IV #iv°7 I64 V7 I:8', 'The bass climbs through a passing diminished; church on Sunday.'),
  row('gos2', 'Plagal amen', 'gospel', 'major', 'I IV iv I', 'Four to minor four to home: the amen with a borrowed sigh.'),
  row('flam1', 'Phrygian close', 'flamenco', 'minor', 'iv6 V', 'The half close of the baroque and of flamenco: the bass falls a half step.'),
  row('min1', 'Minimalist pulse', 'minimal', 'major', 'vi:8 IV:8 I:8 V:8', 'Long chords for a repeating figure to turn over.'),
  row('roman1', 'Chromatic mediants', 'romantic', 'major', 'I bVI I bIII', 'Major chords a third away: film-score wonder.'),
]);

// A symbol's chord and its own length, when it gives one.
export function splitSymbol(symbol) {
  const text = String(symbol);
  const colon = text.indexOf(':');
  if (colon < 0) return { chord: text, beats: null };
  const beats = Number(text.slice(colon + 1));
  return { chord: text.slice(0, colon), beats: Number.isFinite(beats) && beats > 0 ? beats : null };
}

export function symbolBeats(symbol, beatsPerChord) {
  return splitSymbol(symbol).beats ?? beatsPerChord;
}

export function joinSymbol(chord, beats, beatsPerChord) {
  return beats === beatsPerChord ? chord : `${chord}:${beats}`;
}

export function progressionsFor(scale, style) {
  const mode = countsAsMinor(scale) ? 'minor' : 'major';
  const fitting = progressions.filter((p) => p.mode === 'any' || p.mode === mode);
  if (!style) return fitting;
  return [...fitting.filter((p) => p.style === style), ...fitting.filter((p) => p.style !== style)];
}

export function nextSectionSuggestions(progression, scale, count = 4) {
  const first = progression?.chords?.[0];
  return progressionsFor(scale)
    .filter((p) => p.id !== progression?.id && p.chords[0] !== first)
    .slice(0, count);
}
