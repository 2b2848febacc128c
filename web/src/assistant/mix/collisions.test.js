import { describe, expect, it } from 'vitest';
import { findCollisions } from './collisions.js';
import { mixCheck } from './mixCheck.js';
import { flat, reading } from './fixtureReading.js';

const at250 = (name, db = -30, pan = 0) => reading(name, { 250: [db, pan] });
// A part whose dynamics give every band the same transient character.
const moving = (name, thirds, transientDb) => reading(name, thirds, {
  dynamics: ['sub', 'kick-bass', 'low-mid', 'mid', 'presence', 'highs', 'air']
    .map((band) => ({ name: band, midDb: -20, sideDb: -40, correlation: 0.9, transientDb })),
});
const SHORT = 14;
const SUSTAINED = 3;

describe('which parts collide', () => {
  it('finds two centred parts in the 250 Hz third, with the mud-zone advice', () => {
    expect(findCollisions([at250('Pad'), at250('Keys')])).toEqual([{
      from: '250 Hz', to: '250 Hz', lo_hz: 223, hi_hz: 281, position: 'centre', who: ['Keys', 'Pad'], severity: 2,
      advice: 'Mud zone: Keys and Pad both hold 250 Hz-250 Hz. Cut 2-3 dB there on the one that matters less (pads, guitars, keys before vocals and bass), or high-pass it higher.',
    }]);
  });

  it('weighs a collision by how far apart the parts\' levels are', () => {
    expect(findCollisions([at250('Pad'), at250('Keys', -34)])[0].severity).toBe(1.3);
  });

  it.each([
    ['one part', [at250('Pad')]],
    ['a part and the bus', [at250('Pad'), { ...at250('Master'), bus: true }]],
    ['more than 6 dB apart', [at250('Pad'), at250('Keys', -36.5)]],
    ['panned apart', [at250('Pad', -30, -0.2), at250('Keys', -30, 0.2)]],
    ['far under its own peak', [at250('Pad'), reading('Keys', { 250: -30, 2000: -10 })]],
    ['not holding energy', [at250('Pad', -71), at250('Keys', -71)]],
  ])('none for %s', (_, readings) => {
    expect(findCollisions(readings)).toEqual([]);
  });

  it('joins consecutive thirds, splits a run at a 0.35 pan gap and ranks by severity', () => {
    const collisions = findCollisions([
      reading('Pad', { 250: [-30, -0.5], 315: [-30, -0.5], 4000: -20 }),
      reading('Keys', { 250: [-30, -0.4], 315: [-30, -0.4], 4000: -20 }),
      reading('Lead', { 250: [-30, 0.5], 4000: [-20, 0.2] }),
    ]);
    expect(collisions.map((c) => [c.from, c.to, c.who.join(' + '), c.position, c.severity])).toEqual([
      ['250 Hz', '315 Hz', 'Keys + Pad', 'left', 4],
      ['4 kHz', '4 kHz', 'Keys + Lead + Pad', 'centre', 3],
    ]);
    expect(collisions[1].advice).toBe('Presence clash (4 kHz-4 kHz): Keys and Lead fight for the same bite. A dynamic EQ dip on the supporting part keyed from the lead, or pan them apart.');
  });

  it('lets only the children of a group collide', () => {
    const kick = reading('Drums - Kick', flat([100, 125], -20));
    const snare = reading('Drums - Snare', flat([100, 125], -20));
    const drums = reading('Drums', flat([100, 125], -17));
    expect(findCollisions([drums, kick, snare]).map((c) => [c.who, c.from, c.to, c.advice])).toEqual([[
      ['Drums - Kick', 'Drums - Snare'], '100 Hz', '125 Hz',
      'Drums - Kick and Drums - Snare share the low end: let the kick own its punch (around 50-80 Hz) and the bass the body, or sidechain the bass to the kick (fast, 2-4 dB).',
    ]]);
  });

  it.each([
    [800, 'Pad and Vocal mask each other in the mids (800 Hz-800 Hz): pan them apart, or a bell cut on the supporting part where the lead is strongest.'],
    [10000, 'Pad and Vocal share the air (10 kHz-10 kHz): shelf the highs down on the one that should sit behind.'],
  ])('general advice at %s Hz', (hz, advice) => {
    expect(findCollisions([reading('Vocal', { [hz]: -20 }), reading('Pad', { [hz]: -20 })])[0].advice).toBe(advice);
  });
});

describe('the fix by transient character', () => {
  const low = flat([63, 80], -20);
  const mid = { 1000: -20 };
  const heroes = (names) => ({ heroes: names });
  it.each([
    ['short and sustained', [moving('Kick', low, SHORT), moving('Bass', low, SUSTAINED)], {}, 'duck',
      'Kick is short and Bass sustained in 56 Hz-90 Hz: duck Bass from Kick (a sidechain keyed from Kick, fast attack, release with the groove, a few dB) so it gives way only on the hits. An EQ cut would thin Bass all the time to fix a moment.'],
    ['short and sustained, the sustained one the hero', [moving('Kick', low, SHORT), moving('Bass', low, SUSTAINED)], heroes(['bass']), 'duck',
      'Kick is short and Bass sustained in 56 Hz-90 Hz: duck Bass from Kick (a sidechain keyed from Kick, fast attack, release with the groove, a few dB) so it gives way only on the hits. An EQ cut would thin Bass all the time to fix a moment. Bass is the hero: duck it lightly, or cut Kick instead.'],
    ['short and sustained, the short one the hero', [moving('Kick', low, SHORT), moving('Bass', low, SUSTAINED)], heroes(['Kick']), 'duck',
      'Kick is short and Bass sustained in 56 Hz-90 Hz: duck Bass from Kick (a sidechain keyed from Kick, fast attack, release with the groove, a few dB) so it gives way only on the hits. An EQ cut would thin Bass all the time to fix a moment.'],
    ['two short', [moving('Snare', mid, SHORT), moving('Clap', mid, 12)], {}, 'timing',
      'Both hit in 891 Hz-1.1 kHz: Clap and Snare share the transient. Let one own it: shorten or tune Snare, move it off the hit (a few ms, or another step), or cut Snare there.'],
    ['two sustained, the hero keeps the space', [moving('Pad', mid, SUSTAINED), moving('Vocal', mid, SUSTAINED)], heroes(['Vocal']), 'mirror_eq',
      'Both sustain in 891 Hz-1.1 kHz: mirror-EQ them, a 2-3 dB bell cut on Pad where Vocal peaks and, if it needs it, a small lift on Vocal there; or pan them apart. Vocal is the hero and keeps the space.'],
    ['sustained and mixed, no hero', [moving('Pad', mid, SUSTAINED), moving('Vocal', mid, 7)], {}, 'mirror_eq',
      'Both sustain in 891 Hz-1.1 kHz: mirror-EQ them, a 2-3 dB bell cut on Vocal where Pad peaks and, if it needs it, a small lift on Pad there; or pan them apart.'],
  ])('%s', (_, readings, options, fix, advice) => {
    const [collision] = mixCheck(readings, options).collisions;
    expect(collision).toMatchObject({ fix, advice });
    expect(Object.keys(collision.characters)).toEqual(collision.who);
  });

  it('orders the hero first and falls back to general advice when one part has no character there', () => {
    const [collision] = mixCheck([moving('Pad', mid, SUSTAINED), reading('Vocal', mid)], heroes(['VOCAL'])).collisions;
    expect(collision.who).toEqual(['Vocal', 'Pad']);
    expect(collision).not.toHaveProperty('fix');
    expect(collision.advice).toMatch(/^Vocal and Pad mask each other in the mids/);
  });
});
