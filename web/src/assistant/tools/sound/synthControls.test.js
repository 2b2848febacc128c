import { describe, expect, it } from 'vitest';
import { fakeLiveSuite } from '../../../../tests/fakes/liveKit/index.js';
import { makeShapeSound } from './shapeSound.js';
import { makeSoundControls } from './soundControls.js';
import { synthControls } from './synthControls.js';

const BASS = 0;
const SUB = 1;
const HIDDEN = 2;
const VOX = 6; // [Utility, Plexarium]: no instrument, the whole chain is tail

const at = fakeLiveSuite('sound_tools.json');
const cmd = (type, params) => at.cmd(type, params);
const chain = async (track) => (await cmd('get_tracks', {})).tracks[track].devices.map((d) => d.name);
const labels = async (controls, targets) => Promise.all(targets.map(async (t) => (await controls.resolve(t))?.label ?? null));

describe('synthControls on the fake Live', () => {
  it('resolves the mixer, exact names, roles on the synth and on the effects after it', async () => {
    const controls = await synthControls(cmd, BASS);
    expect(controls.setup.synth).toBe('Serum 2');
    expect(await labels(controls, ['volume', 'pan', 'send_b', 'send_c', 'cutoff', 'wavetable', 'osc a wt pos', 'drive', 'noise']))
      .toEqual(['Mixer: Volume', 'Mixer: Pan', 'Mixer: Send B', null, 'Serum 2: Filter Cutoff', 'Serum 2: Wavetable', 'Serum 2: Osc A WT Pos', 'Saturator: Drive', null]);
    const cutoff = await controls.resolve('cutoff');
    expect(cutoff.centre).toBeCloseTo(4980 / 19980, 6);
    expect(cutoff.raw(1)).toBe(20000);
    const send = await controls.resolve('send_b');
    expect(send.centre).toBe(0.3);
    expect((await controls.resolve('pan')).raw(0.25)).toBe(-0.5);
  });

  it('reads each device once, however many targets it resolves', async () => {
    at.sent.length = 0;
    const controls = await synthControls(cmd, BASS);
    await labels(controls, ['cutoff', 'resonance', 'drive', 'detune', 'volume', 'fx_mix', 'noise']);
    const reads = at.sent.filter((s) => s.type === 'get_device_parameters').map((s) => s.params.device_index);
    expect(reads).toEqual([0, 1]);
    expect(at.sent.length).toBe(4); // get_tracks, get_routing and the two reads
  });

  it('never takes a synth-only role from an effect', async () => {
    const controls = await synthControls(cmd, SUB, undefined, false);
    expect(await controls.resolve('wavetable')).toBeNull(); // the Corpus after it has a Position
    expect(await controls.resolve('position')).toMatchObject({ label: 'Corpus: Position', device_index: 1 });
  });

  it('loads one Auto Filter in front of the trailing Utility for a synth without a filter, open at 0.6', async () => {
    const controls = await synthControls(cmd, SUB);
    const cutoff = await controls.resolve('cutoff');
    expect(await chain(SUB)).toEqual(['Pure Sub', 'Corpus', 'Auto Filter', 'Utility']);
    expect(cutoff).toMatchObject({ label: 'Auto Filter: Frequency', device_index: 2, centre: 0.6 });
    const read = await cmd('get_device_parameters', { track_index: SUB, device_index: 2 });
    expect(read.parameters.find((p) => p.name === 'Frequency').value).toBeCloseTo(0.6, 6);
    expect(await controls.resolve('resonance')).toMatchObject({ label: 'Auto Filter: Resonance' });
    expect(await controls.resolve('drive')).toBeNull(); // once per call
    expect(controls.loaded()).toBe('Auto Filter');
    expect(await chain(SUB)).toEqual(['Pure Sub', 'Corpus', 'Auto Filter', 'Utility']);
  });

  it('keeps the controls it handed out on their devices when the Auto Filter lands in front of them', async () => {
    const controls = await synthControls(cmd, VOX);
    const cutoff = await controls.resolve('cutoff'); // the first device stands in for the instrument
    expect(cutoff).toMatchObject({ label: 'Utility: Bass Freq', device_index: 0 });
    const resonance = await controls.resolve('resonance');
    expect(await chain(VOX)).toEqual(['Auto Filter', 'Utility', 'Plexarium']);
    expect(resonance).toMatchObject({ label: 'Auto Filter: Resonance', device_index: 0 });
    expect(cutoff.device_index).toBe(1);
    for (const control of [cutoff, resonance]) {
      const read = await cmd('get_device_parameters', { track_index: VOX, device_index: control.device_index });
      expect([read.device, read.parameters[control.index]?.name]).toEqual([control.device, control.param]);
    }
    expect(controls.instrument).toMatchObject({ name: 'Utility', index: 1 });
    expect(await controls.names()).toContain('Bass Freq');
  });

  it('names a track that is not there', async () => {
    await expect(synthControls(cmd, 40)).rejects.toThrow('Track 40 does not exist');
  });
});

describe('sound_controls and shape_sound on the fake Live', () => {
  const soundControls = makeSoundControls({ cmd });
  const shapeSound = makeShapeSound({ cmd });

  it('lists the roles the synth shows', async () => {
    const result = await soundControls.run({ track_index: BASS });
    expect(result).toMatchObject({ track_index: BASS, device: 'Serum 2', device_index: 0, parameter_count: 9 });
    expect(Object.keys(result.roles)).toEqual(['cutoff', 'resonance', 'lfo_rate', 'wavetable', 'detune', 'macro']);
    expect(result.roles.cutoff).toMatchObject({ parameter: 'Filter Cutoff', min: 20, max: 20000 });
    expect(result.hint).toBeUndefined();
  });

  it('answers a plug-in that shows only Device On with no roles and the Configure hint', async () => {
    const result = await soundControls.run({ track_index: HIDDEN });
    expect(result.roles).toEqual({});
    expect(result.hint).toBe("Diva shows Live none of its controls. In Live, click Configure on the plug-in and move cutoff, resonance and the other controls you want in the plug-in's own window; they then appear here. Until then, put Live's Auto Filter after it (load_device) and shape that.");
  });

  it('sets a control now, as a share of its range', async () => {
    const reply = await shapeSound.run({ track_index: BASS, role: 'resonance', value: 0.75 });
    expect(reply).toMatchObject({ parameter: 'Filter 1 Res', value: 0.75 });
  });

  it('draws a shape into the clip as an envelope', async () => {
    await shapeSound.run({ where: { track_index: BASS, clip_index: 0 }, shape: 'ramp', from: 0, to: 1 });
    const { envelopes } = await at.live.op('envelopes', { track_index: BASS, clip_index: 0 });
    const cutoff = envelopes.find((e) => e.parameter === 'Filter Cutoff');
    expect(cutoff.points.length).toBe(17);
    expect(cutoff.points[0]).toEqual([0, 20]);
    expect(cutoff.points.at(-1)).toEqual([4, 20000]);
  });

  it('names what it cannot find, with some of what is there', async () => {
    await expect(shapeSound.run({ track_index: SUB, role: 'fm' })).rejects.toThrow('Pure Sub has no fm control Live can see (some parameters: Device On, Glide, Volume)');
    await expect(shapeSound.run({ track_index: HIDDEN, parameter: 'Cutoff' })).rejects.toThrow('Diva has no Cutoff control Live can see (some parameters: Device On)');
  });
});
