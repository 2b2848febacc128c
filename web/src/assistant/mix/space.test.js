import { describe, expect, it } from 'vitest';
import { roomFor, spaceMap } from './space.js';
import { flat, reading } from './fixtureReading.js';

const centred = (name, centres, db = -20) => reading(name, flat(centres, [db, 0]));
const panned = (name, centres, pan) => reading(name, flat(centres, [-20, pan]));
const MIDS = [1000, 1250];

describe('the space map', () => {
  it('joins the free and the crowded thirds of each position into runs', () => {
    const map = spaceMap([centred('Pad', MIDS), centred('Keys', MIDS), centred('Vocal', [1000, 1250, 1600]), panned('Gtr', [1000], -0.5)]);
    expect(map.crowded).toEqual([{ position: 'centre', from: '1 kHz', to: '1.3 kHz' }]);
    expect(map.free).toEqual([
      { position: 'left', from: '63 Hz', to: '800 Hz' },
      { position: 'left', from: '1.3 kHz', to: '13 kHz' },
      { position: 'centre', from: '63 Hz', to: '800 Hz' },
      { position: 'centre', from: '2 kHz', to: '13 kHz' },
      { position: 'right', from: '63 Hz', to: '13 kHz' },
    ]);
  });

  it.each([
    ['far under its own peak', reading('Bass', { 1000: -40, 63: -10 })],
    ['far under the loudest part there', centred('Bass', MIDS, -39)],
    ['not holding energy', centred('Bass', MIDS, -75)],
  ])('does not count a part %s', (_, quiet) => {
    const map = spaceMap([centred('Pad', MIDS), centred('Keys', MIDS), quiet]);
    expect(map.crowded).toEqual([]);
  });

  it('leaves the bus out', () => {
    const map = spaceMap([{ ...centred('Master', MIDS), bus: true }]);
    expect(map.crowded).toEqual([]);
    expect(map.free.map((r) => `${r.position} ${r.from}-${r.to}`)).toEqual(['left 63 Hz-13 kHz', 'centre 63 Hz-13 kHz', 'right 63 Hz-13 kHz']);
  });
});

describe('room for one part', () => {
  const vocal = reading('Vocal', { 1000: -20, 1250: -25, 2000: -27 });
  it('finds the free positions at its strongest thirds and names the crowded ones', () => {
    const others = [centred('Pad', MIDS), centred('Keys', MIDS), centred('Lead', MIDS), panned('Gtr', [1000], -0.5)];
    expect(roomFor(vocal, [vocal, ...others])).toEqual({
      part: 'Vocal',
      strongest: ['1 kHz', '1.3 kHz'],
      suggestion: ['1 kHz: room right; centre is crowded', '1.3 kHz: room left and right; centre is crowded'],
    });
  });

  it('says when no position is free', () => {
    const held = [panned('Gtr L', MIDS, -0.5), panned('Gtr R', MIDS, 0.5), centred('Keys', MIDS)];
    expect(roomFor(vocal, held).suggestion[0]).toBe('1 kHz: no free position; cut 2-3 dB here on this part or on the one that matters less');
    const crowded = [...held, centred('Pad', MIDS), centred('Lead', MIDS)];
    expect(roomFor(vocal, crowded).suggestion[0]).toBe('1 kHz: no free position; cut 2-3 dB here on this part or on the one that matters less (centre crowded)');
  });
});
