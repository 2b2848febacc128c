import { describe, expect, it } from 'vitest';
import { fakeLiveSuite } from '../../../../tests/fakes/liveKit/index.js';
import { writeEq } from './eqEight.js';

const BASS = 1;


const namesOf = (devices) => devices.map((d) => d.name);

describe('the EQ Eight writer on the fake Live', () => {
  const at = fakeLiveSuite('assistant_tools.json');

  const chain = async (target) => {
    const tracks = await at.cmd('get_tracks', {});
    if (target === -1) return namesOf(tracks.master.devices);
    return namesOf(tracks.tracks[target].devices);
  };
  const value = async (params, name) => (await at.cmd('get_device_parameters', params)).parameters.find((p) => p.name === name);

  it('adds an EQ Eight in front of a trailing Utility, and sets its bands', async () => {
    const result = await writeEq(at.cmd, BASS, [{ type: 'high_pass', hz: 40 }, { gain_db: -3, hz: 250, q: 2 }]);
    expect(await chain(BASS)).toEqual(['Operator', 'Compressor', 'EQ Eight', 'Utility']);
    expect(result).toEqual({ track: 'Bass', device_index: 2, bands: ['band 1: high pass 40.0 Hz', 'band 2: bell 250 Hz -3.00 dB Q 2.00'] });
    const eq = { track_index: BASS, device_index: 2 };
    expect(await value(eq, '2 Resonance A')).toMatchObject({ display: '2.00' });
    expect(await value(eq, '1 Filter Type A')).toMatchObject({ display: 'Low Cut 12' });
  });

  it("reuses that EQ, and leaves the bands it shapes the sound with alone", async () => {
    const result = await writeEq(at.cmd, BASS, [{ type: 'high_pass', hz: 30 }, { type: 'high_shelf', gain_db: 2, hz: 8000 }]);
    expect(result.bands).toEqual(['band 3: high pass 30.0 Hz', 'band 4: high shelf 8.00 kHz 2.00 dB']);
    expect(await chain(BASS)).toEqual(['Operator', 'Compressor', 'EQ Eight', 'Utility']);
    expect(await value({ track_index: BASS, device_index: 2 }, '1 Frequency A')).toMatchObject({ display: '40.0 Hz' });
  });

  it('plans the bands before it writes: nine fail with nothing added', async () => {
    at.sent.length = 0;
    await expect(writeEq(at.cmd, 5, Array.from({ length: 9 }, () => ({})))).rejects.toThrow('EQ Eight has eight bands; this asks for more');
    expect(at.sent.map((s) => s.type)).toEqual(['get_tracks']);
    expect(await chain(5)).toEqual([]);
  });

  it('puts it on Main before the limiter', async () => {
    const result = await writeEq(at.cmd, -1, [{ type: 'low_shelf', hz: 120, gain_db: 1 }]);
    expect(await chain(-1)).toEqual(['Compressor', 'EQ Eight', 'Limiter']);
    expect(result).toEqual({ track: 'Main', device_index: 1, bands: ['band 2: low shelf 120 Hz 1.00 dB'] });
  });

  it("loads the producer's saved M/S EQ for mid/side, into its place, and writes the side channel's bands", async () => {
    const result = await writeEq(at.cmd, 4, [{ type: 'high_pass', hz: 200 }], false, 'side');
    expect(await chain(4)).toEqual(['Nebula Synth', 'EQ Eight M-S']);
    expect(result).toEqual({ track: 'Lead', device_index: 1, bands: ['band 1 side: high pass 200 Hz'], channel: 'side', device: 'EQ Eight M-S' });
    expect(await value({ track_index: 4, device_index: 1 }, '1 Filter Type B')).toMatchObject({ display: 'Low Cut 12' });
    const loads = at.sent.filter((s) => s.type === 'load_browser_item').map((s) => s.params);
    expect(loads).toEqual([{ track_index: 4, path: 'user_library/Presets/EQ Eight M-S.adv' }]);
  });

  it('names a track or return that is not there', async () => {
    await expect(writeEq(at.cmd, 9, [{}])).rejects.toThrow('Track 9 does not exist');
    await expect(writeEq(at.cmd, { return_index: 3 }, [{}])).rejects.toThrow('Return 3 does not exist');
    await expect(writeEq(at.cmd, BASS, [{ type: 'tilt' }])).rejects.toThrow('Unknown band type tilt');
  });
});

describe('mid/side without a saved M/S EQ', () => {
  const at = fakeLiveSuite('no_presets.json');

  it('says how to save one, and changes nothing', async () => {
    await expect(writeEq(at.cmd, 0, [{}], false, 'mid')).rejects.toThrow(/^EQ Eight's Mode \(Stereo, L\/R, M\/S\) is not open to scripts.*as "EQ Eight M-S"\. Tessiva finds it by name from then on\.$/);
    expect(at.sent.filter((s) => s.type === 'search_browser').map((s) => s.params.query)).toEqual(['m-s', 'mid side', 'm/s', 'ms']);
    expect((await at.live.op('journal')).journal).toEqual([]);
  });
});
