import { describe, expect, it } from 'vitest';
import { camelotCode, keyFromCamelot, keyName, mixingKeys, relativeKey } from './keys.js';
import { pitchClass } from './notes.js';
import { scales } from './scales.js';
import { chordDisplayName, respellName, scaleNoteNames, spellsWithFlats, tonicName } from './spelling.js';
import { parseRoman } from './roman.js';

const ALL = Array.from({ length: 24 }, (_, i) => i);
const number = (code) => Number(code.slice(0, -1));
const letter = (code) => code.slice(-1);

describe('key names', () => {
  it.each([[1, 'Db major'], [6, 'F# major'], [18, 'F# minor'], [22, 'Bb minor'], [0, 'C major'], [21, 'A minor'], [13, 'Db minor'], [17, 'F minor']])(
    'names key %i %s', (index, name) => expect(keyName(index)).toBe(name),
  );
});

describe('Camelot codes over all 24 keys', () => {
  it('gives each key its own code, B for major and A for minor, and reads every code back', () => {
    expect(new Set(ALL.map(camelotCode)).size).toBe(24);
    for (const i of ALL) {
      expect(letter(camelotCode(i))).toBe(i < 12 ? 'B' : 'A');
      expect(keyFromCamelot(camelotCode(i))).toBe(i);
    }
    expect([camelotCode(0), camelotCode(21)]).toEqual(['8B', '8A']);
    expect(keyFromCamelot('13A')).toBeNull();
  });

  it('puts relatives on one number and the key a fifth up on the next', () => {
    for (const i of ALL) {
      const code = camelotCode(i);
      const relative = relativeKey(i);
      expect(relativeKey(relative)).toBe(i);
      expect(number(camelotCode(relative))).toBe(number(code));
      expect(pitchClass(relative + (i < 12 ? 3 : -3))).toBe(i % 12);
      const fifthUp = (i < 12 ? 0 : 12) + ((i + 7) % 12);
      expect(number(camelotCode(fifthUp))).toBe((number(code) % 12) + 1);
    }
  });

  it('mixes a key with its two Camelot neighbours and its relative', () => {
    expect(mixingKeys(0).map(keyName)).toEqual(['F major', 'G major', 'A minor']);
    expect(mixingKeys(keyFromCamelot('1A')).map(camelotCode)).toEqual(['12A', '2A', '1B']);
    expect(mixingKeys(keyFromCamelot('12B')).map(camelotCode)).toEqual(['11B', '1B', '12A']);
  });
});

describe('spelling', () => {
  it.each([
    [5, 'major', 'F G A Bb C D E'],
    [2, 'minor', 'D E F G A Bb C'],
    [10, 'minor', 'Bb C Db Eb F Gb Ab'],
    [6, 'minor', 'F# G# A B C# D E'],
    [7, 'dorian', 'G A Bb C D E F'],
    [0, 'mixolydian', 'C D E F G A Bb'],
    [2, 'harmonicMinor', 'D E F G A Bb C#'],
    [5, 'majorPentatonic', 'F G A C D'],
    [4, 'major', 'E F# G# A B C# D#'],
    [9, 'phrygian', 'A Bb C D E F G'],
    [6, 'major', 'F# G# A# B C# D# E#'],
    [3, 'minor', 'Eb F Gb Ab Bb Cb Db'],
    [1, 'minor', 'Db Eb Fb Gb Ab Bbb Cb'],
    [1, 'harmonicMinor', 'Db Eb Fb Gb Ab Bbb C'],
    [1, 'phrygian', 'Db Ebb Fb Gb Ab Bbb Cb'],
    [8, 'phrygian', 'Ab Bbb Cb Db Eb Fb Gb'],
    [6, 'lydian', 'Gb Ab Bb C Db Eb F'],
    [9, 'minorPentatonic', 'A C D E G'],
    [1, 'minorPentatonic', 'Db Fb Gb Ab Cb'],
  ])('writes key %i %s as %s', (key, scaleId, line) => {
    expect(scaleNoteNames(key, scaleId).join(' ')).toBe(line);
  });

  // A name's pitch class: its letter's natural moved by each sign.
  const classOf = (name) => pitchClass('C D EF G A B'.indexOf(name[0]) + (name.match(/#/g) ?? []).length - (name.match(/b/g) ?? []).length);
  const LETTERS = 'CDEFGAB';
  it('spells every scale on every tonic with one letter per degree, from the tonic it is named by', () => {
    const faults = [];
    for (const scale of scales) {
      const parent = scale.steps.length === 7 ? scale.steps : scales.find((s) => s.id === (scale.steps.includes(3) ? 'minor' : 'major')).steps;
      for (let key = 0; key < 12; key += 1) {
        const names = scaleNoteNames(key, scale.id);
        const first = LETTERS.indexOf(names[0][0]);
        names.forEach((name, i) => {
          if (classOf(name) !== pitchClass(key + scale.steps[i])) faults.push(`${key} ${scale.id} ${name} sounds wrong`);
          if (name[0] !== LETTERS[(first + parent.indexOf(scale.steps[i])) % 7]) faults.push(`${key} ${scale.id} ${name} has the wrong letter`);
        });
        if (names[0] !== tonicName(key, scale.id)) faults.push(`${key} ${scale.id} starts on ${names[0]}`);
      }
    }
    expect(faults).toEqual([]);
  });

  it('uses flats for the flat-side keys and their relatives and modes, sharps elsewhere', () => {
    for (const major of [5, 10, 3, 8, 1]) {
      expect(spellsWithFlats(major, 'major')).toBe(true);
      expect(spellsWithFlats(major + 9, 'minor')).toBe(true);
      expect(spellsWithFlats(major + 2, 'dorian')).toBe(true);
      expect(spellsWithFlats(major + 7, 'mixolydian')).toBe(true);
    }
    for (const major of [7, 2, 9, 4, 11]) expect(spellsWithFlats(major, 'major')).toBe(false);
    expect(tonicName(10, 'mixolydian')).toBe('Bb');
    expect(tonicName(6, 'major')).toBe('F#');
  });

  it.each([
    ['the Phrygian push in A minor', 'i bII i bVII', 9, 'minor', false, 'Am Bb Am G'],
    ['borrowed chords in E major', 'I bIII bVI bVII', 4, 'major', false, 'E G C D'],
    ['a raised fourth in F major', 'I #IV° I', 5, 'major', true, 'F Bdim F'],
    ['a raised tonic in F major', 'I #I°7 ii', 5, 'major', true, 'F F#dim7 Gm'],
    ['a flat-side key keeps its flats', 'i iv VI', 10, 'minor', true, 'Bbm Ebm Gb'],
  ])('writes %s by the numerals\' own signs', (_, symbols, key, scaleId, flats, names) => {
    const scale = scales.find((s) => s.id === scaleId);
    expect(symbols.split(' ').map((sym) => chordDisplayName(parseRoman(sym, key, scale), flats)).join(' ')).toBe(names);
  });

  it('respells sharp chord names for a flat key only', () => {
    expect(respellName('A#maj7/D#', true)).toBe('Bbmaj7/Eb');
    expect(respellName('C#m7b5', true)).toBe('Dbm7b5');
    expect(respellName('A#maj7', false)).toBe('A#maj7');
  });
});
