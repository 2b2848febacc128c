import { describe, expect, it } from 'vitest';
import { barBeatPhase, initialMeters, normaliseMeters, normaliseTransport } from './meters.js';

const oneFloat = 'AACAPw=='; // [1]

describe('normaliseMeters', () => {
  it('gives every field its default for a missing or non-object payload', () => {
    for (const payload of [undefined, null, 'text', 7, []]) {
      const record = normaliseMeters(payload);
      expect(record).toEqual(initialMeters);
    }
    expect(initialMeters).toMatchObject({
      rmsL: 0, clips: 0, hostMs: 0, waveBeats: 0, lufsM: -100, lufsI: -100, maxS: -100,
      matchGain: 1, waveMs: 100, refLowBandSum: [0, 0, 0], refLowBandLevel: [-100, -100, -100],
      refActive: false, refSource: 'none', refPeer: '', refSnapshot: '',
      hostBreakdown: { meters: 0, spectrum: 0, peers: 0 },
      transport: { playing: false, bpm: 0, ppq: 0, barStart: 0, sigNum: 4, sigDen: 4 },
    });
    expect(initialMeters.scope.length).toBe(0);
  });

  it.each([
    ['a number as text', { rmsL: '0.5' }, { rmsL: 0 }],
    ['NaN', { peakL: NaN, lufsS: NaN }, { peakL: 0, lufsS: -100 }],
    ['infinity', { corr: Infinity, maxM: -Infinity }, { corr: 0, maxM: -100 }],
    ['a kept number', { rmsR: 0.25, lufsI: -14.2, matchGain: 0.5, waveMs: 2000 }, { rmsR: 0.25, lufsI: -14.2, matchGain: 0.5, waveMs: 2000 }],
    ['a two-element band list', { refLowBandSum: [1, 2] }, { refLowBandSum: [0, 0, 0] }],
    ['a four-element band list', { refLowBandLevel: [1, 2, 3, 4] }, { refLowBandLevel: [-100, -100, -100] }],
    ['a band list with a bad element', { refLowBandSum: [1, 'x', 3] }, { refLowBandSum: [1, 0, 3] }],
    ['a three-element band list', { refLowBandLevel: [-3, -6, -9] }, { refLowBandLevel: [-3, -6, -9] }],
    ['booleans given as text or numbers', { refActive: 'true', waveAnchored: 1, waveEnvelope: true }, { refActive: false, waveAnchored: false, waveEnvelope: true }],
    ['an unknown reference source', { refSource: 'Peer' }, { refSource: 'none' }],
    ['a known reference source', { refSource: 'sidechain' }, { refSource: 'sidechain' }],
    ['names that are not text', { refPeer: 3, refSnapshot: null }, { refPeer: '', refSnapshot: '' }],
    ['a host breakdown with bad parts', { hostBreakdown: { meters: 'x', spectrum: 0.2 } }, { hostBreakdown: { meters: 0, spectrum: 0.2, peers: 0 } }],
    ['a host breakdown that is not an object', { hostBreakdown: [1, 2, 3] }, { hostBreakdown: { meters: 0, spectrum: 0, peers: 0 } }],
  ])('reads %s', (_, payload, expected) => {
    expect(normaliseMeters(payload)).toMatchObject(expected);
  });

  it('decodes the float arrays and leaves undecodable ones empty', () => {
    const record = normaliseMeters({ scope: oneFloat, wave: '', waveRef: 12 });
    expect([...record.scope]).toEqual([1]);
    expect(record.wave.length).toBe(0);
    expect(record.waveRef.length).toBe(0);
  });
});

describe('normaliseTransport', () => {
  it.each([
    ['sigDen 0', { sigDen: 0 }, { sigDen: 1 }],
    ['a negative numerator', { sigNum: -3 }, { sigNum: 1 }],
    ['NaN bpm', { bpm: NaN }, { bpm: 0 }],
    ['text numbers', { bpm: '120', ppq: '4' }, { bpm: 0, ppq: 0 }],
    ['playing as a number', { playing: 1 }, { playing: false }],
    ['a full transport', { playing: true, bpm: 128, ppq: 9.5, barStart: 8, sigNum: 7, sigDen: 8 }, { playing: true, bpm: 128, ppq: 9.5, barStart: 8, sigNum: 7, sigDen: 8 }],
  ])('reads %s', (_, raw, expected) => {
    expect(normaliseTransport(raw)).toMatchObject(expected);
  });
});

describe('barBeatPhase', () => {
  const at = (transport) => barBeatPhase({ transport: { ...initialMeters.transport, ...transport } });

  it.each([
    ['the first downbeat', { ppq: 0, barStart: 0 }, { bar: 1, beat: 1, phase: 0 }],
    ['half way through beat 2 of bar 2 in 4/4', { ppq: 5.5, barStart: 4 }, { bar: 2, beat: 2, phase: 0.5 }],
    ['beat 5 of bar 1 in 6/8', { ppq: 2.25, barStart: 0, sigNum: 6, sigDen: 8 }, { bar: 1, beat: 5, phase: 0.5 }],
    ['bar 3 in 6/8', { ppq: 6, barStart: 6, sigNum: 6, sigDen: 8 }, { bar: 3, beat: 1, phase: 0 }],
    ['half way through beat 2 of bar 3 in 7/8 (bars of 3.5 quarter notes)', { ppq: 7.75, barStart: 7, sigNum: 7, sigDen: 8 }, { bar: 3, beat: 2, phase: 0.5 }],
    ['a position before the bar start', { ppq: 3, barStart: 4 }, { bar: 2, beat: 1, phase: 0 }],
  ])('places %s', (_, transport, expected) => {
    const result = at(transport);
    expect(result.bar).toBe(expected.bar);
    expect(result.beat).toBe(expected.beat);
    expect(result.phase).toBeCloseTo(expected.phase, 9);
  });
});
