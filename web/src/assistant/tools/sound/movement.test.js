import { describe, expect, it } from 'vitest';
import { fakeClock, fakeLiveSuite } from '../../../../tests/fakes/liveKit/index.js';
import { makeMovement } from './movement.js';
import { makeWubs } from './wubs.js';

const BASS = 0;
const HIDDEN = 2;
const VOX = 6; // [Utility, Plexarium]

const at = fakeLiveSuite('sound_tools.json');
const cmd = (type, params) => at.cmd(type, params);

// A clock whose waits play the fake Live on, so a recorded pass runs through.
function playingClock() {
  let now = 0;
  return {
    now: () => now,
    sleep: async (ms) => {
      now += ms;
      await at.live.op('advance', { seconds: ms / 1000 });
    },
  };
}

const movement = (clock = fakeClock()) => makeMovement({ cmd, clock });
const sentOf = (type) => at.sent.filter((s) => s.type === type).map((s) => s.params);
const envelopesOf = async (track, clip) => (await at.live.op('envelopes', { track_index: track, clip_index: clip })).envelopes;

describe('movement on the fake Live', () => {
  it('writes a recipe into a session clip as looping envelopes, in one command', async () => {
    at.sent.length = 0;
    const result = await movement().run({ where: { track_index: BASS, clip_index: 0 }, recipe: 'wobble' });
    expect(sentOf('set_clip_envelope')).toHaveLength(1);
    expect(sentOf('set_clip_envelope')[0]).toMatchObject({ track_index: BASS, clip_index: 0, clear: true });
    expect(result.where).toBe('session clip, slot 0, looping with it');
    expect(result.lanes.map((l) => [l.target, l.parameter, l.wave])).toEqual([['cutoff', 'Serum 2: Filter Cutoff', 'sine'], ['resonance', 'Serum 2: Filter 1 Res', 'sine']]);
    const landed = await envelopesOf(BASS, 0);
    expect(landed.map((e) => e.parameter)).toEqual(['Filter Cutoff', 'Filter 1 Res']);
    expect(landed[0].points).toHaveLength(result.lanes[0].points);
    expect(landed[0].points.every(([t, v]) => t >= 0 && t <= 4 && v >= 20 && v <= 20000)).toBe(true);
  });

  it('skips a second lane on the same control, and a target the track lacks', async () => {
    const result = await movement().run({
      where: { track_index: BASS, clip_index: 0 },
      lanes: [{ target: 'cutoff', wave: 'triangle', rate: '1/4' }, { target: 'Filter Cutoff', rate: 2 }, { target: 'send_c' }, { target: 'send_b', wave: 'ramp' }],
    });
    expect(result.skipped).toEqual(['Filter Cutoff (already moving Serum 2: Filter Cutoff)', 'send_c']);
    expect(result.lanes.map((l) => l.parameter)).toEqual(['Serum 2: Filter Cutoff', 'Mixer: Send B']);
    expect(result.configure.synth).toBe('Serum 2');
    // clear true clears what it writes; the resonance lane of the recipe before stays
    expect((await envelopesOf(BASS, 0)).map((e) => [e.device, e.parameter])).toEqual([['Serum 2', 'Filter 1 Res'], ['Serum 2', 'Filter Cutoff'], ['Mixer', 'B-Send']]);
  });

  it('writes each lane to its own control when the Auto Filter it loads lands in front of a control already resolved', async () => {
    const result = await movement().run({ where: { track_index: VOX, clip_index: 0 }, recipe: 'wobble' });
    expect(result.loaded).toBe('Auto Filter (the synth shows Live no filter)');
    expect(result.lanes.map((l) => l.parameter)).toEqual(['Utility: Bass Freq', 'Auto Filter: Resonance']);
    expect((await envelopesOf(VOX, 0)).map((e) => [e.device, e.parameter])).toEqual([['Utility', 'Bass Freq'], ['Auto Filter', 'Resonance']]);
  });

  it('records an arrangement range in one pass, and names the lanes too fast for it', async () => {
    const result = await movement(playingClock()).run({
      track_index: BASS, start: 8, end: 16, preroll: 1,
      lanes: [{ target: 'drive', wave: 'square', rate: '1/16' }, { target: 'cutoff', wave: 'ramp', to: 1 }],
    });
    expect(result.where).toBe('arrangement, beats 8-16');
    expect(result.pass.finished).toMatchObject({ state: 'done', ended: 'done' });
    expect(sentOf('start_automation_pass').at(-1)).toMatchObject({ track_index: BASS, start: 8, end: 16, preroll: 1 });
    expect(result.too_fast_to_record).toMatch(/^Saturator: Drive cycle faster than a recorded pass can draw/);
    const { lanes } = await at.live.op('recorded', { track_index: BASS });
    const cutoff = lanes.find((l) => l.parameter === 'Filter Cutoff');
    expect(cutoff.points.length).toBeGreaterThan(10);
    expect(cutoff.points.every(([t]) => t >= 8 && t <= 16.5)).toBe(true);
    expect(cutoff.points.at(-1)[1]).toBeGreaterThan(19000); // the ramp reached the top
  });

  it('refuses lanes too dense for one pass request before the pass starts', async () => {
    at.sent.length = 0;
    const lanes = ['cutoff', 'resonance', 'wavetable', 'osc a wt pos', 'drive', 'volume'].map((target) => ({ target, wave: 'square', rate: 0.0625 }));
    await expect(movement().run({ track_index: BASS, start: 0, end: 256, lanes }))
      .rejects.toThrow(/^These lanes hold too many points to record in one pass \(\d+ KiB; Live's script takes 1024 KiB a request\): use a slower rate, fewer lanes or a shorter range\.$/);
    expect(sentOf('start_automation_pass')).toEqual([]);
  });

  it.each([
    [{ recipe: 'sparkle' }, 'No recipe sparkle (recipes: breathe, wobble, gate, shimmer, drift, evolve, build, ping, stutter, autopan, sequence)'],
    [{}, 'Give a recipe (breathe, wobble, gate, shimmer, drift, evolve, build, ping, stutter, autopan, sequence) or lanes'],
    [{ lanes: [{ target: 'wavetable' }], where: { track_index: HIDDEN, clip_index: 0 } }, 'Diva shows Live none of wavetable (some of its controls: none). Diva shows Live only some of its controls.'],
  ])('refuses %j before it writes', async (input, message) => {
    at.sent.length = 0;
    await expect(movement().run({ where: { track_index: BASS, clip_index: 0 }, ...input })).rejects.toThrow(message);
    expect(sentOf('set_clip_envelope')).toEqual([]);
  });
});

describe('wubs on the fake Live', () => {
  const wubs = makeWubs({ cmd });

  it('writes the bass line and its wobble into one clip', async () => {
    const result = await wubs.run({ where: { track_index: BASS, clip_index: 1 }, bars: 2, style: 'riddim' });
    expect(result).toMatchObject({ track: 'Bass', device: 'Serum 2', style: 'riddim', bars: 2, key: 'F Natural minor', where: 'session slot 1', skipped: [] });
    expect(result.lanes.map((l) => l.parameter)).toEqual(['Serum 2: Filter Cutoff', 'Serum 2: Filter 1 Res', 'Serum 2: Wavetable', 'Saturator: Drive']);
    const clip = (await at.live.op('clips')).tracks[BASS].slots[1];
    expect(clip).toMatchObject({ name: 'Wubs riddim', length: 8 });
    expect(clip.notes).toHaveLength(result.notes);
    expect(Math.min(...clip.notes.map((n) => n[0]))).toBeGreaterThanOrEqual(41 - 2);
    expect((await envelopesOf(BASS, 1)).map((e) => [e.parameter, e.points.length])).toEqual(result.lanes.map((l) => [l.parameter.split(': ')[1], l.points]));
  });

  it('sends 32 bars of brostep, too dense for one request, in two, and every lane lands', async () => {
    at.sent.length = 0;
    const result = await wubs.run({ where: { track_index: BASS, clip_index: 3 }, bars: 32, style: 'brostep' });
    const sizes = at.sent.filter((s) => s.type === 'set_clip_envelope').map((s) => JSON.stringify(s).length);
    expect(sizes).toHaveLength(2);
    expect(sizes.every((size) => size < 1024 * 1024)).toBe(true);
    expect(result.written.map((w) => w.parameter)).toEqual(['Filter Cutoff', 'Filter 1 Res', 'Wavetable', 'Drive']);
    expect((await envelopesOf(BASS, 3)).map((e) => e.points.length)).toEqual(result.lanes.map((l) => l.points));
  });

  it('keeps the notes and warns when nothing on the track can wobble', async () => {
    const result = await wubs.run({ where: { track_index: HIDDEN, clip_index: 0 }, fallback: false });
    expect(result.warning).toBe('The notes are written but nothing on the track can wobble yet: see configure, or put an Auto Filter after the synth.');
    expect(result.skipped).toEqual(['cutoff', 'resonance', 'wavetable', 'drive']);
    expect(result.configure.how).toBe("In Live, click Diva's Configure button, move each of these in its window, click Configure again, and save the template as a new version.");
    expect((await at.live.op('clips')).tracks[HIDDEN].slots[0].notes).toHaveLength(result.notes);
  });
});
