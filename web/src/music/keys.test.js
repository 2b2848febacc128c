import { describe, expect, it } from 'vitest';
import { camelotCode, keyFromCamelot, keyName, mixingKeys, relativeKey } from './keys.js';
import { pitchClass } from './notes.js';
import { respellName, scaleNoteNames, spellsWithFlats, tonicName } from './spelling.js';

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
  ])('writes key %i %s as %s', (key, scaleId, line) => {
    expect(scaleNoteNames(key, scaleId).join(' ')).toBe(line);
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

  it('respells sharp chord names for a flat key only', () => {
    expect(respellName('A#maj7/D#', true)).toBe('Bbmaj7/Eb');
    expect(respellName('C#m7b5', true)).toBe('Dbm7b5');
    expect(respellName('A#maj7', false)).toBe('A#maj7');
  });
});
