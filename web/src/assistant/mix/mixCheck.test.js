import { describe, expect, it } from 'vitest';
import { cancelling, lowMidStack, mixCheck } from './mixCheck.js';
import { CENTRES } from './readings.js';
import { flat, reading } from './fixtureReading.js';

const bus = (options = {}, thirds = { 1000: -20 }) => reading('Master', thirds, { bus: true, crestDb: 9, ...options });
// A centred part at 1 kHz only: clear in the low mids, mono-safe, no collisions apart.
const plain = (name, db = -20) => reading(name, { 1000: db });
// Bright, airy and 36 % wide: it reads front whatever its level.
const front = (name, db) => reading(name, { 1000: [db, 0.36], 8000: [db, 0.36] });

describe('the mix check at its edges', () => {
  it('finds nothing between one audible part and the bus', () => {
    const check = mixCheck([plain('Pad'), bus()]);
    expect(check).toMatchObject({ issues: [], collisions: [], mud_stack: null, bus: { name: 'Master', truePeakDb: -6 } });
    expect(check).not.toHaveProperty('cancelling');
    expect(check.note_dynamics).toBe('This Plexarium sends no per-band dynamics (0.16.0 does): collisions get general advice instead of duck or EQ.');
  });

  it.each([
    [-1.2, 4.5, -9, [], 'Master: crest 4.5 dB: the punch is squashed out of it. Ease the limiter or split the gain over two stages (clip, then limit) before chasing loudness; a club or streaming player turns it down anyway.'],
    [0.3, 9, -9, 'Master: true peak 0.3 dBTP, over 0: it will clip after conversion and encoding. Pull the master fader down (or the limiter ceiling to -1 dBTP, -2 when the mix runs louder than -14 LUFS); nothing else needs headroom.', []],
    [-1.2, 4.5, -21, [], []],
    [-1.2, 6, -9, [], []],
  ])('a bus at %s dBTP with crest %s at %s LUFS short-term', (truePeakDb, crestDb, short, first, last) => {
    const { issues } = mixCheck([plain('Pad'), plain('Keys', -40), bus({ truePeakDb, crestDb, lufs: { momentary: short, short, integrated: short } })]);
    expect(issues).toEqual([first, last].flat());
  });

  it('puts the true peak of the bus in front of the part issues, the crest before the collisions', () => {
    const muddy = reading('Pad', { ...flat([200, 250, 315, 400, 500], -20), 2000: -30 });
    const { issues } = mixCheck([muddy, reading('Keys', { 250: -22 }), bus({ truePeakDb: 1, crestDb: 3 })]);
    expect(issues.map((i) => i.slice(0, 24))).toEqual(['Master: true peak 1 dBTP', 'Pad: Muddy: the low mids', 'Keys: Muddy: the low mid', 'Master: crest 3 dB: the ', 'Collision 250 Hz-250 Hz ']);
  });

  it('puts the low-mid stack first when three leaves lean on 200-400 Hz', () => {
    const weight = (name, pan) => reading(name, { ...flat([200, 250, 315, 400], [-20, pan]), 1000: [-18, pan] });
    const three = [weight('Bass', -0.8), weight('Guitar', 0), weight('Keys', 0.8)];
    expect(lowMidStack(three.slice(0, 2))).toBeNull();
    const check = mixCheck([...three, bus({ truePeakDb: 0.5 })]);
    expect(check.mud_stack.tracks).toEqual(['Bass', 'Guitar', 'Keys']);
    expect(check.issues.slice(0, 2)).toEqual([
      '3 tracks put their weight in 200-400 Hz (Bass, Guitar, Keys). Pick the one or two that own it (bass, the main chord part) and cut or high-pass the rest there; 2 dB each across three parts clears more than 6 dB on one.',
      expect.stringMatching(/^Master: true peak 0.5 dBTP/),
    ]);
    expect(lowMidStack([...three.slice(0, 2), reading('Pad', { 250: -30, 1000: -20 })])).toBeNull();
  });

  it.each([
    ['without heroes', [front('Lead', -20), front('Arp', -30), front('Pluck', -40)], undefined,
      '3 parts read as front (Lead, Arp, Pluck): a mix has one or two things up front. Push the supporting ones back (see depth.move).'],
    ['two without heroes', [front('Lead', -20), front('Arp', -30), plain('Pad', -40)], undefined, null],
    ['with a hero', [front('Lead', -20), front('Arp', -30), front('Pluck', -40)], ['lead'],
      '2 supporting parts read as front (Arp, Pluck): a mix has one or two things up front and lead is the hero. Push the supporting ones back (see depth.move).'],
    ['one supporting part with a hero', [front('Lead', -20), front('Arp', -30)], ['Lead'], null],
  ])('the depth issue %s', (_, readings, heroes, issue) => {
    const check = mixCheck(readings, { heroes });
    expect(check.issues.filter((i) => i.includes('read as front'))).toEqual(issue ? [issue] : []);
    expect(check.depth.map((d) => d.score)).toEqual([...check.depth.map((d) => d.score)].sort((a, b) => b - a));
    if (heroes) expect(check.heroes).toEqual(heroes);
  });

  it('lists silent readings apart, and says so when all are silent', () => {
    const gone = reading('Gone', flat(CENTRES, -140));
    const some = mixCheck([plain('Pad'), gone, bus()]);
    expect(some.silent).toEqual(['Gone']);
    expect(some.issues.some((i) => i.startsWith('Gone'))).toBe(false);
    expect(some).not.toHaveProperty('note');
    const all = mixCheck([gone, { name: 'Master', bus: true, thirds: [] }]);
    expect(all.note).toBe('Everything reads silent: start playback over the section to check, then call again.');
    expect(all).not.toHaveProperty('silent');
    expect(all).not.toHaveProperty('note_dynamics');
    expect(all.tracks.every((t) => t.silent)).toBe(true);
  });

  it('adds the part issues in their order, each under the part\'s name', () => {
    const odd = reading('Pad', { ...flat([200, 250, 315, 400, 500], -20), 25: -15, 50: [-20, 0.5], 63: [-20, 0.5] }, { correlation: -0.5 });
    const between = reading('Verb', { 1000: -20 }, { correlation: -0.5, lufs: { momentary: -40, short: -20, integrated: -20 } });
    expect(mixCheck([odd, between]).issues.map((i) => i.split(':').slice(0, 2).join(':'))).toEqual([
      'Pad: Muddy', 'Pad: Out of phase', 'Pad: The low end is off-centre or wide', 'Pad: Energy under 30 Hz about as strong as 40-63 Hz (+2 dB)',
    ]);
  });

  it('ignores odd input instead of failing', () => {
    expect(mixCheck([null, 'x', plain('Pad')], { heroes: 'Pad' }).tracks.map((t) => t.name)).toEqual(['Pad']);
    expect(mixCheck(undefined).note).toBe('Everything reads silent: start playback over the section to check, then call again.');
  });
});

describe('cancelling', () => {
  const drums = () => [
    reading('Drums', { ...flat([100, 125], -25), 1000: -30 }),
    reading('Drums - Kick', { ...flat([100, 125], -20), 63: -40 }),
    reading('Drums - Snare', flat([100, 125, 1000], -20)),
  ];
  const withFaders = (readings, faderDb) => readings.map((r) => (r.name === 'Drums' ? r : { ...r, faderDb }));

  it('finds a group holding less low end than its children add up to, read before their faders', () => {
    expect(cancelling(drums())).toEqual([{
      group: 'Drums', parts: ['Drums - Kick', 'Drums - Snare'], band: 'kick-bass', deficit_db: 8,
      verdict: 'Drums has 8 dB less kick-bass than Drums - Kick and Drums - Snare add up to: they cancel there (a kick against a sub out of phase, a flipped layer, a parallel path with a different filter). Line the sub up with the kick (random phase off on the sub\'s oscillator, retrigger on), try a polarity flip on one (Utility Invert), and confirm with mix_contribution. EQ cannot fix it. (Some parts were read before their faders: a part pulled down on its fader reads louder than it plays.)',
    }]);
  });

  it.each([
    ['faders at 0 dB', 0, [8]],
    ['faders pulled down 6 dB', -6, []],
  ])('with %s', (_, faderDb, deficits) => {
    const found = cancelling(withFaders(drums(), faderDb));
    expect(found.map((c) => c.deficit_db)).toEqual(deficits);
    expect(found.every((c) => !c.verdict.includes('read before their faders'))).toBe(true);
  });

  it('puts the first three cancelling verdicts in front, the third first, and hears the bus over all leaves', () => {
    const mix = [...drums(), reading('Bass', flat([40, 50, 100], -20)), reading('Sub', flat([40, 50], -20)), reading('Master', { ...flat([40, 50], -40), ...flat([100, 125], -28) }, { bus: true, crestDb: 9 })];
    const check = mixCheck(mix);
    expect(check.cancelling.map((c) => `${c.group} ${c.band} ${c.deficit_db}`)).toEqual(['Master sub 23', 'Master kick-bass 12', 'Drums kick-bass 8']);
    expect(check.issues.slice(0, 3).map((i) => i.split(' dB less')[0])).toEqual(['Drums has 8', 'Master has 12', 'Master has 23']);
  });

  it('needs two parts above -80 dB within 10 dB of the loudest', () => {
    const quiet = [reading('Drums', { 100: -40, 1000: -20 }), reading('Drums - Kick', { 100: -20 }), reading('Drums - Snare', { 100: -31, 1000: -20 })];
    expect(cancelling(quiet)).toEqual([]);
  });
});
