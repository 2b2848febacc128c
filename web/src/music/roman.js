// Roman-numeral chord symbols read in a key: accidentals, quality marks,
// figured-bass inversions and secondary chords ("V7/V").
import { chordTones, makeChord } from './chordQualities.js';
import { diatonicChords, romanNumerals } from './diatonic.js';
import { pitchClass } from './notes.js';
import { isMinorLike, parentScale, scaleById } from './scales.js';

const MAJOR_STEPS = [0, 2, 4, 5, 7, 9, 11];
const MARKS = ['°7', 'ø7', '°', 'dim7', 'dim', '+', 'aug', 'maj9', 'maj7', 'm7b5', '9', '7', 'sus2', 'sus4'];
const FIGURES = ['64', '65', '43', '42', '6'];
const escape = (s) => s.replace(/[+]/g, '\\+');

export const romanPattern = new RegExp(`^([b#]?)([ivIV]+)(${MARKS.map(escape).join('|')})?(${FIGURES.join('|')})?$`);

const SEVENTH_FIGURES = new Set(['65', '43', '42']);
const DIMINISHED = new Set(['°', 'dim', '°7', 'dim7']);

// Splits a symbol into its parts, or null when it is no plain roman numeral.
export function readRoman(symbol) {
  const m = romanPattern.exec(symbol);
  if (!m) return null;
  const [, accidental, numeral, mark = '', figure = ''] = m;
  const degree = romanNumerals.indexOf(numeral.toUpperCase()) + 1;
  if (degree === 0) return null;
  return { accidental, numeral, mark, figure, degree, lower: numeral === numeral.toLowerCase() };
}

function qualityOf({ lower, mark, figure }) {
  const seventhFigure = SEVENTH_FIGURES.has(figure);
  switch (mark) {
    case '°7': case 'dim7': return 'dim7';
    case 'ø7': case 'm7b5': return 'm7b5';
    case '°': case 'dim': return seventhFigure ? 'dim7' : 'dim';
    case '+': case 'aug': return 'aug';
    case 'maj7': return 'maj7';
    case 'maj9': return 'maj9';
    case '9': return lower ? 'min9' : 'dom9';
    case '7': return lower ? 'min7' : 'dom7';
    case 'sus2': return 'sus2';
    case 'sus4': return 'sus4';
    default:
      if (seventhFigure) return lower ? 'min7' : 'dom7';
      return lower ? 'min' : 'maj';
  }
}

function rootOf(parts, key, scale) {
  const { accidental, degree, mark } = parts;
  if (accidental === 'b') return pitchClass(key + MAJOR_STEPS[degree - 1] + 11);
  if (accidental === '#') return pitchClass(key + MAJOR_STEPS[degree - 1] + 1);
  // A diminished seventh-degree chord in minor is the leading-tone chord.
  if (degree === 7 && DIMINISHED.has(mark) && isMinorLike(scale.steps)) return pitchClass(key + 11);
  // Pentatonic scales lack degrees; their numerals are read in the parent scale.
  const { steps } = parentScale(scale);
  if (degree > steps.length) return null;
  return pitchClass(key + steps[degree - 1]);
}

const BASS_INDEX = { 6: 1, 65: 1, 64: 2, 43: 2, 42: 3 };

// The chord grid of a five- or six-note scale labels its degrees with digits;
// those labels read back as the same chords.
function degreeLabel(text, key, scale) {
  if (scale.steps.length >= 7 || !/^[1-6]$/.test(text)) return null;
  return diatonicChords(key, scale)[Number(text) - 1] ?? null;
}

export function parseRoman(symbol, key, scale) {
  const text = String(symbol ?? '').trim();
  const slash = text.indexOf('/');
  if (slash > 0) {
    const target = parseRoman(text.slice(slash + 1), key, scale);
    if (!target) return null;
    const local = scaleById(target.quality === 'min' || target.quality === 'min7' ? 'harmonicMinor' : 'major');
    const chord = parseRoman(text.slice(0, slash), target.root, local);
    return chord && { ...chord, degree: 0, roman: text };
  }
  const parts = readRoman(text);
  if (!parts) return degreeLabel(text, key, scale);
  const root = rootOf(parts, key, scale);
  if (root === null) return null;
  const written = qualityOf(parts);
  const quality = !parts.accidental && scale.steps.length < 7 ? parentQuality(parts.degree, root, written, key, scale) : written;
  const bass = parts.figure ? chordTones(root, quality)[BASS_INDEX[parts.figure]] : undefined;
  return makeChord(root, quality, parts.accidental ? 0 : parts.degree, text, bass);
}

// A pentatonic reads its numerals in the parent scale, so a row's chord
// outside that scale (I, V and IV of a major row in minor pentatonic) becomes
// the parent's own chord on the degree, a seventh for a seventh.
function parentQuality(degree, root, quality, key, scale) {
  const parent = parentScale(scale);
  const inParent = new Set(parent.steps.map((st) => pitchClass(key + st)));
  if (chordTones(root, quality).every((t) => inParent.has(t))) return quality;
  const own = diatonicChords(key, parent, chordTones(root, quality).length > 3)[degree - 1];
  return own.root === root ? own.quality : quality;
}
